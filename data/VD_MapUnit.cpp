// The map record's binder, its file form and what a load sets up around it.
#include "data/VD_MapUnit.h"

#include <cstdio>

#include "data/AssetLookup.h"
#include "data/Ber.h"
#include "data/CatalogDump.h"
#include "data/DataBaseObj.h"
#include "data/VD_ChipSet.h"
#include "resources/StringTable.h"

namespace fbw {

// Reads a map file into a usable map and writes it back. A load clears the record, checks the
// header string and lets the catalog reader call the field binder, which sizes each layer before
// its cells arrive. TVekMap then passes on what the record alone doesn't: the loop flags to its
// layers, the tile set to its picture and the sheet names to its cache. That second stage needs
// the database, while the stream functions work on the record only. The name pads the id to at
// least four digits: 7 gives "Map0007.vmu", 12345 gives "Map12345.vmu".
std::string MapFileName(int32_t MapId) {
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "Map%.4d.vmu", MapId);
  return Buf;
}

void TVekBaseMapUnit::LoadFromFile(const std::string& FileName) {
  // Clearing comes first because a field left out of the file keeps the value it has here. It also
  // means that a file which can't be opened leaves the map cleared, not as it was.
  Clear();
  TMemoryStream Stream;
  Stream.LoadFromFile(FileName);
  LoadUnit(Stream);
}

void TVekBaseMapUnit::SaveToFile(const std::string& FileName) {
  // The file is built in memory first, so an error while the record is written out leaves the old
  // file on disk untouched.
  TMemoryStream Stream;
  SaveUnit(Stream);
  Stream.SaveToFile(FileName);
}

void TVekBaseMapUnit::LoadUnit(TStream& Stream) {
  std::string Header;
  ReadBerString(Stream, Header);
  // Checked before the record is read, so a file of another kind never reaches the binder.
  if (Header != MapUnitHeader) throw EReadError(SMapFileBadHeader);
  LoadFromStream(Stream);
}

void TVekBaseMapUnit::SaveUnit(TStream& Stream) {
  WriteBerString(Stream, MapUnitHeader);
  SaveToStream(Stream);
}

// The layers and pictures must exist before the body runs, since Clear goes through both layer
// pointers. The layers receive this map while it is still under construction.
TVekMap::TVekMap(int32_t AId)
    : TVekBaseMapUnit(AId), ChipSetGraphic(std::make_unique<TVekChipSetGraphic>()),
      CharSetGraphic(std::make_unique<TVekCharSetGraphic>()), LowerLayer(std::make_unique<TVekMapLayer>(0, this)),
      UpperLayer(std::make_unique<TVekMapLayer>(10000, this)) {
  // Both layers borrow the one tile-set picture; the map keeps ownership.
  LowerLayer->Autotiles = ChipSetGraphic.get();
  UpperLayer->Autotiles = ChipSetGraphic.get();
  Clear();
}

// Members are destroyed in reverse order of declaration, so the layers go before the picture they
// point to.
TVekMap::~TVekMap() = default;

void TVekMap::BindLayer(TVekMapLayer& Layer, const char* Name, TCatalogVarData& V, bool ForLoad) {
  // The file carries the size before the layers, so a layer takes the
  // file's size before its cells are read; a size past the cap is a read
  // error before anything is allocated.
  if (ForLoad) Layer.Resize(Width, Height);
  // The length is in bytes, two per cell: 300 cells bind as 600 bytes. When saving there is no
  // resize, so the layer's own cell count decides the length, and code that changes Width or
  // Height must resize the layers as well.
  V.BindBlock(Name, Layer.Tiles().data(), static_cast<int32_t>(Layer.Tiles().size() * 2), 2);
}

// The case numbers are the file's field ids and must stay as they are for existing files to load.
// The last argument of an integer or boolean is its default, which should agree with Clear unless
// a difference is intended: an omitted field reads back as Clear's value.
void TVekMap::GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) {
  switch (FieldId) {
  case 1: V.BindInteger("ChipSetId", &ChipSetId, 1); break;
  case 2: V.BindInteger("Width", &Width, 20); break;
  case 3: V.BindInteger("Height", &Height, 15); break;
  case 11: V.BindBlock("ScrollType", &ScrollType); break;
  case 31: V.BindBoolean("PanoramaEnabled", &PanoramaEnabled, false); break;
  case 32: V.BindString("PanoramaName", &PanoramaName, true); break;
  case 33: V.BindBoolean("PanoramaLoopHorizontal", &PanoramaLoopHorizontal, false); break;
  case 34: V.BindBoolean("PanoramaLoopVertical", &PanoramaLoopVertical, false); break;
  case 35: V.BindBoolean("PanoramaAutoScrollHorizontal", &PanoramaAutoScrollHorizontal, false); break;
  case 36: V.BindInteger("PanoramaSpeedHorizontal", &PanoramaSpeedHorizontal, 0); break;
  case 37: V.BindBoolean("PanoramaAutoScrollVertical", &PanoramaAutoScrollVertical, false); break;
  case 38: V.BindInteger("PanoramaSpeedVertical", &PanoramaSpeedVertical, 0); break;
  case 40: V.BindBoolean("UseGenerator", &UseGenerator, false); break;
  case 41: V.BindInteger("GeneratorMode", &GeneratorMode, 0); break;
  case 42: V.BindBoolean("GeneratorFlag42", &GeneratorFlag42, false); break;
  case 43:
  case 44:
  case 45:
  case 46:
  case 47: {
    static constexpr const char* Names[5] = {"GeneratorValue43", "GeneratorValue44", "GeneratorValue45",
                                             "GeneratorValue46", "GeneratorValue47"};
    // One index picks both name and slot: field 45 gives index 2, so "GeneratorValue45" and
    // GeneratorValues[2].
    V.BindInteger(Names[FieldId - 43], &GeneratorValues[static_cast<size_t>(FieldId - 43)], 0);
    break;
  }
  case 48: V.BindInteger("GeneratorPassageWidth", &GeneratorPassageWidth, 0); break;
  case 49: V.BindInteger("GeneratorRoomWidth", &GeneratorRoomWidth, 4); break;
  // Deliberately default 1 while a cleared map holds 2: a height of 1 is
  // not written and reads back as 2, as the editor's files do.
  case 50: V.BindInteger("GeneratorRoomHeight", &GeneratorRoomHeight, 1); break;
  case 51: V.BindBoolean("GeneratorSealEdges", &GeneratorSealEdges, true); break;
  case 52: V.BindBoolean("GeneratorTallWalls", &GeneratorTallWalls, true); break;
  case 53: V.BindBoolean("GeneratorFloorB", &GeneratorFloorB, true); break;
  case 54: V.BindBoolean("GeneratorFloorC", &GeneratorFloorC, true); break;
  case 55: V.BindBoolean("GeneratorObjectB", &GeneratorObjectB, true); break;
  case 56: V.BindBoolean("GeneratorObjectC", &GeneratorObjectC, true); break;
  case 60: V.BindBlock("GeneratorTable60", &GeneratorTable60); break;
  case 61: V.BindBlock("GeneratorTable61", &GeneratorTable61); break;
  case 62: V.BindBlock("GeneratorTiles", &GeneratorTiles); break;
  case 71: BindLayer(*LowerLayer, "LowerLayer", V, ForLoad); break;
  case 72: BindLayer(*UpperLayer, "UpperLayer", V, ForLoad); break;
  case 81: V.BindList("Events", &Events); break;
  case 91: V.BindInteger("SaveCounter", &SaveCounter, 0); break;
  default: break;
  }
}

void TVekMap::Clear() {
  ChipSetId = 1;
  Width = 20;
  Height = 15;
  ScrollType = 0;
  PanoramaEnabled = PanoramaLoopHorizontal = PanoramaLoopVertical = false;
  PanoramaAutoScrollHorizontal = PanoramaAutoScrollVertical = false;
  PanoramaName.clear();
  PanoramaSpeedHorizontal = PanoramaSpeedVertical = 0;
  UseGenerator = GeneratorFlag42 = false;
  GeneratorMode = 0;
  GeneratorValues = {};
  GeneratorPassageWidth = 0;
  GeneratorRoomWidth = 4;
  GeneratorRoomHeight = 2;
  GeneratorSealEdges = GeneratorTallWalls = GeneratorFloorB = GeneratorFloorC = true;
  GeneratorObjectB = GeneratorObjectC = true;
  GeneratorTable60 = {};
  GeneratorTable61 = {};
  GeneratorTiles = {};
  LowerLayer->Clear();
  UpperLayer->Clear();
  Events.Clear();
  SaveCounter = 0;
}

void TVekMap::LoadById(int32_t MapId) {
  // The virtual call runs the full load, tile set and sheets included. If it throws, SetId is not
  // reached and the map keeps its earlier id.
  LoadFromFile(GameFolder + MapFileName(MapId));
  SetId(MapId);
}

void TVekMap::LoadFromFile(const std::string& FileName) {
  TVekBaseMapUnit::LoadFromFile(FileName);
  // The binder stores ScrollType as plain data, so it is set again here to bring the layers' loop
  // flags into line.
  SetScrollType(ScrollType);
  // The database has to be loaded before any map is. Without its tile-set table the load stops
  // here, with the record read but no sheets preloaded.
  if (!DbChipSets) throw Exception(SMissingChipSet);
  ChipSetGraphic->SetChipSet(*DbChipSets->GetById(ChipSetId));
  PreloadCharSets();
}

void TVekMap::SaveToFile(const std::string& FileName) {
  // Wraps at 2^31 instead of overflowing: the counter comes from the file.
  SaveCounter = static_cast<int32_t>(static_cast<uint32_t>(SaveCounter) + 1u);
  TVekBaseMapUnit::SaveToFile(FileName);
}

void TVekMap::PreloadCharSets() {
  // Marking first and dropping later lets a sheet that the previous map used, and this one names
  // too, stay in the cache.
  CharSetGraphic->BeginUse();
  try {
    for (int32_t E = 0; E < Events.Count(); ++E) {
      TVekEventItem* Event = Events.Items(E);
      for (int32_t P = 0; P < Event->Pages.Count(); ++P) {
        const TVekEventPageItem* Page = Event->Pages.Items(P);
        if (!Page->SheetName.empty()) CharSetGraphic->Acquire(Page->SheetName);
      }
    }
  } catch (...) {
    CharSetGraphic->EndUse();
    throw;
  }
  CharSetGraphic->EndUse();
}

void TVekMap::SetScrollType(uint8_t Value) {
  // Must come before the two lines below, which derive the flags from ScrollType. Value 1 sets
  // only the vertical flags, 3 sets both pairs, and a value above 3 sets none.
  ScrollType = Value;
  LowerLayer->LoopHorizontal = UpperLayer->LoopHorizontal = LoopsHorizontally();
  LowerLayer->LoopVertical = UpperLayer->LoopVertical = LoopsVertically();
}

uint16_t TVekMap::GetGeneratorTile(int32_t Index) const {
  return Index >= 0 && Index < 18 ? GeneratorTiles[static_cast<size_t>(Index)] : 0;
}

// Returns a copy, so later changes to the map don't reach it. GeneratorMode and the tile table are
// not part of it; GenerateLayers passes those itself.
TDungeonSettings TVekMap::DungeonSettings() const {
  TDungeonSettings S;
  S.MapId = Id;
  S.PassageWidth = GeneratorPassageWidth;
  S.RoomWidth = GeneratorRoomWidth;
  S.RoomHeight = GeneratorRoomHeight;
  S.SealEdges = GeneratorSealEdges;
  S.TallWalls = GeneratorTallWalls;
  S.FloorB = GeneratorFloorB;
  S.FloorC = GeneratorFloorC;
  S.ObjectB = GeneratorObjectB;
  S.ObjectC = GeneratorObjectC;
  return S;
}

void TVekMap::GenerateLayers(int32_t PartyX, int32_t PartyY, const TVekMapTree& MapTree) {
  // Both tables start at zero and entries keep their index. Entries 0 and 2 go to both layers, 1,
  // 3, 4 and 5 only to the lower, 6 to 17 only to the upper.
  TGeneratorTiles Upper{}, Lower{};
  for (size_t I : {size_t{0}, size_t{2}}) Upper[I] = GeneratorTiles[I];
  for (size_t I = 6; I < 18; ++I) Upper[I] = GeneratorTiles[I];
  for (size_t I = 0; I < 6; ++I) Lower[I] = GeneratorTiles[I];
  // The upper layer gets -1, -1 in place of a party position; only the lower one is given the real
  // tile.
  UpperLayer->GenerateDungeon(true, GeneratorMode, -1, -1, Events, MapTree, Upper);
  LowerLayer->GenerateDungeon(false, GeneratorMode, PartyX, PartyY, Events, MapTree, Lower);
}

void DumpMapUnitFile(TStream& Stream, std::string& Out) {
  TVekMap Map;
  // A newly constructed map is already cleared, so LoadUnit can be called directly.
  Map.LoadUnit(Stream);
  DumpRecord(Map, "Map", Out);
}

} // namespace fbw
