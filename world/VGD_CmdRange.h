// The range of ids that the switch and variable commands change: p0 0 the
// single id p1, p0 1 the ids p1 to p2 (none when p2 < p1), p0 2 the id held
// in variable p1; any other p0 acts as 0.
#pragma once
#include <cstdint>

#include "data/VD_Event.h"
#include "world/VGD_Scripter.h"

namespace fbw {

template <class TAction> void ForEachIdInRange(const TVekEventScriptLine &L, TAction Action) {
  const int32_t Kind = L.GetParam(0);
  if (Kind == 1) {
    // 64-bit counter: a range ending at the largest id still ends.
    for (int64_t Id = L.GetParam(1); Id <= L.GetParam(2); ++Id)
      Action(static_cast<int32_t>(Id));
  } else if (Kind == 2) {
    Action(TVekgBaseScripter::Value(1, L.GetParam(1)));
  } else {
    Action(L.GetParam(1));
  }
}

} // namespace fbw
