// Lookups shared by the commands that act on heroes and enemies: a hero by
// id and an enemy by troop index, raising the missing-record text when the
// table itself is not there, and whether the battle scene is running.
#pragma once
#include <cstdint>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "media/Exceptions.h"
#include "resources/StringTable.h"
#include "world/VGD_System.h"

namespace fbw {

inline TVekgPlayerItem &HeroById(int32_t Id) {
  if (!VekgPlayer)
    throw Exception(SMissingHero);
  return *VekgPlayer->GetById(Id);
}

inline TVekgMonsterItem &EnemyAt(int32_t Index) {
  if (!VekgMonster)
    throw Exception(SMissingMonster);
  return *VekgMonster->GetByIndex(Index);
}

inline bool InBattle() { return VekgSystem && VekgSystem->SceneNumber == 2; }

} // namespace fbw
