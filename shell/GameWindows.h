// TVekWindow: the base of every on-screen window. A window is a framed
// rectangle in the system graphic's skin showing a grid of items with a
// selection cursor; it scrolls row by row with a short slide, opens and
// closes with an 8-step squash, blinks its cursor and scroll arrows, and
// writes text through the system graphic's glyph renderer. Items are painted
// once into a ring buffer of rows (Contents) and copied onto the shown
// picture (Surface) by rectangle copies.
#pragma once
#include <cstdint>
#include <string_view>

#include "media/NimbraSheet.h"
#include "shell/GR_System.h"

namespace fbw {

class TVekWindow {
public:
  TVekWindow();
  virtual ~TVekWindow();
  TVekWindow(const TVekWindow&) = delete;
  TVekWindow& operator=(const TVekWindow&) = delete;

  int32_t Columns = 1;
  TNimbraSheet Surface;    // the window as shown; Transparent
  TNimbraSheet Background; // the empty window (frame and background)
  TNimbraSheet Contents;   // ring buffer of item rows; Transparent
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  int32_t ColumnWidth = 0;
  int32_t RowHeight = 16;
  int32_t VisibleRows = 0;
  int32_t ItemLeft = 8;
  int32_t ItemTop = 8;
  int32_t ItemWidth = 0;
  int32_t CursorHeight = 16;
  int32_t ItemCount = 0;
  int32_t Index = 0;
  int32_t TopRow = 0;
  int32_t ScrollOffset = 0; // a row scroll in progress: +-RowHeight, moving to 0 by 4 a frame
  bool CursorVisible = false;
  bool Active = false;
  int32_t BlinkCounter = 0;
  int32_t OpenStep = 0;  // 1 to 8 while opening, 8 when open
  int32_t CloseStep = 0; // 1 to 8 while closing
  int32_t FrameCounter = 0;
  TNimbraSheet TranslucentBack;
  int32_t TextTop = 8;
  int32_t TextLineHeight = 16;
  int32_t Style = 0;
  bool CustomInput = false;

  virtual void GetCursorRect(int32_t AIndex, TRect& R);
  virtual void GetItemRect(int32_t AIndex, TRect& R);
  // Paints one item into Contents; the base has no items.
  virtual void DrawItem(int32_t AX, int32_t AY, int32_t AIndex);
  virtual void ScrollDown();
  virtual void ScrollUp();
  virtual void UpdateCursorInput();
  virtual void ComposeContents();
  virtual void UpdateCustomInput();
  virtual void Refresh();
  virtual void Hide();
  virtual void Close();
  virtual void Update();
  virtual void Draw();
  virtual void DrawText(int32_t AX, int32_t AY, std::string_view Text, TSystemColor Color, bool Immediate);

  void Setup(int32_t AX, int32_t AY, int32_t AWidth, int32_t AHeight, bool Animated);
  void SetupAndRefresh(int32_t AX, int32_t AY, int32_t AWidth, int32_t AHeight, bool Animated);
  bool IsVisible() const { return Surface.Width() > 0; }
  bool IsReady() const { return IsVisible() && CloseStep == 0 && OpenStep == 8; }
  void DrawCell(int32_t AIndex, bool WithCursor);
  void SetIndex(int32_t AIndex);
  void SetTopRow(int32_t Row);
  void SetCursorVisible(bool Value);
  void SetActive(bool Value);

  // The squash of the opening and closing animation: pixels taken off the
  // top and the bottom of the window as it is drawn now.
  int32_t SquashHeight() const;
  // Draws onto Board instead of the display's screen board.
  void DrawOnto(TNimbraBoard& Board);

protected:
  // Row slots of the ring buffer: VisibleRows + 1, and at least 1 so a window too low for a row never divides by 0.
  int32_t RingRows() const { return VisibleRows + 1 > 0 ? VisibleRows + 1 : 1; }
};

} // namespace fbw
