// The parallax background: offsets that follow the view, wrap and scroll
// by themselves, its picture with wrap strips, and its cells.
#include <gtest/gtest.h>

#include "media/BmpImage.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "tests/world/MapFixture.h"
#include "world/VGD_Panorama.h"

namespace fbw::test {
namespace {

// Most tests give Setup an empty picture name and fill in the size by hand, so the offset
// arithmetic is checked without a file. The last one loads a real picture. Offsets count 32 to a
// pixel, map positions 16.
class Panorama : public MapWorldTest {};

// The view's share of its own travel is applied to the picture's spare width. A 40-tile map
// scrolls 5120 units; a 480-pixel picture has 160 pixels, or 5120 offset units, to spare, so half
// way gives 2560. In the last row the picture has 320 pixels to spare but the map only 160, and
// the smaller one limits the offset: 160 * 32 = 5120.
TEST_F(Panorama, ANonLoopingAxisFollowsTheViewInProportion) {
  struct Case {
    int32_t MapWidth, PictureWidth, DisplayX, Offset;
  };
  for (Case C : {Case{40, 480, 5120, 5120}, Case{20, 480, 0, 0}, Case{40, 320, 5120, 0},
                 Case{40, 480, 2560, 2560}, Case{30, 640, 2560, 5120}}) {
    TVekgPanorama P;
    P.Setup("", true, false, false, false, false, false, false, false, true, 0, 0, C.MapWidth, 15);
    P.Width = C.PictureWidth;
    P.Height = 240;
    VekgMap->DisplayX = C.DisplayX;
    P.Recompute();
    EXPECT_EQ(P.OffsetX, C.Offset) << C.MapWidth << " " << C.PictureWidth << " " << C.DisplayX;
  }
}

// Offsets stay from 0 to size * 32 - 1: for 320 pixels, -1 becomes 10239. A width of 0 leaves no
// range to wrap in and gives 0.
TEST_F(Panorama, OffsetsWrapInsideThePicture) {
  TVekgPanorama P;
  P.Width = 320;
  P.Height = 240;
  P.SetOffsetX(-1);
  EXPECT_EQ(P.OffsetX, 10239);
  P.SetOffsetY(240 * 32 + 5);
  EXPECT_EQ(P.OffsetY, 5);
  P.Width = 0;
  P.SetOffsetX(77);
  EXPECT_EQ(P.OffsetX, 0);
}

// The offset moves against the sign of the speed: -3 adds 9, while 2 subtracts 4 and wraps from 0
// to 10236.
TEST_F(Panorama, AutoScrollMovesBySpeedSquared) {
  TVekgPanorama P;
  P.Setup("", true, true, true, true, true, false, false, false, true, -3, 2, 20, 15);
  P.Width = P.Height = 320;
  P.UpdateAutoScroll();
  EXPECT_EQ(P.OffsetX, 9);
  EXPECT_EQ(P.OffsetY, 320 * 32 - 4);
  P.AutoScrollX = false;
  P.UpdateAutoScroll();
  EXPECT_EQ(P.OffsetX, 9) << "no auto-scroll on that axis";
}

TEST_F(Panorama, ALoopingBackgroundMovesAtHalfTheViewsSpeed) {
  Resize(40, 30, 0);
  VekgPanorama->Setup("", true, true, false, false, false, false, false, false, true, 0, 0, 40, 30);
  VekgPanorama->LoadImage();
  // Set after LoadImage, which sets the width itself and would overwrite the value.
  VekgPanorama->Width = 320;
  VekgMap->ScrollRight(64);
  EXPECT_EQ(VekgPanorama->OffsetX, 64) << "64 map units are 4 pixels of view and 2 pixels of background";
}

TEST_F(Panorama, APictureGetsWrapStripsAndDrawsWholeCells) {
  // An 8-bit 20 x 20 picture whose columns are numbered 1 to 20.
  TBitmap Picture;
  Picture.SetFormat(8, 20, 20);
  // Index X + 1 makes each column recognisable, and no column has index 0.
  for (int32_t Y = 0; Y < 20; ++Y)
    for (int32_t X = 0; X < 20; ++X)
      Picture.ScanLine(Y)[X] = static_cast<uint8_t>(X + 1);
  for (int32_t I = 0; I < 256; ++I)
    Picture.Palette[static_cast<size_t>(I)] = {uint8_t(I), uint8_t(I), uint8_t(I), 0};
  TMemoryStream Bmp;
  WriteBmpImage(Picture, Bmp);
  Env.WriteGameFile("Panorama/Sky.bmp", std::string(Bmp.Bytes().begin(), Bmp.Bytes().end()));
  TVekgPanorama P;
  P.Setup("Sky", true, true, true, false, false, false, false, false, true, 0, 0, 20, 15);
  P.LoadImage();
  ASSERT_EQ(P.Width, 20);
  // The sheet is 16 pixels, one cell, wider than the picture. Column 25 repeats column 5, whose
  // value is 6, and row 22 repeats row 2.
  EXPECT_EQ(P.Sheet().Width(), 36);
  EXPECT_EQ(P.Sheet().ScanLine(3)[25], 6) << "the left strip repeats on the right";
  EXPECT_EQ(P.Sheet().ScanLine(22)[25], 6) << "and the top strip below";
  TNimbraBoard Board;
  Board.SetSize(320, 240);
  P.SetOffsetX(10 * 32);
  P.DrawCell(Board, -16, 0, 0, 0); // the source corner would be negative without the wrap
  P.Enabled = false;
  // Loading again while disabled drops the picture, which shows as a width of 0.
  P.LoadImage();
  EXPECT_EQ(P.Width, 0);
}

} // namespace
} // namespace fbw::test
