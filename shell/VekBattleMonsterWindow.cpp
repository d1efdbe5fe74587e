#include "shell/VekBattleMonsterWindow.h"

namespace fbw {

// placeholder: built by bwindows
void TVekBattleMonsterWindow::Setup() {}
// placeholder: built by bwindows
int32_t TVekBattleMonsterWindow::SelectedEnemy() const { return 0; }
// placeholder: built by bwindows
bool TVekBattleMonsterWindow::SelectedHasConditions() const { return false; }
// placeholder: built by bwindows
void TVekBattleMonsterWindow::DrawConditionStrip() {}
// placeholder: built by bwindows
void TVekBattleMonsterWindow::DrawItem(int32_t AX, int32_t AY, int32_t AIndex) { (void)AX, (void)AY, (void)AIndex; }
// placeholder: built by bwindows
void TVekBattleMonsterWindow::Hide() { TVekWindow::Hide(); }

} // namespace fbw
