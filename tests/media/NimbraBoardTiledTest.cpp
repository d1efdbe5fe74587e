// Tiled drawing onto the screen board: copies of a source rectangle laid
// side by side, against hand-worked boards and against drawing each copy
// on its own. The sheets' tables map index i to the 16-bit value i, so a
// board reads as the indices drawn on it ('.' is 0, '7' the background).
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"

namespace fbw {
namespace {

// The sheet  1 2 3
//            4 0 5   with the identity table.
void SmallSheet(TNimbraSheet &S) {
  const char *Rows[] = {"123", "4.5"};
  S.SetSize(3, 2);
  for (int32_t Y = 0; Y < 2; ++Y)
    for (int32_t X = 0; X < 3; ++X)
      S.ScanLine(Y)[X] = uint8_t(Rows[Y][X] == '.' ? 0 : Rows[Y][X] - '0');
  for (int I = 0; I < 256; ++I)
    S.Lut[size_t(I)] = uint16_t(I);
}

std::vector<std::string> Picture(const TNimbraBoard &B) {
  std::vector<std::string> Out;
  for (int32_t Y = 0; Y < B.Height(); ++Y) {
    std::string L;
    for (int32_t X = 0; X < B.Width(); ++X) {
      const uint16_t V = B.ScanLine(Y)[X];
      L += V == 0 ? '.' : V < 10 ? char('0' + V) : '#';
    }
    Out.push_back(L);
  }
  return Out;
}

void Paint(TNimbraBoard &B, int32_t W, int32_t H, uint16_t Background) {
  B.SetSize(W, H);
  std::fill_n(B.Bits(), size_t(W) * size_t(H), Background);
}

struct TiledCase {
  const char *Name;
  int32_t X, Y, Columns, Rows;
  TRect Source;
  bool Keyed;
  std::vector<std::string> Expect;
};

TEST(NimbraBoardTiled, CopiesLieSideBySideAndAreClippedAtEveryEdge) {
  const TRect Whole = Rect(0, 0, 3, 2);
  const TiledCase Cases[] = {
      {"two by two inside",
       1,
       0,
       2,
       2,
       Whole,
       false,
       {"71231237", "74.54.57", "71231237", "74.54.57", "77777777"}},
      {"keyed: index 0 leaves the board",
       1,
       0,
       2,
       2,
       Whole,
       true,
       {"71231237", "74754757", "71231237", "74754757", "77777777"}},
      {"left edge cuts the first copy",
       -2,
       0,
       2,
       1,
       Whole,
       false,
       {"31237777", "54.57777", "77777777", "77777777", "77777777"}},
      {"top edge cuts the first row of copies",
       0,
       -1,
       1,
       2,
       Whole,
       false,
       {"4.577777", "12377777", "4.577777", "77777777", "77777777"}},
      {"right edge cuts the last copy",
       4,
       0,
       3,
       1,
       Whole,
       false,
       {"77771231", "77774.54", "77777777", "77777777", "77777777"}},
      {"bottom edge cuts the last row of copies",
       0,
       3,
       1,
       5,
       Whole,
       false,
       {"77777777", "77777777", "77777777", "12377777", "4.577777"}},
      {"part of the sheet as the copy",
       0,
       0,
       3,
       1,
       Rect(1, 0, 3, 2),
       false,
       {"23232377", ".5.5.577", "77777777", "77777777", "77777777"}},
      {"every copy left of the board",
       -10,
       0,
       3,
       1,
       Whole,
       false,
       {"77777777", "77777777", "77777777", "77777777", "77777777"}},
      {"every copy below the board",
       0,
       5,
       3,
       4,
       Whole,
       false,
       {"77777777", "77777777", "77777777", "77777777", "77777777"}},
      {"no columns", 0, 0, 0, 2, Whole, false, {"77777777", "77777777", "77777777", "77777777", "77777777"}},
      {"negative rows", 0, 0, 2, -1, Whole, false, {"77777777", "77777777", "77777777", "77777777", "77777777"}},
      {"empty source", 0, 0, 2, 2, Rect(1, 1, 1, 2), false,
       {"77777777", "77777777", "77777777", "77777777", "77777777"}},
      // Only column 2 of the source lies in the sheet: each copy draws it
      // and leaves its second column as it was.
      {"source reaching past the sheet",
       0,
       0,
       3,
       1,
       Rect(2, 0, 4, 2),
       false,
       {"37373777", "57575777", "77777777", "77777777", "77777777"}},
      // Copy 0 at -2^31: the board's column 0 is 2^31 = 3 x 715827882 + 2
      // columns into the copies, the last column of one.
      {"first copy far before the board",
       INT32_MIN,
       0,
       INT32_MAX,
       1,
       Whole,
       false,
       {"31231231", "54.54.54", "77777777", "77777777", "77777777"}},
  };
  for (const TiledCase &C : Cases) {
    TNimbraSheet S;
    SmallSheet(S);
    S.Transparent = C.Keyed;
    TNimbraBoard B;
    Paint(B, 8, 5, 7);
    B.DrawTiled(C.X, C.Y, C.Columns, C.Rows, S, C.Source);
    EXPECT_EQ(Picture(B), C.Expect) << C.Name;
  }
}

TEST(NimbraBoardTiled, BlendExtremesOverALongRow) {
  // New colour (31, 0, 10) over the old (0, 63, 20); each channel is
  // (new x (opacity + 1) + old x (256 - opacity)) div 256.
  struct Case {
    int32_t Opacity;
    int R, G, B;
  } Cases[] = {{0, 0, 63, 20}, {1, 0, 62, 20}, {254, 30, 0, 10}, {255, 31, 0, 10}, {-5, 0, 63, 20}, {300, 31, 0, 10}};
  const uint16_t Old = uint16_t(63 * 32 + 20), New = uint16_t(31 * 2048 + 10);
  for (const Case &C : Cases)
    for (bool Keyed : {false, true}) {
      // Copies of "1 0" across 37 columns and two rows, so the row is
      // written in groups and a part of one.
      TNimbraSheet S;
      S.SetSize(2, 1);
      S.ScanLine(0)[0] = 1;
      S.Lut[1] = New;
      S.Opacity = C.Opacity;
      S.Transparent = Keyed;
      TNimbraBoard B;
      Paint(B, 37, 3, Old);
      B.DrawTiled(0, 0, 19, 2, S, S.BoundsRect());
      const uint16_t Want = uint16_t(C.R * 2048 + C.G * 32 + C.B);
      // Colour 0 blended in: the old channels scaled by (256 - opacity) / 256.
      const uint32_t O = uint32_t(std::clamp(C.Opacity, 0, 255));
      const uint16_t Zero = Keyed ? Old : uint16_t((((Old >> 5) & 63) * (256 - O) >> 8) * 32 + ((Old & 31) * (256 - O) >> 8));
      for (int32_t Y = 0; Y < 3; ++Y)
        for (int32_t X = 0; X < 37; ++X) {
          const uint16_t Expect = Y == 2 ? Old : X % 2 == 0 ? Want : Zero;
          ASSERT_EQ(B.ScanLine(Y)[X], Expect) << C.Opacity << " keyed " << Keyed << " at " << X << "," << Y;
        }
    }
}

TEST(NimbraBoardTiled, MatchesADrawOfEachCopyInEveryMode) {
  // A 16 x 16 cell with index 0 scattered over it, tiled at many offsets
  // around a board of 50 x 40, against one draw per copy.
  std::mt19937 Rng(7);
  TNimbraSheet S;
  S.SetSize(20, 18);
  for (int32_t Y = 0; Y < 18; ++Y)
    for (int32_t X = 0; X < 20; ++X)
      S.ScanLine(Y)[X] = uint8_t(Rng() % 4 == 0 ? 0 : Rng() % 256);
  for (int I = 0; I < 256; ++I)
    S.Lut[size_t(I)] = uint16_t(I * 40503u);
  const TRect Cells[] = {Bounds(2, 1, 16, 16), Bounds(0, 16, 1, 2), Bounds(3, 0, 17, 5), Bounds(15, 10, 8, 12)};
  const int32_t Offsets[] = {-40, -17, -16, -1, 0, 3, 15, 33, 49};
  for (const TRect &Cell : Cells)
    for (bool Keyed : {false, true})
      for (int32_t Opacity : {255, 90})
        for (int32_t X : Offsets)
          for (int32_t Y : Offsets) {
            S.Transparent = Keyed;
            S.Opacity = Opacity;
            TNimbraBoard Tiled, Each;
            Paint(Tiled, 50, 40, 0);
            for (int32_t I = 0; I < 50 * 40; ++I)
              Tiled.Bits()[I] = uint16_t(I * 7919u);
            Paint(Each, 50, 40, 0);
            std::copy_n(Tiled.Bits(), 50 * 40, Each.Bits());
            Tiled.DrawTiled(X, Y, 5, 4, S, Cell);
            for (int32_t R = 0; R < 4; ++R)
              for (int32_t C = 0; C < 5; ++C)
                Each.Draw(X + C * Cell.Width(), Y + R * Cell.Height(), S, Cell);
            ASSERT_TRUE(std::equal(Tiled.Bits(), Tiled.Bits() + 50 * 40, Each.Bits()))
                << "cell " << Cell.Left << "," << Cell.Top << " keyed " << Keyed << " opacity " << Opacity
                << " at " << X << "," << Y;
          }
}

TEST(NimbraBoardTiled, RowsWiderThanOneStretchMatchADrawOfEachCopy) {
  // A board row of 1100 pixels is laid out in several stretches; copies of
  // 7 columns cross their joins.
  TNimbraSheet S;
  S.SetSize(7, 3);
  for (int32_t Y = 0; Y < 3; ++Y)
    for (int32_t X = 0; X < 7; ++X)
      S.ScanLine(Y)[X] = uint8_t((X * 3 + Y * 5) % 6);
  for (int I = 0; I < 256; ++I)
    S.Lut[size_t(I)] = uint16_t(0x1234 + I * 0x0841);
  for (bool Keyed : {false, true})
    for (int32_t Opacity : {255, 200}) {
      S.Transparent = Keyed;
      S.Opacity = Opacity;
      TNimbraBoard Tiled, Each;
      Paint(Tiled, 1100, 4, 0x5555);
      Paint(Each, 1100, 4, 0x5555);
      Tiled.DrawTiled(-5, 0, 160, 2, S, S.BoundsRect());
      for (int32_t R = 0; R < 2; ++R)
        for (int32_t C = 0; C < 160; ++C)
          Each.Draw(-5 + C * 7, R * 3, S, S.BoundsRect());
      EXPECT_TRUE(std::equal(Tiled.Bits(), Tiled.Bits() + 1100 * 4, Each.Bits()))
          << "keyed " << Keyed << " opacity " << Opacity;
    }
}

TEST(NimbraBoardTiled, TakesTheBoardBrightnessIntoTheSheet) {
  TNimbraSheet S;
  S.SetSize(1, 1);
  S.ScanLine(0)[0] = 1;
  S.SetPaletteEntry(1, 200, 100, 40);
  S.UpdateLut();
  TNimbraBoard B;
  Paint(B, 4, 1, 0);
  B.Brightness = 0;
  B.DrawTiled(0, 0, 4, 1, S, S.BoundsRect());
  EXPECT_EQ(S.Brightness, 0);
  for (int32_t X = 0; X < 4; ++X)
    EXPECT_EQ(B.ScanLine(0)[X], 0) << X;
}

} // namespace
} // namespace fbw
