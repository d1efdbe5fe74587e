// The class table of the database. A hero whose class id is above 0 takes
// its parameter curves, experience curve, ranks, battle commands, battler
// animation set, the four hero flags and the skills learnt by level from its
// class instead of from its hero record.
#pragma once
#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_ByteArray.h"
#include "data/VD_Player.h"

namespace fbw {

// A skill learnt on reaching a level, as for heroes.
class TVekJobLearningItem : public TVekPlayerLearningItem {
public:
  using TVekPlayerLearningItem::TVekPlayerLearningItem;
};

class TVekJobLearning : public TCatalogOf<TVekJobLearningItem> {};

class TVekJobItem : public TCatalogItem {
public:
  explicit TVekJobItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;
  // Cuts both rank arrays to what they mean before the record is written.
  void SaveToStream(TStream &Stream) override;

  int32_t GetParam(int32_t Curve, int32_t Level) const { return GetParamCurve(Curves, Curve, Level); }
  void SetParam(int32_t Curve, int32_t Level, int32_t Value) { SetParamCurve(Curves, Curve, Level, Value); }
  int32_t GetBattleCommand(int32_t Index) const { return GetBattleCommandEntry(BattleCommands, Index); }
  int32_t GetStateRank(int32_t Id) const { return StateRanks.Get(Id, DefaultRank); }
  int32_t GetAttributeRank(int32_t Id) const { return AttributeRanks.Get(Id, DefaultRank); }
  void SetStateRankCount(int32_t N) { StateRanks.SetCount(N, DefaultRank); }
  void SetAttributeRankCount(int32_t N) { AttributeRanks.SetCount(N, DefaultRank); }

  std::string Reserved2;
  bool TwoWeapons;
  bool EquipmentLocked;
  bool AiControlled;
  bool StrongDefence;
  TVekParamCurves Curves;
  int32_t ExpBase;
  int32_t ExpExtra;
  int32_t ExpCorrection;
  int32_t BattlerAnimationSet;
  TVekJobLearning Learning;
  TVekByteArray StateRanks;
  TVekByteArray AttributeRanks;
  TVekBattleCommands BattleCommands;
};

class TVekJob : public TCatalogOf<TVekJobItem> {
public:
  TVekJob();
};

} // namespace fbw
