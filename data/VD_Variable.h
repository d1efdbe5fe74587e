// The names of the game's variables as the database holds them (the debug scene
// shows them): one record per variable id, its name only.
#pragma once
#include "data/Catalog.h"
#include "resources/StringTable.h"

namespace fbw {

class TVekVariableItem : public TCatalogItem {
public:
  explicit TVekVariableItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  void Clear() override { Name.clear(); }
};

class TVekVariable : public TCatalogOf<TVekVariableItem> {
public:
  TVekVariable() : TCatalogOf(SMissingVariable) {}
};

} // namespace fbw
