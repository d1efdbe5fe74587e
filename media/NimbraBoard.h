// TNimbraBoard: a 16-bit 5-6-5 off-screen bitmap that image sheets are
// drawn onto. The display's 320 x 240 screen board is the one that reaches
// the screen; scenes keep more as transition buffers. Every sheet drawing
// maps 8-bit pixels through the sheet's colour table and writes them
// opaque, colour-keyed (index 0 skipped), blended by the sheet's opacity,
// or both; stretched, zoomed about a centre, rotated or waved. Everything
// outside the board is clipped away; drawing never raises.
#pragma once
#include <cstdint>
#include <vector>

#include "media/Rects.h"
#include "platform/Host.h"

namespace fbw {

class TNimbraSheet;

// A colour as red, green and blue bytes: red in bits 0-7, green 8-15,
// blue 16-23.
using TColor = uint32_t;
inline constexpr TColor RGBColor(uint8_t Red, uint8_t Green, uint8_t Blue) {
  return TColor(Red) | (TColor(Green) << 8) | (TColor(Blue) << 16);
}

// Rows are drawn with the widest instructions the processor has: turned
// and column-table rows 32 pixels at a time with 512-bit ones, blended rows
// 16 at a time with 256-bit ones, 8 at a time elsewhere; all give the same
// pixels. Limiting the width (512, 256 or 128 bits) lets tests check the
// narrower rows too.
void LimitRowWidth(int32_t Bits);
// The width of the rows drawn now, in bits (512, 256 or 128).
int32_t RowWidth();

class TNimbraBoard {
public:
  TNimbraBoard() = default;
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // Resizes (or only clears when the size is unchanged).
  void SetSize(int32_t AWidth, int32_t AHeight);
  // Every pixel black.
  void Clear();
  // Percent: 100 normal, 0 black, 200 white; sheets take it over when drawn.
  int32_t Brightness = 100;
  uint16_t *Bits() { return Pixels.data(); }
  const uint16_t *Bits() const { return Pixels.data(); }
  uint16_t *ScanLine(int32_t Y) {
    return Pixels.data() + static_cast<size_t>(Y) * static_cast<size_t>(FWidth);
  }
  const uint16_t *ScanLine(int32_t Y) const {
    return Pixels.data() + static_cast<size_t>(Y) * static_cast<size_t>(FWidth);
  }
  // Row stride in pixels.
  int32_t Pitch() const { return FWidth; }
  // Shows the whole board stretched into Dest of the host's picture.
  void StretchTo(Host &Target, const HostRect &Dest) const;

  // Fills the rectangle (clipped) with Color adjusted by Brightness.
  void FillRect(const TRect &R, TColor Color);
  // Copies 16-bit pixels of another board unchanged (no brightness, no
  // blending), clipped on both boards.
  void CopyBoard(int32_t X, int32_t Y, const TNimbraBoard &Source, const TRect &SourceRect);

  // SourceRect of the sheet with its top-left corner at X, Y.
  void Draw(int32_t X, int32_t Y, TNimbraSheet &Sheet, const TRect &SourceRect);
  // Columns x Rows copies of SourceRect side by side, the first with its
  // top-left corner at X, Y: the same pixels as a Draw of each copy, in
  // one pass over each board row.
  void DrawTiled(int32_t X, int32_t Y, int32_t Columns, int32_t Rows, TNimbraSheet &Sheet, const TRect &SourceRect);
  // SourceRect scaled into DestRect, nearest-neighbour.
  void StretchDraw(const TRect &DestRect, TNimbraSheet &Sheet, const TRect &SourceRect);
  // Scaled by Zoom about CX, CY; callers pass half the source size.
  void DrawZoom(int32_t CX, int32_t CY, TNimbraSheet &Sheet, const TRect &SourceRect, int32_t HalfWidth,
                int32_t HalfHeight, double Zoom);
  // Turned by Angle (256 steps a turn) and scaled by Zoom about CX, CY.
  void DrawRotate(int32_t CX, int32_t CY, TNimbraSheet &Sheet, const TRect &SourceRect, int32_t HalfWidth,
                  int32_t HalfHeight, uint8_t Angle, double Zoom);
  // Scaled by Zoom about CX, CY with each row shifted sideways by a sine
  // wave of Amplitude source pixels, Period source rows a turn, starting at
  // angle Phase.
  void DrawWave(int32_t CX, int32_t CY, TNimbraSheet &Sheet, const TRect &SourceRect, int32_t HalfWidth,
                int32_t HalfHeight, int32_t Amplitude, int32_t Period, uint8_t Phase, double Zoom);

private:
  int32_t FWidth = 0, FHeight = 0;
  std::vector<uint16_t> Pixels;
  // Scratch tables of the stretched draws, kept to avoid allocating per call.
  std::vector<int32_t> FCols, FFirstAt;
  std::vector<uint8_t> FRowBuf;
  std::vector<const uint8_t *> FSheetRows;
};

} // namespace fbw
