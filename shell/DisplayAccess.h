// The display component and the input sampler as the shell's drawing and
// blocking sequences use them: the screen board, whether the display keeps
// up (lag below half of MaxLag), present, the frame wait and the input
// flush at the end of a sequence.
#pragma once
#include <cstdint>

#include "media/NimbraBoard.h"

namespace fbw {

TNimbraBoard& ScreenBoard();
bool DisplayKeepsUp();
void PresentScreen();
void WaitForFrame();
void FlushInput();
// This frame's key-repeat mask of the input sampler (1 down, 2 left, 4 right, 8 up, ...).
uint32_t InputRepeated();

} // namespace fbw
