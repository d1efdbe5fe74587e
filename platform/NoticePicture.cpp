// The notice picture (see the header).
#include "platform/NoticePicture.h"

#include "platform/GlyphRaster.h"

namespace fbw {

namespace {
// Measures a line of mixed single- and double-byte text and draws it centred on black.
constexpr uint16_t White = 0xFFFF;
}

int NoticeTextWidth(const std::string &Text) {
  int W = 0;
  for (size_t I = 0; I < Text.size(); ++I) {
    // A lead byte at the very end has no partner and counts as a single-byte character.
    bool Double = GlyphRaster::IsLeadByte(static_cast<uint8_t>(Text[I])) && I + 1 < Text.size();
    W += Double ? 12 : 6;
    if (Double)
      ++I;
  }
  return W;
}

std::vector<uint16_t> RenderNotice(GlyphRaster *Glyphs, const std::string &Text, int Width, int Height) {
  if (Width <= 0 || Height <= 0)
    return {};
  std::vector<uint16_t> Pixels(static_cast<size_t>(Width) * static_cast<size_t>(Height), 0);
  if (!Glyphs)
    return Pixels;
  // In a 64-pixel width, four single-byte characters take 24 and start at 20. Text wider than the
  // picture starts at a negative position, hence the bounds check below.
  int PenX = (Width - NoticeTextWidth(Text)) / 2, Top = (Height - GlyphMask::Size) / 2;
  for (size_t I = 0; I < Text.size(); ++I) {
    uint8_t B = static_cast<uint8_t>(Text[I]);
    bool Double = GlyphRaster::IsLeadByte(B) && I + 1 < Text.size();
    uint16_t Code = Double ? static_cast<uint16_t>(B * 256 + static_cast<uint8_t>(Text[++I])) : B;
    int Cell = Double ? 12 : 6;
    GlyphMask Mask;
    if (Glyphs->Render(GlyphFace::Gothic, Code, Mask))
      for (int Y = 0; Y < GlyphMask::Size; ++Y)
        for (int X = 0; X < Cell; ++X) {
          int PX = PenX + X, PY = Top + Y;
          if (Mask.Ink(X, Y) && PX >= 0 && PX < Width && PY >= 0 && PY < Height)
            Pixels[static_cast<size_t>(PY) * static_cast<size_t>(Width) + static_cast<size_t>(PX)] = White;
        }
    // Moves on even when no glyph was drawn, matching NoticeTextWidth.
    PenX += Cell;
  }
  return Pixels;
}

} // namespace fbw
