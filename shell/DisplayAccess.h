// The display component and the input sampler as the shell's drawing and
// blocking sequences use them: the screen board, whether the display keeps
// up (lag below half of MaxLag), present, the frame wait, the input flush
// at the end of a sequence and the key-repeat mask. They reach the game's
// display and input sampler, unless a stand-in display is installed (the
// shell's tests and benchmarks count frames and choose the lag with one).
#pragma once
#include <cstdint>

#include "media/NimbraBoard.h"

namespace fbw {

class TShellDisplay {
public:
  virtual ~TShellDisplay() = default;
  virtual TNimbraBoard& Board() = 0;
  virtual int32_t GetLag() = 0;
  virtual int32_t MaxLag() = 0;
  virtual void Present() = 0;
  virtual void WaitFrame() = 0;
  virtual void Flush() = 0;
  virtual uint32_t Repeated() = 0;
};

// Installs (or, with nullptr, removes) a stand-in; the caller keeps it alive.
void SetShellDisplay(TShellDisplay* Display);

TNimbraBoard& ScreenBoard();
bool DisplayKeepsUp();
void PresentScreen();
void WaitForFrame();
void FlushInput();
// This frame's key-repeat mask (1 down, 2 left, 4 right, 8 up, ...).
uint32_t InputRepeated();

} // namespace fbw
