// The skill table of the database: the skills heroes learn and enemies use.
// Normal skills damage, heal, change battle values and states; special
// skills teleport, escape or turn a switch on.
#pragma once
#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_Battle.h"
#include "data/VD_ByteArray.h"
#include "data/VD_System.h"

namespace fbw {

class TVekSkillItem : public TCatalogItem {
public:
  explicit TVekSkillItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;
  // Cuts the state and attribute arrays to what they mean before writing.
  void SaveToStream(TStream &Stream) override;

  // Type 0, or any type above 3 (a normal skill listed in a skill subset).
  bool IsNormalType() const { return SkillType == 0 || SkillType > 3; }
  // Non-zero when the state (attribute) of a 1-based id is listed; 0 outside the array.
  int32_t GetState(int32_t StateId) const { return States.Get(StateId, 0); }
  int32_t GetAttribute(int32_t AttributeId) const { return Attributes.Get(AttributeId, 0); }
  void SetStateCount(int32_t N) { States.SetCount(N, 0); }
  void SetAttributeCount(int32_t N) { Attributes.SetCount(N, 0); }

  // Power before attributes: the base power and the user's influences,
  // less the target's defence and mind for a skill aimed at enemies that
  // does not ignore them; never below 0.
  int32_t BasePowerAgainst(int32_t UserAttack, int32_t UserMind, int32_t TargetDefence,
                           int32_t TargetMind) const;
  // The power spread by Variance: for a result above 0 and a variance above
  // 0, h = max(1, result * Variance / 10) and the result moves by a draw of
  // 0 to h less h / 2.
  int32_t ApplyVariance(int32_t Power) const;
  // Skill points the skill costs a user with MaxSp maximum skill points.
  int32_t SpCostFor(int32_t MaxSp) const;

  std::string Description;
  std::string UseMessage1;
  std::string UseMessage2;
  int32_t FailureKind;
  uint8_t SkillType;
  int32_t SpPercentMode;
  int32_t SpPercent;
  int32_t SpCost;
  uint8_t Scope;
  int32_t SwitchId;
  int32_t BattleAnimation;
  TVekSound Sound;
  bool UsableOnMap;
  bool UsableInBattle;
  int32_t ReverseStates;
  int32_t AttackInfluence;
  int32_t MindInfluence;
  int32_t Variance;
  int32_t BasePower;
  int32_t SuccessRate;
  bool AffectsHp;
  bool AffectsSp;
  bool AffectsAttack;
  bool AffectsDefence;
  bool AffectsMind;
  bool AffectsAgility;
  bool Absorb;
  bool IgnoreDefence;
  bool Reserved39;
  TVekByteArray States;
  TVekByteArray Attributes;
  bool LowersAttributeResistance;
  int32_t Reserved49;
  TVekCBAData BattlerAnimations;
};

class TVekSkill : public TCatalogOf<TVekSkillItem> {
public:
  TVekSkill();
};

} // namespace fbw
