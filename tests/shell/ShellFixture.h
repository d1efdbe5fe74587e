// Stand-ins for the shell's tests: a display that counts frames, presents
// and flushes and lets a test choose the lag and the keys; a game context
// with a scene number, a party position and the window settings; a glyph
// raster of plain bars (so pen positions show as ink columns); and a
// synthetic system picture whose every cell is recognisable.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "platform/GlyphRaster.h"
#include "shell/DisplayAccess.h"
#include "shell/GR_System.h"
#include "shell/ShellContext.h"

namespace fbw::test {

class FakeDisplay : public TShellDisplay {
public:
  FakeDisplay() {
    Screen.SetSize(320, 240);
    SetShellDisplay(this);
  }
  ~FakeDisplay() override { SetShellDisplay(nullptr); }
  TNimbraBoard& Board() override { return Screen; }
  int32_t GetLag() override { return LagAt ? LagAt(Waits) : Lag; }
  int32_t MaxLag() override { return 20; }
  void Present() override {
    ++Presents;
    PresentedBrightness.push_back(Screen.Brightness);
    if (OnPresent) OnPresent();
  }
  void WaitFrame() override {
    ++Waits;
    if (OnWait) OnWait(Waits);
  }
  void Flush() override { ++Flushes; }
  uint32_t Repeated() override { return Keys; }

  TNimbraBoard Screen;
  int32_t Lag = 0;
  std::function<int32_t(int)> LagAt; // lag by the number of waits so far
  std::function<void(int)> OnWait;   // after each wait, with the count
  std::function<void()> OnPresent;
  uint32_t Keys = 0;
  int Presents = 0, Waits = 0, Flushes = 0;
  std::vector<int32_t> PresentedBrightness;
};

class FakeContext : public TShellContext {
public:
  FakeContext() { SetShellContext(this); }
  ~FakeContext() override { SetShellContext(nullptr); }
  uint8_t SceneNumber() const override { return Scene; }
  TPoint PartyScreenPosition() const override { return Party; }
  int32_t MessageStyle() const override { return Style; }
  bool CompactBattleWindows() const override { return Compact; }
  bool TranslucentWindows() const override { return Translucent; }
  TVekSystemGraphic* SystemGraphic() const override { return Graphic; }
  void PlayCursorSound() override { ++CursorSounds; }

  uint8_t Scene = 1;
  TPoint Party{160, 120};
  int32_t Style = 1;
  bool Compact = false, Translucent = false;
  TVekSystemGraphic* Graphic = nullptr;
  int CursorSounds = 0;
};

// Single bytes: a bar in column 0, rows 0 to 9; double bytes: bars in
// columns 0 and 11. Code 0x7F and 0x81FC have no glyph.
class BarGlyphs : public GlyphRaster {
public:
  bool Render(GlyphFace Face, uint16_t Code, GlyphMask& Mask) override {
    Mask.Clear();
    Faces.push_back(Face);
    Codes.push_back(Code);
    if (Code == 0x7F || Code == 0x81FC) return false;
    for (int Y = 0; Y < 10; ++Y) Mask.Rows[Y] = Code >= 0x100 ? 0x801 : 0x1;
    return true;
  }
  std::vector<GlyphFace> Faces;
  std::vector<uint16_t> Codes;
};

// Palette indices of the synthetic system picture.
namespace Skin {
constexpr uint8_t Back = 200;          // the 32 x 32 window background (with a gradient below)
constexpr uint8_t FrameEdge = 210;     // frame pieces
constexpr uint8_t FrameCorner = 211;
constexpr uint8_t UpArrow = 212, DownArrow = 213;
constexpr uint8_t Cursor0 = 220, Cursor1 = 221;
constexpr uint8_t Shadow = 230;
constexpr uint8_t BackColour = 231; // pixel (0, 32)
} // namespace Skin

// Colour cells hold index 1 + (x * 7 + y * 13) % 150, so every sample is
// traceable to its place; the rest of the layout is flat by part.
inline void PaintSyntheticSystem(TNimbraSheet& S, uint8_t ShadowIndex = Skin::Shadow) {
  S.SetSize(160, 80);
  S.FillRect(S.BoundsRect(), 0);
  for (int Y = 0; Y < 32; ++Y)
    for (int X = 0; X < 32; ++X) S.ScanLine(Y)[X] = uint8_t(Skin::Back + (Y / 8) * 0 + (X < 16 ? 0 : 1) + (Y < 16 ? 0 : 2));
  S.FillRect(Bounds(32, 0, 32, 32), Skin::FrameEdge);
  for (auto [Cx, Cy] : {std::pair{32, 0}, {56, 0}, {32, 24}, {56, 24}}) S.FillRect(Bounds(Cx, Cy, 8, 8), Skin::FrameCorner);
  S.FillRect(Bounds(40, 8, 16, 16), 0); // the middle of the frame cell is see-through...
  S.FillRect(Bounds(42, 10, 12, 4), Skin::UpArrow); // ...except the two arrows
  S.FillRect(Bounds(42, 18, 12, 4), Skin::DownArrow);
  S.FillRect(Bounds(64, 0, 32, 32), Skin::Cursor0);
  S.FillRect(Bounds(96, 0, 32, 32), Skin::Cursor1);
  for (int C = 0; C < 16; ++C) S.FillRect(Bounds(128 + (C % 4) * 8, (C / 4) * 8, 8, 8), uint8_t(100 + C));
  S.ScanLine(32)[0] = Skin::BackColour;
  S.ScanLine(32)[16] = ShadowIndex;
  for (int D = 0; D <= 10; ++D) S.FillRect(Bounds(32 + 8 * D, 32, 8, 16), uint8_t(160 + D)); // digits, colon
  S.FillRect(Bounds(128, 32, 16, 16), 180);
  S.FillRect(Bounds(144, 32, 16, 16), 181);
  for (int Y = 48; Y < 80; ++Y)
    for (int X = 0; X < 160; ++X) S.ScanLine(Y)[X] = uint8_t(1 + (X * 7 + Y * 13) % 150);
  for (int I = 0; I < 256; ++I) S.SetPaletteEntry(I, uint8_t(I), uint8_t(255 - I), uint8_t(I * 3));
  S.UpdateLut();
}

// System2: pointers by frame (240 + frame, row 16: 244 + frame), gauge
// kinds with cap, body, cap, partial, full as 100 + 10 x kind + part, the
// number digits as 50 + digit.
inline void PaintSyntheticSystem2(TNimbraSheet& S) {
  S.FillRect(S.BoundsRect(), 0);
  for (int F = 0; F < 3; ++F) {
    S.FillRect(Bounds(16 * F, 0, 16, 16), uint8_t(240 + F));
    S.FillRect(Bounds(16 * F, 16, 16, 16), uint8_t(244 + F));
  }
  for (int K = 0; K < 3; ++K)
    for (int P = 0; P < 5; ++P) S.FillRect(Bounds(16 * P, 32 + 16 * K, 16, 16), uint8_t(100 + 10 * K + P));
  for (int D = 0; D < 10; ++D) S.FillRect(Bounds(8 * D, 80, 8, 16), uint8_t(50 + D));
  for (int I = 0; I < 256; ++I) S.SetPaletteEntry(I, uint8_t(I), uint8_t(I), uint8_t(I));
  S.UpdateLut();
}

// The 5-6-5 colour the synthetic palettes give an index on an unlit board.
inline uint16_t Colour565(const TNimbraSheet& S, uint8_t Index) { return S.Lut[Index]; }

} // namespace fbw::test
