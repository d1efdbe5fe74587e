// The system graphic and the glyph text renderer. Text is drawn one
// character at a time through the 12 x 12 glyph board: the character is
// rendered (a font glyph from the platform's raster, or a special glyph of
// the EXFONT sheet), then every lit pixel of the board is written into the
// target sheet as the matching pixel of the skin's colour cell, over a
// one-pixel shadow.
#include "shell/GR_System.h"

#include <algorithm>
#include <cstdio>

#include "data/AssetLookup.h"
#include "media/Exceptions.h"
#include "platform/Platform.h"
#include "resources/BuiltinResources.h"
#include "resources/StringTable.h"
#include "shell/DisplayAccess.h"

namespace fbw {

namespace {

// The ideographic space that a special glyph counts as for the edge test.
constexpr uint16_t IdeographicSpace = 0x8140;

bool IsEdgePunctuation(uint16_t Code) { return Code >= 0x8141 && Code <= 0x8144; }

bool IsLetter(uint8_t C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }

// The EXFONT cell of a letter: A-M, N-Z, a-m, n-z on four rows of 13.
TRect ExFontCellOf(uint8_t C) {
  // 'p' is two past 'n', so its cell is (24, 36). The last branch takes whatever the others leave,
  // so the caller must have passed IsLetter first, as DrawText does.
  int32_t X, Y;
  if (C >= 'a' && C <= 'm') X = 12 * (C - 'a'), Y = 24;
  else if (C >= 'n' && C <= 'z') X = 12 * (C - 'n'), Y = 36;
  else if (C >= 'A' && C <= 'M') X = 12 * (C - 'A'), Y = 0;
  else X = 12 * (C - 'N'), Y = 12;
  return Bounds(X, Y, 12, 12);
}

} // namespace

// Keeps AGlyphs as a borrowed pointer that must stay valid while text is drawn. Only the EXFONT
// picture is loaded here; the skin pictures wait for LoadGraphics.
TVekSystemGraphic::TVekSystemGraphic(GlyphRaster* AGlyphs) : Glyphs(AGlyphs) {
  SystemSheet.SetSize(160, 80);
  ExFontSheet.SetSize(ExFontWidth, ExFontHeight);
  const auto ExFont = FindBuiltinResource("BITMAP", "EXFONT");
  if (ExFont.empty()) throw Exception(SExFontMissing);
  ExFontSheet.LoadFromBitmapResource(ExFont.data(), ExFont.size(), true);
  GlyphBoard.SetSize(12, 12);
  System2Sheet.SetSize(80, 96);
  System2Sheet.Transparent = true;
  // This sheet has its own copy of one System2 band, so its low opacity fades the strip without
  // touching the gauges drawn from System2Sheet.
  GaugeStripSheet.SetSize(80, 16);
  GaugeStripSheet.Transparent = true;
  GaugeStripSheet.Opacity = 96;
  FrameSheet.SetSize(320, 240);
  FrameSheet.Transparent = true;
}

TVekSystemGraphic::TVekSystemGraphic() : TVekSystemGraphic(Platform::Current().glyphs.get()) {}

TVekSystemGraphic::~TVekSystemGraphic() = default;

// The sheets are filled one after another, so when a load raises, the ones before it already hold
// the new picture and the ones after it still hold the old.
void TVekSystemGraphic::LoadGraphics(const std::string& SystemName, const std::string& System2Name,
                                     const std::string& FrameName, const TAssetLocator& Locate) {
  // A name that finds no file loads the name itself, so the failure raises.
  auto Path = [&](const char* Folder, const std::string& Name) -> std::string {
    if (Name.empty()) return {};
    std::string Found = Locate ? Locate(Folder, Name) : std::string();
    return Found.empty() ? Name : Found;
  };
  const std::string System2 = Path("System2", System2Name);
  SystemSheet.LoadFromFile(Path("System", SystemName), true);
  System2Sheet.LoadFromFile(System2, true);
  // Reads the 16-pixel band at y 64 of the System2 picture, which is why DrawGaugeStrip finds its
  // cells at row 0 of this sheet.
  GaugeStripSheet.LoadFromFileAt(System2, Point(0, 64), true);
  FrameSheet.LoadFromFile(Path("Frame", FrameName), true);
}

void TVekSystemGraphic::LoadGraphics(const std::string& SystemName, const std::string& System2Name,
                                     const std::string& FrameName) {
  LoadGraphics(SystemName, System2Name, FrameName, [](const std::string& Folder, const std::string& Name) {
    return FindAsset(Name, Folder, ImageExtensions);
  });
}

// Looks up the palette colour of the skin pixel at (0, 32). That row exists only if the sheet is
// at least 33 pixels high; otherwise the answer is 0.
TColor TVekSystemGraphic::GetBackColor() const {
  if (SystemSheet.Width() <= 0 || SystemSheet.Height() <= 32) return 0;
  const TPaletteEntry& E = SystemSheet.Palette[SystemSheet.ScanLine(32)[0]];
  return RGBColor(E.Red, E.Green, E.Blue);
}

void TVekSystemGraphic::SetFontKind(bool AUseMincho) { UseMincho = AUseMincho; }

// --- cells drawn onto a board ---

void TVekSystemGraphic::DrawUpArrow(TNimbraBoard& Board, int32_t X, int32_t Y) {
  SystemSheet.Transparent = true;
  Board.Draw(X, Y, SystemSheet, Bounds(40, 8, 16, 8));
}

void TVekSystemGraphic::DrawDownArrow(TNimbraBoard& Board, int32_t X, int32_t Y) {
  SystemSheet.Transparent = true;
  Board.Draw(X, Y, SystemSheet, Bounds(40, 16, 16, 8));
}

// Lays two skin cells over each other at a quarter of Value as opacity; 200 gives 50. Opacity goes
// back to 255 because other draws share SystemSheet and would come out faint.
void TVekSystemGraphic::DrawShadow(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Value) {
  SystemSheet.Transparent = true;
  SystemSheet.Opacity = Value / 4;
  Board.Draw(X, Y, SystemSheet, Bounds(128, 32, 16, 16));
  Board.Draw(X, Y, SystemSheet, Bounds(144, 32, 16, 16));
  SystemSheet.Opacity = 255;
}

// Counts 60 frames to a second and 3600 to a minute: 5400 frames give 01:30. The fixed digit
// positions suit two-digit minutes; position 2 is the colon, drawn separately.
void TVekSystemGraphic::DrawTimer(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Frames) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.2d:%.2d", Frames / 3600, Frames / 60 % 60);
  for (int Position : {0, 1, 3, 4}) {
    const int32_t Digit = Text[Position] - '0';
    if (Digit < 0 || Digit > 9) continue; // a negative count shows no digit cell
    Board.Draw(X + 8 * Position, Y, SystemSheet, Bounds(32 + 8 * Digit, 32, 8, 16));
  }
  // The colon blinks once a second.
  if (Frames % 60 >= 30) Board.Draw(X + 16, Y, SystemSheet, Bounds(112, 32, 8, 16));
}

// Row 2, Column 1 reads the cell at (136, 16). Columns 0 to 3 fit the 160-pixel sheet, and from
// row 4 on the cells run into the shadow pictures at y 32.
void TVekSystemGraphic::DrawIcon(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Row, int32_t Column) {
  Board.Draw(X, Y, SystemSheet, Bounds(128 + 8 * Column, 8 * Row, 8, 8));
}

// X is where the bar starts, not the left end of the picture: the left cap goes 16 pixels before
// it, then come the 25-pixel trough and the right cap, 57 pixels in all.
void TVekSystemGraphic::DrawGaugeFrom(TNimbraBoard& Board, TNimbraSheet& Sheet, int32_t Row, int32_t X,
                                      int32_t Y, int32_t Fill) {
  Board.Draw(X - 16, Y, Sheet, Bounds(0, Row, 16, 16));
  Board.StretchDraw(Bounds(X, Y, 25, 16), Sheet, Bounds(16, Row, 16, 16));
  Board.Draw(X + 25, Y, Sheet, Bounds(32, Row, 16, 16));
  // Fill is a width in pixels, with 25 as full: 10 squeezes the cell at x 48 into 10 pixels, while
  // 25 switches to the cell at x 64. Nothing clamps it here, so the caller must scale it.
  if (Fill > 0) Board.StretchDraw(Bounds(X, Y, Fill, 16), Sheet, Bounds(Fill < 25 ? 48 : 64, Row, 16, 16));
}

void TVekSystemGraphic::DrawGauge(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Fill, int32_t Kind) {
  // The first two 16-pixel rows of System2 hold the pointers, so Kind 0 starts at y 32 and Kind 1
  // at y 48.
  DrawGaugeFrom(Board, System2Sheet, (Kind + 2) * 16, X, Y, Fill);
}

void TVekSystemGraphic::DrawGaugeStrip(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Fill, int32_t) {
  DrawGaugeFrom(Board, GaugeStripSheet, 0, X, Y, Fill);
}

void TVekSystemGraphic::DrawPointer(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Row, int32_t FrameCount) {
  // Each step lasts 20 frames and the cells play 0, 1, 2, 1 in an 80-frame cycle; FrameCount 65 is
  // step 3 and shows cell 1.
  const int32_t P = (FrameCount / 20) % 4;
  const int32_t Frame = P == 0 ? 0 : P == 2 ? 2 : 1;
  Board.Draw(X, Y, System2Sheet, Bounds(16 * Frame, Row, 16, 16));
}

void TVekSystemGraphic::DrawTargetCursor(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t FrameCount) {
  DrawPointer(Board, X, Y, 0, FrameCount);
}

void TVekSystemGraphic::DrawActorCursor(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t FrameCount) {
  DrawPointer(Board, X, Y, 16, FrameCount);
}

void TVekSystemGraphic::DrawNumber(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Value) {
  char Text[16];
  const int Length = std::snprintf(Text, sizeof Text, "%.1d", Value);
  for (int I = 0; I < Length; ++I)
    // A minus sign lies outside the digit row; its cell is clipped away like any other.
    Board.Draw(X + 8 * I, Y, System2Sheet, Bounds(8 * (Text[I] - '0'), 80, 8, 16));
}

void TVekSystemGraphic::DrawFrameOverlay(TNimbraBoard& Board) { Board.Draw(0, 0, FrameSheet, FrameSheet.BoundsRect()); }

void TVekSystemGraphic::DrawUpArrow(int32_t X, int32_t Y) { DrawUpArrow(ScreenBoard(), X, Y); }
void TVekSystemGraphic::DrawDownArrow(int32_t X, int32_t Y) { DrawDownArrow(ScreenBoard(), X, Y); }
void TVekSystemGraphic::DrawShadow(int32_t X, int32_t Y, int32_t Value) { DrawShadow(ScreenBoard(), X, Y, Value); }
void TVekSystemGraphic::DrawTimer(int32_t X, int32_t Y, int32_t Frames) { DrawTimer(ScreenBoard(), X, Y, Frames); }
void TVekSystemGraphic::DrawIcon(int32_t X, int32_t Y, int32_t Row, int32_t Column) {
  DrawIcon(ScreenBoard(), X, Y, Row, Column);
}
void TVekSystemGraphic::DrawGauge(int32_t X, int32_t Y, int32_t Fill, int32_t Kind) {
  DrawGauge(ScreenBoard(), X, Y, Fill, Kind);
}
void TVekSystemGraphic::DrawGaugeStrip(int32_t X, int32_t Y, int32_t Fill, int32_t Kind) {
  DrawGaugeStrip(ScreenBoard(), X, Y, Fill, Kind);
}
void TVekSystemGraphic::DrawTargetCursor(int32_t X, int32_t Y, int32_t FrameCount) {
  DrawTargetCursor(ScreenBoard(), X, Y, FrameCount);
}
void TVekSystemGraphic::DrawActorCursor(int32_t X, int32_t Y, int32_t FrameCount) {
  DrawActorCursor(ScreenBoard(), X, Y, FrameCount);
}
void TVekSystemGraphic::DrawNumber(int32_t X, int32_t Y, int32_t Value) { DrawNumber(ScreenBoard(), X, Y, Value); }
void TVekSystemGraphic::DrawFrameOverlay() { DrawFrameOverlay(ScreenBoard()); }

// --- window skin drawn into sheets ---

void TVekSystemGraphic::DrawWindowBackground(TNimbraSheet& Sheet, int32_t X, int32_t Y, int32_t Width,
                                             int32_t Height) {
  if (Width <= 0 || Height <= 0 || SystemSheet.Width() < 32 || SystemSheet.Height() < 32) return;
  // Only the part inside the target sheet is written.
  const int32_t J0 = std::max(0, -X), J1 = std::min(Width, Sheet.Width() - X);
  const int32_t I0 = std::max(0, -Y), I1 = std::min(Height, Sheet.Height() - Y);
  for (int32_t I = I0; I < I1; ++I) {
    const int32_t Cy = TiledBackground ? I % 32 : int32_t(int64_t(I) * 32 / Height);
    const uint8_t* Src = SystemSheet.ScanLine(Cy);
    uint8_t* Dst = Sheet.ScanLine(Y + I) + X;
    if (TiledBackground)
      for (int32_t J = J0; J < J1; ++J) Dst[J] = Src[J % 32];
    else
      for (int32_t J = J0; J < J1; ++J) Dst[J] = Src[int64_t(J) * 32 / Width];
  }
}

void TVekSystemGraphic::DrawWindowFrame(TNimbraSheet& Sheet, int32_t X, int32_t Y, int32_t Width, int32_t Height) {
  if (Width < 8 || Height < 8) return;
  SystemSheet.Transparent = true;
  // The piece count is rounded up so that a size that is no multiple of 8 leaves no gap. Width 60
  // gives 8: edge pieces 1 to 6 cover 8 to 55, and the right corner, drawn later, overlaps them
  // from 52.
  const int32_t Nw = (Width + 7) / 8, Nh = (Height + 7) / 8;
  for (int32_t J = 1; J <= Nw - 2; ++J) {
    const int32_t Sx = J % 2 ? 48 : 40;
    Sheet.CopyRect(X + 8 * J, Y, SystemSheet, Bounds(Sx, 0, 8, 8));
    Sheet.CopyRect(X + 8 * J, Y + Height - 8, SystemSheet, Bounds(Sx, 24, 8, 8));
  }
  for (int32_t I = 1; I <= Nh - 2; ++I) {
    const int32_t Sy = I % 2 ? 16 : 8;
    Sheet.CopyRect(X, Y + 8 * I, SystemSheet, Bounds(32, Sy, 8, 8));
    Sheet.CopyRect(X + Width - 8, Y + 8 * I, SystemSheet, Bounds(56, Sy, 8, 8));
  }
  Sheet.CopyRect(X, Y, SystemSheet, Bounds(32, 0, 8, 8));
  Sheet.CopyRect(X + Width - 8, Y, SystemSheet, Bounds(56, 0, 8, 8));
  Sheet.CopyRect(X, Y + Height - 8, SystemSheet, Bounds(32, 24, 8, 8));
  Sheet.CopyRect(X + Width - 8, Y + Height - 8, SystemSheet, Bounds(56, 24, 8, 8));
}

void TVekSystemGraphic::DrawWindow(TNimbraSheet& Sheet, int32_t X, int32_t Y, int32_t Width, int32_t Height) {
  DrawWindowBackground(Sheet, X, Y, Width, Height);
  DrawWindowFrame(Sheet, X, Y, Width, Height);
}

void TVekSystemGraphic::DrawCursor(TNimbraSheet& Sheet, const TRect& R, int32_t Phase) {
  const int32_t Width = R.Width(), Height = R.Height();
  if (Width < 8 || Height < 8) return;
  SystemSheet.Transparent = true;
  // Each Phase has its own 32 x 32 picture: 0 starts at x 64 and 1 at x 96. From x 128 the sheet
  // holds the icons, so higher values leave the cursor pictures.
  const int32_t Cx = 64 + 32 * Phase;
  const int32_t Nw = (Width + 7) / 8, Nh = (Height + 7) / 8;
  const int32_t L = R.Left, T = R.Top, Rx = R.Left + Width - 8, By = R.Top + Height - 8;
  auto Piece = [&](int32_t X, int32_t Y, int32_t Ox, int32_t Oy) {
    Sheet.CopyRect(X, Y, SystemSheet, Bounds(Cx + Ox, Oy, 8, 8));
  };
  for (int32_t I = 1; I <= Nh - 2; ++I)
    for (int32_t J = 1; J <= Nw - 2; ++J) Piece(L + 8 * J, T + 8 * I, J % 2 ? 16 : 8, I % 2 ? 16 : 8);
  for (int32_t J = 1; J <= Nw - 2; ++J) {
    Piece(L + 8 * J, T, J % 2 ? 16 : 8, 0);
    Piece(L + 8 * J, By, J % 2 ? 16 : 8, 24);
  }
  for (int32_t I = 1; I <= Nh - 2; ++I) {
    Piece(L, T + 8 * I, 0, I % 2 ? 16 : 8);
    Piece(Rx, T + 8 * I, 24, I % 2 ? 16 : 8);
  }
  Piece(L, T, 0, 0);
  Piece(Rx, T, 24, 0);
  Piece(L, By, 0, 24);
  Piece(Rx, By, 24, 24);
}

// --- glyph text ---

void TVekSystemGraphic::WriteGlyph(uint16_t Code) {
  // With no raster, or a character it cannot render, the board stays as DrawText cleared it, so
  // PutGlyph writes nothing and the pen still moves on.
  if (!Glyphs) return;
  GlyphMask Mask;
  if (!Glyphs->Render(UseMincho ? GlyphFace::Mincho : GlyphFace::Gothic, Code, Mask)) return;
  for (int Y = 0; Y < GlyphMask::Size; ++Y) {
    uint16_t* Row = GlyphBoard.ScanLine(Y);
    for (int X = 0; X < GlyphMask::Size; ++X)
      if (Mask.Ink(X, Y)) Row[X] = 0xFFFF; // white text
  }
}

void TVekSystemGraphic::PutGlyph(TNimbraSheet& Sheet, int32_t X, int32_t Y, uint8_t Shadow, int32_t Cx,
                                 int32_t Cy) {
  const int32_t W = Sheet.Width(), H = Sheet.Height();
  const bool HasColours = SystemSheet.Width() >= Cx + 12 && SystemSheet.Height() >= Cy + 12;
  // A shadow pixel lands on the line where the next glyph row goes. Working row by row lets that
  // row overwrite it, so a shadow never hides the ink of its own character.
  for (int32_t I = 0; I < 12; ++I) {
    const uint16_t* Row = GlyphBoard.ScanLine(I);
    const uint8_t* Colour = HasColours ? SystemSheet.ScanLine(Cy + I) + Cx : nullptr;
    for (int32_t J = 0; J < 12; ++J) {
      if (Row[J] == 0) continue;
      if (Shadow != 0) {
        const int32_t Sx = X + J + 1, Sy = Y + I + 3;
        if (Sx >= 0 && Sx < W && Sy >= 0 && Sy < H) Sheet.ScanLine(Sy)[Sx] = Shadow;
      }
      const int32_t Px = X + J, Py = Y + I + 2;
      if (Px >= 0 && Px < W && Py >= 0 && Py < H) Sheet.ScanLine(Py)[Px] = Colour ? Colour[J] : 0;
    }
  }
}

void TVekSystemGraphic::DrawText(TNimbraSheet& Sheet, int32_t X, int32_t Y, std::string_view Text,
                                 TSystemColor Color) {
  const bool HasSkin = SystemSheet.Width() > 16 && SystemSheet.Height() > 32;
  // The shadow colour is the skin pixel at (16, 32), one cell to the right of the one GetBackColor
  // reads. Without a skin it is 0, which PutGlyph takes as no shadow.
  const uint8_t Shadow = HasSkin ? SystemSheet.ScanLine(32)[16] : 0;
  // Picks a 12 x 12 area inside a 16 x 16 colour cell: Color 13 is column 3 of the second row, so
  // (50, 68). The row wraps, so 20 reads the same cell as 0.
  const int32_t Cx = (Color % 10) * 16 + 2, Cy = 48 + ((Color / 10) % 2) * 16 + 4;
  const size_t Length = Text.size();
  size_t K = 0;
  while (K < Length) {
    const uint8_t B = uint8_t(Text[K]);
    if (B == 1) { // a 3-pixel space
      X += 3;
      ++K;
      continue;
    }
    GlyphBoard.Clear();
    int32_t N = 1;          // byte length the pen advances by
    size_t Consumed = 1;    // bytes taken from the text
    uint16_t Code = B;      // the character as the edge test sees it
    if (GlyphRaster::IsLeadByte(B)) {
      if (K + 1 < Length) {
        Code = uint16_t(B << 8 | uint8_t(Text[K + 1]));
        N = 2;
        Consumed = 2;
        WriteGlyph(Code);
      }
      // A lead byte that ends the text has no trail byte: a blank.
    } else if (B == '$' && K + 1 < Length) {
      const uint8_t C = uint8_t(Text[K + 1]);
      if (IsLetter(C)) {
        // The letter pair counts as one full-width character: 12 pixels of pen and, for the edge
        // test, a space, so it is refused at the exact limit.
        GlyphBoard.Draw(0, 0, ExFontSheet, ExFontCellOf(C));
        Code = IdeographicSpace;
        N = 2;
        Consumed = 2;
      } else if (C == '$') {
        WriteGlyph('$');
        Consumed = 2; // "$$" writes one "$"
      } else {
        // Only the '$' is taken; the byte after it is read as a character of its own in the next
        // pass.
        WriteGlyph('$');
      }
    } else {
      WriteGlyph(B);
    }
    // Kept as it is: only closing punctuation may end at the limit, as stored texts were laid out for it.
    const int32_t Limit = Sheet.Width() - 6 * N - 6;
    // In a sheet 160 wide a two-byte character has the limit 142: at 141 it is drawn, at 142 only
    // closing punctuation is, and beyond that nothing. The pen moves on either way, and no line is
    // wrapped.
    if (X < Limit || (X == Limit && IsEdgePunctuation(Code))) PutGlyph(Sheet, X, Y, Shadow, Cx, Cy);
    K += Consumed;
    X += 6 * N;
  }
}

} // namespace fbw
