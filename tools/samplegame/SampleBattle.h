// The sample game's battle field: a meadow east of the town where the
// party meets the slimes and the bats at random, and the meadow backdrop
// the battles of the ground terrain are fought before.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/samplegame/SampleData.h"

namespace fbw {
class TVekDataBase;
class TVekMap;
class TVekMapTree;
} // namespace fbw

namespace fbw::sample {

inline constexpr int32_t MeadowMapId = 8;
// The door in the town's east wall and where it leads.
inline constexpr int32_t TownEastDoorX = 19, TownEastDoorY = 10;
inline constexpr int32_t MeadowEntryX = 1, MeadowEntryY = 7;
// Steps between encounters on the meadow, on average.
inline constexpr int32_t MeadowEncounterSteps = 12;
// And in the cave, where the Bats and the Slime and Bats roost.
inline constexpr int32_t CaveEncounterSteps = 16;

// The backdrop picture and the ground terrain's battle background.
void AddSampleBattleData(const std::filesystem::path &Root, TVekDataBase &D);
// The meadow map, and the door painted in the town's east wall.
void AddSampleMeadow(std::vector<TSampleMap> &Maps);
// The encounters: the Slimes and the Bats on the meadow, the Bats and the
// Slime and Bats in the cave.
void AddSampleEncounters(TVekMapTree &Tree);
// The doors between the town and the meadow.
void AddSampleMeadowDoors(TVekMap &Map);

} // namespace fbw::sample
