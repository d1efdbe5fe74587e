// The party as a character on the map: save section 104. So far only what
// the runtime-state root, the party records and the teleports need: its
// position, direction, vehicle state and the two save counters it stores
// when a game is saved. Every other saved field is kept as read.
#pragma once
#include <cstdint>

#include "data/Catalog.h"
#include "world/VGD_KeptFields.h"

namespace fbw {

class TVekgParty : public TCatalogBaseItem {
public:
  TVekgParty() { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  void Clear() override;
  // The record, then the party's map file is loaded afresh.
  void LoadFromStream(TStream &Stream) override;
  // Stores the current map file's and the database's save counters first.
  void SaveToStream(TStream &Stream) override;

  // Takes the leader's walking graphic again.
  void RefreshSprite() {}
  // Leaves any vehicle at once.
  void LeaveVehicle();
  // Places the party on a map cell.
  void SetPosition(int32_t AMapId, int32_t AX, int32_t AY);
  void SetDirection(uint8_t ADirection) { Direction = ADirection; }
  void SetFacing(uint8_t AFacing) { Facing = AFacing; }
  bool IsFlying() const { return Flying; }
  // The saved map events and map interpreter belong to the map file now loaded.
  bool SavedMapIsCurrent() const;
  // The saved common events belong to the database now loaded.
  bool SavedDatabaseIsCurrent() const;

  int32_t MapId = 0;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t Direction = 2;
  uint8_t Facing = 2;
  bool Flying = false;
  bool Aboard = false;
  int32_t VehicleKind = 0;
  int32_t MapSaveCount = 0;
  int32_t DatabaseSaveCount = 0;

private:
  TVekgKeptFields Kept;
};

} // namespace fbw
