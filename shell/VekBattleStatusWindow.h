// TVekBattleStatusWindow: the party in battle, a row a hero (name, strongest
// condition, HP and SP) with the active time gauges, laid out by the battle
// layout. The scene owns two: the status window, which also runs the gauges,
// the ready queue and the command opening each frame, and the ally target
// window, which only lets the player pick a hero.
#pragma once
#include <cstdint>

#include "shell/GameWindows.h"

namespace fbw {

class TVekBattleStatusWindow : public TVekWindow {
public:
  using TVekWindow::Setup;
  // The geometry of the battle layout, not animated; rows of the party.
  void Setup();
  void DrawRows();
  // The first ready hero that is alive and acts by itself; -1 none.
  int32_t FirstAutomaticReadyHero() const;
  void UpdateCustomInput() override;
  void Update() override;
  void Draw() override;

  // The player pressed cancel while the gauges ran (layouts 1 and 2).
  bool CancelRequest = false;
  // The party index that last received the cursor flash; -1 none.
  int32_t FlashedIndex = -1;
};

} // namespace fbw
