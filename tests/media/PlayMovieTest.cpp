// Movie playback of the display component on the headless backend: a tiny
// movie written in the test with FFmpeg's own encoders plays in its
// rectangle of the game screen on the virtual clock, with its sound in the
// mix, and the call returns when it has ended; F12, another active window,
// a missing file and a file that cannot be decoded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "media/Exceptions.h"
#include "media/NimbraDraw.h"
#include "platform/MovieWriter.h"
#include "platform/headless/HeadlessAudio.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

struct Rgb {
  uint8_t R, G, B;
};
// One solid colour a frame; pure colours come back exact through any scaling.
const Rgb FrameColours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {255, 255, 0}};
constexpr int MovieFrames = 5, MovieFps = 5; // one second, 200 ms a picture

uint16_t To565(Rgb C) {
  return static_cast<uint16_t>(((C.R >> 3) << 11) | ((C.G >> 2) << 5) | (C.B >> 3));
}

constexpr uint16_t Background = 0x0841; // what the board holds around the movie

class PlayMovieTest : public test::HeadlessPlatformTest {
protected:
  void SetUp() override {
    D.SetFrameRate(60);
    D.SetMaxLag(20);
    D.SetScreenMode(smWindow);
    D.Start();
    std::fill(D.Board().Bits(), D.Board().Bits() + 320 * 240, Background);
  }

  // Writes the five-colour movie into the game's movie folder; its path.
  std::string WriteColourMovie(const std::string &Name, double ToneHz = 0) {
    std::string Path = Env.WriteGameFile("Movie/" + Name, "");
    MovieFormat Format;
    Format.Width = 32;
    Format.Height = 24;
    Format.FramesPerSecond = MovieFps;
    Format.FrameCount = MovieFrames;
    Format.ToneHz = ToneHz;
    std::string Error;
    bool Ok = WriteMovie(
        Path, Format,
        [](int Frame, uint8_t *Pixels, int Pitch) {
          for (int Y = 0; Y < 24; ++Y)
            for (int X = 0; X < 32; ++X) {
              uint8_t *P = Pixels + Y * Pitch + X * 3;
              P[0] = FrameColours[Frame].R;
              P[1] = FrameColours[Frame].G;
              P[2] = FrameColours[Frame].B;
            }
        },
        Error);
    EXPECT_TRUE(Ok) << Error;
    return Path;
  }

  // The picture presented at the end of every frame.
  void RecordFrames() {
    Env.Host().OnFrame = [this](uint64_t) { Shown.push_back(Env.Host().LastPicture); };
  }
  static uint16_t At(const std::vector<uint16_t> &P, int X, int Y) {
    return P[static_cast<size_t>(Y * 320 + X)];
  }
  // Frames per colour of the rectangle's centre, in order of appearance.
  std::vector<std::pair<uint16_t, int>> ColourRuns(int CX, int CY) const {
    std::vector<std::pair<uint16_t, int>> Runs;
    for (const auto &P : Shown) {
      if (P.size() != 320 * 240)
        continue;
      uint16_t C = At(P, CX, CY);
      if (Runs.empty() || Runs.back().first != C)
        Runs.push_back({C, 0});
      ++Runs.back().second;
    }
    return Runs;
  }

  TNimbraDraw D;
  std::vector<std::vector<uint16_t>> Shown;
};

TEST_F(PlayMovieTest, PlaysInItsRectangleToTheEndAndShowsTheBoardAgain) {
  std::string Path = WriteColourMovie("Colours.avi");
  RecordFrames();
  uint64_t Before = Env.Clock().NowMs();
  D.PlayMovie(Path, 40, 30, 160, 120);
  uint64_t Took = Env.Clock().NowMs() - Before;
  // It returns once its second has been shown, not frames later.
  EXPECT_GE(Took, 1000u);
  EXPECT_LE(Took, 1040u);
  EXPECT_FALSE(D.MoviePlaying());
  EXPECT_EQ(D.MovieRect().Right, 0);

  // Each picture in turn, filling (40, 30) to (200, 150) exclusive.
  auto Runs = ColourRuns(120, 90);
  ASSERT_EQ(Runs.size(), 5u);
  for (int I = 0; I < MovieFrames; ++I) {
    EXPECT_EQ(Runs[static_cast<size_t>(I)].first, To565(FrameColours[I])) << "picture " << I;
    // 200 ms a picture is 12 frames of 16.7 ms, give or take one.
    EXPECT_NEAR(Runs[static_cast<size_t>(I)].second, 12, 1) << "picture " << I;
  }
  const auto &Mid = Shown[Shown.size() / 2];
  struct {
    int X, Y;
    bool Inside;
  } Edges[] = {{40, 30, true},   {199, 30, true}, {40, 149, true},  {199, 149, true}, {39, 30, false},
               {200, 30, false}, {40, 29, false}, {40, 150, false}, {0, 0, false},    {319, 239, false}};
  for (const auto &E : Edges)
    EXPECT_EQ(At(Mid, E.X, E.Y) != Background, E.Inside) << E.X << "," << E.Y;
  // After the movie the board is presented unchanged.
  ASSERT_EQ(Env.Host().LastPicture.size(), 320u * 240u);
  EXPECT_EQ(At(Env.Host().LastPicture, 120, 90), Background);
}

TEST_F(PlayMovieTest, ARectanglePartlyOffTheScreenIsClipped) {
  std::string Path = WriteColourMovie("Colours.avi");
  RecordFrames();
  D.PlayMovie(Path, -40, 200, 100, 100);
  const auto &First = Shown.front();
  EXPECT_EQ(At(First, 0, 200), To565(FrameColours[0]));
  EXPECT_EQ(At(First, 59, 239), To565(FrameColours[0]));
  EXPECT_EQ(At(First, 60, 239), Background);
  EXPECT_EQ(At(First, 0, 199), Background);
}

TEST_F(PlayMovieTest, ItsSoundPlaysThroughTheMixerForTheMovieOnly) {
  auto *Audio = dynamic_cast<HeadlessAudioDevice *>(Env.Services().audio.get());
  ASSERT_NE(Audio, nullptr);
  std::string Path = WriteColourMovie("Tone.avi", 440);
  std::vector<int16_t> Mixed;
  Audio->Sync();
  Audio->Capture = &Mixed;
  D.PlayMovie(Path, 0, 0, 320, 240);
  for (int I = 0; I < 20; ++I)
    D.WaitFrame();
  Audio->Sync();
  Audio->Capture = nullptr;
  // Loudness of each tenth of a second (4410 stereo frames).
  auto Level = [&](size_t Tenth) {
    double Sum = 0;
    size_t From = Tenth * 4410 * 2, To = std::min(Mixed.size(), From + 4410 * 2);
    for (size_t I = From; I < To; ++I)
      Sum += double(Mixed[I]) * Mixed[I];
    return To > From ? std::sqrt(Sum / double(To - From)) : 0.0;
  };
  for (size_t Tenth = 0; Tenth < 9; ++Tenth)
    EXPECT_GT(Level(Tenth), 1000.0) << "tenth " << Tenth;
  EXPECT_EQ(Level(12), 0.0); // silent once the movie is over
}

TEST_F(PlayMovieTest, AnotherActiveWindowHoldsTheMovieUntilTheGameIsActiveAgain) {
  std::string Path = WriteColourMovie("Colours.avi");
  RecordFrames();
  bool Away = false;
  Env.Timers().StartWindowTimer(300, [this, &Away] {
    if (!Away) {
      Away = true;
      Env.Host().Active = false;
      Env.Host().Queue(HostEvent{HostEvent::Deactivate});
    }
  });
  bool Back = false;
  Env.Timers().StartWindowTimer(800, [this, &Back] {
    if (!Back) {
      Back = true;
      Env.Host().Active = true;
      Env.Host().Queue(HostEvent{HostEvent::Activate});
    }
  });
  uint64_t Before = Env.Clock().NowMs();
  D.PlayMovie(Path, 40, 30, 160, 120);
  uint64_t Took = Env.Clock().NowMs() - Before;
  // Half a second away: the movie's second is still shown whole.
  EXPECT_GE(Took, 1400u);
  EXPECT_LE(Took, 1600u);
  auto Runs = ColourRuns(120, 90);
  ASSERT_EQ(Runs.size(), 5u);
  for (int I = 0; I < MovieFrames; ++I)
    EXPECT_EQ(Runs[static_cast<size_t>(I)].first, To565(FrameColours[I])) << "picture " << I;
}

TEST_F(PlayMovieTest, F12DuringAMovieReturnsToTheTitleAndEndsTheMovie) {
  std::string Path = WriteColourMovie("Colours.avi");
  Env.Timers().StartWindowTimer(300, [this] {
    HostEvent E;
    E.Type = HostEvent::KeyDown;
    E.VirtualKey = VK::F12;
    Env.Host().Queue(E);
  });
  bool Returned = false;
  D.OnMain = [&] {
    D.PlayMovie(Path, 0, 0, 320, 240);
    Returned = true;
  };
  D.Idle(); // the reset is swallowed by the idle step
  EXPECT_FALSE(Returned);
  EXPECT_FALSE(D.MoviePlaying());
  EXPECT_EQ(D.MovieRect().Right, 0);
  EXPECT_LT(Env.Clock().NowMs(), 700u);
}

TEST_F(PlayMovieTest, AMissingFileRaisesTheNotFoundError) {
  try {
    D.PlayMovie(Env.GameDir() + "Movie/Absent.avi", 0, 0, 320, 240);
    FAIL() << "no error";
  } catch (const EDirectShowError &E) {
    EXPECT_EQ(E.Message(), "DirectShow Error\r(VFW_E_NOT_FOUND)");
  }
  EXPECT_FALSE(D.MoviePlaying());
}

TEST_F(PlayMovieTest, AFileThatCannotBeDecodedPlaysNothingAndReturns) {
  const std::string Cases[] = {std::string("RIFF\x10\0\0\0AVI LIST", 16), std::string(4000, 'x'), ""};
  for (const std::string &Bytes : Cases) {
    std::string Path = Env.WriteGameFile("Movie/Broken.avi", Bytes);
    uint64_t Frames = Env.Host().Frames, Presents = Env.Host().Presents;
    EXPECT_NO_THROW(D.PlayMovie(Path, 0, 0, 320, 240)) << Bytes.size();
    EXPECT_EQ(Env.Host().Frames, Frames);
    EXPECT_EQ(Env.Host().Presents, Presents);
  }
}

TEST_F(PlayMovieTest, WithoutMoviesTurnedOnNothingPlays) {
  std::string Path = WriteColourMovie("Colours.avi");
  D.SetUseMovie(false);
  uint64_t Before = Env.Clock().NowMs();
  D.PlayMovie(Path, 0, 0, 320, 240);
  EXPECT_EQ(Env.Clock().NowMs(), Before);
}

} // namespace
} // namespace fbw
