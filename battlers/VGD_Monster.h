// The enemies of the current troop (not saved). So far only what the
// runtime-state root needs: an empty list that its reset empties again.
#pragma once
#include "data/Catalog.h"

namespace fbw {

class TVekgMonsterItem : public TCatalogItem {
public:
  explicit TVekgMonsterItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  void GetField(int32_t, TCatalogVarData &, bool) override {}
};

class TVekgMonster : public TCatalogOf<TVekgMonsterItem> {
public:
  void Reset() { Clear(); }
};

} // namespace fbw
