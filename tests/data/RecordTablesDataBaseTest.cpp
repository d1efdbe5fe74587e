// The record tables inside the database: every table present after a
// reset, a whole database written and read back, and the cuts taken from
// the database being written.
#include <gtest/gtest.h>

#include <functional>

#include "data/CatalogDump.h"
#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "data/VD_Attrib.h"
#include "data/VD_Battle.h"
#include "data/VD_BattleMyCharacter.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "data/VD_System.h"
#include "tests/data/RecordFixture.h"

using namespace fbw;
using namespace fbw::test;

namespace {

// Renders the whole database as text, section by section. A section carries a list or a single
// record, and its Global name becomes the prefix of each line, as in DbHeroes[1].Name = "Alex".
// Two databases can then be compared as strings, and a difference shows up as a readable line.
std::string Dump(TVekDataBase &D) {
  std::string Out;
  for (const auto &S : D.Sections()) {
    if (S.List)
      DumpList(*S.List, S.Global, Out);
    if (S.Record)
      DumpRecord(*S.Record, S.Global, Out);
  }
  return Out;
}

// A small database with a changed record in every table of this layer.
void Fill(TVekDataBase &D) {
  // Makes the Db* names stand for D's tables until the function returns. The lines below reach the
  // database only through those names, so without the scope they would change whichever one is
  // current.
  TDataBaseScope Scope(D);
  DbStates->SetCount(3);
  // A reset table holds only record 1, so the second attribute has to exist before GetById(2)
  // names it further down.
  DbAttributes->SetCount(2);
  DbHeroes->GetById(1)->Name = "Alex";
  DbHeroes->GetById(1)->SetStateRankCount(5);
  DbHeroes->GetById(1)->StateRanks.Set(5, 0); // beyond the three states: cut
  DbJobs->GetById(1)->Name = "Monk";
  DbSkills->GetById(1)->Name = "Fire";
  // Item 2 does not exist yet and GetById would raise, so GetOrCreate adds it. The items table
  // then holds two records where most others hold one.
  DbItems->GetOrCreate(2)->Name = "Sword";
  DbMonsters->GetById(1)->Name = "Slime";
  DbMonsterGroups->GetById(1)->Members.GetOrCreate(1)->MonsterId = 1;
  DbTerrains->GetById(1)->Name = "Grass";
  DbAttributes->GetById(2)->Name = "Fire";
  DbStates->GetById(1)->Name = "Dead";
  DbAnimations->GetById(1)->Name = "Slash";
  DbChipSets->GetById(1)->FileName = "World";
  DbBattle->Layout = 1;
  DbBattlerAnimations->GetById(1)->Speed = 12;
}

} // namespace

TEST(RecordTables, EveryTableHoldsOneDefaultRecordAfterAReset) {
  // Constructing the database is enough for the Db* names to reach its tables; the pointer
  // comparison for section 29 below depends on that.
  TVekDataBase D;
  // Section ids of the list tables. Section 29 is left out because it holds a single record
  // instead of a list; it is checked after the loop.
  const int32_t Lists[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 30, 32};
  for (int32_t Id : Lists) {
    const auto *S = D.FindSection(Id);
    // These two are ASSERTs because the lines after them dereference the section and its list.
    ASSERT_NE(S, nullptr) << Id;
    ASSERT_NE(S->List, nullptr) << Id;
    EXPECT_EQ(S->List->Count(), 1) << Id;
    EXPECT_EQ(S->List->Items(0)->Id, 1) << Id;
  }
  ASSERT_NE(D.FindSection(29), nullptr);
  // Compares addresses, not contents: the section has to hold the very object that DbBattle points
  // to. The cast brings both sides to the same base type.
  EXPECT_EQ(D.FindSection(29)->Record, static_cast<TCatalogBaseItem *>(DbBattle));
  EXPECT_EQ(DbStates->GetById(1)->Priority, 100);
  EXPECT_EQ(DbBattle->Commands.Count(), 1);
}

TEST(RecordTables, AWrittenDataBaseReadsBackTheSame) {
  TVekDataBase D;
  Fill(D);
  TMemoryStream File;
  D.SaveToStream(File);
  TVekDataBase Game;
  // Writing leaves the position at the end of the stream, so it has to go back to 0 before the
  // load.
  File.SetPosition(0);
  Game.LoadFromStream(File);
  EXPECT_EQ(DbHeroes->GetById(1)->Name, "Alex");
  // Fill gave the hero five ranks and changed only the fifth. With three states the array is cut
  // to ranks 1 to 3, and as none of those was changed the rest goes too, leaving a count of 0.
  EXPECT_EQ(DbHeroes->GetById(1)->StateRanks.Count, 0);
  EXPECT_EQ(DbItems->GetById(2)->Name, "Sword");
  EXPECT_EQ(DbAnimations->GetById(1)->Name, "Slash");
  EXPECT_EQ(DbBattle->Layout, 1);
  EXPECT_EQ(DbBattlerAnimations->GetById(1)->Speed, 12);
  // Compared before Game is saved, while the write counters still agree: D's save raised its
  // counter and stored the raised value, which Game then loaded.
  EXPECT_EQ(Dump(Game), Dump(D));
  // The system record counts its writes; undo that count so only the tables are compared.
  Game.System->SaveCounter -= 1;
  // Worked through: D's save took the counter from 0 to 1 and Game loaded 1. Lowered to 0, it is
  // raised to 1 again by this save, so the two streams can match byte for byte.
  TMemoryStream Again;
  Game.SaveToStream(Again);
  EXPECT_EQ(Again.Bytes(), File.Bytes());
}

TEST(RecordTables, TheDumpNamesEveryTable) {
  TVekDataBase D;
  Fill(D);
  std::string Text = Dump(D);
  // Fill did not set all of these: the priority of state 1 and the name of pose 1 are initial
  // values, so the dump has to list untouched fields as well. The newline added in the search ends
  // the value, so "Speed = 12" does not match a line with 120.
  for (const char *Line :
       {"DbHeroes[1].Name = \"Alex\"", "DbJobs[1].Name = \"Monk\"", "DbSkills[1].Name = \"Fire\"",
        "DbItems[2].Name = \"Sword\"", "DbMonsters[1].Name = \"Slime\"",
        "DbMonsterGroups[1].Members[1].MonsterId = 1", "DbTerrains[1].Name = \"Grass\"",
        "DbAttributes[2].Name = \"Fire\"", "DbStates[1].Priority = 100", "DbAnimations[1].Name = \"Slash\"",
        "DbChipSets[1].FileName = \"World\"", "DbBattle.Layout = 1", "DbBattlerAnimations[1].Speed = 12",
        "DbBattlerAnimations[1].Poses[1].Name = \"Idle Stance\""})
    EXPECT_NE(Text.find(std::string(Line) + "\n"), std::string::npos) << Line;
}

TEST(RecordTables, MissingRecordsRaiseTheirTablesTexts) {
  TVekDataBase D;
  // Pairs a list with the text it raises. The last entries are lists nested in records of D, so
  // the pointers hold only while those records stay in place; the loop below only reads.
  struct Case {
    TCatalog *List;
    const char *Text;
  } Cases[] = {
      {DbHeroes, "Event script referenced a hero that does not exist."},
      {DbJobs, "Event script referenced a job class that does not exist."},
      {DbSkills, "Event script referenced a skill that does not exist."},
      {DbItems, "Event script referenced an item that does not exist."},
      {DbMonsters, "Event script referenced a monster that does not exist."},
      {DbMonsterGroups, "Event script referenced a monster group that does not exist."},
      {DbTerrains, "Event script referenced terrain that does not exist."},
      {DbAttributes, "Event script referenced an attribute that does not exist."},
      {DbStates, "Event script referenced a condition that does not exist."},
      {DbAnimations, "Event script referenced a battle animation that does not exist."},
      {DbChipSets, "Event script referenced a tileset that does not exist."},
      {DbBattlerAnimations, "Event script referenced a battle animation that does not exist."},
      {&DbBattle->Commands, "Event script referenced a battle command that does not exist."},
      {&DbSkills->GetById(1)->BattlerAnimations,
       "Event script referenced a battle animation that does not exist."},
      {&DbBattlerAnimations->GetById(1)->Poses(), "Event script referenced a battle pose that does not exist."},
      {&DbBattlerAnimations->GetById(1)->Weapons(),
       "Event script referenced a weapon animation that does not exist."},
  };
  for (const auto &C : Cases) {
    // Serves both as a position and as an id. Positions run from 0 and ids from 1, so for a list
    // of one record position 0 is the last good one, while id 2 and position 1 are both the first
    // missing ones.
    int32_t Past = C.List->Count();
    EXPECT_NO_THROW(C.List->GetByIndex(Past - 1)) << C.Text;
    try {
      C.List->GetById(Past + 1);
      // Reached only if nothing was raised. ADD_FAILURE records the failure without throwing, so
      // it does not end up in the handler below and the remaining cases still run.
      ADD_FAILURE() << C.Text;
    } catch (const Exception &E) {
      EXPECT_EQ(E.Message(), C.Text);
    }
    try {
      C.List->GetByIndex(Past);
      ADD_FAILURE() << C.Text;
    } catch (const Exception &E) {
      EXPECT_EQ(E.Message(), C.Text);
    }
  }
  // A negative index raises the list's index error instead.
  EXPECT_THROW(DbAnimations->GetByIndex(-1), EListError);
}

// A fixed block stored with another length than its size is skipped: the
// field keeps its initial value.
TEST(RecordTables, BlocksOfTheWrongLengthAreSkipped) {
  // Make and Get hide the record's class, so one loop can build, load and query all the classes.
  // Get widens the field to int32_t, which also makes a byte print as a number on failure.
  struct Case {
    const char *Field;
    std::function<std::unique_ptr<TCatalogBaseItem>()> Make;
    int32_t FieldId;
    std::function<int32_t(TCatalogBaseItem &)> Get;
    int32_t Initial;
  } Cases[] = {
      {"skill type", [] { return std::make_unique<TVekSkillItem>(1); }, 8,
       [](TCatalogBaseItem &R) { return int32_t{static_cast<TVekSkillItem &>(R).SkillType}; }, 0},
      {"item type", [] { return std::make_unique<TVekItemItem>(1); }, 3,
       [](TCatalogBaseItem &R) { return int32_t{static_cast<TVekItemItem &>(R).ItemType}; }, 0},
      {"hero curves", [] { return std::make_unique<TVekPlayerItem>(1); }, 31,
       [](TCatalogBaseItem &R) { return static_cast<TVekPlayerItem &>(R).GetParam(0, 1); }, 1},
      {"hero equipment", [] { return std::make_unique<TVekPlayerItem>(1); }, 51,
       [](TCatalogBaseItem &R) { return static_cast<TVekPlayerItem &>(R).GetEquipment(0); }, 0},
      {"animation position", [] { return std::make_unique<TVekAnimationItem>(1); }, 10,
       [](TCatalogBaseItem &R) { return int32_t{static_cast<TVekAnimationItem &>(R).Position}; }, 2},
      {"state restriction", [] { return std::make_unique<TVekStatusItem>(1); }, 5,
       [](TCatalogBaseItem &R) { return int32_t{static_cast<TVekStatusItem &>(R).Restriction}; }, 1},
      {"terrain bush depth", [] { return std::make_unique<TVekGroundItem>(1); }, 11,
       [](TCatalogBaseItem &R) { return int32_t{static_cast<TVekGroundItem &>(R).BushDepth}; }, 0},
      {"attribute kind", [] { return std::make_unique<TVekAttribItem>(1); }, 2,
       [](TCatalogBaseItem &R) { return int32_t{static_cast<TVekAttribItem &>(R).AttributeKind}; }, 0},
      {"pattern action", [] { return std::make_unique<TVekMonsterActItem>(1); }, 1,
       [](TCatalogBaseItem &R) { return int32_t{static_cast<TVekMonsterActItem &>(R).ActionKind}; }, 0},
      {"tile terrains", [] { return std::make_unique<TVekChipSetItem>(1); }, 3,
       [](TCatalogBaseItem &R) { return static_cast<TVekChipSetItem &>(R).TerrainAt(0); }, 1},
  };
  for (const auto &C : Cases) {
    // A new record for each case, so the value read afterwards is the initial one and not
    // something left by an earlier load.
    auto R = C.Make();
    // One byte too many for the one-byte blocks, far too few for the large ones.
    LoadBytes(*R, Record({Field(C.FieldId, {9, 9}), IntField(998, 5)}));
    // No initial value in the table is 9, so even a partly copied block would show. The skipped
    // block is followed by an integer field: the reader has to pass over exactly two bytes, or it
    // would take a 9 for the next field's id.
    EXPECT_EQ(C.Get(*R), C.Initial) << C.Field;
  }
}
