#include "shell/VekBattleStatusWindow.h"

namespace fbw {

// placeholder: built by bwindows
void TVekBattleStatusWindow::Setup() {}
// placeholder: built by bwindows
void TVekBattleStatusWindow::DrawRows() {}
// placeholder: built by bwindows
int32_t TVekBattleStatusWindow::FirstAutomaticReadyHero() const { return -1; }
// placeholder: built by bwindows
void TVekBattleStatusWindow::UpdateCustomInput() {}
// placeholder: built by bwindows
void TVekBattleStatusWindow::Update() { TVekWindow::Update(); }
// placeholder: built by bwindows
void TVekBattleStatusWindow::Draw() { TVekWindow::Draw(); }

} // namespace fbw
