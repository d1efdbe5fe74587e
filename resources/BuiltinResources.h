// The resources compiled into the program, looked up by type and name as
// the game asks for them: the glyph bitmap "EXFONT" (type "BITMAP", the
// bytes of an 8-bit BMP file) and the start-up logo "LOGO1" (type "XYZ",
// the bytes of an XYZ1 picture file).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace fbw {

// The resource's bytes; empty when the program holds no such resource.
std::span<const uint8_t> FindBuiltinResource(std::string_view Type, std::string_view Name);

// The glyph bitmap's shape: 52 glyphs of 12 x 12 in 13 columns and 4 rows
// (A to M, N to Z, a to m, n to z); index 0 is empty, index 1 ink.
inline constexpr int ExFontWidth = 156, ExFontHeight = 48, ExFontCell = 12;

} // namespace fbw
