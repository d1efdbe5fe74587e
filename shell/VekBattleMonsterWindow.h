// TVekBattleMonsterWindow: the enemy target list, the enemies that can be
// aimed at in list order, with a strip at the top naming the conditions of
// the enemy under the cursor.
#pragma once
#include <array>
#include <cstdint>

#include "shell/GameWindows.h"

namespace fbw {

class TVekBattleMonsterWindow : public TVekWindow {
public:
  using TVekWindow::Setup;
  // Lists every present enemy with HP above 0, in the battle layout's geometry.
  void Setup();
  // The troop index under the cursor.
  int32_t SelectedEnemy() const;
  bool SelectedHasConditions() const;
  void DrawConditionStrip();
  void DrawItem(int32_t AX, int32_t AY, int32_t AIndex) override;
  // Hides the condition strip too.
  void Hide() override;

  std::array<int32_t, 10> ListedEnemies{};
  TVekWindow ConditionStrip;
};

} // namespace fbw
