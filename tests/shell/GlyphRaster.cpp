// The FreeType glyph raster over the installed Shinonome fonts, and the
// Shift-JIS to JIS X 0208 arithmetic it relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/FreeTypeGlyphRaster.h"

namespace fbw {
namespace {

TEST(ShiftJisToJis, MapsByArithmetic) {
  struct Case {
    uint16_t Sjis, Jis;
  } Cases[] = {
      {0x8140, 0x2121}, // ideographic space: first code of the table
      {0x8142, 0x2123}, // ideographic full stop
      {0x817E, 0x215F}, // last cell before the gap at trail 0x7F
      {0x8180, 0x2160}, // first cell after the gap
      {0x819E, 0x217E}, // last cell of the odd row
      {0x819F, 0x2221}, // trail 0x9F starts the even row
      {0x82A0, 0x2422}, // hiragana small a
      {0x889F, 0x3021}, // first level-1 kanji
      {0x9FFC, 0x5E7E}, // last code below the lead-byte gap
      {0xE040, 0x5F21}, // first code after the gap
      {0xEAA4, 0x7426}, // last level-2 kanji
      {0xEFFC, 0x7E7E}, // last code of the table
  };
  for (const Case& C : Cases) EXPECT_EQ(ShiftJisToJis(C.Sjis), C.Jis) << std::hex << C.Sjis;
}

TEST(ShiftJisToJis, RefusesCodesOutsideTheTable) {
  for (uint16_t Code : {0x8040, 0x813F, 0x817F, 0x81FD, 0xA040, 0xF040, 0xFC40, 0x0041})
    EXPECT_EQ(ShiftJisToJis(Code), 0) << std::hex << Code;
}

TEST(GlyphRaster, LeadBytesOfTheCodePage) {
  for (int B = 0; B < 256; ++B) {
    const bool Lead = (B >= 0x81 && B <= 0x9F) || (B >= 0xE0 && B <= 0xFC);
    EXPECT_EQ(GlyphRaster::IsLeadByte(uint8_t(B)), Lead) << B;
  }
}

class FreeTypeRaster : public ::testing::Test {
protected:
  void SetUp() override {
    Raster = CreateFreeTypeGlyphRaster();
    ASSERT_NE(Raster, nullptr) << "the Shinonome fonts are missing (xfonts-shinonome)";
  }
  static int InkCount(const GlyphMask& M) {
    int N = 0;
    for (int Y = 0; Y < 12; ++Y)
      for (int X = 0; X < 12; ++X) N += M.Ink(X, Y);
    return N;
  }
  static int RightmostInk(const GlyphMask& M) {
    int R = -1;
    for (int Y = 0; Y < 12; ++Y)
      for (int X = 0; X < 12; ++X)
        if (M.Ink(X, Y)) R = std::max(R, X);
    return R;
  }
  std::unique_ptr<GlyphRaster> Raster;
};

TEST_F(FreeTypeRaster, SingleBytesUseTheHalfWidthFace) {
  GlyphMask M;
  for (uint16_t Code : {uint16_t('A'), uint16_t('g'), uint16_t('$'), uint16_t(0xB1) /* half-width kana a */}) {
    ASSERT_TRUE(Raster->Render(GlyphFace::Gothic, Code, M)) << Code;
    EXPECT_GT(InkCount(M), 4) << Code;
    EXPECT_LT(RightmostInk(M), 6) << Code; // a half-width glyph stays in its 6 columns
  }
  // The letter A: its apex in the top rows, its legs down to the baseline row 9.
  ASSERT_TRUE(Raster->Render(GlyphFace::Gothic, 'A', M));
  EXPECT_TRUE(M.Rows[0] == 0 && M.Rows[10] == 0 && M.Rows[11] == 0);
  EXPECT_NE(M.Rows[9], 0);
  // The descender of g reaches below the baseline.
  ASSERT_TRUE(Raster->Render(GlyphFace::Gothic, 'g', M));
  EXPECT_NE(M.Rows[11] | M.Rows[10], 0);
}

TEST_F(FreeTypeRaster, DoubleBytesUseTheKanjiFaces) {
  GlyphMask Gothic, Mincho;
  ASSERT_TRUE(Raster->Render(GlyphFace::Gothic, 0x889F, Gothic));
  ASSERT_TRUE(Raster->Render(GlyphFace::Mincho, 0x889F, Mincho));
  EXPECT_GT(RightmostInk(Gothic), 6); // full width
  // Some kana differ between the two faces.
  bool Differs = false;
  for (uint16_t Code = 0x829F; Code <= 0x82F1 && !Differs; ++Code) {
    Raster->Render(GlyphFace::Gothic, Code, Gothic);
    Raster->Render(GlyphFace::Mincho, Code, Mincho);
    for (int Y = 0; Y < 12; ++Y) Differs |= Gothic.Rows[Y] != Mincho.Rows[Y];
  }
  EXPECT_TRUE(Differs);
}

TEST_F(FreeTypeRaster, CodesWithoutAGlyphRenderNothing) {
  GlyphMask M;
  M.Rows[3] = 0xFFF;
  EXPECT_FALSE(Raster->Render(GlyphFace::Gothic, 0xF040, M)); // user-defined area
  EXPECT_EQ(InkCount(M), 0);
  EXPECT_FALSE(Raster->Render(GlyphFace::Gothic, 0x81FD, M)); // trail byte outside the table
  EXPECT_EQ(InkCount(M), 0);
  // The ideographic space exists and is blank.
  EXPECT_TRUE(Raster->Render(GlyphFace::Gothic, 0x8140, M));
  EXPECT_EQ(InkCount(M), 0);
  // Asking twice gives the same cell (the cache).
  GlyphMask A, B;
  Raster->Render(GlyphFace::Mincho, 0x93FA, A);
  Raster->Render(GlyphFace::Mincho, 0x93FA, B);
  for (int Y = 0; Y < 12; ++Y) EXPECT_EQ(A.Rows[Y], B.Rows[Y]);
}

TEST_F(FreeTypeRaster, MinchoSingleBytesKeepTheOnlyHalfWidthFaceOfTheInstalledFonts) {
  // The installed package has Gothic half-width faces only.
  GlyphMask Gothic, Mincho;
  for (uint16_t Code : {uint16_t('A'), uint16_t('z'), uint16_t(0xB1)}) {
    ASSERT_TRUE(Raster->Render(GlyphFace::Gothic, Code, Gothic));
    ASSERT_TRUE(Raster->Render(GlyphFace::Mincho, Code, Mincho));
    for (int Y = 0; Y < 12; ++Y) EXPECT_EQ(Gothic.Rows[Y], Mincho.Rows[Y]) << Code;
  }
}

TEST(FreeTypeRasterFolder, MinchoSingleBytesComeFromAMinchoHalfWidthFace) {
  // A folder of the Gothic half-width face and a one-letter Mincho half-width face of our own.
  const std::filesystem::path Folder = std::filesystem::temp_directory_path() / "fbw-glyph-mincho";
  std::filesystem::remove_all(Folder);
  std::filesystem::create_directories(Folder);
  std::filesystem::create_symlink(std::string(DefaultGlyphFontFolder) + "/shnm6x12r.pcf.gz", Folder / "shnm6x12r.pcf.gz");
  std::string Bdf = "STARTFONT 2.1\n"
                    "FONT -Test-Mincho-Medium-R-Normal--12-120-75-75-C-60-JISX0201.1976-0\n"
                    "SIZE 12 75 75\nFONTBOUNDINGBOX 6 12 0 -2\n"
                    "STARTPROPERTIES 9\nFOUNDRY \"Test\"\nFAMILY_NAME \"Mincho\"\nWEIGHT_NAME \"Medium\"\nSLANT \"R\"\n"
                    "PIXEL_SIZE 12\nCHARSET_REGISTRY \"JISX0201.1976\"\nCHARSET_ENCODING \"0\"\n"
                    "FONT_ASCENT 10\nFONT_DESCENT 2\nENDPROPERTIES\n"
                    "CHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 6 12 0 -2\nBITMAP\n";
  for (int Y = 0; Y < 12; ++Y) Bdf += Y % 2 ? "84\n" : "FC\n"; // a ladder: full rows and two side posts
  Bdf += "ENDCHAR\nENDFONT\n";
  {
    std::ofstream(Folder / "shnm6x12rmin.bdf") << Bdf;
  }
  auto Raster = CreateFreeTypeGlyphRaster(Folder.string());
  ASSERT_NE(Raster, nullptr);
  GlyphMask Mincho, Gothic;
  ASSERT_TRUE(Raster->Render(GlyphFace::Mincho, 'A', Mincho));
  for (int Y = 0; Y < 12; ++Y) EXPECT_EQ(Mincho.Rows[Y], Y % 2 ? 0x21 : 0x3F) << Y;
  ASSERT_TRUE(Raster->Render(GlyphFace::Gothic, 'A', Gothic));
  EXPECT_NE(Gothic.Rows[0], 0x3F) << "the Gothic choice keeps the Gothic face";
  // A letter the Mincho face lacks comes from the Gothic half-width face.
  ASSERT_TRUE(Raster->Render(GlyphFace::Mincho, 'B', Mincho));
  ASSERT_TRUE(Raster->Render(GlyphFace::Gothic, 'B', Gothic));
  for (int Y = 0; Y < 12; ++Y) EXPECT_EQ(Mincho.Rows[Y], Gothic.Rows[Y]);
  Raster.reset();
  std::filesystem::remove_all(Folder);
}

TEST(FreeTypeRasterFolder, NoFontsGiveNoRaster) {
  EXPECT_EQ(CreateFreeTypeGlyphRaster("/nonexistent-font-folder"), nullptr);
}

} // namespace
} // namespace fbw
