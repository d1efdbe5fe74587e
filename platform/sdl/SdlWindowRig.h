// Test rig for the real window's presenting: an SDL host on SDL's dummy
// video driver, whose window surface is plain memory that can be read back
// and written behind the host's back. Plain C++, so tests can use it.
#pragma once
#include <cstdint>
#include <memory>

namespace fbw {

class Host;

class SdlWindowRig {
public:
  SdlWindowRig();
  ~SdlWindowRig();
  // The host opened its window.
  bool Opened() const;
  Host &Window();
  // The size of the window's surface; 0 x 0 when it has none.
  int Width();
  int Height();
  // The surface's pixel at X, Y as 0xRRGGBB; 0xFFFFFFFF outside it.
  uint32_t Pixel(int X, int Y);
  void SetPixel(int X, int Y, uint32_t Rgb);

private:
  struct Parts;
  std::unique_ptr<Parts> P;
};

} // namespace fbw
