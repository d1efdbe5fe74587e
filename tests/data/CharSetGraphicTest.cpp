// The character-sheet cache: eviction by EndUse, lookups without regard to
// letter case, loading through the asset lookup, and the frame drawing's
// source rectangles, modes and opacities.
#include <gtest/gtest.h>

#include "data/Catalog.h"
#include "data/GR_CharSet.h"
#include "media/BmpImage.h"
#include "media/NimbraBoard.h"
#include "media/NimbraPng.h"
#include "media/NimbraSheet.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

// A cache of N unloaded entries named "s0", "s1", ..., marked as given.
void Fill(TVekCharSetGraphic& Cache, int32_t N, const std::vector<int32_t>& Marked) {
  Cache.Clear();
  for (int32_t I = 0; I < N; ++I) {
    Cache.Names.push_back("s" + std::to_string(I));
    Cache.Sheets.push_back(std::make_unique<TNimbraSheet>());
    // Names, Sheets and InUse are parallel: one index means the same entry in all three, so each
    // needs one element per entry.
    Cache.InUse.push_back(std::find(Marked.begin(), Marked.end(), I) != Marked.end());
  }
}

// EndUse drops unmarked entries from the front until 19 are left, and the last entry is not
// dropped even when unmarked. With 21 cached and 0 and 2 marked, s1 and s3 go, so the names then
// begin s0, s2, s4.
TEST(CharSetCache, EndUseDropsUnmarkedEntriesOnlyWhileLarge) {
  struct Case {
    const char* What;
    int32_t Count;
    std::vector<int32_t> Marked;
    std::vector<std::string> Left; // names left, or empty to check the count only
    int32_t LeftCount;
  } Cases[] = {
      {"19 cached, first unmarked: nothing dropped", 19, {}, {}, 19},
      {"25 cached, none marked: the first 6 go", 25, {}, {"s6", "s7"}, 19},
      {"20 cached, only the last unmarked: nothing", 20,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {}, 20},
      {"21 cached, marked ones are skipped", 21, {0, 2}, {"s0", "s2", "s4"}, 19},
      {"22 cached, all marked", 22, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21},
       {}, 22},
      {"1 cached, unmarked: the last entry stays", 1, {}, {"s0"}, 1},
      {"empty", 0, {}, {}, 0},
  };
  for (const Case& C : Cases) {
    TVekCharSetGraphic Cache;
    Fill(Cache, C.Count, C.Marked);
    Cache.EndUse();
    EXPECT_EQ(Cache.Count(), C.LeftCount) << C.What;
    EXPECT_EQ(Cache.Sheets.size(), Cache.Names.size()) << C.What;
    EXPECT_EQ(Cache.InUse.size(), Cache.Names.size()) << C.What;
    // Left holds only the first names expected; LeftCount covers the rest.
    for (size_t I = 0; I < C.Left.size(); ++I) EXPECT_EQ(Cache.Names[I], C.Left[I]) << C.What;
  }
}

// Marks last from BeginUse to EndUse: Acquire sets them in between, and a mark left over from an
// earlier round would keep an entry from being dropped.
TEST(CharSetCache, BeginUseClearsEveryMark) {
  TVekCharSetGraphic Cache;
  Fill(Cache, 3, {0, 1, 2});
  Cache.BeginUse();
  for (bool B : Cache.InUse) EXPECT_FALSE(B);
}

TEST(CharSetCache, NamesCompareWithoutLetterCase) {
  EXPECT_TRUE(SameSheetName("Hero1", "hERO1"));
  EXPECT_FALSE(SameSheetName("Hero1", "Hero2"));
  EXPECT_FALSE(SameSheetName("Hero", "Hero1"));
  // The second byte of a double-byte character is not a letter.
  EXPECT_FALSE(SameSheetName("\x83\x41", "\x83\x61"));
  // Letter case is ignored again once the two-byte character is over.
  EXPECT_TRUE(SameSheetName("\x83\x41x", "\x83\x41X"));
  TVekCharSetGraphic Cache;
  Fill(Cache, 3, {});
  EXPECT_EQ(Cache.IndexOf("S1"), 1);
  EXPECT_EQ(Cache.IndexOf("s9"), -1);
  // A cached name acquired in other letter case is not loaded again.
  EXPECT_EQ(Cache.Acquire("S2"), 2);
  EXPECT_TRUE(Cache.InUse[2]);
  EXPECT_EQ(Cache.Count(), 3);
  EXPECT_THROW(Cache.GetSheet(3), EListError);
  EXPECT_THROW(Cache.GetSheet(-1), EListError);
}

// An 8-bit picture of W x H whose pixel (x, y) is 1 + (x + 3 y) mod 250.
std::string PngBytes(int32_t W, int32_t H) {
  TBitmap B;
  B.SetFormat(8, W, H);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) B.ScanLine(Y)[X] = static_cast<uint8_t>(1 + (X + 3 * Y) % 250);
  for (int I = 0; I < 256; ++I) B.Palette[static_cast<size_t>(I)] = {static_cast<uint8_t>(I), 0, static_cast<uint8_t>(255 - I), 0};
  TMemoryStream S;
  WritePngImage(B, S);
  return std::string(S.Bytes().begin(), S.Bytes().end());
}

using CharSetFiles = test::HeadlessPlatformTest;

TEST_F(CharSetFiles, AcquireLoadsOnceAndAFailedLoadStaysCached) {
  Env.WriteGameFile("CharSet/Hero.png", PngBytes(288, 256));
  TVekCharSetGraphic Cache;
  EXPECT_EQ(Cache.Acquire("Hero"), 0);
  // Pixel (2, 1) is 1 + (2 + 3 * 1) = 6.
  EXPECT_EQ(Cache.GetSheet(0).ScanLine(1)[2], 1 + 5);
  EXPECT_EQ(Cache.GetSheet(0).Width(), 288);
  EXPECT_EQ(Cache.Acquire("hero"), 0);
  // The entry is added before the load fails and is not taken back. A missing file therefore
  // raises once, and later calls get the empty sheet's index.
  EXPECT_THROW(Cache.Acquire("Missing"), Exception);
  ASSERT_EQ(Cache.Count(), 2);
  EXPECT_EQ(Cache.Names[1], "Missing");
  EXPECT_EQ(Cache.Acquire("Missing"), 1); // cached now, with its empty sheet
}

// Puts one painted sheet straight into the cache, without a file. At 24 x 32 a frame, 288 x 256
// holds eight characters, four across and two down, each with three frames across and four
// directions down.
class CharSetDrawing : public ::testing::Test {
protected:
  TVekCharSetGraphic Cache;
  TNimbraBoard Board;
  void SetUp() override {
    Cache.Names.push_back("a");
    Cache.InUse.push_back(true);
    Cache.Sheets.push_back(std::make_unique<TNimbraSheet>());
    TNimbraSheet& S = *Cache.Sheets[0];
    S.SetSize(288, 256);
    // Index 0 is left out because it is the one skipped in transparent drawing, and it would not
    // stand out on a cleared board.
    for (int32_t Y = 0; Y < 256; ++Y)
      for (int32_t X = 0; X < 288; ++X) S.ScanLine(Y)[X] = static_cast<uint8_t>(1 + (X + 7 * Y) % 250);
    for (int I = 0; I < 256; ++I) S.SetPaletteEntry(I, static_cast<uint8_t>(I), static_cast<uint8_t>(I), 0);
    // Source reads colours through Lut, so the palette has to be carried over into it first.
    S.UpdateLut();
    Board.SetSize(64, 64);
  }
  uint16_t Source(int32_t X, int32_t Y) {
    TNimbraSheet& S = *Cache.Sheets[0];
    return S.Lut[S.ScanLine(Y)[X]];
  }
};

TEST_F(CharSetDrawing, SourceRectangles) {
  struct Case {
    int32_t CharIndex, Direction, Pattern, Left, Top;
  } Cases[] = {{5, 2, 3, 96, 192}, {0, 0, 0, 0, 0}, {3, 3, 2, 264, 96}, {7, 1, 1, 240, 160}, {1, 9, 0, 72, 0}};
  // Character 5 is the second in the lower row, so it starts at (72, 128). Direction 2 adds 2 *
  // 32, giving top 192, and pattern 3 shows the middle frame again, giving left 72 + 24 = 96.
  // Direction 9 is out of range and uses the first row.
  for (const Case& C : Cases) {
    Board.Clear();
    Cache.DrawFrame(Board, 30, 40, 0, C.CharIndex, C.Direction, C.Pattern, 0);
    // Bottom centre at 30, 40: the frame covers 18..41 x 8..39.
    for (int32_t Y = 0; Y < 32; ++Y)
      for (int32_t X = 0; X < 24; ++X)
        ASSERT_EQ(Board.ScanLine(8 + Y)[18 + X], Source(C.Left + X, C.Top + Y))
            << C.CharIndex << "/" << C.Direction << "/" << C.Pattern << " at " << X << "," << Y;
    // The first row below the frame and the first column right of it must stay untouched.
    EXPECT_EQ(Board.ScanLine(40)[18], 0);
    EXPECT_EQ(Board.ScanLine(8)[42], 0);
  }
}

TEST_F(CharSetDrawing, ModesAndOpacities) {
  struct Case {
    int32_t Mode, FadeLevel;
    int32_t OpaqueRows; // rows drawn at full opacity a, the rest at a div 2
    // Each fade level takes 30 off 255, so level 2 gives 195, and halving gives 97. Modes 1 and 2
    // draw the lower part last, which leaves the halved value on the sheet.
    int32_t LastOpacity;
  } Cases[] = {{0, 0, 32, 255}, {1, 0, 21, 127}, {2, 0, 16, 127}, {3, 0, 0, 127}, {3, 2, 0, 97}, {0, 2, 32, 195}};
  for (const Case& C : Cases) {
    Cache.FadeLevel = C.FadeLevel;
    Board.Clear();
    // Bottom centre at 12, 32 puts the frame at the board's origin, so board row and source row
    // are the same number.
    Cache.DrawFrame(Board, 12, 32, 0, 0, 0, 0, C.Mode);
    EXPECT_EQ(Cache.Sheets[0]->Opacity, C.LastOpacity) << C.Mode << "/" << C.FadeLevel;
    // Against black, a full-opacity draw of 255 leaves the source colour;
    // anything less leaves a darker one.
    for (int32_t Y = 0; Y < 32; ++Y) {
      const bool Full = Y < C.OpaqueRows && C.FadeLevel == 0;
      const uint16_t Got = Board.ScanLine(Y)[5], Want = Source(5, Y);
      if (Full)
        EXPECT_EQ(Got, Want) << C.Mode << " row " << Y;
      else
        EXPECT_NE(Got, Want) << C.Mode << " row " << Y;
    }
  }
  // FadeLevel is still 2 from the last case, but that leaves an opacity of 195, so a frame drawn
  // by mistake would still show.
  for (int32_t Mode : {-1, 4, 100}) {
    Board.Clear();
    Cache.DrawFrame(Board, 12, 32, 0, 0, 0, 0, Mode);
    EXPECT_EQ(Board.ScanLine(10)[5], 0) << Mode;
  }
  Board.Clear();
  // DrawFrame ignores an index without an entry, where GetSheet raises.
  Cache.DrawFrame(Board, 12, 32, 1, 0, 0, 0, 0); // no such entry
  EXPECT_EQ(Board.ScanLine(10)[5], 0);
}

TEST_F(CharSetDrawing, TransparentAndGreyedSettingsReachTheSheet) {
  TNimbraSheet& S = *Cache.Sheets[0];
  S.FillRect(Bounds(0, 0, 24, 32), 0);
  Board.Clear();
  // A background other than 0 is needed, since on a black board a skipped pixel could look like a
  // drawn one.
  for (int32_t Y = 0; Y < 64; ++Y) std::fill_n(Board.ScanLine(Y), 64, uint16_t{0x1234});
  Cache.Transparent = true;
  Cache.DrawFrame(Board, 12, 32, 0, 0, 0, 0, 0);
  EXPECT_TRUE(S.Transparent);
  EXPECT_EQ(Board.ScanLine(3)[3], 0x1234);
  Cache.Greyed = true;
  Cache.DrawFrame(Board, 12, 32, 0, 0, 0, 0, 0);
  EXPECT_EQ(S.ColorControl1().Saturation(), 0);
  // The sheet keeps its colour settings between draws, so a draw with Greyed off has to put the
  // saturation back to 100.
  Cache.Greyed = false;
  Cache.DrawFrame(Board, 12, 32, 0, 0, 0, 0, 0);
  EXPECT_EQ(S.ColorControl1().Saturation(), 100);
  // S refers to a sheet owned by the cache and must not be used after this call.
  Cache.Clear();
  EXPECT_EQ(Cache.Count(), 0);
  EXPECT_FALSE(Cache.Transparent);
  EXPECT_FALSE(Cache.Greyed);
  EXPECT_EQ(Cache.FadeLevel, 0);
}

} // namespace
} // namespace fbw
