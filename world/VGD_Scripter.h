// The event interpreters the runtime-state root owns: the map interpreter
// (save section 113) and the battle interpreter (not saved). So far only
// what the root needs: records that keep their saved fields; the map
// interpreter is read only while the map file is the one the save was made
// with, and otherwise stays cleared.
#pragma once
#include "data/Catalog.h"
#include "world/VGD_KeptFields.h"

namespace fbw {

class TVekgBaseScripter : public TCatalogBaseItem {
public:
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override {
    Kept.Bind(FieldId, VarData, ForLoad);
  }
  void Clear() override { Kept.Clear(); }
  bool IsEmpty() const { return Kept.Empty(); }

private:
  TVekgKeptFields Kept;
};

class TVekgScripter : public TVekgBaseScripter {
public:
  TVekgScripter() { Clear(); }
  void LoadFromStream(TStream &Stream) override;
};

class TVekgBattleScripter : public TVekgBaseScripter {
public:
  TVekgBattleScripter() { Clear(); }
};

} // namespace fbw
