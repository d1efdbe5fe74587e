// The battlers the battle's actions reach by index, and the few system
// sounds they play. A party or troop index outside its list, or an empty
// troop, gives no battler: the actions then leave that target out instead
// of reading past the list.
#pragma once
#include <cstdint>
#include <string>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw::battle {

// The pose states the actions give a battler's sprite.
inline constexpr uint8_t PoseItem = 6;
inline constexpr uint8_t PoseHit = 8;
inline constexpr uint8_t PoseDefending = 10;
inline constexpr uint8_t PoseRowChange = 11;
inline constexpr uint8_t PoseStepForward = 12;
inline constexpr uint8_t PoseActionOver = 15;
inline constexpr uint8_t PoseNothing = 17;

inline int32_t PartySize() { return VekgPartyInfo ? VekgPartyInfo->GetMemberCount() : 0; }
inline int32_t TroopSize() { return VekgMonster ? VekgMonster->Count() : 0; }

inline TVekgPlayerItem *PartyMember(int32_t Index) {
  return Index >= 0 && Index < PartySize() ? VekgPartyInfo->GetMember(Index) : nullptr;
}

inline TVekgMonsterItem *TroopMember(int32_t Index) {
  return Index >= 0 && Index < TroopSize() ? VekgMonster->Items(Index) : nullptr;
}

// The battler's place in its side's list; -1 when it is in neither.
inline int32_t PartyIndexOf(const TVekgUnitItem &B) {
  for (int32_t I = 0; I < PartySize(); ++I)
    if (PartyMember(I) == &B)
      return I;
  return -1;
}

inline int32_t TroopIndexOf(const TVekgUnitItem &B) {
  for (int32_t I = 0; I < TroopSize(); ++I)
    if (TroopMember(I) == &B)
      return I;
  return -1;
}

// The battler's index in its own side's list.
inline int32_t IndexOf(const TVekgUnitItem &B) { return B.IsHero() ? PartyIndexOf(B) : TroopIndexOf(B); }

// Fn on each battler an action of target kind Kind reaches: the one at
// Index, or every member of the side in order.
template <class TFn> void ForEachTarget(uint8_t Kind, int32_t Index, TFn Fn) {
  switch (Kind) {
  case atOneHero:
    if (TVekgPlayerItem *T = PartyMember(Index))
      Fn(static_cast<TVekgUnitItem &>(*T));
    break;
  case atAllHeroes:
    for (int32_t I = 0; I < PartySize(); ++I)
      if (TVekgPlayerItem *T = PartyMember(I))
        Fn(static_cast<TVekgUnitItem &>(*T));
    break;
  case atOneEnemy:
    if (TVekgMonsterItem *T = TroopMember(Index))
      Fn(static_cast<TVekgUnitItem &>(*T));
    break;
  case atAllEnemies:
    for (int32_t I = 0; I < TroopSize(); ++I)
      Fn(static_cast<TVekgUnitItem &>(*TroopMember(I)));
    break;
  default:
    break;
  }
}

enum TBattleSound : int32_t {
  sndEnemyDamaged,
  sndHeroDamaged,
  sndEvasion,
  sndEnemyDeath,
  sndEscape,
  sndItemUse,
};

inline void PlayBattleSound(TBattleSound Sound) {
  if (!VekgSystem)
    return;
  switch (Sound) {
  case sndEnemyDamaged:
    VekgSystem->PlaySound(VekgSystem->GetEnemyDamagedSound());
    break;
  case sndHeroDamaged:
    VekgSystem->PlaySound(VekgSystem->GetHeroDamagedSound());
    break;
  case sndEvasion:
    VekgSystem->PlaySound(VekgSystem->GetEvasionSound());
    break;
  case sndEnemyDeath:
    VekgSystem->PlaySound(VekgSystem->GetEnemyDeathSound());
    break;
  case sndEscape:
    VekgSystem->PlaySound(VekgSystem->GetEscapeSound());
    break;
  case sndItemUse:
    VekgSystem->PlaySound(VekgSystem->GetItemUseSound());
    break;
  }
}

} // namespace fbw::battle
