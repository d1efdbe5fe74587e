// Golden pictures of real text: the glyph renderer over the installed
// Shinonome fonts, compared pixel for pixel with committed PNG pictures.
// Set FBW_UPDATE_GOLDEN=1 to write them anew (then look at them).
#include <gtest/gtest.h>

#include <string>

#include "media/BmpImage.h"
#include "platform/FreeTypeGlyphRaster.h"
#include "shell/GR_System.h"
#include "shell/GameWindows.h"
#include "shell/ShellContext.h"
#include "tests/support/GoldenPicture.h"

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

// A window skin of the same kind: a blue gradient background, a white
// outline frame, a yellow (phase 0) or grey (phase 1) outline cursor.
void PaintWindowSkin(TNimbraSheet& S) {
  PaintPlainSkin(S);
  for (int Y = 0; Y < 32; ++Y) S.FillRect(Bounds(0, Y, 32, 1), uint8_t(40 + Y / 4));
  for (int I = 0; I < 8; ++I) S.SetPaletteEntry(40 + I, 16, uint8_t(24 + 4 * I), uint8_t(96 + 12 * I));
  auto Outline = [&](int32_t X, int32_t Y, int32_t Inset, uint8_t Index) {
    const TRect R = Bounds(X + Inset, Y + Inset, 32 - 2 * Inset, 32 - 2 * Inset);
    S.FillRect(Bounds(R.Left, R.Top, R.Width(), 1), Index);
    S.FillRect(Bounds(R.Left, R.Bottom - 1, R.Width(), 1), Index);
    S.FillRect(Bounds(R.Left, R.Top, 1, R.Height()), Index);
    S.FillRect(Bounds(R.Right - 1, R.Top, 1, R.Height()), Index);
  };
  Outline(32, 0, 1, 15);
  Outline(64, 0, 0, 14);
  Outline(96, 0, 0, 8);
  S.FillRect(Bounds(44, 10, 8, 3), 15); // the up arrow
  S.FillRect(Bounds(44, 19, 8, 3), 15); // the down arrow
  S.UpdateLut();
}

void CompareWithGolden(const std::string& Name, const TBitmap& Picture);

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
  CompareWithGolden(Name, Picture);
}

void CompareWithGolden(const std::string& Name, const TBitmap& Picture) {
  test::CompareWithGoldenPicture("tests/shell/golden/" + Name + ".png", Picture);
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

// A list window of five items in a window of three rows, scrolled by one,
// the cursor on the second shown item, on the screen board.
class MenuWindow : public TVekWindow {
public:
  void DrawItem(int32_t AX, int32_t AY, int32_t AIndex) override {
    static const char* const Items[] = {"Items", "Skills", "Equipment", "\x91\x95\x94\xf5", "Save"};
    DrawText(AX, AY, Items[AIndex], AIndex == 4 ? 3 : 0, false);
  }
};

class StandInContext : public TShellContext {
public:
  explicit StandInContext(TVekSystemGraphic& G) : Graphic(G) { SetShellContext(this); }
  ~StandInContext() override { SetShellContext(nullptr); }
  uint8_t SceneNumber() const override { return 1; }
  TPoint PartyScreenPosition() const override { return {160, 120}; }
  int32_t MessageStyle() const override { return 0; }
  bool CompactBattleWindows() const override { return false; }
  bool TranslucentWindows() const override { return false; }
  TVekSystemGraphic* SystemGraphic() const override { return &Graphic; }
  void PlayCursorSound() override {}
  TVekSystemGraphic& Graphic;
};

TEST(GlyphTextGolden, ListWindowWithCursorAndArrows) {
  auto Raster = CreateFreeTypeGlyphRaster();
  ASSERT_NE(Raster, nullptr);
  TVekSystemGraphic Graphic(Raster.get());
  PaintWindowSkin(Graphic.SystemSheet);
  StandInContext Context(Graphic);
  MenuWindow W;
  W.Setup(8, 8, 96, 64, false); // (64 - 16) div 16 = 3 rows
  W.ItemCount = 5;
  W.Refresh();
  W.SetIndex(2);
  W.SetTopRow(1);
  W.SetActive(true);
  TNimbraBoard Board;
  Board.SetSize(112, 80);
  Board.FillRect(Rect(0, 0, 112, 80), RGBColor(40, 80, 40));
  W.DrawOnto(Board);
  test::CompareBoardWithGolden("tests/shell/golden/window.png", Board);
}

} // namespace
} // namespace fbw
