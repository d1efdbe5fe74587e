// Monster and troop records: rank defaults, action patterns, turn matching,
// terrain flags, battle event pages and their triggers.
#include <gtest/gtest.h>

#include <limits>

#include "data/DataBaseObj.h"
#include "data/VD_Attrib.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Status.h"
#include "tests/data/RecordFixture.h"

using namespace fbw;
using namespace fbw::test;

TEST(MonsterRecord, ClearGivesTheInitialValues) {
  TVekMonsterItem M(1);
  EXPECT_EQ(M.MaxHp, 10);
  EXPECT_EQ(M.Agility, 10);
  EXPECT_EQ(M.DropRate, 100);
  EXPECT_EQ(M.CriticalRate, 30);
  EXPECT_FALSE(M.CriticalHits);
  // A new monster is not without actions: it starts with one pattern, numbered 1.
  ASSERT_EQ(M.Actions.Count(), 1);
  const TVekMonsterActItem *A = M.Actions.Items(0);
  EXPECT_EQ(A->Id, 1);
  EXPECT_EQ(A->Rating, 50);
  EXPECT_EQ(A->SkillId, 1);
  EXPECT_EQ(A->ConditionSwitch, 1);
}

TEST(MonsterRecord, RanksOutsideTheStoredArrays) {
  TVekMonsterItem M(1);
  LoadBytes(M, Record({StrField(1, "Slime")}));
  // Without stored arrays, any id gets the missing value, 1 for states and 2 for attributes. Id 0
  // gets it too, so callers need no range check.
  for (int32_t Id : {0, 1, 5, 200}) {
    EXPECT_EQ(M.GetStateRank(Id), 1) << Id;
    EXPECT_EQ(M.GetAttributeRank(Id), 2) << Id;
  }
  // Fields 31 and 33 hold the counts of the rank bytes in 32 and 34. Ids start at 1, so state 1
  // reads the first byte, 4, and state 2 the second, 0. A stored 0 is a real rank and not a
  // missing one; state 3 is past the end and gets 1.
  LoadBytes(M, Record({IntField(31, 2), Field(32, {4, 0}), IntField(33, 1), Field(34, {0})}));
  EXPECT_EQ(M.GetStateRank(1), 4);
  EXPECT_EQ(M.GetStateRank(2), 0);
  EXPECT_EQ(M.GetStateRank(3), 1);
  EXPECT_EQ(M.GetAttributeRank(1), 0);
  EXPECT_EQ(M.GetAttributeRank(2), 2);
}

TEST(MonsterRecord, RankArraysAreCutByTheirOwnMissingValues) {
  TVekDataBase D;
  DbStates->SetCount(10);
  DbAttributes->SetCount(10);
  TVekMonsterItem M(1);
  M.SetStateRankCount(4);
  M.StateRanks.Bytes = {0, 1, 1, 1};
  M.SetAttributeRankCount(3);
  M.AttributeRanks.Bytes = {1, 2, 2};
  TVekMonsterItem Back(1);
  LoadBytes(Back, SaveBytes(M));
  // Trailing ranks equal to the missing value are not written, since reading gives them back
  // anyway: {0, 1, 1, 1} shrinks to {0}. For attributes that value is 2, so {1, 2, 2} keeps its 1.
  EXPECT_EQ(Back.StateRanks.Bytes, (TBytes{0}));
  EXPECT_EQ(Back.AttributeRanks.Bytes, (TBytes{1}));
}

TEST(MonsterRecord, ActionPatternsRoundTrip) {
  TVekMonsterItem M(2);
  M.Name = "Bat";
  M.Flying = true;
  // Pattern 1 exists from the start, so this adds a second one, found at index 1 after loading.
  TVekMonsterActItem *A = M.Actions.GetOrCreate(2);
  A->ActionKind = 1;
  A->SkillId = 5;
  A->ConditionKind = 2;
  A->ConditionA = 3;
  A->ConditionB = 1;
  A->SwitchOnFlag = true;
  A->SwitchOnId = 4;
  A->Rating = 9;
  TVekMonsterItem Back(2);
  LoadBytes(Back, SaveBytes(M));
  ASSERT_EQ(Back.Actions.Count(), 2);
  const TVekMonsterActItem *B = Back.Actions.Items(1);
  EXPECT_EQ(B->ActionKind, 1);
  EXPECT_EQ(B->SkillId, 5);
  EXPECT_EQ(B->ConditionKind, 2);
  EXPECT_EQ(B->ConditionA, 3);
  EXPECT_TRUE(B->SwitchOnFlag);
  EXPECT_EQ(B->Rating, 9);
  EXPECT_TRUE(Back.Flying);
  // The 2 goes to the constructor of the fresh copy and gives it the same id as M.
  EXPECT_EQ(RoundTrip(M, 2), SaveBytes(M));
}

TEST(TurnCount, MatchesAPeriodAndAFirstTurn) {
  constexpr int32_t Min = std::numeric_limits<int32_t>::min();
  // T is the turn, A the period and B the first turn. Period 0 matches only turn B itself.
  // Otherwise T must not be before B and T - B must divide by A: 5 - 3 = 2 fits period 2, 4 - 3 =
  // 1 does not. The rows with Min are there because 3 - Min does not fit in 32 bits.
  struct Case {
    int32_t T, A, B;
    bool Match;
  } Cases[] = {
      {3, 0, 3, true},  {4, 0, 3, false},   {1, 2, 3, false},     {3, 2, 3, true},
      {4, 2, 3, false}, {5, 2, 3, true},    {0, 1, 0, true},      {7, 1, 0, true},
      {5, -2, 1, true}, {3, -1, Min, true}, {Min, -1, Min, true},
  };
  for (auto C : Cases)
    EXPECT_EQ(TurnCountMatches(C.T, C.A, C.B), C.Match) << C.T << " " << C.A << " " << C.B;
}

TEST(TroopRecord, ClearGivesOnePageAndNoMembers) {
  TVekMonGroupItem G(1);
  EXPECT_EQ(G.Members.Count(), 0);
  ASSERT_EQ(G.EventPages.Count(), 1);
  const TVekBattleEventPageItem *P = G.EventPages.FindById(1);
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Trigger.Flags, 0);
  EXPECT_EQ(P->CommandBytesCount, 4);
  EXPECT_EQ(P->CommandBytes, TBytes(4, 0));
  EXPECT_EQ(P->Commands.Count(), 1);
  // FindById answers null for a missing page, unlike GetById, which raises an error.
  EXPECT_EQ(G.EventPages.FindById(2), nullptr);
}

TEST(TroopRecord, TerrainFlagsOutsideTheArrayAreSet) {
  TVekMonGroupItem G(1);
  LoadBytes(G, Record({StrField(1, "Pair")}));
  EXPECT_EQ(G.GetTerrainFlag(1), 1);
  EXPECT_EQ(G.GetTerrainFlag(99), 1);
  // The count says 3, but only two bytes follow. Terrain 3 is inside the count and past the data,
  // so it still reads as set.
  LoadBytes(G, Record({IntField(4, 3), Field(5, {0, 1})}));
  EXPECT_EQ(G.GetTerrainFlag(1), 0);
  EXPECT_EQ(G.GetTerrainFlag(2), 1);
  EXPECT_EQ(G.GetTerrainFlag(3), 1);
  EXPECT_EQ(G.GetTerrainFlag(0), 1);
}

TEST(TroopRecord, TriggerInitialValuesAndDefaults) {
  TVekBattleEventTrigger T;
  EXPECT_EQ(T.FatigueMax, 100);
  EXPECT_EQ(T.EnemyHpMax, 100);
  EXPECT_EQ(T.HeroHpMax, 100);
  EXPECT_EQ(T.TurnHeroId, 1);
  EXPECT_EQ(T.CommandId, 1);
  // A cleared trigger writes only its flags block.
  EXPECT_EQ(SaveBytes(T), (TBytes{1, 2, 0, 0, 0}));
  // The flags are a 16-bit little-endian block; another length is skipped.
  LoadBytes(T, Record({Field(1, {0x00, 0x02})}));
  // Low byte first, 0x00, 0x02 is 0x0200.
  EXPECT_EQ(T.Flags, btHeroCommand);
  LoadBytes(T, Record({Field(1, {0x01})}));
  // The 0x0200 from the load before must not remain: reading resets the trigger before it takes
  // any fields.
  EXPECT_EQ(T.Flags, 0);
}

TEST(TroopRecord, MembersPagesAndTriggersRoundTrip) {
  TVekMonGroupItem G(3);
  G.Name = "Wolves";
  for (int32_t I = 1; I <= 9; ++I) {
    TVekMonGroupMonsterItem *M = G.Members.GetOrCreate(I);
    M->MonsterId = I;
    M->X = 20 * I;
    M->Y = 100;
    // Only the last member is hidden, so a flag stored for the wrong member would be noticed.
    M->Hidden = I == 9;
  }
  G.AutoArrange = 1;
  G.RandomAppearance = true;
  // The array needs its size before Set can reach terrain 2.
  G.SetTerrainCount(2);
  G.Terrains.Set(2, 0);
  // Page 1 is there from the start, so the troop now has two pages.
  TVekBattleEventPageItem *P = G.EventPages.GetOrCreate(2);
  P->Trigger.Flags = btTurn | btSwitchA;
  P->Trigger.TurnA = 2;
  P->Trigger.SwitchA = 7;
  TVekMonGroupItem Back(3);
  LoadBytes(Back, SaveBytes(G));
  EXPECT_EQ(Back.Name, "Wolves");
  ASSERT_EQ(Back.Members.Count(), 9);
  EXPECT_EQ(Back.Members.Items(8)->X, 180);
  EXPECT_TRUE(Back.Members.Items(8)->Hidden);
  EXPECT_EQ(Back.AutoArrange, 1);
  EXPECT_TRUE(Back.RandomAppearance);
  EXPECT_EQ(Back.GetTerrainFlag(2), 0);
  ASSERT_EQ(Back.EventPages.Count(), 2);
  const TVekBattleEventPageItem *Q = Back.EventPages.FindById(2);
  EXPECT_EQ(Q->Trigger.Flags, btTurn | btSwitchA);
  EXPECT_EQ(Q->Trigger.TurnA, 2);
  EXPECT_EQ(Q->Trigger.SwitchA, 7);
  EXPECT_EQ(Q->Commands.Count(), 1);
  // The field checks above name only some values; comparing the bytes covers whatever else the
  // writer stores.
  EXPECT_EQ(RoundTrip(G, 3), SaveBytes(G));
}

TEST(TroopRecord, LookupsRaiseTheirTexts) {
  TVekMonGroup Groups;
  TVekMonster Monsters;
  try {
    // Both tables are empty, so id 1 is missing. Each table has its own text, and the two differ
    // only in the kind of record they name.
    Groups.GetById(1);
    FAIL();
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), "Event script referenced a monster group that does not exist.");
  }
  try {
    Monsters.GetById(1);
    FAIL();
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), "Event script referenced a monster that does not exist.");
  }
}
