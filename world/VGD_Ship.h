// One of the three vehicles (1 boat, 2 ship, 3 airship): save sections 105
// to 107. So far only what the runtime-state root needs: a record of its
// kind that keeps its saved fields.
#pragma once
#include "data/Catalog.h"
#include "world/VGD_KeptFields.h"

namespace fbw {

class TVekgShip : public TCatalogBaseItem {
public:
  explicit TVekgShip(int32_t AKind) : Kind(AKind) { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override {
    Kept.Bind(FieldId, VarData, ForLoad);
  }
  void Clear() override { Kept.Clear(); }
  void LoadFromStream(TStream &Stream) override {
    TCatalogBaseItem::LoadFromStream(Stream);
    RefreshGraphic();
  }
  // Takes the vehicle's sprite again after a load.
  void RefreshGraphic() {}
  int32_t GetKind() const { return Kind; }

private:
  int32_t Kind;
  TVekgKeptFields Kept;
};

} // namespace fbw
