#include "world/VGD_Party.h"

#include "data/DataBaseObj.h"
#include "data/VD_System.h"
#include "world/SaveData.h"
#include "world/VGD_Map.h"

namespace fbw {

void TVekgParty::GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) {
  switch (FieldId) {
  case 11:
    VarData.BindInteger("MapId", &MapId, INT32_MAX);
    break;
  case 12:
    VarData.BindInteger("X", &X, INT32_MAX);
    break;
  case 13:
    VarData.BindInteger("Y", &Y, INT32_MAX);
    break;
  case 21:
    VarData.BindBlock("Direction", &Direction);
    break;
  case 22:
    VarData.BindBlock("Facing", &Facing);
    break;
  case 72:
    VarData.BindBoolean("Flying", &Flying, false);
    break;
  case 102:
    VarData.BindBoolean("Aboard", &Aboard, false);
    break;
  case 103:
    VarData.BindInteger("VehicleKind", &VehicleKind, 0);
    break;
  case 131:
    VarData.BindInteger("MapSaveCount", &MapSaveCount, 0);
    break;
  case 132:
    VarData.BindInteger("DatabaseSaveCount", &DatabaseSaveCount, 0);
    break;
  default:
    Kept.Bind(FieldId, VarData, ForLoad);
    break;
  }
}

void TVekgParty::Clear() {
  MapId = X = Y = 0;
  Direction = Facing = 2;
  Flying = Aboard = false;
  VehicleKind = 0;
  MapSaveCount = DatabaseSaveCount = 0;
  Kept.Clear();
}

void TVekgParty::LoadFromStream(TStream &Stream) {
  TCatalogBaseItem::LoadFromStream(Stream);
  if (VekgMap)
    VekgMap->LoadCurrentMap(true);
}

void TVekgParty::SaveToStream(TStream &Stream) {
  MapSaveCount = VekgMap ? VekgMap->MapFileSaveCounter() : 0;
  DatabaseSaveCount = DbSystem ? DbSystem->SaveCounter : 0;
  TCatalogBaseItem::SaveToStream(Stream);
}

void TVekgParty::LeaveVehicle() {
  Aboard = false;
  Flying = false;
  VehicleKind = 0;
}

void TVekgParty::SetPosition(int32_t AMapId, int32_t AX, int32_t AY) {
  bool MapChanged = AMapId != MapId;
  MapId = AMapId;
  X = AX;
  Y = AY;
  if (MapChanged && VekgMap)
    VekgMap->LoadCurrentMap(true);
}

bool TVekgParty::SavedMapIsCurrent() const {
  return VekgMap && MapSaveCount == VekgMap->MapFileSaveCounter();
}

bool TVekgParty::SavedDatabaseIsCurrent() const {
  return DbSystem && DatabaseSaveCount == DbSystem->SaveCounter;
}

} // namespace fbw
