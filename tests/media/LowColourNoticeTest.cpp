// On a display below 16 bits the window shows, in place of the game, the
// notice "Press F4 key to change to full screen." in white, centred in the
// black window; the window's caption keeps the game's title.
#include <gtest/gtest.h>

#include <algorithm>

#include "media/NimbraDraw.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

class LowColourNoticeTest : public test::HeadlessPlatformTest {};

TEST_F(LowColourNoticeTest, TheNoticeIsDrawnWhiteAndCentredInTheBlackWindow) {
  // 38 single-byte characters of 6 pixels: a text 228 wide and 12 high.
  struct {
    bool Zoom;
    int W, H, Left, Top;
  } Cases[] = {{false, 320, 240, 46, 114}, {true, 640, 480, 206, 234}};
  for (const auto &C : Cases) {
    Env.Host().Depth = 8;
    TNimbraDraw D;
    D.SetScreenMode(smWindow);
    D.SetScreenZoom(C.Zoom);
    D.Start();
    Env.Host().SetCaption("Sample Quest");
    D.Repaint();
    EXPECT_EQ(Env.Host().Notice, "Press F4 key to change to full screen.");
    const auto &P = Env.Host().NoticePicture;
    ASSERT_EQ(P.size(), static_cast<size_t>(C.W * C.H)) << C.W;
    int MinX = C.W, MaxX = -1, MinY = C.H, MaxY = -1, Other = 0;
    for (int Y = 0; Y < C.H; ++Y)
      for (int X = 0; X < C.W; ++X) {
        uint16_t V = P[static_cast<size_t>(Y * C.W + X)];
        if (V == 0xFFFF) {
          MinX = std::min(MinX, X), MaxX = std::max(MaxX, X);
          MinY = std::min(MinY, Y), MaxY = std::max(MaxY, Y);
        } else if (V != 0) {
          ++Other;
        }
      }
    EXPECT_EQ(Other, 0) << "only black and white";
    // The ink lies inside the text's box and spans most of it.
    EXPECT_GE(MinX, C.Left);
    EXPECT_LE(MinX, C.Left + 6); // "P" starts in the first cell
    EXPECT_LT(MaxX, C.Left + 228);
    EXPECT_GE(MaxX, C.Left + 222); // "." in the last cell
    EXPECT_GE(MinY, C.Top);
    EXPECT_LT(MaxY, C.Top + 12);
    EXPECT_EQ(Env.Host().Caption, "Sample Quest");
    EXPECT_EQ(Env.Host().Presents, 0u);
  }
}

} // namespace
} // namespace fbw
