// The enemies of a troop: set-up from the troop's members (hidden members,
// random appearance, the troop's own or computed places, facing, gauge),
// the battle condition fix-ups, an enemy's answers from its database
// record, transformation, the per-frame timers and the troop's animation step.
#include <gtest/gtest.h>

#include "battlers/VGD_BattlerLinks.h"
#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/VD_Battle.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "media/Exceptions.h"
#include "media/Random.h"
#include "tests/battlers/BattlerFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/VGD_PartyInfo.h"

namespace fbw::test {
namespace {

// These numbers are the one-based record ids in DbMonsters. BuildDataBase derives attack, defence
// and mind from them, so renumbering a monster changes the values the tests expect: the slime's id
// 1 gives 10, 11 and 12.
enum : int32_t { mSlime = 1, mWisp = 2, mGiant = 3 };
// One-based ids into DbMonsterGroups, whose count in BuildDataBase must reach the highest of them.
// Troop tEmpty gets no members there, which is what makes it empty.
enum : int32_t { tPair = 1, tHiddenOne = 2, tRandom = 3, tEmpty = 4, tArranged = 5 };

// Takes the place of the battle scene. A test sets the condition or the first strike here,
// SetupTroop reads them through the links, and a corrected condition comes back into the same
// field.
class TSceneLinks : public TVekgBattlerLinks {
public:
  int32_t BattleCondition() override { return Condition; }
  // The setter overwrites what BattleCondition returns, so a corrected condition stays in force
  // for the next set-up. Tests that loop over conditions therefore store Condition again in every
  // pass.
  void SetBattleCondition(int32_t C) override { Condition = C; }
  int32_t BackdropKind() override { return Backdrop; }
  int32_t TerrainId() override { return Terrain; }
  bool FirstStrike() override { return Strike; }
  void FlashScreen(int32_t R, int32_t G, int32_t B, int32_t S) override { ScreenFlashes.push_back({R, G, B, S}); }
  void ShakeScreen(int32_t, int32_t, int32_t) override { ++ScreenShakes; }
  int32_t Condition = bcNormal;
  int32_t Backdrop = 0, Terrain = 0;
  bool Strike = false;
  std::vector<std::array<int32_t, 4>> ScreenFlashes;
  int32_t ScreenShakes = 0;
};

// A test picks a troop from BuildDataBase, adjusts Links and the party, calls SetupTroop and reads
// the enemies through Enemy. Conditions must be in place before SetupTroop, because gauge, facing
// and places are settled there.
class EnemyTroopTest : public WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    SetBattlerLinks(&Links);
    // A borrowed pointer to the global troop object; the fixture does not delete it.
    Troop = VekgMonster;
  }
  void TearDown() override {
    // Links is a member of this fixture and dies with it, so the global pointer is cleared first.
    // Otherwise it would be left pointing to a destroyed object.
    SetBattlerLinks(nullptr);
    WorldTest::TearDown();
  }

  void BuildDataBase() override {
    WorldTest::BuildDataBase();
    DbMonsters->SetCount(3);
    // Fills the fields that all three monsters share and returns the record, so that the slime and
    // the wisp can be given further values. Sp and agility are passed in, not derived from the id.
    auto Monster = [](int32_t Id, const char *Name, const char *Picture, int32_t Hp, int32_t Sp, int32_t Agility) {
      TVekMonsterItem *M = DbMonsters->GetById(Id);
      M->Name = Name;
      M->PictureName = Picture;
      M->MaxHp = Hp;
      M->MaxSp = Sp;
      M->Attack = 10 * Id;
      M->Defence = 10 * Id + 1;
      M->Mind = 10 * Id + 2;
      M->Agility = Agility;
      return M;
    };
    TVekMonsterItem *Slime = Monster(mSlime, "Slime", "Slime", 50, 30, 10);
    Slime->Exp = 11;
    Slime->Gold = 12;
    Slime->DropItem = 3;
    Slime->DropRate = 14;
    Slime->CriticalHits = true;
    Slime->CriticalRate = 4;
    // The table ends at attribute 2, so a question about attribute 5 falls outside it. The stored
    // 0 differs from the 2 given for missing entries, which keeps the two cases apart.
    Slime->SetAttributeRankCount(2);
    Slime->AttributeRanks.Set(2, 0);
    // Three entries, the last set to 4; condition 9 lies beyond them and must give 1 instead.
    Slime->SetStateRankCount(3);
    Slime->StateRanks.Set(3, 4);
    // No file is written for this picture name, so the wisp is the monster whose sheet stays
    // empty.
    TVekMonsterItem *Wisp = Monster(mWisp, "Wisp", "NoSuchPicture", 20, 10, 13);
    Wisp->MissesOften = true;
    Wisp->CriticalHits = true;
    // The critical flag is on while the divisor is 0, so a chance of 0 can only be due to the
    // divisor, not to the flag.
    Wisp->CriticalRate = 0;
    Monster(mGiant, "Giant", "Giant", 80, 40, 16);
    // Half of this size, 48 by 50, comes back in the expected places and in the draw order key.
    WritePicture("Monster/Slime.bmp", 96, 100);
    WritePicture("Monster/Giant.bmp", 48, 240);

    DbMonsterGroups->SetCount(5);
    auto Member = [](int32_t TroopId, int32_t MonsterId, int32_t X, int32_t Y, bool Hidden) {
      TVekMonGroupMonster &Members = DbMonsterGroups->GetById(TroopId)->Members;
      // The next free one-based id appends the member, so the order of the calls below is the
      // order of the enemies in the troop.
      TVekMonGroupMonsterItem *M = Members.GetOrCreate(Members.Count() + 1);
      M->MonsterId = MonsterId;
      M->X = X;
      M->Y = Y;
      M->Hidden = Hidden;
    };
    Member(tPair, mSlime, 100, 10, false);
    Member(tPair, mGiant, 200, 150, false);
    Member(tHiddenOne, mSlime, 100, 120, true);
    DbMonsterGroups->GetById(tRandom)->RandomAppearance = true;
    // The hidden member comes first on purpose of the draw test: it shows that the member spared
    // from the draw is the first present one, not simply the first one.
    Member(tRandom, mWisp, 40, 120, true);
    for (int32_t I = 0; I < 4; ++I)
      Member(tRandom, mWisp, 60 + 40 * I, 120, false);
    // The members of this troop carry coordinates of 0, so the places the test expects must come
    // from the computation.
    DbMonsterGroups->GetById(tArranged)->AutoArrange = 1;
    Member(tArranged, mSlime, 0, 0, false);
    Member(tArranged, mWisp, 0, 0, true);
    Member(tArranged, mWisp, 0, 0, false);
  }

  // The index is zero-based, while the enemy's own Id starts at 1. GetByIndex throws past the end
  // of the troop. SetupTroop makes new enemies, so fetch the reference again after it.
  TVekgMonsterItem &Enemy(int32_t Index) { return *Troop->GetByIndex(Index); }

  TSceneLinks Links;
  TVekgMonster *Troop = nullptr;
};

TEST_F(EnemyTroopTest, EnemyAnswersFromItsMonsterRecord) {
  Troop->SetupTroop(tPair);
  TVekgMonsterItem &Slime = Enemy(0);
  // Id is the position in the troop counted from 1, MonsterId the database record. For the slime
  // both happen to be 1.
  EXPECT_EQ(Slime.Id, 1);
  EXPECT_EQ(Slime.MonsterId, mSlime);
  EXPECT_EQ(Slime.GetName(), "Slime");
  EXPECT_EQ(Slime.Hp, 50);
  EXPECT_EQ(Slime.Sp, 30);
  EXPECT_EQ(Slime.BaseAttack(), 10);
  EXPECT_EQ(Slime.BaseDefence(), 11);
  EXPECT_EQ(Slime.BaseMind(), 12);
  EXPECT_EQ(Slime.BaseAgility(), 10);
  EXPECT_EQ(Slime.ExpReward(), 11);
  EXPECT_EQ(Slime.GoldReward(), 12);
  EXPECT_EQ(Slime.DropItem(), 3);
  EXPECT_EQ(Slime.DropChance(), 14);
  // The rate is a divisor: 100 / 4 = 25 percent.
  EXPECT_DOUBLE_EQ(Slime.CriticalChance(), 25.0);
  EXPECT_EQ(Slime.HitRate(), 90);
  // Ranks outside the tables: attribute 2 (C), condition 1 (B).
  EXPECT_EQ(Slime.AttributeRank(2), 0);
  EXPECT_EQ(Slime.AttributeRank(5), 2);
  EXPECT_EQ(Slime.ConditionRank(3), 4);
  EXPECT_EQ(Slime.ConditionRank(9), 1);
  EXPECT_TRUE(Slime.IsEnemy());
  EXPECT_FALSE(Slime.IsHero());
  // The other enemy is a giant, so being of the same kind does not depend on sharing a monster
  // record.
  EXPECT_TRUE(Slime.IsSameKind(Enemy(1)));
  // The picture and its mirror: cell 0 has colour 1, cell 1 colour 2.
  ASSERT_EQ(Slime.Sheet->Width(), 96);
  EXPECT_EQ(Slime.Sheet->ScanLine(0)[0], 1);
  // Mirroring brings the right edge of the 96 pixel wide sheet to the front, and that edge lies in
  // cell 1.
  EXPECT_EQ(Slime.MirroredSheet->ScanLine(0)[0], 2);
  EXPECT_TRUE(Slime.Sheet->Transparent);
  EXPECT_TRUE(Slime.MirroredSheet->Transparent);
}

TEST_F(EnemyTroopTest, MissingPictureLeavesTheEnemyInvisibleButTakingPart) {
  Troop->SetupTroop(tRandom);
  // Index 1 is the first member that is not hidden. Random appearance never removes it, so the
  // test holds whatever the generator draws.
  TVekgMonsterItem &Wisp = Enemy(1);
  EXPECT_EQ(Wisp.Sheet->Width(), 0);
  EXPECT_EQ(Wisp.Sheet->Height(), 0);
  EXPECT_TRUE(Wisp.Present);
  // MissesOften takes the rate from the slime's 90 down to 70.
  EXPECT_EQ(Wisp.HitRate(), 70);
  // A critical divisor of 0 gives no critical hits.
  EXPECT_DOUBLE_EQ(Wisp.CriticalChance(), 0.0);
}

TEST_F(EnemyTroopTest, TroopsOwnPlacesWithClampAndBackAttackMirror) {
  struct Case {
    int32_t Condition;
    // A back attack mirrors x on a width of 320: 320 - 100 = 220 and 320 - 200 = 120. The y values
    // are the same in all three conditions.
    int32_t SlimeX, GiantX;
  } Cases[] = {{bcNormal, 100, 200}, {bcInitiative, 100, 200}, {bcBackAttack, 220, 120}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Condition);
    Links.Condition = C.Condition;
    Troop->SetupTroop(tPair);
    EXPECT_EQ(Enemy(0).X, C.SlimeX);
    EXPECT_EQ(Enemy(1).X, C.GiantX);
    // 100 high at y 10: y 50. 240 high: half its height.
    EXPECT_EQ(Enemy(0).Y, 50);
    EXPECT_EQ(Enemy(1).Y, 120);
  }
}

TEST_F(EnemyTroopTest, ConditionFixUps) {
  struct Case {
    // Surround survives only with placement mode 1 and two heroes, and otherwise becomes
    // initiative. Pincer does not look at the party size; it becomes a back attack in placement
    // mode 0 or with the troop whose one member is hidden.
    int32_t Placement, PartySize, TroopId, Before, After;
  } Cases[] = {
      {1, 2, tPair, bcSurround, bcSurround},       {0, 2, tPair, bcSurround, bcInitiative},
      {1, 1, tPair, bcSurround, bcInitiative},     {1, 2, tPair, bcPincer, bcPincer},
      {0, 2, tPair, bcPincer, bcBackAttack},       {1, 2, tHiddenOne, bcPincer, bcBackAttack},
      {1, 1, tPair, bcPincer, bcPincer},           {0, 1, tPair, bcNormal, bcNormal},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Placement << " " << C.PartySize << " " << C.TroopId << " " << C.Before);
    DbBattle->PlacementMode = C.Placement;
    // The party carries over from row to row, so it is shrunk from its end or grown to the wanted
    // size. Adding count + 1 relies on the members being heroes 1, 2 and so on in order: a party
    // of one gets hero 2.
    while (VekgPartyInfo->GetMemberCount() > C.PartySize)
      VekgPartyInfo->RemoveMember(VekgPartyInfo->GetMemberId(VekgPartyInfo->GetMemberCount() - 1));
    while (VekgPartyInfo->GetMemberCount() < C.PartySize)
      VekgPartyInfo->AddMember(VekgPartyInfo->GetMemberCount() + 1);
    Links.Condition = C.Before;
    Troop->SetupTroop(C.TroopId);
    EXPECT_EQ(Links.Condition, C.After);
  }
}

TEST_F(EnemyTroopTest, HiddenMemberHasNoPlaceInTheBattle) {
  Troop->SetupTroop(tHiddenOne);
  // The hidden member still occupies an index in the troop; it is missing only from the living
  // count.
  ASSERT_EQ(Troop->Count(), 1);
  EXPECT_FALSE(Enemy(0).Present);
  EXPECT_EQ(Enemy(0).Gauge, 0);
  EXPECT_EQ(Troop->LivingCount(), 0);
  EXPECT_FALSE(Enemy(0).IsVisible());
}

TEST_F(EnemyTroopTest, GaugeAndFacingByCondition) {
  // Without this mode the set-up would turn surround into initiative and pincer into a back
  // attack, and those rows would test the wrong condition.
  DbBattle->PlacementMode = 1;
  struct Case {
    int32_t Condition;
    bool FirstStrike;
    // The normal start is half of the 300000 given in back attacks and pincers. A first strike
    // empties the gauge in a normal battle but leaves a back attack at 300000.
    int32_t Gauge;
    int32_t Facing0, Facing1;
  } Cases[] = {
      {bcNormal, false, 150000, 0, 0},  {bcNormal, true, 0, 0, 0},         {bcInitiative, false, 0, 1, 1},
      {bcBackAttack, false, 300000, 1, 1}, {bcSurround, false, 0, 1, 1},  {bcPincer, false, 300000, 1, 0},
      {bcBackAttack, true, 300000, 1, 1},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Condition << " " << C.FirstStrike);
    Links.Condition = C.Condition;
    Links.Strike = C.FirstStrike;
    Troop->SetupTroop(tPair);
    EXPECT_EQ(Enemy(0).Gauge, C.Gauge);
    EXPECT_EQ(Enemy(1).Gauge, C.Gauge);
    EXPECT_EQ(Enemy(0).Facing, C.Facing0);
    EXPECT_EQ(Enemy(1).Facing, C.Facing1);
  }
}

TEST_F(EnemyTroopTest, ComputedPlacesCountOnlyPresentEnemies) {
  DbBattle->PlacementMode = 1;
  Troop->SetupTroop(tArranged);
  ASSERT_EQ(Troop->Count(), 3);
  // Present enemies take places 0 and 1 of 2; the hidden one is placed
  // among all 3 members at the place of the present ones before it.
  EXPECT_EQ(Enemy(0).X, TVekBattle::MonsterBattlerX(bcNormal, 0, 0, 2, 0, 48));
  // The slime is 100 high, so half of that, 50, is taken off the computed y before the clamp.
  EXPECT_EQ(Enemy(0).Y, ClampValue(TVekBattle::MonsterBattlerY(bcNormal, 0, 0, 2, 0) - 50, 50, 180));
  EXPECT_EQ(Enemy(1).X, TVekBattle::MonsterBattlerX(bcNormal, 0, 0, 3, 1, 0));
  // The third member takes place 1 of 2, since the hidden one before it is not counted.
  EXPECT_EQ(Enemy(2).X, TVekBattle::MonsterBattlerX(bcNormal, 0, 0, 2, 1, 0));
  // A wisp has an empty sheet: its width is passed as 0 and no half height is taken off.
  EXPECT_EQ(Enemy(2).Y, TVekBattle::MonsterBattlerY(bcNormal, 0, 0, 2, 1));
}

TEST_F(EnemyTroopTest, RandomAppearanceDrawsForEveryPresentMemberAfterTheFirst) {
  for (uint32_t Seed : {1u, 77u, 4242u}) {
    SCOPED_TRACE(Seed);
    // The oracle has to repeat the set-up's draws with the same bounds in the same order. One draw
    // too many or too few puts it out of step and shifts the later results.
    TDrawOracle Oracle(Seed);
    std::vector<bool> Expected;
    // Each new enemy draws its bob phase twice (creation and SetMonster).
    Oracle.Next(64);
    Oracle.Next(64);
    Expected.push_back(false); // hidden: no draw
    Oracle.Next(64);
    Oracle.Next(64);
    Expected.push_back(true); // the first present member is always there
    for (int32_t I = 0; I < 3; ++I) {
      Oracle.Next(64);
      Oracle.Next(64);
      // Values 0 to 8 of 0 to 14 let the member appear, which is 9 in 15 or 60 percent. This draw
      // follows the two bob draws of the same enemy.
      Expected.push_back(Oracle.Next(15) < 9);
    }
    Troop->SetupTroop(tRandom);
    EXPECT_TRUE(Oracle.InStep());
    // Members that fail the draw are still created; they are merely not present.
    ASSERT_EQ(Troop->Count(), 5);
    for (int32_t I = 0; I < 5; ++I)
      EXPECT_EQ(Enemy(I).Present, Expected[static_cast<size_t>(I)]) << I;
  }
}

TEST_F(EnemyTroopTest, TransformCapsHpAndSpAndFlashesWhite) {
  struct Case {
    // Hp and Sp are cut to the new maximum but never refilled. From 30 and 25 the wisp's limits of
    // 20 and 10 apply, while the giant's 80 and 40 change nothing.
    int32_t Into, Hp, Sp;
  } Cases[] = {{mWisp, 20, 10}, {mGiant, 30, 25}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Into);
    // A fresh set-up brings the slime back, so the second case does not start from a wisp.
    Troop->SetupTroop(tPair);
    TVekgMonsterItem &E = Enemy(0);
    E.Hp = 30;
    E.Sp = 25;
    E.Gauge = 1234;
    E.BattleAttackMod = 7;
    E.Transform(C.Into);
    EXPECT_EQ(E.MonsterId, C.Into);
    EXPECT_EQ(E.Hp, C.Hp);
    EXPECT_EQ(E.Sp, C.Sp);
    EXPECT_EQ(E.Gauge, 1234);
    EXPECT_EQ(E.BattleAttackMod, 7);
    EXPECT_EQ(E.X, 100);
    EXPECT_EQ(E.FlashRed, 31);
    EXPECT_EQ(E.FlashBlue, 31);
    EXPECT_EQ(E.FlashFrames, 20);
  }
}

TEST_F(EnemyTroopTest, MissingRecordsRaiseTheirTablesText) {
  Troop->SetupTroop(tPair);
  try {
    // The pair has indexes 0 and 1, so 2 is the first one past the end.
    Troop->GetByIndex(2);
    FAIL();
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), "Event script referenced a monster that does not exist.");
  }
  EXPECT_THROW(Enemy(0).Transform(9), Exception);
  // The failed lookup leaves the enemy as it was.
  EXPECT_EQ(Enemy(0).MonsterId, mSlime);
  EXPECT_THROW(Troop->SetupTroop(9), Exception);
}

TEST_F(EnemyTroopTest, AverageAgilityOverEveryEnemyAndAnEmptyTroop) {
  Troop->SetupTroop(tPair);
  EXPECT_EQ(Troop->AverageAgility(), (10 + 16) / 2);
  Enemy(1).Present = false; // present or not, every enemy counts
  EXPECT_EQ(Troop->AverageAgility(), 13);
  EXPECT_EQ(Troop->LivingCount(), 1);
  Troop->SetupTroop(tEmpty);
  EXPECT_EQ(Troop->Count(), 0);
  // With no enemies there is no count to divide by, and the answer is 1.
  EXPECT_EQ(Troop->AverageAgility(), 1);
}

TEST_F(EnemyTroopTest, FrameTimersVisibilityAndDrawOrder) {
  Troop->SetupTroop(tPair);
  TVekgMonsterItem &E = Enemy(0);
  // Y 50 plus half the height of 100, which is the lower edge of the picture.
  EXPECT_EQ(E.DrawOrderKey(), 50 + 50);
  E.StartDamageBlink(3);
  E.StartSelfDestruct();
  // A running self-destruct adds 1000 to the key of 100.
  EXPECT_EQ(E.DrawOrderKey(), 1100);
  E.PopupTimer = 6;
  const int32_t Pose = E.PoseTimer;
  E.Hp = 0;
  E.StartDeathFade();
  // The enemy has no Hp left, yet it stays visible as long as the death fade runs.
  EXPECT_TRUE(E.IsVisible());
  E.UpdateFrame();
  EXPECT_EQ(E.BlinkTimer, 2);
  EXPECT_EQ(E.DeathFadeTimer, 35);
  EXPECT_EQ(E.SelfDestructTimer, 19);
  // The popup timer drops by 4 in a frame, from 6 to 2, while the blink timer drops by 1.
  EXPECT_EQ(E.PopupTimer, 2);
  EXPECT_EQ(E.PoseTimer, Pose + 1);
  // The death fade is the longest timer, with 35 frames left here. Running past that shows that
  // the timers stop at 0 and do not go negative.
  for (int32_t I = 0; I < 40; ++I)
    E.UpdateFrame();
  EXPECT_EQ(E.BlinkTimer, 0);
  EXPECT_EQ(E.DeathFadeTimer, 0);
  EXPECT_EQ(E.SelfDestructTimer, 0);
  EXPECT_FALSE(E.IsVisible());
}

TEST_F(EnemyTroopTest, UpdateFacingTurnsTowardsTheHeroes) {
  Troop->SetupTroop(tPair);
  VekgPartyInfo->GetMember(0)->X = 150;
  VekgPartyInfo->GetMember(1)->X = 160;
  // The absent hero stands on the same side of both enemies as the present one, so the expected
  // facings hold with or without him.
  VekgPartyInfo->GetMember(1)->Present = false;
  struct Case {
    // The heroes stand at 150, between the enemies: the one at 100 gets 0 and the one at 200 gets
    // 1. Pincer and surround battles swap the two.
    int32_t Condition, Facing0, Facing1;
  } Cases[] = {{bcNormal, 0, 1}, {bcInitiative, 0, 1}, {bcBackAttack, 0, 1}, {bcPincer, 1, 0}, {bcSurround, 1, 0}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Condition);
    // UpdateFacing reads the condition anew at each call, so no new set-up is needed between the
    // cases.
    Links.Condition = C.Condition;
    Troop->UpdateFacing();
    EXPECT_EQ(Enemy(0).Facing, C.Facing0); // x 100
    EXPECT_EQ(Enemy(1).Facing, C.Facing1); // x 200
  }
}

TEST_F(EnemyTroopTest, PlainEnemyActionLastsTwentyFramesAndResetEmpties) {
  Troop->SetupTroop(tPair);
  Troop->StartBattleAnimation(0, false, 0);
  EXPECT_TRUE(Troop->AnimationRunning);
  // Nineteen updates must leave the action running; the twentieth ends it. The frame counter then
  // stays at 20 until Reset clears it.
  for (int32_t I = 0; I < 19; ++I)
    Troop->UpdateBattle();
  EXPECT_TRUE(Troop->AnimationRunning);
  Troop->UpdateBattle();
  EXPECT_FALSE(Troop->AnimationRunning);
  EXPECT_EQ(Troop->AnimationFrame, 20);
  Troop->Reset();
  EXPECT_EQ(Troop->Count(), 0);
  EXPECT_EQ(Troop->TroopId, 0);
  EXPECT_EQ(Troop->AnimationFrame, 0);
  EXPECT_FALSE(Troop->AnimationRunning);
}

} // namespace
} // namespace fbw::test
