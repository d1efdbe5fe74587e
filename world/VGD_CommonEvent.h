// The common events at run time, one entry per database common event: save
// section 114. So far only what the runtime-state root needs: entries that
// keep their saved fields, read only while the database is the one the save
// was made with (otherwise every common event starts idle).
#pragma once
#include "data/Catalog.h"
#include "world/VGD_KeptFields.h"

namespace fbw {

class TVekgCommonEventItem : public TCatalogItem {
public:
  explicit TVekgCommonEventItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override {
    Kept.Bind(FieldId, VarData, ForLoad);
  }
  void Clear() override { Kept.Clear(); }
  bool IsIdle() const { return Kept.Empty(); }

private:
  TVekgKeptFields Kept;
};

class TVekgCommonEvent : public TCatalogOf<TVekgCommonEventItem> {
public:
  TVekgCommonEvent() { Reset(); }
  // One idle entry per database common event.
  void Reset();
  void LoadFromStream(TStream &Stream) override;

private:
  void EnsureEntries();
};

} // namespace fbw
