// The window's own presenting without a renderer: the game's RGB565 board
// stretched nearest-neighbour into a window surface's pixels, converted to
// the surface's format on the way, with black around the picture. Plain C++
// so that it can be checked without a display.
#pragma once
#include <cstdint>
#include <vector>

namespace fbw {

struct StretchRect {
  int X = 0, Y = 0, W = 0, H = 0;
};

class Rgb565Stretch {
public:
  // Takes a destination format by its bytes a pixel and channel masks.
  // Handled: 32-bit pixels with 8-bit red, green and blue channels (any
  // order, alpha set opaque) and 16-bit 5-6-5 itself; false for the rest.
  bool SetFormat(int BytesPerPixel, uint32_t RMask, uint32_t GMask, uint32_t BMask, uint32_t AMask);
  // One pixel in the destination format: each channel widened by repeating
  // its top bits (5 bits abcde become abcdeabc), so black stays 0 and white 255.
  uint32_t Convert(uint16_t Pixel) const { return Hi[Pixel >> 8] | Lo[Pixel & 0xFF]; }
  // Draws the Width x Height source (Pitch in pixels) stretched to Place on
  // the DstW x DstH destination (DstPitch in bytes), clipped to it. Only the
  // destination rows that show source rows [SrcTop, SrcBottom) are written;
  // with Whole, every row is and all outside Place turns black. Returns the
  // destination rectangle written (empty when nothing was).
  StretchRect Draw(const uint16_t *Src, int Width, int Height, int Pitch, int SrcTop, int SrcBottom,
                   uint8_t *Dst, int DstW, int DstH, int DstPitch, const StretchRect &Place, bool Whole);

private:
  void Columns(int Width, const StretchRect &Place, int X0, int X1);
  // One destination row of Count pixels from source row S: Step 1 or 2
  // writes each source pixel from column Lead / Step on Step times, Step 0
  // takes the columns of Col.
  template <typename Pixel>
  void Convert(const uint16_t *S, Pixel *Q, const int32_t *Col, int Count, int Step, int Lead) const;
  int Bytes = 0;
  uint32_t Black = 0;
  uint32_t Hi[256] = {}, Lo[256] = {};
  // The source column of each written destination column, kept between
  // frames: it changes only with the picture's placement.
  std::vector<int32_t> Column;
  int ColumnWidth = -1, ColumnX = 0, ColumnW = 0, ColumnX0 = 0, ColumnX1 = 0;
};

} // namespace fbw
