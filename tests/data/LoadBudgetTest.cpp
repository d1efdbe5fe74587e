// Memory bounded by the input: a list whose count of records would take far
// more memory than a fixed multiple of the file's bytes is a read error
// before the records are built, the tables of one file share one bound, and
// the battler animation sets build their 32 poses and weapon pictures only
// when asked, so a file of many short sets loads in little memory. (The
// memory itself is measured by bench/LoadMemory.cpp.)
#include <gtest/gtest.h>

#include "data/Ber.h"
#include "data/DataBaseObj.h"
#include "data/VD_BattleMyCharacter.h"
#include "data/VD_Event.h"
#include "data/VD_MapUnit.h"
#include "data/VD_Player.h"
#include "media/Exceptions.h"
#include "tests/support/ShortRecords.h"

using namespace fbw;

namespace {

using TBytes = std::vector<uint8_t>;

using test::ShortRecords;

TBytes DataBaseFile(std::initializer_list<std::pair<int32_t, TBytes>> Sections) {
  TMemoryStream S;
  WriteBerString(S, "VekDataBase");
  for (const auto& [Id, Body] : Sections) {
    WriteBerInteger(S, Id);
    WriteBerInteger(S, static_cast<int32_t>(Body.size()));
    S.WriteBuffer(Body.data(), static_cast<int64_t>(Body.size()));
  }
  return S.Bytes();
}

// Loads Bytes into a fresh database; true when it loads, false on a read error.
bool LoadsAsDataBase(const TBytes& Bytes) {
  TVekDataBase D;
  TMemoryStream S(Bytes);
  try {
    D.LoadFromStream(S);
  } catch (const EReadError&) {
    return false;
  }
  return true;
}

TEST(LoadBudget, CountsOfShortRecordsTooManyForTheirBytesAreReadErrors) {
  // Each case's short records would take several times 64 bytes per byte
  // of the file (a hero record alone holds over a kilobyte of level curves);
  // a modest count of the same records loads.
  struct {
    const char* Table;
    int32_t Section, Refused, Loads;
  } Cases[] = {
      {"heroes", 11, 20000, 2000},
      {"battle animations", 19, 10000, 1000},
      {"tile sets", 20, 40000, 4000},
      {"classes", 30, 20000, 2000},
  };
  for (const auto& C : Cases) {
    EXPECT_FALSE(LoadsAsDataBase(DataBaseFile({{C.Section, ShortRecords(C.Refused)}}))) << C.Table;
    EXPECT_TRUE(LoadsAsDataBase(DataBaseFile({{C.Section, ShortRecords(C.Loads)}}))) << C.Table;
  }
}

TEST(LoadBudget, TheTablesOfOneFileShareOneBound) {
  // Heroes or classes alone fit; both together in one file do not.
  const TBytes Heroes = ShortRecords(7000), Classes = ShortRecords(7000);
  EXPECT_TRUE(LoadsAsDataBase(DataBaseFile({{11, Heroes}})));
  EXPECT_TRUE(LoadsAsDataBase(DataBaseFile({{30, Classes}})));
  EXPECT_FALSE(LoadsAsDataBase(DataBaseFile({{11, Heroes}, {30, Classes}})));
}

TEST(LoadBudget, ARefusedTableLeavesTheDataBaseAsTheErrorFoundIt) {
  TVekDataBase D;
  TMemoryStream S(DataBaseFile({{11, ShortRecords(20000)}}));
  EXPECT_THROW(D.LoadFromStream(S), EReadError);
  EXPECT_EQ(DbHeroes->Count(), 0) << "the list is emptied on an error, nothing is half built";
}

TEST(LoadBudget, ManyShortBattlerSetsLoadWithTheirInitialPosesAnswered) {
  // 100,000 sets of an id and an end marker each: every set still answers
  // the 32 poses (the first twelve named) and the 32 weapon pictures it starts with.
  TVekDataBase D;
  TMemoryStream S(DataBaseFile({{32, ShortRecords(100000)}}));
  ASSERT_NO_THROW(D.LoadFromStream(S));
  ASSERT_EQ(DbBattlerAnimations->Count(), 100000);
  for (int32_t Id : {1, 50000, 100000}) {
    TVekAnimation2Item* Set = DbBattlerAnimations->GetById(Id);
    EXPECT_EQ(Set->Speed, 20);
    ASSERT_EQ(Set->Poses().Count(), 32) << Id;
    EXPECT_EQ(Set->Weapons().Count(), 32) << Id;
    EXPECT_EQ(Set->Poses().GetByIndex(0)->Name, "Idle Stance") << Id;
    EXPECT_EQ(Set->Poses().GetByIndex(11)->Name, "Item") << Id;
    EXPECT_EQ(Set->Poses().GetByIndex(12)->Name, "") << Id;
  }
}

TEST(LoadBudget, ABattlerSetReadAgainStartsFromItsInitialLists) {
  // A set whose lists were built and changed, then read from a record
  // without them, answers the initial lists again; one read with a pose
  // list holds exactly the stored poses.
  TVekAnimation2Item Set(1);
  Set.Poses().GetByIndex(0)->Name = "Changed";
  Set.Weapons().SetCount(3);
  TMemoryStream Empty(TBytes{0});
  Set.LoadFromStream(Empty);
  EXPECT_EQ(Set.Poses().Count(), 32);
  EXPECT_EQ(Set.Poses().GetByIndex(0)->Name, "Idle Stance");
  EXPECT_EQ(Set.Weapons().Count(), 32);
  // Field 10, a pose list of one pose (id 1, empty record).
  TMemoryStream OnePose(TBytes{10, 3, 1, 1, 0, 0});
  Set.LoadFromStream(OnePose);
  EXPECT_EQ(Set.Poses().Count(), 1);
  EXPECT_EQ(Set.Poses().GetByIndex(0)->Name, "");
  EXPECT_EQ(Set.Weapons().Count(), 32);
}

TEST(LoadBudget, AMapFileOfTooManyShortEventsIsAReadError) {
  auto MapFile = [](int32_t Events) {
    TMemoryStream S;
    WriteBerString(S, "VekMapUnit");
    const TBytes List = ShortRecords(Events);
    WriteBerInteger(S, 81);
    WriteBerInteger(S, static_cast<int32_t>(List.size()));
    S.WriteBuffer(List.data(), static_cast<int64_t>(List.size()));
    S.WriteByte(0);
    S.SetPosition(0);
    return S.Bytes();
  };
  TVekMap Map;
  TMemoryStream Many(MapFile(60000));
  EXPECT_THROW(Map.LoadUnit(Many), EReadError);
  TMemoryStream Some(MapFile(6000));
  ASSERT_NO_THROW(Map.LoadUnit(Some));
  EXPECT_EQ(Map.Events.Count(), 6000);
  EXPECT_EQ(Map.Events.GetById(6000)->Pages.Count(), 1);
}

} // namespace
