// TNimbraBoard: a 16-bit 5-6-5 off-screen bitmap that image sheets are
// drawn onto. The display's 320 x 240 screen board is the one that reaches
// the screen; scenes keep more as transition buffers.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/Host.h"

namespace fbw {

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
  uint16_t* Bits() { return Pixels.data(); }
  const uint16_t* Bits() const { return Pixels.data(); }
  uint16_t* ScanLine(int32_t Y) { return Pixels.data() + static_cast<size_t>(Y) * static_cast<size_t>(FWidth); }
  const uint16_t* ScanLine(int32_t Y) const {
    return Pixels.data() + static_cast<size_t>(Y) * static_cast<size_t>(FWidth);
  }
  // Row stride in pixels.
  int32_t Pitch() const { return FWidth; }
  // Shows the whole board stretched into Dest of the host's picture.
  void StretchTo(Host& Target, const HostRect& Dest) const;

private:
  int32_t FWidth = 0, FHeight = 0;
  std::vector<uint16_t> Pixels;
};

} // namespace fbw
