// The sample game's enemies: a slime, a bat, an ogre and its enraged form,
// each with action patterns (attacks, skills, defending, charging up,
// a transformation) under the different pattern conditions, their
// pictures in the "Monster" folder, and the troops they are met in: three
// small troops for the field and one boss troop.
#pragma once
#include <cstdint>
#include <filesystem>

namespace fbw {
class TVekDataBase;
} // namespace fbw

namespace fbw::sample {

// Troop ids of the sample game.
enum TSampleTroop : int32_t {
  SlimesTroop = 1,
  BatsTroop = 2,
  SlimeAndBatsTroop = 3,
  BossTroop = 4,
};

// Monster ids of the sample game.
enum TSampleMonster : int32_t {
  SlimeMonster = 1,
  BatMonster = 2,
  OgreMonster = 3,
  EnragedOgreMonster = 4,
};

// Writes the pictures and fills the monster, skill and troop tables; runs
// after the heroes' skills and conditions exist.
void AddSampleMonsters(const std::filesystem::path &Root, TVekDataBase &D);

} // namespace fbw::sample
