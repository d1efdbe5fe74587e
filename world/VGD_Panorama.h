// The parallax background behind the map: save section 112 (a record of no
// fields of its own). So far only what the runtime-state root needs.
#pragma once
#include "data/Catalog.h"
#include "world/VGD_KeptFields.h"

namespace fbw {

class TVekgPanorama : public TCatalogBaseItem {
public:
  TVekgPanorama() { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override {
    Kept.Bind(FieldId, VarData, ForLoad);
  }
  void Clear() override { Kept.Clear(); }
  void LoadFromStream(TStream &Stream) override {
    TCatalogBaseItem::LoadFromStream(Stream);
    ReloadImage();
  }
  // Loads the background picture again after a load.
  void ReloadImage() {}

private:
  TVekgKeptFields Kept;
};

} // namespace fbw
