// The hero table of the database: one record per hero with names and
// graphics, level range, critical hits, parameter curves, experience curve,
// initial equipment, battle commands, state and attribute ranks and the
// skills learnt by level. Classes share the curves, rank arrays, battle
// commands and learning list declared here.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_ByteArray.h"

namespace fbw {

// Six curves (maximum hit points, maximum skill points, attack, defence,
// mind, agility) of 99 levels each, curve-major.
using TVekParamCurves = std::array<uint16_t, 6 * 99>;
// Battle command ids in window order; the list ends at the first entry
// below 1. The seventh entry is stored but never read.
using TVekBattleCommands = std::array<int32_t, 7>;

// Curves 0 and 2 to 5 at 1 on every level, curve 1 at 0.
void ClearParamCurves(TVekParamCurves &Curves);
// The value of Curve (0 to 5) at Level (1 to 99); 0 outside.
int32_t GetParamCurve(const TVekParamCurves &Curves, int32_t Curve, int32_t Level);
void SetParamCurve(TVekParamCurves &Curves, int32_t Curve, int32_t Level, int32_t Value);
void ClearBattleCommands(TVekBattleCommands &Commands);
// Entry 0 to 5; -1 for any other index.
int32_t GetBattleCommandEntry(const TVekBattleCommands &Commands, int32_t Index);

// The rank a hero or class has for a state or attribute it does not list.
inline constexpr uint8_t DefaultRank = 2;

// A skill learnt on reaching a level.
class TVekPlayerLearningItem : public TCatalogItem {
public:
  explicit TVekPlayerLearningItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  int32_t Level;
  int32_t SkillId;
};

class TVekPlayerLearning : public TCatalogOf<TVekPlayerLearningItem> {};

// What a hero record and a class record have alike, because a class stands
// in for its heroes there: the four hero flags, the parameter and experience
// curves, the battler animation set, the state and attribute ranks and the
// battle commands, with their accessors and the rank cut before writing.
// Each record still binds these fields in its own field list.
class TVekHeroTraitsItem : public TCatalogItem {
public:
  using TCatalogItem::TCatalogItem;
  // Cuts both rank arrays to what they mean before the record is written.
  void SaveToStream(TStream &Stream) override;

  int32_t GetParam(int32_t Curve, int32_t Level) const { return GetParamCurve(Curves, Curve, Level); }
  void SetParam(int32_t Curve, int32_t Level, int32_t Value) { SetParamCurve(Curves, Curve, Level, Value); }
  int32_t GetBattleCommand(int32_t Index) const { return GetBattleCommandEntry(BattleCommands, Index); }
  int32_t GetStateRank(int32_t Id) const { return StateRanks.Get(Id, DefaultRank); }
  int32_t GetAttributeRank(int32_t Id) const { return AttributeRanks.Get(Id, DefaultRank); }
  void SetStateRankCount(int32_t N) { StateRanks.SetCount(N, DefaultRank); }
  void SetAttributeRankCount(int32_t N) { AttributeRanks.SetCount(N, DefaultRank); }

  bool TwoWeapons;
  bool EquipmentLocked;
  bool AiControlled;
  bool StrongDefence;
  TVekParamCurves Curves;
  int32_t ExpBase;
  int32_t ExpExtra;
  int32_t ExpCorrection;
  int32_t BattlerAnimationSet;
  TVekByteArray StateRanks;
  TVekByteArray AttributeRanks;
  TVekBattleCommands BattleCommands;
};

class TVekPlayerItem : public TVekHeroTraitsItem {
public:
  explicit TVekPlayerItem(int32_t AId) : TVekHeroTraitsItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  // Initial equipment of slot 0 to 4; 0 (and nothing changed) outside.
  int32_t GetEquipment(int32_t Slot) const;
  void SetEquipment(int32_t Slot, int32_t ItemId);

  std::string Title;
  std::string SheetName;
  int32_t SheetIndex;
  bool Transparent;
  int32_t InitialLevel;
  int32_t FinalLevel;
  bool CriticalHits;
  int32_t CriticalRate;
  std::string FaceName;
  int32_t FaceIndex;
  std::array<uint16_t, 5> InitialEquipment;
  int32_t UnarmedAnimation;
  int32_t ClassId;
  int32_t Reserved58;
  int32_t BattleX;
  int32_t BattleY;
  TVekPlayerLearning Learning;
  int32_t Reserved64;
  bool Reserved66;
  std::string Reserved67;
};

class TVekPlayer : public TCatalogOf<TVekPlayerItem> {
public:
  TVekPlayer();
};

} // namespace fbw
