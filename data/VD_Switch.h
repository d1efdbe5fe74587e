// The names of the game's switches as the database holds them (the debug scene
// shows them): one record per switch id, its name only.
#pragma once
#include "data/Catalog.h"
#include "resources/StringTable.h"

namespace fbw {

class TVekSwitchItem : public TCatalogItem {
public:
  explicit TVekSwitchItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  void Clear() override { Name.clear(); }
};

class TVekSwitch : public TCatalogOf<TVekSwitchItem> {
public:
  TVekSwitch() : TCatalogOf(SMissingSwitch) {}
};

} // namespace fbw
