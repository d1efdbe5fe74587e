// The 50 pictures an event can show: save section 103. So far only what the
// runtime-state root needs: the 50 slots, which keep their saved fields.
#pragma once
#include "data/Catalog.h"
#include "world/VGD_KeptFields.h"

namespace fbw {

class TVekgPictureItem : public TCatalogItem {
public:
  explicit TVekgPictureItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override {
    Kept.Bind(FieldId, VarData, ForLoad);
  }
  void Clear() override { Kept.Clear(); }

private:
  TVekgKeptFields Kept;
};

class TVekgPicture : public TCatalogOf<TVekgPictureItem> {
public:
  static constexpr int32_t SlotCount = 50;
  TVekgPicture() { CreateSlots(); }
  // Makes sure the 50 slots exist; pictures already shown stay.
  void CreateSlots() {
    for (int32_t Id = 1; Id <= SlotCount; ++Id)
      GetOrCreate(Id);
  }
  // The list is emptied and given its 50 pictures again, then read.
  void LoadFromStream(TStream &Stream) override {
    TCatalogOf::LoadFromStream(Stream);
    CreateSlots();
  }
};

} // namespace fbw
