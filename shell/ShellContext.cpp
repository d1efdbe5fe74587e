// Holder of the installed shell context. Until the system state installs
// itself, a stand-in answers: the main loop's scene number, the party at
// the screen's centre, window style 0, no battle layout changes, no system
// graphic and no cursor sound.
#include "shell/ShellContext.h"

#include "shell/GameParts.h"

namespace fbw {

namespace {

class MainLoopContext final : public TShellContext {
public:
  uint8_t SceneNumber() const override { return CurrentSceneNumber(); }
  TPoint PartyScreenPosition() const override { return {160, 120}; }
  int32_t MessageStyle() const override { return 0; }
  bool CompactBattleWindows() const override { return false; }
  bool TranslucentWindows() const override { return false; }
  TVekSystemGraphic* SystemGraphic() const override { return nullptr; }
  void PlayCursorSound() override {}
};

TShellContext* Installed = nullptr;

} // namespace

TShellContext* ShellContext() {
  static MainLoopContext Default;
  return Installed ? Installed : &Default;
}
void SetShellContext(TShellContext* Context) { Installed = Context; }

} // namespace fbw
