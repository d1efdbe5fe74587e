// The current map at run time (see the header): geometry through the map
// object, tile substitutions, passability, the view and its scrolling, the
// overrides, the map characters and the map load.
#include "world/VGD_Map.h"

#include <algorithm>

#include "data/DataBaseObj.h"
#include "data/GR_CharSet.h"
#include "data/GR_ChipSet.h"
#include "data/VD_ChipSet.h"
#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"
#include "media/Exceptions.h"
#include "resources/StringTable.h"
#include "world/SaveData.h"
#include "world/VGD_Character.h"
#include "world/VGD_Event.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Panorama.h"
#include "world/VGD_Party.h"
#include "world/VGD_Position.h"

namespace fbw {

// May be null: the geometry calls then answer 20 by 15 tiles without loops, and the tile lookups
// answer -1.
TVekMap *VekMap = nullptr;

// Indexed by the lower tile id modulo 50 in IsPassable: id 4071 gives 21, a marked entry, while
// 4074 gives 24, which is not marked.
const std::array<uint8_t, 50> WallTable = [] {
  std::array<uint8_t, 50> T{};
  for (int32_t V : {20, 21, 22, 23, 33, 34, 35, 36, 37, 42, 43, 45, 46})
    T[static_cast<size_t>(V)] = 1;
  return T;
}();

namespace {

// Whole map sizes in map units, kept inside 32 bits for any stored size.
int32_t Span(int32_t Tiles) {
  // Widened to 64 bits before multiplying: 20 tiles give 5120, and a negative count gives 0, which
  // sends the view setters to their non-looping branch.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{Tiles} * 256, 0, INT32_MAX));
}

} // namespace

TVekgMap::TVekgMap() : EventFactory(MakeRuntimeEvent), Events(std::make_unique<TVekgEvent>(*this)) {
  Clear();
}

TVekgMap::~TVekgMap() = default;

// The same bindings serve reading and writing, so the ids are the save format. The defaults repeat
// the values Clear sets; change both together.
void TVekgMap::GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) {
  switch (FieldId) {
  case 1:
    V.BindInteger("DisplayX", &DisplayX, 0);
    break;
  case 2:
    V.BindInteger("DisplayY", &DisplayY, 0);
    break;
  case 3:
    V.BindInteger("EncounterStepsOverride", &EncounterStepsOverride, -1);
    break;
  case 5:
    V.BindInteger("ChipSetOverride", &ChipSetOverride, 0);
    break;
  case 21:
    V.BindBlock("LowerTiles", &LowerTiles);
    break;
  case 22:
    V.BindBlock("UpperTiles", &UpperTiles);
    break;
  case 32:
    V.BindString("PanoramaName", &PanoramaName, true);
    break;
  case 33:
    V.BindBoolean("PanoramaLoopX", &PanoramaLoopX, false);
    break;
  case 34:
    V.BindBoolean("PanoramaLoopY", &PanoramaLoopY, false);
    break;
  case 35:
    V.BindBoolean("PanoramaAutoScrollX", &PanoramaAutoScrollX, false);
    break;
  case 36:
    V.BindInteger("PanoramaSpeedX", &PanoramaSpeedX, 0);
    break;
  case 37:
    V.BindBoolean("PanoramaAutoScrollY", &PanoramaAutoScrollY, false);
    break;
  case 38:
    V.BindInteger("PanoramaSpeedY", &PanoramaSpeedY, 0);
    break;
  case EventsField:
    // Saved events of another edit of the map file are skipped: the events stay as the map file made them.
    if (ForLoad && VekgParty && !VekgParty->SavedMapIsCurrent())
      return;
    V.BindList("Events", Events.get());
    break;
  default:
    Kept.Bind(FieldId, V, ForLoad);
    break;
  }
}

// Resets the saved state only; the event list and the loaded map stay. The tile tables become
// identity maps, so every tile shows as itself, and one loop serves both because they have the
// same size.
void TVekgMap::Clear() {
  DisplayX = DisplayY = 0;
  EncounterStepsOverride = -1;
  ChipSetOverride = 0;
  for (size_t I = 0; I < LowerTiles.size(); ++I)
    LowerTiles[I] = UpperTiles[I] = static_cast<uint8_t>(I);
  PanoramaName.clear();
  PanoramaLoopX = PanoramaLoopY = PanoramaAutoScrollX = PanoramaAutoScrollY = false;
  PanoramaSpeedX = PanoramaSpeedY = 0;
  Kept.Clear();
}

// The panorama and the chip set graphic are derived from the fields just read, so both are set up
// after the base class has read the record.
void TVekgMap::LoadFromStream(TStream &Stream) {
  TCatalogBaseItem::LoadFromStream(Stream);
  SetupPanorama();
  if (ChipSetOverride != 0 && VekMap)
    SetChipSet(ChipSetOverride);
}

// ---- geometry ----

int32_t TVekgMap::GetWidth() const {
  return VekMap ? VekMap->LowerLayer->Width() : 20;
}
int32_t TVekgMap::GetHeight() const {
  return VekMap ? VekMap->LowerLayer->Height() : 15;
}
bool TVekgMap::LoopsHorizontally() const {
  return VekMap && VekMap->LoopsHorizontally();
}
bool TVekgMap::LoopsVertically() const {
  return VekMap && VekMap->LoopsVertically();
}
TVekChipSetGraphic *TVekgMap::ChipsetGraphic() const {
  return VekMap ? VekMap->ChipSetGraphic.get() : nullptr;
}
TVekCharSetGraphic *TVekgMap::CharsetGraphic() const {
  return VekMap ? VekMap->CharSetGraphic.get() : nullptr;
}

// A looping axis accepts any coordinate, even a negative one; callers that need a cell inside the
// map still have to pass it through WrapX or WrapY.
bool TVekgMap::IsValid(int32_t AX, int32_t AY) const {
  return (LoopsHorizontally() || (AX >= 0 && AX < GetWidth())) &&
         (LoopsVertically() || (AY >= 0 && AY < GetHeight()));
}

int32_t TVekgMap::WrapX(int32_t AX) const {
  const int32_t W = GetWidth();
  if (!LoopsHorizontally() || W <= 0)
    return AX;
  // The remainder keeps the sign of AX, hence the correction: on a looping map 20 tiles wide, -1
  // leaves -1 and becomes 19, and 20 becomes 0.
  const int32_t R = AX % W;
  return R < 0 ? R + W : R;
}

int32_t TVekgMap::WrapY(int32_t AY) const {
  const int32_t H = GetHeight();
  if (!LoopsVertically() || H <= 0)
    return AY;
  const int32_t R = AY % H;
  return R < 0 ? R + H : R;
}

int32_t TVekgMap::LowerTileAt(int32_t AX, int32_t AY) const {
  if (!VekMap)
    return -1;
  const int32_t Id = VekMap->LowerLayer->GetTile(AX, AY);
  // Only ids from 5000 to 5143 go through the substitution table; if entry 3 holds 7, tile 5003 is
  // read as 5007. Other ids come back unchanged.
  if (Id >= 5000 && Id - 5000 < static_cast<int32_t>(LowerTiles.size()))
    return 5000 + LowerTiles[Id - 5000];
  return Id;
}

int32_t TVekgMap::UpperTileAt(int32_t AX, int32_t AY) const {
  if (!VekMap)
    return -1;
  const int32_t Id = VekMap->UpperLayer->GetTile(AX, AY);
  // As for the lower layer, but with ids from 10000 to 10143 and the upper table.
  if (Id >= 10000 && Id - 10000 < static_cast<int32_t>(UpperTiles.size()))
    return 10000 + UpperTiles[Id - 10000];
  return Id;
}

void TVekgMap::ReplaceTile(int32_t ALayer, int32_t Old, int32_t New) {
  std::array<uint8_t, 144> *Table = ALayer == 0 ? &LowerTiles : ALayer == 1 ? &UpperTiles : nullptr;
  if (!Table)
    return;
  // Matches what an entry holds now, not its index, so replacements build on each other: 3 to 7
  // and then 7 to 9 leaves both original tiles 3 and 7 showing 9.
  for (uint8_t &Entry : *Table)
    if (Entry == Old)
      Entry = static_cast<uint8_t>(New);
}

// ---- the view ----

void TVekgMap::SetDisplayX(int32_t V) {
  const int32_t Size = Span(GetWidth());
  if (LoopsHorizontally() && Size > 0) {
    // The second addition covers values more than one map below zero. With 20 tiles, Size is 5120:
    // -256 becomes 4864, and -6000 leaves -880 after the first remainder and becomes 4240.
    DisplayX = static_cast<int32_t>(((int64_t{V} + Size) % Size + Size) % Size);
  } else {
    // The minimum is tested first: a map narrower than the screen keeps the negative maximum.
    const int32_t Max = Size - 5120;
    // The view is 20 tiles wide, 5120 units. A map of 15 tiles has Max -1280, so a V of 0 or more
    // gives -1280, while a negative V gives 0.
    DisplayX = V < 0 ? 0 : V > Max ? Max : V;
  }
}

void TVekgMap::SetDisplayY(int32_t V) {
  const int32_t Size = Span(GetHeight());
  if (LoopsVertically() && Size > 0) {
    DisplayY = static_cast<int32_t>(((int64_t{V} + Size) % Size + Size) % Size);
  } else {
    // The view is 15 tiles high, 3840 units; otherwise this follows the same rules as SetDisplayX.
    const int32_t Max = Size - 3840;
    DisplayY = V < 0 ? 0 : V > Max ? Max : V;
  }
}

// Returns whether the view moved. At the map's edge, or after a whole turn of a looping map, the
// position is unchanged, and the panorama, effects and pictures are then left alone too. The sum
// is made in 64 bits so that a large N cannot overflow.
bool TVekgMap::ScrollDown(int32_t N) {
  const int32_t Old = DisplayY;
  SetDisplayY(Low32(int64_t{DisplayY} + N));
  if (DisplayY == Old)
    return false;
  if (VekgPanorama)
    VekgPanorama->ScrollDown(N);
  ScreenLinks().ScrollEffects(2, N);
  PictureLinks().ScrollPictures(2, N);
  return true;
}

bool TVekgMap::ScrollUp(int32_t N) {
  const int32_t Old = DisplayY;
  SetDisplayY(Low32(int64_t{DisplayY} - N));
  if (DisplayY == Old)
    return false;
  if (VekgPanorama)
    VekgPanorama->ScrollUp(N);
  // The direction code has to agree with the method, as the receivers learn the direction from it
  // alone: 0 up, 1 right, 2 down, 3 left.
  ScreenLinks().ScrollEffects(0, N);
  PictureLinks().ScrollPictures(0, N);
  return true;
}

bool TVekgMap::ScrollLeft(int32_t N) {
  const int32_t Old = DisplayX;
  SetDisplayX(Low32(int64_t{DisplayX} - N));
  if (DisplayX == Old)
    return false;
  if (VekgPanorama)
    VekgPanorama->ScrollLeft(N);
  ScreenLinks().ScrollEffects(3, N);
  PictureLinks().ScrollPictures(3, N);
  return true;
}

bool TVekgMap::ScrollRight(int32_t N) {
  const int32_t Old = DisplayX;
  SetDisplayX(Low32(int64_t{DisplayX} + N));
  if (DisplayX == Old)
    return false;
  if (VekgPanorama)
    VekgPanorama->ScrollRight(N);
  ScreenLinks().ScrollEffects(1, N);
  PictureLinks().ScrollPictures(1, N);
  return true;
}

// ---- overrides ----

int32_t TVekgMap::GetEncounterSteps() const {
  // The sentinel is -1 rather than 0, so an override of 0 steps is a real setting and hides the
  // map tree's value.
  if (EncounterStepsOverride != -1)
    return EncounterStepsOverride;
  const TVekMapTree *Tree = VekgSaveData ? VekgSaveData->MapTree : nullptr;
  const TVekMapTreeItem *Entry = Tree && VekgParty ? Tree->FindById(VekgParty->MapId) : nullptr;
  // Without save data, a party or a tree entry for the party's map, the answer is 0.
  return Entry ? Entry->EncounterSteps : 0;
}

int32_t TVekgMap::GetChipSetId() const {
  if (ChipSetOverride != 0)
    return ChipSetOverride;
  return VekMap ? VekMap->ChipSetId : 0;
}

// Passing 0 removes the override, and GetChipSetId then falls back to the map's own chip set. The
// passability data and the graphic are switched together, so what is drawn and what blocks stay in
// step.
void TVekgMap::SetChipSet(int32_t AId) {
  ChipSetOverride = AId;
  if (!DbChipSets)
    throw Exception(SMissingChipSet);
  ChipSet = DbChipSets->GetById(GetChipSetId());
  if (TVekChipSetGraphic *Chips = ChipsetGraphic())
    Chips->SetChipSet(*ChipSet);
}

std::string TVekgMap::GetPanoramaName() const {
  if (!PanoramaName.empty() || !VekMap)
    return PanoramaName;
  return VekMap->PanoramaName;
}
bool TVekgMap::GetPanoramaEnabled() const {
  return !PanoramaName.empty() || (VekMap && VekMap->PanoramaEnabled);
}
// A non-empty override name switches every panorama setting to the override fields, even those
// still at false or 0; the map's own settings are not mixed in.
bool TVekgMap::GetPanoramaLoopX() const {
  return !PanoramaName.empty() ? PanoramaLoopX : VekMap && VekMap->PanoramaLoopHorizontal;
}
bool TVekgMap::GetPanoramaLoopY() const {
  return !PanoramaName.empty() ? PanoramaLoopY : VekMap && VekMap->PanoramaLoopVertical;
}
bool TVekgMap::GetPanoramaAutoScrollX() const {
  return !PanoramaName.empty() ? PanoramaAutoScrollX : VekMap && VekMap->PanoramaAutoScrollHorizontal;
}
int32_t TVekgMap::GetPanoramaSpeedX() const {
  return !PanoramaName.empty() ? PanoramaSpeedX : VekMap ? VekMap->PanoramaSpeedHorizontal : 0;
}
bool TVekgMap::GetPanoramaAutoScrollY() const {
  return !PanoramaName.empty() ? PanoramaAutoScrollY : VekMap && VekMap->PanoramaAutoScrollVertical;
}
int32_t TVekgMap::GetPanoramaSpeedY() const {
  return !PanoramaName.empty() ? PanoramaSpeedY : VekMap ? VekMap->PanoramaSpeedVertical : 0;
}

// The getters read the override's loop and scroll fields as soon as the name is set, so fill those
// fields before calling this. With an empty name they return the map's settings again.
void TVekgMap::SetPanorama(const std::string &Name) {
  PanoramaName = Name;
  if (!VekgPanorama)
    return;
  // Set up from the name itself, also when it is empty.
  VekgPanorama->Setup(Name, GetPanoramaEnabled(), GetPanoramaLoopX(), GetPanoramaLoopY(),
                      GetPanoramaAutoScrollX(), GetPanoramaAutoScrollY(), LoopsHorizontally(),
                      LoopsVertically(), false, true, GetPanoramaSpeedX(), GetPanoramaSpeedY(), GetWidth(),
                      GetHeight());
  VekgPanorama->LoadImage();
  VekgPanorama->SetOffsetX(DisplayX);
  VekgPanorama->SetOffsetY(DisplayY);
  VekgPanorama->Recompute();
}

// Unlike SetPanorama, this passes the effective name, so the map's own panorama is used when there
// is no override. It copies the view position, which must therefore be set beforehand.
void TVekgMap::SetupPanorama() {
  if (!VekgPanorama)
    return;
  VekgPanorama->Setup(GetPanoramaName(), GetPanoramaEnabled(), GetPanoramaLoopX(), GetPanoramaLoopY(),
                      GetPanoramaAutoScrollX(), GetPanoramaAutoScrollY(), LoopsHorizontally(),
                      LoopsVertically(), false, true, GetPanoramaSpeedX(), GetPanoramaSpeedY(), GetWidth(),
                      GetHeight());
  VekgPanorama->LoadImage();
  VekgPanorama->SetOffsetX(DisplayX);
  VekgPanorama->SetOffsetY(DisplayY);
  VekgPanorama->Recompute();
}

// ---- characters and events ----

TVekgCharacter *TVekgMap::EventAt(int32_t Index) const {
  // Index is a position in the list, not an event id. Unlike CharacterAt, which answers null, a
  // bad index raises here.
  if (Index < 0 || Index >= EventCount())
    throw Exception(SMissingEvent);
  return EventList[static_cast<size_t>(Index)].get();
}

int32_t TVekgMap::CharacterCount() const {
  // The extra one is the party, counted even while VekgParty is null. Vehicles count only when
  // they stand on the party's map.
  int32_t N = EventCount() + 1;
  for (int32_t Kind = 1; Kind <= 3; ++Kind)
    if (TVekgCharacter *V = VehicleLinks().Vehicle(Kind); V && VekgParty && V->MapId == VekgParty->MapId)
      ++N;
  return N;
}

// Numbers the characters as events, then the party, then the vehicles on this map, in step with
// CharacterCount. With 5 events, index 5 is the party and 6 the first vehicle present, which is
// the ship if the boat is on another map.
TVekgCharacter *TVekgMap::CharacterAt(int32_t Index) const {
  if (Index < 0)
    return nullptr;
  if (Index < EventCount())
    return EventList[static_cast<size_t>(Index)].get();
  Index -= EventCount();
  if (Index == 0)
    return VekgParty;
  for (int32_t Kind = 1; Kind <= 3; ++Kind)
    if (TVekgCharacter *V = VehicleLinks().Vehicle(Kind); V && VekgParty && V->MapId == VekgParty->MapId)
      if (--Index == 0)
        return V;
  return nullptr;
}

// ---- the per-cell index of the map events ----

int32_t TVekgMap::CellOf(int32_t AX, int32_t AY) const {
  // Every position outside the map shares one extra bucket.
  if (AX < 0 || AY < 0 || AX >= IndexWidth || AY >= IndexHeight)
    return IndexWidth * IndexHeight;
  // Row by row: on a map 20 wide, position (3, 2) is cell 43. With 15 rows the cells end at 299
  // and the outside bucket is 300.
  return AY * IndexWidth + AX;
}

// A quick test of sizes only. An event exchanged for another, or one that moved, goes unnoticed
// here; callers compare the slots and cells they use themselves.
bool TVekgMap::IndexMatchesList() const {
  return SlotEvent.size() == EventList.size() && IndexWidth == std::max(GetWidth(), 0) &&
         IndexHeight == std::max(GetHeight(), 0) && !CellFirst.empty();
}

// Files all events as linked chains: CellFirst holds a cell's first slot, SlotNext the following
// one, and -1 ends the chain. SlotCell remembers where each slot was filed, and EventSlot lets an
// event find its own slot without a search.
void TVekgMap::Rebuild() const {
  IndexWidth = std::max(GetWidth(), 0);
  IndexHeight = std::max(GetHeight(), 0);
  CellFirst.assign(static_cast<size_t>(IndexWidth) * static_cast<size_t>(IndexHeight) + 1, -1);
  const size_t N = EventList.size();
  SlotNext.assign(N, -1);
  SlotCell.assign(N, -1);
  SlotEvent.resize(N);
  // Filed from the last slot down, each at the front: every cell's chain is ascending.
  for (size_t I = N; I-- > 0;) {
    // Slots 1 and 4 on one cell: 4 is filed first, then 1 is put in front, giving 1, 4. An empty
    // list entry keeps cell -1 and joins no chain.
    TVekgCharacter *E = EventList[I].get();
    SlotEvent[I] = E;
    if (E)
      E->EventSlot = static_cast<int32_t>(I);
    if (!E)
      continue;
    const int32_t Cell = CellOf(E->X, E->Y);
    SlotCell[I] = Cell;
    SlotNext[I] = CellFirst[static_cast<size_t>(Cell)];
    CellFirst[static_cast<size_t>(Cell)] = static_cast<int32_t>(I);
  }
}

void TVekgMap::Unfile(int32_t Slot) const {
  // The remembered cell is used because the event's position has already changed by the time it is
  // unfiled.
  const int32_t Cell = SlotCell[static_cast<size_t>(Slot)];
  if (Cell < 0)
    return;
  // Link points at the index that leads to the slot, so removing the first slot of a chain needs
  // no separate case.
  int32_t *Link = &CellFirst[static_cast<size_t>(Cell)];
  while (*Link >= 0 && *Link != Slot)
    Link = &SlotNext[static_cast<size_t>(*Link)];
  if (*Link == Slot)
    *Link = SlotNext[static_cast<size_t>(Slot)];
  SlotCell[static_cast<size_t>(Slot)] = -1;
  SlotNext[static_cast<size_t>(Slot)] = -1;
}

void TVekgMap::File(int32_t Slot) const {
  // The slot must hold an event and be in no chain; File overwrites its SlotNext, which would
  // break a chain it was still part of.
  const TVekgCharacter *E = SlotEvent[static_cast<size_t>(Slot)];
  const int32_t Cell = CellOf(E->X, E->Y);
  // Kept ascending by slot, so visits go in list order.
  int32_t *Link = &CellFirst[static_cast<size_t>(Cell)];
  while (*Link >= 0 && *Link < Slot)
    Link = &SlotNext[static_cast<size_t>(*Link)];
  SlotNext[static_cast<size_t>(Slot)] = *Link;
  *Link = Slot;
  SlotCell[static_cast<size_t>(Slot)] = Cell;
}

// To be called after the position has changed. It moves just this event between chains, and
// rebuilds everything only when the list or map size no longer fits the index.
void TVekgMap::EventMoved(TVekgCharacter &Event) {
  if (!IndexMatchesList()) {
    Rebuild();
    return;
  }
  const int32_t Slot = Event.EventSlot;
  if (Slot < 0 || static_cast<size_t>(Slot) >= SlotEvent.size() || SlotEvent[static_cast<size_t>(Slot)] != &Event ||
      EventList[static_cast<size_t>(Slot)].get() != &Event)
    return; // not one of this list's events (the party, a vehicle, a retired event)
  // Also true for a step from one outside position to another, as these share a bucket.
  if (CellOf(Event.X, Event.Y) == SlotCell[static_cast<size_t>(Slot)])
    return;
  Unfile(Slot);
  File(Slot);
}

// Checks the whole list, for positions changed without EventMoved. Moved events are refiled
// singly, but a slot holding a different object means the list itself changed, so everything is
// rebuilt.
void TVekgMap::RefileMovedEvents() {
  if (!IndexMatchesList()) {
    Rebuild();
    return;
  }
  for (size_t I = 0; I < EventList.size(); ++I) {
    if (EventList[I].get() != SlotEvent[I]) {
      Rebuild();
      return;
    }
    if (SlotEvent[I] && CellOf(SlotEvent[I]->X, SlotEvent[I]->Y) != SlotCell[I]) {
      Unfile(static_cast<int32_t>(I));
      File(static_cast<int32_t>(I));
    }
  }
}

template <class TVisit> void TVekgMap::VisitEventsAt(int32_t AX, int32_t AY, TVisit &&Visit) const {
  if (!IndexMatchesList())
    Rebuild();
  // The first pass checks the chain and rebuilds if it is stale; the second checks the result.
  for (int Pass = 0; Pass < 2; ++Pass) {
    bool Stale = false;
    const int32_t Cell = CellOf(AX, AY);
    // The list is compared before the event is read, because a stale SlotEvent may point at a
    // freed object. Only this cell's chain is checked, so an event that moved into the cell
    // unreported is not noticed; moves must go through EventMoved or RefileMovedEvents.
    for (int32_t S = CellFirst[static_cast<size_t>(Cell)]; S >= 0; S = SlotNext[static_cast<size_t>(S)])
      if (EventList[static_cast<size_t>(S)].get() != SlotEvent[static_cast<size_t>(S)] ||
          CellOf(SlotEvent[static_cast<size_t>(S)]->X, SlotEvent[static_cast<size_t>(S)]->Y) != Cell) {
        Stale = true;
        break;
      }
    if (!Stale)
      break;
    // The list or a position changed behind the index's back: file everything anew once.
    Rebuild();
  }
  const int32_t Cell = CellOf(AX, AY);
  for (int32_t S = CellFirst[static_cast<size_t>(Cell)]; S >= 0; S = SlotNext[static_cast<size_t>(S)]) {
    TVekgCharacter *E = SlotEvent[static_cast<size_t>(S)];
    // The exact position matters for the outside bucket, where (-1, 0) and (-5, 3) share a chain.
    // Visit must not move events, since the loop reads SlotNext after it returns.
    if (E->X == AX && E->Y == AY)
      Visit(*E);
  }
}

void TVekgMap::CharactersAt(int32_t AX, int32_t AY, TCharactersAt &Found) {
  // Found is emptied first, so callers can reuse it. It is filled in the order of CharacterAt:
  // events, party, vehicles.
  Found.Count = 0;
  Found.More.clear();
  VisitEventsAt(AX, AY, [&](TVekgCharacter &E) { Found.Add(&E); });
  if (VekgParty && VekgParty->X == AX && VekgParty->Y == AY)
    Found.Add(VekgParty);
  for (int32_t Kind = 1; Kind <= 3; ++Kind)
    if (TVekgCharacter *V = VehicleLinks().Vehicle(Kind);
        V && VekgParty && V->MapId == VekgParty->MapId && V->X == AX && V->Y == AY)
      Found.Add(V);
}

int32_t TVekgMap::EventIdAt(int32_t AX, int32_t AY) const {
  int32_t Found = 0;
  // Each visit overwrites the last, so the event latest in the list wins: ids 4 and 9 in slots 1
  // and 3 give 9. An empty cell gives 0.
  VisitEventsAt(AX, AY, [&](const TVekgCharacter &E) { Found = E.Id; });
  return Found;
}

int32_t TVekgMap::TileEventAt(int32_t AX, int32_t AY, int32_t ExcludeId) const {
  int32_t Found = 0;
  // The Active flag is not consulted: an erased tile event still counts.
  VisitEventsAt(AX, AY, [&](const TVekgCharacter &E) {
    // An event without a sprite name on layer 0 shows an upper tile: SpriteIndex 12 gives tile
    // 10012. ExcludeId leaves out one event, so that it need not block itself.
    if (!E.EffectiveThrough && E.Layer == 0 && E.SpriteName.empty() && E.Id != ExcludeId)
      Found = E.SpriteIndex + 10000;
  });
  return Found;
}

// The low four bits of a tile's passability open one side each. Bit 0x10 of the upper tile passes
// the decision on to the lower tile, and 0x20 of the lower tile admits the WallTable exception.
bool TVekgMap::IsPassable(int32_t AX, int32_t AY, TPassSide Side, int32_t ExcludeId) const {
  if (!ChipSet)
    return false;
  const int32_t Lower = LowerTileAt(AX, AY);
  int32_t Upper = UpperTileAt(AX, AY);
  const int32_t E = TileEventAt(AX, AY, ExcludeId);
  // A tile event replaces the map's upper tile only if it lacks 0x10; one with that bit leaves the
  // map's own tile in charge.
  if (E > 0 && !(ChipSet->GetUpperPassability(E) & 0x10))
    Upper = E;
  // A negative id counts as 0, no side open. For the upper tile this alone blocks the cell.
  const int32_t L = Lower < 0 ? 0 : ChipSet->GetLowerPassability(Lower);
  const int32_t U = Upper < 0 ? 0 : ChipSet->GetUpperPassability(Upper);
  const bool Wall = (L & 0x20) && Lower >= 0 && WallTable[static_cast<size_t>(Lower % 50)];
  if (Side == psWhole) {
    // For the whole cell one open side is enough. An upper value of 0x1F passes this test but
    // defers to the lower tile, so a lower value of 0 blocks unless Wall holds.
    if (!(U & 0x0F))
      return false;
    if (!(U & 0x10))
      return true;
    if (L & 0x0F)
      return true;
    return Wall;
  }
  if (Side < 0 || Side > 3)
    return false;
  // An upper value of 0x05 opens sides 0 and 2 and blocks 1 and 3, whatever the lower tile allows.
  if (!(U & (1 << Side)))
    return false;
  if (!(U & 0x10))
    return true;
  if (L & (1 << Side))
    return true;
  return Wall;
}

void TVekgMap::RefreshPages() {
  Events->RefreshAll();
}

// Compares addresses only and never reads the object, so the pointer need not be valid.
bool TVekgMap::IsRetired(const TVekgCharacter *Event) const {
  for (const auto &E : RetiredEvents)
    if (E.get() == Event)
      return true;
  return false;
}

void TVekgMap::FreeRetiredEvents() {
  // While EventUpdateDepth is not zero the retired events stay alive, and a later call has to free
  // them.
  if (EventUpdateDepth == 0)
    RetiredEvents.clear();
}

// The party's map id and position must be set before this. With Reset false the overrides and tile
// substitutions survive and are applied to the loaded map.
void TVekgMap::LoadCurrentMap(bool Reset) {
  if (Reset)
    Clear();
  // Without the map object (the runtime state on its own, as the save dump reads it) there is nothing to
  // load.
  if (!VekMap || !VekgParty)
    return;
  const int32_t MapId = VekgParty->MapId;
  if (MapId == 0)
    throw Exception(SMapTreeMapMissing);
  // The map comes first: the size, loops, chip set and panorama used below are all read from it.
  VekMap->LoadById(MapId);
  LoadedMapSaveCounter = VekMap->SaveCounter;
  if (VekMap->UseGenerator) {
    static const TVekMapTree EmptyTree;
    const TVekMapTree *Tree = VekgSaveData && VekgSaveData->MapTree ? VekgSaveData->MapTree : &EmptyTree;
    VekMap->GenerateLayers(VekgParty->X, VekgParty->Y, *Tree);
  }
  VekMap->CharSetGraphic->Transparent = true;
  VekMap->ChipSetGraphic->SetSkipTransparent(true);
  VekgParty->RefreshSprite();
  VekgParty->SetCameraX(2304);
  VekgParty->SetCameraY(1792);
  // Puts the party 9 tiles from the left and 7 from the top of the view: X 15 gives 3840 - 2304 =
  // 1536. Near the edge of a map that does not loop, the setters hold the view back.
  SetDisplayX(Low32(int64_t{VekgParty->X} * 256 - 2304));
  SetDisplayY(Low32(int64_t{VekgParty->Y} * 256 - 1792));
  SetupPanorama();
  if (!DbChipSets)
    throw Exception(SMissingChipSet);
  ChipSet = DbChipSets->GetById(GetChipSetId());
  // The old events are moved aside instead of destroyed, so pointers to them stay usable until
  // FreeRetiredEvents may clear them; IsRetired recognises them meanwhile.
  for (auto &E : EventList)
    RetiredEvents.push_back(std::move(E));
  EventList.clear();
  FreeRetiredEvents();
  // An empty factory makes no events, and a null result takes no slot, so list positions can
  // differ from those in the map file.
  if (EventFactory)
    for (int32_t I = 0; I < VekMap->Events.Count(); ++I)
      if (auto Event = EventFactory(*VekMap->Events.Items(I)))
        EventList.push_back(std::move(Event));
  // Rebuilt outright, because a new map with the same size and number of events would pass
  // IndexMatchesList with the old events still filed.
  Rebuild();
}

} // namespace fbw
