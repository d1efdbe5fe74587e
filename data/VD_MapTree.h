// TVekMapTree: the map tree file "FBW_RT.vmt": every map of the game with
// its place in the tree, its music, battle backdrop, permissions,
// encounters and areas, and the start positions of the party and the three
// vehicles. Loaded once at start, before the database, and only read
// afterwards; the writer serves our own tools.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/VD_System.h"

namespace fbw {

class TVekEncountItem : public TCatalogItem {
public:
  explicit TVekEncountItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  // Deliberately 1 while the binder's default is 0: an item stored without
  // its field names monster group 1, as files from the editor expect.
  void Clear() override { MonsterGroupId = 1; }

  int32_t MonsterGroupId = 1;
};

class TVekEncount : public TCatalogOf<TVekEncountItem> {};

// One map or area of the tree; Id is the map id.
class TVekMapTreeItem : public TCatalogItem {
public:
  explicit TVekMapTreeItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  void Clear() override;

  // Kind 2 is an area: a rectangle of the parent map.
  bool IsArea() const { return Kind == 2; }
  // True when the tile lies inside AreaRect (right and bottom exclusive).
  bool AreaContains(int32_t X, int32_t Y) const;

  int32_t ParentId = 0;
  int32_t TreeValue3 = 0;
  uint8_t Kind = 0;
  int32_t TreeValue5 = 0;
  int32_t TreeValue6 = 0;
  bool TreeFlag7 = false;
  // 0 the parent's setting, 1 keep the current music, 2 play Music.
  uint8_t MusicMode = 0;
  TVekMusic Music;
  // 0 the parent's setting, 2 BackdropName, other values the terrain's.
  uint8_t BackdropMode = 0;
  std::string BackdropName;
  // 0 the parent's setting, 1 allowed, other values forbidden.
  uint8_t TeleportPermission = 0;
  uint8_t EscapePermission = 0;
  uint8_t SavePermission = 0;
  TVekEncount Encounters;
  int32_t EncounterSteps = 25;
  // Left, top, right, bottom in tiles.
  std::array<int32_t, 4> AreaRect{};
};

// Start positions: subject 0 the party, 1 to 3 the vehicles.
class TVekMapStartPosition : public TCatalogBaseItem {
public:
  TVekMapStartPosition() { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  void Clear() override { Values = {}; }

  // 0 for a subject outside 0 to 3; a map id of 0 means no start is set.
  int32_t GetMapId(int32_t Subject) const;
  int32_t GetX(int32_t Subject) const;
  int32_t GetY(int32_t Subject) const;
  void Set(int32_t Subject, int32_t MapId, int32_t X, int32_t Y);

  // Map id, x, y of each subject in turn.
  std::array<int32_t, 12> Values{};
};

class TVekMapTree : public TCatalogOf<TVekMapTreeItem> {
public:
  TVekMapTree();
  ~TVekMapTree() override;

  // Reads "FBW_RT.vmt" of the game folder.
  void Load();
  void LoadFromFile(const std::string& Path);
  // The whole file's form: header, entries, display order, selected id, starts.
  void LoadTree(TStream& Stream);
  void SaveTree(TStream& Stream);
  void SaveToFile(const std::string& Path);

  // The entries from the map's own up its parents, for the inheritance
  // walks of music, backdrop and permissions. The walk stops at parent id 0
  // (consulted as an entry only when ConsultTop is set) and at an entry it
  // has already met, so a cycle of parent ids ends it. A missing entry
  // raises "Event script referenced a map that does not exist.".
  std::vector<TVekMapTreeItem*> Ancestry(int32_t MapId, bool ConsultTop) const;
  // The first non-zero value of a setting up the parents, parent id 0 not
  // consulted; 0 when no entry decides.
  int32_t InheritedSetting(int32_t MapId, uint8_t TVekMapTreeItem::*Setting) const;

  // References to entries in the order the file gives; kept, not used.
  std::vector<TVekMapTreeItem*> DisplayOrder;
  int32_t SelectedMapId = 0;
  TVekMapStartPosition StartPositions;
};

// The map tree file read from Stream as text, one line per field.
void DumpMapTreeFile(TStream& Stream, std::string& Out);

} // namespace fbw
