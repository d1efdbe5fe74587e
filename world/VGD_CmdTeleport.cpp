// Teleport and position commands: teleports to a map cell given outright
// or held in variables, storing the party's position, riding a vehicle,
// a vehicle's graphic and place, and placing and swapping map events.
// Teleports go through the map scene; a parallel interpreter leaves its
// teleport to the end of the map frame, any other carries it out at once.
#include <algorithm>

#include "data/VD_MapTree.h"
#include "scenes/VS_Field.h"
#include "world/SaveData.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_Ship.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

using S_ = TVekgBaseScripter;

int32_t Variable(int32_t Id) {
  return VekgSystem ? VekgSystem->GetVariable(Id) : 0;
}

// An area is no map of its own: a teleport to it lands on the area's parent map.
int32_t LandingMap(int32_t MapId) {
  if (VekgSaveData && VekgSaveData->MapTree)
    if (const TVekMapTreeItem *Entry = VekgSaveData->MapTree->FindById(MapId); Entry && Entry->IsArea())
      return Entry->ParentId;
  return MapId;
}

void Teleport(S_ &S, int32_t MapId, int32_t X, int32_t Y, const TVekEventScriptLine &L) {
  if (!VekgParty)
    return;
  // 0 keep, 1 up, 2 right, 3 down, 4 left.
  const int32_t Facing = L.ParamCount() > 3 ? L.GetParam(3) : 0;
  MapId = LandingMap(MapId);
  if (!VekFieldScene) {
    // Without a map scene the party is placed directly, as a new game places it.
    VekgParty->SetPosition(MapId, X, Y);
    if (Facing >= 1 && Facing <= 4)
      VekgParty->Direction = static_cast<TDirection>(Facing - 1);
    VekgParty->UpdateFacing();
    return;
  }
  VekFieldScene->RequestTeleport(MapId, X, Y, Facing);
  if (dynamic_cast<TVekgRegularScripter *>(&S))
    return;
  const bool OtherMap = MapId != VekgParty->MapId;
  VekFieldScene->ExecuteTeleport();
  // The events the frames belonged to are gone; the frames run on without one.
  if (OtherMap)
    for (int32_t I = 0; I < S.FrameCount(); ++I)
      S.FrameAt(I).EventId = 0;
}

void CmdTeleport(S_ &S, TVekgScriptData &, const TVekEventScriptLine &L) {
  Teleport(S, L.GetParam(0), L.GetParam(1), L.GetParam(2), L);
}

void CmdTeleportToStored(S_ &S, TVekgScriptData &, const TVekEventScriptLine &L) {
  Teleport(S, Variable(L.GetParam(0)), Variable(L.GetParam(1)), Variable(L.GetParam(2)), L);
}

void CmdStorePartyPosition(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  if (!VekgParty || !VekgSystem)
    return;
  VekgSystem->SetVariable(L.GetParam(0), VekgParty->MapId);
  VekgSystem->SetVariable(L.GetParam(1), VekgParty->X);
  VekgSystem->SetVariable(L.GetParam(2), VekgParty->Y);
}

void CmdRideVehicle(S_ &, TVekgScriptData &, const TVekEventScriptLine &) {
  if (VekgParty)
    VekgParty->BoardOrLeaveVehicle();
}

void CmdChangeVehicleGraphic(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  if (TVekgShip *Ship = ShipOfKind(L.GetParam(0) + 1)) {
    Ship->SetGraphic(L.Text, L.GetParam(1));
    Ship->RefreshGraphic();
  }
}

// 1 to 4: up, right, down, left; other values: none.
bool DirectionOf(int32_t Code, TDirection &D) {
  if (Code < 1 || Code > 4)
    return false;
  D = static_cast<TDirection>(Code - 1);
  return true;
}

void CmdSetVehiclePosition(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  const int32_t Which = L.GetParam(0);
  TVekgCharacter *Target = nullptr;
  if (VekgParty && VekgParty->VehicleKind == Which + 1)
    Target = VekgParty; // the party rides it: the party moves, and the vehicle with it
  else
    Target = ShipOfKind(Which + 1);
  if (!Target)
    return;
  if (L.GetParam(1) == 0) {
    Target->SetPosition(L.GetParam(2), L.GetParam(3), L.GetParam(4));
    TDirection D;
    if (L.ParamCount() > 5 && DirectionOf(L.GetParam(5), D))
      Target->Direction = D;
    Target->UpdateFacing();
  } else {
    Target->SetPosition(Variable(L.GetParam(2)), Variable(L.GetParam(3)), Variable(L.GetParam(4)));
  }
}

// The event of an event position command: 10005 the frame's own event, any
// other value a map event id.
TVekgCharacter &PlacedEvent(int32_t Ref, const TVekgScriptData &Frame) {
  return S_::MapEvent(Ref == 10005 ? Frame.EventId : Ref);
}

// An event placed outside the map is held inside it: wrapped on a looping
// axis, at the edge on the others.
void PlaceEvent(TVekgCharacter &Event, int32_t X, int32_t Y) {
  if (VekgMap) {
    const int32_t W = VekgMap->GetWidth(), H = VekgMap->GetHeight();
    if (W > 0)
      X = VekgMap->LoopsHorizontally() ? VekgMap->WrapX(X) : std::clamp(X, 0, W - 1);
    if (H > 0)
      Y = VekgMap->LoopsVertically() ? VekgMap->WrapY(Y) : std::clamp(Y, 0, H - 1);
  }
  Event.SetPosition(0, X, Y);
}

void CmdSetEventPosition(S_ &, TVekgScriptData &Frame, const TVekEventScriptLine &L) {
  TVekgCharacter &Event = PlacedEvent(L.GetParam(0), Frame);
  if (L.GetParam(1) == 0) {
    PlaceEvent(Event, L.GetParam(2), L.GetParam(3));
    // The direction turns, the facing follows only when the event turns itself.
    TDirection D;
    if (L.ParamCount() > 4 && DirectionOf(L.GetParam(4), D))
      Event.Direction = D;
  } else {
    PlaceEvent(Event, Variable(L.GetParam(2)), Variable(L.GetParam(3)));
  }
}

void CmdSwapEvents(S_ &, TVekgScriptData &Frame, const TVekEventScriptLine &L) {
  TVekgCharacter &A = PlacedEvent(L.GetParam(0), Frame);
  TVekgCharacter &B = PlacedEvent(L.GetParam(1), Frame);
  const int32_t AX = A.X, AY = A.Y;
  A.SetPosition(0, B.X, B.Y);
  B.SetPosition(0, AX, AY);
}

} // namespace

void InstallTeleportCommands(TCommandTable &T) {
  T.Install(ecTeleport, CmdTeleport);
  T.Install(ecStorePartyPosition, CmdStorePartyPosition);
  T.Install(ecTeleportToStored, CmdTeleportToStored);
  T.Install(ecRideVehicle, CmdRideVehicle);
  T.Install(ecChangeVehicleGraphic, CmdChangeVehicleGraphic);
  T.Install(ecSetVehiclePosition, CmdSetVehiclePosition);
  T.Install(ecSetEventPosition, CmdSetEventPosition);
  T.Install(ecSwapEvents, CmdSwapEvents);
}

} // namespace fbw
