// The party on the map (see the header): input, touch and decision-key
// events, encounters, terrain effects, the camera and map changes.
#include "world/VGD_Party.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battlers/VGD_Player.h"
#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Player.h"
#include "data/VD_System.h"
#include "media/MultiInput.h"
#include "media/Random.h"
#include "media/Exceptions.h"
#include "media/Sonarel.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "resources/StringTable.h"
#include "scenes/VS_Field.h"
#include "shell/GameMain.h"
#include "shell/GameParts.h"
#include "world/SaveData.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Map.h"
#include "world/VGD_Panorama.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Position.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

// Pan steps per update in 1/256 tile for speeds 1 to 6. Speed 3 moves 16 a frame and so takes 16
// frames for a tile.
constexpr std::array<int32_t, 6> PanTable{4, 8, 16, 32, 64, 128};

int32_t PanSpeedFor(int32_t Speed) {
  return PanTable[static_cast<size_t>(std::clamp(Speed, 1, 6) - 1)];
}

bool ButtonPressed(TInputButton B) {
  return GameInput && (GameInput->Pressed & (1u << B));
}
bool ButtonHeld(TInputButton B) {
  return GameInput && (GameInput->Buttons & (1u << B));
}

// A distance on a looping axis brought into -Size x 128 .. Size x 128 - 1.
int32_t Nearest(int32_t D, int32_t Tiles) {
  // One full turn of the axis. On a map 20 tiles wide it is 5120, so a distance of 4864 (19 tiles
  // right) becomes -256, one tile left.
  const int32_t Span = static_cast<int32_t>(std::clamp<int64_t>(int64_t{Tiles} * 256, 0, INT32_MAX));
  if (Span <= 0)
    return D;
  while (D < -Span / 2)
    D += Span;
  while (D > Span / 2 - 1)
    D -= Span;
  return D;
}

// The nearest multiple of 256, halves to the even multiple.
int32_t RoundToTile(int32_t V) {
  // Rounding down with floor keeps Rest within 0 to 255 for negative views too: V = -1 gives Low =
  // -256 and Rest = 255, which rounds to 0.
  const int64_t Low = static_cast<int64_t>(std::floor(V / 256.0)) * 256;
  const int64_t Rest = V - Low;
  if (Rest < 128)
    return Low32(Low);
  if (Rest > 128)
    return Low32(Low + 256);
  // Exactly half a tile: 128 goes down to 0, while 384 lies between 256 and 512 and goes up to
  // 512.
  return Low32((Low / 256) % 2 == 0 ? Low : Low + 256);
}

const TVekGroundItem *TerrainRecord(int32_t Id) {
  return DbTerrains ? DbTerrains->FindById(Id) : nullptr;
}

} // namespace

TVekgParty::TVekgParty() : TVekgCharacter(0) {
  Clear();
}

// The field numbers are the save format. The defaults given here equal the values Clear sets, so a
// change to one belongs in the other as well.
void TVekgParty::GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) {
  switch (FieldId) {
  case 101:
    V.BindBoolean("Boarding", &Boarding, false);
    break;
  case 102:
    V.BindBoolean("Aboard", &Aboard, false);
    break;
  case 103:
    V.BindInteger("VehicleKind", &VehicleKind, 0);
    break;
  case 104:
    V.BindBoolean("Leaving", &Leaving, false);
    break;
  case 105:
    V.BindInteger("SavedSpeed", &SavedSpeed, 4);
    break;
  case 108:
    V.BindBoolean("MenuRequested", &MenuRequested, false);
    break;
  case 111:
    V.BindBoolean("CameraFollows", &CameraFollows, true);
    break;
  case 112:
    V.BindInteger("CameraX", &CameraX, 2304);
    break;
  case 113:
    V.BindInteger("CameraY", &CameraY, 1792);
    break;
  case 114:
    V.BindInteger("CameraTargetX", &CameraTargetX, 2304);
    break;
  case 115:
    V.BindInteger("CameraTargetY", &CameraTargetY, 1792);
    break;
  case 121:
    V.BindInteger("PanSpeed", &PanSpeed, 16);
    break;
  case 124:
    V.BindInteger("EncounterCounter", &EncounterCounter, 0);
    break;
  case 125:
    V.BindBoolean("EncounterPending", &EncounterPending, false);
    break;
  case 131:
    V.BindInteger("MapSaveCount", &MapSaveCount, 0);
    break;
  case 132:
    V.BindInteger("DatabaseSaveCount", &DatabaseSaveCount, 0);
    break;
  default:
    TVekgCharacter::GetField(FieldId, V, ForLoad);
    break;
  }
}

void TVekgParty::Clear() {
  TVekgCharacter::Clear();
  MoveSpeed = 4;
  Boarding = Aboard = Leaving = false;
  VehicleKind = 0;
  SavedSpeed = 4;
  MenuRequested = false;
  CameraFollows = true;
  // The place in the view where the party is held, in 1/256 tile: 9 * 256 across and 7 * 256 down,
  // which is the tenth column and eighth row of the 20 x 15 view.
  CameraX = CameraTargetX = 2304;
  CameraY = CameraTargetY = 1792;
  PanSpeed = 16;
  EncounterCounter = 0;
  EncounterPending = false;
  MapSaveCount = DatabaseSaveCount = 0;
}

void TVekgParty::LoadFromStream(TStream &Stream) {
  // The record is read before the map is loaded, because the load goes by the map the party is on.
  TCatalogBaseItem::LoadFromStream(Stream);
  if (VekgMap)
    VekgMap->LoadCurrentMap(true);
}

// Both counters are stamped just before writing, so that after a load the two checks below can
// tell whether the map file or the database has been saved again since.
void TVekgParty::SaveToStream(TStream &Stream) {
  MapSaveCount = VekgMap ? VekgMap->MapFileSaveCounter() : 0;
  DatabaseSaveCount = DbSystem ? DbSystem->SaveCounter : 0;
  TCatalogBaseItem::SaveToStream(Stream);
}

bool TVekgParty::SavedMapIsCurrent() const {
  return VekgMap && MapSaveCount == VekgMap->MapFileSaveCounter();
}

bool TVekgParty::SavedDatabaseIsCurrent() const {
  return DbSystem && DatabaseSaveCount == DbSystem->SaveCounter;
}

// ---- character overrides ----

bool TVekgParty::CollidesWith(TVekgCharacter &Other, bool BlocksHeroLayer) {
  // The airship never blocks the party, which has to stand on its cell to board it.
  if (&Other == VehicleLinks().Vehicle(3))
    return false;
  return TVekgCharacter::CollidesWith(Other, BlocksHeroLayer);
}

bool TVekgParty::CanMove(int32_t FromX, int32_t FromY, int32_t ToX, int32_t ToY, bool HasDeparture) {
  // Aboard, the vehicle's own rules decide where the party can go. Aboard is still false during
  // the boarding step and already false during the leaving step, so both of those go by the
  // party's rules.
  if (Aboard)
    if (TVekgCharacter *Vehicle = VehicleLinks().Vehicle(VehicleKind))
      return Vehicle->CanMove(FromX, FromY, ToX, ToY, HasDeparture);
  return TVekgCharacter::CanMove(FromX, FromY, ToX, ToY, HasDeparture);
}

void TVekgParty::Move(TDirection ADirection) {
  if (StepRemaining > 0)
    return;
  TVekgCharacter::Move(ADirection);
  // Steps left after the base call mean that a step really began; a blocked move has no ground
  // effects. The airship (kind 3) is above the ground and skips them, while boat and ship do not.
  if (StepRemaining > 0 && VehicleKind < 3)
    StepEffects();
}

// Positive terrain damage hurts each standing member without killing, negative damage heals. A
// terrain id without a record has no effect.
void TVekgParty::StepEffects() {
  const TVekGroundItem *Terrain = TerrainRecord(TerrainId());
  if (!Terrain)
    return;
  bool Damaged = false;
  if (Terrain->Damage != 0 && VekgPartyInfo) {
    for (int32_t Slot = 0; Slot < VekgPartyInfo->GetMemberCount(); ++Slot) {
      TVekgPlayerItem *Hero = VekgPartyInfo->GetMember(Slot);
      // A fallen member is neither hurt back to 1 nor healed by the ground.
      if (!Hero || Hero->Hp <= 0)
        continue;
      if (Terrain->Damage > 0) {
        if (Hero->BlocksTerrainDamage())
          continue;
        Hero->LoseHpNonLethal(Terrain->Damage);
        ScreenLinks().FlashScreen(31, 10, 10, 20, 6);
        Damaged = true;
      } else {
        // INT32_MIN has no positive counterpart in 32 bits, so it is turned into the largest
        // healing instead of being negated.
        Hero->RecoverHp(Terrain->Damage == INT32_MIN ? INT32_MAX : -Terrain->Damage);
      }
    }
  }
  // With SoundOnDamageOnly set, the sound needs at least one member really hurt in this step;
  // healing ground or a party protected throughout stays silent.
  if (Terrain->Sound.FileName != MusicOff && (!Terrain->SoundOnDamageOnly || Damaged)) {
    const std::string Path = FindAsset(Terrain->Sound.FileName, "Sound", SoundExtensions);
    AudioPlaySound(Path.c_str(), Terrain->Sound.Volume, Terrain->Sound.Tempo, Terrain->Sound.Balance);
  }
}

void TVekgParty::UpdateStep(int32_t Amount) {
  // Noted before the base update, which may end the jump. The last part of a jump still has to
  // scroll as a jump and reach the rounding below.
  const bool WasJumping = Jumping;
  TVekgCharacter::UpdateStep(Amount);
  if (CameraFollows && VekgMap) {
    // How far the party's cell lies from its camera spot in the view; positive DX means it is too
    // far right. On looping axes the shorter way round is taken, so crossing the map's seam does
    // not send the view across the whole map.
    int32_t DX = Low32(int64_t{X} * 256 - VekgMap->DisplayX - CameraX);
    int32_t DY = Low32(int64_t{Y} * 256 - VekgMap->DisplayY - CameraY);
    if (VekgMap->LoopsHorizontally())
      DX = Nearest(DX, VekgMap->GetWidth());
    if (VekgMap->LoopsVertically())
      DY = Nearest(DY, VekgMap->GetHeight());
    // A walking party scrolls the view only along its direction, and only while it is off its
    // camera spot on that side. Walking back towards the spot therefore leaves the view at rest.
    if (!WasJumping) {
      const TDirection D = Direction;
      const bool Right = D == drRight || D == drUpRight || D == drDownRight;
      const bool Left = D == drLeft || D == drDownLeft || D == drUpLeft;
      const bool Down = D == drDown || D == drDownRight || D == drDownLeft;
      const bool Up = D == drUp || D == drUpRight || D == drUpLeft;
      if (Right && DX > 0)
        VekgMap->ScrollRight(Amount);
      if (Left && DX < 0)
        VekgMap->ScrollLeft(Amount);
      if (Down && DY > 0)
        VekgMap->ScrollDown(Amount);
      if (Up && DY < 0)
        VekgMap->ScrollUp(Amount);
    } else {
      // A jump covers several cells in the time of one step, so the scroll is multiplied by the
      // cells jumped: three cells down scroll 3 * Amount a call.
      if (DY > 0 && Y > JumpStartY)
        VekgMap->ScrollDown(Low32(int64_t{Amount} * (int64_t{Y} - JumpStartY)));
      if (DX < 0 && X < JumpStartX)
        VekgMap->ScrollLeft(Low32(int64_t{Amount} * (int64_t{JumpStartX} - X)));
      if (DX > 0 && X > JumpStartX)
        VekgMap->ScrollRight(Low32(int64_t{Amount} * (int64_t{X} - JumpStartX)));
      if (DY < 0 && Y < JumpStartY)
        VekgMap->ScrollUp(Low32(int64_t{Amount} * (int64_t{JumpStartY} - Y)));
      // When the jump ends the view is put on whole tiles, removing whatever remainder the
      // multiplied scrolls left.
      if (!Jumping) {
        VekgMap->SetDisplayX(RoundToTile(VekgMap->DisplayX));
        VekgMap->SetDisplayY(RoundToTile(VekgMap->DisplayY));
      }
    }
  }
  // Touch events on the reached cell start only when the step is complete, and not while a forced
  // route moves the party.
  if (!RouteForced && StepRemaining == 0) {
    TouchHere(1, false);
    TouchHere(2, false);
  }
}

void TVekgParty::SetSprite(const std::string &Name, int32_t Index) {
  // With a vehicle kind set, the new look goes to the vehicle, and the party's own sprite stays as
  // it was.
  if (VehicleKind >= 1 && VehicleKind <= 3)
    if (TVekgCharacter *Vehicle = VehicleLinks().Vehicle(VehicleKind)) {
      Vehicle->SetSprite(Name, Index);
      return;
    }
  TVekgCharacter::SetSprite(Name, Index);
}

void TVekgParty::Draw(TNimbraBoard &Board) {
  if (Aboard || Hidden)
    return;
  TVekgCharacter::Draw(Board);
}

void TVekgParty::ResetAnimation() {
  AnimFrame = 1;
  AnimCounter = 0;
}

void TVekgParty::RefreshSprite() {
  if (!VekgPartyInfo || !VekgPlayer)
    return;
  // An empty party gets an empty sprite. A leader the database does not know leaves the present
  // sprite unchanged.
  if (VekgPartyInfo->GetMemberCount() == 0) {
    SpriteName.clear();
    SpriteIndex = 0;
    Transparency = 0;
    return;
  }
  const TVekgPlayerItem *Hero = VekgPartyInfo->GetMember(0);
  if (!Hero || !DbHeroes || !DbHeroes->FindById(Hero->Id))
    return;
  const std::string Sheet = Hero->GetCharSetName();
  if (!Sheet.empty() && VekgMap)
    if (TVekCharSetGraphic *Cache = VekgMap->CharsetGraphic())
      Cache->Acquire(Sheet);
  SpriteName = Sheet;
  SpriteIndex = Hero->GetCharSetIndex();
  Transparency = Hero->GetCharSetFlags();
}

// ---- position and map changes ----

// A map the game does not have ends the game with the map tree's text
// before anything moves, so no half-loaded map is ever left behind.
void TVekgParty::RequireMap(int32_t AMapId) {
  // Without the map object nothing is checked. Otherwise id 0 or a missing file throws, and with a
  // map tree loaded so does an id that has no entry or names an area.
  if (!VekMap)
    return;
  const TVekMapTree *Tree = VekgSaveData ? VekgSaveData->MapTree : nullptr;
  const TVekMapTreeItem *Entry = Tree ? Tree->FindById(AMapId) : nullptr;
  if (AMapId == 0 || (Tree && (!Entry || Entry->IsArea())) ||
      !Platform::Current().files->FileExists(GameFolder + MapFileName(AMapId)))
    throw Exception(SMapTreeMapMissing);
}

// Looping axes wrap and the others clamp: on a map 20 wide that does not loop, X = 23 becomes 19
// and X = -1 becomes 0.
void TVekgParty::HoldInsideMap(int32_t &AX, int32_t &AY) const {
  if (!VekgMap)
    return;
  const int32_t W = VekgMap->GetWidth(), H = VekgMap->GetHeight();
  if (W > 0)
    AX = VekgMap->LoopsHorizontally() ? VekgMap->WrapX(AX) : std::clamp(AX, 0, W - 1);
  if (H > 0)
    AY = VekgMap->LoopsVertically() ? VekgMap->WrapY(AY) : std::clamp(AY, 0, H - 1);
}

void TVekgParty::SetPosition(int32_t AMapId, int32_t AX, int32_t AY) {
  const int32_t OldMapId = MapId;
  // A new map is checked before any state changes. Its size is not known until it is loaded, so
  // its cell is corrected further down, while a cell on the present map can be corrected at once.
  if (AMapId != OldMapId)
    RequireMap(AMapId);
  else
    HoldInsideMap(AX, AY);
  TVekgCharacter::SetPosition(AMapId, AX, AY);
  EncounterCounter = 0;
  MenuRequested = false;
  // The vehicle in use moves along, or it would stay behind on the old map or cell.
  if (VehicleKind >= 1 && VehicleKind <= 3)
    if (TVekgCharacter *Vehicle = VehicleLinks().Vehicle(VehicleKind))
      Vehicle->SetPosition(AMapId, AX, AY);
  if (!VekgMap)
    return;
  if (AMapId == OldMapId) {
    // Puts the party at its camera spot: cell 30 with CameraX 2304 asks for 7680 - 2304 = 5376, so
    // the view starts at column 21 and the party stands in its column 9.
    VekgMap->SetDisplayX(Low32(int64_t{AX} * 256 - CameraX));
    VekgMap->SetDisplayY(Low32(int64_t{AY} * 256 - CameraY));
    if (VekgPanorama) {
      // The direct offsets serve looping axes. Recompute comes after them because it replaces the
      // offset on axes where neither picture nor map loops.
      VekgPanorama->SetOffsetX(VekgMap->DisplayX);
      VekgPanorama->SetOffsetY(VekgMap->DisplayY);
      VekgPanorama->Recompute();
    }
  } else {
    ResetAnimation();
    VekgMap->LoadCurrentMap(true);
    // A cell outside the new map is brought inside it, and the view with it.
    if (VekMap) {
      int32_t HX = X, HY = Y;
      HoldInsideMap(HX, HY);
      if (HX != X || HY != Y) {
        X = HX;
        Y = HY;
        if (VehicleKind >= 1 && VehicleKind <= 3)
          if (TVekgCharacter *Vehicle = VehicleLinks().Vehicle(VehicleKind))
            Vehicle->SetPosition(MapId, X, Y);
        VekgMap->SetDisplayX(X * 256 - CameraX);
        VekgMap->SetDisplayY(Y * 256 - CameraY);
        if (VekgPanorama) {
          VekgPanorama->SetOffsetX(VekgMap->DisplayX);
          VekgPanorama->SetOffsetY(VekgMap->DisplayY);
          VekgPanorama->Recompute();
        }
      }
    }
    VehicleLinks().MapLoaded();
    ApplyMapTree();
  }
  RefreshSprite();
}

void TVekgParty::ApplyMapTree() {
  const TVekMapTree *Tree = VekgSaveData ? VekgSaveData->MapTree : nullptr;
  // Without the map object no map was loaded, and the tree has nothing to apply to.
  if (!Tree || !VekgSystem || !VekMap)
    return;
  // Music: inherit up the parents; the root entry (parent id 0) is consulted last.
  int32_t Id = MapId;
  // The count bounds the climb, so a tree whose parents form a circle still ends the loop.
  for (int32_t Guard = 0; Guard <= Tree->Count(); ++Guard) {
    const TVekMapTreeItem *Entry = Tree->GetById(Id);
    // Mode 2 carries its own music. Aboard a vehicle it is only stored, to be played on leaving,
    // so the vehicle's music goes on.
    if (Entry->MusicMode == 2) {
      if (Aboard)
        VekgSystem->MusicBeforeVehicle().Assign(const_cast<TVekMusic &>(Entry->Music));
      else
        VekgSystem->PlayMusic(Entry->Music, false);
      break;
    }
    // Mode 0 asks the parent. Any other mode ends the search and leaves the music playing as it
    // is.
    if (Entry->MusicMode != 0 || Id == 0)
      break;
    Id = Entry->ParentId;
  }
  // An inherited value of 0 leaves the flag as it stands, 1 allows, and any other value forbids.
  auto Permission = [&](uint8_t TVekMapTreeItem::*Setting, bool &Allowed) {
    const int32_t Value = Tree->InheritedSetting(MapId, Setting);
    if (Value != 0)
      Allowed = Value == 1;
  };
  Permission(&TVekMapTreeItem::TeleportPermission, VekgSystem->TeleportAllowed);
  Permission(&TVekMapTreeItem::EscapePermission, VekgSystem->EscapeAllowed);
  Permission(&TVekMapTreeItem::SavePermission, VekgSystem->SaveAllowed);
  for (const TVekMapTreeItem *Entry : Tree->Ancestry(MapId, false))
    if (Entry->BackdropMode != 0) {
      // A mode other than 2 stores an empty name, which makes StartEncounter take the backdrop of
      // the terrain.
      VekgSystem->BattleBackground = Entry->BackdropMode == 2 ? Entry->BackdropName : std::string();
      break;
    }
}

// ---- per frame ----

void TVekgParty::Update() {
  TVekgCharacter::Update();
  // Boarding a boat or ship ends with the step onto it: only now does the party count as aboard
  // and take the vehicle's speed.
  if (Boarding && StepRemaining == 0) {
    Boarding = false;
    Aboard = true;
    Facing = drLeft;
    MoveSpeed = VehicleLinks().VehicleSpeed(VehicleKind);
  }
  if (Leaving && StepRemaining == 0)
    Leaving = false;
  if (Aboard)
    VehicleLinks().FollowParty(VehicleKind);
  if (VekgMap) {
    // A pan moves the party's camera spot towards its target and scrolls the view the opposite
    // way. The step is cut to the distance left so it never overshoots, and the spot moves only if
    // the view really scrolled.
    if (CameraTargetX < CameraX) {
      const int32_t Step = static_cast<int32_t>(std::min<int64_t>(PanSpeed, int64_t{CameraX} - CameraTargetX));
      if (VekgMap->ScrollRight(Step))
        CameraX -= Step;
    } else if (CameraX < CameraTargetX) {
      const int32_t Step = static_cast<int32_t>(std::min<int64_t>(PanSpeed, int64_t{CameraTargetX} - CameraX));
      if (VekgMap->ScrollLeft(Step))
        CameraX += Step;
    }
    if (CameraTargetY < CameraY) {
      const int32_t Step = static_cast<int32_t>(std::min<int64_t>(PanSpeed, int64_t{CameraY} - CameraTargetY));
      if (VekgMap->ScrollDown(Step))
        CameraY -= Step;
    } else if (CameraY < CameraTargetY) {
      const int32_t Step = static_cast<int32_t>(std::min<int64_t>(PanSpeed, int64_t{CameraTargetY} - CameraY));
      if (VekgMap->ScrollUp(Step))
        CameraY += Step;
    }
  }
  // The press is only noted here; UpdateSelfMovement opens the menu once the party is free to act,
  // or drops the request.
  if (ButtonPressed(ibCancel) && VekgSystem && VekgSystem->MenuAllowed && !MessageLinks().MessageVisible() &&
      !InterpreterLinks().InterpreterRunning())
    MenuRequested = true;
}

// The order sets the priorities: airship rise or descent, forced route, running interpreter,
// pending encounter, menu, touch events, then walking and the decision key. Most stages return
// early and so hold back everything after them.
void TVekgParty::UpdateSelfMovement() {
  if (AirshipLandingStep())
    return;
  if (RouteForced)
    RunMoveRoute(*ForcedRoute, RouteIndex, true);
  if (InterpreterLinks().InterpreterRunning()) {
    MenuRequested = false;
    return;
  }
  if (Busy || RouteForced || MessageLinks().MessageVisible())
    return;
  // TestEncounter sets the flag as a step begins, so the fight waits until the party is free
  // again. StartEncounter may find nothing to fight; only a switch to scene 2 ends the turn here.
  if (EncounterPending) {
    MenuRequested = false;
    StartEncounter();
    if (VekgSystem && VekgSystem->SceneNumber == 2)
      return;
  }
  // Without a menu scene the request is dropped: switching to an empty scene would only show black frames.
  if (MenuRequested && !GameScenes[1])
    MenuRequested = false;
  if (MenuRequested) {
    MenuRequested = false;
    if (VekgSystem) {
      VekgSystem->SceneNumber = 1;
      ResetAnimation();
      VekgSystem->PlaySound(VekgSystem->GetDecisionSound());
    }
    return;
  }
  // Checked again while standing, since an event can come to the party's cell without the party
  // taking a step. If anything has started or waits to, input is ignored for this call.
  TouchHere(2, false);
  if (EventLinks().CommonEventWantsAutoStart() || EventLinks().AnyEventStarted())
    return;
  // In test play, holding Ctrl passes through obstacles. It is put back right after the move, so
  // it holds for the player's own step only.
  EffectiveThrough = Through || (IsTestPlay && ButtonHeld(ibCtrl));
  const TInputDirection Input = GameInput ? GameInput->Direction : idNone;
  switch (Input) {
  case idDown:
    Move(drDown);
    break;
  case idLeft:
    Move(drLeft);
    break;
  case idRight:
    Move(drRight);
    break;
  case idUp:
    Move(drUp);
    break;
  default:
    break;
  }
  EffectiveThrough = Through;
  // A step has begun, so it is counted and the encounter tested. Returning here keeps touches and
  // the decision key for calls in which the party did not move.
  if (StepRemaining > 0) {
    if (VekgPartyInfo)
      VekgPartyInfo->CountStep();
    MemberLinks().MemberStepEffects();
    TestEncounter();
    return;
  }
  // A direction is held but no step came of it: the party pushes against the cell in front, which
  // sets off touch events there.
  if (Input != idNone) {
    TouchFront(1, false);
    TouchFront(2, false);
  }
  // Vehicles come first: when the key boards or leaves one, it starts no events.
  if (ButtonPressed(ibDecision) && !BoardOrLeaveVehicle()) {
    TouchFront(1, true);
    TouchFront(2, true);
    TouchHere(0, true);
    TouchFront(0, true);
  }
}

// ---- events by touch ----

bool TVekgParty::TouchHere(int32_t Trigger, bool ByKey) {
  if (VehicleKind == 3 || !VekgMap)
    return false;
  bool Started = false;
  for (int32_t I = 0; I < VekgMap->EventCount(); ++I) {
    TVekgCharacter *Event = VekgMap->EventAt(I);
    // Layer 1 is left to TouchFront. All events that match are started, not just the first, and
    // each start cancels a waiting encounter.
    if (Event->Active && Event->HasPage() && Event->X == X && Event->Y == Y && Event->Layer != 1 &&
        Event->PageTrigger() == Trigger) {
      Event->StartByTouch(ByKey);
      EncounterPending = false;
      Started = true;
    }
  }
  return Started;
}

bool TVekgParty::TouchFront(int32_t Trigger, bool ByKey) {
  if (VehicleKind == 3 || !VekgMap)
    return false;
  int32_t FX = X, FY = Y;
  // Looks at the cell in front and, across counters, up to three cells further. The fourth cell is
  // the last one tested, even if it is a counter too.
  for (int32_t Cell = 0; Cell < 4; ++Cell) {
    Neighbour(Direction, FX, FY);
    FX = VekgMap->WrapX(FX);
    FY = VekgMap->WrapY(FY);
    bool Started = false;
    for (int32_t I = 0; I < VekgMap->EventCount(); ++I) {
      TVekgCharacter *Event = VekgMap->EventAt(I);
      if (Event->Active && Event->HasPage() && Event->X == FX && Event->Y == FY && Event->Layer == 1 &&
          Event->PageTrigger() == Trigger) {
        Event->StartByTouch(ByKey);
        EncounterPending = false;
        Started = true;
      }
    }
    if (Started)
      return true;
    // Across a counter the decision key reaches the cell behind it.
    const int32_t Upper = VekgMap->UpperTileAt(FX, FY);
    if (Trigger != 0 || Upper < 0 || !VekgMap->ChipSet ||
        !(VekgMap->ChipSet->GetUpperPassability(Upper) & 0x40))
      return false;
  }
  return false;
}

// ---- vehicles ----

namespace {

// The vehicle of a kind when it stands on the party's map.
TVekgCharacter *VehicleHere(int32_t Kind, int32_t MapId) {
  TVekgCharacter *V = VehicleLinks().Vehicle(Kind);
  return V && V->MapId == MapId ? V : nullptr;
}

void PlayMusicBeforeVehicle() {
  if (!VekgSystem)
    return;
  // The stored music comes back without a fade-in, whatever its own setting says.
  VekgSystem->MusicBeforeVehicle().FadeIn = 0;
  VekgSystem->PlayMusic(VekgSystem->MusicBeforeVehicle(), false);
}

} // namespace

// Returns true when the key was used up by a vehicle. The airship is boarded on its own cell and
// boat or ship on the cell in front.
bool TVekgParty::BoardOrLeaveVehicle() {
  if (!VekgMap)
    return false;
  // Directions above 3 are diagonals, for which the tables below have no entry; the facing gives
  // one of the four straight directions instead.
  const TDirection D = Direction <= 3 ? Direction : static_cast<TDirection>(Facing & 3);
  int32_t FX = X, FY = Y;
  Neighbour(D, FX, FY);
  FX = VekgMap->WrapX(FX);
  FY = VekgMap->WrapY(FY);
  if (Aboard && VehicleKind == 3) {
    // While the airship is still rising or already coming down, the key does nothing. Otherwise
    // this only begins the descent, which AirshipLandingStep carries out and decides.
    if (VehicleLinks().AirshipAscent() >= 1 || VehicleLinks().AirshipDescent() >= 1)
      return false;
    Facing = drLeft;
    VehicleLinks().SetAirshipDescent(256);
    return true;
  }
  if (Aboard && (VehicleKind == 1 || VehicleKind == 2)) {
    // The cell in front must let the vehicle's passengers in from the side facing the party.
    static constexpr TPassSide Opposite[4] = {psDown, psLeft, psUp, psRight};
    if (!VekgMap->IsPassable(FX, FY, Opposite[D], 0))
      return false;
    for (int32_t I = 0; I < VekgMap->EventCount(); ++I) {
      TVekgCharacter *E = VekgMap->EventAt(I);
      if (E->Active && E->HasPage() && E->X == FX && E->Y == FY && E->Layer == 1)
        return false;
    }
    VehicleLinks().ResetVehicleFacing(VehicleKind);
    // Aboard is cleared before Move so that CanMove asks the party's rules and not the boat's. The
    // kind is cleared only after the facing was reset, which needs it.
    Aboard = false;
    Leaving = true;
    MoveSpeed = SavedSpeed;
    EffectiveThrough = true;
    Move(D);
    EffectiveThrough = Through;
    VehicleKind = 0;
    PlayMusicBeforeVehicle();
    return true;
  }
  if (Aboard)
    return false;
  if (TVekgCharacter *Airship = VehicleHere(3, MapId); Airship && SameTileAs(*Airship)) {
    VehicleKind = 3;
    Aboard = true;
    Facing = drLeft;
    VehicleLinks().SetAirshipAscent(256);
    Flying = Airship->Flying = true;
    // The walking speed is saved before the airship's replaces it, and below the current music
    // before the airship's starts; the landing restores both.
    SavedSpeed = MoveSpeed;
    MoveSpeed = VehicleLinks().VehicleSpeed(3);
    if (VekgSystem) {
      VekgSystem->MusicBeforeVehicle().Assign(VekgSystem->CurrentMusic());
      VekgSystem->PlayMusic(VekgSystem->GetAirshipMusic(), false);
    }
    return true;
  }
  static constexpr TPassSide Toward[4] = {psUp, psRight, psDown, psLeft};
  // The party's own cell must let it out on the side it faces, even though the vehicle's cell is
  // not tested.
  if (!VekgMap->IsPassable(X, Y, Toward[D], 0))
    return false;
  int32_t Kind = 0;
  for (int32_t K : {1, 2})
    if (TVekgCharacter *V = VehicleHere(K, MapId); V && V->X == FX && V->Y == FY)
      Kind = K; // the ship wins when both stand there
  if (Kind == 0)
    return false;
  EffectiveThrough = true;
  Move(D);
  EffectiveThrough = Hidden || Through;
  // The kind is noted at once, so the end of the boarding step knows which vehicle's speed to take.
  VehicleKind = Kind;
  Boarding = true;
  // Saved while it is still the walking speed; Update puts the vehicle's in its place when the
  // boarding step ends.
  SavedSpeed = MoveSpeed;
  if (VekgSystem) {
    VekgSystem->MusicBeforeVehicle().Assign(VekgSystem->CurrentMusic());
    VekgSystem->PlayMusic(Kind == 1 ? VekgSystem->GetBoatMusic() : VekgSystem->GetShipMusic(), false);
  }
  return true;
}

bool TVekgParty::CanAirshipLand() {
  if (!VekgMap || !VekgMap->ChipSet)
    return false;
  if (const TVekGroundItem *Terrain = TerrainRecord(TerrainId()); Terrain && !Terrain->AirshipLanding)
    return false;
  for (int32_t I = 0; I < VekgMap->EventCount(); ++I) {
    TVekgCharacter *E = VekgMap->EventAt(I);
    // An active event with a page forbids landing whatever its layer, unlike leaving a boat, where
    // only layer 1 blocks. A boat or ship on the cell forbids it as well.
    if (E->Active && E->HasPage() && E->X == X && E->Y == Y)
      return false;
  }
  for (int32_t K : {1, 2})
    if (TVekgCharacter *V = VehicleHere(K, MapId); V && V->X == X && V->Y == Y)
      return false;
  const int32_t Upper = VekgMap->UpperTileAt(X, Y), Lower = VekgMap->LowerTileAt(X, Y);
  if (Upper < 0 || Lower < 0 || !(VekgMap->ChipSet->GetUpperPassability(Upper) & 0x0F))
    return false;
  // Both the upper and the lower tile need at least one of their four low passability bits set;
  // they need not share the same one.
  return (VekgMap->ChipSet->GetLowerPassability(Lower) & 0x0F) != 0;
}

// Takes 8 off the ascent or descent each call, so a full 256 lasts 32 calls. True keeps the player
// from acting during that time.
bool TVekgParty::AirshipLandingStep() {
  if (!Flying)
    return false;
  bool Answer = false;
  if (VehicleLinks().AirshipAscent() >= 1) {
    VehicleLinks().SetAirshipAscent(VehicleLinks().AirshipAscent() - 8);
    Answer = true;
  }
  if (VehicleLinks().AirshipDescent() < 1)
    return Answer;
  VehicleLinks().SetAirshipDescent(VehicleLinks().AirshipDescent() - 8);
  if (VehicleLinks().AirshipDescent() != 0)
    return true;
  // The cell is judged only when the descent has reached 0. If it is unfit, the airship rises
  // again and the party stays aboard.
  if (CanAirshipLand()) {
    Aboard = false;
    Facing = drDown;
    VehicleKind = 0;
    MoveSpeed = SavedSpeed;
    Flying = false;
    if (TVekgCharacter *Airship = VehicleLinks().Vehicle(3))
      Airship->Flying = false;
    VehicleLinks().ResetVehicleFacing(3);
    PlayMusicBeforeVehicle();
  } else {
    VehicleLinks().SetAirshipAscent(256);
  }
  return true;
}

// Takes the party off at once where it stands, without a step or a landing check. The facing is
// reset while VehicleKind still names the vehicle.
void TVekgParty::LeaveVehicle() {
  if (!Aboard)
    return;
  VehicleLinks().SetAirshipDescent(0);
  Aboard = false;
  VehicleLinks().ResetVehicleFacing(VehicleKind);
  VehicleKind = 0;
  MoveSpeed = SavedSpeed;
  Flying = false;
  if (TVekgCharacter *Airship = VehicleLinks().Vehicle(3))
    Airship->Flying = false;
  PlayMusicBeforeVehicle();
}

// ---- the camera ----

void TVekgParty::PanScreen(int32_t ADirection, int32_t Tiles, int32_t Speed) {
  // The limit of 1 << 24 equals 65536 tiles. The amount is added to the present target, so pans
  // given in a row add up. Direction 0 raises the target Y, which Update answers by scrolling the
  // view up.
  const int32_t Amount = static_cast<int32_t>(std::clamp<int64_t>(int64_t{Tiles} * 256, -(1 << 24), 1 << 24));
  switch (ADirection) {
  case 0:
    CameraTargetY += Amount;
    break;
  case 1:
    CameraTargetX -= Amount;
    break;
  case 2:
    CameraTargetY -= Amount;
    break;
  case 3:
    CameraTargetX += Amount;
    break;
  default:
    break;
  }
  PanSpeed = PanSpeedFor(Speed);
}

void TVekgParty::ResetPan(int32_t Speed) {
  CameraTargetX = 2304;
  CameraTargetY = 1792;
  PanSpeed = PanSpeedFor(Speed);
}

// Divides rounding up and takes the slower axis: 600 left at speed 16 gives 38 frames. The floor
// of 1 prevents a division by zero.
int32_t TVekgParty::PanFramesLeft() const {
  const int64_t S = std::max(1, PanSpeed);
  const int64_t FX = (std::abs(int64_t{CameraTargetX} - CameraX) + S - 1) / S;
  const int64_t FY = (std::abs(int64_t{CameraTargetY} - CameraY) + S - 1) / S;
  return static_cast<int32_t>(std::min<int64_t>(std::max(FX, FY), INT32_MAX));
}

// ---- encounters ----

void TVekgParty::TestEncounter() {
  if (IsTestPlay && ButtonHeld(ibCtrl))
    return;
  if (Flying || !VekgMap)
    return;
  const int32_t S = VekgMap->GetEncounterSteps();
  if (S <= 0)
    return;
  const TVekGroundItem *Terrain = TerrainRecord(TerrainId());
  // Terrain without a record counts as rate 100, one normal step.
  const int32_t Rate = Terrain ? Terrain->EncounterRate : 100;
  EncounterCounter =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{EncounterCounter} + Rate, INT32_MIN, INT32_MAX));
  const int64_t C = EncounterCounter;
  double F;
  // The limits grow with S, so at rate 100 the factor passes from 1/2 to 2 after S steps. With S =
  // 25, the first four steps (counter 100 to 400) use 1/16.
  if (C < 20LL * S)
    F = 1.0 / 16;
  else if (C < 40LL * S)
    F = 1.0 / 8;
  else if (C < 60LL * S)
    F = 1.0 / 4;
  else if (C < 100LL * S)
    F = 1.0 / 2;
  else if (C < 140LL * S)
    F = 2;
  else if (C < 160LL * S)
    F = 4;
  else if (C < 180LL * S)
    F = 8;
  else
    F = 16;
  // With S = 25, Rate 100 and F = 1/16 the chance is 0.0025, or 163.84 in 65536, so draws 0 to 163
  // hit. A rate of 0 or less never does.
  const double Chance = Rate * (F / S) / 100;
  if (Chance * 65536 > Random(65536)) {
    EncounterCounter = 0;
    EncounterPending = true;
  }
}

void TVekgParty::StartEncounter() {
  // Cleared before the tests below, so an encounter that cannot start is dropped and not tried
  // again every frame.
  EncounterPending = false;
  const TVekMapTree *Tree = VekgSaveData ? VekgSaveData->MapTree : nullptr;
  // Without a battle scene an encounter is not started: there would be nothing to fight it in.
  if (!Tree || !GameScenes[2])
    return;
  const int32_t Terrain = TerrainId();
  std::vector<int32_t> Candidates;
  for (int32_t I = 0; I < Tree->Count(); ++I) {
    const TVekMapTreeItem *Entry = Tree->Items(I);
    // The map's own entry counts, and so do the areas of this map that contain the party's cell.
    const bool Here =
        Entry->Id == MapId || (Entry->IsArea() && Entry->ParentId == MapId && Entry->AreaContains(X, Y));
    if (!Here)
      continue;
    for (int32_t E = 0; E < Entry->Encounters.Count(); ++E) {
      const int32_t GroupId = Entry->Encounters.Items(E)->MonsterGroupId;
      const TVekMonGroupItem *Group = DbMonsterGroups ? DbMonsterGroups->FindById(GroupId) : nullptr;
      // A group the database does not know is still a candidate; a known one must allow the
      // present terrain. Repeats are kept, so a group listed by both map and area is twice as
      // likely as one listed once.
      if (!Group || Group->GetTerrainFlag(Terrain))
        Candidates.push_back(GroupId);
    }
  }
  if (Candidates.empty())
    return;
  TBattleEntry &B = BattleLinks().BattleEntry();
  B.TroopId = Candidates[static_cast<size_t>(Random(static_cast<int32_t>(Candidates.size())))];
  B.BackdropKind = 0;
  B.Condition = 0;
  // A backdrop set for the map wins, with the terrain id left at 0. Otherwise the terrain supplies
  // the picture, or an empty name when it has no record.
  if (VekgSystem && !VekgSystem->BattleBackground.empty()) {
    B.BackdropName = VekgSystem->BattleBackground;
    B.TerrainId = 0;
  } else {
    const TVekGroundItem *Record = TerrainRecord(Terrain);
    B.BackdropName = Record ? Record->BattleBackground : std::string();
    B.TerrainId = Terrain;
  }
  B.EscapeAllowed = true;
  B.DefeatAllowed = false;
  B.StartedByEvent = 0;
  // One encounter in 32 begins with a first strike.
  B.FirstStrike = Random(32) == 0;
  B.ResultTarget = nullptr;
  if (VekFieldScene)
    VekFieldScene->StartBattle();
}

} // namespace fbw
