// TVekTitleScene: scene 6, the first scene of every run of the main loop.
// On the first title of a program run it shows the start-up logo once; then
// the title picture with the title music and a three-line command window:
// new game, continue (open the load screen) and shutdown.
#pragma once
#include <cstdint>
#include <functional>

#include "media/NimbraSheet.h"
#include "shell/GameWindows.h"
#include "shell/VS_Base.h"

namespace fbw {

class TVekTitleScene : public TVekScene {
public:
  TVekTitleScene();
  ~TVekTitleScene() override;

  void Reset() override;
  void Draw() override;
  // The per-frame step while the scene number is 6.
  void Update();

  bool Shown = false;      // the title screen is built
  bool FirstEntry = false; // entered for the first time since the last Reset
  bool HasSave = false;    // a save slot holds a save (continue is offered)
  TNimbraSheet Picture;    // the logo, then the title picture
  TVekWindow CommandWindow;

  // What the title asks of the scenes it hands over to: the map scene's
  // fade-in after a new game has placed the party, and the save and load
  // scene's load mode before continue opens it. Those scenes fill these in
  // when they join the main form; left empty, the step does nothing.
  std::function<void()> FadeInMap;
  std::function<void()> SetLoadMode;

private:
  void Build();
  void ShowLogoOnce();
  // Fade out by 20, clear and present the screen, Reset, and remember that
  // the title was left.
  void Leave();
  void NewGame();
  void Continue();
  void Shutdown();
};

} // namespace fbw
