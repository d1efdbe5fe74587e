// The state table of the database: the conditions a battler can hold, with
// their priority, restrictions, stat changes, recovery rules, effects per
// turn and per step, and messages. State id 1 is the state of a battler at
// 0 hit points and has initial values of its own.
#pragma once
#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace fbw {

class TVekStatusItem : public TCatalogItem {
public:
  explicit TVekStatusItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;
  // State 1 forgets its two battle messages after every load.
  void LoadFromStream(TStream &Stream) override;

  // The infliction chance in percent against a battler of rank 0 to 4; 0 for any other rank.
  int32_t GetChance(int32_t Rank) const;
  // The chance in percent that an attack's Chance puts this state on a
  // battler of Rank who does not hold it yet and whose armour resists it by
  // Resistance percent: Chance * GetChance(Rank) / 100 * (100 - Resistance) / 100.
  int32_t InflictionChance(int32_t Chance, int32_t Rank, int32_t Resistance) const;

  uint8_t Persistence;
  int32_t Color;
  int32_t Priority;
  uint8_t Restriction;
  int32_t ChanceA;
  int32_t ChanceB;
  int32_t ChanceC;
  int32_t ChanceD;
  int32_t ChanceE;
  int32_t HoldTurns;
  int32_t RecoveryChance;
  int32_t DamageRecovery;
  int32_t StatMode;
  bool AffectsAttack;
  bool AffectsDefence;
  bool AffectsMind;
  bool AffectsAgility;
  int32_t HitRate;
  bool AvoidsAttacks;
  bool ReflectsSkills;
  bool EquipmentLocked;
  int32_t BattlerPose;
  bool LimitAttackSkills;
  int32_t AttackSkillLimit;
  bool LimitMindSkills;
  int32_t MindSkillLimit;
  int32_t HpEffectMode;
  int32_t SpEffectMode;
  std::string HeroMessage;
  std::string EnemyMessage;
  std::string AlreadyMessage;
  std::string TurnMessage;
  std::string RecoveryMessage;
  int32_t HpTurnPercent;
  int32_t HpTurnPoints;
  int32_t HpStepInterval;
  int32_t HpStepPoints;
  int32_t SpTurnPercent;
  int32_t SpTurnPoints;
  int32_t SpStepInterval;
  int32_t SpStepPoints;
};

class TVekStatus : public TCatalogOf<TVekStatusItem> {
public:
  TVekStatus();
};

} // namespace fbw
