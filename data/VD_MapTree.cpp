// The map tree's records, its file form and the walks up its parents.
#include "data/VD_MapTree.h"

#include <unordered_set>

#include "data/AssetLookup.h"
#include "data/Ber.h"
#include "data/CatalogDump.h"
#include "resources/StringTable.h"

namespace fbw {

// Reads and writes the map tree file, binds the records in it and resolves settings through parent
// maps. The file is a sequence without section marks: this header text, the map records, the
// display order as a count and ids, the selected map and the start positions. LoadTree and
// SaveTree must therefore handle the parts in the same order. Ancestry follows parent ids upwards,
// and InheritedSetting searches the chain it returns.
static constexpr const char* MapTreeHeader = "VekMapTree";

void TVekEncountItem::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  if (FieldId == 1) V.BindInteger("MonsterGroupId", &MonsterGroupId, 0);
}

void TVekMapTreeItem::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  switch (FieldId) {
  case 1: V.BindString("Name", &Name, true); break;
  case 2: V.BindInteger("ParentId", &ParentId, 0); break;
  case 3: V.BindInteger("TreeValue3", &TreeValue3, 0); break;
  case 4: V.BindBlock("Kind", &Kind); break;
  case 5: V.BindInteger("TreeValue5", &TreeValue5, 0); break;
  case 6: V.BindInteger("TreeValue6", &TreeValue6, 0); break;
  case 7: V.BindBoolean("TreeFlag7", &TreeFlag7, false); break;
  case 11: V.BindBlock("MusicMode", &MusicMode); break;
  case 12: V.BindRecord("Music", &Music); break;
  case 21: V.BindBlock("BackdropMode", &BackdropMode); break;
  case 22: V.BindString("BackdropName", &BackdropName, true); break;
  case 31: V.BindBlock("TeleportPermission", &TeleportPermission); break;
  case 32: V.BindBlock("EscapePermission", &EscapePermission); break;
  case 33: V.BindBlock("SavePermission", &SavePermission); break;
  case 41: V.BindList("Encounters", &Encounters); break;
  // The 25 is repeated in Clear; keep the two equal.
  case 44: V.BindInteger("EncounterSteps", &EncounterSteps, 25); break;
  case 51: V.BindBlock("AreaRect", &AreaRect); break;
  default: break;
  }
}

void TVekMapTreeItem::Clear() {
  Name.clear();
  ParentId = TreeValue3 = TreeValue5 = TreeValue6 = 0;
  Kind = 0;
  TreeFlag7 = false;
  MusicMode = 0;
  Music.Clear();
  BackdropMode = 0;
  BackdropName.clear();
  TeleportPermission = EscapePermission = SavePermission = 0;
  Encounters.Clear();
  EncounterSteps = 25;
  AreaRect = {};
}

// AreaRect holds left, top, right and bottom, with the right and bottom edges outside. For 10, 5,
// 20, 15 the point 19,14 is inside and 20,14 is not. A cleared rectangle is all zeros and contains
// no point.
bool TVekMapTreeItem::AreaContains(int32_t X, int32_t Y) const {
  return X >= AreaRect[0] && Y >= AreaRect[1] && X < AreaRect[2] && Y < AreaRect[3];
}

void TVekMapStartPosition::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  static constexpr const char* Names[12] = {"PartyMapId",    "PartyX",    "PartyY",    "Vehicle1MapId",
                                            "Vehicle1X",     "Vehicle1Y", "Vehicle2MapId", "Vehicle2X",
                                            "Vehicle2Y",     "Vehicle3MapId", "Vehicle3X", "Vehicle3Y"};
  // The tens digit picks the party (0) or a vehicle (1 to 3), the units digit the map id, X or Y.
  // Field 21 gives subject 2 and part 1, so index 6, Vehicle2MapId.
  const int32_t Subject = FieldId / 10, Part = FieldId % 10;
  // Ids such as 10, 14 or 41 bind nothing; a negative id fails too, as its remainder is never
  // above 0.
  if (Subject > 3 || Part < 1 || Part > 3) return;
  const int32_t I = Subject * 3 + Part - 1;
  V.BindInteger(Names[I], &Values[static_cast<size_t>(I)], 0);
}

// Only Subject is checked; Part must be 0 to 2, as the three getters pass it. An unknown subject
// reads as 0.
static int32_t StartValue(const std::array<int32_t, 12>& Values, int32_t Subject, int32_t Part) {
  return Subject >= 0 && Subject <= 3 ? Values[static_cast<size_t>(Subject * 3 + Part)] : 0;
}

int32_t TVekMapStartPosition::GetMapId(int32_t Subject) const { return StartValue(Values, Subject, 0); }
int32_t TVekMapStartPosition::GetX(int32_t Subject) const { return StartValue(Values, Subject, 1); }
int32_t TVekMapStartPosition::GetY(int32_t Subject) const { return StartValue(Values, Subject, 2); }

void TVekMapStartPosition::Set(int32_t Subject, int32_t MapId, int32_t X, int32_t Y) {
  if (Subject < 0 || Subject > 3) return;
  Values[static_cast<size_t>(Subject * 3)] = MapId;
  Values[static_cast<size_t>(Subject * 3 + 1)] = X;
  Values[static_cast<size_t>(Subject * 3 + 2)] = Y;
}

TVekMapTree::TVekMapTree() : TCatalogOf(SMapTreeMapMissing) {}
TVekMapTree::~TVekMapTree() = default;

// The folder and file name are joined as they stand, so GameFolder must bring its own separator.
void TVekMapTree::Load() { LoadFromFile(GameFolder + "FBW_RT.vmt"); }

void TVekMapTree::LoadFromFile(const std::string& Path) {
  TMemoryStream Stream;
  Stream.LoadFromFile(Path);
  LoadTree(Stream);
}

// A wrong header throws before the tree is touched. An error later on leaves it partly loaded, as
// nothing is rolled back.
void TVekMapTree::LoadTree(TStream& Stream) {
  std::string Header;
  ReadBerString(Stream, Header);
  if (Header != MapTreeHeader) throw EReadError(SMapFileBadHeader);
  // The order holds plain pointers to the records, so it is emptied before they are reloaded.
  DisplayOrder.clear();
  LoadFromStream(Stream);
  const int32_t N = ReadBerInteger(Stream);
  // Ids are turned into pointers here, which works only once the records are loaded. A count of 0
  // or less reads no ids.
  for (int32_t I = 0; I < N; ++I) DisplayOrder.push_back(GetById(ReadBerInteger(Stream)));
  SelectedMapId = ReadBerInteger(Stream);
  StartPositions.Clear();
  StartPositions.LoadFromStream(Stream);
}

void TVekMapTree::SaveTree(TStream& Stream) {
  WriteBerString(Stream, MapTreeHeader);
  SaveToStream(Stream);
  WriteBerInteger(Stream, static_cast<int32_t>(DisplayOrder.size()), false);
  for (const TVekMapTreeItem* Item : DisplayOrder) WriteBerInteger(Stream, Item->Id, false);
  WriteBerInteger(Stream, SelectedMapId, false);
  StartPositions.SaveToStream(Stream);
}

void TVekMapTree::SaveToFile(const std::string& Path) {
  TMemoryStream Stream;
  SaveTree(Stream);
  Stream.SaveToFile(Path);
}

// The chain runs from the map itself upwards. If map 7 has parent 3 and map 3 has parent 0, the
// result is 7, 3, with record 0 added when ConsultTop is set. Map 0 without ConsultTop gives an
// empty chain. Parents 4 and 5 pointing at each other give 4, 5.
std::vector<TVekMapTreeItem*> TVekMapTree::Ancestry(int32_t MapId, bool ConsultTop) const {
  std::vector<TVekMapTreeItem*> Chain;
  std::unordered_set<const TVekMapTreeItem*> Met;
  int32_t Id = MapId;
  while (Id != 0 || ConsultTop) {
    TVekMapTreeItem* Item = GetById(Id);
    // A cycle of parent ids ends the walk as if the top were reached.
    if (!Met.insert(Item).second) break;
    Chain.push_back(Item);
    // Record 0 ends the walk whatever its own ParentId says.
    if (Id == 0) break;
    Id = Item->ParentId;
  }
  return Chain;
}

// A value of 0 means the map leaves the choice to its parent, so the nearest nonzero value wins: 0
// on map 7 and 2 on its parent 3 give 2. Record 0 is not consulted, and 0 comes back when no map
// in the chain decides.
int32_t TVekMapTree::InheritedSetting(int32_t MapId, uint8_t TVekMapTreeItem::*Setting) const {
  for (const TVekMapTreeItem* Item : Ancestry(MapId, false))
    if (Item->*Setting != 0) return Item->*Setting;
  return 0;
}

// Works on a tree of its own, so a loaded game tree stays as it is; a load error leaves before Out
// is written.
void DumpMapTreeFile(TStream& Stream, std::string& Out) {
  TVekMapTree Tree;
  Tree.LoadTree(Stream);
  DumpList(Tree, "MapTree", Out);
  std::string Order;
  for (const TVekMapTreeItem* Item : Tree.DisplayOrder) Order += (Order.empty() ? "" : " ") + std::to_string(Item->Id);
  DumpLine(Out, "MapTree.DisplayOrder", Order);
  DumpLine(Out, "MapTree.SelectedMapId", std::to_string(Tree.SelectedMapId));
  DumpRecord(Tree.StartPositions, "MapTree.StartPositions", Out);
}

} // namespace fbw
