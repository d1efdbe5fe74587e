// The vehicles (see the header): their saved fields, graphic, passability
// over water, deep water and land, animation, the airship's flight drawing,
// and the links through which the party and the map reach them.
#include "world/VGD_Ship.h"
#include "world/VGD_Position.h"

#include <algorithm>
#include <cmath>

#include "data/DataBaseObj.h"
#include "data/GR_CharSet.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"
#include "data/VD_System.h"
#include "media/NimbraSheet.h"
#include "shell/GR_System.h"
#include "world/SaveData.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_System.h"

namespace fbw {

// Gives null both for a kind outside 1 to 3 and for a vehicle that has not been created, so
// callers must test the result before using it.
TVekgShip *ShipOfKind(int32_t Kind) {
  switch (Kind) {
  case 1:
    return VekgShip1;
  case 2:
    return VekgShip2;
  case 3:
    return VekgShip3;
  default:
    return nullptr;
  }
}

TVekgShip::TVekgShip(int32_t AKind) : TVekgCharacter(0), Kind(AKind), CreatedKind(AKind) {
  // The base constructor cleared only the character part.
  Clear();
}

void TVekgShip::GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) {
  switch (FieldId) {
  // The kind is read from the save like any field, but LoadFromStream overwrites it with
  // CreatedKind afterwards.
  case 101:
    V.BindInteger("Kind", &Kind, 0);
    break;
  case 106:
    V.BindInteger("Ascent", &Ascent, 0);
    break;
  case 107:
    V.BindInteger("Descent", &Descent, 0);
    break;
  case 111:
    V.BindString("GraphicName", &GraphicName, true);
    break;
  case 112:
    V.BindInteger("GraphicIndex", &GraphicIndex, 0);
    break;
  default:
    TVekgCharacter::GetField(FieldId, V, ForLoad);
    break;
  }
}

// Kind is put back first because the start position, the speed and the database graphic below are
// all chosen by it. Without save data or a map tree, the position stays as the character part's
// Clear left it.
void TVekgShip::Clear() {
  TVekgCharacter::Clear();
  Kind = CreatedKind;
  if (VekgSaveData && VekgSaveData->MapTree) {
    const TVekMapStartPosition &Start = VekgSaveData->MapTree->StartPositions;
    MapId = Start.GetMapId(Kind);
    X = Start.GetX(Kind);
    Y = Start.GetY(Kind);
  }
  MoveSpeed = Kind == 3 ? 5 : 4;
  ResetFacing();
  Ascent = Descent = 0;
  GraphicName.clear();
  GraphicIndex = 0;
  // Runs after the name is emptied, so the sprite falls back to the database graphic.
  RefreshGraphic();
}

void TVekgShip::LoadFromStream(TStream &Stream) {
  TCatalogBaseItem::LoadFromStream(Stream);
  // A damaged save cannot make one vehicle behave as another.
  Kind = CreatedKind;
  // Both calls need the restored Kind or the loaded position: the graphic is picked by kind, and
  // the position is corrected only when the vehicle is on the map now loaded.
  HoldInsideMap();
  RefreshGraphic();
}

// ---- graphic ----

std::string TVekgShip::DatabaseGraphicName() const {
  if (!DbSystem)
    return std::string();
  return Kind == 1 ? DbSystem->BoatSheet : Kind == 2 ? DbSystem->ShipSheet : DbSystem->AirshipSheet;
}

int32_t TVekgShip::DatabaseGraphicIndex() const {
  if (!DbSystem)
    return 0;
  return Kind == 1 ? DbSystem->BoatIndex : Kind == 2 ? DbSystem->ShipIndex : DbSystem->AirshipIndex;
}

// An empty GraphicName means that no graphic was set and the database one applies.
std::string TVekgShip::GetGraphicName() const {
  return GraphicName.empty() ? DatabaseGraphicName() : GraphicName;
}

// The name decides here too, so a GraphicIndex stored without a name is ignored.
int32_t TVekgShip::GetGraphicIndex() const {
  return GraphicName.empty() ? DatabaseGraphicIndex() : GraphicIndex;
}

// Choosing the database's own graphic is stored as no override, so the vehicle keeps following the
// database. Only the override changes here; SpriteName and SpriteIndex, which drawing uses, stay
// as they were until RefreshGraphic runs.
void TVekgShip::SetGraphic(const std::string &Name, int32_t Index) {
  GraphicName = Name;
  GraphicIndex = Index;
  if (Name == DatabaseGraphicName() && Index == DatabaseGraphicIndex()) {
    GraphicName.clear();
    GraphicIndex = 0;
  }
}

void TVekgShip::RefreshGraphic() {
  SpriteName = GetGraphicName();
  if (!SpriteName.empty() && VekgMap)
    if (TVekCharSetGraphic *Cache = VekgMap->CharsetGraphic())
      Cache->Acquire(SpriteName);
  SpriteIndex = GetGraphicIndex();
}

void TVekgShip::ResetFacing() {
  Direction = drLeft;
  Facing = drLeft;
}

// ---- position ----

void TVekgShip::FollowParty(TVekgParty &Party) {
  UpdatedThisFrame = true;
  MapId = Party.MapId;
  X = Party.X;
  Y = Party.Y;
  Direction = Party.Direction;
  Facing = Party.Facing;
  StepRemaining = Party.StepRemaining;
  UpdateAnimation();
  CancelForcedRoute();
}

void TVekgShip::SetPosition(int32_t AMapId, int32_t AX, int32_t AY) {
  TVekgCharacter::SetPosition(AMapId, AX, AY);
  HoldInsideMap();
}

void TVekgShip::HoldInsideMap() {
  // Only the loaded map's size is known; a vehicle on another map is held when the party arrives there.
  if (!VekMap || !VekgMap || VekMap->Id != MapId)
    return;
  const int32_t W = VekgMap->GetWidth(), H = VekgMap->GetHeight();
  // An empty map would give std::clamp an upper bound below its lower one, which is undefined.
  if (W <= 0 || H <= 0)
    return;
  // Each axis is treated on its own. With a width of 20 and no horizontal loop, an X of 25 becomes
  // 19 and an X of -3 becomes 0.
  X = VekgMap->LoopsHorizontally() ? VekgMap->WrapX(X) : std::clamp(X, 0, W - 1);
  Y = VekgMap->LoopsVertically() ? VekgMap->WrapY(Y) : std::clamp(Y, 0, H - 1);
}

// ---- character overrides ----

bool TVekgShip::IsOnScreen() {
  // Coordinates from another map mean nothing on this one, so the map ids are compared before the
  // base test.
  return VekgParty && MapId == VekgParty->MapId && TVekgCharacter::IsOnScreen();
}

bool TVekgShip::CollidesWith(TVekgCharacter &Other, bool BlocksHeroLayer) {
  if (&Other == VekgParty)
    return false;
  return TVekgCharacter::CollidesWith(Other, BlocksHeroLayer);
}

// The tests run from general to specific: map bounds, the through flag, characters, terrain, then
// the upper layer. A through vehicle skips everything but the bounds. A missing chip set, tile or
// terrain entry counts as blocked.
bool TVekgShip::CanMove(int32_t FromX, int32_t FromY, int32_t ToX, int32_t ToY, bool HasDeparture) {
  // The departure cell is not tested: a vehicle leaves any cell it stands on.
  (void)FromX, (void)FromY, (void)HasDeparture;
  if (!VekgMap || !VekgMap->IsValid(ToX, ToY))
    return false;
  if (EffectiveThrough)
    return true;
  ToX = VekgMap->WrapX(ToX);
  ToY = VekgMap->WrapY(ToY);
  // The airship flies over every character.
  if (Kind != 3 && CharacterBlocks(ToX, ToY, false))
    return false;
  const TVekChipSetItem *Chips = VekgMap->ChipSet;
  const int32_t Lower = VekgMap->LowerTileAt(ToX, ToY);
  if (!Chips || Lower < 0 || !DbTerrains)
    return false;
  const TVekGroundItem *Terrain = DbTerrains->FindById(Chips->GetTerrain(Lower));
  if (!Terrain)
    return false;
  const bool Allowed = Kind == 1   ? Terrain->BoatPassable
                       : Kind == 2 ? Terrain->ShipPassable
                                   : Terrain->AirshipPassable;
  if (!Allowed)
    return false;
  // For the airship the terrain flag is enough; the upper layer matters only to the other two
  // kinds.
  if (Kind == 3)
    return true;
  int32_t Upper = VekgMap->UpperTileAt(ToX, ToY);
  const int32_t E = VekgMap->TileEventAt(ToX, ToY, 0);
  // An event's tile replaces the map's upper tile only when its 0x10 bit is clear. Such a tile
  // then fails the test below and blocks the cell, even if the map's own upper tile has the bit.
  if (E > 0 && !(Chips->GetUpperPassability(E) & 0x10))
    Upper = E;
  // Water is open to a vehicle where the cell's upper layer lies above the characters.
  return Upper >= 0 && (Chips->GetUpperPassability(Upper) & 0x10) != 0;
}

// An airship that is not flying is held on frame 1. Otherwise the counter is raised before the
// test, so the frame advances on the 12th call while StopCounter is 0 and on the 16th while it is
// above 0, cycling through 0 to 3.
void TVekgShip::UpdateAnimation() {
  if (Kind == 3 && !Flying) {
    AnimFrame = 1;
    AnimCounter = 0;
    return;
  }
  ++AnimCounter;
  if ((StopCounter == 0 && AnimCounter > 11) || (StopCounter > 0 && AnimCounter > 15)) {
    AnimFrame = (AnimFrame + 1) % 4;
    AnimCounter = 0;
  }
  if (Jumping) {
    AnimFrame = 1;
    AnimCounter = 0;
  }
}

// A vehicle moves by itself only along a forced route.
void TVekgShip::UpdateSelfMovement() {
  if (RouteForced)
    RunMoveRoute(*ForcedRoute, RouteIndex, true);
}

// ---- drawing ----

void TVekgShip::FlightOffsets(int32_t &ShadowValue, int32_t &Raise) const {
  if (Descent <= 0) {
    ShadowValue = 256 - Ascent;
    Raise = (256 - Ascent) / 16;
  } else {
    ShadowValue = Descent;
    Raise = Descent / 16;
  }
}

void TVekgShip::Draw(TNimbraBoard &Board) {
  if (!IsFlyingAirship()) {
    TVekgCharacter::Draw(Board);
    return;
  }
  if (!Active || !VekgMap)
    return;
  // The subtraction is done in 64 bits because signed 32-bit overflow would be undefined.
  const int32_t SX = ScreenX(), SY = Low32(int64_t{ScreenY()} - JumpHeight());
  int32_t ShadowValue, Raise;
  FlightOffsets(ShadowValue, Raise);
  // Drawn before the sprite so that the airship covers it, and without Raise, so the shadow stays
  // at ground level while the airship lifts away from it.
  if (VekgSystem)
    VekgSystem->GetSystemGraphic().DrawShadow(Board, Low32(int64_t{SX} - 8), Low32(int64_t{SY} - 16), ShadowValue);
  TVekCharSetGraphic *Cache = VekgMap->CharsetGraphic();
  if (SpriteName.empty() || !Cache)
    return;
  int32_t Index = Cache->IndexOf(SpriteName);
  // A negative index means the cache does not hold the sheet, so it is acquired again.
  if (Index < 0)
    Index = Cache->Acquire(SpriteName);
  TNimbraSheet &Sheet = Cache->GetSheet(Index);
  // The flight shows no character flash: the sheet's flash control is emptied.
  Sheet.ColorControl1().SetTint(FlashRed, FlashGreen, FlashBlue, 0, true);
  int32_t TR, TG, TB, TS, FR, FG, FB, FL;
  ScreenLinks().ScreenTone(TR, TG, TB, TS, FR, FG, FB, FL);
  Sheet.ColorControl2().SetAll(TR, TG, TB, TS, FR, FG, FB, FL, true);
  Cache->FadeLevel = Transparency;
  Cache->DrawFrame(Board, SX, Low32(int64_t{SY} - Raise), Index, SpriteIndex, Facing, AnimFrame, 0);
  // The cache is shared through the map, so a fade level left set would carry over to whatever it
  // draws next.
  Cache->FadeLevel = 0;
}

// ---- links ----

TVekgCharacter *TVekgShipLinks::Vehicle(int32_t Kind) {
  return ShipOfKind(Kind);
}

void TVekgShipLinks::FollowParty(int32_t Kind) {
  if (TVekgShip *Ship = ShipOfKind(Kind); Ship && VekgParty)
    Ship->FollowParty(*VekgParty);
}

int32_t TVekgShipLinks::VehicleSpeed(int32_t Kind) {
  TVekgShip *Ship = ShipOfKind(Kind);
  return Ship ? Ship->MoveSpeed : 4;
}

void TVekgShipLinks::ResetVehicleFacing(int32_t Kind) {
  if (TVekgShip *Ship = ShipOfKind(Kind))
    Ship->ResetFacing();
}

int32_t TVekgShipLinks::AirshipAscent() {
  return VekgShip3 ? VekgShip3->Ascent : 0;
}

void TVekgShipLinks::SetAirshipAscent(int32_t Value) {
  if (VekgShip3)
    VekgShip3->Ascent = Value;
}

int32_t TVekgShipLinks::AirshipDescent() {
  return VekgShip3 ? VekgShip3->Descent : 0;
}

void TVekgShipLinks::SetAirshipDescent(int32_t Value) {
  if (VekgShip3)
    VekgShip3->Descent = Value;
}

// Repeats the position check for all vehicles now that the map's size is known; those on other
// maps are left alone.
void TVekgShipLinks::MapLoaded() {
  for (int32_t Kind = 1; Kind <= 3; ++Kind)
    if (TVekgShip *Ship = ShipOfKind(Kind))
      Ship->HoldInsideMap();
}

} // namespace fbw
