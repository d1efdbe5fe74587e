// TVekGoldWindow: the small window that shows the party's gold and the
// currency word. The amount shows only while the window is fully open: it
// appears when the opening ends and vanishes as soon as a close begins.
#pragma once
#include "shell/GameWindows.h"

namespace fbw {

class TVekGoldWindow : public TVekWindow {
public:
  void Refresh() override;
  void Update() override;
};

} // namespace fbw
