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

class TVekJobItem : public TVekHeroTraitsItem {
public:
  explicit TVekJobItem(int32_t AId) : TVekHeroTraitsItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  std::string Reserved2;
  TVekJobLearning Learning;
};

class TVekJob : public TCatalogOf<TVekJobItem> {
public:
  TVekJob();
};

} // namespace fbw
