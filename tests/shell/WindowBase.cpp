// The window base: set-up geometry, opening and closing steps and squash
// heights, cursor movement and scrolling, blink phases, the arrows, the
// translucent back and the same-size set-up.
#include <gtest/gtest.h>

#include "shell/GameWindows.h"
#include "tests/shell/ShellFixture.h"

namespace fbw {
namespace {

using test::FakeContext;
using test::FakeDisplay;
namespace Skin = test::Skin;

// Paints item i as a 4 x 4 square of index 10 + i, 2 pixels below its top.
class ListWindow : public TVekWindow {
public:
  void DrawItem(int32_t AX, int32_t AY, int32_t AIndex) override {
    Contents.FillRect(Bounds(AX, AY + 2, 4, 4), uint8_t(10 + AIndex));
    ++Painted;
  }
  void UpdateCustomInput() override { ++CustomCalls; }
  int Painted = 0, CustomCalls = 0;
};

class WindowTest : public ::testing::Test {
protected:
  WindowTest() : Graphic(nullptr) {
    test::PaintSyntheticSystem(Graphic.SystemSheet);
    Context.Graphic = &Graphic;
  }
  // Sets up a one- or more-column list of Count items, opened and active.
  void OpenList(int32_t Columns, int32_t Height, int32_t Count, int32_t Width = 160) {
    W.Columns = Columns;
    W.Setup(10, 20, Width, Height, false);
    W.ItemCount = Count;
    W.Refresh();
    W.SetActive(true);
  }
  void Press(uint32_t Keys) {
    Display.Keys = Keys;
    W.Update();
    Display.Keys = 0;
  }
  // Runs updates until a started scroll has slid home.
  void Settle() {
    for (int I = 0; I < 8 && W.ScrollOffset != 0; ++I) W.Update();
  }
  // The item shown in the visible row slot Row (column 0), from the Surface.
  int ShownItem(int Row) {
    const uint8_t P = W.Surface.ScanLine(W.ItemTop + Row * W.RowHeight + 2)[W.ItemLeft];
    return P >= 10 && P < 100 ? P - 10 : -1;
  }
  FakeDisplay Display;
  FakeContext Context;
  TVekSystemGraphic Graphic;
  ListWindow W;
};

TEST_F(WindowTest, SetupLaysOutRowsAndColumns) {
  W.Columns = 2;
  W.Setup(0, 0, 200, 80, false);
  EXPECT_EQ(W.ColumnWidth, 100);
  EXPECT_EQ(W.ItemWidth, 84);
  EXPECT_EQ(W.VisibleRows, 4);
  EXPECT_EQ(W.ItemCount, 4);
  EXPECT_EQ(W.RowHeight, 16);
  EXPECT_EQ(W.Contents.Height(), 96);
  TRect R;
  W.GetCursorRect(3, R);
  EXPECT_EQ(R, Bounds(104, 24, 92, 16));
  W.TopRow = 4;
  W.GetItemRect(9, R); // row 4 lives in ring slot 4 of 5
  EXPECT_EQ(R, Bounds(104, 8 + 4 * 16, 92, 16));
  W.GetItemRect(10, R); // row 5 wraps to slot 0
  EXPECT_EQ(R.Top, 8);
}

TEST_F(WindowTest, CompactBattleVariantOnlyInTheBattleScene) {
  Context.Compact = true;
  Context.Scene = 2;
  W.Setup(0, 0, 160, 80, false);
  EXPECT_EQ(W.VisibleRows, 4); // (80 - 16) div 15
  EXPECT_EQ(W.RowHeight, 15);
  EXPECT_EQ(W.ItemTop, 3);
  EXPECT_EQ(W.CursorHeight, 14);
  Context.Scene = 0;
  W.Setup(0, 0, 160, 80, false);
  EXPECT_EQ(W.RowHeight, 16);
  EXPECT_EQ(W.VisibleRows, 4);
}

TEST_F(WindowTest, OpeningTakesSevenUpdatesAndClosingSevenMore) {
  W.Setup(0, 0, 160, 80, false);
  EXPECT_TRUE(W.IsReady());
  W.Setup(0, 0, 160, 80, true);
  for (int I = 0; I < 6; ++I) {
    EXPECT_FALSE(W.IsReady()) << I;
    W.Update();
  }
  EXPECT_FALSE(W.IsReady());
  W.Update();
  EXPECT_TRUE(W.IsReady());

  W.Close();
  for (int I = 0; I < 6; ++I) {
    W.Update();
    EXPECT_TRUE(W.IsVisible()) << I;
    EXPECT_FALSE(W.IsReady());
  }
  W.Update();
  EXPECT_FALSE(W.IsVisible());
  EXPECT_EQ(W.CloseStep, 0);
  W.Close(); // on a hidden window: nothing
  EXPECT_EQ(W.CloseStep, 0);
}

TEST_F(WindowTest, SquashHeightsPerStep) {
  W.Setup(0, 0, 160, 80, true);
  // Opening: 80 x (8 - step) div 14; closing: 80 x step div 14.
  const int32_t Opening[] = {40, 34, 28, 22, 17, 11, 5, 0};
  for (int Step = 1; Step <= 8; ++Step) {
    EXPECT_EQ(W.OpenStep, Step);
    EXPECT_EQ(W.SquashHeight(), Opening[Step - 1]) << Step;
    W.Update();
  }
  W.Close();
  const int32_t Closing[] = {5, 11, 17, 22, 28, 34, 40};
  for (int Step = 1; Step <= 7; ++Step) {
    EXPECT_EQ(W.CloseStep, Step);
    EXPECT_EQ(W.SquashHeight(), Closing[Step - 1]) << Step;
    W.Update();
  }
  // Heights whose sevenths are whole numbers come out exact.
  W.Setup(0, 0, 160, 56, false);
  W.CloseStep = 3;
  EXPECT_EQ(W.SquashHeight(), 12);
  W.CloseStep = 0;
  W.OpenStep = 5;
  EXPECT_EQ(W.SquashHeight(), 12);
}

TEST_F(WindowTest, SquashedDrawingCoversOnlyTheMiddle) {
  Context.Style = 1;
  W.Setup(0, 0, 160, 80, true);
  W.Update(); // step 2: 34 pixels off the top and the bottom
  W.Draw();
  EXPECT_EQ(Display.Screen.ScanLine(33)[80], 0);
  EXPECT_NE(Display.Screen.ScanLine(34)[80], 0);
  EXPECT_NE(Display.Screen.ScanLine(45)[80], 0);
  EXPECT_EQ(Display.Screen.ScanLine(46)[80], 0);
}

TEST_F(WindowTest, SetupInTheFrameOfACloseCancelsIt) {
  W.Setup(0, 0, 160, 80, false);
  W.Close();
  W.Setup(0, 0, 160, 80, true);
  EXPECT_EQ(W.CloseStep, 0);
  EXPECT_EQ(W.OpenStep, 1);
  // A set-up later in the closing lets the closing finish, then opens.
  W.Close();
  W.Update();
  W.Setup(0, 0, 160, 80, true);
  EXPECT_EQ(W.CloseStep, 2);
  for (int I = 0; I < 6; ++I) W.Update();
  EXPECT_TRUE(W.IsVisible());
  EXPECT_EQ(W.CloseStep, 0);
  EXPECT_EQ(W.OpenStep, 1);
}

TEST_F(WindowTest, OneColumnShortListWraps) {
  OpenList(1, 80, 3); // 4 visible rows
  Press(8);           // up from the first wraps to the last
  EXPECT_EQ(W.Index, 2);
  Press(1);
  EXPECT_EQ(W.Index, 0);
  Press(1);
  Press(1);
  EXPECT_EQ(W.Index, 2);
  EXPECT_EQ(Context.CursorSounds, 4);
}

TEST_F(WindowTest, OneColumnLongListStopsAndScrolls) {
  OpenList(1, 80, 10);
  for (int I = 0; I < 3; ++I) Press(1);
  EXPECT_EQ(W.Index, 3);
  EXPECT_EQ(W.TopRow, 0);
  Press(1);
  EXPECT_EQ(W.Index, 4);
  EXPECT_EQ(W.TopRow, 1);
  EXPECT_EQ(W.ScrollOffset, -12); // -16, moved 4 in the same update
  Settle();
  for (int Row = 0; Row < 4; ++Row) EXPECT_EQ(ShownItem(Row), Row + 1);
  for (int I = 0; I < 20; ++I) {
    Press(1);
    Settle();
  }
  EXPECT_EQ(W.Index, 9);
  EXPECT_EQ(W.TopRow, 6);
  for (int Row = 0; Row < 4; ++Row) EXPECT_EQ(ShownItem(Row), Row + 6);
  Press(8);
  EXPECT_EQ(W.Index, 8);
  EXPECT_EQ(W.TopRow, 6);
}

TEST_F(WindowTest, ScrollSlidesTheLeavingRowOutAlsoAtTheRingsWrap) {
  OpenList(1, 80, 10);
  // Scroll to top row 4 (ring slot 4 of 5); the next scroll wraps to slot 0.
  for (int I = 0; I < 7; ++I) {
    Press(1);
    Settle();
  }
  ASSERT_EQ(W.TopRow, 4);
  Press(1);
  ASSERT_EQ(W.TopRow, 5);
  ASSERT_EQ(W.ScrollOffset, -12);
  W.ComposeContents();
  // 4 pixels into the slide: the top of the view shows rows 4-15 of item 4's
  // slot (the last of the ring), so the bottom of its square is still there,
  // and item 5's square follows 12 pixels further down.
  const int32_t Top = W.ItemTop, Left = W.ItemLeft;
  EXPECT_EQ(W.Surface.ScanLine(Top)[Left], 10 + 4);
  EXPECT_EQ(W.Surface.ScanLine(Top + 1)[Left], 10 + 4);
  EXPECT_EQ(W.Surface.ScanLine(Top + 2)[Left], W.Background.ScanLine(Top + 2)[Left]);
  EXPECT_EQ(W.Surface.ScanLine(Top + 12 + 2)[Left], 10 + 5);
  // The background between the view's strip and the frame is untouched.
  EXPECT_EQ(W.Surface.ScanLine(Top - 1)[Left], W.Background.ScanLine(Top - 1)[Left]);
  Settle();
  for (int Row = 0; Row < 4; ++Row) EXPECT_EQ(ShownItem(Row), Row + 5);
}

TEST_F(WindowTest, TwoColumnsMoveWithoutWrapping) {
  OpenList(2, 80, 7); // rows 0-3 shown: items 0-7 would fit, 7 exist
  Press(1);
  Press(1);
  Press(1);
  EXPECT_EQ(W.Index, 6);
  Press(4);
  EXPECT_EQ(W.Index, 6);
  Press(2);
  EXPECT_EQ(W.Index, 5);
  Press(1); // from the last full row into the shorter last row, already shown: nothing
  EXPECT_EQ(W.Index, 5);
  Press(8);
  EXPECT_EQ(W.Index, 3);

  // The shorter row not yet shown: the cursor goes to the last item.
  OpenList(2, 48, 5); // 2 visible rows
  Press(1);
  EXPECT_EQ(W.Index, 2);
  Press(4);
  EXPECT_EQ(W.Index, 3);
  Press(1);
  EXPECT_EQ(W.Index, 4);
  EXPECT_EQ(W.TopRow, 1);
}

TEST_F(WindowTest, KeysHeldTogetherActDownUpRightLeftInTurn) {
  struct Case {
    int32_t From;
    uint32_t Keys;
    int32_t Want;
  } Cases[] = {
      {2, 8 | 2, 0}, // up to 0, then left stays at 0
      {3, 8 | 2, 0}, // up to 1, then left to 0
      {0, 4 | 2, 0}, // right to 1, then left back to 0
      {6, 4 | 2, 5}, // right stays on the last item, then left
      {2, 1 | 8, 2}, // down to 4, then up back to 2
      {1, 1 | 2, 2}, // down to 3, then left to 2
      {5, 8 | 4, 4}, // up to 3, then right to 4
  };
  for (const Case& C : Cases) {
    OpenList(2, 80, 7);
    W.SetIndex(C.From);
    Press(C.Keys);
    EXPECT_EQ(W.Index, C.Want) << C.From << " keys " << C.Keys;
  }
}

TEST_F(WindowTest, EmptyListKeepsIndexZero) {
  OpenList(1, 80, 0);
  Press(1);
  Press(8);
  EXPECT_EQ(W.Index, 0);
  OpenList(3, 80, 0);
  Press(1);
  Press(4);
  Press(2);
  EXPECT_EQ(W.Index, 0);
  W.SetIndex(5);
  EXPECT_EQ(W.Index, 0);
  EXPECT_EQ(Context.CursorSounds, 0);
}

TEST_F(WindowTest, CustomInputTakesTheKeysOfAOneColumnWindow) {
  W.CustomInput = true;
  OpenList(1, 80, 5);
  Press(1);
  EXPECT_EQ(W.CustomCalls, 1);
  EXPECT_EQ(W.Index, 0);
}

TEST_F(WindowTest, CursorBlinksEveryTenFramesWhileActive) {
  OpenList(1, 80, 3);
  TRect C;
  W.GetCursorRect(0, C);
  auto Phase = [&]() {
    const uint8_t P = W.Surface.ScanLine(C.Top)[C.Left];
    return P == Skin::Cursor0 ? 0 : P == Skin::Cursor1 ? 1 : -1;
  };
  EXPECT_EQ(Phase(), 0);
  std::vector<int> Seen;
  for (int I = 0; I < 30; ++I) {
    W.Update();
    Seen.push_back(Phase());
  }
  // Redrawn at counters 0, 10, 20: phases 0, 1, 0.
  EXPECT_EQ(Seen[0], 0);
  EXPECT_EQ(Seen[9], 0);
  EXPECT_EQ(Seen[10], 1);
  EXPECT_EQ(Seen[19], 1);
  EXPECT_EQ(Seen[20], 0);
  // Inactive: phase 1, steadily.
  W.SetActive(false);
  EXPECT_EQ(Phase(), 1);
  for (int I = 0; I < 25; ++I) {
    W.Update();
    EXPECT_EQ(Phase(), 1);
  }
  W.SetCursorVisible(false);
  EXPECT_EQ(Phase(), -1);
  EXPECT_FALSE(W.Active);
}

TEST_F(WindowTest, ArrowsBlinkEveryTwentyFrames) {
  Context.Style = 1;
  OpenList(1, 80, 10);
  W.SetIndex(8); // top row 5: rows above and below the view
  ASSERT_EQ(W.TopRow, 5);
  auto Arrows = [&]() {
    Display.Screen.Clear();
    W.Draw();
    const uint16_t Up = Display.Screen.ScanLine(20 + 2)[10 + 80 - 8 + 2];
    const uint16_t Down = Display.Screen.ScanLine(20 + 80 - 8 + 2)[10 + 80 - 8 + 2];
    return std::pair{Up == Graphic.SystemSheet.Lut[Skin::UpArrow], Down == Graphic.SystemSheet.Lut[Skin::DownArrow]};
  };
  for (int32_t Frame : {0, 19, 40, 59}) {
    W.FrameCounter = Frame;
    EXPECT_EQ(Arrows(), std::pair(true, true)) << Frame;
  }
  for (int32_t Frame : {20, 39, 60}) {
    W.FrameCounter = Frame;
    EXPECT_EQ(Arrows(), std::pair(false, false)) << Frame;
  }
  W.SetIndex(0);
  W.FrameCounter = 0;
  EXPECT_EQ(Arrows(), std::pair(false, true));
}

TEST_F(WindowTest, SetIndexLimitsAndScrollsTheView) {
  OpenList(1, 80, 10);
  W.SetIndex(7);
  EXPECT_EQ(W.Index, 7);
  EXPECT_EQ(W.TopRow, 4);
  EXPECT_EQ(ShownItem(3), 7);
  W.SetIndex(2);
  EXPECT_EQ(W.TopRow, 2);
  W.SetIndex(50);
  EXPECT_EQ(W.Index, 9);
  W.SetIndex(-3);
  EXPECT_EQ(W.Index, 0);
  EXPECT_EQ(W.TopRow, 0);
}

TEST_F(WindowTest, RefreshPaintsOnlyExistingItems) {
  OpenList(2, 80, 5);
  EXPECT_EQ(W.Painted, 5);
  TRect R;
  W.GetCursorRect(4, R);
  EXPECT_EQ(W.Surface.ScanLine(R.Top + 2)[R.Left + 4], 10 + 4);
  W.GetCursorRect(5, R);
  EXPECT_EQ(W.Surface.ScanLine(R.Top + 2)[R.Left + 4], W.Background.ScanLine(R.Top + 2)[R.Left + 4]);
}

TEST_F(WindowTest, ImmediateTextReachesTheSurfaceOnlyOnTheTopRow) {
  test::BarGlyphs Glyphs;
  TVekSystemGraphic WithFont(&Glyphs);
  test::PaintSyntheticSystem(WithFont.SystemSheet);
  Context.Graphic = &WithFont;
  W.Setup(0, 0, 160, 80, false);
  W.DrawText(8, 8, "AB", 1, true);
  EXPECT_NE(W.Contents.ScanLine(10)[8], 0);
  EXPECT_EQ(W.Surface.ScanLine(10)[8], W.Contents.ScanLine(10)[8]);
  EXPECT_EQ(W.Surface.ScanLine(10)[14], W.Contents.ScanLine(10)[14]);
  W.DrawText(8, 30, "A", 0, false);
  EXPECT_NE(W.Surface.ScanLine(32)[8], W.Contents.ScanLine(32)[8]);
  W.TopRow = 1;
  W.DrawText(40, 30, "A", 0, true);
  EXPECT_NE(W.Surface.ScanLine(32)[40], W.Contents.ScanLine(32)[40]);
}

TEST_F(WindowTest, TranslucentBackOnlyOnTheMapOrInBattleAndNeverWithStyleOne) {
  Context.Translucent = true;
  struct Case {
    uint8_t Scene;
    int32_t Style;
    bool BackPainted, BackDrawn;
  } Cases[] = {{0, 0, true, true}, {2, 0, true, true}, {1, 0, false, true}, {0, 1, true, false}};
  for (const Case& C : Cases) {
    Context.Scene = C.Scene;
    Context.Style = C.Style;
    W.Setup(0, 0, 160, 80, false);
    const bool Painted = !W.TranslucentBack.RectIsEmpty(W.TranslucentBack.BoundsRect());
    EXPECT_EQ(Painted, C.BackPainted) << int(C.Scene) << " " << C.Style;
    // In translucent mode the surface holds only the frame.
    EXPECT_EQ(W.Surface.ScanLine(40)[80] == 0, C.BackPainted) << int(C.Scene);
    Display.Screen.Clear();
    W.Draw();
    // Where the surface is index 0, only the back can reach the board.
    const bool Drawn = Display.Screen.ScanLine(40)[80] != 0 || !C.BackPainted;
    if (C.BackPainted) {
      EXPECT_EQ(Drawn, C.BackDrawn) << int(C.Scene) << " " << C.Style;
      EXPECT_EQ(W.TranslucentBack.Opacity, 160);
    }
  }
}

TEST_F(WindowTest, SameSizeSetupStartsFromACleanSurface) {
  test::BarGlyphs Glyphs;
  TVekSystemGraphic WithFont(&Glyphs);
  test::PaintSyntheticSystem(WithFont.SystemSheet);
  Context.Graphic = &WithFont;
  Context.Scene = 0;
  W.Setup(0, 0, 160, 80, false);
  W.DrawText(8, 8, "ABCD", 0, true);
  ASSERT_NE(W.Surface.ScanLine(10)[8], Skin::Back);
  // Again at the same size, translucent: the old background and text are gone.
  Context.Translucent = true;
  W.Setup(0, 0, 160, 80, false);
  EXPECT_EQ(W.Surface.ScanLine(10)[8], 0);
  EXPECT_EQ(W.Background.ScanLine(10)[8], 0);
  EXPECT_TRUE(W.Contents.RectIsEmpty(W.Contents.BoundsRect()));
  // And again, not translucent: the back is as new (black, opaque, unpainted).
  Context.Translucent = false;
  W.Setup(0, 0, 160, 80, false);
  EXPECT_TRUE(W.TranslucentBack.RectIsEmpty(W.TranslucentBack.BoundsRect()));
  EXPECT_EQ(W.TranslucentBack.Opacity, 255);
  EXPECT_EQ(W.TranslucentBack.Lut[Skin::Back], 0);
}

TEST_F(WindowTest, HideFreesEverything) {
  OpenList(1, 80, 3);
  W.Hide();
  EXPECT_FALSE(W.IsVisible());
  EXPECT_EQ(W.Contents.Width(), 0);
  EXPECT_EQ(W.Background.Width(), 0);
  EXPECT_EQ(W.TranslucentBack.Width(), 0);
  EXPECT_FALSE(W.CursorVisible);
  W.Draw();
  W.Update();
  W.Refresh();
}

TEST_F(WindowTest, DegenerateSizesNeverDivideByZero) {
  W.Columns = 0;
  W.Setup(0, 0, 8, 0, false); // no rows, no columns
  W.ItemCount = 3;
  W.Refresh();
  W.SetActive(true);
  Press(1);
  Press(8);
  W.Draw();
  EXPECT_EQ(W.Columns, 1);
  EXPECT_LE(W.VisibleRows, 0);
}

} // namespace
} // namespace fbw
