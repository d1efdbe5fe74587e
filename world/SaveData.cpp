/*
 * Owns the state of a running game and moves it to and from numbered save slots. Constructing
 * TVekgSaveData makes the objects for the parts of the game and publishes them through the
 * globals. A save is a header string followed by sections of id, length and body; SectionRecord
 * and SectionList map the ids to the objects for both saving and loading. LoadSlot and
 * LoadSlotHeader set HeaderOnly before they read, and that flag decides whether a load replaces
 * the whole game or just fills the slot's summary in SaveHeader.
 */
#include "world/SaveData.h"

#include <cstdio>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/AssetLookup.h"
#include "data/Ber.h"
#include "data/VD_MapTree.h"
#include "media/Exceptions.h"
#include "media/Streams.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "resources/StringTable.h"
#include "shell/GameMain.h"
#include "world/VGD_CommonEvent.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Map.h"
#include "world/VGD_Panorama.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_Ship.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"

namespace fbw {

TVekgSaveData *VekgSaveData = nullptr;
// This pointer and those below are borrowed: TVekgSaveData owns the objects, its constructor sets
// the pointers and its destructor nulls them. They must not be deleted or used outside its
// lifetime.
TVekgSaveHeader *VekgSaveHeader = nullptr;
TVekgSystem *VekgSystem = nullptr;
TVekgScreen *VekgScreen = nullptr;
TVekgPicture *VekgPicture = nullptr;
TVekgParty *VekgParty = nullptr;
TVekgShip *VekgShip1 = nullptr;
TVekgShip *VekgShip2 = nullptr;
TVekgShip *VekgShip3 = nullptr;
TVekgPlayer *VekgPlayer = nullptr;
TVekgPartyInfo *VekgPartyInfo = nullptr;
TVekgTeleport *VekgTeleport = nullptr;
TVekgMap *VekgMap = nullptr;
TVekgPanorama *VekgPanorama = nullptr;
TVekgScripter *VekgScripter = nullptr;
TVekgCommonEvent *VekgCommonEvent = nullptr;
TVekgMonster *VekgMonster = nullptr;
TVekgBattleScripter *VekgBattleScripter = nullptr;

// ---- save header ----

double LocalDateTimeNow() {
  // The platform's clock is preferred when there is one; the wall clock is the fallback. Both
  // count in days.
  Platform &P = Platform::Current();
  return P.clock ? P.clock->LocalDays() : WallClockLocalDays();
}

// Ties a field id to its name, member and default. The ids are part of the save format, so
// changing one makes existing saves lose that field; an id not listed binds nothing.
void TVekgSaveHeader::GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) {
  (void)ForLoad;
  static const char *const FaceNameNames[4] = {"FaceName1", "FaceName2", "FaceName3", "FaceName4"};
  static const char *const FaceIndexNames[4] = {"FaceIndex1", "FaceIndex2", "FaceIndex3", "FaceIndex4"};
  switch (FieldId) {
  case 1:
    VarData.BindDouble("SaveTime", &SaveTime, 0);
    return;
  case 11:
    VarData.BindString("LeaderName", &LeaderName, true);
    return;
  case 12:
    VarData.BindInteger("LeaderLevel", &LeaderLevel, 0);
    return;
  case 13:
    VarData.BindInteger("LeaderHp", &LeaderHp, 0);
    return;
  default:
    break;
  }
  if (FieldId >= 21 && FieldId <= 28) {
    // Ids 21 to 28 alternate between face name and face index, two for each slot: 25 gives slot 2
    // and its name, 28 gives slot 3 and its index.
    size_t Slot = static_cast<size_t>((FieldId - 21) / 2);
    if ((FieldId - 21) % 2 == 0)
      VarData.BindString(FaceNameNames[Slot], &FaceNames[Slot], true);
    else
      VarData.BindInteger(FaceIndexNames[Slot], &FaceIndexes[Slot], 0);
  }
}

void TVekgSaveHeader::Clear() {
  SaveTime = 0;
  LeaderName.clear();
  LeaderLevel = LeaderHp = 0;
  for (int Slot = 0; Slot < 4; ++Slot) {
    FaceNames[Slot].clear();
    FaceIndexes[Slot] = 0;
  }
}

// The header is rebuilt from the current party at every save, so whatever LoadSlotHeader left in
// it while slots were browsed never reaches the file.
void TVekgSaveHeader::SaveToStream(TStream &Stream) {
  // Without this, a party of two would keep old faces in slots 2 and 3.
  Clear();
  // A NowSource, when set, replaces the clock.
  SaveTime = NowSource ? NowSource() : LocalDateTimeNow();
  if (VekgPartyInfo) {
    // The header has room for four faces; further members are left out. Member 0 is the leader.
    for (int32_t Slot = 0; Slot < VekgPartyInfo->GetMemberCount() && Slot < 4; ++Slot) {
      TVekgPlayerItem *Hero = VekgPartyInfo->GetMember(Slot);
      if (Slot == 0) {
        LeaderName = Hero->GetName();
        LeaderLevel = Hero->GetLevel();
        LeaderHp = Hero->Hp;
      }
      FaceNames[Slot] = Hero->GetFaceName();
      FaceIndexes[Slot] = Hero->GetFaceIndex();
    }
  }
  TCatalogBaseItem::SaveToStream(Stream);
}

// A slot outside 0 to 3 gives an empty name, and GetFaceIndex likewise gives 0.
std::string TVekgSaveHeader::GetFaceName(int32_t Slot) const {
  return Slot >= 0 && Slot < 4 ? FaceNames[Slot] : std::string();
}

int32_t TVekgSaveHeader::GetFaceIndex(int32_t Slot) const {
  return Slot >= 0 && Slot < 4 ? FaceIndexes[Slot] : 0;
}

// ---- the root ----

namespace {

void ClearSingletonGlobals() {
  VekgSaveHeader = nullptr;
  VekgSystem = nullptr;
  VekgScreen = nullptr;
  VekgPicture = nullptr;
  VekgParty = nullptr;
  VekgShip1 = VekgShip2 = VekgShip3 = nullptr;
  VekgPlayer = nullptr;
  VekgPartyInfo = nullptr;
  VekgTeleport = nullptr;
  VekgMap = nullptr;
  VekgPanorama = nullptr;
  VekgScripter = nullptr;
  VekgCommonEvent = nullptr;
  VekgMonster = nullptr;
  VekgBattleScripter = nullptr;
}

} // namespace

// Each global is set as soon as its object exists, so later constructors can reach the earlier
// objects through the globals. Moving a line can therefore leave a constructor with a null
// pointer.
TVekgSaveData::TVekgSaveData() {
  // A singleton whose construction fails (a face file that cannot be read)
  // frees the ones made before it: no global is left pointing at them.
  try {
    SaveHeader = std::make_unique<TVekgSaveHeader>();
    VekgSaveHeader = SaveHeader.get();
    System = std::make_unique<TVekgSystem>();
    VekgSystem = System.get();
    Screen = std::make_unique<TVekgScreen>();
    VekgScreen = Screen.get();
    Picture = std::make_unique<TVekgPicture>();
    VekgPicture = Picture.get();
    Party = std::make_unique<TVekgParty>();
    VekgParty = Party.get();
    Ship1 = std::make_unique<TVekgShip>(1);
    VekgShip1 = Ship1.get();
    Ship2 = std::make_unique<TVekgShip>(2);
    VekgShip2 = Ship2.get();
    Ship3 = std::make_unique<TVekgShip>(3);
    VekgShip3 = Ship3.get();
    ShipLinks = std::make_unique<TVekgShipLinks>();
    SetVehicleLinks(ShipLinks.get());
    Player = std::make_unique<TVekgPlayer>();
    VekgPlayer = Player.get();
    PartyInfo = std::make_unique<TVekgPartyInfo>();
    VekgPartyInfo = PartyInfo.get();
    Teleport = std::make_unique<TVekgTeleport>();
    VekgTeleport = Teleport.get();
    Map = std::make_unique<TVekgMap>();
    VekgMap = Map.get();
    Panorama = std::make_unique<TVekgPanorama>();
    VekgPanorama = Panorama.get();
    Scripter = std::make_unique<TVekgScripter>();
    VekgScripter = Scripter.get();
    SetInterpreterLinks(&Scripter->MapLinks());
    CommonEvent = std::make_unique<TVekgCommonEvent>();
    VekgCommonEvent = CommonEvent.get();
    Monster = std::make_unique<TVekgMonster>();
    VekgMonster = Monster.get();
    BattleScripter = std::make_unique<TVekgBattleScripter>();
    VekgBattleScripter = BattleScripter.get();
  } catch (...) {
    // The comparison makes sure that only this object's own links are withdrawn. This must happen
    // here, because ShipLinks is freed once the exception leaves the constructor.
    if (ShipLinks && &VehicleLinks() == ShipLinks.get())
      SetVehicleLinks(nullptr);
    ClearSingletonGlobals();
    throw;
  }
}

// The objects are freed in the order they were made, and each global is nulled once its object is
// gone. A destructor run here can still reach objects made later, but finds null for those made
// earlier.
TVekgSaveData::~TVekgSaveData() {
  // ShipLinks is freed with the members after this body, so the global link to it is withdrawn
  // first.
  if (&VehicleLinks() == ShipLinks.get())
    SetVehicleLinks(nullptr);
  SaveHeader.reset();
  VekgSaveHeader = nullptr;
  System.reset();
  VekgSystem = nullptr;
  Screen.reset();
  VekgScreen = nullptr;
  Picture.reset();
  VekgPicture = nullptr;
  Party.reset();
  VekgParty = nullptr;
  Ship1.reset();
  VekgShip1 = nullptr;
  Ship2.reset();
  VekgShip2 = nullptr;
  Ship3.reset();
  VekgShip3 = nullptr;
  Player.reset();
  VekgPlayer = nullptr;
  PartyInfo.reset();
  VekgPartyInfo = nullptr;
  Teleport.reset();
  VekgTeleport = nullptr;
  Map.reset();
  VekgMap = nullptr;
  Panorama.reset();
  VekgPanorama = nullptr;
  Scripter.reset();
  VekgScripter = nullptr;
  CommonEvent.reset();
  VekgCommonEvent = nullptr;
  Monster.reset();
  VekgMonster = nullptr;
  BattleScripter.reset();
  VekgBattleScripter = nullptr;
}

// Clears the objects in place instead of making new ones, so the globals and other pointers to
// them stay valid.
void TVekgSaveData::Reset() {
  SaveHeader->Clear();
  System->Clear();
  Screen->Clear();
  // Pictures already shown stay; the new game's teleport to the start map erases them.
  Picture->CreateSlots();
  Party->Clear();
  Ship1->Clear();
  Ship2->Clear();
  Ship3->Clear();
  // The hero records come before the party records, which add the starting party.
  Player->Reset();
  PartyInfo->Clear();
  Teleport->Reset();
  Map->Clear();
  Panorama->Clear();
  Scripter->Clear();
  CommonEvent->Reset();
  Monster->Reset();
  BattleScripter->Clear();
}

void TVekgSaveData::NewGame() {
  Reset();
  int32_t MapId = 0, X = 0, Y = 0;
  // Without a map tree MapId stays 0, which counts as having no start position and raises the
  // error below.
  if (MapTree) {
    MapId = MapTree->StartPositions.GetMapId(0);
    X = MapTree->StartPositions.GetX(0);
    Y = MapTree->StartPositions.GetY(0);
  }
  if (MapId == 0)
    throw Exception(SNoStartPosition);
  // With a StartTeleport hook the game begins through a teleport; without one the party is simply
  // placed on the cell.
  if (StartTeleport)
    StartTeleport(MapId, X, Y, 0);
  else
    Party->SetPosition(MapId, X, Y);
}

// Sections that hold a single record; SectionList has those that hold a list. Every id that
// SaveToStream writes must be known to exactly one of the two, since it uses SectionList's result
// without a null test. A new section therefore needs a case here or there.
TCatalogBaseItem *TVekgSaveData::SectionRecord(int32_t Id) {
  switch (Id) {
  case 100:
    return SaveHeader.get();
  case 101:
    return System.get();
  case 102:
    return Screen.get();
  case 104:
    return Party.get();
  case 105:
    return Ship1.get();
  case 106:
    return Ship2.get();
  case 107:
    return Ship3.get();
  case 109:
    return PartyInfo.get();
  case 111:
    return Map.get();
  case 112:
    return Panorama.get();
  case 113:
    return Scripter.get();
  default:
    return nullptr;
  }
}

TCatalog *TVekgSaveData::SectionList(int32_t Id) {
  switch (Id) {
  case 103:
    return Picture.get();
  case 108:
    return Player.get();
  case 110:
    return Teleport.get();
  case 114:
    return CommonEvent.get();
  default:
    return nullptr;
  }
}

void TVekgSaveData::SaveToStream(TStream &Stream) {
  WriteBerString(Stream, SaveFileHeader);
  // Each section is built here first because its length is written before its body.
  TMemoryStream Scratch;
  for (int32_t Id = SaveHeaderSection; Id <= LastSaveSection; ++Id) {
    // The buffer is reused, so it must be emptied or a section would also carry the bytes of the
    // one before.
    Scratch.Clear();
    if (TCatalogBaseItem *Record = SectionRecord(Id))
      Record->SaveToStream(Scratch);
    else
      SectionList(Id)->SaveToStream(Scratch);
    WriteBerInteger(Stream, Id);
    WriteBerInteger(Stream, static_cast<int32_t>(Scratch.Size()));
    Stream.WriteBuffer(Scratch.Bytes().data(), Scratch.Size());
  }
}

// An id that neither lookup knows is ignored, and LoadSections then steps over its body.
void TVekgSaveData::ReadSection(int32_t Id, TStream &Stream) {
  if (TCatalogBaseItem *Record = SectionRecord(Id)) {
    Record->LoadFromStream(Stream);
  } else if (TCatalog *List = SectionList(Id)) {
    List->LoadFromStream(Stream);
    // Section 103 is the picture list; the screen sets its weather palette again once the pictures
    // are loaded.
    if (Id == 103)
      Screen->SetWeatherPalette();
  }
}

void TVekgSaveData::LoadFromStream(TStream &Stream) {
  // The whole file is read through one view, so every section's records
  // share the file's one load budget.
  ReadThroughView(Stream, [this](TByteViewStream &View) { LoadSections(View); });
}

void TVekgSaveData::LoadSections(TStream &Stream) {
  std::string Header;
  ReadBerString(Stream, Header);
  // Checked before any section is read, so a file of another kind hands nothing to the game's
  // objects.
  if (Header != SaveFileHeader)
    throw EReadError(SBadSaveFileHeader);
  for (;;) {
    if (Stream.Position() >= Stream.Size()) {
      // A header-only read changes nothing but the save header.
      if (!HeaderOnly)
        Screen->RestoreAnimation();
      return;
    }
    int32_t Id = ReadBerInteger(Stream);
    int32_t Length = ReadBerInteger(Stream);
    // A negative length would send the reader back over sections it has read
    // and never let it reach the end: the file is damaged.
    if (Length < 0)
      RaiseStreamReadError();
    // Held in 64 bits, so adding the length cannot overflow.
    int64_t Body = Stream.Position();
    // A header-only read hands no section but the header to its object, so
    // browsing slots never changes the game in progress, whatever the order
    // of the sections in the file.
    if (!HeaderOnly || Id == SaveHeaderSection)
      ReadSection(Id, Stream);
    // Goes to the recorded end of the section however much its reader consumed: a body at 40 with
    // length 12 puts the next section at 52. This is also what skips unknown sections.
    Stream.SetPosition(Body + Length);
    // The header is all that was asked for, so the rest of the file is not walked through.
    if (HeaderOnly && Id == SaveHeaderSection)
      return;
  }
}

// A full load clears the game first, so a section absent from the file is left at its cleared
// state instead of keeping values from the game before. If reading then fails, the previous game
// is already gone. A header-only load must skip the reset, or browsing slots would wipe the game
// in progress.
void TVekgSaveData::LoadFromFile(const std::string &Path) {
  if (!HeaderOnly)
    Reset();
  TMemoryStream Stream;
  Stream.LoadFromFile(Path);
  Stream.SetPosition(0);
  LoadFromStream(Stream);
}

// The save is built in memory first and then written to a new file that is
// renamed over the old one, so a failure while building or writing never
// destroys the slot's previous save.
void TVekgSaveData::SaveToFile(const std::string &Path) {
  TMemoryStream Stream;
  SaveToStream(Stream);
  Stream.SaveToFile(Path);
}

std::string TVekgSaveData::SaveFolder() {
  // When the program's own folder cannot be written, the saves go to a game folder under the
  // documents.
  std::string Folder = ExeReadOnly ? DocumentsFolder() + GameFolderName + "/" : GameFolder;
  Files &F = *Platform::Current().files;
  // Every missing folder on the way is made, parents first.
  for (size_t At = 1; At < Folder.size(); ++At) {
    if (Folder[At] != '/')
      continue;
    std::string Part = Folder.substr(0, At);
    if (!F.FolderExists(Part))
      F.CreateFolder(Part);
  }
  return Folder;
}

// Pads the number to two digits: slot 3 is Save03.vsd and slot 12 is Save12.vsd. Asking for the
// name also creates the save folder if needed, even when the caller only wants to load.
std::string TVekgSaveData::GetSlotFileName(int32_t Slot) {
  char Name[32];
  std::snprintf(Name, sizeof Name, "Save%.2d.vsd", Slot);
  return SaveFolder() + Name;
}

// A missing file returns false before anything is reset, so the current game goes on. Errors from
// a damaged file pass on to the caller, unlike in LoadSlotHeader.
bool TVekgSaveData::LoadSlot(int32_t Slot) {
  HeaderOnly = false;
  std::string Path = GetSlotFileName(Slot);
  if (!Platform::Current().files->FileExists(Path))
    return false;
  LoadFromFile(Path);
  return true;
}

bool TVekgSaveData::LoadSlotHeader(int32_t Slot) {
  SaveHeader->Clear();
  // The flag stays set after this call. LoadSlot turns it off itself, but a direct call of
  // LoadFromFile after this one would read just the header.
  HeaderOnly = true;
  std::string Path = GetSlotFileName(Slot);
  if (!Platform::Current().files->FileExists(Path))
    return false;
  try {
    LoadFromFile(Path);
    return true;
  } catch (const std::exception &) {
    // A damaged file shows as an empty slot, never half a header.
    SaveHeader->Clear();
    return false;
  }
}

void TVekgSaveData::SaveSlot(int32_t Slot) {
  SaveToFile(GetSlotFileName(Slot));
}

} // namespace fbw
