/*
 * Keeps the places the party can be sent to, one entry per map id, plus the escape point under id
 * 0, and carries out the move to an entry. Loading, resetting and removing all take care that
 * entry 0 exists, because GetEscapePoint fetches it by position. Execute works on the global
 * party, system state and map, which have to exist by then.
 */
#include "world/VGD_Teleport.h"

#include <vector>

#include "data/VD_MapTree.h"
#include "media/Exceptions.h"
#include "world/SaveData.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_System.h"

namespace fbw {

TVekgTeleportItem::TVekgTeleportItem(int32_t Id) : TCatalogItem(Id) {
  Clear();
}

void TVekgTeleportItem::GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) {
  (void)ForLoad;
  switch (FieldId) {
  case 1:
    VarData.BindInteger("MapId", &MapId, 0);
    break;
  case 2:
    VarData.BindInteger("X", &X, 0);
    break;
  case 3:
    VarData.BindInteger("Y", &Y, 0);
    break;
  case 4:
    VarData.BindBoolean("TurnSwitchOn", &TurnSwitchOn, false);
    break;
  case 5:
    VarData.BindInteger("SwitchId", &SwitchId, 0);
    break;
  default:
    break;
  }
}

void TVekgTeleportItem::Clear() {
  MapId = X = Y = SwitchId = 0;
  TurnSwitchOn = false;
}

void TVekgTeleportItem::Execute() {
  // Done first, so the party is no longer in a vehicle when its position changes.
  VekgParty->LeaveVehicle();
  int32_t Target = MapId;
  // An area is no map of its own: the party lands on the area's parent map.
  if (VekgSaveData && VekgSaveData->MapTree) {
    // If entry 12 is an area whose parent is 5, the party goes to map 5 with the same X and Y. An
    // id not found in the tree is used as it is.
    if (auto *Entry = VekgSaveData->MapTree->FindById(MapId); Entry && Entry->IsArea())
      Target = Entry->ParentId;
  }
  VekgParty->SetPosition(Target, X, Y);
  VekgParty->SetDirection(2);
  VekgParty->SetFacing(2);
  if (TurnSwitchOn)
    VekgSystem->SetSwitch(SwitchId, 1);
  // Comes after the switch is set, so that the pages are chosen with its new value.
  VekgMap->RefreshPages();
}

TVekgTeleport::TVekgTeleport() {
  Reset();
}

void TVekgTeleport::Reset() {
  Clear();
  // Created right after the Clear, it is the first entry, where GetEscapePoint looks.
  GetOrCreate(0);
}

void TVekgTeleport::LoadFromStream(TStream &Stream) {
  TCatalog::LoadFromStream(Stream);
  // A record stored without entry 0 would otherwise leave the escape point missing.
  GetOrCreate(0);
}

TVekgTeleportItem *TVekgTeleport::GetEscapePoint() {
  return GetByIndex(0);
}

TVekgTeleportItem *TVekgTeleport::GetByIndex(int32_t Index) {
  // A negative index is turned into nullptr here and so ends in the assertion like a missing
  // entry.
  TVekgTeleportItem *Item = Index < 0 ? nullptr : Items(Index);
  if (!Item)
    AssertFailure("VGD_Teleport", 169);
  return Item;
}

TVekgTeleportItem *TVekgTeleport::GetById(int32_t Id) {
  TVekgTeleportItem *Item = FindById(Id);
  if (!Item)
    AssertFailure("VGD_Teleport", 176);
  return Item;
}

void TVekgTeleport::SetDestination(int32_t Id, int32_t X, int32_t Y, bool TurnSwitchOn, int32_t SwitchId) {
  TVekgTeleportItem *Item = GetOrCreate(Id);
  // The map id serves as the entry's id too, so a map has one destination and setting it again
  // replaces the old place.
  Item->MapId = Id;
  Item->X = X;
  Item->Y = Y;
  Item->TurnSwitchOn = TurnSwitchOn;
  Item->SwitchId = SwitchId;
}

// Unlike the list's own delete, the other entries keep their ids: they are
// map ids, not positions. The escape destination (entry 0) is no teleport
// destination and always stays, so the escape skill never reads another entry.
void TVekgTeleport::RemoveDestination(int32_t Id) {
  if (Id == 0 || !FindById(Id))
    return;
  struct TKept {
    int32_t Id, MapId, X, Y, SwitchId;
    bool TurnSwitchOn;
  };
  // The values are copied out because the Clear below empties the whole list.
  std::vector<TKept> Kept;
  bool Removed = false;
  for (int32_t I = 0; I < Count(); ++I) {
    TVekgTeleportItem *Item = Items(I);
    if (!Removed && Item->Id == Id) {
      Removed = true;
      continue;
    }
    // Follows the field order of TKept, where SwitchId stands before TurnSwitchOn.
    Kept.push_back({Item->Id, Item->MapId, Item->X, Item->Y, Item->SwitchId, Item->TurnSwitchOn});
  }
  Clear();
  for (const TKept &K : Kept) {
    // Each entry returns under its own id: removing 5 from 0, 3, 5, 9 leaves 0, 3, 9.
    TVekgTeleportItem *Item = GetOrCreate(K.Id);
    Item->MapId = K.MapId;
    Item->X = K.X;
    Item->Y = K.Y;
    Item->SwitchId = K.SwitchId;
    Item->TurnSwitchOn = K.TurnSwitchOn;
  }
}

} // namespace fbw
