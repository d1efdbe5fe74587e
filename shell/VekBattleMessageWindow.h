// TVekBattleMessageWindow: the one-line window at the top of the battle
// that names the action being taken. It holds four lines; only line 0 lies
// inside the window.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "shell/GameWindows.h"

namespace fbw {

class TVekBattleMessageWindow : public TVekWindow {
public:
  using TVekWindow::Setup;
  // At (0, 0, 320, 32) with the four lines empty.
  void Setup();
  // Index 0 to 3; another index is an assertion failure.
  void SetLine(int32_t Index, const std::string &Text);
  void Refresh() override;
  void Hide() override;

  std::array<std::string, 4> Lines;
};

} // namespace fbw
