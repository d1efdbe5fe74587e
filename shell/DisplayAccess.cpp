// Routes the shell's display and input calls to the installed stand-in, or
// to the game's display component and input sampler.
#include "shell/DisplayAccess.h"

#include "shell/GameMain.h"

namespace fbw {

namespace {

TShellDisplay* StandIn = nullptr;

// The main form's display component and input sampler.
class GameDisplayRoute final : public TShellDisplay {
public:
  TNimbraBoard& Board() override { return GameDisplay->Board(); }
  int32_t GetLag() override { return GameDisplay->GetLag(); }
  int32_t MaxLag() override { return GameDisplay->MaxLag(); }
  void Present() override { GameDisplay->Present(); }
  void WaitFrame() override { GameDisplay->WaitFrame(); }
  void Flush() override {
    if (GameInput) GameInput->Flush();
  }
  uint32_t Repeated() override { return GameInput ? uint32_t(GameInput->Repeated) : 0u; }
};

TShellDisplay& Current() {
  static GameDisplayRoute Game;
  return StandIn ? *StandIn : Game;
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
