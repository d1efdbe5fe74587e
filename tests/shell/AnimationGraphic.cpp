// The battle animation graphic: the flash and shake tables built from the
// timings, the timing length, the mirrored copy of the picture and where
// and how cells are drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/VD_Animation.h"
#include "media/BmpImage.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "media/Streams.h"
#include "shell/GR_Animation.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

// Cell n of the 5 x 5 picture (cells of W pixels): its left half is index
// 2n + 1, its right half 2n + 2; the top-left 4 x 4 corner of cell 0 is index 0.
void WriteCellPicture(test::ScopedHeadlessPlatform &Env, const std::string &Path, int32_t W) {
  // The picture is built in memory as 8-bit indices and written out as a real BMP file, so the
  // tests go through the ordinary file loading.
  TBitmap Picture;
  Picture.SetFormat(8, 5 * W, 5 * W);
  for (int32_t Y = 0; Y < 5 * W; ++Y)
    for (int32_t X = 0; X < 5 * W; ++X) {
      // Cells count row by row. With W = 96 the pixel at X = 100, Y = 0 gives N = 1 and X % W = 4,
      // so its index is 3. The last cell uses 49 and 50, which leaves higher indices free as
      // markers.
      const int32_t N = (Y / W) * 5 + X / W;
      Picture.ScanLine(Y)[X] = static_cast<uint8_t>(2 * N + 1 + ((X % W) >= W / 2 ? 1 : 0));
    }
  // This must follow the fill above, which would otherwise overwrite the corner with index 1.
  for (int32_t Y = 0; Y < 4; ++Y)
    for (int32_t X = 0; X < 4; ++X)
      Picture.ScanLine(Y)[X] = 0;
  // Neighbouring indices must stay different colours on the board. The first component moves by 8
  // per index and the second by 32 per block of 32, so index 15 gives 120 and index 16 gives 128.
  for (int I = 0; I < 256; ++I)
    Picture.Palette[static_cast<size_t>(I)] = {uint8_t((I % 32) * 8), uint8_t((I / 32) * 32), 0, 0};
  TMemoryStream Bytes;
  WriteBmpImage(Picture, Bytes);
  Env.WriteGameFile(Path, std::string(Bytes.Bytes().begin(), Bytes.Bytes().end()));
}

// One timing in the order of the braces used by the tests. Frame counts from 1, while the tables
// count from 0. In the tests Scope 1 shows up in the target flash and Scope 2 in the screen flash.
struct TTimingSpec {
  int32_t Frame, Scope, Red, Green, Blue, Strength, Shake;
};

class AnimationGraphicTest : public ::testing::Test {
protected:
  // The picture has to exist before a test calls SetAnimation, which loads it by the name in
  // SheetName, given without folder or extension. Three frames give tables of 3 + 10 = 13 entries.
  void SetUp() override {
    WriteCellPicture(Env, "Battle/Cells.bmp", 96);
    Record.SheetName = "Cells";
    Record.Frames.SetCount(3);
  }
  // Timings are appended in the order given, and that order matters: a later timing overwrites
  // shake entries of an earlier one, and the last one decides the timing length.
  void AddTimings(std::initializer_list<TTimingSpec> Specs) {
    for (const TTimingSpec &S : Specs) {
      TVekAnimationTimingItem &T = *static_cast<TVekAnimationTimingItem *>(Record.Timings.Append());
      T.Frame = S.Frame;
      T.FlashScope = static_cast<uint8_t>(S.Scope);
      T.FlashRed = S.Red, T.FlashGreen = S.Green, T.FlashBlue = S.Blue;
      T.FlashStrength = S.Strength;
      T.Shake = S.Shake;
    }
  }
  // Appends a visible cell to a frame counted from 0, with neutral values: full zoom, tone and
  // saturation, no transparency. The returned reference lets a test change single values before
  // drawing.
  TVekAnimationCellItem &AddCell(int32_t Frame, int32_t CellIndex, int32_t X, int32_t Y) {
    TVekAnimationCellItem &C =
        *static_cast<TVekAnimationCellItem *>(Record.Frames.Items(Frame)->Cells.Append());
    C.Visible = true;
    C.CellIndex = CellIndex;
    C.X = X;
    C.Y = Y;
    C.Zoom = 100;
    C.Red = C.Green = C.Blue = C.Saturation = 100;
    C.Transparency = 0;
    return C;
  }

  // Members are destroyed in reverse order, so the graphic goes before the record it was given,
  // and both go before the platform that holds the game folder.
  test::ScopedHeadlessPlatform Env;
  TVekAnimationItem Record{1};
  TVekAnimationGraphic Graphic;
};

TEST_F(AnimationGraphicTest, ATimingFlashesForSixFramesFadingFromSevenSixthsToTwoSixths) {
  // The two timings overlap in entries 1 to 5 but have different scopes, so each flash table shows
  // just one of them while the shake table shows both.
  AddTimings({{1, 2, 31, 10, 5, 12, 0}, {2, 1, 1, 2, 3, 30, 2}});
  Graphic.SetAnimation(&Record, false, false);
  ASSERT_EQ(Graphic.TableLength(), 3 + 10);
  // Screen flash of the frame-1 timing: strength 12 x (7 - k) div 6.
  const int32_t Expected[6] = {14, 12, 10, 8, 6, 4};
  for (int32_t K = 0; K < 6; ++K)
    EXPECT_EQ(Graphic.GetScreenFlash(K), (TAnimationFlash{31, 10, 5, Expected[K]})) << K;
  // A flash covers exactly six entries, so the seventh is back to the zero default.
  EXPECT_EQ(Graphic.GetScreenFlash(6), TAnimationFlash{});
  // Target flash of the frame-2 timing: 35 capped at 31, then 30, 25, 20, 15, 10.
  const int32_t Target[6] = {31, 30, 25, 20, 15, 10};
  // A timing at frame 2 starts at entry 1, hence nothing at entry 0 and the offset of 1 in the
  // loop below.
  EXPECT_EQ(Graphic.GetTargetFlash(0), TAnimationFlash{});
  for (int32_t K = 0; K < 6; ++K)
    EXPECT_EQ(Graphic.GetTargetFlash(1 + K), (TAnimationFlash{1, 2, 3, Target[K]})) << K;
  // Shake codes: the later timing overwrites entries 1 to 5.
  EXPECT_EQ(Graphic.GetFrameShake(0), 0);
  // The first timing writes code 0 to entries 0 to 5, then the second writes 2 to entries 1 to 6.
  // Entry 0 therefore keeps the first timing's 0.
  for (int32_t J = 1; J <= 6; ++J)
    EXPECT_EQ(Graphic.GetFrameShake(J), 2) << J;
  EXPECT_EQ(Graphic.GetFrameShake(7), 0);
}

TEST_F(AnimationGraphicTest, TimingsNearTheTableEndWriteOnlyWhatRemains) {
  // 3 frames: 13 entries. A timing at frame 12 writes entries 11 and 12 only;
  // frames 0 and below write only entries from 0 up.
  AddTimings({{12, 2, 1, 1, 1, 6, 1}, {-2, 2, 2, 2, 2, 6, 1}});
  Graphic.SetAnimation(&Record, false, false);
  // The first entry is frame 12 - 1 = 11 with 6 x 7 div 6 = 7, the next is 6 x 6 div 6 = 6. The
  // other four steps would fall past entry 12 and are dropped.
  EXPECT_EQ(Graphic.GetScreenFlash(11).Strength, 7);
  EXPECT_EQ(Graphic.GetScreenFlash(12).Strength, 6);
  EXPECT_EQ(Graphic.GetScreenFlash(10), TAnimationFlash{});
  // Frame -2: k = 3, 4, 5 land on entries 0, 1, 2.
  EXPECT_EQ(Graphic.GetScreenFlash(0), (TAnimationFlash{2, 2, 2, 4}));
  EXPECT_EQ(Graphic.GetScreenFlash(2), (TAnimationFlash{2, 2, 2, 2}));
  EXPECT_EQ(Graphic.GetScreenFlash(3), TAnimationFlash{});
  // Outside the table: nothing, never a read past it.
  EXPECT_EQ(Graphic.GetScreenFlash(13), TAnimationFlash{});
  EXPECT_EQ(Graphic.GetTargetFlash(-1), TAnimationFlash{});
  EXPECT_EQ(Graphic.GetFrameShake(1000), 0);
}

TEST_F(AnimationGraphicTest, NoFlashLeavesEveryTableZero) {
  // Both scopes, the highest strength and two shake codes are used, so a value slipping past the
  // no-flash argument would show in one of the tables.
  AddTimings({{1, 1, 31, 31, 31, 31, 1}, {2, 2, 31, 31, 31, 31, 2}});
  Graphic.SetAnimation(&Record, false, true);
  ASSERT_EQ(Graphic.TableLength(), 13);
  for (int32_t J = 0; J < 13; ++J) {
    EXPECT_EQ(Graphic.GetTargetFlash(J), TAnimationFlash{});
    EXPECT_EQ(Graphic.GetScreenFlash(J), TAnimationFlash{});
    EXPECT_EQ(Graphic.GetFrameShake(J), 0);
  }
}

TEST_F(AnimationGraphicTest, TimingLengthIsTheLastTimingsFrameUpTo20) {
  // The last timing in list order counts, not the greatest frame: {30, 5} gives 5. The cap of 20
  // applies to that one value, so {5, 30} gives 20, and no timings give 0.
  struct Case {
    std::vector<int32_t> Frames;
    int32_t Length;
  } Cases[] = {{{}, 0}, {{30}, 20}, {{3, 7}, 7}, {{30, 5}, 5}, {{5, 30}, 20}, {{20}, 20}};
  for (const Case &C : Cases) {
    TVekAnimationItem A(2);
    for (int32_t F : C.Frames)
      static_cast<TVekAnimationTimingItem *>(A.Timings.Append())->Frame = F;
    TVekAnimationGraphic G;
    G.SetAnimation(&A, false, false);
    EXPECT_EQ(G.GetTimingLength(), C.Length) << C.Frames.size();
  }
}

TEST_F(AnimationGraphicTest, TheMirroredCopyMirrorsEachCellWhereItStandsIndexZeroIncluded) {
  // The mirrored copy is there even when the animation is bound unmirrored.
  Graphic.SetAnimation(&Record, false, false);
  const TNimbraSheet &M = *Graphic.MirroredSheet;
  ASSERT_EQ(M.Width(), 480);
  ASSERT_EQ(M.Height(), 480);
  // The cells are the first, the last of the top row, one in the middle and the last of all. Cell
  // 7 stands at 192, 96 and must stay there; mirroring the whole sheet would move it to another
  // column. Row 50 keeps clear of the index 0 corner.
  for (int32_t N : {0, 4, 7, 24}) {
    const int32_t Left = (N % 5) * 96, Top = (N / 5) * 96;
    // Mirrored: the right half now holds the left half's index.
    EXPECT_EQ(M.ScanLine(Top + 50)[Left + 10], 2 * N + 2) << N;
    EXPECT_EQ(M.ScanLine(Top + 50)[Left + 90], 2 * N + 1) << N;
  }
  // The transparent corner of cell 0 moved to its top-right, as index 0.
  for (int32_t X = 92; X < 96; ++X)
    EXPECT_EQ(M.ScanLine(1)[X], 0) << X;
  // Column 91 comes from column 95 - 91 = 4, the first one beside the corner, and column 0 comes
  // from column 95 in the right half.
  EXPECT_EQ(M.ScanLine(1)[91], 1);
  EXPECT_EQ(M.ScanLine(1)[0], 2);
  // The picture itself stays as loaded and transparent.
  EXPECT_EQ(Graphic.Sheet->ScanLine(1)[0], 0);
  EXPECT_TRUE(Graphic.Sheet->Transparent);
  EXPECT_TRUE(Graphic.MirroredSheet->Transparent);
}

TEST_F(AnimationGraphicTest, BindingTheSamePictureAgainDoesNotReloadIt) {
  Graphic.SetAnimation(&Record, false, false);
  // The picture has no index 77, so this mark survives only if the sheet is kept. With the file
  // removed as well, a second load would raise.
  Graphic.Sheet->ScanLine(10)[10] = 77;
  std::filesystem::remove(Env.GameDir() + "Battle/Cells.bmp");
  EXPECT_NO_THROW(Graphic.SetAnimation(&Record, true, false));
  EXPECT_EQ(Graphic.Sheet->ScanLine(10)[10], 77);
  // Another name reloads, and a missing file raises.
  TVekAnimationItem Other(2);
  Other.SheetName = "Missing";
  EXPECT_ANY_THROW(Graphic.SetAnimation(&Other, false, false));
}

TEST_F(AnimationGraphicTest, AnAnimationWithoutAPictureDrawsNothingAndRaisesNothing) {
  Record.SheetName.clear();
  // The cell is visible and valid, so only the missing picture can keep the board empty.
  AddCell(0, 3, 0, 0);
  EXPECT_NO_THROW(Graphic.SetAnimation(&Record, false, false));
  TNimbraBoard Board;
  Board.SetSize(320, 240);
  Graphic.DrawFrame(Board, 160, 120, 0, false);
  for (int32_t Y = 0; Y < 240; ++Y)
    for (int32_t X = 0; X < 320; ++X)
      ASSERT_EQ(Board.ScanLine(Y)[X], 0);
}

TEST_F(AnimationGraphicTest, CellsAreCentredOnThePointAndMirroredOnesMoveTheOtherWay) {
  // Cell 7 holds indices 15 and 16. Unmirrored its left edge is 160 + 10 - 48 = 122, mirrored it
  // is 160 - 10 - 48 = 102. The vertical offset is not mirrored, so the top is 77 in both cases.
  AddCell(0, 7, 10, 5);
  struct Case {
    bool Mirrored;
    int32_t Left;     // the cell's left edge on the board
    int32_t LeftHalf; // index seen in its left half
  } Cases[] = {{false, 160 + 10 - 48, 15}, {true, 160 - 10 - 48, 16}};
  for (const Case &C : Cases) {
    Graphic.SetAnimation(&Record, C.Mirrored, false);
    TNimbraBoard Board;
    Board.SetSize(320, 240);
    Graphic.DrawFrame(Board, 160, 120, 0, false);
    const auto &Lut = (C.Mirrored ? Graphic.MirroredSheet : Graphic.Sheet)->Lut;
    auto Colour = [&](int32_t I) { return Lut[static_cast<size_t>(I)]; };
    const int32_t Top = 120 + 5 - 48;
    EXPECT_EQ(Board.ScanLine(Top)[C.Left], Colour(C.LeftHalf)) << C.Mirrored;
    // The opposite corner lies in the cell's other half. Together with the untouched pixels around
    // the edges below, it fixes the drawn size at 96 x 96.
    EXPECT_EQ(Board.ScanLine(Top + 95)[C.Left + 95], Colour(C.LeftHalf == 15 ? 16 : 15)) << C.Mirrored;
    EXPECT_EQ(Board.ScanLine(Top)[C.Left - 1], 0) << C.Mirrored;
    EXPECT_EQ(Board.ScanLine(Top - 1)[C.Left], 0) << C.Mirrored;
    EXPECT_EQ(Board.ScanLine(Top + 96)[C.Left + 95], 0) << C.Mirrored;
  }
}

TEST_F(AnimationGraphicTest, ACellTakesItsToneTransparencyAndTheFramesScreenFlash) {
  // The toned cell goes in frame 1 and a neutral one in frame 0, so drawing 1 and then 0 shows
  // whether the values are set anew each time.
  TVekAnimationCellItem &Cell = AddCell(1, 0, 0, 0);
  Cell.Red = 50;
  Cell.Saturation = 80;
  Cell.Transparency = 40;
  AddCell(0, 0, 0, 0);
  AddTimings({{2, 2, 31, 0, 0, 6, 0}});
  Graphic.SetAnimation(&Record, false, false);
  TNimbraBoard Board;
  Board.SetSize(320, 240);
  Graphic.DrawFrame(Board, 160, 120, 1, false);
  const TNimbraSheet &S = *Graphic.Sheet;
  EXPECT_EQ(S.ColorControl1().ToneRed(), 50);
  EXPECT_EQ(S.ColorControl1().Saturation(), 80);
  // Transparency is a percentage and opacity runs to 255: 100 - 40 = 60 gives 60 x 255 / 100 =
  // 153.
  EXPECT_EQ(S.Opacity, 60 * 255 / 100);
  // Frame 1 is the timing's first frame: strength 6 x 7 div 6 = 7.
  EXPECT_EQ(S.ColorControl2().TintRed(), 31);
  EXPECT_EQ(S.ColorControl2().TintStrength(), 7);
  // Frame 0 has no flash: the tint goes back to none.
  Graphic.DrawFrame(Board, 160, 120, 0, false);
  // The sheet is shared by all draws and keeps its last settings, so each draw has to set tint and
  // opacity even when they are neutral.
  EXPECT_EQ(S.ColorControl2().TintStrength(), 0);
  EXPECT_EQ(S.Opacity, 255);
}

TEST_F(AnimationGraphicTest, FramesOutsideTheAnimationDrawNothing) {
  AddCell(0, 0, 0, 0);
  Graphic.SetAnimation(&Record, false, false);
  TNimbraBoard Board;
  Board.SetSize(320, 240);
  // These are one before the first frame, one past the last of three, and far outside. Frame 0 has
  // a cell, so treating -1 as frame 0 would leave pixels on the board.
  for (int32_t Frame : {-1, 3, 1000}) {
    Graphic.DrawFrame(Board, 160, 120, Frame, false);
    Graphic.DrawFrameTinted(Board, 160, 120, Frame, false, 31, 0, 0, 16.0);
  }
  for (int32_t Y = 0; Y < 240; ++Y)
    for (int32_t X = 0; X < 320; ++X)
      ASSERT_EQ(Board.ScanLine(Y)[X], 0);
}

TEST_F(AnimationGraphicTest, ATintedFrameCarriesTheExtraTintRounded) {
  AddCell(0, 0, 0, 0);
  Graphic.SetAnimation(&Record, false, false);
  TNimbraBoard Board;
  Board.SetSize(320, 240);
  Graphic.DrawFrameTinted(Board, 160, 120, 0, false, 31, 20, 10, 12.5);
  // The extra tint sits in the first colour control, apart from the screen flash, which uses the
  // second.
  EXPECT_EQ(Graphic.Sheet->ColorControl1().TintRed(), 31);
  EXPECT_EQ(Graphic.Sheet->ColorControl1().TintBlue(), 10);
  EXPECT_EQ(Graphic.Sheet->ColorControl1().TintStrength(), 12); // halves to even
}

TEST_F(AnimationGraphicTest, LargeCellsComeFromTheSecondFolderIn128PixelCells) {
  // Both folders now hold a picture of the same name, and the width of 5 x 128 = 640 tells which
  // one was loaded.
  WriteCellPicture(Env, "Battle2/Cells.bmp", 128);
  Record.LargeCells = true;
  AddCell(0, 6, 0, 0);
  Graphic.SetAnimation(&Record, false, false);
  ASSERT_EQ(Graphic.Sheet->Width(), 640);
  TNimbraBoard Board;
  Board.SetSize(320, 240);
  Graphic.DrawFrame(Board, 160, 120, 0, true);
  auto Colour = [&](int32_t I) { return Graphic.Sheet->Lut[static_cast<size_t>(I)]; };
  // Half of 128 is 64, so the cell covers 96 to 223 across and 56 to 183 down. Cell 6 has index 13
  // at its first pixel and 14 at its last.
  EXPECT_EQ(Board.ScanLine(120 - 64)[160 - 64], Colour(13));
  EXPECT_EQ(Board.ScanLine(120 + 63)[160 + 63], Colour(14));
}

} // namespace
} // namespace fbw
