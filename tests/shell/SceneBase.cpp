// The scene base's blocking sequences: frame counts, brightness steps, end
// states and the pictures of single transition steps.
#include <gtest/gtest.h>

#include <cmath>

#include "media/Exceptions.h"
#include "media/Random.h"
#include "media/NimbraDraw.h"
#include "shell/GameMain.h"
#include "shell/VS_Base.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

using test::FakeContext;
using test::FakeDisplay;

// Pixel values that tell where they came from: x in bits 0-8, y mod 128 in 9-15.
uint16_t Tag(int X, int Y) { return uint16_t(X | (Y & 127) << 9); }

// Xor with a key can be undone, so a pixel read back gives its source place: value ^ key has the
// column in the low nine bits and the row modulo 128 above them. Two different keys also differ at
// the same place on the board for every pixel, which lets the tests tell old from new pixel by
// pixel. Rows 128 apart carry the same tag.
void PaintTagged(TNimbraBoard& B, uint16_t Xor) {
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X) B.ScanLine(Y)[X] = uint16_t(Tag(X, Y) ^ Xor);
}

// The sizes are compared first, so the comparison of width x height pixels cannot run past the
// smaller board. Brightness takes no part; tests that care about it check it separately.
bool SameBoard(const TNimbraBoard& A, const TNimbraBoard& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  return std::equal(A.Bits(), A.Bits() + A.Width() * A.Height(), B.Bits());
}

// A scene whose picture is the tagged pattern xor its key.
class PatternScene : public TVekScene {
public:
  // Paints the full picture from the current Key and counts the call, so that a skipped frame
  // shows up as a missing draw.
  void Draw() override {
    ++Draws;
    PaintTagged(ScreenBoard(), Key);
  }
  // Must differ from the key a test paints on the screen beforehand (mostly 0x7777); otherwise old
  // and new pixels would be equal and the comparisons would prove nothing.
  uint16_t Key = 0x5555;
  int Draws = 0;
};

// Runs the scene against a display that counts waits, presents and flushes. A transition has the
// steps 0 to 40, and wait N closes step N - 1, so a hook that looks at step 10 tests for N == 11.
// N follows Display.Waits, so tests that run several transitions with a hook set Waits back to 0
// before each run.
class SceneBaseTest : public ::testing::Test {
protected:
  FakeDisplay Display;
  FakeContext Context;
  PatternScene Scene;
  // What the scene draws, for comparisons.
  TNimbraBoard Expected() {
    // Built anew from the Key of the moment, so a test that changes Key has to do so before
    // calling this.
    TNimbraBoard B;
    B.SetSize(320, 240);
    PaintTagged(B, Scene.Key);
    return B;
  }
};

// A frame that falls behind skips the draw and the present but still waits, which keeps the game's
// timing going. The counters are running totals over the three calls.
TEST_F(SceneBaseTest, RenderFrameDrawsOnlyWhenTheDisplayKeepsUp) {
  Scene.RenderFrame();
  EXPECT_EQ(Scene.Draws, 1);
  EXPECT_EQ(Display.Presents, 1);
  EXPECT_EQ(Display.Waits, 1);
  Display.Lag = 10; // half of MaxLag 20: too far behind
  Scene.RenderFrame();
  EXPECT_EQ(Scene.Draws, 1);
  EXPECT_EQ(Display.Presents, 1);
  EXPECT_EQ(Display.Waits, 2);
  // The largest lag that still draws; with the 10 above it pins the limit from both sides.
  Display.Lag = 9;
  Scene.RenderFrame();
  EXPECT_EQ(Display.Presents, 2);
}

// The count is the distance to the goal divided by the speed, rounded up: 100 / 3 gives 34, 50 / 3
// gives 17, 100 / 2.5 gives 40. A fade already at its goal takes no frame, yet still makes the
// closing draw and the flush.
TEST_F(SceneBaseTest, FadesTakeTheirFrameCounts) {
  struct Case {
    bool In;
    double Speed;
    int32_t From;
    int Frames;
  } Cases[] = {
      {true, 3.0, 0, 34}, {true, 10.0, 0, 10}, {true, 20.0, 0, 5}, {true, 2.5, 0, 40}, {true, 3.0, 50, 17},
      {true, 3.0, 100, 0}, {false, 3.0, 100, 34}, {false, 10.0, 100, 10}, {false, 20.0, 100, 5},
      {false, 3.0, 0, 0},
  };
  for (const Case& C : Cases) {
    Display.Waits = Display.Presents = Display.Flushes = 0;
    // Set for each case, because the case before left the brightness at 100 or 0.
    Display.Screen.Brightness = C.From;
    if (C.In) Scene.FadeIn(C.Speed);
    else Scene.FadeOut(C.Speed);
    SCOPED_TRACE(testing::Message() << (C.In ? "in " : "out ") << C.Speed << " from " << C.From);
    EXPECT_EQ(Display.Waits, C.Frames);
    EXPECT_EQ(Display.Presents, C.Frames + 1); // each frame, and the closing draw
    EXPECT_EQ(Display.Flushes, 1);
    EXPECT_EQ(Display.Screen.Brightness, C.In ? 100 : 0);
  }
}

// A speed of zero or below never reaches the goal, so the fade has to refuse it before its first
// frame; otherwise it would loop without end. The wait count covers both calls.
TEST_F(SceneBaseTest, AFadeThatCannotArriveIsAnAssertionFailure) {
  Display.Screen.Brightness = 0;
  EXPECT_THROW(Scene.FadeIn(0.0), EAssertionFailed);
  Display.Screen.Brightness = 100;
  EXPECT_THROW(Scene.FadeOut(-1.0), EAssertionFailed);
  EXPECT_EQ(Display.Waits, 0);
}

TEST_F(SceneBaseTest, FadeInStepsByTruncatedSums) {
  Display.Screen.Brightness = 0;
  Scene.FadeIn(3.0);
  // Guards the indexing below. The 33rd frame shows 33 x 3 = 99; the 34th would reach 102 and is
  // held at 100.
  ASSERT_GE(Display.PresentedBrightness.size(), 34u);
  EXPECT_EQ(Display.PresentedBrightness[0], 3);
  EXPECT_EQ(Display.PresentedBrightness[1], 6);
  EXPECT_EQ(Display.PresentedBrightness[32], 99);
  EXPECT_EQ(Display.PresentedBrightness[33], 100);
}

// Each flash shows 200, 190 and so on down to 110, ten frames, so two make the 20 waits. The 21st
// picture, at normal brightness 100, is presented without a wait.
TEST_F(SceneBaseTest, FlashTwiceGoesDownFromWhiteTwice) {
  Scene.FlashTwice();
  EXPECT_EQ(Display.Waits, 20);
  std::vector<int32_t> Want;
  for (int Twice = 0; Twice < 2; ++Twice)
    for (int I = 0; I <= 9; ++I) Want.push_back(200 - 10 * I);
  Want.push_back(100);
  EXPECT_EQ(Display.PresentedBrightness, Want);
  EXPECT_EQ(Display.Screen.Brightness, 100);
  EXPECT_EQ(Display.Flushes, 1);
}

// Kind 0 chooses by the brightness it finds. From 0 it fades in over 34 frames, as a speed of 3
// does; from 100 it runs the 41 steps of the cross fade between the picture on the screen and the
// new one.
TEST_F(SceneBaseTest, ShowFadeAfterEraseFadesInAndAtFullBrightnessCrossFades) {
  Display.Screen.Brightness = 0;
  Display.Screen.Clear();
  Scene.ShowScreen(0);
  EXPECT_EQ(Display.Waits, 34);
  EXPECT_EQ(Display.Screen.Brightness, 100);
  EXPECT_TRUE(SameBoard(Display.Screen, Expected()));

  Display.Waits = 0;
  Scene.Key = 0x0F0F; // a new picture over the old one
  Scene.ShowScreen(0);
  EXPECT_EQ(Display.Waits, 41);
  EXPECT_TRUE(SameBoard(Display.Screen, Expected()));
  EXPECT_TRUE(SameBoard(Scene.NewScreen, Expected()));
}

// Calls the cross fade directly on boards filled by hand. The new picture is black, so a pixel in
// between shows the old picture's share alone. At step 5 the new share is 256 x 5 / 40 = 32, which
// leaves 224 for the old.
TEST_F(SceneBaseTest, CrossFadeWeighsOldAndNewPerChannel) {
  Scene.OldScreen.Clear();
  // White has each channel at its maximum, 31 or 63, so the expected values show that channels are
  // weighed and cut to whole numbers one by one.
  std::fill(Scene.OldScreen.Bits(), Scene.OldScreen.Bits() + 320 * 240, uint16_t(0xFFFF));
  Scene.NewScreen.Clear();
  uint16_t AtStep5 = 0, AtStep0 = 0;
  Display.OnWait = [&](int N) {
    if (N == 1) AtStep0 = Display.Screen.ScanLine(100)[100];
    if (N == 6) AtStep5 = Display.Screen.ScanLine(100)[100];
  };
  Scene.CrossFade();
  EXPECT_EQ(AtStep0, 0xFFFF);
  // e = 32, w = 224: red and blue 224 x 31 div 256 = 27, green 224 x 63 div 256 = 55.
  EXPECT_EQ(AtStep5, uint16_t(27 << 11 | 55 << 5 | 27));
  EXPECT_EQ(Display.Screen.ScanLine(0)[0], 0); // the last step is the new picture
  EXPECT_EQ(Display.Flushes, 1);
}

TEST_F(SceneBaseTest, EraseInstantIsBlackAtOnceAndNoneKeepsThePictureFor41Frames) {
  PaintTagged(Display.Screen, 0x1234);
  bool PresentedBlack = false;
  // Looks at the board at the moment it is presented, since the counters alone do not tell what
  // was shown.
  Display.OnPresent = [&] {
    PresentedBlack = std::all_of(Display.Screen.Bits(), Display.Screen.Bits() + 320 * 240, [](uint16_t P) { return P == 0; });
  };
  Scene.EraseScreen(19);
  Display.OnPresent = nullptr;
  EXPECT_TRUE(PresentedBlack);
  EXPECT_EQ(Display.Waits, 0);
  EXPECT_EQ(Display.Presents, 1);
  EXPECT_EQ(Display.Screen.Brightness, 0);

  for (int Kind : {20, 21, 255}) {
    Display.Waits = Display.Presents = 0;
    Display.Screen.Brightness = 100;
    bool Unchanged = true;
    const TNimbraBoard Picture = Expected();
    // Compared with the scene's own picture, not with what the test left on the screen:
    // EraseScreen draws the scene first and takes that as the old picture.
    Display.OnWait = [&](int) { Unchanged = Unchanged && SameBoard(Display.Screen, Picture); };
    Scene.EraseScreen(uint8_t(Kind));
    // The hook refers to variables of this loop pass, so it is removed before they go out of
    // scope.
    Display.OnWait = nullptr;
    EXPECT_EQ(Display.Waits, 41) << Kind;
    EXPECT_EQ(Display.Presents, 41) << Kind;
    EXPECT_TRUE(Unchanged) << Kind;
    EXPECT_EQ(Display.Screen.Brightness, 0) << Kind;
  }
}

// Runs each kind both ways and checks the shared frame: steps 0 to 40 with one present each, and a
// single flush. The screen starts with key 0x7777, so leftover old pixels cannot pass for the new
// picture.
TEST_F(SceneBaseTest, EveryKindRuns41FramesAndEndsOnTheNewPicture) {
  for (int Kind = 1; Kind <= 18; ++Kind)
    for (bool Showing : {true, false}) {
      SCOPED_TRACE(testing::Message() << "kind " << Kind << (Showing ? " showing" : " erasing"));
      Display.Waits = Display.Presents = Display.Flushes = 0;
      PaintTagged(Display.Screen, 0x7777);
      Display.Screen.Brightness = 100;
      if (Showing) Scene.ShowScreen(uint8_t(Kind));
      else Scene.EraseScreen(uint8_t(Kind));
      EXPECT_EQ(Display.Waits, 41);
      EXPECT_EQ(Display.Presents, 41);
      EXPECT_EQ(Display.Flushes, 1);
      // Zoom, mosaic and wave end on their last composed step, which is the
      // new picture only when showing with the zoom or the mosaic.
      const bool Whole = Kind <= 15 || (Showing && (Kind == 16 || Kind == 17));
      // Kind 18, the wave, is left out in both directions, and kinds 16 and 17 when erasing.
      if (Showing && Whole) {
        EXPECT_TRUE(SameBoard(Display.Screen, Expected()));
      }
      if (!Showing) {
        // EraseScreen ends with a draw at brightness 0; the transition's own end state is NewScreen (black).
        EXPECT_EQ(Display.Screen.Brightness, 0);
      }
    }
}

// Black has to be caught in the hook of the last wait, because the closing draw paints the scene
// over it afterwards.
TEST_F(SceneBaseTest, ErasingKindsLeaveBlackBeforeTheClosingDraw) {
  for (int Kind = 1; Kind <= 15; ++Kind) {
    SCOPED_TRACE(Kind);
    bool Black = false;
    Display.OnWait = [&](int N) {
      if (N == 41) Black = std::all_of(Display.Screen.Bits(), Display.Screen.Bits() + 320 * 240, [](uint16_t P) { return P == 0; });
    };
    // Starts N at 1 again; without it the second kind would begin at 42 and never meet the 41
    // above.
    Display.Waits = 0;
    Display.Screen.Brightness = 100;
    Scene.EraseScreen(uint8_t(Kind));
    EXPECT_TRUE(Black);
  }
}

// A lag of 15 is past half of MaxLag, so nothing is presented. Kinds 1 to 8 add their pieces to
// the screen board in every step regardless, since a skipped piece would never be made good. Kinds
// 9 to 18 compose the whole picture afresh from both boards, so they can leave out steps, and here
// the old picture stays.
TEST_F(SceneBaseTest, ProgressiveKindsCompleteWhileLaggingAndComposingKindsStandStill) {
  Display.Lag = 15;
  for (int Kind = 1; Kind <= 18; ++Kind) {
    SCOPED_TRACE(Kind);
    Display.Waits = Display.Presents = 0;
    PaintTagged(Display.Screen, 0x7777);
    TNimbraBoard Before;
    Before.SetSize(320, 240);
    PaintTagged(Before, 0x7777);
    Scene.ShowScreen(uint8_t(Kind));
    EXPECT_EQ(Display.Waits, 41);
    EXPECT_EQ(Display.Presents, 0);
    if (Kind <= 8) EXPECT_TRUE(SameBoard(Display.Screen, Expected()));
    else EXPECT_TRUE(SameBoard(Display.Screen, Before));
  }
}

// Compares the board after step 39 with the final one. There are 320 x 240 / 16 = 4800 blocks, and
// at 120 a step they are used up by steps 0 to 39. The blinds need 8 rows x 5 steps, also 40.
TEST_F(SceneBaseTest, LastStepAddsNothingForBlocksAndCompletesBars) {
  for (int Kind = 1; Kind <= 8; ++Kind) {
    SCOPED_TRACE(Kind);
    PaintTagged(Display.Screen, 0x7777);
    TNimbraBoard AfterStep39;
    Display.OnWait = [&](int N) {
      if (N == 40) {
        AfterStep39.SetSize(320, 240);
        std::copy(Display.Screen.Bits(), Display.Screen.Bits() + 320 * 240, AfterStep39.Bits());
      }
    };
    Display.Waits = 0;
    Scene.ShowScreen(uint8_t(Kind));
    Display.OnWait = nullptr;
    const bool Unchanged = SameBoard(AfterStep39, Display.Screen);
    // Blocks, blinds and single bars are all in by step 39; the both-bars
    // (rows 120-122) and the box (its outer ring) still add in step 40.
    EXPECT_EQ(Unchanged, Kind <= 6);
  }
}

TEST_F(SceneBaseTest, BlocksComeFromTheTopOrTheBottomInRowOrder) {
  for (int Kind : {2, 3}) {
    PaintTagged(Display.Screen, 0x7777);
    // The first counter counts pixels, not rows. Lowest and highest are meant as on the screen, so
    // lowest is the largest Y.
    int NewRowsAfter10 = 0, LowestNewRowAfter1 = -1, HighestNewRowAfter1 = 240;
    const TNimbraBoard Want = Expected();
    Display.OnWait = [&](int N) {
      if (N != 1 && N != 10) return;
      for (int Y = 0; Y < 240; ++Y)
        for (int X = 0; X < 320; ++X)
          if (Display.Screen.ScanLine(Y)[X] == Want.ScanLine(Y)[X]) {
            if (N == 10) ++NewRowsAfter10;
            else LowestNewRowAfter1 = std::max(LowestNewRowAfter1, Y), HighestNewRowAfter1 = std::min(HighestNewRowAfter1, Y);
          }
    };
    Display.Waits = 0;
    Scene.ShowScreen(uint8_t(Kind));
    Display.OnWait = nullptr;
    // Step 0 copies 120 blocks of the first 1600 (20 block rows) in the order.
    if (Kind == 2) EXPECT_LT(LowestNewRowAfter1, 80) << Kind;
    else EXPECT_GE(HighestNewRowAfter1, 160) << Kind;
    // The count is exact only because no block is copied twice and old and new pixels differ at
    // each place.
    EXPECT_EQ(NewRowsAfter10, 10 * 120 * 16) << Kind; // 1200 blocks of 16 pixels
  }
}

// Looks at one band of eight rows, 80 to 87, in column 5. Waits 1 and 5 close steps 0 and 4, both
// within the first row's five steps; wait 6 closes step 5, where the second row joins.
TEST_F(SceneBaseTest, BlindsShowEachBandFromTheBottomUpWhenShowingAndTopDownWhenErasing) {
  for (bool Showing : {true, false}) {
    SCOPED_TRACE(Showing);
    PaintTagged(Display.Screen, 0x7777);
    std::vector<std::vector<int>> NewRowsInBand0; // after waits 1, 5, 6
    const TNimbraBoard Want = Showing ? Expected() : TNimbraBoard();
    Display.OnWait = [&](int N) {
      if (N != 1 && N != 5 && N != 6) return;
      std::vector<int> Rows;
      for (int Y = 0; Y < 8; ++Y) {
        const uint16_t P = Display.Screen.ScanLine(Y + 80)[5];
        // When erasing, the new pixel is black. The old one cannot be black by chance, since
        // column 5 and the low nine bits of Key, 0x155, never cancel out.
        const uint16_t New = Showing ? Tag(5, Y + 80) ^ Scene.Key : 0;
        if (P == New) Rows.push_back(Y);
      }
      NewRowsInBand0.push_back(Rows);
    };
    Display.Waits = 0;
    if (Showing) Scene.ShowScreen(4);
    else Scene.EraseScreen(4);
    Display.OnWait = nullptr;
    ASSERT_EQ(NewRowsInBand0.size(), 3u);
    if (Showing) {
      EXPECT_EQ(NewRowsInBand0[0], std::vector<int>({7}));
      EXPECT_EQ(NewRowsInBand0[1], std::vector<int>({7})); // each row for 5 steps
      EXPECT_EQ(NewRowsInBand0[2], std::vector<int>({6, 7}));
    } else {
      EXPECT_EQ(NewRowsInBand0[0], std::vector<int>({0}));
      EXPECT_EQ(NewRowsInBand0[2], std::vector<int>({0, 1}));
    }
  }
}

TEST_F(SceneBaseTest, ScrollStepsPlaceBothPictures) {
  // Scroll left, step 10: old at x = -80, new from x = 240.
  PaintTagged(Display.Screen, 0x7777);
  uint16_t Left = 0, Right = 0;
  Display.OnWait = [&](int N) {
    // Step 10 of 40 has moved the pictures by 320 x 10 / 40 = 80 columns, so the screen's left
    // edge shows old column 80 and the new picture begins at 320 - 80 = 240.
    if (N == 11) Left = Display.Screen.ScanLine(50)[0], Right = Display.Screen.ScanLine(50)[240];
  };
  Scene.ShowScreen(11);
  EXPECT_EQ(Left, uint16_t(Tag(80, 50) ^ 0x7777));
  EXPECT_EQ(Right, uint16_t(Tag(0, 50) ^ Scene.Key));
}

// Near the end of the zoom a window of 8 x 6 source pixels fills the screen, so the first and last
// screen pixels are its corners. Off the map the party's position must have no effect, which is
// why the first case puts it far from the centre.
TEST_F(SceneBaseTest, ZoomCentresOnTheScreenOutsideTheMapAndOnThePartyOnIt) {
  struct Case {
    uint8_t SceneNumber;
    TPoint Party;
    TPoint FirstPixelSource; // of the old picture in erasing step 39
  } Cases[] = {
      // xc = 160, yc = (2 x 112 x 39 + 120) div 79 = 112: window 8 x 6 at (156, 109).
      {6, {40, 40}, {156, 109}},
      // On the map about the party (100, 50): xc = (2 x 100 x 39 + 160) div 79 = 100,
      // yc = (2 x 42 x 39 + 120) div 79 = 42: window at (96, 39).
      {0, {100, 50}, {96, 39}},
  };
  for (const Case& C : Cases) {
    Context.Scene = C.SceneNumber;
    Context.Party = C.Party;
    uint16_t First = 0, Last = 0;
    Display.OnWait = [&](int N) {
      if (N == 40) First = Display.Screen.ScanLine(0)[0], Last = Display.Screen.ScanLine(239)[319];
    };
    Display.Waits = 0;
    // The erase of the case before left the brightness at 0.
    Display.Screen.Brightness = 100;
    Scene.EraseScreen(16);
    EXPECT_EQ(First, uint16_t(Tag(C.FirstPixelSource.X, C.FirstPixelSource.Y) ^ Scene.Key));
    // The far corner, 7 columns and 5 rows on, checks the window's size as well as its place.
    EXPECT_EQ(Last, uint16_t(Tag(C.FirstPixelSource.X + 7, C.FirstPixelSource.Y + 5) ^ Scene.Key));
  }
}

TEST_F(SceneBaseTest, MosaicOfSizeOneIsThePictureAndLargerSizesMakeSquares) {
  TNimbraBoard Source = Expected();
  Scene.DrawMosaicStep(Source, 1);
  EXPECT_TRUE(SameBoard(Display.Screen, Source));
  // A fixed seed makes the random part of the mosaic the same in each run.
  RandSeed = 7;
  Scene.DrawMosaicStep(Source, 8);
  // Every pixel is a source pixel whose row and column are multiples of 8
  // less 4 (clamped into the board).
  for (int Y = 0; Y < 240; Y += 7)
    for (int X = 0; X < 320; X += 11) {
      // Taking the key off again leaves the plain tag, from which the source column and row are
      // read.
      const uint16_t P = uint16_t(Display.Screen.ScanLine(Y)[X] ^ Scene.Key);
      const int Sx = P & 511, Sy = P >> 9;
      EXPECT_TRUE(Sx == 0 || Sx == 319 || (Sx + 4) % 8 == 0) << Sx;
      // The tag holds rows modulo 128, itself a multiple of 8, so the test for the grid still
      // works on rows past 127. Only the clamped bottom row needs its own case: 239 is read back
      // as 111.
      EXPECT_TRUE(Sy == 0 || (Sy + 4) % 8 == 0 || Sy == (239 & 127)) << Sy;
    }
}

// The index counts 256 to a full circle and wraps: row 24 gives 128 + 24 x 8 = 320, which is 64, a
// quarter circle and so the greatest shift. The waves therefore repeat every 32 rows.
TEST_F(SceneBaseTest, WaveShiftsRowsAndBlacksTheUncovered) {
  TNimbraBoard Source = Expected();
  Scene.DrawWaveStep(Source, 8);
  // Row 8: index 16 x 8 + 8 x 8 = 192, sine -1: the screen shows source x - 16.
  EXPECT_EQ(Display.Screen.ScanLine(8)[0], 0);
  // Columns 15 and 16 together fix the shift at exactly 16.
  EXPECT_EQ(Display.Screen.ScanLine(8)[15], 0);
  EXPECT_EQ(Display.Screen.ScanLine(8)[16], Source.ScanLine(8)[0]);
  // Row 24: index 64, sine 1: source x + 16, the last 16 columns black.
  EXPECT_EQ(Display.Screen.ScanLine(24)[0], Source.ScanLine(24)[16]);
  // Column 304 = 320 - 16 is the first one that the shifted row no longer covers.
  EXPECT_EQ(Display.Screen.ScanLine(24)[304], 0);
  // Row 16: index 0, no shift.
  EXPECT_EQ(Display.Screen.ScanLine(16)[5], Source.ScanLine(16)[5]);
  // Row 0: index 128, sine 0 (to rounding): no shift.
  EXPECT_EQ(Display.Screen.ScanLine(0)[3], Source.ScanLine(0)[3]);
}

// The exception leaves ShowScreen in the middle of the steps, with both boards still holding the
// pictures taken before step 0. Reset then blanks them but keeps their size, so the next
// transition can use them.
TEST_F(SceneBaseTest, ResetInsideATransitionKeepsTheBoardsUntilTheNextReset) {
  PaintTagged(Display.Screen, 0x7777);
  Display.OnWait = [&](int N) {
    if (N == 5) throw ENimbraDrawReset();
  };
  EXPECT_THROW(Scene.ShowScreen(11), ENimbraDrawReset);
  Display.OnWait = nullptr;
  EXPECT_TRUE(SameBoard(Scene.NewScreen, Expected()));
  EXPECT_EQ(Scene.OldScreen.ScanLine(3)[3], uint16_t(Tag(3, 3) ^ 0x7777));
  Scene.Reset();
  EXPECT_EQ(Scene.NewScreen.ScanLine(3)[3], 0);
  EXPECT_EQ(Scene.OldScreen.ScanLine(3)[3], 0);
  EXPECT_EQ(Scene.OldScreen.Width(), 320);
}

} // namespace
} // namespace fbw

namespace fbw {
namespace {

// The same sequences through the game's own display component on the
// headless platform: each step is one frame of the display's schedule.
class SceneOnGameDisplayTest : public test::HeadlessPlatformTest {
protected:
  // Uses the same MaxLag of 20 as the fake display. GameDisplay is what the scene draws through,
  // so it is set only once the display has started.
  void SetUp() override {
    Display = std::make_unique<TNimbraDraw>();
    Display->SetFrameRate(60);
    Display->SetMaxLag(20);
    Display->SetScreenMode(smWindow);
    Display->Start();
    GameDisplay = Display.get();
  }
  // Runs before the fixture's members are destroyed, so the global pointer never outlives the
  // display it points to.
  void TearDown() override { GameDisplay = nullptr; }
  std::unique_ptr<TNimbraDraw> Display;
  PatternScene Scene;
};

TEST_F(SceneOnGameDisplayTest, AFadeIsOneDisplayFrameAStep) {
  Display->Board().Brightness = 0;
  // Counted as differences, so frames from before the fade do not matter.
  const uint64_t Frames = Env.Host().Frames, Presents = Env.Host().Presents;
  Scene.FadeIn(10.0);
  EXPECT_EQ(Env.Host().Frames - Frames, 10u);
  EXPECT_EQ(Env.Host().Presents - Presents, 11u);
  EXPECT_EQ(Display->Board().Brightness, 100);
  Scene.EraseScreen(5);
  // Still measured from before the fade: its 10 frames and the 41 of the erase.
  EXPECT_EQ(Env.Host().Frames - Frames, 51u);
}

} // namespace
} // namespace fbw
