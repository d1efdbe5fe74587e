// TSamplePainter: an 8-bit paletted picture being drawn for the sample game,
// with the few drawing steps its pictures need (filled rectangles, discs,
// gradients, a block alphabet) and its writing as PNG or XYZ through the
// game's own picture writers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "media/BmpImage.h"

namespace fbw::sample {

class TSamplePainter {
public:
  TSamplePainter(int32_t Width, int32_t Height);

  int32_t Width() const { return Picture.Width(); }
  int32_t Height() const { return Picture.Height(); }
  void SetColor(int32_t Index, uint8_t Red, uint8_t Green, uint8_t Blue);
  // Entries First to First + Count - 1 blend from one colour to another.
  void SetRamp(int32_t First, int32_t Count, uint32_t FromRgb, uint32_t ToRgb);
  // Pixels outside the picture are ignored.
  void Put(int32_t X, int32_t Y, uint8_t Index);
  uint8_t At(int32_t X, int32_t Y) const;
  void Fill(int32_t X, int32_t Y, int32_t W, int32_t H, uint8_t Index);
  void Frame(int32_t X, int32_t Y, int32_t W, int32_t H, uint8_t Index);
  void Disc(int32_t CX, int32_t CY, int32_t Radius, uint8_t Index);
  // Rows Y to Y + H - 1 take the ramp First .. First + Count - 1 top to bottom.
  void VerticalRamp(int32_t X, int32_t Y, int32_t W, int32_t H, uint8_t First, int32_t Count);
  // Capital letters, digits, space and a few signs, 5 x 7 blocks of Scale pixels, centred on CenterX.
  void Text(std::string_view S, int32_t CenterX, int32_t Y, int32_t Scale, uint8_t Ink, uint8_t Shadow);
  // A 3 x 5 digit (0 to 9, 10 the colon) of Scale pixels with its top-left at X, Y.
  void SmallDigit(int32_t Digit, int32_t X, int32_t Y, int32_t Scale, uint8_t Ink);

  void SavePng(const std::string &Path) const;
  void SaveXyz(const std::string &Path) const;

  TBitmap Picture;
};

// A small, repeatable noise value for (X, Y, Seed): 0 to 255.
uint32_t Noise(int32_t X, int32_t Y, uint32_t Seed);

} // namespace fbw::sample
