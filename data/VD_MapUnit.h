// TVekMap: one map of the game as its file "Map%.4d.vmu" holds it: size,
// tile set, wrap-around, parallax background, dungeon generator settings,
// the two layers of tile ids and the events. The current map object is
// loaded again whenever the party enters a map; it also owns the tile-set
// picture and the character-sheet cache that draw it. The writer serves our
// own tools.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/Catalog.h"
#include "data/GR_CharSet.h"
#include "data/GR_ChipSet.h"
#include "data/VD_Event.h"
#include "data/VD_MapLayer.h"

namespace fbw {

inline constexpr const char* MapUnitHeader = "VekMapUnit";

// A record stored as a map file: the header string, then the record.
class TVekBaseMapUnit : public TCatalogItem {
public:
  using TCatalogItem::TCatalogItem;
  // Clear, then the file's header and record; EFOpenError when it cannot
  // be opened, EReadError for a wrong header.
  virtual void LoadFromFile(const std::string& FileName);
  virtual void SaveToFile(const std::string& FileName);
  // The file's form on a stream.
  void LoadUnit(TStream& Stream);
  void SaveUnit(TStream& Stream);
};

class TVekMap : public TVekBaseMapUnit {
public:
  explicit TVekMap(int32_t AId = 0);
  ~TVekMap() override;

  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  void Clear() override;

  // Loads "Map%.4d.vmu" of the game folder, then takes the id.
  void LoadById(int32_t MapId);
  // The map unit's load, then the scroll type, the tile set (from the
  // database; "Event script referenced a tileset that does not exist." when
  // it lacks it) and the event pages' character sheets.
  void LoadFromFile(const std::string& FileName) override;
  // Counts the save, then writes the file.
  void SaveToFile(const std::string& FileName) override;
  // Marks and loads every sheet the event pages name, then lets the cache
  // drop the unmarked ones (also after an error).
  void PreloadCharSets();
  void SetScrollType(uint8_t Value);
  bool LoopsHorizontally() const { return ScrollType == 2 || ScrollType == 3; }
  bool LoopsVertically() const { return ScrollType == 1 || ScrollType == 3; }
  // Entry Index (0 to 17) of GeneratorTiles; 0 outside.
  uint16_t GetGeneratorTile(int32_t Index) const;
  // The generator settings this map gives.
  TDungeonSettings DungeonSettings() const;
  // New layers from the generator, the upper layer first: the upper layer
  // with the ceiling, upper wall face and object tiles, the lower layer
  // with the ceiling, walls and floors around the party's position.
  void GenerateLayers(int32_t PartyX, int32_t PartyY, const TVekMapTree& MapTree);

  int32_t ChipSetId = 1;
  int32_t Width = 20;
  int32_t Height = 15;
  // 0 no wrap, 1 wraps vertically, 2 horizontally, 3 both.
  uint8_t ScrollType = 0;
  bool PanoramaEnabled = false;
  std::string PanoramaName;
  bool PanoramaLoopHorizontal = false;
  bool PanoramaLoopVertical = false;
  bool PanoramaAutoScrollHorizontal = false;
  int32_t PanoramaSpeedHorizontal = 0;
  bool PanoramaAutoScrollVertical = false;
  int32_t PanoramaSpeedVertical = 0;
  bool UseGenerator = false;
  int32_t GeneratorMode = 0;
  bool GeneratorFlag42 = false;
  std::array<int32_t, 5> GeneratorValues{}; // fields 43 to 47, kept
  int32_t GeneratorPassageWidth = 0;
  int32_t GeneratorRoomWidth = 4;
  int32_t GeneratorRoomHeight = 2;
  bool GeneratorSealEdges = true;
  bool GeneratorTallWalls = true;
  bool GeneratorFloorB = true;
  bool GeneratorFloorC = true;
  bool GeneratorObjectB = true;
  bool GeneratorObjectC = true;
  std::array<uint16_t, 18> GeneratorTable60{};
  std::array<uint16_t, 18> GeneratorTable61{};
  std::array<uint16_t, 18> GeneratorTiles{};
  TVekEvent Events;
  int32_t SaveCounter = 0;

  // Owned; the layers point back to this map and look equivalent autotile
  // kinds up in the tile-set picture.
  std::unique_ptr<TVekChipSetGraphic> ChipSetGraphic;
  std::unique_ptr<TVekCharSetGraphic> CharSetGraphic;
  std::unique_ptr<TVekMapLayer> LowerLayer;
  std::unique_ptr<TVekMapLayer> UpperLayer;

private:
  void BindLayer(TVekMapLayer& Layer, const char* Name, TCatalogVarData& V, bool ForLoad);
};

// A map file read from Stream as text, one line per field (the record
// only: no tile set or sheets are loaded).
void DumpMapUnitFile(TStream& Stream, std::string& Out);

// The file name of a map: "Map%.4d.vmu".
std::string MapFileName(int32_t MapId);

} // namespace fbw
