// TVekGameOverScene: scene 7. It shows the game-over picture until the
// player presses the decision or cancel key, then returns to the title by
// the display's reset, which unwinds to the main loop and restarts it.
// Whoever opens it has already played the game-over music.
#pragma once

#include "media/NimbraSheet.h"
#include "shell/VS_Base.h"

namespace fbw {

class TVekGameOverScene : public TVekScene {
public:
  TVekGameOverScene();
  ~TVekGameOverScene() override;

  void Reset() override;
  void Draw() override;
  // The per-frame step while the scene number is 7.
  void Update();

  bool Shown = false; // the picture is loaded and faded in
  TNimbraSheet Picture;
};

} // namespace fbw
