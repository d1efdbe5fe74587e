// The sample game's steward: an unseen event on the start map whose
// autorun page, the first time the map is shown, sets variables 21 to 30,
// switches 22 to 25, the gold, the items and timer 1, then turns switch 21
// on, which gives the steward a quiet second page. Checks of a run read the
// values back from a saved state.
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
inline constexpr int32_t StewardEtherId = 2, StewardElixirId = 3;
// The first of the variables and switches it sets; switch StewardFirst is its "done" flag.
inline constexpr int32_t StewardFirst = 21;

// The items the steward hands out.
void AddSampleStewardData(TVekDataBase &D);
// The steward, on the start map only.
void AddSampleSteward(TVekMap &Map);

} // namespace fbw::sample
