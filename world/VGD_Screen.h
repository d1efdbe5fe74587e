// Screen effects of the map and the battle (tint, flash, shake, weather, map
// animation): save section 102. Only what the runtime-state root needs is
// here so far: a record that keeps its saved fields, and the two hooks that
// a load calls; the effects themselves belong to their own unit's work.
#pragma once
#include "data/Catalog.h"
#include "world/VGD_KeptFields.h"

namespace fbw {

class TVekgScreen : public TCatalogBaseItem {
public:
  TVekgScreen() { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override {
    Kept.Bind(FieldId, VarData, ForLoad);
  }
  void Clear() override { Kept.Clear(); }
  // Called at the end of a full load: restarts a map animation that was running.
  void RestoreAnimation() {}
  // Called after the pictures section was read.
  void SetWeatherPalette() {}

private:
  TVekgKeptFields Kept;
};

} // namespace fbw
