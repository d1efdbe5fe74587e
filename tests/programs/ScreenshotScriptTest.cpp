// The README's pictures come from scripts/screenshots.sh; run here over the
// programs of this build into a folder of the test's own, its picture of the
// title must show the title scene's layout: the sample's title picture
// everywhere but in the command window, which sits centred at y 148, 64
// high and 16 + 6 x the longest of its three terms wide. Its other pictures
// are a battle of the same size and copies twice as large.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_System.h"
#include "data/VD_Vocabulary.h"
#include "media/NimbraPng.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/ShellCommand.h"

namespace fbw::test {
namespace {

struct TRgb {
  int R, G, B;
};

TRgb At(const TBitmap &P, int X, int Y) {
  if (P.BitsPerPixel() == 24) { // stored blue, green, red
    const uint8_t *C = P.ScanLine(Y) + X * 3;
    return {C[2], C[1], C[0]};
  }
  const auto &E = P.Palette[P.ScanLine(Y)[X]];
  return {E.Red, E.Green, E.Blue};
}

// The board holds 5 bits of red and blue and 6 of green: a colour passes
// through it changed by less than 8 in each channel.
bool Near(TRgb A, TRgb B) { return std::abs(A.R - B.R) < 8 && std::abs(A.G - B.G) < 8 && std::abs(A.B - B.B) < 8; }

class ScreenshotScript : public HeadlessPlatformTest {
protected:
  void SetUp() override {
    Shots = Env.Root() + "/shots";
    const std::string Cmd = "FBW_SHOTS_PREBUILT=1 FBW_BUILD='" + std::string(FBW_BINARY_DIR) + "' FBW_SHOTS_DIR='" +
                            Shots + "' '" + FBW_SOURCE_DIR + "/scripts/screenshots.sh' 2>&1";
    std::string Out;
    ASSERT_EQ(RunShell(Cmd, &Out), 0) << Out;
    // The same sample game, to read its database and title picture.
    ASSERT_EQ(RunShell(std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame " + Env.GameDir() + " >/dev/null 2>&1"), 0);
    D.Load();
  }
  std::string Shots;
  TVekDataBase D;
};

TEST_F(ScreenshotScript, TheTitleShowsItsPictureAndCommandWindow) {
  TDataBaseScope Scope(D);
  TNimbraPng Title, Shot;
  LoadPngFile(Title, FindAsset(D.System->TitlePicture, "Title", ImageExtensions));
  LoadPngFile(Shot, Shots + "/title.png");
  ASSERT_EQ(Title.Width(), 320);
  ASSERT_EQ(Title.Height(), 240);
  ASSERT_EQ(Shot.Width(), 320);
  ASSERT_EQ(Shot.Height(), 240);

  const size_t Longest = std::max({D.Vocabulary->Term(TVekVocabulary::tmNewGame).size(),
                                   D.Vocabulary->Term(TVekVocabulary::tmContinue).size(),
                                   D.Vocabulary->Term(TVekVocabulary::tmShutdown).size()});
  const int W = 16 + 6 * static_cast<int>(Longest), H = 64, L = 160 - W / 2, T = 148;
  ASSERT_GT(Longest, 0u);

  // Outside the window: the title picture, pixel for pixel.
  int Outside = 0, Differ = 0;
  for (int Y = 0; Y < 240; ++Y)
    for (int X = 0; X < 320; ++X)
      if (X < L || X >= L + W || Y < T || Y >= T + H) {
        ++Outside;
        if (!Near(At(Shot, X, Y), At(Title, X, Y)) && ++Differ <= 5)
          ADD_FAILURE() << "the title picture differs at " << X << "," << Y;
      }
  EXPECT_EQ(Differ, 0) << "of " << Outside << " pixels outside the command window";

  // The window's edges cover the picture: most of each edge row and column
  // (its rounded corners may let some through) and most of its inside.
  auto Covered = [&](int X0, int Y0, int DX, int DY, int N) {
    int C = 0;
    for (int I = 0; I < N; ++I)
      C += !Near(At(Shot, X0 + I * DX, Y0 + I * DY), At(Title, X0 + I * DX, Y0 + I * DY));
    return C;
  };
  EXPECT_GT(Covered(L, T + 32, 1, 0, W), W * 3 / 4) << "a row through the window";
  EXPECT_GT(Covered(L + 4, T, 1, 0, W - 8), (W - 8) * 3 / 4) << "the window's top edge";
  EXPECT_GT(Covered(L + 4, T + H - 1, 1, 0, W - 8), (W - 8) * 3 / 4) << "the window's bottom edge";
  EXPECT_GT(Covered(L, T + 4, 0, 1, H - 8), (H - 8) * 3 / 4) << "the window's left edge";
  EXPECT_GT(Covered(L + W - 1, T + 4, 0, 1, H - 8), (H - 8) * 3 / 4) << "the window's right edge";
}

TEST_F(ScreenshotScript, TheBattleAndTheLargeCopiesAreWritten) {
  TNimbraPng Title, Battle;
  LoadPngFile(Title, Shots + "/title.png");
  LoadPngFile(Battle, Shots + "/battle.png");
  ASSERT_EQ(Battle.Width(), 320);
  ASSERT_EQ(Battle.Height(), 240);
  int Differ = 0;
  for (int Y = 0; Y < 240; Y += 4)
    for (int X = 0; X < 320; X += 4)
      Differ += !Near(At(Battle, X, Y), At(Title, X, Y));
  EXPECT_GT(Differ, 80 * 60 / 2) << "the battle picture is not the title";
  for (const char *Name : {"title", "battle"}) {
    TNimbraPng Small, Large;
    LoadPngFile(Small, Shots + "/" + Name + ".png");
    LoadPngFile(Large, Shots + "/" + Name + "-2x.png");
    ASSERT_EQ(Large.Width(), 640) << Name;
    ASSERT_EQ(Large.Height(), 480) << Name;
    int Wrong = 0;
    for (int Y = 0; Y < 480; ++Y)
      for (int X = 0; X < 640; ++X) {
        const TRgb A = At(Large, X, Y), B = At(Small, X / 2, Y / 2);
        Wrong += A.R != B.R || A.G != B.G || A.B != B.B;
      }
    EXPECT_EQ(Wrong, 0) << Name << ": each pixel of the copy is a 2 x 2 square of the picture's";
  }
}

} // namespace
} // namespace fbw::test
