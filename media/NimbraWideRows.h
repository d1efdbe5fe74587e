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

// One row of a turned draw: N pixels at D, sample i taken at column
// (U + i DU) >> 16 and row (V + i DV) >> 16 of the source (positions
// wrapping at 32 bits).
struct TTurnedRun {
  uint16_t *D;
  int32_t N;
  uint32_t U, V;
};
// The source of a turned draw: the sheet whose pixels start at Pix, Pitch
// bytes a row, the steps, and the samples drawn: those whose column less
// UL is below UW and whose row less VT is below VH (as unsigned numbers).
// Every sample drawn must lie inside the sheet, whose pixels must be
// followed by at least three readable bytes and span less than 2^31.
struct TTurnedSource {
  const uint8_t *Pix;
  uint32_t Pitch, DU, DV, UL, UW, VT, VH;
};
template <bool Keyed, bool Blended>
void TurnedRows(const TTurnedRun *Runs, int32_t Count, const TRowPen &P, const TTurnedSource &S);

// One row of a column-table draw: N pixels at D whose indices are S[C[i]],
// each followed by at least three readable bytes, C ascending (never
// falling) from 0 to at most 2^31 - 4.
struct TColumnRun {
  uint16_t *D;
  int32_t N;
  const uint8_t *S;
  const int32_t *C;
};
template <bool Keyed, bool Blended> void ColumnRows(const TColumnRun *Runs, int32_t Count, const TRowPen &P);

// The rows of one draw never share a pixel, so a batch's order is free.
constexpr int32_t BatchRows = 64;

// Side x Side pixels (Side 8 or 16) at D, board rows DPitch pixels apart,
// from the indices at S, sheet rows SPitch bytes apart, through Lut; index
// 0 is left undrawn when Keyed.
template <bool Keyed>
void Block(uint16_t *D, int32_t DPitch, const uint8_t *S, int32_t SPitch, int32_t Side, const uint16_t *Lut);

} // namespace fbw::widerows
