// The battle line window (see the header).
#include "shell/VekBattleMessageWindow.h"

#include "media/Exceptions.h"

namespace fbw {

void TVekBattleMessageWindow::Setup() {
  TVekWindow::Setup(0, 0, 320, 32, false);
  for (std::string &Line : Lines)
    Line.clear();
  Refresh();
}

void TVekBattleMessageWindow::SetLine(int32_t Index, const std::string &Text) {
  if (Index < 0 || Index > 3)
    AssertFailure("VS_Battle", 1364);
  Lines[size_t(Index)] = Text;
  Refresh();
}

void TVekBattleMessageWindow::Refresh() {
  TVekWindow::Refresh();
  // Only line 0 lies inside the window; the others are kept for the strikes that clear them.
  for (int32_t I = 0; I < 4; ++I)
    DrawText(8, 8 + 16 * I, Lines[size_t(I)], 0, true);
}

void TVekBattleMessageWindow::Hide() {
  for (std::string &Line : Lines)
    Line.clear();
  TVekWindow::Hide();
}

} // namespace fbw
