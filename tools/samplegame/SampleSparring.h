// The sample game's sparring master in the town square: he offers a
// practice bout, and a yes leaves every member of the party 25 HP down (never
// below 1), so a potion from the chest or the Heal skill from the menu has
// something to mend.
#pragma once
#include <cstdint>

namespace fbw {
class TVekMap;
} // namespace fbw

namespace fbw::sample {

// Where he stands on the town map.
inline constexpr int32_t SparringX = 5, SparringY = 10;
// The HP each member loses in a bout.
inline constexpr int32_t SparringDamage = 25;

// The sparring master, on the town map only.
void AddSampleSparring(TVekMap &Map);

} // namespace fbw::sample
