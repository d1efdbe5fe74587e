// Commands on the map and its characters that need no more than one call:
// terrain and event queries, the party's visibility, waiting for and
// cancelling forced routes, the tile set, parallax background, encounter
// rate and tile substitution, and the teleport and escape destinations.
#include "data/VD_ChipSet.h"
#include "world/VGD_Character.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"
#include "world/SaveData.h"

namespace fbw {

namespace {

using S_ = TVekgBaseScripter;
using F_ = TVekgScriptData;
using L_ = TVekEventScriptLine;



// The cell of the terrain and event queries: p1, p2 or the variables they name.
void QueryCell(const L_ &L, int32_t &X, int32_t &Y) {
  // Any p0 but 0 means variables, and it holds for both coordinates: one cannot be fixed while the
  // other comes from a variable.
  const int32_t From = L.GetParam(0) == 0 ? 0 : 1;
  X = S_::Value(From, L.GetParam(1));
  Y = S_::Value(From, L.GetParam(2));
}

// Goes from the cell to its lower tile and from the tile to its terrain in the tile set. Without a
// map or tile set the variable still gets a value, 0, so no old result is left in it.
void CmdGetTerrainId(S_ &, F_ &, const L_ &L) {
  int32_t X, Y;
  QueryCell(L, X, Y);
  int32_t Terrain = 0;
  if (VekgMap && VekgMap->ChipSet)
    Terrain = VekgMap->ChipSet->GetTerrain(VekgMap->LowerTileAt(X, Y));
  VekgSystem->SetVariable(L.GetParam(3), Terrain);
}

// Without a map the variable is set to 0, as in the terrain query.
void CmdGetEventId(S_ &, F_ &, const L_ &L) {
  int32_t X, Y;
  QueryCell(L, X, Y);
  VekgSystem->SetVariable(L.GetParam(3), VekgMap ? VekgMap->EventIdAt(X, Y) : 0);
}

// The parameter says visible and the party stores hidden, so the sense is turned: p0 = 0 hides.
void CmdSetPartyVisible(S_ &, F_ &, const L_ &L) {
  if (VekgParty)
    VekgParty->SetHidden(L.GetParam(0) == 0);
}

// Only raises a flag and returns at once; the waiting is left to the interpreter that holds the
// flag.
void CmdWaitForMoves(S_ &S, F_ &, const L_ &) { S.WaitingForRoutes = true; }

void CmdCancelMoves(S_ &, F_ &, const L_ &) {
  if (!VekgMap)
    return;
  // CharacterAt may give null for an index, and such places are passed over.
  for (int32_t I = 0; I < VekgMap->CharacterCount(); ++I)
    if (TVekgCharacter *C = VekgMap->CharacterAt(I))
      C->CancelForcedRoute();
}

void CmdChangeChipSet(S_ &, F_ &, const L_ &L) {
  if (VekgMap)
    VekgMap->SetChipSet(L.GetParam(0));
}

void CmdChangePanorama(S_ &, F_ &, const L_ &L) {
  if (!VekgMap)
    return;
  // Looping and scrolling are set before the picture, so SetPanorama runs with the new settings in
  // place.
  VekgMap->PanoramaLoopX = L.GetParam(0) != 0;
  VekgMap->PanoramaLoopY = L.GetParam(1) != 0;
  VekgMap->PanoramaAutoScrollX = L.GetParam(2) != 0;
  VekgMap->PanoramaSpeedX = L.GetParam(3);
  VekgMap->PanoramaAutoScrollY = L.GetParam(4) != 0;
  VekgMap->PanoramaSpeedY = L.GetParam(5);
  VekgMap->SetPanorama(L.Text);
}

void CmdChangeEncounterSteps(S_ &, F_ &, const L_ &L) {
  if (VekgMap)
    VekgMap->SetEncounterSteps(L.GetParam(0));
}

void CmdSubstituteTile(S_ &, F_ &, const L_ &L) {
  if (VekgMap)
    VekgMap->ReplaceTile(L.GetParam(0), L.GetParam(1), L.GetParam(2));
}

void CmdTeleportTarget(S_ &, F_ &, const L_ &L) {
  if (!VekgTeleport)
    return;
  // p0 = 0 stores a destination under p1 with its cell and switch; any other value removes the one
  // for p1, and the remaining parameters are not read.
  if (L.GetParam(0) == 0)
    VekgTeleport->SetDestination(L.GetParam(1), L.GetParam(2), L.GetParam(3), L.GetParam(4) != 0, L.GetParam(5));
  else
    VekgTeleport->RemoveDestination(L.GetParam(1));
}

void CmdSetEscapeTarget(S_ &, F_ &, const L_ &L) {
  if (!VekgTeleport)
    return;
  // Bound by reference, so the assignments change the teleport data's own record. All five fields
  // are written together; keep it so, or part of an earlier target would mix with the new one.
  TVekgTeleportItem &E = *VekgTeleport->GetEscapePoint();
  E.MapId = L.GetParam(0);
  E.X = L.GetParam(1);
  E.Y = L.GetParam(2);
  E.TurnSwitchOn = L.GetParam(3) != 0;
  E.SwitchId = L.GetParam(4);
}


} // namespace

// Each code has a handler of its own here, and the handlers read their parameters themselves.
void InstallMapCommands(TCommandTable &T) {
  T.Install(ecGetTerrainId, CmdGetTerrainId);
  T.Install(ecGetEventId, CmdGetEventId);
  T.Install(ecSetPartyVisible, CmdSetPartyVisible);
  T.Install(ecWaitForMoves, CmdWaitForMoves);
  T.Install(ecCancelMoves, CmdCancelMoves);
  T.Install(ecChangeChipSet, CmdChangeChipSet);
  T.Install(ecChangePanorama, CmdChangePanorama);
  T.Install(ecChangeEncounterSteps, CmdChangeEncounterSteps);
  T.Install(ecSubstituteTile, CmdSubstituteTile);
  T.Install(ecTeleportTarget, CmdTeleportTarget);
  T.Install(ecSetEscapeTarget, CmdSetEscapeTarget);
}

} // namespace fbw
