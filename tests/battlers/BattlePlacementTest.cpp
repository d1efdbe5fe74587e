// Where the party stands when a battle starts and after it changes: by the
// battlefield's grid, or by each hero's own battle position; its facing and
// starting gauges.
#include "tests/battlers/SpriteFixture.h"

namespace fbw::test {
namespace {

class BattlePlacementTest : public SpriteTest {
protected:
  // Ids 1 to 3 are taken out before the new members go in, so each call starts from an empty party
  // as long as no other hero was added. The order of Ids becomes the member order that
  // GetMember(Index) counts by.
  void Party(const std::vector<uint16_t> &Ids) {
    for (int32_t Id = 1; Id <= 3; ++Id)
      VekgPartyInfo->RemoveMember(Id);
    for (uint16_t Id : Ids)
      VekgPartyInfo->AddMember(Id);
  }
};

// Row is the row set after the battle has started. HomeX and HomeY must hold after
// PlaceBattleParty, and for a front-row case right after SetupBattleParty too.
struct TGridCase {
  const char *Name;
  int32_t Condition, Backdrop, Terrain, PartySize, Index, Row;
  int32_t HomeX, HomeY;
};

TEST_F(BattlePlacementTest, GridPlacementByPartySizeRowConditionAndBattlefield) {
  // Mode 1 places by the grid. The back row adds 24 to x on either side of the field: 264 becomes
  // 288, and in a back attack 32 becomes 56.
  DbBattle->PlacementMode = 1;
  // HomeY is the placement's y less 24.
  const TGridCase Cases[] = {
      {"one hero, front row", 0, 0, 0, 1, 0, 0, 264, 134 - 24},
      {"one hero, back row", 0, 0, 0, 1, 0, 1, 288, 134 - 24},
      {"backdrop kind 2", 0, 2, 0, 1, 0, 0, 260, 143 - 24},
      {"terrain with the initial grid", 0, 0, 1, 1, 0, 0, 264, 142 - 24},
      {"two heroes, first", 0, 0, 0, 2, 0, 0, 256, 112 - 24},
      {"two heroes, second, back row", 0, 0, 0, 2, 1, 1, 296, 157 - 24},
      {"back attack", 2, 0, 0, 1, 0, 0, 32, 134 - 24},
      {"back attack, back row", 2, 0, 0, 1, 0, 1, 56, 134 - 24},
      {"pincer", 4, 0, 0, 2, 0, 0, 148, 112 - 24},
      {"surround, even index stands right", 3, 0, 0, 2, 0, 0, 256, 134 - 24},
      {"surround, odd index stands left", 3, 0, 0, 2, 1, 0, 48, 134 - 24},
  };
  for (const TGridCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    Links.Condition = C.Condition;
    Links.Backdrop = C.Backdrop;
    Links.Terrain = C.Terrain;
    Party(C.PartySize == 1 ? std::vector<uint16_t>{1} : std::vector<uint16_t>{1, 2});
    // H refers to the member itself, not to a copy, so the checks after both calls read its
    // current values.
    const TVekgPlayerItem &H = *VekgPartyInfo->GetMember(C.Index);
    // A row of 1 set by an earlier case would otherwise still be in force at this battle start.
    for (int32_t I = 0; I < C.PartySize; ++I)
      VekgPartyInfo->GetMember(I)->Row = 0;
    TVekgPlayer::SetupBattleParty();
    if (C.Row == 0) {
      EXPECT_EQ(H.HomeX, C.HomeX);
      EXPECT_EQ(H.HomeY, C.HomeY);
      EXPECT_EQ(H.X, C.HomeX);
      EXPECT_EQ(H.Y, C.HomeY);
      // In a surround the index decides the facing, 0 for index 0 and 1 for index 1; the other
      // conditions listed expect 0.
      EXPECT_EQ(H.Facing, C.Condition == 3 ? C.Index % 2 : 0);
    }
    // A party wholly in the back row moves to the front at battle start,
    // so the back row is placed after the start.
    VekgPartyInfo->GetMember(C.Index)->Row = C.Row;
    TVekgPlayer::PlaceBattleParty();
    EXPECT_EQ(H.HomeX, C.HomeX);
    EXPECT_EQ(H.HomeY, C.HomeY);
  }
}

struct TOwnCase {
  const char *Name;
  int32_t Condition, BattleX, Row, HomeX;
};

TEST_F(BattlePlacementTest, OwnBattlePositionsWithoutGridPlacement) {
  DbBattle->PlacementMode = 0;
  // HomeX is BattleX less 24, plus 24 in the back row: 220 gives 196 or 220. A back attack mirrors
  // within 320 first: 320 - 220 - 24 = 76, and 100 in the back row. The last case would give 30 -
  // 24 = 6 and is raised to 24.
  const TOwnCase Cases[] = {
      {"front row", 0, 220, 0, 196},
      {"back row", 0, 220, 1, 220},
      {"back attack mirrors the position", 2, 220, 0, 76},
      {"back attack, back row", 2, 220, 1, 100},
      {"never left of 24", 0, 30, 0, 24},
  };
  Party({2, 1});
  for (const TOwnCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    Links.Condition = C.Condition;
    DbHeroes->GetById(1)->BattleX = C.BattleX;
    // Hero 2 holds the front row so that hero 1 can keep row 1; a party wholly in the back row
    // would be moved forward before it is placed.
    Hero(2).Row = 0;
    Hero(1).Row = C.Row;
    TVekgPlayer::SetupBattleParty();
    EXPECT_EQ(Hero(1).HomeX, C.HomeX);
    EXPECT_EQ(Hero(1).HomeY, 120);
  }
}

TEST_F(BattlePlacementTest, PlacingThePartyAgainHasNoLeftLimitAndPreparesOnlyTheNewcomer) {
  DbBattle->PlacementMode = 0;
  Party({1});
  // 30 - 24 = 6 lies left of the limit: the battle start raises it to 24, while PlaceBattleParty
  // later leaves the 6.
  DbHeroes->GetById(1)->BattleX = 30;
  MakeTroop({{60, 100}});
  TVekgPlayer::SetupBattleParty();
  EXPECT_EQ(Hero(1).X, 24);
  EXPECT_TRUE(Hero(1).BattleReady);
  EXPECT_FALSE(Hero(2).BattleReady) << "a hero outside the party is prepared when it joins";

  // A marker value: it survives only if placing the party does not prepare hero 1 a second time.
  Hero(1).PopupTimer = 50;
  VekgPartyInfo->AddMember(2);
  TVekgPlayer::PlaceBattleParty();
  EXPECT_EQ(Hero(1).X, 6);
  EXPECT_EQ(Hero(1).PopupTimer, 50) << "only the member added last is prepared again";
  EXPECT_TRUE(Hero(2).BattleReady);
  EXPECT_EQ(Hero(2).X, 230 - 24);
  EXPECT_EQ(Hero(2).Y, 140);
  // Enemy at 60, left of both: they face it as drawn.
  EXPECT_EQ(Hero(1).Facing, 1) << "the enemy at 60 stands right of the hero at 6";
  EXPECT_EQ(Hero(2).Facing, 0);
}

struct TGaugeCase {
  const char *Name;
  int32_t Condition;
  bool FirstStrike, Preemptive;
  int32_t Gauge;
};

TEST_F(BattlePlacementTest, StartingGaugesByCondition) {
  DbBattle->PlacementMode = 1;
  DbItems->GetById(iSword)->Preemptive = true;
  // A first strike or a preemptive weapon lifts the normal start from 150000 to 300000.
  const TGaugeCase Cases[] = {
      {"normal", 0, false, false, 150000},       {"normal, first strike", 0, true, false, 300000},
      {"normal, preemptive", 0, false, true, 300000}, {"initiative", 1, false, false, 300000},
      {"back attack", 2, false, false, 0},       {"surround", 3, false, false, 300000},
      {"pincer", 4, false, false, 0},
  };
  Party({1, 2});
  for (const TGaugeCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    Links.Condition = C.Condition;
    Links.First = C.FirstStrike;
    Hero(1).SetEquipmentRaw(0, C.Preemptive ? iSword : 0);
    // No case expects 7, so a matching gauge shows that the battle start wrote it; for hero 2 the
    // same 7 shows that it did not.
    Hero(1).Gauge = 7;
    Hero(2).Hp = 0;
    Hero(2).AddCondition(cDead);
    Hero(2).Gauge = 7;
    TVekgPlayer::SetupBattleParty();
    EXPECT_EQ(Hero(1).Gauge, C.Gauge);
    EXPECT_EQ(Hero(2).Gauge, 7) << "an incapacitated hero's gauge is left alone";
    // The condition goes before the hit points are set, so 100 stands whatever the removal does to
    // them, and the next case starts with a living hero.
    Hero(2).RemoveCondition(cDead);
    Hero(2).Hp = 100;
  }
}

TEST_F(BattlePlacementTest, APartyWithoutACapableFrontRowStandsInTheFrontRow) {
  DbBattle->PlacementMode = 1;
  Party({1, 2, 3});
  // Hero 1 stands in front but is dead, so it does not count as a capable front row and the two
  // behind it are brought forward.
  Hero(1).Row = 0;
  Hero(1).Hp = 0;
  Hero(1).AddCondition(cDead);
  Hero(2).Row = 1;
  Hero(3).Row = 1;
  TVekgPlayer::SetupBattleParty();
  for (int32_t Id : {1, 2, 3}) {
    EXPECT_EQ(Hero(Id).Row, 0) << Id;
    EXPECT_EQ(Hero(Id).RequestedRow, 0) << Id;
  }

  // One capable front-row hero keeps everyone where they are.
  Hero(1).RemoveCondition(cDead);
  Hero(1).Hp = 100;
  Hero(2).Row = Hero(3).Row = 1;
  TVekgPlayer::SetupBattleParty();
  EXPECT_EQ(Hero(2).Row, 1);
}

TEST_F(BattlePlacementTest, BattleStartTakesTheAutomaticFlagAndTheRow) {
  Party({1, 2});
  Hero(1).AutoBattle = false;
  Hero(2).AutoBattle = true;
  Hero(1).Row = 1;
  Links.Auto = false;
  // A hero acts automatically when its own AutoBattle or the party-wide Links.Auto is set. The
  // first start has the party flag off, so the heroes differ; the second turns it on, which is
  // enough for hero 1.
  TVekgPlayer::SetupBattleParty();
  EXPECT_FALSE(Hero(1).AutoActs);
  EXPECT_TRUE(Hero(2).AutoActs);
  EXPECT_EQ(Hero(1).RequestedRow, 1);
  Links.Auto = true;
  TVekgPlayer::SetupBattleParty();
  EXPECT_TRUE(Hero(1).AutoActs) << "the party's automatic battle";
}

struct TFacingCase {
  const char *Name;
  int32_t Condition, Index, EnemyX;
  int32_t Facing;
};

TEST_F(BattlePlacementTest, HeroFacingTowardsTheEnemies) {
  // With the hero at x 200, a normal battle gives 1 only for an enemy further right, while a back
  // attack gives 1 at the same x as well. In a surround the index decides: index 1 faces 1
  // although the enemy stands at 100.
  const TFacingCase Cases[] = {
      {"normal, enemy to the left", 0, 0, 100, 0},  {"normal, enemy at the same x", 0, 0, 200, 0},
      {"normal, enemy to the right", 0, 0, 250, 1}, {"back attack, enemy to the right", 2, 0, 250, 1},
      {"back attack, enemy level", 2, 0, 200, 1},   {"back attack, enemy to the left", 2, 0, 100, 0},
      {"surround, even", 3, 2, 100, 0},             {"surround, odd", 3, 1, 100, 1},
      {"pincer, odd", 4, 3, 250, 1},
  };
  for (const TFacingCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    MakeTroop({{C.EnemyX, 100}});
    Hero(1).X = 200;
    EXPECT_EQ(Hero(1).HeroFacing(C.Condition, C.Index), C.Facing);
  }
  // An enemy that is not present does not count.
  MakeTroop({{250, 100}});
  VekgMonster->Items(0)->Present = false;
  EXPECT_EQ(Hero(1).HeroFacing(0, 0), 1);
}

} // namespace
} // namespace fbw::test
