// Drives every drawing operation of the screen board with parameters taken
// from the input bytes (extreme positions, sizes, zooms, angles and
// opacities), so that any read outside a sheet or write outside the board
// shows up under the sanitizers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"

namespace {

// Turns the fuzz bytes into parameters. Past the end Byte gives 0, so an operation begun on the
// last byte still gets all its arguments.
struct Input {
  const uint8_t *Data;
  size_t Size, Pos = 0;
  uint8_t Byte() { return Pos < Size ? Data[Pos++] : 0; }
  int32_t Int() {
    // Mostly small values, sometimes the extremes.
    const uint8_t Kind = Byte();
    if (Kind < 200)
      return int32_t(Kind) - 100;
    // Widening to unsigned before the shift keeps a high top byte from overflowing a signed int.
    if (Kind < 230)
      return int32_t(uint32_t(Byte()) << 24 | uint32_t(Byte()) << 16 | uint32_t(Byte()) << 8 | Byte());
    return Kind & 1 ? INT32_MAX : INT32_MIN;
  }
  double Real() {
    const uint8_t Kind = Byte();
    // Gives 0 to 7.46875 in steps of 1/32; the kinds from 240 up pick an odd value, so 244 gives
    // NAN.
    if (Kind < 240)
      return Kind / 32.0;
    const double Odd[] = {0.0, -1.0, 1e-300, 1e300, NAN, INFINITY, -INFINITY, 1e-9, 65536.0, 0.5};
    return Odd[Kind % 10];
  }
  fbw::TRect Rect() { return fbw::Rect(Int(), Int(), Int(), Int()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  Input In{Data, Size};
  fbw::TNimbraSheet Sheet;
  // Adding 1 after the remainder keeps each side between 1 and 40, so the sheet is never empty.
  Sheet.SetSize(1 + In.Byte() % 40, 1 + In.Byte() % 40);
  for (int32_t Y = 0; Y < Sheet.Height(); ++Y)
    for (int32_t X = 0; X < Sheet.Width(); ++X)
      Sheet.ScanLine(Y)[X] = uint8_t(X * 7 + Y);
  fbw::TNimbraBoard Board, Other;
  Board.SetSize(1 + In.Byte() % 64, 1 + In.Byte() % 64);
  Other.SetSize(1 + In.Byte() % 16, 1 + In.Byte() % 16);
  // Each turn takes at least one byte, so the loop ends with the input. The settings are drawn
  // afresh each turn, and opacity and brightness may be any int32_t.
  while (In.Pos < In.Size) {
    Sheet.Transparent = In.Byte() & 1;
    Sheet.Opacity = In.Int();
    Board.Brightness = In.Int();
    switch (In.Byte() % 8) {
    case 0:
      Board.Draw(In.Int(), In.Int(), Sheet, In.Rect());
      break;
    case 1:
      Board.StretchDraw(In.Rect(), Sheet, In.Rect());
      break;
    case 2:
      Board.DrawZoom(In.Int(), In.Int(), Sheet, In.Rect(), In.Int(), In.Int(), In.Real());
      break;
    case 3:
      Board.DrawRotate(In.Int(), In.Int(), Sheet, In.Rect(), In.Int(), In.Int(), In.Byte(), In.Real());
      break;
    case 4:
      Board.DrawWave(In.Int(), In.Int(), Sheet, In.Rect(), In.Int(), In.Int(), In.Int(), In.Int(), In.Byte(),
                     In.Real());
      break;
    case 5:
      Board.FillRect(In.Rect(), fbw::RGBColor(In.Byte(), In.Byte(), In.Byte()));
      break;
    case 6:
      // An odd byte copies the board onto itself, where source and target can overlap.
      Board.CopyBoard(In.Int(), In.Int(), In.Byte() & 1 ? Board : Other, In.Rect());
      break;
    case 7:
      // The sheet is both source and target, so later turns draw from the changed pixels.
      Sheet.CopyRect(In.Int(), In.Int(), Sheet, In.Rect());
      break;
    }
  }
  return 0;
}
