// Battle settings, battle commands and the placement of battlers.
#include <gtest/gtest.h>

#include <limits>

#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "data/VD_Ground.h"
#include "tests/data/RecordFixture.h"

using namespace fbw;
using namespace fbw::test;

// The constructor alone gives a usable record: one command, under id 1 rather than 0. The
// assertion on the count ends the test before GetById could raise for a missing id.
TEST(BattleSettings, ClearGivesOneEmptyAttackCommand) {
  TVekBattle B;
  ASSERT_EQ(B.Commands.Count(), 1);
  EXPECT_EQ(B.Commands.GetById(1)->Name, "");
  EXPECT_EQ(B.Commands.GetById(1)->Kind, bckAttack);
  EXPECT_TRUE(B.Reserved9);
  EXPECT_EQ(B.DefeatCommonEvent, 1);
  EXPECT_EQ(B.DefeatMapId, 1);
  EXPECT_EQ(B.PlacementMode, 0);
  TVekBattle::SetCommandCount(B.Commands, 3);
  EXPECT_EQ(B.Commands.Count(), 3);
}

// Ids 4 and 15 load into the same variable, and fields are applied in the order they are stored,
// so the last one read decides: 4 then 15 gives 7, 15 then 4 gives 5.
TEST(BattleSettings, ContinueAfterDefeatIsOneFieldUnderTwoIds) {
  struct Case {
    TBytes Stored;
    int32_t Value;
  } Cases[] = {
      {Record({IntField(15, 2)}), 2},
      {Record({IntField(4, 5)}), 5},
      {Record({IntField(4, 5), IntField(15, 7)}), 7},
      {Record({IntField(15, 7), IntField(4, 5)}), 5}, // stored out of order: the later triple wins
  };
  for (const auto &C : Cases) {
    TVekBattle B;
    LoadBytes(B, C.Stored);
    EXPECT_EQ(B.ContinueAfterDefeat, C.Value);
  }
  TVekBattle B;
  B.ContinueAfterDefeat = 3;
  TBytes Saved = SaveBytes(B);
  // Both ids carry 3: "04 01 03" and "0F 01 03".
  auto Has = [&](TBytes Triple) {
    return std::search(Saved.begin(), Saved.end(), Triple.begin(), Triple.end()) != Saved.end();
  };
  EXPECT_TRUE(Has({4, 1, 3}));
  EXPECT_TRUE(Has({15, 1, 3}));
}

TEST(BattleSettings, CommandNamesAreAlwaysWritten) {
  TVekBattleCMDItem C(1);
  // Field 1 is present with length 0 for the empty name, followed by the end marker 0. The kind
  // adds no bytes while it has its initial value.
  EXPECT_EQ(SaveBytes(C), (TBytes{1, 0, 0}));
  C.Name = "Fight";
  C.Kind = bckSpecial;
  TVekBattleCMDItem Back(1);
  LoadBytes(Back, SaveBytes(C));
  EXPECT_EQ(Back.Name, "Fight");
  EXPECT_EQ(Back.Kind, bckSpecial);
}

// A stored list replaces the initial command instead of adding to it, so a count of 0 leaves
// nothing, not even id 1. Lookups by id and by index then raise; no fallback record is handed out.
TEST(BattleSettings, AStoredListOfNoCommandsLeavesEveryLookupRaising) {
  TVekBattle B;
  LoadBytes(B, Record({Field(10, {0})}));
  EXPECT_EQ(B.Commands.Count(), 0);
  for (int32_t Id : {0, 1, 2}) {
    try {
      B.Commands.GetById(Id);
      FAIL();
    } catch (const Exception &E) {
      EXPECT_EQ(E.Message(), "Event script referenced a battle command that does not exist.");
    }
  }
  EXPECT_THROW(B.Commands.GetByIndex(0), Exception);
}

TEST(BattleSettings, EveryFieldRoundTrips) {
  TVekBattle B;
  B.PlacementMode = 1;
  B.Layout = 2;
  B.Reserved6 = 4;
  B.Reserved9 = false;
  B.WindowSize = 1;
  B.TranslucentWindows = true;
  B.DefeatTeleport = true;
  B.DefeatMapId = 7;
  B.DefeatX = 3;
  B.DefeatY = 4;
  B.DefeatFacing = 2;
  B.DefeatCommonEvent = 9;
  TVekBattle::SetCommandCount(B.Commands, 2);
  B.Commands.GetById(2)->Name = "Magic";
  B.Commands.GetById(2)->Kind = bckSkill;
  TVekBattle Back;
  LoadBytes(Back, SaveBytes(B));
  EXPECT_EQ(Back.Layout, 2);
  EXPECT_FALSE(Back.Reserved9);
  EXPECT_TRUE(Back.TranslucentWindows);
  EXPECT_EQ(Back.DefeatMapId, 7);
  EXPECT_EQ(Back.DefeatFacing, 2);
  EXPECT_EQ(Back.Commands.GetById(2)->Name, "Magic");
  // Comparing the two saves also covers fields without an expectation of their own, such as
  // WindowSize: a value written but not read back would return to its initial state and alter the
  // second save.
  EXPECT_EQ(SaveBytes(Back), SaveBytes(B));
}

// Terrain 0 means that no terrain is looked up. In a normal battle X is 320 - (x0 + 24 +
// RowShift), as in 320 - (8 + 24 + 24) = 264. A larger RowShift lowers X under each condition
// here, which moves heroes toward the middle in a normal battle but toward the left edge in a back
// attack.
TEST(Placement, WithoutATerrain) {
  struct Case {
    int32_t Condition, Backdrop, Count, Index, RowShift, X, Y;
  } Cases[] = {
      // A party of one in a normal battle: x0 = Trunc(16 * 0.5) = 8.
      {0, 0, 1, 0, 24, 264, 134},
      {0, 0, 1, 0, 0, 288, 134},
      {0, 2, 1, 0, 24, 260, 143}, // x0 = Trunc(24 * 0.5) = 12
      // Back attack: x0 + 48 - RowShift.
      {2, 0, 1, 0, 24, 32, 134},
      // Pincer: 172 - RowShift.
      {4, 0, 2, 1, 24, 148, 112 + 45},
      // Four heroes, normal: x0 = Trunc(16 * (1 - 0.66)) = 5 for index 2.
      {0, 0, 4, 2, 0, 291, 112 + 30},
  };
  for (auto C : Cases) {
    EXPECT_EQ(TVekBattle::HeroBattlerX(C.Condition, C.Backdrop, 0, C.Count, C.Index, C.RowShift), C.X)
        << C.Condition << "/" << C.Count << "/" << C.Index;
    EXPECT_EQ(TVekBattle::HeroBattlerY(C.Condition, C.Backdrop, 0, C.Count, C.Index), C.Y)
        << C.Condition << "/" << C.Count << "/" << C.Index;
  }
}

TEST(Placement, OnATerrain) {
  TVekDataBase D;
  // The initial grid: top 120, depth 392, value 16000.
  EXPECT_EQ(TVekBattle::HeroBattlerY(0, 2, 1, 1, 0), 142);
  // The record is changed in place and the next placement call sees it: GridTop 100 gives 100 + 22
  // = 122, and GridValue 32000 gives an x0 of 32 * 0.5 = 16.
  TVekGroundItem *T = DbTerrains->GetById(1);
  T->GridTop = 100;
  T->GridValue = 32000;
  EXPECT_EQ(TVekBattle::HeroBattlerY(0, 0, 1, 1, 0), 122);
  EXPECT_EQ(TVekBattle::HeroBattlerX(0, 0, 1, 1, 0, 24), 320 - (16 + 24 + 24));
  // Unlike 0, a terrain id without a record raises instead of falling back to the placement
  // without a terrain.
  try {
    TVekBattle::HeroBattlerX(0, 0, 2, 1, 0, 24);
    FAIL();
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), "Event script referenced terrain that does not exist.");
  }
}

TEST(Placement, SurroundAndPincerSides) {
  // Under surround heroes with an even index stand on the right, odd ones on the left.
  for (int32_t I = 0; I < 4; ++I) {
    int32_t X = TVekBattle::HeroBattlerX(3, 0, 0, 4, I, 24);
    if (I % 2 == 0)
      EXPECT_GT(X, 160) << I;
    else
      EXPECT_LT(X, 160) << I;
  }
  // Monsters stand at 144 and 176 alternately.
  for (int32_t I = 0; I < 8; ++I)
    EXPECT_EQ(TVekBattle::MonsterBattlerX(3, 0, 0, 8, I, 20), I % 2 ? 176 : 144);
  // Pincer sides alternate with the index: 0 and 2 give 1, 1 gives 0. This agrees with the pincer
  // positions of monsters, where monster 0 is mirrored and monster 1 is not.
  struct Case {
    int32_t Condition, Index, Side;
  } Sides[] = {{0, 0, 0}, {1, 3, 1}, {2, 0, 1}, {3, 5, 1}, {4, 0, 1}, {4, 1, 0}, {4, 2, 1}, {5, 0, 0}};
  for (auto C : Sides)
    EXPECT_EQ(TVekBattle::BattlerSide(C.Condition, C.Index), C.Side);
}

// The half width is added before mirroring: 16 + 48 + 20 = 84 in a normal battle becomes 320 - 84
// = 236 in a back attack, so the distance to the battler's own side stays the same. Y is not
// mirrored.
TEST(Placement, Monsters) {
  struct Case {
    int32_t Condition, Count, Index, HalfWidth, X, Y;
  } Cases[] = {
      // Normal: x0 + offset + half width; y from the depth fractions.
      {0, 1, 0, 20, 8 + 0 + 20, 134},
      {0, 3, 0, 20, 16 + 48 + 20, 112},
      {0, 3, 2, 20, 0 + 0 + 20, 112 + 22},
      // Back attack mirrors it.
      {2, 3, 0, 20, 320 - (16 + 48 + 20), 112},
      // Pincer without a terrain keeps the usual depths.
      {4, 2, 0, 10, 320 - (16 + 16 + 10), 112},
      {4, 2, 1, 10, 0 + 16 + 10, 112 + 45},
  };
  for (auto C : Cases) {
    EXPECT_EQ(TVekBattle::MonsterBattlerX(C.Condition, 0, 0, C.Count, C.Index, C.HalfWidth), C.X)
        << C.Condition << "/" << C.Count << "/" << C.Index;
    EXPECT_EQ(TVekBattle::MonsterBattlerY(C.Condition, 0, 0, C.Count, C.Index), C.Y)
        << C.Condition << "/" << C.Count << "/" << C.Index;
  }
  // On a terrain the pincer spreads the monsters along the flanks (count 2: both in the middle).
  TVekDataBase D;
  // The grid top 120 plus the middle depth 22; without a terrain the same monster stands at 112 +
  // 0.
  EXPECT_EQ(TVekBattle::MonsterBattlerY(4, 0, 1, 2, 0), 120 + 22);
  EXPECT_EQ(TVekBattle::MonsterBattlerY(0, 0, 1, 2, 0), 120);
}

TEST(Placement, CountsAndIndexesOutsideTheTablesAreClamped) {
  // A troop of more than eight members takes the row of eight and its last place.
  struct Case {
    int32_t Count, Index, AsCount, AsIndex;
  } Cases[] = {{9, 8, 8, 7},
               {12, 3, 8, 3},
               {0, 0, 1, 0},
               {-4, 2, 1, 0},
               {3, 5, 3, 2},
               {3, -1, 3, 0},
               {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 8, 0}};
  // The count is limited to 1..8 first and the index to 0..count-1 after it: for {-4, 2} the count
  // becomes 1, so index 2 becomes 0. Comparing with the limited pair checks the rule without
  // repeating any positions.
  for (auto C : Cases) {
    for (int32_t Condition = 0; Condition <= 4; ++Condition) {
      EXPECT_EQ(TVekBattle::MonsterBattlerX(Condition, 0, 0, C.Count, C.Index, 16),
                TVekBattle::MonsterBattlerX(Condition, 0, 0, C.AsCount, C.AsIndex, 16));
      EXPECT_EQ(TVekBattle::MonsterBattlerY(Condition, 0, 0, C.Count, C.Index),
                TVekBattle::MonsterBattlerY(Condition, 0, 0, C.AsCount, C.AsIndex));
      EXPECT_EQ(TVekBattle::HeroBattlerX(Condition, 0, 0, C.Count, C.Index, 24),
                TVekBattle::HeroBattlerX(Condition, 0, 0, C.AsCount, C.AsIndex, 24));
      EXPECT_EQ(TVekBattle::HeroBattlerY(Condition, 0, 0, C.Count, C.Index),
                TVekBattle::HeroBattlerY(Condition, 0, 0, C.AsCount, C.AsIndex));
    }
  }
}

TEST(Placement, ExtremeGridValuesStayDefined) {
  TVekDataBase D;
  TVekGroundItem *T = DbTerrains->GetById(1);
  // No position is expected below, only that the calls return. Adding a depth to a grid top of
  // INT32_MAX in 32 bits would overflow, which C++ leaves undefined for signed integers, so the
  // sums need a wider type or a limit.
  T->GridTop = std::numeric_limits<int32_t>::max();
  T->GridValue = std::numeric_limits<int32_t>::min();
  T->GridDepth = std::numeric_limits<int32_t>::max();
  for (int32_t Condition = 0; Condition <= 4; ++Condition) {
    (void)TVekBattle::HeroBattlerX(Condition, 0, 1, 4, 1, std::numeric_limits<int32_t>::max());
    (void)TVekBattle::HeroBattlerY(Condition, 0, 1, 4, 1);
    (void)TVekBattle::MonsterBattlerX(Condition, 0, 1, 8, 7, std::numeric_limits<int32_t>::min());
    (void)TVekBattle::MonsterBattlerY(Condition, 0, 1, 8, 7);
  }
}
