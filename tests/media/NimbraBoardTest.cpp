// Drawing onto the screen board: every operation against tiny hand-worked
// boards. The sheets' tables map index i to the 16-bit value i, so a board
// reads as the indices drawn on it ('.' is 0, '7' the background).
#include <gtest/gtest.h>

#include <cstring>

#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"

namespace fbw {
namespace {

using Pic = std::vector<std::string>;

// Turns text rows into a sheet. The first row sets the width, so at least one row is needed and no
// row may be longer, or its pixels would be written past the end of the line.
void Fill(TNimbraSheet &S, std::initializer_list<const char *> Rows) {
  S.SetSize(int32_t(std::strlen(*Rows.begin())), int32_t(Rows.size()));
  int32_t Y = 0;
  for (const char *R : Rows) {
    // '.' becomes 0, a digit its own value and a letter counts on from 10, so 'c' is 12. The
    // letter test comes before the digit case because letters have the higher character codes.
    for (int32_t X = 0; R[X]; ++X)
      S.ScanLine(Y)[X] = uint8_t(R[X] == '.' ? 0 : R[X] >= 'a' ? R[X] - 'a' + 10 : R[X] - '0');
    ++Y;
  }
  // An identity table makes the drawn value equal the index. Tests that need a real colour
  // overwrite single entries after this call, since another Fill would reset them.
  for (int I = 0; I < 256; ++I)
    S.Lut[I] = uint16_t(I);
}

// The background defaults to 7 rather than 0, so a pixel left alone can be told from one drawn
// with index 0.
TNimbraBoard Board(int32_t W, int32_t H, uint16_t Background = 7) {
  TNimbraBoard B;
  B.SetSize(W, H);
  std::fill_n(B.Bits(), size_t(W) * H, Background);
  return B;
}

// The reverse of Fill for values up to 35. Anything higher becomes '#', so boards holding real
// 16-bit colours are compared by value or by memory instead.
Pic Rows(const TNimbraBoard &B) {
  Pic Out;
  for (int32_t Y = 0; Y < B.Height(); ++Y) {
    std::string L;
    for (int32_t X = 0; X < B.Width(); ++X) {
      const uint16_t V = B.ScanLine(Y)[X];
      L += V == 0 ? '.' : V < 10 ? char('0' + V) : V < 36 ? char('a' + V - 10) : '#';
    }
    Out.push_back(L);
  }
  return Out;
}

// Sheet used by most cases:  1 2 3
//                            4 0 5
struct DrawCase {
  const char *Name;
  // X and Y are the board position of the source rectangle's top left corner, even when that
  // corner lies outside the sheet or the board.
  int32_t X, Y;
  TRect Source;
  bool Keyed;
  Pic Expect;
};

TEST(NimbraBoardDraw, ClipsAtEveryEdge) {
  // At X = -1 the first source column falls off, so 123 leaves 23. A source starting at -1, -1
  // keeps its offset: the missing row and column are skipped, not closed up, and sheet pixel 0, 0
  // lands at 1, 1.
  const DrawCase Cases[] = {
      {"inside", 1, 1, Rect(0, 0, 3, 2), false, {"77777", "71237", "74.57", "77777"}},
      {"inside keyed", 1, 1, Rect(0, 0, 3, 2), true, {"77777", "71237", "74757", "77777"}},
      {"left edge", -1, 0, Rect(0, 0, 3, 2), false, {"23777", ".5777", "77777", "77777"}},
      {"top edge", 0, -1, Rect(0, 0, 3, 2), false, {"4.577", "77777", "77777", "77777"}},
      {"right edge", 3, 0, Rect(0, 0, 3, 2), false, {"77712", "7774.", "77777", "77777"}},
      {"bottom edge", 2, 3, Rect(0, 0, 3, 2), false, {"77777", "77777", "77777", "77123"}},
      {"bottom-right corner", 4, 3, Rect(0, 0, 3, 2), false, {"77777", "77777", "77777", "77771"}},
      {"far outside", -3, 0, Rect(0, 0, 3, 2), false, {"77777", "77777", "77777", "77777"}},
      {"source reaching before the sheet",
       0,
       0,
       Rect(-1, -1, 2, 2),
       false,
       {"77777", "71277", "74.77", "77777"}},
      {"source reaching past the sheet", 0, 0, Rect(2, 1, 9, 9), false, {"57777", "77777", "77777", "77777"}},
      {"part of the sheet", 2, 2, Rect(1, 0, 3, 1), false, {"77777", "77777", "77237", "77777"}},
      {"empty source", 0, 0, Rect(1, 1, 1, 2), false, {"77777", "77777", "77777", "77777"}},
      {"inverted source", 0, 0, Rect(2, 2, 0, 0), false, {"77777", "77777", "77777", "77777"}},
  };
  // Each case gets a fresh sheet and board, so pixels from one case cannot hide a fault in the
  // next.
  for (const DrawCase &C : Cases) {
    TNimbraSheet S;
    Fill(S, {"123", "4.5"});
    S.Transparent = C.Keyed;
    TNimbraBoard B = Board(5, 4);
    B.Draw(C.X, C.Y, S, C.Source);
    EXPECT_EQ(Rows(B), C.Expect) << C.Name;
  }
}

struct BlendCase {
  int32_t Opacity;
  int R, G, B;
};

// The new colour weighs opacity + 1 and the old 256 - opacity, and the sum is divided by 256 with
// the remainder dropped. At 64 red is 31 * 65 / 256 = 7, green 63 * 192 / 256 = 47 and blue (10 *
// 65 + 20 * 192) / 256 = 17. At 0 the old colour has the full weight of 256 and stays as it was.
TEST(NimbraBoardDraw, BlendsByOpacityWithWeightsAddingTo257) {
  // New colour (31, 0, 10) over the old (0, 63, 20).
  const BlendCase Cases[] = {
      {0, 0, 63, 20},   {1, 0, 62, 20},   {64, 7, 47, 17},  {127, 15, 31, 15}, {128, 15, 31, 15},
      {254, 30, 0, 10}, {255, 31, 0, 10}, {999, 31, 0, 10}, {-50, 0, 63, 20}, // below 0 is held at 0: the old
                                                                              // pixel stays
  };
  for (const BlendCase &C : Cases) {
    // Index 1 is not the key, so it must blend alike in both modes; only the second pixel, index
    // 0, tells them apart.
    for (bool Keyed : {false, true}) {
      TNimbraSheet S;
      Fill(S, {"1."});
      S.Lut[1] = uint16_t(31 * 2048 + 0 * 32 + 10);
      S.Opacity = C.Opacity;
      S.Transparent = Keyed;
      const uint16_t Old = uint16_t(0 * 2048 + 63 * 32 + 20);
      TNimbraBoard B = Board(2, 1, Old);
      B.Draw(0, 0, S, S.BoundsRect());
      const uint16_t V = B.ScanLine(0)[0];
      EXPECT_EQ(V >> 11, C.R) << C.Opacity;
      EXPECT_EQ((V >> 5) & 63, C.G) << C.Opacity;
      EXPECT_EQ(V & 31, C.B) << C.Opacity;
      // Index 0: keyed leaves the old pixel; otherwise colour 0 blends in.
      const uint16_t Z = B.ScanLine(0)[1];
      // Fill left Lut[0] at 0. At opacity 0 that adds nothing to the old pixel, and at full
      // opacity it replaces it with 0.
      if (Keyed || C.Opacity <= 0) {
        EXPECT_EQ(Z, Old) << C.Opacity;
      } else if (C.Opacity >= 255) {
        EXPECT_EQ(Z, 0) << C.Opacity;
      }
    }
  }
}

TEST(NimbraBoardDraw, BlendOfALongRowMatchesEachPixelAlone) {
  // Rows longer than one internal chunk blend every pixel the same way.
  TNimbraSheet S;
  S.SetSize(700, 1);
  // The pattern repeats every 7 pixels, so keyed pixels and six different colours fall at changing
  // places within any power-of-two group.
  for (int32_t X = 0; X < 700; ++X)
    S.ScanLine(0)[X] = uint8_t(X % 7);
  for (int I = 0; I < 256; ++I)
    S.Lut[I] = uint16_t(I * 9173);
  S.Opacity = 100;
  S.Transparent = true;
  TNimbraBoard B = Board(700, 1, 0);
  for (int32_t X = 0; X < 700; ++X)
    B.ScanLine(0)[X] = uint16_t(X * 37);
  B.Draw(0, 0, S, S.BoundsRect());
  // The old pixel is worked out again from X because the draw has overwritten it. The weights for
  // opacity 100 are 101 and 156.
  for (int32_t X = 0; X < 700; ++X) {
    const uint16_t Old = uint16_t(X * 37), New = S.Lut[X % 7];
    uint16_t Want = Old;
    if (X % 7) {
      const int R = ((New >> 11) * 101 + (Old >> 11) * 156) / 256;
      const int G = (((New >> 5) & 63) * 101 + ((Old >> 5) & 63) * 156) / 256;
      const int Bl = ((New & 31) * 101 + (Old & 31) * 156) / 256;
      Want = uint16_t(R * 2048 + G * 32 + Bl);
    }
    // An assertion rather than an expectation, so a faulty blend stops at the first wrong pixel
    // instead of reporting hundreds.
    ASSERT_EQ(B.ScanLine(0)[X], Want) << X;
  }
}

TEST(NimbraBoardDraw, BoardBrightnessRebuildsTheSheetTable) {
  TNimbraSheet S;
  S.SetSize(1, 1);
  S.ScanLine(0)[0] = 1;
  S.SetPaletteEntry(1, 255, 255, 255);
  // The palette entry reaches Lut through this call; the draws below then rebuild the table when
  // the board's brightness differs from the sheet's.
  S.UpdateLut();
  TNimbraBoard B;
  B.SetSize(1, 1);
  B.Brightness = 0;
  B.Draw(0, 0, S, S.BoundsRect());
  EXPECT_EQ(B.ScanLine(0)[0], 0);
  EXPECT_EQ(S.Brightness, 0);
  B.Brightness = 50;
  B.Draw(0, 0, S, S.BoundsRect());
  // Half brightness takes white's 31, 63 and 31 to 15, 31 and 15, with the fractions dropped.
  EXPECT_EQ(B.ScanLine(0)[0], 15 * 2048 + 31 * 32 + 15);
  // Nothing drawn, nothing rebuilt.
  B.Brightness = 100;
  // Position 5, 5 lies outside the 1 x 1 board, so the sheet keeps the brightness of the last draw
  // that reached it.
  B.Draw(5, 5, S, S.BoundsRect());
  EXPECT_EQ(S.Brightness, 50);
}

TEST(NimbraBoardDraw, BrightnessIsTakenOnceTheGeometryHoldsRows) {
  // Rotated and waved draws take the board's brightness as soon as their
  // bounds hold rows on the board, even when no column of them does.
  struct Case {
    const char *Name;
    void (*Draw)(TNimbraBoard &, TNimbraSheet &);
    bool Takes;
  };
  // Centred at 20, 2 the picture spans rows 1 and 2 of the board but no column, and still takes
  // the brightness; at 2, 20 it has no row there. The third case has 1 * 0.5 columns, cut to 0,
  // but 2 * 0.5 = 1 row. Period 0 is refused before the brightness is taken.
  const Case Cases[] = {
      {"rotated right of the board",
       [](TNimbraBoard &B, TNimbraSheet &S) { B.DrawRotate(20, 2, S, S.BoundsRect(), 1, 1, 0, 1.0); }, true},
      {"rotated below the board",
       [](TNimbraBoard &B, TNimbraSheet &S) { B.DrawRotate(2, 20, S, S.BoundsRect(), 1, 1, 0, 1.0); }, false},
      {"waved with no column",
       [](TNimbraBoard &B, TNimbraSheet &S) { B.DrawWave(2, 2, S, Rect(0, 0, 1, 2), 4, 2, 0, 4, 0, 0.5); },
       true},
      {"waved with period 0",
       [](TNimbraBoard &B, TNimbraSheet &S) { B.DrawWave(2, 2, S, S.BoundsRect(), 1, 1, 0, 0, 0, 1.0); },
       false},
  };
  for (const Case &C : Cases) {
    TNimbraSheet S;
    S.SetSize(2, 2);
    TNimbraBoard B = Board(4, 4);
    B.Brightness = 30;
    C.Draw(B, S);
    // 100 is the sheet's own starting value, so it shows that the draw left the sheet alone.
    EXPECT_EQ(S.Brightness, C.Takes ? 30 : 100) << C.Name;
    EXPECT_EQ(Rows(B), (Pic{"7777", "7777", "7777", "7777"})) << C.Name;
  }
}

TEST(NimbraBoardStretch, EqualSizesAreAPlainDraw) {
  TNimbraSheet S;
  Fill(S, {"123", "4.5"});
  TNimbraBoard A = Board(5, 4), B = Board(5, 4);
  // The destination is 3 x 2 like the source and hangs over the left and bottom edges, so the
  // clipping has to agree as well.
  A.StretchDraw(Rect(-1, 3, 2, 5), S, Rect(0, 0, 3, 2));
  B.Draw(-1, 3, S, Rect(0, 0, 3, 2));
  EXPECT_EQ(Rows(A), Rows(B));
}

struct StretchCase {
  const char *Name;
  TRect Dest, Source;
  Pic Expect;
};

TEST(NimbraBoardStretch, NearestNeighbourWithClipping) {
  // A destination column takes source column offset * source width / destination width, rounded
  // down: halving 3 columns to 2 reads columns 0 and 1. Clipping must not restart the count: cut
  // at the left by 2, board column 0 is offset 2 and reads 2 * 3 / 6 = 1, the '2'. A source
  // reaching past the sheet keeps its scale, so its missing column leaves background instead of
  // spreading the others wider.
  const StretchCase Cases[] = {
      {"double", Rect(0, 0, 6, 4), Rect(0, 0, 3, 2), {"112233", "112233", "44..55", "44..55"}},
      {"wider only", Rect(0, 1, 6, 3), Rect(0, 0, 3, 2), {"777777", "112233", "44..55", "777777"}},
      {"halve", Rect(1, 1, 3, 2), Rect(0, 0, 3, 2), {"777777", "712777", "777777", "777777"}},
      {"cut at the left", Rect(-2, 0, 4, 4), Rect(0, 0, 3, 2), {"223377", "223377", "..5577", "..5577"}},
      {"cut at the top", Rect(0, -3, 6, 1), Rect(0, 0, 3, 2), {"44..55", "777777", "777777", "777777"}},
      {"cut at the right", Rect(3, 0, 9, 2), Rect(0, 0, 3, 2), {"777112", "77744.", "777777", "777777"}},
      {"cut at the bottom", Rect(0, 2, 6, 6), Rect(0, 0, 3, 2), {"777777", "777777", "112233", "112233"}},
      {"source past the sheet is not read",
       Rect(0, 0, 6, 2),
       Rect(1, 0, 4, 1),
       {"223377", "223377", "777777", "777777"}},
      {"empty destination", Rect(2, 2, 2, 4), Rect(0, 0, 3, 2), {"777777", "777777", "777777", "777777"}},
      {"inverted destination", Rect(4, 4, 0, 0), Rect(0, 0, 3, 2), {"777777", "777777", "777777", "777777"}},
      {"empty source", Rect(0, 0, 4, 4), Rect(1, 0, 1, 2), {"777777", "777777", "777777", "777777"}},
  };
  for (const StretchCase &C : Cases) {
    TNimbraSheet S;
    Fill(S, {"123", "4.5"});
    TNimbraBoard B = Board(6, 4);
    B.StretchDraw(C.Dest, S, C.Source);
    EXPECT_EQ(Rows(B), C.Expect) << C.Name;
  }
}

TEST(NimbraBoardStretch, KeyedAndBlended) {
  TNimbraSheet S;
  Fill(S, {"1.", ".1"});
  S.Transparent = true;
  TNimbraBoard B = Board(4, 2);
  B.StretchDraw(Rect(0, 0, 4, 2), S, S.BoundsRect());
  EXPECT_EQ(Rows(B), (Pic{"1177", "7711"}));
  // Red 31 at opacity 127 has weight 128 over black, so 31 * 128 / 256 gives 15.
  S.Lut[1] = 31 << 11;
  S.Opacity = 127;
  B = Board(4, 1, 0);
  B.StretchDraw(Rect(0, 0, 4, 1), S, Rect(0, 0, 2, 1));
  EXPECT_EQ(B.ScanLine(0)[0], 15 << 11);
  EXPECT_EQ(B.ScanLine(0)[2], 0);
}

TEST(NimbraBoardZoom, ZoomOneIsADrawAtTheCorner) {
  TNimbraSheet S;
  Fill(S, {"123", "4.5"});
  TNimbraBoard A = Board(6, 4), B = Board(6, 4);
  // The corner is the centre less the half sizes, 2 - 1 = 1. Those halves would span only 2 x 2
  // pixels, but at zoom 1 the whole 3 x 2 source is drawn.
  A.DrawZoom(2, 2, S, S.BoundsRect(), 1, 1, 1.0);
  B.Draw(1, 1, S, S.BoundsRect());
  EXPECT_EQ(Rows(A), Rows(B));
}

TEST(NimbraBoardZoom, CornersRoundHalvesToEven) {
  TNimbraSheet S;
  Fill(S, {"12", "34"});
  TNimbraBoard B = Board(6, 5);
  // 2 -/+ 1.5 x 1: 0.5 rounds to 0 and 3.5 to 4, a 4 x 4 destination.
  B.DrawZoom(2, 2, S, S.BoundsRect(), 1, 1, 1.5);
  EXPECT_EQ(Rows(B), (Pic{"112277", "112277", "334477", "334477", "777777"}));
  B = Board(6, 5);
  // The corners are 3 -/+ 2 and 2 -/+ 2, so the picture fills columns 1 to 4 and rows 0 to 3
  // without any rounding.
  B.DrawZoom(3, 2, S, S.BoundsRect(), 1, 1, 2.0);
  EXPECT_EQ(Rows(B), (Pic{"711227", "711227", "733447", "733447", "777777"}));
  B = Board(6, 5);
  B.DrawZoom(3, 2, S, S.BoundsRect(), 1, 1, 0.0); // nothing
  // A negative zoom swaps the corners, 4 on the left and 2 on the right, which makes an inverted
  // destination.
  B.DrawZoom(3, 2, S, S.BoundsRect(), 1, 1, -1.0);
  EXPECT_EQ(Rows(B), (Pic{"777777", "777777", "777777", "777777", "777777"}));
}

TEST(NimbraBoardRotate, AngleZeroZoomOneIsADraw) {
  TNimbraSheet S;
  Fill(S, {"123", "4.5", "678"});
  // The centres put the picture over the left edge, wholly inside and over the right edge, so
  // clipping is compared too.
  for (int32_t CX : {-1, 0, 2, 5}) {
    TNimbraBoard A = Board(6, 5), B = Board(6, 5);
    A.DrawRotate(CX, 2, S, S.BoundsRect(), 1, 1, 0, 1.0);
    B.Draw(CX - 1, 1, S, S.BoundsRect());
    EXPECT_EQ(Rows(A), Rows(B)) << CX;
  }
}

TEST(NimbraBoardRotate, AngleZeroZoomOneIsADrawInEveryModeOnLongRows) {
  // Rows longer than the blend's chunks, in all four modes.
  TNimbraSheet S;
  S.SetSize(300, 3);
  for (int32_t Y = 0; Y < 3; ++Y)
    for (int32_t X = 0; X < 300; ++X)
      S.ScanLine(Y)[X] = uint8_t((X * 7 + Y) % 11);
  for (int I = 0; I < 256; ++I)
    S.Lut[I] = uint16_t(I * 5171);
  // Full and partial opacity, each with and without the key, choose among the four ways of writing
  // a row; index 0 recurs every 11 pixels to exercise the key.
  for (int32_t Opacity : {255, 77})
    for (bool Keyed : {false, true}) {
      S.Opacity = Opacity;
      S.Transparent = Keyed;
      TNimbraBoard A = Board(310, 5), B = Board(310, 5);
      // Both boards start with the same varied pixels, so a blend or a skipped pixel that differs
      // shows up in the comparison.
      for (TNimbraBoard *T : {&A, &B})
        for (int32_t I = 0; I < 310 * 5; ++I)
          T->Bits()[I] = uint16_t(I * 31);
      // The centre less the half sizes is 155 - 150 = 5 and 2 - 1 = 1, the corner that the plain
      // draw uses.
      A.DrawRotate(155, 2, S, S.BoundsRect(), 150, 1, 0, 1.0);
      B.Draw(5, 1, S, S.BoundsRect());
      EXPECT_EQ(std::memcmp(A.Bits(), B.Bits(), 310 * 5 * 2), 0) << Opacity << " " << Keyed;
    }
}

TEST(NimbraBoardRotate, QuarterAndHalfTurns) {
  // Samples are taken at pixel corners in 16.16 steps, so exact quarter
  // turns lose the edge column that lands on the bounds' far side, and
  // the rounding of the sine table's near-zero values shows in single rows.
  TNimbraSheet S;
  Fill(S, {"1234", "5678", "9abc", "defg"});
  struct Case {
    uint8_t Angle;
    double Zoom;
    Pic Expect;
  };
  // 256 angle steps make a full turn, and angles grow clockwise on the screen. At 64 the sheet's
  // left column 1, 5, 9, d becomes a row read from right to left, seen as d95 because the 1 falls
  // on the lost far side. At 192 the right column 4, 8, c, g reads from left to right.
  const Case Cases[] = {
      {64,
       1.0,
       {"77777777", "77777777", "777d9577", "777d9577", "777ea677", "777gc877", "77777777", "77777777"}},
      {192,
       1.0,
       {"77777777", "77777777", "77777777", "7748cg77", "7737bf77", "7726ae77", "77777777", "77777777"}},
      {128,
       1.0,
       {"77777777", "77777777", "77777777", "777gfe77", "777cba77", "77787677", "77777777", "77777777"}},
      {32,
       1.0,
       {"77777777", "77777777", "77771777", "77796277", "77daa777", "77777777", "77777777", "77777777"}},
      {64,
       1.5,
       {"77777777", "77d99517", "77d99517", "77eaa627", "77eaa627", "77fbb737", "77gcc847", "77777777"}},
  };
  for (const Case &C : Cases) {
    TNimbraBoard B = Board(8, 8);
    B.DrawRotate(4, 4, S, S.BoundsRect(), 2, 2, C.Angle, C.Zoom);
    EXPECT_EQ(Rows(B), C.Expect) << int(C.Angle) << " " << C.Zoom;
  }
  TNimbraBoard B = Board(4, 4);
  B.DrawRotate(2, 2, S, S.BoundsRect(), 1, 1, 64, 0.0); // no zoom: nothing
  // Neither a zero nor a negative zoom may draw; a negative one does not mirror the picture.
  B.DrawRotate(2, 2, S, S.BoundsRect(), 1, 1, 64, -2.0);
  EXPECT_EQ(Rows(B), (Pic{"7777", "7777", "7777", "7777"}));
}

TEST(NimbraBoardRotate, ZoomTwoAndKeyedAndClipped) {
  TNimbraSheet S;
  Fill(S, {"1.", "34"});
  S.Transparent = true;
  TNimbraBoard B = Board(5, 4);
  // Corners at -1 and 3; the first sample of each row lies half a source
  // pixel in.
  B.DrawRotate(1, 1, S, S.BoundsRect(), 1, 1, 0, 2.0);
  // Columns 0, 1 and 2 sample the source at 0.5, 1 and 1.5, so the left source column shows once
  // and the right one twice. In the top row the right one is index 0, which the key leaves as
  // background.
  EXPECT_EQ(Rows(B), (Pic{"17777", "34477", "34477", "77777"}));
  // A source rectangle reaching past the sheet samples only the sheet.
  B = Board(5, 4);
  // The rectangle is 4 x 4 but the sheet only 2 x 2; samples beyond the sheet are skipped, and the
  // corner stays at 1, 1.
  B.DrawRotate(2, 2, S, Rect(0, 0, 4, 4), 1, 1, 0, 1.0);
  EXPECT_EQ(Rows(B), (Pic{"77777", "71777", "73477", "77777"}));
  // Blended.
  S.Transparent = false;
  S.Opacity = 127;
  S.Lut[3] = 31 << 11;
  B = Board(2, 2, 0);
  B.DrawRotate(1, 1, S, S.BoundsRect(), 1, 1, 0, 1.0);
  // Index 3 sits in the lower left corner; its red 31 at weight 128 over black gives 15.
  EXPECT_EQ(B.ScanLine(1)[0], 15 << 11);
}

TEST(NimbraBoardWave, RowsSwingBySine) {
  TNimbraSheet S;
  // The rows are identical, so the sideways shift is the only thing that can differ between them.
  Fill(S, {"1234", "1234", "1234", "1234"});
  TNimbraBoard B = Board(7, 4);
  // Period 4: the rows' angles are 0, 64, 128, 192: offsets 0, 1, 0, -1.
  B.DrawWave(3, 2, S, S.BoundsRect(), 2, 2, 1, 4, 0, 1.0);
  // Without swing a row starts at 3 - 2 = 1, so offset 1 starts it at column 2 and offset -1 at
  // column 0.
  EXPECT_EQ(Rows(B), (Pic{"7123477", "7712347", "7123477", "1234777"}));
  // Phase 64 starts a quarter turn later.
  B = Board(7, 4);
  B.DrawWave(3, 2, S, S.BoundsRect(), 2, 2, 1, 4, 64, 1.0);
  EXPECT_EQ(Rows(B), (Pic{"7712347", "7123477", "1234777", "7123477"}));
}

TEST(NimbraBoardWave, AmplitudeZeroIsAZoomOfWholeColumns) {
  TNimbraSheet S;
  Fill(S, {"123", "4.5"});
  for (int32_t Opacity : {255, 100})
    for (bool Keyed : {false, true})
      for (double Z : {1.0, 2.0}) {
        S.Opacity = Opacity;
        S.Transparent = Keyed;
        TNimbraBoard A = Board(8, 6), B = Board(8, 6);
        // With no amplitude the period 3 and phase 17 have no effect. The source is 2 x 2, twice
        // the half sizes, because the wave counts its columns from the source width while the zoom
        // takes its destination from the halves.
        A.DrawWave(4, 3, S, Rect(0, 0, 2, 2), 1, 1, 0, 3, 17, Z);
        B.DrawZoom(4, 3, S, Rect(0, 0, 2, 2), 1, 1, Z);
        EXPECT_EQ(Rows(A), Rows(B)) << Z << " " << Opacity << " " << Keyed;
      }
}

TEST(NimbraBoardWave, HugeAmplitudeWhoseRowsAllSitAtZeroDrawsAsNoSwing) {
  // Period 2: the rows' angles are 0 and 128, whose sines are 0 (or all
  // but 0), so even an enormous amplitude moves no row.
  TNimbraSheet S;
  S.SetSize(100, 2);
  // Both rows are alike, and a repeat of nine digits shows which source column reached the board.
  for (int32_t X = 0; X < 100; ++X)
    S.ScanLine(0)[X] = S.ScanLine(1)[X] = uint8_t(1 + X % 9);
  for (int I = 0; I < 256; ++I)
    S.Lut[I] = uint16_t(I);
  TNimbraBoard A = Board(7, 2), B = Board(7, 2);
  A.DrawWave(3, 1, S, S.BoundsRect(), 50, 1, 10000, 2, 0, 1.0);
  B.DrawWave(3, 1, S, S.BoundsRect(), 50, 1, 0, 2, 0, 1.0);
  EXPECT_EQ(Rows(A), Rows(B));
  // The row starts at 3 - 50 = -47, so board column 0 shows source column 47, whose index is 1 +
  // 47 % 9 = 3.
  EXPECT_EQ(Rows(B), (Pic{"3456789", "3456789"}));
}

TEST(NimbraBoardWave, ClippingAndPeriodZero) {
  TNimbraSheet S;
  Fill(S, {"1234", "5678"});
  TNimbraBoard B = Board(4, 3);
  // Period 0 draws nothing, and the board is then used again as it stands for the next draw.
  B.DrawWave(2, 1, S, S.BoundsRect(), 2, 1, 1, 0, 0, 1.0);
  EXPECT_EQ(Rows(B), (Pic{"7777", "7777", "7777"}));
  // Cut at the top (only the second source row is left) and swung past
  // the right edge.
  B.DrawWave(1, 0, S, S.BoundsRect(), 2, 1, 3, 4, 64, 1.0);
  // The visible row starts at 1 - 2 + 3 = 2. Its swing is that of phase 64 itself: the phase
  // counts from the first row left after the cut, not from the top of the whole picture, which
  // would have put this row at angle 128 with no swing.
  EXPECT_EQ(Rows(B), (Pic{"7756", "7777", "7777"}));
  // Swung past the left edge.
  B = Board(4, 3);
  B.DrawWave(1, 0, S, S.BoundsRect(), 2, 1, 2, 4, 192, 1.0);
  // The swing of -2 starts the row at 1 - 2 - 2 = -3, so only its last pixel, the 8, is on the
  // board.
  EXPECT_EQ(Rows(B), (Pic{"8777", "7777", "7777"}));
}

TEST(NimbraBoardFill, BrightnessAdjustsTheColourAndTheRectIsClipped) {
  struct Case {
    int32_t Brightness;
    uint16_t Expect;
  };
  // Up to 100 each 8-bit channel is scaled down, and above 100 it moves towards 255 before being
  // cut to 5 or 6 bits. At 150 the blue 50 becomes 50 + 205 / 2 = 152, and 152 / 8 = 19. Scaling
  // after the cut would give 18.
  const Case Cases[] = {
      {100, uint16_t((200 >> 3) << 11 | (100 >> 2) << 5 | (50 >> 3))},
      {50, uint16_t(12 << 11 | 12 << 5 | 3)},
      {150, uint16_t(28 << 11 | 44 << 5 | 19)},
      {0, 0},
      {200, 0xFFFF},
      {900, 0xFFFF}, // held at 200
      {-9, 0},       // held at 0
  };
  for (const Case &C : Cases) {
    TNimbraBoard B = Board(3, 2);
    B.Brightness = C.Brightness;
    // Only columns 0 and 1 of row 1 lie on the 3 x 2 board. The right edge is exclusive, so column
    // 2 keeps its background, as does row 0.
    B.FillRect(Rect(-1, 1, 2, 5), RGBColor(200, 100, 50));
    EXPECT_EQ(B.ScanLine(1)[0], C.Expect) << C.Brightness;
    EXPECT_EQ(B.ScanLine(1)[1], C.Expect) << C.Brightness;
    EXPECT_EQ(B.ScanLine(1)[2], 7);
    EXPECT_EQ(B.ScanLine(0)[0], 7);
  }
}

TEST(NimbraBoardCopy, CopiesPixelsUnchangedAndClipped) {
  TNimbraBoard Src = Board(3, 2, 0);
  for (int I = 0; I < 6; ++I)
    Src.Bits()[I] = uint16_t(1 + I);
  // Brightness 0 on both boards would turn a drawn sheet black; a copy must ignore it.
  Src.Brightness = 0;
  TNimbraBoard B = Board(4, 3);
  B.Brightness = 0;
  // Row -1 is cut away, leaving the source's second row 4, 5, 6 from column 2, of which two pixels
  // fit.
  B.CopyBoard(2, -1, Src, Rect(0, 0, 3, 2));
  EXPECT_EQ(Rows(B), (Pic{"7745", "7777", "7777"}));
  // The source column at -1 does not exist and would land at board column -1, so the first real
  // column lands at 0.
  B.CopyBoard(-1, 1, Src, Rect(-1, 0, 2, 2));
  EXPECT_EQ(Rows(B), (Pic{"7745", "1277", "4577"}));
  // Overlapping copy within one board.
  TNimbraBoard O = Board(1, 4, 0);
  for (int I = 0; I < 4; ++I)
    O.Bits()[I] = uint16_t(1 + I);
  // Moving down by one row, the copy must not read rows it has already overwritten; going from the
  // top would spread the 1 over the whole board.
  O.CopyBoard(0, 1, O, Rect(0, 0, 1, 3));
  EXPECT_EQ(Rows(O), (Pic{"1", "1", "2", "3"}));
  // Moving up is the opposite case: going from the bottom would spread the 3. The two calls
  // together require the order to follow the direction of the move.
  O.CopyBoard(0, 0, O, Rect(0, 1, 1, 4));
  EXPECT_EQ(Rows(O), (Pic{"1", "2", "3", "3"}));
}

TEST(NimbraBoard, SetSizeClearsAndExtremeValuesNeverCrash) {
  TNimbraBoard B = Board(3, 2);
  // The size does not change here, yet the background of 7 must still be cleared to 0.
  B.SetSize(3, 2);
  EXPECT_EQ(Rows(B), (Pic{"...", "..."}));
  TNimbraSheet S;
  Fill(S, {"12", "34"});
  // The width of this rectangle is 4294967295, which does not fit a 32-bit integer, so sizes have
  // to be worked out in a wider type.
  const TRect Huge = Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  B.Draw(INT32_MAX, INT32_MIN, S, Huge);
  B.StretchDraw(Huge, S, Huge);
  B.StretchDraw(Rect(-5, -5, 40, 40), S, Huge);
  // Zooms such as 1e300 and 1e-300 give corners or source steps far beyond any integer, so they
  // must be limited before conversion. No pixels are checked after these calls; the test passes
  // when they all return.
  B.DrawZoom(INT32_MAX, INT32_MIN, S, Huge, INT32_MAX, INT32_MAX, 1e300);
  B.DrawRotate(0, 0, S, Huge, INT32_MAX, INT32_MIN, 77, 1e-300);
  B.DrawRotate(0, 0, S, S.BoundsRect(), 1, 1, 77, 1e300);
  B.DrawWave(0, 0, S, Huge, INT32_MAX, INT32_MAX, INT32_MAX, 1, 3, 1e10);
  B.DrawWave(1, 1, S, S.BoundsRect(), 1, 1, INT32_MIN, 1, 3, 1.0);
  B.FillRect(Huge, RGBColor(1, 2, 3));
  B.CopyBoard(INT32_MIN, INT32_MAX, B, Huge);
  SUCCEED();
}

} // namespace
} // namespace fbw
