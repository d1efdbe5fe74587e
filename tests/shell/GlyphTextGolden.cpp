// Golden pictures of real text: the glyph renderer over the installed
// Shinonome fonts, compared pixel for pixel with committed PNG pictures.
// Set FBW_UPDATE_GOLDEN=1 to write them anew (then look at them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "media/BmpImage.h"
#include "media/NimbraPng.h"
#include "media/Streams.h"
#include "platform/FreeTypeGlyphRaster.h"
#include "shell/GR_System.h"

namespace fbw {
namespace {

// A plain skin: white text (colour 0), yellow labels (colour 1), grey
// unavailable text (colour 3), a near-black shadow, on a dark blue sheet.
void PaintPlainSkin(TNimbraSheet& S) {
  S.SetSize(160, 80);
  S.FillRect(S.BoundsRect(), 0);
  S.ScanLine(32)[16] = 1;
  S.FillRect(Bounds(0, 48, 16, 16), 15);
  S.FillRect(Bounds(16, 48, 16, 16), 14);
  S.FillRect(Bounds(48, 48, 16, 16), 8);
  S.SetPaletteEntry(1, 16, 16, 24);
  S.SetPaletteEntry(2, 24, 40, 112);
  S.SetPaletteEntry(8, 128, 128, 128);
  S.SetPaletteEntry(14, 255, 224, 96);
  S.SetPaletteEntry(15, 255, 255, 255);
  S.UpdateLut();
}

struct Line {
  const char* Text;
  TSystemColor Color;
  bool Mincho;
};

void CheckGolden(const std::string& Name, const std::vector<Line>& Lines, int32_t Width) {
  auto Raster = CreateFreeTypeGlyphRaster();
  ASSERT_NE(Raster, nullptr) << "the Shinonome fonts are missing (xfonts-shinonome)";
  TVekSystemGraphic Graphic(Raster.get());
  PaintPlainSkin(Graphic.SystemSheet);
  TNimbraSheet Sheet;
  Sheet.SetSize(Width, int32_t(Lines.size()) * 16 + 4);
  Sheet.FillRect(Sheet.BoundsRect(), 2);
  for (size_t I = 0; I < Lines.size(); ++I) {
    Graphic.SetFontKind(Lines[I].Mincho);
    Graphic.DrawText(Sheet, 4, int32_t(I) * 16, Lines[I].Text, Lines[I].Color);
  }
  TBitmap Picture;
  Picture.SetFormat(8, Sheet.Width(), Sheet.Height());
  for (int32_t Y = 0; Y < Sheet.Height(); ++Y)
    std::copy(Sheet.ScanLine(Y), Sheet.ScanLine(Y) + Sheet.Width(), Picture.ScanLine(Y));
  Picture.Palette = Graphic.SystemSheet.Palette;

  const std::string Path = std::string(FBW_SOURCE_DIR) + "/tests/shell/golden/" + Name + ".png";
  if (const char* Update = std::getenv("FBW_UPDATE_GOLDEN"); Update && *Update == '1') {
    TMemoryStream Out;
    WritePngImage(Picture, Out);
    std::ofstream(Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(Out.Bytes().data()), std::streamsize(Out.Bytes().size()));
  }
  std::ifstream File(Path, std::ios::binary);
  ASSERT_TRUE(File) << Path;
  TMemoryStream In(std::vector<uint8_t>(std::istreambuf_iterator<char>(File), {}));
  TBitmap Golden;
  ReadPngImage(Golden, In);
  ASSERT_EQ(Golden.Width(), Picture.Width());
  ASSERT_EQ(Golden.Height(), Picture.Height());
  for (int32_t Y = 0; Y < Picture.Height(); ++Y)
    for (int32_t X = 0; X < Picture.Width(); ++X) {
      const TPaletteEntry& A = Picture.Palette[Picture.ScanLine(Y)[X]];
      const TPaletteEntry& B = Golden.Palette[Golden.ScanLine(Y)[X]];
      ASSERT_TRUE(A.Red == B.Red && A.Green == B.Green && A.Blue == B.Blue)
          << Name << ": first difference at (" << X << ", " << Y << ")";
    }
}

TEST(GlyphTextGolden, LatinDigitsAndSpecialGlyphs) {
  CheckGolden("latin",
              {{"FBW_RT 0123456789 $A$B$C$J", 0, false},
               {"Gold: 12,345 G  (Attack+3)", 1, false},
               {"$$ single dollar, $1 then one", 0, false},
               {"Cannot be used now.", 3, false}},
              200);
}

TEST(GlyphTextGolden, KanjiKanaInBothFaces) {
  // Shift-JIS: "日本語のテキスト。" then half-width kana "ｱｲｳｴｵ".
  const char* Japanese = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\x81\x42";
  CheckGolden("japanese",
              {{Japanese, 0, false}, {Japanese, 0, true}, {"\xb1\xb2\xb3\xb4\xb5 ABC", 1, false}},
              128);
}

} // namespace
} // namespace fbw
