// The resources built into the program: the glyph bitmap, the start-up logo
// and its reproducibility from our own tool.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "resources/BuiltinResources.h"

namespace fbw {
namespace {

// Reads four bytes, lowest first, without a bounds check, so At + 3 must lie inside B. The top
// byte is widened first so that its shift cannot reach the sign bit of an int.
uint32_t Le32(std::span<const uint8_t> B, size_t At) {
  return B[At] | B[At + 1] << 8 | B[At + 2] << 16 | uint32_t(B[At + 3]) << 24;
}

TEST(BuiltinResources, ExFontIsAn8BitBitmapOf52Glyphs) {
  const auto Bmp = FindBuiltinResource("BITMAP", "EXFONT");
  // The file and info headers take 14 + 40 = 54 bytes, which must be there before fields are read
  // by offset.
  ASSERT_GT(Bmp.size(), 54u);
  EXPECT_EQ(Bmp[0], 'B');
  EXPECT_EQ(Bmp[1], 'M');
  EXPECT_EQ(Le32(Bmp, 2), Bmp.size());
  EXPECT_EQ(Le32(Bmp, 18), uint32_t(ExFontWidth));
  EXPECT_EQ(Le32(Bmp, 22), uint32_t(ExFontHeight));
  EXPECT_EQ(Bmp[28], 8); // bits per pixel
  const uint32_t Pixels = Le32(Bmp, 10);
  // The pixels run to the end of the file with no padding, so a row is exactly ExFontWidth bytes.
  ASSERT_EQ(Pixels + ExFontWidth * ExFontHeight, Bmp.size());
  // Every one of the 52 cells holds a glyph, and only indices 0 and 1 occur.
  for (int Cell = 0; Cell < 52; ++Cell) {
    int Ink = 0;
    for (int Y = 0; Y < ExFontCell; ++Y)
      for (int X = 0; X < ExFontCell; ++X) {
        // Thirteen cells to a row: cell 14 is column 1, row 1.
        const int Px = (Cell % 13) * ExFontCell + X, Py = (Cell / 13) * ExFontCell + Y;
        // BMP rows are stored bottom up, so row 0 of the picture is the last one in the data.
        const uint8_t V = Bmp[Pixels + size_t(ExFontHeight - 1 - Py) * ExFontWidth + Px];
        ASSERT_LE(V, 1);
        Ink += V;
      }
    EXPECT_GT(Ink, 8) << "cell " << Cell;
  }
  // Index 1 is white ink, index 0 black.
  EXPECT_EQ(Le32(Bmp, 54), 0u);
  EXPECT_EQ(Le32(Bmp, 58), 0x00FFFFFFu);
}

TEST(BuiltinResources, LogoIsAnXyzPictureOfTheScreenSize) {
  const auto Xyz = FindBuiltinResource("XYZ", "LOGO1");
  ASSERT_GT(Xyz.size(), 8u);
  EXPECT_EQ(std::string(Xyz.begin(), Xyz.begin() + 4), "XYZ1");
  const int W = Xyz[4] | Xyz[5] << 8, H = Xyz[6] | Xyz[7] << 8;
  EXPECT_EQ(W, 320);
  EXPECT_EQ(H, 240);
  // The palette takes 256 x 3 = 768 bytes. The spare byte lets data that is one byte too long show
  // up in Size.
  std::vector<uint8_t> Raw(768 + size_t(W) * H + 1);
  uLongf Size = uLongf(Raw.size());
  ASSERT_EQ(uncompress(Raw.data(), &Size, Xyz.data() + 8, uLong(Xyz.size() - 8)), Z_OK);
  EXPECT_EQ(Size, 768u + uLong(W) * H);
}

TEST(BuiltinResources, UnknownNamesAndTypesGiveNothing) {
  EXPECT_TRUE(FindBuiltinResource("BITMAP", "LOGO1").empty());
  EXPECT_TRUE(FindBuiltinResource("XYZ", "EXFONT").empty());
  EXPECT_TRUE(FindBuiltinResource("BITMAP", "exfont").empty());
}

TEST(BuiltinResources, LogoSourceIsWhatTheToolMakes) {
  const std::string Tool = std::string(FBW_BINARY_DIR) + "/tools/fbw-makelogo";
  if (!std::ifstream(Tool)) GTEST_SKIP() << "fbw-makelogo not built";
  const std::string Out = ::testing::TempDir() + "Logo1.cpp";
  ASSERT_EQ(std::system((Tool + " " + Out).c_str()), 0);
  std::ifstream Made(Out), Committed(std::string(FBW_SOURCE_DIR) + "/resources/Logo1.cpp");
  const std::string A{std::istreambuf_iterator<char>(Made), {}}, B{std::istreambuf_iterator<char>(Committed), {}};
  // Two files that cannot be read would both give empty strings and compare equal.
  EXPECT_FALSE(A.empty());
  EXPECT_EQ(A, B);
}

} // namespace
} // namespace fbw
