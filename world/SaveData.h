// The root of the state of a game in progress. TVekgSaveData creates,
// resets and frees the seventeen runtime singletons, which every part of the
// game reads and changes directly through their globals; it starts a new
// game from the map tree's start position and writes and reads the save
// slots "Save%.2d.vsd": the header string, then fifteen sections (100 save
// header to 114 common events), each an id, a byte length and one object's
// tagged record.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/Catalog.h"

namespace fbw {

class TVekMapTree;
class TVekgSystem;
class TVekgScreen;
class TVekgPicture;
class TVekgParty;
class TVekgShip;
class TVekgShipLinks;
class TVekgPlayer;
class TVekgPartyInfo;
class TVekgTeleport;
class TVekgMap;
class TVekgPanorama;
class TVekgScripter;
class TVekgCommonEvent;
class TVekgMonster;
class TVekgBattleScripter;

// The summary of a slot that the title and the save scene show.
class TVekgSaveHeader : public TCatalogBaseItem {
public:
  TVekgSaveHeader() { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  void Clear() override;
  // Fills itself from the party, then writes the record.
  void SaveToStream(TStream &Stream) override;
  // The face of party slot 0 to 3; an empty name and index 0 outside.
  std::string GetFaceName(int32_t Slot) const;
  int32_t GetFaceIndex(int32_t Slot) const;

  // Days since 30 December 1899, the fraction the time of day.
  double SaveTime = 0;
  std::string LeaderName;
  int32_t LeaderLevel = 0;
  int32_t LeaderHp = 0;
  std::string FaceNames[4];
  int32_t FaceIndexes[4] = {};
  // Where "now" comes from when a save is written; the local wall clock
  // unless a test or a replay sets a fixed source.
  std::function<double()> NowSource;
};

// The local wall-clock time as days since 30 December 1899.
double LocalDateTimeNow();

inline constexpr int32_t SaveHeaderSection = 100;
inline constexpr int32_t LastSaveSection = 114;
inline constexpr const char *SaveFileHeader = "VekSaveData";

class TVekgSaveData {
public:
  // Creates the seventeen singletons, in order, into their globals.
  TVekgSaveData();
  // Frees them in the same order.
  ~TVekgSaveData();
  TVekgSaveData(const TVekgSaveData &) = delete;
  TVekgSaveData &operator=(const TVekgSaveData &) = delete;

  // Every singleton into its new-game state, in creation order.
  void Reset();
  // Reset, then the party to the map tree's start position.
  void NewGame();
  void SaveToStream(TStream &Stream);
  void LoadFromStream(TStream &Stream);
  void LoadFromFile(const std::string &Path);
  void SaveToFile(const std::string &Path);
  std::string GetSlotFileName(int32_t Slot);
  bool LoadSlot(int32_t Slot);
  bool LoadSlotHeader(int32_t Slot);
  void SaveSlot(int32_t Slot);

  // The reader stops after the save-header section.
  bool HeaderOnly = false;

  // The map tree a new game starts from and teleports look up areas in;
  // the main form gives it.
  const TVekMapTree *MapTree = nullptr;

  // How a new game carries the party to its start position: the map scene
  // installs its teleport here; without one the party is placed directly.
  std::function<void(int32_t MapId, int32_t X, int32_t Y, int32_t Facing)> StartTeleport;

private:
  std::string SaveFolder();
  TCatalogBaseItem *SectionRecord(int32_t Id);
  TCatalog *SectionList(int32_t Id);
  void ReadSection(int32_t Id, TStream &Stream);
  // The header and the sections, from a view over the file.
  void LoadSections(TStream &Stream);

  std::unique_ptr<TVekgSaveHeader> SaveHeader;
  std::unique_ptr<TVekgSystem> System;
  std::unique_ptr<TVekgScreen> Screen;
  std::unique_ptr<TVekgPicture> Picture;
  std::unique_ptr<TVekgParty> Party;
  std::unique_ptr<TVekgShip> Ship1, Ship2, Ship3;
  // How the party and the map reach the vehicles; installed while the root lives.
  std::unique_ptr<TVekgShipLinks> ShipLinks;
  std::unique_ptr<TVekgPlayer> Player;
  std::unique_ptr<TVekgPartyInfo> PartyInfo;
  std::unique_ptr<TVekgTeleport> Teleport;
  std::unique_ptr<TVekgMap> Map;
  std::unique_ptr<TVekgPanorama> Panorama;
  std::unique_ptr<TVekgScripter> Scripter;
  std::unique_ptr<TVekgCommonEvent> CommonEvent;
  std::unique_ptr<TVekgMonster> Monster;
  std::unique_ptr<TVekgBattleScripter> BattleScripter;
};

// The runtime-state root of the running program, set by the main form.
extern TVekgSaveData *VekgSaveData;

// The seventeen singletons, owned by the runtime-state root; nullptr while
// no root exists.
extern TVekgSaveHeader *VekgSaveHeader;
extern TVekgSystem *VekgSystem;
extern TVekgScreen *VekgScreen;
extern TVekgPicture *VekgPicture;
extern TVekgParty *VekgParty;
extern TVekgShip *VekgShip1;
extern TVekgShip *VekgShip2;
extern TVekgShip *VekgShip3;
extern TVekgPlayer *VekgPlayer;
extern TVekgPartyInfo *VekgPartyInfo;
extern TVekgTeleport *VekgTeleport;
extern TVekgMap *VekgMap;
extern TVekgPanorama *VekgPanorama;
extern TVekgScripter *VekgScripter;
extern TVekgCommonEvent *VekgCommonEvent;
extern TVekgMonster *VekgMonster;
extern TVekgBattleScripter *VekgBattleScripter;

} // namespace fbw
