// TVekCommandWindow2: the battle commands of the hero choosing an action,
// with the row change as its last item; its Update is the hero's command
// input.
#pragma once
#include <cstdint>

#include "shell/GameWindows.h"

namespace fbw {

class TVekCommandWindow2 : public TVekWindow {
public:
  void DrawItem(int32_t AX, int32_t AY, int32_t AIndex) override;
  void Update() override;

  // The database hero id whose commands are shown.
  int32_t HeroId = 0;
};

} // namespace fbw
