// The sample game's painter (see the header).
#include "tools/samplegame/SamplePainter.h"

#include <algorithm>

#include "media/NimbraPng.h"
#include "media/NimbraXyz.h"
#include "media/Streams.h"

namespace fbw::sample {

namespace {

// Seven rows from top to bottom, '#' for ink and '.' for paper. Text reads exactly five characters
// of each row, so a shorter string would be read past its end.
struct TBlockLetter {
  char C;
  const char *Rows[7];
};

const TBlockLetter Letters[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
};

// The first index is the digit itself, so the order of the entries matters; entry 10 is the colon,
// with its dots in the second and fourth of five rows.
const char *const Digits[11][5] = {{"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
                                   {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
                                   {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
                                   {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."},
                                   {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
                                   {"...", ".#.", "...", ".#.", "..."}};

// Returns a pointer into the static table, or null for a character it does not hold, such as the
// space; Text relies on the null to leave a gap.
const TBlockLetter *FindLetter(char C) {
  for (const TBlockLetter &L : Letters)
    if (L.C == C)
      return &L;
  return nullptr;
}

} // namespace

uint32_t Noise(int32_t X, int32_t Y, uint32_t Seed) {
  // The casts to unsigned make negative coordinates and overflowing products wrap modulo 2 to the
  // 32, so equal arguments give the same value on every run.
  uint32_t H =
      static_cast<uint32_t>(X) * 374761393u + static_cast<uint32_t>(Y) * 668265263u + Seed * 2246822519u;
  H = (H ^ (H >> 13)) * 1274126177u;
  // Only the low eight bits are returned, so the high bits are folded down onto them first.
  return (H ^ (H >> 16)) & 255u;
}

TSamplePainter::TSamplePainter(int32_t Width, int32_t Height) {
  Picture.SetFormat(8, Width, Height);
}

// The index is taken modulo 256: 256 lands on entry 0 and -1 on entry 255, so a ramp that runs
// past the end wraps round instead of writing outside the palette.
void TSamplePainter::SetColor(int32_t Index, uint8_t Red, uint8_t Green, uint8_t Blue) {
  Picture.Palette[static_cast<size_t>(Index & 255)] = TPaletteEntry{Red, Green, Blue, 0};
}

void TSamplePainter::SetRamp(int32_t First, int32_t Count, uint32_t FromRgb, uint32_t ToRgb) {
  for (int32_t I = 0; I < Count; ++I) {
    // Blends one colour channel of an RGB value, picked by its bit position. Both ends are hit
    // exactly: from 0 to 255 with Count 4 gives 0, 85, 170 and 255. A Count of 1 takes the first
    // colour, which also avoids dividing by zero.
    auto Mix = [&](int Shift) {
      const int32_t A = (FromRgb >> Shift) & 255, B = (ToRgb >> Shift) & 255;
      return static_cast<uint8_t>(Count > 1 ? A + (B - A) * I / (Count - 1) : A);
    };
    SetColor(First + I, Mix(16), Mix(8), Mix(0));
  }
}

void TSamplePainter::Put(int32_t X, int32_t Y, uint8_t Index) {
  if (X >= 0 && Y >= 0 && X < Width() && Y < Height())
    Picture.ScanLine(Y)[X] = Index;
}

// Outside the picture the answer is 0, which a caller cannot tell from a real pixel of index 0.
uint8_t TSamplePainter::At(int32_t X, int32_t Y) const {
  return X >= 0 && Y >= 0 && X < Width() && Y < Height() ? Picture.ScanLine(Y)[X] : 0;
}

void TSamplePainter::Fill(int32_t X, int32_t Y, int32_t W, int32_t H, uint8_t Index) {
  // The rectangle is clipped before the loops, so no pixel needs its own test: X = -2 with W = 5
  // paints columns 0 to 2. A width or height of zero or less paints nothing.
  for (int32_t J = std::max(Y, 0); J < std::min(Y + H, Height()); ++J)
    for (int32_t I = std::max(X, 0); I < std::min(X + W, Width()); ++I)
      Picture.ScanLine(J)[I] = Index;
}

// The one-pixel border lies inside the W by H rectangle, hence the - 1 for the bottom and right
// sides.
void TSamplePainter::Frame(int32_t X, int32_t Y, int32_t W, int32_t H, uint8_t Index) {
  Fill(X, Y, W, 1, Index);
  Fill(X, Y + H - 1, W, 1, Index);
  Fill(X, Y, 1, H, Index);
  Fill(X + W - 1, Y, 1, H, Index);
}

// The extra Radius / 2 rounds the outline. With radius 3 the limit is 9 + 1 = 10, so the offset
// (3, 1) is inside and the tips are three pixels wide instead of one. Put drops whatever falls
// outside the picture.
void TSamplePainter::Disc(int32_t CX, int32_t CY, int32_t Radius, uint8_t Index) {
  for (int32_t J = -Radius; J <= Radius; ++J)
    for (int32_t I = -Radius; I <= Radius; ++I)
      if (I * I + J * J <= Radius * Radius + Radius / 2)
        Put(CX + I, CY + J, Index);
}

// Spreads the Count entries over H rows with the first and last row on the ramp's ends: H = 5 and
// Count = 3 gives offsets 0, 0, 1, 1, 2. A single row takes First, which avoids a division by
// zero.
void TSamplePainter::VerticalRamp(int32_t X, int32_t Y, int32_t W, int32_t H, uint8_t First, int32_t Count) {
  for (int32_t J = 0; J < H; ++J)
    Fill(X, Y + J, W, 1, static_cast<uint8_t>(First + (H > 1 ? J * (Count - 1) / (H - 1) : 0)));
}

void TSamplePainter::Text(std::string_view S, int32_t CenterX, int32_t Y, int32_t Scale, uint8_t Ink,
                          uint8_t Shadow) {
  // Five blocks for the letter and one for the gap after it.
  const int32_t Advance = 6 * Scale;
  // The gap after the last letter is left out of the width, or the text would sit too far left.
  // Two letters at Scale 2 are 2 * 12 - 2 = 22 pixels wide and start 11 left of CenterX.
  const int32_t Left = CenterX - (static_cast<int32_t>(S.size()) * Advance - Scale) / 2;
  // The shadow of the whole string is drawn before any ink; letter by letter, a shadow could cover
  // part of the letter before it.
  for (int Pass = 0; Pass < 2; ++Pass) {
    // The shadow falls down and to the right, by 1 pixel at Scale 1 and by 3 at Scale 4; the ink
    // pass has no offset.
    const int32_t Off = Pass == 0 ? Scale / 2 + 1 : 0;
    for (size_t K = 0; K < S.size(); ++K) {
      const TBlockLetter *L = FindLetter(S[K]);
      // A character without a glyph draws nothing but keeps its place, since the position comes
      // from K.
      if (!L)
        continue;
      for (int32_t R = 0; R < 7; ++R)
        for (int32_t C = 0; C < 5; ++C)
          if (L->Rows[R][C] == '#')
            Fill(Left + static_cast<int32_t>(K) * Advance + C * Scale + Off, Y + R * Scale + Off, Scale,
                 Scale, Pass == 0 ? Shadow : Ink);
    }
  }
}

void TSamplePainter::SmallDigit(int32_t Digit, int32_t X, int32_t Y, int32_t Scale, uint8_t Ink) {
  // Keeps the index inside the eleven glyphs, so a digit out of range draws nothing.
  if (Digit < 0 || Digit > 10)
    return;
  for (int32_t R = 0; R < 5; ++R)
    for (int32_t C = 0; C < 3; ++C)
      if (Digits[Digit][R][C] == '#')
        Fill(X + C * Scale, Y + R * Scale, Scale, Scale, Ink);
}

// The picture is encoded in memory and saved afterwards, so an exception while encoding leaves the
// file at Path untouched.
void TSamplePainter::SavePng(const std::string &Path) const {
  TMemoryStream S;
  WritePngImage(Picture, S);
  S.SaveToFile(Path);
}

void TSamplePainter::SaveXyz(const std::string &Path) const {
  TMemoryStream S;
  WriteXyzImage(Picture, S);
  S.SaveToFile(Path);
}

} // namespace fbw::sample
