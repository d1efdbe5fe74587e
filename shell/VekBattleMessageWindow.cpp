#include "shell/VekBattleMessageWindow.h"

namespace fbw {

// placeholder: built by bwindows
void TVekBattleMessageWindow::Setup() {}
// placeholder: built by bwindows
void TVekBattleMessageWindow::SetLine(int32_t Index, const std::string &Text) { (void)Index, (void)Text; }
// placeholder: built by bwindows
void TVekBattleMessageWindow::Refresh() {}
// placeholder: built by bwindows
void TVekBattleMessageWindow::Hide() { TVekWindow::Hide(); }

} // namespace fbw
