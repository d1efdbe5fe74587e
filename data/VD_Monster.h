// The monster table of the database: each enemy's picture, stats, rewards,
// state and attribute ranks and its action patterns.
#pragma once
#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_ByteArray.h"

namespace fbw {

// Whether a turn count T matches a period A and a first turn B: T equals B
// when A is 0, otherwise T is at least B and T mod A equals B mod A. Used by
// action patterns and battle event triggers; safe for every stored A and B.
bool TurnCountMatches(int32_t T, int32_t A, int32_t B);

// One action pattern of a monster; its Name is not stored.
class TVekMonsterActItem : public TCatalogItem {
public:
  explicit TVekMonsterActItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  // 0 basic action, 1 skill, 2 transform.
  uint8_t ActionKind;
  // 0 attack, 1 double attack, 2 defend, 3 observe the battle, 4 charge up,
  // 5 self-destruct, 6 escape, 7 do nothing.
  uint8_t BasicAction;
  int32_t SkillId;
  int32_t TransformId;
  uint8_t ConditionKind;
  int32_t ConditionA;
  int32_t ConditionB;
  int32_t ConditionSwitch;
  bool SwitchOnFlag;
  int32_t SwitchOnId;
  bool SwitchOffFlag;
  int32_t SwitchOffId;
  int32_t Rating;
};

class TVekMonsterAct : public TCatalogOf<TVekMonsterActItem> {};

// The rank a monster has for a state (attribute) it does not list.
inline constexpr uint8_t MonsterDefaultStateRank = 1;
inline constexpr uint8_t MonsterDefaultAttributeRank = 2;

class TVekMonsterItem : public TCatalogItem {
public:
  explicit TVekMonsterItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;
  // Cuts both rank arrays to what they mean before the record is written.
  void SaveToStream(TStream &Stream) override;

  int32_t GetStateRank(int32_t Id) const { return StateRanks.Get(Id, MonsterDefaultStateRank); }
  int32_t GetAttributeRank(int32_t Id) const { return AttributeRanks.Get(Id, MonsterDefaultAttributeRank); }
  void SetStateRankCount(int32_t N) { StateRanks.SetCount(N, MonsterDefaultStateRank); }
  void SetAttributeRankCount(int32_t N) { AttributeRanks.SetCount(N, MonsterDefaultAttributeRank); }

  std::string PictureName;
  int32_t Hue;
  int32_t MaxHp;
  int32_t MaxSp;
  int32_t Attack;
  int32_t Defence;
  int32_t Mind;
  int32_t Agility;
  bool Transparent;
  int32_t Exp;
  int32_t Gold;
  int32_t DropItem;
  int32_t DropRate;
  bool CriticalHits;
  int32_t CriticalRate;
  bool MissesOften;
  bool Flying;
  TVekByteArray StateRanks;
  TVekByteArray AttributeRanks;
  TVekMonsterAct Actions;
};

class TVekMonster : public TCatalogOf<TVekMonsterItem> {
public:
  TVekMonster();
};

} // namespace fbw
