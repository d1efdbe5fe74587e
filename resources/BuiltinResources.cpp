// The built-in resources. The glyph bitmap is kept as readable art (one
// '#' per ink pixel) and turned into BMP file bytes on first use; the logo
// is a committed XYZ1 picture made by tools/fbw-makelogo.
#include "resources/BuiltinResources.h"

#include <vector>

namespace fbw {

extern const uint8_t Logo1Xyz[];
extern const size_t Logo1XyzSize;

namespace {

// 52 cells of 12 rows of 12 characters, in the order A..Z, a..z.
constexpr char ExFontArt[] =
#include "resources/ExFontArt.inc"
    ;
static_assert(sizeof(ExFontArt) - 1 == 52 * ExFontCell * ExFontCell, "every glyph is 12 rows of 12");

void Put16(std::vector<uint8_t>& B, uint32_t V) {
  B.push_back(uint8_t(V));
  B.push_back(uint8_t(V >> 8));
}
void Put32(std::vector<uint8_t>& B, uint32_t V) {
  Put16(B, V & 0xFFFFu);
  Put16(B, V >> 16);
}

// An 8-bit BMP file: palette index 0 black, 1 white; rows bottom-up.
std::vector<uint8_t> BuildExFontBmp() {
  constexpr uint32_t RowBytes = (ExFontWidth + 3) / 4 * 4;
  constexpr uint32_t PixelOffset = 14 + 40 + 256 * 4;
  constexpr uint32_t FileSize = PixelOffset + RowBytes * ExFontHeight;
  std::vector<uint8_t> B;
  B.reserve(FileSize);
  B.push_back('B');
  B.push_back('M');
  Put32(B, FileSize);
  Put32(B, 0);
  Put32(B, PixelOffset);
  Put32(B, 40);
  Put32(B, ExFontWidth);
  Put32(B, ExFontHeight);
  Put16(B, 1);
  Put16(B, 8);
  Put32(B, 0);
  Put32(B, RowBytes * ExFontHeight);
  Put32(B, 2835);
  Put32(B, 2835);
  Put32(B, 256);
  Put32(B, 0);
  for (int I = 0; I < 256; ++I) Put32(B, I == 1 ? 0x00FFFFFFu : 0u);
  for (int Y = ExFontHeight - 1; Y >= 0; --Y) {
    for (uint32_t X = 0; X < RowBytes; ++X) {
      uint8_t V = 0;
      if (X < uint32_t(ExFontWidth)) {
        const int Glyph = (Y / ExFontCell) * 13 + int(X) / ExFontCell;
        const int Gy = Y % ExFontCell, Gx = int(X) % ExFontCell;
        V = ExFontArt[(Glyph * ExFontCell + Gy) * ExFontCell + Gx] == '#' ? 1 : 0;
      }
      B.push_back(V);
    }
  }
  return B;
}

} // namespace

std::span<const uint8_t> FindBuiltinResource(std::string_view Type, std::string_view Name) {
  if (Type == "BITMAP" && Name == "EXFONT") {
    static const std::vector<uint8_t> Bmp = BuildExFontBmp();
    return {Bmp.data(), Bmp.size()};
  }
  if (Type == "XYZ" && Name == "LOGO1") return {Logo1Xyz, Logo1XyzSize};
  return {};
}

} // namespace fbw
