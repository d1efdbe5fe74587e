// The system graphic over a synthetic system picture: glyph text (widths,
// the right-edge rule, "$" glyphs, byte 1, colours and shadow), the window
// skin, cursor, timer, gauges, pointers and numbers.
#include <gtest/gtest.h>

#include <string>

#include "resources/BuiltinResources.h"
#include "shell/GR_System.h"
#include "tests/shell/ShellFixture.h"

namespace fbw {
namespace {

using test::BarGlyphs;
namespace Skin = test::Skin;

class SystemGraphicTest : public ::testing::Test {
protected:
  SystemGraphicTest() : Graphic(&Glyphs) {
    test::PaintSyntheticSystem(Graphic.SystemSheet);
    Sheet.SetSize(200, 40);
  }
  // Columns of row Y + 2 (the glyph's first row) holding ink of colour 0.
  std::vector<int> InkColumns(int32_t Y = 0) {
    std::vector<int> Columns;
    for (int X = 0; X < Sheet.Width(); ++X) {
      const uint8_t P = Sheet.ScanLine(Y + 2)[X];
      if (P != 0 && P != Skin::Shadow) Columns.push_back(X);
    }
    return Columns;
  }
  BarGlyphs Glyphs;
  TVekSystemGraphic Graphic;
  TNimbraSheet Sheet;
};

TEST_F(SystemGraphicTest, PenAdvancesBySingleAndDoubleBytes) {
  struct Case {
    std::string Text;
    std::vector<int> Pens; // the pen positions where a bar glyph lands
  } Cases[] = {
      {"AB", {10, 16}},
      {"A\x01" "B", {10, 19}},             // byte 1: a 3-pixel space
      {"\x88\x9f" "A", {10, 21, 22}},      // a double-byte character: bars at 0 and 11, then 12 on
      {"$$A", {10, 16}},                   // "$$" writes one "$"
      {"$1", {10, 16}},                    // "$" then the digit
      {"A$", {10, 16}},                    // "$" at the end
      {"\x7f" "A", {16}},                  // no glyph: nothing drawn, the pen still moves
      {"A\x88", {10}},                     // a lead byte without its trail byte: a blank
      {"\x81\xfc" "B", {22}},              // a double-byte code without a glyph advances 12
  };
  for (const Case& C : Cases) {
    Sheet.FillRect(Sheet.BoundsRect(), 0);
    Graphic.DrawText(Sheet, 10, 0, C.Text, 0);
    EXPECT_EQ(InkColumns(), C.Pens) << C.Text;
  }
}

TEST_F(SystemGraphicTest, DollarLetterDrawsTheSpecialGlyphTwelveWide) {
  // "A$Ab": A, the EXFONT glyph for A, b = 6 + 12 + 6 = 24 pixels.
  Graphic.DrawText(Sheet, 10, 0, "A$Ab", 0);
  const std::vector<uint16_t> Codes(Glyphs.Codes);
  EXPECT_EQ(Codes, std::vector<uint16_t>({'A', 'b'}));
  // The b lands at 10 + 6 + 12.
  for (int Y = 0; Y < 10; ++Y) EXPECT_NE(Sheet.ScanLine(Y + 2)[28], 0);
  // The special glyph is the EXFONT cell's shape, at pen 16.
  for (int I = 0; I < 12; ++I)
    for (int J = 0; J < 12; ++J) {
      const bool Ink = Graphic.ExFontSheet.ScanLine(I)[J] != 0;
      const uint8_t P = Sheet.ScanLine(I + 2)[16 + J];
      EXPECT_EQ(P != 0 && P != Skin::Shadow, Ink) << I << "," << J;
    }
  // Lower-case letters use the lower rows: $n is the cell at (0, 36).
  Sheet.FillRect(Sheet.BoundsRect(), 0);
  Graphic.DrawText(Sheet, 0, 0, "$n", 0);
  for (int I = 0; I < 12; ++I)
    for (int J = 0; J < 12; ++J) {
      const uint8_t P = Sheet.ScanLine(I + 2)[J];
      EXPECT_EQ(P != 0 && P != Skin::Shadow, Graphic.ExFontSheet.ScanLine(36 + I)[J] != 0);
    }
}

TEST_F(SystemGraphicTest, RightEdgeStopsGlyphsButPunctuationMayTouchIt) {
  struct Case {
    std::string Text;
    int32_t X;
    bool Drawn;
  } Cases[] = {
      {"A", 47, true}, {"A", 48, false},                   // 60 - 6 - 6 = 48
      {"\x81\x42", 42, true},                                // ideographic full stop at 60 - 12 - 6
      {"\x81\x41", 42, true}, {"\x81\x43", 42, true}, {"\x81\x44", 42, true},
      {"\x81\x45", 42, false}, {"\x88\x9f", 42, false}, {"\x88\x9f", 41, true},
      {"\x81\x42", 43, false}, {"$A", 42, false},            // the special glyph counts as a space
  };
  for (const Case& C : Cases) {
    TNimbraSheet Narrow;
    Narrow.SetSize(60, 20);
    Graphic.DrawText(Narrow, C.X, 0, C.Text, 0);
    EXPECT_EQ(!Narrow.RectIsEmpty(Narrow.BoundsRect()), C.Drawn) << C.X;
  }
}

TEST_F(SystemGraphicTest, GlyphsTakeTheirColourCellAndAShadow) {
  struct Case {
    TSystemColor Color;
    int32_t Cx, Cy;
  } Cases[] = {{0, 2, 52}, {1, 18, 52}, {9, 146, 52}, {10, 2, 68}, {13, 50, 68}, {23, 50, 52}};
  for (const Case& C : Cases) {
    Sheet.FillRect(Sheet.BoundsRect(), 0);
    Graphic.DrawText(Sheet, 20, 4, "A", C.Color);
    for (int I = 0; I < 10; ++I) {
      // The bar in column 0: colour from the cell, one pixel right and down the shadow.
      EXPECT_EQ(Sheet.ScanLine(4 + I + 2)[20], Graphic.SystemSheet.ScanLine(C.Cy + I)[C.Cx]) << int(C.Color);
      EXPECT_EQ(Sheet.ScanLine(4 + I + 3)[21], Skin::Shadow);
    }
  }
}

TEST_F(SystemGraphicTest, AGlyphCoversItsOwnShadow) {
  // A double bar glyph (columns 0 and 11): the shadow of row i lies under row i + 1 of column 1 only.
  Graphic.DrawText(Sheet, 0, 0, "\x88\x9f", 0);
  EXPECT_EQ(Sheet.ScanLine(3)[1], Skin::Shadow);
  EXPECT_NE(Sheet.ScanLine(3)[11], Skin::Shadow); // glyph pixel, drawn after the shadow of row 0
  EXPECT_EQ(Sheet.ScanLine(12)[12], Skin::Shadow); // below the last row, right of column 11
}

TEST_F(SystemGraphicTest, NoShadowWhenTheShadowPixelIsZero) {
  test::PaintSyntheticSystem(Graphic.SystemSheet, 0);
  Graphic.DrawText(Sheet, 0, 0, "AB", 0);
  for (int Y = 0; Y < Sheet.Height(); ++Y)
    for (int X = 0; X < Sheet.Width(); ++X) EXPECT_NE(Sheet.ScanLine(Y)[X], Skin::Shadow);
  EXPECT_EQ(Sheet.ScanLine(3)[1], 0);
}

TEST_F(SystemGraphicTest, TextOutsideTheSheetIsClipped) {
  TNimbraSheet Small;
  Small.SetSize(20, 8);
  Graphic.DrawText(Small, -4, -5, "AB\x88\x9f", 0);
  Graphic.DrawText(Small, 2, 5, "A", 0);
  EXPECT_NE(Small.ScanLine(7)[2], 0); // rows below the sheet are simply not written
  Graphic.DrawText(Small, 0, 0, "", 0);
}

TEST_F(SystemGraphicTest, FontKindChoosesTheFace) {
  Graphic.DrawText(Sheet, 0, 0, "A", 0);
  Graphic.SetFontKind(true);
  EXPECT_TRUE(Graphic.UseMincho);
  Graphic.DrawText(Sheet, 0, 0, "A", 0);
  EXPECT_EQ(Glyphs.Faces, std::vector<GlyphFace>({GlyphFace::Gothic, GlyphFace::Mincho}));
}

TEST_F(SystemGraphicTest, WindowBackgroundStretchesOrTiles) {
  TNimbraSheet W;
  W.SetSize(64, 48);
  Graphic.DrawWindowBackground(W, 0, 0, 64, 48);
  // Stretched: the 32 x 32 cell's quadrants cover the halves of the window.
  EXPECT_EQ(W.ScanLine(0)[0], Skin::Back);
  EXPECT_EQ(W.ScanLine(0)[31], Skin::Back);
  EXPECT_EQ(W.ScanLine(0)[32], Skin::Back + 1);
  EXPECT_EQ(W.ScanLine(23)[0], Skin::Back);
  EXPECT_EQ(W.ScanLine(24)[0], Skin::Back + 2);
  Graphic.TiledBackground = 1;
  Graphic.DrawWindowBackground(W, 0, 0, 64, 48);
  EXPECT_EQ(W.ScanLine(0)[16], Skin::Back + 1);
  EXPECT_EQ(W.ScanLine(0)[32], Skin::Back);
  EXPECT_EQ(W.ScanLine(40)[0], Skin::Back + 0); // row 40 is row 8 of the cell
  EXPECT_EQ(W.ScanLine(47)[48], Skin::Back + 1); // cell (16, 15)
  EXPECT_EQ(W.ScanLine(16)[16], Skin::Back + 3);
}

TEST_F(SystemGraphicTest, WindowFramePutsEdgesThenCorners) {
  TNimbraSheet W;
  W.SetSize(60, 44);
  Graphic.DrawWindow(W, 0, 0, 60, 44);
  EXPECT_EQ(W.ScanLine(0)[0], Skin::FrameCorner);
  EXPECT_EQ(W.ScanLine(43)[59], Skin::FrameCorner);
  EXPECT_EQ(W.ScanLine(0)[20], Skin::FrameEdge);
  EXPECT_EQ(W.ScanLine(43)[30], Skin::FrameEdge);
  EXPECT_EQ(W.ScanLine(20)[0], Skin::FrameEdge);
  EXPECT_EQ(W.ScanLine(20)[59], Skin::FrameEdge);
  EXPECT_EQ(W.ScanLine(20)[30], Skin::Back + 1); // inside: the background, cell (16, 14)
  // Too small for a frame: background only.
  TNimbraSheet Tiny;
  Tiny.SetSize(7, 20);
  Graphic.DrawWindow(Tiny, 0, 0, 7, 20);
  EXPECT_EQ(Tiny.ScanLine(0)[0], Skin::Back);
}

TEST_F(SystemGraphicTest, CursorIsItsPhaseCellByPieces) {
  TNimbraSheet W;
  W.SetSize(60, 30);
  Graphic.DrawCursor(W, Bounds(4, 4, 40, 16), 0);
  EXPECT_EQ(W.ScanLine(4)[4], Skin::Cursor0);
  EXPECT_EQ(W.ScanLine(19)[43], Skin::Cursor0);
  EXPECT_EQ(W.ScanLine(20)[44], 0);
  Graphic.DrawCursor(W, Bounds(4, 4, 40, 16), 1);
  EXPECT_EQ(W.ScanLine(10)[20], Skin::Cursor1);
  TNimbraSheet Empty;
  Empty.SetSize(20, 20);
  Graphic.DrawCursor(Empty, Bounds(0, 0, 7, 16), 0); // narrower than 8: nothing
  EXPECT_TRUE(Empty.RectIsEmpty(Empty.BoundsRect()));
}

TEST_F(SystemGraphicTest, BackColourIsThePaletteColourOfItsPixel) {
  EXPECT_EQ(Graphic.GetBackColor(), RGBColor(Skin::BackColour, 255 - Skin::BackColour, uint8_t(Skin::BackColour * 3)));
}

class SystemGraphicBoardTest : public SystemGraphicTest {
protected:
  SystemGraphicBoardTest() {
    Board.SetSize(320, 240);
    test::PaintSyntheticSystem2(Graphic.System2Sheet);
    Graphic.GaugeStripSheet.CopyRect(0, 0, Graphic.System2Sheet, Bounds(0, 64, 80, 16));
    Graphic.GaugeStripSheet.Palette = Graphic.System2Sheet.Palette;
    Graphic.GaugeStripSheet.UpdateLut();
  }
  uint16_t At(int X, int Y) { return Board.ScanLine(Y)[X]; }
  uint16_t Sys(uint8_t I) { return Graphic.SystemSheet.Lut[I]; }
  uint16_t Sys2(uint8_t I) { return Graphic.System2Sheet.Lut[I]; }
  TNimbraBoard Board;
};

TEST_F(SystemGraphicBoardTest, TimerShowsMinutesAndSecondsWithABlinkingColon) {
  const int32_t Frames = 12 * 3600 + 34 * 60;
  Graphic.DrawTimer(Board, 100, 50, Frames);
  EXPECT_EQ(At(100, 50), Sys(160 + 1));
  EXPECT_EQ(At(108, 50), Sys(160 + 2));
  EXPECT_EQ(At(124, 50), Sys(160 + 3));
  EXPECT_EQ(At(132, 50), Sys(160 + 4));
  EXPECT_EQ(At(116, 50), 0); // no colon in the first half of the second
  Graphic.DrawTimer(Board, 100, 50, Frames + 30);
  EXPECT_EQ(At(116, 50), Sys(170));
}

TEST_F(SystemGraphicBoardTest, GaugeFillChoosesItsCell) {
  struct Case {
    int32_t Fill;
    uint16_t At10;
  } Cases[] = {{25, 100 + 4}, {24, 100 + 3}, {0, 100 + 1}};
  for (const Case& C : Cases) {
    Board.Clear();
    Graphic.DrawGauge(Board, 100, 20, C.Fill, 0);
    EXPECT_EQ(At(84, 20), Sys2(100)) << C.Fill;      // left cap
    EXPECT_EQ(At(125, 20), Sys2(102)) << C.Fill;     // right cap
    EXPECT_EQ(At(110, 25), Sys2(uint8_t(C.At10))) << C.Fill;
  }
  Board.Clear();
  Graphic.DrawGauge(Board, 100, 20, 10, 2);
  EXPECT_EQ(At(105, 20), Sys2(123));
  EXPECT_EQ(At(115, 20), Sys2(121));
}

TEST_F(SystemGraphicBoardTest, PointersCycleThroughFramesEveryTwentyFrames) {
  const int Want[] = {0, 1, 2, 1, 0};
  for (int Step = 0; Step < 5; ++Step) {
    Graphic.DrawTargetCursor(Board, 0, 0, Step * 20 + 5);
    Graphic.DrawActorCursor(Board, 20, 0, Step * 20 + 19);
    EXPECT_EQ(At(0, 0), Sys2(uint8_t(240 + Want[Step]))) << Step;
    EXPECT_EQ(At(20, 0), Sys2(uint8_t(244 + Want[Step]))) << Step;
  }
}

TEST_F(SystemGraphicBoardTest, NumbersDrawOneDigitCellEach) {
  Graphic.DrawNumber(Board, 10, 10, 407);
  EXPECT_EQ(At(10, 10), Sys2(54));
  EXPECT_EQ(At(18, 10), Sys2(50));
  EXPECT_EQ(At(26, 10), Sys2(57));
  EXPECT_EQ(At(34, 10), 0);
  Graphic.DrawNumber(Board, 50, 50, -3); // the minus sign has no cell
  EXPECT_EQ(At(58, 50), Sys2(53));
}

TEST_F(SystemGraphicBoardTest, ArrowsShadowAndIcons) {
  Graphic.DrawUpArrow(Board, 10, 10);
  Graphic.DrawDownArrow(Board, 40, 10);
  EXPECT_EQ(At(10, 10), 0); // index 0 around the arrow is see-through
  EXPECT_EQ(At(12, 12), Sys(Skin::UpArrow));
  EXPECT_EQ(At(42, 12), Sys(Skin::DownArrow));
  Graphic.DrawIcon(Board, 100, 100, 1, 2);
  EXPECT_EQ(At(100, 100), Sys(100 + 4 + 2));
  Board.Clear();
  Graphic.DrawShadow(Board, 0, 0, 1020); // opacity 255: the second cell wins
  EXPECT_EQ(At(5, 5), Sys(181));
  EXPECT_EQ(Graphic.SystemSheet.Opacity, 255);
}

TEST(SystemGraphicResources, ExFontGlyphsLoadFromTheBuiltInBitmap) {
  TVekSystemGraphic Graphic(nullptr);
  EXPECT_EQ(Graphic.ExFontSheet.Width(), ExFontWidth);
  EXPECT_FALSE(Graphic.ExFontSheet.RectIsEmpty(Bounds(0, 0, 12, 12)));
  EXPECT_FALSE(Graphic.ExFontSheet.RectIsEmpty(Bounds(144, 36, 12, 12)));
  // Without a glyph raster text draws nothing but special glyphs, and still advances.
  TNimbraSheet Sheet;
  Sheet.SetSize(100, 20);
  test::PaintSyntheticSystem(Graphic.SystemSheet);
  Graphic.DrawText(Sheet, 0, 0, "AB$A", 0);
  EXPECT_TRUE(Sheet.RectIsEmpty(Bounds(0, 0, 12, 20)));
  EXPECT_FALSE(Sheet.RectIsEmpty(Bounds(12, 0, 12, 20)));
}

} // namespace
} // namespace fbw
