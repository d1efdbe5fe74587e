// Routes the shell's display and input calls to the installed stand-in, or
// to the game's display component and input sampler.
#include "shell/DisplayAccess.h"

#include <stdexcept>

namespace fbw {

namespace {
TShellDisplay* StandIn = nullptr;

TShellDisplay& Current() {
  if (!StandIn) throw std::logic_error("no display for the shell");
  return *StandIn;
}
} // namespace

void SetShellDisplay(TShellDisplay* Display) { StandIn = Display; }

TNimbraBoard& ScreenBoard() { return Current().Board(); }
bool DisplayKeepsUp() {
  TShellDisplay& D = Current();
  return D.GetLag() < D.MaxLag() / 2;
}
void PresentScreen() { Current().Present(); }
void WaitForFrame() { Current().WaitFrame(); }
void FlushInput() { Current().Flush(); }
uint32_t InputRepeated() { return Current().Repeated(); }

} // namespace fbw
