// Small movie files written with FFmpeg's own encoders: the movies our
// tests play and the one the sample game shows. The pictures come from a
// painter callback; the sound, when asked for, is a plain tone.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace fbw {

struct MovieFormat {
  int Width = 64, Height = 48;
  int FramesPerSecond = 10;
  int FrameCount = 10;
  // Lossless pictures (every pixel comes back as painted) instead of the
  // smaller lossy kind.
  bool Lossless = true;
  // A sine tone of this pitch as the sound track, 22050 Hz mono; 0: no sound.
  double ToneHz = 0;
};

// Paints frame Frame (from 0) as RGB rows of Format.Width x 3 bytes, Pitch bytes apart.
using MoviePainter = std::function<void(int Frame, uint8_t *Rgb, int Pitch)>;

// Writes an AVI movie to Path; false, with Error saying why, when it cannot.
bool WriteMovie(const std::string &Path, const MovieFormat &Format, const MoviePainter &Paint,
                std::string &Error);

} // namespace fbw
