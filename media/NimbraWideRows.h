// Rows of the board's turned and column-table draws in 512-bit
// instructions, for processors that have them: thirty-two pixels at a
// time, their source indices gathered from the sheet, their colours looked
// up in registers that hold the whole colour table, and lanes outside the
// row, the source or the key left unwritten by masks. They give exactly the
// pixels of the board's narrower rows.
#pragma once
#include <cstdint>

namespace fbw::widerows {

// Whether the processor has the instructions these rows use.
bool Available();

// How a sheet is written: its table of 256 colours and, when blended, the
// weight of its colour (opacity + 1) against the old pixel's (256 - opacity).
struct TRowPen {
  const uint16_t *Lut;
  uint32_t W, IW;
};

// N pixels at D, sample i taken at column (U + i DU) >> 16 and row
// (V + i DV) >> 16 (positions wrapping at 32 bits) of the sheet whose pixels
// start at Pix, Pitch bytes a row. A sample whose column less UL is not
// below UW, or whose row less VT is not below VH (as unsigned numbers), is
// not drawn; every other one must lie inside the sheet, whose pixels must
// be followed by at least three readable bytes and span less than 2^31.
template <bool Keyed, bool Blended>
void TurnedRow(uint16_t *D, int32_t N, const TRowPen &P, const uint8_t *Pix, uint32_t Pitch, uint32_t U,
               uint32_t V, uint32_t DU, uint32_t DV, uint32_t UL, uint32_t UW, uint32_t VT, uint32_t VH);

// N pixels at D whose indices are S[C[i]], each followed by at least three
// readable bytes, C ascending (never falling) from 0 to at most 2^31 - 4.
template <bool Keyed, bool Blended>
void ColumnRow(uint16_t *D, int32_t N, const TRowPen &P, const uint8_t *S, const int32_t *C);

// Side x Side pixels (Side 8 or 16) at D, board rows DPitch pixels apart,
// from the indices at S, sheet rows SPitch bytes apart, through Lut; index
// 0 is left undrawn when Keyed.
template <bool Keyed>
void Block(uint16_t *D, int32_t DPitch, const uint8_t *S, int32_t SPitch, int32_t Side, const uint16_t *Lut);

} // namespace fbw::widerows
