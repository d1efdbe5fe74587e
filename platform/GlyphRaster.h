// Monochrome text output of the Japanese bitmap fonts into a 12 x 12 glyph
// cell. Text stays in the game's double-byte code page (Shift-JIS) inside the
// program: a character is handed over as its code, one byte or a lead byte
// and its trail byte, and the backend maps it to its fonts at this edge.
#pragma once
#include <cstdint>

namespace fbw {

// The two font faces the game can choose between.
enum class GlyphFace : uint8_t { Gothic, Mincho };

// One rendered character cell: bit x of Rows[y] is set where the glyph has
// ink at column x, row y (row 0 at the top of the cell).
struct GlyphMask {
  static constexpr int Size = 12;
  uint16_t Rows[Size] = {};
  bool Ink(int X, int Y) const { return (Rows[Y] >> X) & 1u; }
  void Clear() {
    for (uint16_t& R : Rows) R = 0;
  }
};

class GlyphRaster {
public:
  virtual ~GlyphRaster() = default;
  // Renders the character Code (a single byte 0..255, or Lead x 256 + Trail
  // for a double-byte character) of Face into Mask, the cell's top-left at
  // the pen position. False, with Mask empty, when the face has no glyph.
  virtual bool Render(GlyphFace Face, uint16_t Code, GlyphMask& Mask) = 0;

  // The code page's lead-byte test: 0x81..0x9F and 0xE0..0xFC begin a
  // double-byte character; the byte after a lead byte is its trail byte.
  static constexpr bool IsLeadByte(uint8_t B) { return (B >= 0x81 && B <= 0x9F) || (B >= 0xE0 && B <= 0xFC); }
};

} // namespace fbw
