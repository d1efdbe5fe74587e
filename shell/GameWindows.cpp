// The window base. The Surface is always rebuilt from the Background and
// the Contents ring by rectangle copies: a cell (background, cursor, item)
// when the cursor moves or blinks, the whole visible strip when a scroll
// slides. Row r of the list lives in ring slot r mod (VisibleRows + 1), so
// a scroll paints only the one row that comes into view.
#include "shell/GameWindows.h"

#include <algorithm>
#include <cstring>

#include "shell/DisplayAccess.h"
#include "shell/ShellContext.h"

namespace fbw {

namespace {

TVekSystemGraphic* SystemGraphic() {
  TShellContext* Context = ShellContext();
  return Context ? Context->SystemGraphic() : nullptr;
}

uint8_t SceneNumber() {
  TShellContext* Context = ShellContext();
  return Context ? Context->SceneNumber() : 255;
}

} // namespace

TVekWindow::TVekWindow() = default;
TVekWindow::~TVekWindow() = default;

void TVekWindow::GetCursorRect(int32_t AIndex, TRect& R) {
  const int32_t Left = (AIndex % Columns) * ColumnWidth + ItemLeft - 4;
  const int32_t Top = (AIndex / Columns - TopRow) * RowHeight + ItemTop;
  R = Bounds(Left, Top, ItemWidth + 8, CursorHeight);
}

void TVekWindow::GetItemRect(int32_t AIndex, TRect& R) {
  const int32_t Left = (AIndex % Columns) * ColumnWidth + ItemLeft - 4;
  const int32_t Top = ((AIndex / Columns) % RingRows()) * RowHeight + ItemTop;
  R = Bounds(Left, Top, ItemWidth + 8, CursorHeight);
}

void TVekWindow::DrawItem(int32_t, int32_t, int32_t) {}
void TVekWindow::UpdateCustomInput() {}

void TVekWindow::Setup(int32_t AX, int32_t AY, int32_t AWidth, int32_t AHeight, bool Animated) {
  TShellContext* Context = ShellContext();
  const uint8_t Scene = SceneNumber();
  X = AX, Y = AY, Width = AWidth, Height = AHeight;
  RowHeight = 16, ItemTop = 8, CursorHeight = 16;
  if (Scene == 2 && Context && Context->CompactBattleWindows()) RowHeight = 15, ItemTop = 3, CursorHeight = 14;
  // A window with no columns is laid out as one column rather than dividing by zero.
  if (Columns <= 0) Columns = 1;
  ColumnWidth = Width / Columns;
  VisibleRows = (Height - 16) / RowHeight;
  ItemLeft = 8;
  ItemWidth = ColumnWidth - 16;
  ItemCount = VisibleRows;
  Index = 0, TopRow = 0;
  ScrollOffset = 0;
  CursorVisible = false, Active = false;
  BlinkCounter = 0, FrameCounter = 0;
  TextTop = 8, TextLineHeight = 16;
  Style = Context ? Context->MessageStyle() : 0;

  Surface.SetSize(Width, Height);
  Background.SetSize(Width, Height);
  TranslucentBack.SetSize(Width, Height);
  Contents.SetSize(Width, Height + RowHeight);
  Surface.Transparent = true;
  // A sheet of the same size keeps its pixels: the window starts from a clean surface all the same.
  Surface.FillRect(Surface.BoundsRect(), 0);

  const bool Translucent = Context && Context->TranslucentWindows() && (Scene == 0 || Scene == 2);
  TVekSystemGraphic* Graphic = SystemGraphic();
  if (Graphic) {
    Surface.Palette = Graphic->SystemSheet.Palette;
    Surface.UpdateLut();
    if (Translucent) Graphic->DrawWindowFrame(Surface, 0, 0, Width, Height);
    else Graphic->DrawWindow(Surface, 0, 0, Width, Height);
  }
  if (Surface.Width() > 0 && Surface.Height() > 0)
    std::memcpy(Background.PixelData(), Surface.PixelData(), size_t(Width) * size_t(Height));
  Contents.FillRect(Contents.BoundsRect(), 0);
  Contents.Transparent = true;

  if (Translucent && Graphic) {
    TranslucentBack.Palette = Graphic->SystemSheet.Palette;
    TranslucentBack.UpdateLut();
    TranslucentBack.Opacity = 160;
    Graphic->DrawWindowBackground(TranslucentBack, 0, 0, Width, Height);
  } else {
    // As freshly made: all index 0, a black table, opaque; also after an
    // earlier translucent set-up of the same size.
    TranslucentBack.Clear();
    TranslucentBack.Transparent = false;
    TranslucentBack.Opacity = 255;
  }
  OpenStep = Animated ? 1 : 8;
  if (CloseStep == 1) CloseStep = 0; // a Close in this very frame is cancelled
}

void TVekWindow::SetupAndRefresh(int32_t AX, int32_t AY, int32_t AWidth, int32_t AHeight, bool Animated) {
  Setup(AX, AY, AWidth, AHeight, Animated);
  Refresh();
}

void TVekWindow::Refresh() {
  Surface.CopyRect(0, 0, Background, Background.BoundsRect());
  Contents.FillRect(Contents.BoundsRect(), 0);
  for (int32_t Cell = 0; Cell < VisibleRows * Columns; ++Cell) {
    const int32_t I = TopRow * Columns + Cell;
    if (I < ItemCount) {
      TRect R;
      GetItemRect(I, R);
      DrawItem(R.Left + 4, R.Top, I);
    }
    DrawCell(I, false);
  }
}

void TVekWindow::DrawCell(int32_t AIndex, bool WithCursor) {
  TRect C, Ring;
  GetCursorRect(AIndex, C);
  Surface.CopyRect(C.Left, C.Top, Background, C);
  if (CursorVisible && WithCursor)
    if (TVekSystemGraphic* Graphic = SystemGraphic())
      Graphic->DrawCursor(Surface, C, Active ? (BlinkCounter / 10) % 2 : 1);
  GetItemRect(AIndex, Ring);
  Surface.CopyRect(C.Left, C.Top, Contents, Ring); // index 0 skipped: the text stays over the cursor
}

void TVekWindow::DrawText(int32_t AX, int32_t AY, std::string_view Text, TSystemColor Color, bool Immediate) {
  TVekSystemGraphic* Graphic = SystemGraphic();
  if (!Graphic) return;
  Graphic->DrawText(Contents, AX, AY, Text, Color);
  if (Immediate && TopRow == 0)
    Surface.CopyRect(AX, AY + 2, Contents, Bounds(AX, AY + 2, int32_t(6 * Text.size() + 1), 13));
}

void TVekWindow::UpdateCursorInput() {
  const uint32_t Keys = InputRepeated();
  const bool Down = Keys & 1, Left = Keys & 2, Right = Keys & 4, Up = Keys & 8;
  if (Columns == 1 && CustomInput) {
    UpdateCustomInput();
  } else if (Columns == 1) {
    if (ItemCount > VisibleRows) {
      if (Down) Index = std::min(ItemCount - 1, Index + 1);
      if (Up) Index = std::max(0, Index - 1);
    } else if (ItemCount > 0) { // a list with no items keeps Index 0 and never divides
      if (Down) Index = (Index + 1) % ItemCount;
      if (Up) Index = (Index + ItemCount - 1) % ItemCount;
    }
  } else {
    // Down, up, right, left in this order: keys held together act one after another.
    if (Down && (Index < ItemCount - Columns || (TopRow + VisibleRows) * Columns < ItemCount))
      Index = std::min(ItemCount - 1, Index + Columns);
    if (Up && Index >= Columns) Index = std::max(0, Index - Columns);
    if (Right) Index = std::min(ItemCount - 1, Index + 1);
    if (Left) Index = std::max(0, Index - 1);
  }
  if (Index < 0) Index = 0;
  if (Index < TopRow * Columns) ScrollUp();
  if (Index >= (TopRow + VisibleRows) * Columns) ScrollDown();
}

void TVekWindow::ScrollDown() {
  for (int32_t C = 0; C < Columns; ++C) {
    const int32_t I = (TopRow + VisibleRows) * Columns + C;
    TRect R;
    GetItemRect(I, R);
    Contents.FillRect(R, 0);
    if (I < ItemCount) DrawItem(R.Left + 4, R.Top, I);
  }
  ++TopRow;
  ScrollOffset = -RowHeight;
}

void TVekWindow::ScrollUp() {
  for (int32_t C = 0; C < Columns; ++C) {
    const int32_t I = (TopRow - 1) * Columns + C;
    TRect R;
    GetItemRect(I, R);
    Contents.FillRect(R, 0);
    if (I >= 0 && I < ItemCount) DrawItem(R.Left + 4, R.Top, I);
  }
  --TopRow;
  ScrollOffset = RowHeight;
}

void TVekWindow::ComposeContents() {
  Surface.CopyRect(0, 0, Background, Background.BoundsRect());
  const int32_t Strip = VisibleRows * RowHeight;
  if (Strip <= 0) return;
  const int32_t RingStart = ItemTop, RingLength = RingRows() * RowHeight, RingEnd = RingStart + RingLength;
  int32_t Start = RingStart + (TopRow % RingRows()) * RowHeight + ScrollOffset;
  // A slide that starts above the ring's first slot continues from its last,
  // so the row leaving the view slides out instead of vanishing.
  if (Start < RingStart) Start += RingLength;
  const int32_t First = std::min(Strip, RingEnd - Start);
  if (First > 0) Surface.CopyRect(0, ItemTop, Contents, Bounds(0, Start, Width, First));
  const int32_t Rest = Strip - std::max(First, int32_t(0));
  if (Rest > 0) Surface.CopyRect(0, ItemTop + std::max(First, int32_t(0)), Contents, Bounds(0, RingStart, Width, Rest));
}

void TVekWindow::Update() {
  ++FrameCounter;
  // A closing runs to its end first, also after a new Setup: the squash of a reopened window starts from it.
  if (CloseStep >= 1 && CloseStep <= 8) ++CloseStep;
  else if (OpenStep >= 1 && OpenStep <= 7) ++OpenStep;
  if (CloseStep >= 8) {
    if (OpenStep == 0) Hide();
    CloseStep = 0;
  }
  if (!IsReady() || !CursorVisible) return;
  if (ScrollOffset == 0) {
    if (Active) {
      const int32_t Old = Index;
      UpdateCursorInput();
      if (Index != Old) {
        if (TShellContext* Context = ShellContext()) Context->PlayCursorSound();
        DrawCell(Old, false);
        BlinkCounter = 0;
      }
    }
    if (BlinkCounter % 10 == 0) DrawCell(Index, true);
    ++BlinkCounter;
  }
  if (ScrollOffset != 0) {
    ScrollOffset = ScrollOffset > 0 ? std::max(0, ScrollOffset - 4) : std::min(0, ScrollOffset + 4);
    if (ScrollOffset == 0) {
      ComposeContents();
      BlinkCounter = 0;
      DrawCell(Index, false);
    }
  }
}

int32_t TVekWindow::SquashHeight() const {
  // Whole sevenths of half the height, in integers: f = n / 14 of Height.
  int32_t Fourteenths;
  if (CloseStep == 8) Fourteenths = 7;
  else if (CloseStep >= 1 && CloseStep <= 7) Fourteenths = CloseStep;
  else if (OpenStep >= 1) Fourteenths = 8 - OpenStep;
  else Fourteenths = 7;
  return int32_t(int64_t(Height) * Fourteenths / 14);
}

void TVekWindow::Draw() { DrawOnto(ScreenBoard()); }

void TVekWindow::DrawOnto(TNimbraBoard& Board) {
  if (!IsVisible()) return;
  if (ScrollOffset != 0) ComposeContents();
  const int32_t S = SquashHeight();
  const TRect Dest = Rect(X, Y + S, X + Width, Y + Height - S);
  if (Style == 0) Board.StretchDraw(Dest, TranslucentBack, TranslucentBack.BoundsRect());
  Board.StretchDraw(Dest, Surface, Surface.BoundsRect());
  if ((FrameCounter / 20) % 2 == 0)
    if (TVekSystemGraphic* Graphic = SystemGraphic()) {
      if (TopRow > 0) Graphic->DrawUpArrow(Board, X + Width / 2 - 8, Y);
      if ((TopRow + VisibleRows) * Columns < ItemCount) Graphic->DrawDownArrow(Board, X + Width / 2 - 8, Y + Height - 8);
    }
}

void TVekWindow::SetIndex(int32_t AIndex) {
  DrawCell(Index, false);
  Index = std::max(0, std::min(AIndex, ItemCount - 1));
  if (Index < TopRow * Columns) SetTopRow(Index / Columns);
  if (Index >= (TopRow + VisibleRows) * Columns) SetTopRow(Index / Columns - VisibleRows + 1);
}

void TVekWindow::SetTopRow(int32_t Row) {
  TopRow = Row;
  Refresh();
}

void TVekWindow::SetCursorVisible(bool Value) {
  CursorVisible = Value;
  if (!Value) Active = false;
  BlinkCounter = 0;
  DrawCell(Index, true);
}

void TVekWindow::SetActive(bool Value) {
  Active = Value;
  if (Value) CursorVisible = true;
  BlinkCounter = 0;
  DrawCell(Index, true);
}

void TVekWindow::Close() {
  if (!IsVisible()) return;
  Refresh();
  SetCursorVisible(false);
  OpenStep = 0;
  CloseStep = 1;
}

void TVekWindow::Hide() {
  SetCursorVisible(false);
  OpenStep = 0, CloseStep = 0;
  Surface.FreePixels();
  Background.FreePixels();
  Contents.FreePixels();
  TranslucentBack.FreePixels();
}

} // namespace fbw
