// Loading the system graphic's pictures from the game folder.
#include <gtest/gtest.h>

#include "media/BmpImage.h"
#include "media/Exceptions.h"
#include "media/Streams.h"
#include "shell/GR_System.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

// An 8-bit BMP of Width x Height whose pixel (x, y) is (x + 2 y) mod 256.
std::string PictureFile(int32_t Width, int32_t Height) {
  TBitmap B;
  B.SetFormat(8, Width, Height);
  for (int32_t Y = 0; Y < Height; ++Y)
    for (int32_t X = 0; X < Width; ++X) B.ScanLine(Y)[X] = uint8_t(X + 2 * Y);
  for (int I = 0; I < 256; ++I) B.Palette[size_t(I)] = {uint8_t(I), 0, uint8_t(255 - I), 0};
  TMemoryStream S;
  WriteBmpImage(B, S);
  return std::string(S.Bytes().begin(), S.Bytes().end());
}

class SystemGraphicLoadingTest : public test::HeadlessPlatformTest {};

TEST_F(SystemGraphicLoadingTest, LoadsEachPictureFromItsFolder) {
  Env.WriteGameFile("System/Skin.bmp", PictureFile(160, 80));
  Env.WriteGameFile("System2/Gauges.bmp", PictureFile(80, 96));
  TVekSystemGraphic Graphic;
  Graphic.LoadGraphics("Skin", "Gauges", "");
  EXPECT_EQ(Graphic.SystemSheet.ScanLine(10)[5], 25);
  EXPECT_EQ(Graphic.System2Sheet.ScanLine(3)[7], 13);
  // The gauge strip is rows 64 to 79 of the same picture.
  EXPECT_EQ(Graphic.GaugeStripSheet.ScanLine(0)[1], uint8_t(1 + 128));
  EXPECT_TRUE(Graphic.GaugeStripSheet.Transparent);
  EXPECT_EQ(Graphic.GaugeStripSheet.Opacity, 96);
  // No frame: the frame sheet stays cleared at its size.
  EXPECT_EQ(Graphic.FrameSheet.Width(), 320);
  EXPECT_TRUE(Graphic.FrameSheet.RectIsEmpty(Graphic.FrameSheet.BoundsRect()));
  EXPECT_EQ(Graphic.GetBackColor(), RGBColor(64, 0, 255 - 64)); // pixel (0, 32)
}

TEST_F(SystemGraphicLoadingTest, AMissingOrBrokenPictureRaises) {
  TVekSystemGraphic Graphic;
  EXPECT_THROW(Graphic.LoadGraphics("Nowhere", "", ""), Exception);
  Env.WriteGameFile("Frame/Broken.bmp", "BM not a picture");
  EXPECT_THROW(Graphic.LoadGraphics("", "", "Broken"), Exception);
}

TEST_F(SystemGraphicLoadingTest, TheDefaultRasterIsThePlatforms) {
  // The headless platform carries the FreeType raster: real glyphs appear.
  TVekSystemGraphic Graphic;
  Graphic.SystemSheet.FillRect(Bounds(0, 48, 16, 16), 7);
  TNimbraSheet Sheet;
  Sheet.SetSize(40, 16);
  Graphic.DrawText(Sheet, 0, 0, "W", 0);
  EXPECT_FALSE(Sheet.RectIsEmpty(Sheet.BoundsRect()));
}

} // namespace
} // namespace fbw
