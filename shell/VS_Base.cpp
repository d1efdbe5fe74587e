// The scene base's fades, flashes and transitions. The progressive kinds
// (blocks and bars) copy parts of the new picture into the screen on every
// step, also while the display lags, so they always end complete; the
// composing kinds (scrolls, splits, zoom, mosaic, wave) build the whole
// frame from the two boards only when the frame will be presented.
#include "shell/VS_Base.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "media/Exceptions.h"
#include "media/NimbraSheet.h"
#include "media/Random.h"
#include "shell/DisplayAccess.h"
#include "shell/ShellContext.h"

namespace fbw {

namespace {

// The 41 steps run from 0 to 40, so the step products end exactly at a screen edge: 8 * 40 = 320
// and 6 * 40 = 240.
constexpr int32_t ScreenW = 320, ScreenH = 240, Steps = 41;

int32_t ClampMinFirst(int32_t Value, int32_t Min, int32_t Max) {
  if (Value < Min) return Min;
  if (Value > Max) return Max;
  return Value;
}

// Pixels only: Brightness is not assigned here, so callers set it themselves. The single copy
// relies on both boards holding the same number of pixels, hence the resize first.
void CopyWhole(TNimbraBoard& Target, const TNimbraBoard& Source) {
  if (Target.Width() != Source.Width() || Target.Height() != Source.Height())
    Target.SetSize(Source.Width(), Source.Height());
  std::copy(Source.Bits(), Source.Bits() + size_t(Source.Width()) * size_t(Source.Height()), Target.Bits());
}

// The source window of Source stretched over the whole of Target, nearest
// neighbour, pixels copied unchanged. An empty window draws nothing.
void StretchBoard(TNimbraBoard& Target, const TNimbraBoard& Source, int32_t Left, int32_t Top, int32_t Width,
                  int32_t Height) {
  // The zoom reaches this at both ends: showing at step 0 and erasing at step 40 ask for a window
  // of width 0, and the screen then keeps what it had.
  if (Width <= 0 || Height <= 0) return;
  const int32_t Tw = Target.Width(), Th = Target.Height();
  // The source column of each target column is worked out once, not once per pixel. The table
  // holds 320 entries, so a wider target would be filled only that far.
  std::array<int32_t, ScreenW> Columns{};
  const int32_t Cw = std::min(Tw, ScreenW);
  for (int32_t X = 0; X < Cw; ++X)
    Columns[size_t(X)] = ClampMinFirst(Left + X * Width / Tw, 0, Source.Width() - 1);
  for (int32_t Y = 0; Y < Th; ++Y) {
    const uint16_t* Src = Source.ScanLine(ClampMinFirst(Top + Y * Height / Th, 0, Source.Height() - 1));
    uint16_t* Dst = Target.ScanLine(Y);
    for (int32_t X = 0; X < Cw; ++X) Dst[X] = Src[Columns[size_t(X)]];
  }
}

// Per channel (W x old + (257 - W) x new) div 256; the channels are kept
// apart in 32-bit lanes, which the compiler vectorises.
void Blend565(TNimbraBoard& Screen, const TNimbraBoard& Old, const TNimbraBoard& New, uint32_t W) {
  // The weights add up to 257 so that both ends are exact: W = 0 gives New * 257 >> 8 = New, and W
  // = 256 gives Old, as the 1 * New left over is below 256. The largest sum, 63 * 257 >> 8, is 63,
  // so no channel spills into its neighbour.
  const uint32_t V = 257 - W;
  const size_t Count = size_t(Screen.Width()) * size_t(Screen.Height());
  const uint16_t* A = Old.Bits();
  const uint16_t* B = New.Bits();
  uint16_t* D = Screen.Bits();
  for (size_t I = 0; I < Count; ++I) {
    const uint32_t Pa = A[I], Pb = B[I];
    const uint32_t R = ((Pa >> 11) * W + (Pb >> 11) * V) >> 8;
    const uint32_t G = (((Pa >> 5) & 63) * W + ((Pb >> 5) & 63) * V) >> 8;
    const uint32_t Bl = ((Pa & 31) * W + (Pb & 31) * V) >> 8;
    D[I] = uint16_t(R << 11 | G << 5 | Bl);
  }
}

} // namespace

TVekScene::TVekScene() {
  OldScreen.SetSize(ScreenW, ScreenH);
  NewScreen.SetSize(ScreenW, ScreenH);
}

TVekScene::~TVekScene() = default;

void TVekScene::Reset() {
  OldScreen.Clear();
  NewScreen.Clear();
}

// A lagging display skips the drawing but not the wait, so an animation takes the same number of
// steps either way. The last step may therefore go unseen, which is why the fades and flashes draw
// and present once more after their loops.
void TVekScene::RenderFrame() {
  if (DisplayKeepsUp()) {
    Draw();
    PresentScreen();
  }
  WaitForFrame();
}

// The negated test also stops a NaN speed. A screen already at 100 or above skips the loop and is
// only drawn.
void TVekScene::FadeIn(double Speed) {
  // A speed that never arrives would hang the game: a broken invariant instead.
  if (!(Speed > 0)) AssertFailure("VS_Base", __LINE__);
  TNimbraBoard& Screen = ScreenBoard();
  // Brightness is a whole number, so the running value is kept apart with its fraction. At speed
  // 0.5 from 0 it reads 0, 1, 1, 2; adding to Brightness itself would stay at 0 for ever.
  double B = Screen.Brightness;
  while (Screen.Brightness < 100) {
    B += Speed;
    Screen.Brightness = std::min(int32_t(std::trunc(B)), int32_t(100));
    RenderFrame();
  }
  Draw();
  PresentScreen();
  FlushInput();
}

void TVekScene::FadeOut(double Speed) {
  if (!(Speed > 0)) AssertFailure("VS_Base", __LINE__);
  TNimbraBoard& Screen = ScreenBoard();
  double B = Screen.Brightness;
  while (Screen.Brightness > 0) {
    B -= Speed;
    // At speed 3 from 100, step 33 gives 1 and step 34 would give -2, which is held at 0 and ends
    // the loop.
    Screen.Brightness = std::max(int32_t(std::trunc(B)), int32_t(0));
    RenderFrame();
  }
  Draw();
  PresentScreen();
  FlushInput();
}

void TVekScene::FlashTwice() {
  TNimbraBoard& Screen = ScreenBoard();
  for (int Flash = 0; Flash < 2; ++Flash)
    for (int32_t I = 0; I <= 9; ++I) {
      // Each flash falls from 200 to 110 in ten frames; the normal 100 is set only after the
      // second one.
      Screen.Brightness = 200 - 10 * I;
      RenderFrame();
    }
  Screen.Brightness = 100;
  Draw();
  PresentScreen();
  FlushInput();
}

// Draw paints onto the screen board itself, so the old picture is saved before it and put back
// after the new one is saved; the transition then starts from what was on show. Kind 0 leaves
// Brightness alone because PlayTransition chooses its fade by it.
void TVekScene::ShowScreen(TTransitionKind Kind) {
  TNimbraBoard& Screen = ScreenBoard();
  if (Kind != 0) Screen.Brightness = 100;
  CopyWhole(OldScreen, Screen);
  Draw();
  CopyWhole(NewScreen, Screen);
  CopyWhole(Screen, OldScreen);
  PlayTransition(true, Kind);
  FlushInput();
}

// The scene is drawn afresh to be the old picture, and the new one is a cleared board. Brightness
// is left at 0, which makes a following ShowScreen of kind 0 fade in rather than cross-fade.
void TVekScene::EraseScreen(TTransitionKind Kind) {
  TNimbraBoard& Screen = ScreenBoard();
  Draw();
  CopyWhole(OldScreen, Screen);
  NewScreen.Clear();
  PlayTransition(false, Kind);
  Screen.Brightness = 0;
  Draw();
  FlushInput();
}

// Kind 19 switches at once without waiting for a frame, and kind 0 fades. Kinds 1 to 18 share the
// 41-step loop: blocks to 3, bars to 8, composed frames from 9.
void TVekScene::PlayTransition(bool Showing, TTransitionKind Kind) {
  TNimbraBoard& Screen = ScreenBoard();
  if (Kind == 19) {
    CopyWhole(Screen, NewScreen);
    PresentScreen();
    return;
  }
  if (Kind == 0) {
    if (!Showing) FadeOut(3.0);
    else if (Screen.Brightness < 100) FadeIn(3.0);
    else CrossFade();
    return;
  }
  // One entry for each 4 x 4 block of the screen, 80 across and 60 down. The shuffles only swap
  // entries, so every block still comes up exactly once. Kind 3 starts from the reversed list, at
  // the bottom right.
  std::array<int16_t, 4800> Order{};
  if (Kind >= 1 && Kind <= 3) {
    for (int32_t K = 0; K < 4800; ++K) Order[size_t(Kind == 3 ? 4799 - K : K)] = int16_t(K);
    if (Kind == 1) {
      for (int32_t K = 0; K < 4800; ++K) std::swap(Order[size_t(K)], Order[size_t(Random(4800))]);
    } else {
      // Roughly in row order, with local disorder.
      for (int32_t K = 800; K < 4000; ++K) std::swap(Order[size_t(K)], Order[size_t(K - 800 + Random(1600))]);
    }
  }
  for (int32_t I = 0; I < Steps; ++I) {
    // These steps build on each other in the screen board, so none may be skipped, whereas a
    // composed frame below depends only on its own step number.
    if (Kind >= 1 && Kind <= 3) CopyBlocksStep(Order.data(), I);
    else if (Kind >= 4 && Kind <= 8) CopyBarsStep(Showing, Kind, I);
    if (DisplayKeepsUp()) {
      if (Kind >= 9 && Kind <= 18) ComposeStep(Showing, Kind, I);
      PresentScreen();
    }
    WaitForFrame();
  }
}

void TVekScene::CopyBlocksStep(const int16_t* Order, int32_t Step) {
  // 40 steps of 120 blocks use up all 4800 entries; step 40 would read past the end of the list.
  if (Step >= 40) return;
  TNimbraBoard& Screen = ScreenBoard();
  for (int32_t K = 120 * Step; K < 120 * Step + 120; ++K) {
    const int32_t N = Order[K];
    // Block 165, for example, is column 5 of block row 2, at pixel (20, 8).
    const int32_t X = 4 * (N % 80), Y = 4 * (N / 80);
    Screen.CopyBoard(X, Y, NewScreen, Bounds(X, Y, 4, 4));
  }
}

void TVekScene::CopyBarsStep(bool Showing, TTransitionKind Kind, int32_t I) {
  TNimbraBoard& Screen = ScreenBoard();
  auto Part = [&](int32_t X, int32_t Y, int32_t W, int32_t H) { Screen.CopyBoard(X, Y, NewScreen, Bounds(X, Y, W, H)); };
  switch (Kind) {
  case 4:
    // Every 8-row band fills one row at a time, five steps to a row: showing from its bottom row
    // up, erasing from its top row down. At step 12 that is row 5 or row 2 of the band.
    for (int32_t K = 0; K < 60; ++K) Part(0, Showing ? 8 * K + 7 - I / 5 : 8 * K + I / 5, 320, 1);
    break;
  case 5:
    // Two sets of 3-row bars run in opposite directions and interleave: one takes rows 0 to 2 of
    // every six, the other rows 3 to 5. Kind 6 does the same with 4-pixel columns.
    Part(0, 6 * I, 320, 3);
    Part(0, 237 - 6 * I, 320, 3);
    break;
  case 6:
    Part(8 * I, 0, 4, 240);
    Part(316 - 8 * I, 0, 4, 240);
    break;
  case 7:
    // Strips close in from all four edges. After step 10, rows 0 to 32 and 210 to 239 and columns
    // 0 to 43 and 280 to 319 are new.
    Part(0, 3 * I, 320, 3);
    Part(0, 240 - 3 * I, 320, 3);
    Part(4 * I, 0, 4, 240);
    Part(320 - 4 * I, 0, 4, 240);
    break;
  default: // 8: the box from the centre
    Part(160 - 4 * I, 120 - 3 * I, 8 * I, 6 * I);
    break;
  }
}

void TVekScene::ComposeStep(bool Showing, TTransitionKind Kind, int32_t I) {
  TNimbraBoard& Screen = ScreenBoard();
  // Rect takes edges (left, top, right, bottom), unlike Bounds, which takes a width and a height.
  const TRect Whole = Rect(0, 0, ScreenW, ScreenH);
  const TNimbraBoard& Old = OldScreen;
  const TNimbraBoard& New = NewScreen;
  switch (Kind) {
  case 9:
    Screen.CopyBoard(0, -6 * I, Old, Whole);
    Screen.CopyBoard(0, 240 - 6 * I, New, Whole);
    break;
  case 10:
    Screen.CopyBoard(0, 6 * I - 240, New, Whole);
    Screen.CopyBoard(0, 6 * I, Old, Whole);
    break;
  case 11:
    Screen.CopyBoard(-8 * I, 0, Old, Whole);
    Screen.CopyBoard(320 - 8 * I, 0, New, Whole);
    break;
  case 12:
    Screen.CopyBoard(8 * I - 320, 0, New, Whole);
    Screen.CopyBoard(8 * I, 0, Old, Whole);
    break;
  case 13:
    // Showing slides the halves of the new picture in over an old one that stays put: at step 10
    // rows 0 to 29 and 210 to 239 are new. Erasing moves the old halves apart and uncovers the new
    // picture in place. The pieces meet without gaps, so the whole screen is rewritten. Kind 14
    // does this by columns.
    if (Showing) {
      Screen.CopyBoard(0, 3 * I - 120, New, Rect(0, 0, 320, 120));
      Screen.CopyBoard(0, 240 - 3 * I, New, Rect(0, 120, 320, 240));
      Screen.CopyBoard(0, 3 * I, Old, Rect(0, 3 * I, 320, 240 - 3 * I));
    } else {
      Screen.CopyBoard(0, -3 * I, Old, Rect(0, 0, 320, 120));
      Screen.CopyBoard(0, 120 + 3 * I, Old, Rect(0, 120, 320, 240));
      Screen.CopyBoard(0, 120 - 3 * I, New, Rect(0, 120 - 3 * I, 320, 120 + 3 * I));
    }
    break;
  case 14:
    if (Showing) {
      Screen.CopyBoard(4 * I - 160, 0, New, Rect(0, 0, 160, 240));
      Screen.CopyBoard(320 - 4 * I, 0, New, Rect(160, 0, 320, 240));
      Screen.CopyBoard(4 * I, 0, Old, Rect(4 * I, 0, 320 - 4 * I, 240));
    } else {
      Screen.CopyBoard(-4 * I, 0, Old, Rect(0, 0, 160, 240));
      Screen.CopyBoard(160 + 4 * I, 0, Old, Rect(160, 0, 320, 240));
      Screen.CopyBoard(160 - 4 * I, 0, New, Rect(160 - 4 * I, 0, 160 + 4 * I, 240));
    }
    break;
  case 15:
    if (Showing) {
      // The resting picture goes down first, since the four moving quarters leave a cross between
      // them that must be filled.
      Screen.CopyBoard(0, 0, Old, Whole);
      Screen.CopyBoard(4 * I - 160, 3 * I - 120, New, Rect(0, 0, 160, 120));
      Screen.CopyBoard(320 - 4 * I, 3 * I - 120, New, Rect(160, 0, 320, 120));
      Screen.CopyBoard(4 * I - 160, 240 - 3 * I, New, Rect(0, 120, 160, 240));
      Screen.CopyBoard(320 - 4 * I, 240 - 3 * I, New, Rect(160, 120, 320, 240));
    } else {
      Screen.CopyBoard(0, 0, New, Whole);
      Screen.CopyBoard(-4 * I, -3 * I, Old, Rect(0, 0, 160, 120));
      Screen.CopyBoard(160 + 4 * I, -3 * I, Old, Rect(160, 0, 320, 120));
      Screen.CopyBoard(-4 * I, 120 + 3 * I, Old, Rect(0, 120, 160, 240));
      Screen.CopyBoard(160 + 4 * I, 120 + 3 * I, Old, Rect(160, 120, 320, 240));
    }
    break;
  case 16: // zoom, mosaic and wave erase to their last step, not to black: the closing draw at brightness 0 hides it
    ZoomStep(Showing, I);
    break;
  case 17:
    // The cell size shrinks from 41 to 1 when showing and grows from 1 to 41 when erasing. Size 1
    // reproduces the picture unchanged.
    DrawMosaicStep(Showing ? New : Old, Showing ? 41 - I : I + 1);
    break;
  default: // 18
    DrawWaveStep(Showing ? New : Old, Showing ? 41 - I : I + 1);
    break;
  }
}

// Showing widens the source window from nothing to the full screen, and erasing narrows it again.
// Its centre moves between the screen centre at full size and a point 8 pixels above the party
// position at the smallest. With Cx = 80, showing step 20 gives Xc = 6400 / 60 = 106 and Left = 26
// for a width of 160. The clamps keep the window inside the picture, and the divisors never fall
// below 40.
void TVekScene::ZoomStep(bool Showing, int32_t I) {
  TPoint Centre{160, 120};
  if (TShellContext* Context = ShellContext(); Context && Context->SceneNumber() == 0)
    Centre = Context->PartyScreenPosition();
  const int32_t Cx = Centre.X, Cy = Centre.Y;
  TNimbraBoard& Screen = ScreenBoard();
  if (Showing) {
    const int32_t Xc = (2 * Cx * (40 - I) + 160 * I) / (80 - I);
    const int32_t Yc = (2 * (Cy - 8) * (40 - I) + 120 * I) / (80 - I);
    const int32_t Left = ClampMinFirst(Xc - 4 * I, 0, 320 - 8 * I);
    const int32_t Top = ClampMinFirst(Yc - 3 * I, 0, 240 - 6 * I);
    StretchBoard(Screen, NewScreen, Left, Top, 8 * I, 6 * I);
  } else {
    const int32_t Xc = (2 * Cx * I + 160 * (40 - I)) / (I + 40);
    const int32_t Yc = (2 * (Cy - 8) * I + 120 * (40 - I)) / (I + 40);
    const int32_t Left = ClampMinFirst(Xc - 160 + 4 * I, 0, 8 * I);
    const int32_t Top = ClampMinFirst(Yc - 120 + 3 * I, 0, 6 * I);
    StretchBoard(Screen, OldScreen, Left, Top, 320 - 8 * I, 240 - 6 * I);
  }
}

void TVekScene::DrawMosaicStep(const TNimbraBoard& Board, int32_t S) {
  if (S <= 0) return;
  TNimbraBoard& Screen = ScreenBoard();
  // Kept as it is: the offset is drawn only on composed frames, so replays depend on the lag as before.
  const int32_t Off = Random(S) + S / 2;
  // All pixels of a cell take one source column. With S = 10 and Off = 7, columns 3 to 12 all show
  // column 5, while columns 0 to 2 get -5, clamped to 0.
  std::array<int32_t, ScreenW> Columns{};
  for (int32_t X = 0; X < ScreenW; ++X)
    Columns[size_t(X)] = ClampMinFirst(S * ((X + Off) / S) - S / 2, 0, ScreenW - 1);
  for (int32_t Y = 0; Y < ScreenH; ++Y) {
    const uint16_t* Src = Board.ScanLine(ClampMinFirst(S * ((Y + Off) / S) - S / 2, 0, ScreenH - 1));
    uint16_t* Dst = Screen.ScanLine(Y);
    for (int32_t X = 0; X < ScreenW; ++X) Dst[X] = Src[Columns[size_t(X)]];
  }
}

void TVekScene::DrawWaveStep(const TNimbraBoard& Board, int32_t A) {
  TNimbraBoard& Screen = ScreenBoard();
  for (int32_t Y = 0; Y < ScreenH; ++Y) {
    // The index advances 8 per row and wraps at 256, so the wave repeats every 32 rows; each step
    // of A shifts it by a further two rows as well as changing its width.
    const uint8_t Index = uint8_t((16 * A + Y * 256 / 32) & 255);
    const int32_t C = int32_t(std::trunc(Sin256(Index) * 2 * A));
    const uint16_t* Src = Board.ScanLine(Y);
    uint16_t* Dst = Screen.ScanLine(Y);
    for (int32_t X = 0; X < ScreenW; ++X) {
      const int32_t Sx = X + C;
      // Pixels that would come from beyond the left or right edge are set to 0.
      Dst[X] = Sx >= 0 && Sx < ScreenW ? Src[Sx] : 0;
    }
  }
}

void TVekScene::CrossFade() {
  for (int32_t I = 0; I < Steps; ++I) {
    if (DisplayKeepsUp()) {
      // E runs from 0 to 256 over steps 0 to 40, so the first blend is exactly the old picture and
      // the last exactly the new one. Step 13 gives E = 83, an old weight of 173.
      const uint32_t E = uint32_t(32 * I / 5);
      Blend565(ScreenBoard(), OldScreen, NewScreen, 256 - E);
      PresentScreen();
    }
    WaitForFrame();
  }
  FlushInput();
}

} // namespace fbw
