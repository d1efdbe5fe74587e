// The sample game's event scripts: a steward on the start map whose
// autorun page, the first time the map is shown, sets variables, switches,
// the gold, the items and timer 1, then turns switch 1 on, which gives the
// steward a quiet second page. The values it leaves are listed here so that
// checks of a run can read them back from a saved state.
#pragma once
#include <cstdint>

namespace fbw {
class TVekDataBase;
class TVekMap;
} // namespace fbw

namespace fbw::sample {

// Where the steward stands on the start map (below the characters, unseen).
inline constexpr int32_t StewardX = 1, StewardY = 13;
// The two items the steward hands out.
inline constexpr int32_t PotionId = 1, EtherId = 2;

// The items the steward hands out.
void AddSampleItems(TVekDataBase &D);
// The steward, on the start map only.
void AddSampleEvents(TVekMap &Map);

} // namespace fbw::sample
