// The game database "FBW_RT.vdb": the eighteen global tables, their loader
// and their writer. The file is the header string "VekDataBase", then
// sections (id, body length, body) until its end; a table's body is its
// list's tagged form, the one-record tables' body one record's tagged form.
// Unknown sections are skipped by their length.
//
// A TVekDataBase owns its tables. The Db* globals point at the tables of the
// current database: the one created last, or the one being read or written
// (loading and saving make their database current for their duration, so
// record loaders and writers that depend on other tables' counts read the
// right ones through the globals).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "media/Streams.h"

namespace fbw {

class TVekPlayer;
class TVekSkill;
class TVekItem;
class TVekMonster;
class TVekMonGroup;
class TVekGround;
class TVekAttrib;
class TVekStatus;
class TVekAnimation;
class TVekChipSet;
class TVekVocabulary;
class TVekSystem;
class TVekSwitch;
class TVekVariable;
class TVekCommonEvent;
class TVekBattle;
class TVekJob;
class TVekAnimation2;

// The tables of the current database; nil while no database exists, and for
// a table whose unit is not part of the program yet.
extern TVekPlayer* DbHeroes;
extern TVekSkill* DbSkills;
extern TVekItem* DbItems;
extern TVekMonster* DbMonsters;
extern TVekMonGroup* DbMonsterGroups;
extern TVekGround* DbTerrains;
extern TVekAttrib* DbAttributes;
extern TVekStatus* DbStates;
extern TVekAnimation* DbAnimations;
extern TVekChipSet* DbChipSets;
extern TVekVocabulary* DbVocabulary;
extern TVekSystem* DbSystem;
extern TVekSwitch* DbSwitches;
extern TVekVariable* DbVariables;
extern TVekCommonEvent* DbCommonEvents;
extern TVekBattle* DbBattle;
extern TVekJob* DbJobs;
extern TVekAnimation2* DbBattlerAnimations;

// The header string of the database file.
inline constexpr const char* DataBaseHeader = "VekDataBase";
// The database's file name in the game folder.
inline constexpr const char* DataBaseFileName = "FBW_RT.vdb";

class TVekDataBase {
public:
  // One table of the file: a list or a single record, never both.
  struct TSection {
    int32_t Id;
    const char* Global; // the name of its global, for text dumps
    TCatalog* List;
    TCatalogBaseItem* Record;
  };

  // Creates the tables, makes this database current, then Reset.
  TVekDataBase();
  // Frees the tables; the globals go to nil when this database is current.
  ~TVekDataBase();
  TVekDataBase(const TVekDataBase&) = delete;
  TVekDataBase& operator=(const TVekDataBase&) = delete;

  // Every list table holds one record with id 1 in its initial state; the
  // one-record tables are cleared; LastSize and LastAge become 0.
  void Reset();
  static void ResetList(TCatalog& List, int32_t N) { List.SetCount(N); }

  // Header, then sections into the tables. A wrong header raises EReadError
  // with SBadDataBaseHeader; a file cut inside a section the stream read error.
  void LoadFromStream(TStream& Stream);
  // The header, then every table this program has, in ascending section id.
  void SaveToStream(TStream& Stream);
  // Reads the whole file into memory and loads it; EFOpenError when missing.
  // Unless its size and stamp equal the last file's, Reset comes first.
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);
  // LoadFromFile of GameFolder + "FBW_RT.vdb".
  void Load();

  // Points the Db* globals at this database's tables.
  void MakeCurrent();
  static TVekDataBase* Current();

  // The tables this program has, ascending by section id.
  const std::vector<TSection>& Sections() const { return SectionList; }
  const TSection* FindSection(int32_t Id) const;

  int32_t LastSize = 0;
  // The modification time of the last file read, folded into 32 bits.
  int32_t LastAge = 0;

  // This database's own tables (nil for a table not part of the program yet).
  TVekPlayer* Heroes = nullptr;
  TVekSkill* Skills = nullptr;
  TVekItem* Items = nullptr;
  TVekMonster* Monsters = nullptr;
  TVekMonGroup* MonsterGroups = nullptr;
  TVekGround* Terrains = nullptr;
  TVekAttrib* Attributes = nullptr;
  TVekStatus* States = nullptr;
  TVekAnimation* Animations = nullptr;
  TVekChipSet* ChipSets = nullptr;
  TVekVocabulary* Vocabulary = nullptr;
  TVekSystem* System = nullptr;
  TVekSwitch* Switches = nullptr;
  TVekVariable* Variables = nullptr;
  TVekCommonEvent* CommonEvents = nullptr;
  TVekBattle* Battle = nullptr;
  TVekJob* Jobs = nullptr;
  TVekAnimation2* BattlerAnimations = nullptr;

private:
  // The header and the sections, from a view over the file.
  void LoadSections(TStream& Stream);
  void CreateTables();
  template <class T>
  T* AddList(int32_t Id, const char* Global);
  template <class T>
  T* AddRecord(int32_t Id, const char* Global);

  std::vector<TSection> SectionList;
  std::vector<std::unique_ptr<TCatalog>> OwnedLists;
  std::vector<std::unique_ptr<TCatalogBaseItem>> OwnedRecords;
};

// Makes a database current for its lifetime and restores the previous one.
class TDataBaseScope {
public:
  explicit TDataBaseScope(TVekDataBase& DataBase);
  ~TDataBaseScope();
  TDataBaseScope(const TDataBaseScope&) = delete;
  TDataBaseScope& operator=(const TDataBaseScope&) = delete;

private:
  TVekDataBase* Previous;
};

} // namespace fbw
