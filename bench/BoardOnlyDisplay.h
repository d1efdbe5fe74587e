// A display for the scene benchmarks that only holds the screen board:
// presenting, waiting for a frame and the input cost nothing, so a
// measured frame is the scene's own work.
#pragma once
#include <cstdint>

#include "media/NimbraBoard.h"
#include "shell/DisplayAccess.h"

namespace fbw::bench {

class BoardOnly : public TShellDisplay {
public:
  BoardOnly() { Screen.SetSize(320, 240); }
  TNimbraBoard &Board() override { return Screen; }
  int32_t GetLag() override { return 0; }
  int32_t MaxLag() override { return 20; }
  void Present() override {}
  void WaitFrame() override {}
  void Flush() override {}
  uint32_t Repeated() override { return 0; }
  TNimbraBoard Screen;
};

} // namespace fbw::bench
