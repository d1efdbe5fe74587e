// Colour tables, hue rotation, sheet operations, clipping and picture
// loading of image sheets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "media/NimbraSheet.h"
#include "media/NimbraXyz.h"
#include "media/Streams.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

// Builds a 5-6-5 value: Pack(25, 25, 5) is 51200 + 800 + 5 = 52005. Nothing is masked, so red and
// blue must stay within 31 and green within 63 or they spill into the neighbouring field.
uint16_t Pack(int R, int G, int B) {
  return uint16_t(R * 2048 + G * 32 + B);
}

// With neutral controls the low bits are simply dropped. Entry 100 is (100, 155, 188), since 700
// wraps to 188, and gives the fields 12, 38 and 23.
TEST(NimbraSheet, NeutralTableIsPaletteShiftedIntoFields) {
  TNimbraSheet S;
  for (int I = 0; I < 256; ++I)
    S.SetPaletteEntry(I, uint8_t(I), uint8_t(255 - I), uint8_t(I * 7));
  S.UpdateLut();
  for (int I = 0; I < 256; ++I)
    EXPECT_EQ(S.Lut[I], Pack(I / 8, (255 - I) / 4, uint8_t(I * 7) / 8)) << I;
}

// Every case starts from palette entry 1 = (200, 100, 40), which is
// (25, 25, 5) in 5-6-5 units, grey 15.
struct ColourCase {
  const char *Name;
  // Percentages with 100 as neutral. The two controls combine as their sum less 100, so 150 and
  // 150 give 200, while 0 and 100 give 0; a sum beyond 200 is held there.
  int32_t Tone1[4], Tone2[4]; // red, green, blue, saturation of each control
  // Colour parts run from 0 to 31 and strength from 0 to 32, with values outside held at the ends.
  // Green is doubled for its six-bit field, so 20 becomes 40. Empty braces mean strength 0, no
  // tint.
  int32_t Tint1[4], Tint2[4]; // red, green, blue, strength
  // Below 100 the colour is scaled towards black: 25 at 50 gives 12. Above 100 it moves towards
  // the field's maximum: blue 5 at 150 gives 5 + (31 - 5) / 2 = 18.
  int32_t Brightness;
  // Expected fields in 5-6-5 units, so green reaches 63 where red and blue stop at 31.
  int R, G, B;
};

// The last case fixes the order tone, tint, brightness. Red 25 at tone 150 becomes 28, half tint
// with 0 makes 14, brightness 50 makes 7. Green 25 averaged with 62 is 43, then 21. Saturation
// moves a channel along its distance from grey: at 50 green goes from 25 to 27, half way to 30; at
// 150 in one control it goes to 20, in both to 15.
const ColourCase ColourCases[] = {
    {"neutral", {100, 100, 100, 100}, {100, 100, 100, 100}, {}, {}, 100, 25, 25, 5},
    {"brightness 0 is black", {100, 100, 100, 100}, {100, 100, 100, 100}, {}, {}, 0, 0, 0, 0},
    {"brightness 200 is white", {100, 100, 100, 100}, {100, 100, 100, 100}, {}, {}, 200, 31, 63, 31},
    {"brightness 50", {100, 100, 100, 100}, {100, 100, 100, 100}, {}, {}, 50, 12, 12, 2},
    {"brightness 150", {100, 100, 100, 100}, {100, 100, 100, 100}, {}, {}, 150, 28, 44, 18},
    {"saturation 0 is grey", {100, 100, 100, 0}, {100, 100, 100, 100}, {}, {}, 100, 15, 30, 15},
    {"saturation 50", {100, 100, 100, 50}, {100, 100, 100, 100}, {}, {}, 100, 20, 27, 10},
    {"saturation 200 doubles the distance, clamped",
     {100, 100, 100, 150},
     {100, 100, 100, 150},
     {},
     {},
     100,
     31,
     15,
     0},
    {"saturation 150", {100, 100, 100, 150}, {100, 100, 100, 100}, {}, {}, 100, 31, 20, 0},
    {"tones add: 150 and 150 give 200", {150, 100, 100, 100}, {150, 100, 100, 100}, {}, {}, 100, 31, 25, 5},
    {"tones add: 0 and 100 give 0", {0, 100, 100, 100}, {100, 100, 100, 100}, {}, {}, 100, 0, 25, 5},
    {"tones red 150, green 50, blue 120", {150, 50, 120, 100}, {100, 100, 100, 100}, {}, {}, 100, 28, 12, 10},
    {"tone sum beyond 200 is held at 200",
     {300, 100, 100, 100},
     {300, 100, 100, 100},
     {},
     {},
     100,
     31,
     25,
     5},
    {"tint 32 replaces the colour",
     {100, 100, 100, 100},
     {100, 100, 100, 100},
     {10, 20, 30, 32},
     {},
     100,
     10,
     40,
     30},
    {"tint 16 averages", {100, 100, 100, 100}, {100, 100, 100, 100}, {10, 20, 30, 16}, {}, 100, 17, 32, 17},
    {"second tint over the first",
     {100, 100, 100, 100},
     {100, 100, 100, 100},
     {10, 20, 30, 32},
     {0, 0, 0, 16},
     100,
     5,
     20,
     15},
    {"tint strength beyond 32 is 32",
     {100, 100, 100, 100},
     {100, 100, 100, 100},
     {10, 20, 30, 64},
     {},
     100,
     10,
     40,
     30},
    {"tint strength below 0 is none",
     {100, 100, 100, 100},
     {100, 100, 100, 100},
     {10, 20, 30, -8},
     {},
     100,
     25,
     25,
     5},
    {"tint colour beyond 31 is 31",
     {100, 100, 100, 100},
     {100, 100, 100, 100},
     {99, 99, -5, 32},
     {},
     100,
     31,
     62,
     0},
    {"brightness beyond 200 is white", {100, 100, 100, 100}, {100, 100, 100, 100}, {}, {}, 500, 31, 63, 31},
    {"brightness below 0 is black", {100, 100, 100, 100}, {100, 100, 100, 100}, {}, {}, -40, 0, 0, 0},
    {"tone, tint and brightness together",
     {150, 100, 100, 100},
     {100, 100, 100, 100},
     {0, 31, 0, 16},
     {},
     50,
     7,
     21,
     1},
};

// ctest lists a case by its name, not by the bytes of its parameter.
void PrintTo(const ColourCase &C, std::ostream *Os) {
  *Os << C.Name;
}

class ColourTable : public ::testing::TestWithParam<ColourCase> {};

// The controls are set without a rebuild and Brightness is a plain assignment, so the table
// reflects none of them until the single UpdateLut call.
TEST_P(ColourTable, EntryOneHasTheWorkedColour) {
  const ColourCase &C = GetParam();
  TNimbraSheet S;
  S.SetPaletteEntry(1, 200, 100, 40);
  S.ColorControl1().SetAll(C.Tone1[0], C.Tone1[1], C.Tone1[2], C.Tone1[3], C.Tint1[0], C.Tint1[1], C.Tint1[2],
                           C.Tint1[3], false);
  S.ColorControl2().SetAll(C.Tone2[0], C.Tone2[1], C.Tone2[2], C.Tone2[3], C.Tint2[0], C.Tint2[1], C.Tint2[2],
                           C.Tint2[3], false);
  S.Brightness = C.Brightness;
  S.UpdateLut();
  // The fields are taken apart again so that a failure shows which channel is off.
  EXPECT_EQ(S.Lut[1] >> 11, C.R);
  EXPECT_EQ((S.Lut[1] >> 5) & 63, C.G);
  EXPECT_EQ(S.Lut[1] & 31, C.B);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourTable, ::testing::ValuesIn(ColourCases), [](const auto &Info) {
  // GoogleTest accepts letters, digits and underscores in test names, so "saturation 50" becomes
  // "saturation_50". Names must remain distinct after this replacement.
  std::string N = Info.param.Name;
  for (char &Ch : N)
    if (!isalnum(static_cast<unsigned char>(Ch)))
      Ch = '_';
  return N;
});

TEST(NimbraColorControl, SettersRebuildOnlyWhenAskedAndChanged) {
  TNimbraSheet S;
  // White is used because a rebuild would make entry 1 nonzero; a table entry still at 0 therefore
  // proves that none took place.
  S.SetPaletteEntry(1, 255, 255, 255);
  // Unchanged values: nothing is rebuilt, even with Rebuild.
  S.ColorControl1().SetTone(100, 100, 100, 100, true);
  EXPECT_EQ(S.Lut[1], 0);
  // Changed values without Rebuild: stored, table untouched.
  S.ColorControl1().SetTone(50, 100, 100, 100, false);
  EXPECT_EQ(S.ColorControl1().ToneRed(), 50);
  EXPECT_EQ(S.Lut[1], 0);
  // Changed with Rebuild.
  S.ColorControl1().SetTint(0, 0, 0, 16, true);
  EXPECT_EQ(S.ColorControl1().TintStrength(), 16);
  // The rebuild also picks up the tone stored earlier without one. Red 31 at tone 50 is 15, and
  // half tint with black leaves 7; green 63 becomes 31 and blue 31 becomes 15.
  EXPECT_EQ(S.Lut[1], Pack(31 * 50 / 100 / 2, 31, 15));
  // Reset is neutral.
  S.ColorControl1().Reset(true);
  EXPECT_EQ(S.Lut[1], Pack(31, 63, 31));
  const TNimbraColorControl &C = S.ColorControl1();
  // Four neutral values of 100 each.
  EXPECT_EQ(C.ToneRed() + C.ToneGreen() + C.ToneBlue() + C.Saturation(), 400);
  EXPECT_EQ(C.TintRed() + C.TintGreen() + C.TintBlue() + C.TintStrength(), 0);
  // Only the tint part changes with SetTint; tones are kept.
  S.ColorControl2().SetTone(10, 20, 30, 40, false);
  S.ColorControl2().SetTint(1, 2, 3, 4, false);
  EXPECT_EQ(S.ColorControl2().ToneGreen(), 20);
  EXPECT_EQ(S.ColorControl2().TintBlue(), 3);
}

TEST(NimbraSheet, CreatedEmptyAndNeutral) {
  TNimbraSheet S;
  EXPECT_EQ(S.Width(), 0);
  EXPECT_EQ(S.Height(), 0);
  EXPECT_EQ(S.Opacity, 255);
  EXPECT_EQ(S.Brightness, 100);
  EXPECT_FALSE(S.Transparent);
  EXPECT_FALSE(S.AutoSize);
  EXPECT_EQ(S.ColorControl1().ToneRed(), 100);
  // A control refers back to the sheet that holds it.
  EXPECT_EQ(&S.ColorControl2().Owner(), &S);
}

struct HueCase {
  const char *Name;
  uint8_t R, G, B;
  // Degrees may be negative or more than a full turn: -480 ends where -120 and 240 do, at blue for
  // a red start.
  int32_t Degrees;
  // The expected colour in 8-bit channels.
  uint8_t ER, EG, EB;
};

// Ties round to the even number. Red turned by 30 has green at half strength: 127.5 becomes 128,
// but 2.5 becomes 2. For (240, 10, 0) the hue is 60 * 10 / 240 = 2.5; two degrees more make 4.5,
// rounded to 4, and green becomes 240 * 4 / 60 = 16.
const HueCase HueCases[] = {
    {"red to green", 255, 0, 0, 120, 0, 255, 0},
    {"red to yellow", 255, 0, 0, 60, 255, 255, 0},
    {"red to orange", 255, 0, 0, 30, 255, 128, 0},
    {"rounding of the mix is half to even", 5, 0, 0, 30, 5, 2, 0},
    {"hue 2.5 + 2 = 4.5 rounds to 4", 240, 10, 0, 2, 240, 16, 0},
    {"full turn keeps the colour", 0, 0, 255, 360, 0, 0, 255},
    {"green to blue", 0, 200, 0, 120, 0, 0, 200},
    {"grey stays grey", 100, 100, 100, 77, 100, 100, 100},
    {"black stays black", 0, 0, 0, 90, 0, 0, 0},
    {"backwards turn", 255, 0, 0, -120, 0, 0, 255},
    {"several turns backwards", 255, 0, 0, -480, 0, 0, 255},
    {"cyan to magenta", 0, 255, 255, 120, 255, 0, 255},
};

void PrintTo(const HueCase &C, std::ostream *Os) {
  *Os << C.Name;
}

class HueRotation : public ::testing::TestWithParam<HueCase> {};

TEST_P(HueRotation, EntryTurnsAndFlagsAreCleared) {
  const HueCase &C = GetParam();
  TNimbraSheet S;
  // A saturated colour, so that a turn of entry 0 would be visible.
  S.SetPaletteEntry(0, 255, 0, 0);
  S.SetPaletteEntry(7, C.R, C.G, C.B);
  // A nonzero flag shows that the rotation writes the whole entry and not just its three colours.
  S.Palette[7].Flags = 9;
  S.RotateHue(C.Degrees);
  EXPECT_EQ(S.Palette[7], (TPaletteEntry{C.ER, C.EG, C.EB, 0}));
  // Entry 0 never changes.
  EXPECT_EQ(S.Palette[0], (TPaletteEntry{255, 0, 0, 0}));
  // No UpdateLut call is needed here, as RotateHue rebuilds the table itself.
  EXPECT_EQ(S.Lut[7], Pack(C.ER / 8, C.EG / 4, C.EB / 8));
}

INSTANTIATE_TEST_SUITE_P(Cases, HueRotation, ::testing::ValuesIn(HueCases), [](const auto &Info) {
  std::string N = Info.param.Name;
  for (char &Ch : N)
    if (!isalnum(static_cast<unsigned char>(Ch)))
      Ch = '_';
  return N;
});

// The flag 5 survives because zero degrees leaves the palette entries alone. A turn of 360 gives
// back the same colour but does go through the entries and clears their flags.
TEST(NimbraSheet, RotateHueByZeroOnlyRebuildsTheTable) {
  TNimbraSheet S;
  S.SetPaletteEntry(3, 255, 0, 0);
  S.Palette[3].Flags = 5;
  S.RotateHue(0);
  EXPECT_EQ(S.Palette[3], (TPaletteEntry{255, 0, 0, 5}));
  EXPECT_EQ(S.Lut[3], Pack(31, 0, 0));
}

// A full turn is 256 steps, so 64 is 90 degrees, 128 is 180 and 32 is 45, where the sine is the
// root of one half.
TEST(NimbraSheet, TrigTablesHaveAQuarterTurnIn64Steps) {
  EXPECT_DOUBLE_EQ(Sin256(0), 0.0);
  EXPECT_DOUBLE_EQ(Sin256(64), 1.0);
  EXPECT_DOUBLE_EQ(Cos256(128), -1.0);
  EXPECT_DOUBLE_EQ(Sin256(192), -1.0);
  EXPECT_DOUBLE_EQ(Cos256(0), 1.0);
  EXPECT_NEAR(Sin256(32), std::sqrt(0.5), 1e-15);
}

// A sheet whose pixels spell out rows of digits.
void Fill(TNimbraSheet &S, std::initializer_list<const char *> Rows) {
  // The first string sets the width, so the others must be equally long. A longer one would write
  // past its row; a shorter one could leave old pixels, as SetSize keeps them when the size is
  // unchanged.
  S.SetSize(int32_t(std::strlen(*Rows.begin())), int32_t(Rows.size()));
  int32_t Y = 0;
  for (const char *R : Rows) {
    for (int32_t X = 0; R[X]; ++X)
      S.ScanLine(Y)[X] = uint8_t(R[X] == '.' ? 0 : R[X] - '0');
    ++Y;
  }
}

// The reverse of Fill, for comparing pixels as text. Digits cover indices up to 9; 10 would appear
// as the character after '9', a colon.
std::vector<std::string> Rows(const TNimbraSheet &S) {
  std::vector<std::string> Out;
  for (int32_t Y = 0; Y < S.Height(); ++Y) {
    std::string L;
    for (int32_t X = 0; X < S.Width(); ++X)
      L += S.ScanLine(Y)[X] ? char('0' + S.ScanLine(Y)[X]) : '.';
    Out.push_back(L);
  }
  return Out;
}

using Pic = std::vector<std::string>;

TEST(NimbraSheet, SizeClearAndFree) {
  TNimbraSheet S;
  Fill(S, {"12", "34"});
  S.SetPaletteEntry(2, 8, 8, 8);
  S.UpdateLut();
  S.SetSize(2, 2); // same size: pixels kept
  EXPECT_EQ(Rows(S), (Pic{"12", "34"}));
  // Pixels, palette and colour table go to zero while the size stays 2 x 2.
  S.Clear();
  EXPECT_EQ(Rows(S), (Pic{"..", ".."}));
  EXPECT_EQ(S.Palette[2], TPaletteEntry{});
  EXPECT_EQ(S.Lut[2], 0);
  Fill(S, {"12", "34"});
  S.SetSize(3, 1); // new size: all zero
  EXPECT_EQ(Rows(S), (Pic{"..."}));
  S.SetSize(-4, 2); // a negative size holds nothing
  EXPECT_EQ(S.Width() * S.Height(), 0);
  S.SetSize(3, 1);
  // Unlike Clear, this also gives up the size.
  S.FreePixels();
  EXPECT_EQ(S.BoundsRect(), Rect(0, 0, 0, 0));
}

TEST(NimbraSheet, FlipHorizontalMirrorsEveryRow) {
  TNimbraSheet S;
  // With an odd width the middle column stays in place; the four-pixel row below covers the even
  // width, where each pixel has a partner.
  Fill(S, {"123", "45.", "789"});
  S.FlipHorizontal();
  EXPECT_EQ(Rows(S), (Pic{"321", ".54", "987"}));
  Fill(S, {"1234"});
  S.FlipHorizontal();
  EXPECT_EQ(Rows(S), (Pic{"4321"}));
}

TEST(NimbraSheet, RectTests) {
  TNimbraSheet S;
  Fill(S, {"12.12", "34.34", "....."});
  // Right and bottom are exclusive, so both rectangles are 2 x 2 and hold 12 over 34.
  EXPECT_TRUE(S.RectsEqual(Rect(0, 0, 2, 2), Rect(3, 0, 5, 2)));
  EXPECT_FALSE(S.RectsEqual(Rect(0, 0, 2, 2), Rect(2, 0, 4, 2)));
  EXPECT_FALSE(S.RectsEqual(Rect(0, 0, 2, 2), Rect(3, 0, 5, 1))); // sizes differ
  EXPECT_TRUE(S.RectsEqual(Rect(0, 0, 2, 0), Rect(1, 1, 3, 1)));  // no rows
  EXPECT_TRUE(S.RectsEqual(Rect(0, 0, 0, 2), Rect(4, 1, 4, 3)));  // rows of no bytes
  EXPECT_TRUE(S.RectsEqual(Rect(3, 0, 1, 2), Rect(4, 1, 2, 3)));  // inverted rows compare nothing
  EXPECT_FALSE(S.RectsEqual(Rect(4, 0, 6, 2), Rect(3, 0, 5, 2))); // reaches outside
  // Empty means that just index 0 occurs. Column 2 is a dot in each of the three rows.
  EXPECT_TRUE(S.RectIsEmpty(Rect(2, 0, 3, 3)));
  EXPECT_TRUE(S.RectIsEmpty(Rect(0, 2, 5, 3)));
  EXPECT_FALSE(S.RectIsEmpty(Rect(1, 1, 3, 3)));
  EXPECT_TRUE(S.RectIsEmpty(Rect(1, 1, 1, 1)));
  // Solid means that no pixel has index 0; the indices may differ from one another. One more
  // column brings in the dots and ends it.
  EXPECT_TRUE(S.RectIsSolid(Rect(0, 0, 2, 2)));
  EXPECT_FALSE(S.RectIsSolid(Rect(0, 0, 3, 2)));
  // Only the part inside the sheet is looked at.
  EXPECT_TRUE(S.RectIsEmpty(Rect(-5, 2, 100, 100)));
  // The area outside is ignored instead of counting as index 0, which would make the answer false.
  // RectsEqual differs, refusing a rectangle that reaches outside.
  EXPECT_TRUE(S.RectIsSolid(Rect(-5, -5, 2, 2)));
}

TEST(NimbraSheet, FillRectIsClipped) {
  TNimbraSheet S;
  Fill(S, {"....", "....", "...."});
  // Clipped to columns 0 and 1 of rows 0 and 1.
  S.FillRect(Rect(-2, -1, 2, 2), 5);
  // A single pixel is left of this one, at column 3 of row 2.
  S.FillRect(Rect(3, 2, 9, 9), 7);
  S.FillRect(Rect(2, 0, 1, 3), 9); // inverted: nothing
  EXPECT_EQ(Rows(S), (Pic{"55..", "55..", "...7"}));
}

TEST(NimbraSheet, CopyRectClipsOnBothSheetsAndKeysIndexZero) {
  TNimbraSheet Src, Dst;
  Fill(Src, {"12.", "3.4"});
  Fill(Dst, {"9999", "9999", "9999"});
  // Source column 0 falls off the left edge, so columns 1 and 2 land at 0 and 1, and the second
  // source row falls below the sheet. The source is not transparent here, so its index 0
  // overwrites a 9.
  Dst.CopyRect(-1, 2, Src, Rect(0, 0, 3, 2));
  EXPECT_EQ(Rows(Dst), (Pic{"9999", "9999", "2.99"}));
  Fill(Dst, {"9999", "9999", "9999"});
  // The flag is set on the source sheet, the one whose index 0 stands for see-through.
  Src.Transparent = true;
  Dst.CopyRect(2, 0, Src, Rect(-1, 0, 3, 2)); // source clipped: starts at column 0, drawn at 3
  EXPECT_EQ(Rows(Dst), (Pic{"9991", "9993", "9999"}));
  // Within one sheet the copy reads what was there before.
  TNimbraSheet One;
  Fill(One, {"1234"});
  // Copying pixel by pixel from the left would read values it had just written and give 1111.
  One.CopyRect(1, 0, One, Rect(0, 0, 3, 1));
  EXPECT_EQ(Rows(One), (Pic{"1123"}));
}

struct SpanCase {
  // Pos is clipped to the range from 0 to Limit, and Other is the partner start that must move by
  // the same amount as Pos.
  int32_t Pos, Other, Len, Limit;
  // A length of zero or less means nothing is left; it is not raised to 0, so callers must test
  // the sign.
  int32_t EPos, EOther, ELen;
};

TEST(Clipping, SpanPairs) {
  // Start first, then end: for -3 with length 20, the cut of 3 moves the partner to 3 and leaves
  // 17, which the limit reduces to 8. Position 9 with limit 8 gives -1. The INT32_MIN row wraps
  // the partner start, and in the last row Pos + Len would pass INT32_MAX, so the end must be
  // tested without forming that sum in 32 bits.
  const SpanCase Cases[] = {
      {0, 10, 5, 8, 0, 10, 5},
      {-2, 10, 5, 8, 0, 12, 3},
      {6, 10, 5, 8, 6, 10, 2},
      {-3, 0, 20, 8, 0, 3, 8},
      {-9, 0, 5, 8, 0, 9, -4},
      {9, 0, 5, 8, 9, 0, -1},
      {INT32_MIN, 0, INT32_MAX, 8, 0, INT32_MIN, -1},
      {1, 0, INT32_MAX, 8, 1, 0, 7},
  };
  for (const SpanCase &C : Cases) {
    // The arguments are changed in place, so the case's values are copied first.
    int32_t P = C.Pos, O = C.Other, L = C.Len;
    ClipSpanPair(P, O, L, C.Limit);
    EXPECT_EQ(P, C.EPos) << C.Pos << " " << C.Len;
    EXPECT_EQ(O, C.EOther) << C.Pos << " " << C.Len;
    EXPECT_EQ(L, C.ELen) << C.Pos << " " << C.Len;
    // ClipSpan has no partner but must agree with ClipSpanPair on position and length.
    P = C.Pos, L = C.Len;
    ClipSpan(P, L, C.Limit);
    EXPECT_EQ(P, C.EPos);
    EXPECT_EQ(L, C.ELen);
  }
}

TEST(Clipping, BlitClipsSourceThenTarget) {
  // Source 4 x 4 into a target of 10 x 10.
  int32_t Sx = -1, Sy = 2, W = 3, H = 5, Dx = 8, Dy = -1;
  // The six positions and sizes are updated in place, and the result says whether anything is left
  // to draw.
  ASSERT_TRUE(ClipBlit(Sx, Sy, W, H, Dx, Dy, 4, 4, 10, 10));
  // x: source cut at the start moves the target to 9, then the target's
  // edge leaves one column. y: the source leaves rows 2 and 3, the target
  // cut at the top leaves row 3 drawn at 0.
  EXPECT_EQ(Sx, 0);
  EXPECT_EQ(Dx, 9);
  EXPECT_EQ(W, 1);
  EXPECT_EQ(Sy, 3);
  EXPECT_EQ(Dy, 0);
  EXPECT_EQ(H, 1);
  int32_t A = 0, B = 0, C = 0, D = 4, E = 10, F = 0;
  EXPECT_FALSE(ClipBlit(A, B, C, D, E, F, 4, 4, 10, 10)); // no width
}

// ---- loading ----

TBitmap Paletted(int Bits, int32_t W, int32_t H) {
  // Pixel bytes are (X + 2 * Y) modulo 16, so a row starts two higher than the one above and a
  // shifted copy is easy to spot: 3 x 2 pixels read .12 over 234.
  TBitmap B;
  B.SetFormat(Bits, W, H);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W * B.BytesPerPixel(); ++X)
      B.ScanLine(Y)[X] = uint8_t((X + 2 * Y) % 16);
  for (int I = 0; I < 256; ++I)
    B.Palette[I] = TPaletteEntry{uint8_t(I), uint8_t(I / 2), uint8_t(255 - I), 0};
  return B;
}

// Returns a string because the game file helper takes its content as one; building it from a range
// keeps the zero bytes inside.
std::string Bytes(const TBitmap &B, bool Xyz = false) {
  TMemoryStream S;
  if (Xyz)
    WriteXyzImage(B, S);
  else
    WriteBmpImage(B, S);
  return std::string(S.Bytes().begin(), S.Bytes().end());
}

// The base class supplies Env, through which the tests write files and find the game folder.
class SheetLoading : public test::HeadlessPlatformTest {};

TEST_F(SheetLoading, SignatureDecidesTheFormat) {
  // A bitmap under a .png name, and further down an XYZ picture under a .bmp name, so going by the
  // extension would pick the wrong reader.
  const std::string Bmp = Env.WriteGameFile("Picture/a.png", Bytes(Paletted(8, 3, 2)));
  TNimbraSheet S;
  // Lets the sheet take the size of each loaded picture, first 3 x 2 and then 2 x 2.
  S.AutoSize = true;
  S.LoadFromFile(Bmp, true);
  EXPECT_EQ(Rows(S), (Pic{".12", "234"}));
  EXPECT_EQ(S.Palette[9], (TPaletteEntry{9, 4, 246, 0}));
  // Loading rebuilds the colour table too: (9, 4, 246) gives 9 / 8, 4 / 4 and 246 / 8.
  EXPECT_EQ(S.Lut[9], Pack(1, 1, 30));
  const std::string Xyz = Env.WriteGameFile("Picture/b.bmp", Bytes(Paletted(8, 2, 2), true));
  S.LoadFromFile(Xyz, true);
  EXPECT_EQ(Rows(S), (Pic{".1", "23"}));
}

TEST_F(SheetLoading, OriginAndSizeLimitTheCopy) {
  const std::string F = Env.WriteGameFile("p.bmp", Bytes(Paletted(8, 4, 3)));
  TNimbraSheet S;
  // AutoSize is off by default, so the sheet stays 3 x 3 whatever the picture's size.
  S.SetSize(3, 3);
  S.LoadFromFileAt(F, Point(2, 1), true);
  // The picture's rows are .123, 2345 and 4567. From column 2, row 1 there are two columns and two
  // rows left; the rest of the sheet is zero.
  EXPECT_EQ(Rows(S), (Pic{"45.", "67.", "..."}));
  // An origin before the picture is held at its edge.
  S.LoadFromFileAt(F, Point(-3, -1), true);
  EXPECT_EQ(Rows(S), (Pic{".12", "234", "456"}));
  // Past the picture: nothing copied, the palette still taken.
  S.LoadFromFileAt(F, Point(9, 9), true);
  // The pixels of the previous load are gone, so the sheet is cleared even when nothing is copied.
  EXPECT_EQ(Rows(S), (Pic{"...", "...", "..."}));
  EXPECT_EQ(S.Palette[5].Red, 5);
}

TEST_F(SheetLoading, FailuresRaiseOnlyWhenAskedAndLeaveAClearedSheet) {
  struct Case {
    const char *Name;
    std::string Content; // empty: no file
    // A null message means that any text is accepted, though an exception is still required.
    const char *Message;
  };
  const Case Cases[] = {
      {"missing.bmp", "", nullptr},
      {"short.bmp", "BM", "Stream read error"},
      {"four.bmp", Bytes(Paletted(8, 2, 2)), "Inavlid image format"}, // rewritten below as 4-bit
      {"rgb.bmp", Bytes(Paletted(24, 2, 2)), "Inavlid image format"},
      {"junk.png", std::string("\x89PNGjunkjunk", 12), "Invalid PNG Image"},
      {"junk.bmp", "hello world", "Invalid Bitmap Image."},
  };
  for (const Case &C : Cases) {
    std::string Content = C.Content;
    // The pieces form a 14-byte file header, a 40-byte info header, 16 palette entries of four
    // bytes and one row padded to four bytes. The pixels therefore start at 14 + 40 + 64 = 118,
    // the 0x76 in the header. Explicit lengths keep the embedded zeros that would otherwise end
    // the strings.
    if (std::string(C.Name) == "four.bmp") {
      // A 4-bit file: 2 x 1 pixels, 16 palette entries.
      Content = std::string("BM") + std::string(8, '\0') + std::string("\x76\0\0\0", 4) +
                std::string("\x28\0\0\0\x02\0\0\0\x01\0\0\0\x01\0\x04\0", 16) + std::string(24, '\0') +
                std::string(64, '\x10') + std::string("\x12\0\0\0", 4);
    }
    // With empty content no file is written, and the path points at nothing.
    const std::string Path = Content.empty() ? Env.GameDir() + C.Name : Env.WriteGameFile(C.Name, Content);
    TNimbraSheet S;
    Fill(S, {"12", "34"});
    // A nonzero entry, so that clearing the palette can be seen as well as clearing the pixels.
    S.SetPaletteEntry(1, 50, 50, 50);
    // With the flag false the failure is swallowed, yet the old picture must not survive it. The
    // sheet keeps its 2 x 2 size.
    S.LoadFromFile(Path, false);
    EXPECT_EQ(Rows(S), (Pic{"..", ".."})) << C.Name;
    EXPECT_EQ(S.Palette[1], TPaletteEntry{}) << C.Name;
    // Filled again, because the first attempt has already cleared the sheet and the second check
    // would otherwise prove nothing.
    Fill(S, {"12", "34"});
    try {
      S.LoadFromFile(Path, true);
      ADD_FAILURE() << C.Name << " loaded";
    } catch (const Exception &E) {
      if (C.Message) {
        EXPECT_EQ(E.Message(), C.Message) << C.Name;
      }
      EXPECT_EQ(Rows(S), (Pic{"..", ".."})) << C.Name;
    }
  }
}

TEST_F(SheetLoading, EmptyFileNameOnlyClears) {
  TNimbraSheet S;
  Fill(S, {"12"});
  // No exception even though raising is asked for: an empty name counts as no picture, not as a
  // failure.
  S.LoadFromFile("", true);
  EXPECT_EQ(Rows(S), (Pic{".."}));
}

TEST(SheetResources, XyzAndBitmapResources) {
  TMemoryStream X;
  WriteXyzImage(Paletted(8, 2, 1), X);
  TNimbraSheet S;
  S.AutoSize = true;
  // This overload reads from memory, so the test needs no resource compiled into the program.
  S.LoadFromXyzResource(X.Bytes().data(), X.Bytes().size(), true);
  EXPECT_EQ(Rows(S), (Pic{".1"}));
  TMemoryStream B;
  WriteBmpImage(Paletted(8, 3, 1), B);
  S.LoadFromBitmapResource(B.Bytes().data(), B.Bytes().size(), true);
  EXPECT_EQ(Rows(S), (Pic{".12"}));
  const uint8_t Junk[3] = {1, 2, 3};
  S.LoadFromXyzResource(Junk, 3, false);
  // Despite AutoSize the sheet keeps the 3 x 1 size of the last good load, since junk supplies no
  // size of its own.
  EXPECT_EQ(Rows(S), (Pic{"..."}));
  EXPECT_THROW(S.LoadFromBitmapResource(Junk, 3, true), Exception);
}

TEST(SheetResources, BuiltInLogoAndMissingResources) {
  TNimbraSheet S;
  S.AutoSize = true;
  S.LoadFromXyzResource("LOGO1", true);
  EXPECT_EQ(S.Width(), 320);
  EXPECT_EQ(S.Height(), 240);
  // Some nonzero pixel shows that picture data arrived and not merely the size.
  EXPECT_FALSE(S.RectIsEmpty(S.BoundsRect()));
  S.LoadFromXyzResource("NOSUCH", false);
  EXPECT_TRUE(S.RectIsEmpty(S.BoundsRect()));
  // The same missing name raises here because the flag is true; the XYZ call above had it false
  // and left a blank sheet.
  EXPECT_THROW(S.LoadFromBitmapResource("NOSUCH", true), Exception);
  S.LoadFromBitmapResource("EXFONT", true);
  EXPECT_EQ(S.Width(), 156);
}

TEST(LoadImage, EmptyPictureIsInvalid) {
  TBitmap Empty;
  // Width 0 with five rows, a picture that can be written but holds no pixels.
  Empty.SetFormat(8, 0, 5);
  TMemoryStream S;
  WriteXyzImage(Empty, S);
  TBitmap B;
  try {
    // The loader itself refuses a picture without pixels, so callers need not check for it.
    LoadImageBytes(B, S.Bytes());
    FAIL();
  } catch (const EInvalidGraphic &E) {
    EXPECT_EQ(E.Message(), "Invalid Bitmap Image.");
  }
}

// The inked rows of a rectangle, and the answer following every way the
// pixels change after it was first given.
TEST(SheetInkRows, RowsHoldingOtherIndicesAndChangesOfThePixels) {
  TNimbraSheet S;
  S.SetSize(20, 12);
  S.ScanLine(3)[5] = 7;
  S.ScanLine(6)[17] = 2;
  struct Case {
    TRect R;
    // Bottom is exclusive, one past the last row with ink: rows 3 to 6 give 3 and 7. Here -1 marks
    // a case in which no row is expected.
    int32_t Top, Bottom;
  };
  const Case Cases[] = {
      {{0, 0, 20, 12}, 3, 7},   // both inked rows
      {{0, 0, 10, 12}, 3, 4},   // column 17 left out
      {{10, 0, 20, 12}, 6, 7},  // column 5 left out
      {{0, 4, 20, 12}, 6, 7},   // from below row 3
      {{6, 0, 17, 12}, -1, -1}, // between the inked columns: none
      {{-5, -5, 30, 30}, 3, 7}, // only the part inside the sheet counts
  };
  for (const Case &C : Cases) {
    int32_t T = -1, B = -1;
    S.InkRows(C.R, T, B);
    if (C.Top < 0) {
      // Without ink the two results are equal; their value is left open.
      EXPECT_EQ(T, B) << C.R.Left << "," << C.R.Top;
      continue;
    }
    EXPECT_EQ(T, C.Top) << C.R.Left << "," << C.R.Top;
    EXPECT_EQ(B, C.Bottom) << C.R.Left << "," << C.R.Top;
  }
  // Asked again after a write through a row, a filled rectangle, a clear.
  int32_t T = 0, B = 0;
  // Asks once before the changes so that an answer kept from this call would show up as stale
  // afterwards.
  S.InkRows({0, 0, 20, 12}, T, B);
  // The write goes through the row pointer, with no call that names the changed pixel, and still
  // the next answer has to include row 10.
  S.ScanLine(10)[0] = 1;
  S.InkRows({0, 0, 20, 12}, T, B);
  EXPECT_EQ(T, 3);
  EXPECT_EQ(B, 11);
  // Filling with index 0 removes the ink of row 3, so the first inked row becomes 6.
  S.FillRect({0, 0, 20, 4}, 0);
  S.InkRows({0, 0, 20, 12}, T, B);
  EXPECT_EQ(T, 6);
  S.Clear();
  S.InkRows({0, 0, 20, 12}, T, B);
  EXPECT_EQ(T, B);
}

} // namespace
} // namespace fbw
