// The sample game's movie and its projectionist (see the header).
#include "tools/samplegame/SampleMovie.h"

#include <cmath>
#include <filesystem>

#include "data/VD_Event.h"
#include "data/VD_MapUnit.h"
#include "platform/MovieWriter.h"
#include "tools/samplegame/SampleData.h"

namespace fbw::sample {

namespace {

enum : int32_t { cShowMessage = 10110, cSwitches = 10210, cPlayMovie = 11560, cEnd = 0 };

// Frame F of the sunrise: the sky brightens, the sun climbs over green
// hills, all inside a white frame.
void PaintSunrise(int F, uint8_t *Rgb, int Pitch) {
  // Dividing by the frame count less one makes T run from exactly 0 to exactly 1, so there must be
  // at least two frames. The sun moves from (40, 100) to (120, 30); at frame 22 of 0 to 44 it is
  // at (80, 65).
  const double T = static_cast<double>(F) / (MovieFrames - 1);
  const double SunX = 40 + 80 * T, SunY = 100 - 70 * T;
  for (int Y = 0; Y < MovieHeight; ++Y)
    for (int X = 0; X < MovieWidth; ++X) {
      // Pitch is the distance between rows in bytes, which need not equal three times the width.
      uint8_t *P = Rgb + Y * Pitch + X * 3;
      double Sky = static_cast<double>(Y) / MovieHeight;
      int R = static_cast<int>(40 + 200 * T * (1 - Sky)), G = static_cast<int>(30 + 120 * T),
          B = static_cast<int>(90 + 120 * T);
      // Later layers overwrite earlier ones: the hills cover the sun, so it rises from behind
      // them, and the white frame covers everything.
      if (std::hypot(X - SunX, Y - SunY) < 14)
        R = 255, G = 210, B = 60;
      if (Y > 88 + 8 * std::sin(X / 18.0))
        R = 30, G = static_cast<int>(100 + 60 * T), B = 40;
      if (X < MovieBorder || Y < MovieBorder || X >= MovieWidth - MovieBorder ||
          Y >= MovieHeight - MovieBorder)
        R = G = B = 255;
      P[0] = static_cast<uint8_t>(std::min(R, 255));
      P[1] = static_cast<uint8_t>(std::min(G, 255));
      P[2] = static_cast<uint8_t>(std::min(B, 255));
    }
}

} // namespace

bool WriteSampleMovie(const std::string &Root, std::string &Error) {
  const std::filesystem::path Folder = std::filesystem::path(Root) / "Movie";
  // Throws when the folder cannot be made, while a failure in WriteMovie comes back as false with
  // Error filled.
  std::filesystem::create_directories(Folder);
  MovieFormat Format;
  Format.Width = MovieWidth;
  Format.Height = MovieHeight;
  Format.FramesPerSecond = MovieFps;
  Format.FrameCount = MovieFrames;
  Format.Lossless = false;
  Format.ToneHz = 330;
  return WriteMovie((Folder / (std::string(MovieName) + ".avi")).string(), Format, PaintSunrise, Error);
}

void AddSampleProjectionist(TVekMap &Map) {
  if (Map.Id != StartMapId)
    return;
  // Takes the next id after the existing events, which counts on their ids running from 1 without
  // gaps.
  TVekEventItem &E = *Map.Events.GetOrCreate(Map.Events.Count() + 1);
  E.Name = "Projectionist";
  E.X = ProjectionistX;
  E.Y = ProjectionistY;
  TVekEventPageItem &Page = *E.Pages.GetOrCreate(1);
  Page.Trigger = 0; // the decision key
  Page.Layer = 1;
  Page.SheetName = HeroSheetName;
  Page.SheetIndex = 3;
  Page.Direction = 2;
  TVekEventScriptList &C = Page.Commands;
  C.Clear();
  C.Add(cShowMessage, 0, "Care to see the sunrise?", {});
  // The rectangle has the size the movie was written in, so it plays unscaled.
  C.Add(cPlayMovie, 0, MovieName, {0, MovieLeft, MovieTop, MovieWidth, MovieHeight});
  // Placed after the movie command so that the switch marks a showing.
  C.Add(cSwitches, 0, "", {0, MovieSeenSwitch, 0, 0});
  C.Add(cShowMessage, 0, "Lovely, wasn't it?", {});
  C.Add(cEnd, 0, "", {});
}

} // namespace fbw::sample
