// The battle commands of the interpreter: forced flight by side and battle
// condition, hero combos, the enemies' HP, SP, conditions and appearance,
// the backdrop, battle animations with their wait, the battle branch and
// the end of the battle.
#include <gtest/gtest.h>

#include "media/Exceptions.h"
#include "tests/world/BattleEventFixture.h"
#include "world/SaveData.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

constexpr int32_t cForceFlee = 1006, cCombo = 1007, cEnemyHp = 13110, cEnemySp = 13120, cEnemyCondition = 13130,
                  cShowEnemy = 13150, cBackdrop = 13210, cAnimation = 13260, cBattleBranch = 13310,
                  cBattleElse = 23310, cBattleBranchEnd = 23311, cEndBattle = 13410;

using BattleCommandTest = BattleEventTest;

TEST_F(BattleCommandTest, ForcedFlightBySideAndCondition) {
  struct Case {
    const char *What;
    std::vector<int32_t> Params;
    int32_t Condition;
    bool EscapeAllowed;
    std::vector<int32_t> Fled; // 1 and 2 heroes by id, 10 + n the enemy at troop index n
    int32_t Chance;
    bool MayActAfter;
  };
  const std::vector<Case> Cases = {
      {"the party", {0}, 0, true, {1, 2}, 100, false},
      {"the party, escape not allowed", {0}, 0, false, {}, 0, true},
      {"the party, pincer spared", {0, 0, 1}, 4, true, {}, 0, true},
      {"the party, pincer without the spare flag", {0, 0, 0}, 4, true, {1, 2}, 100, false},
      {"the party, pincer, no third parameter", {0, 0}, 4, true, {1, 2}, 100, false},
      {"the party, surround spared: only a pincer spares it", {0, 0, 1}, 3, true, {1, 2}, 100, false},
      // the boss is hidden, so only the two slimes are alive
      {"every enemy", {1}, 0, true, {10, 11}, 100, true},
      {"every enemy, surround spared", {1, 0, 1}, 3, true, {}, 0, true},
      {"every enemy, surround without the flag", {1, 0, 0}, 3, true, {10, 11}, 100, true},
      {"every enemy, pincer spared: only a surround spares them", {1, 0, 1}, 4, true, {10, 11}, 100, true},
      {"one enemy", {2, 1}, 0, true, {11}, 100, true},
      {"one enemy, surround, whatever the flag", {2, 1, 0}, 3, true, {}, 0, true},
      {"one enemy that is hidden", {2, 2}, 0, true, {}, 100, true},
      {"another side", {3}, 0, true, {}, 0, true},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.What);
    Battle = TRecordingBattle();
    Battle.Condition = C.Condition;
    Battle.Escape = C.EscapeAllowed;
    RunInBattle(TScriptWriter()(cForceFlee, C.Params).End());
    std::vector<TVekgUnitItem *> Want;
    for (int32_t F : C.Fled)
      Want.push_back(F >= 10 ? static_cast<TVekgUnitItem *>(&Enemy(F - 10)) : &Hero(F));
    EXPECT_EQ(Battle.Fled, Want);
    EXPECT_EQ(Battle.EscapeChance, C.Chance);
    EXPECT_EQ(Battle.MayAct, C.MayActAfter);
  }
}

TEST_F(BattleCommandTest, ForcedFlightSkipsTheIncapacitatedAndDoesNothingOnTheMap) {
  DbStates->GetById(1)->Restriction = 1;
  DbStates->GetById(1)->RecoveryChance = 0;
  Hero(2).AddCondition(1);
  RunInBattle(TScriptWriter()(cForceFlee, {0}).End());
  EXPECT_EQ(Battle.Fled, std::vector<TVekgUnitItem *>{&Hero(1)});

  // On the map the party's flight would hold the map interpreter until the next battle.
  Battle = TRecordingBattle();
  VekgSystem->SceneNumber = SceneMap;
  Run(TScriptWriter()(cForceFlee, {0})(cVariables, {0, 1, 1, 0, 0, 5}).End());
  EXPECT_TRUE(Battle.Fled.empty());
  EXPECT_TRUE(Battle.MayAct);
  EXPECT_EQ(Var(1), 5);
}

TEST_F(BattleCommandTest, ForcedFlightOfAMissingEnemyRaises) {
  try {
    RunInBattle(TScriptWriter()(cForceFlee, {2, 3}).End());
    ADD_FAILURE() << "no error";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), SMissingMonster);
  }
}

TEST_F(BattleCommandTest, ComboForAHeroRecord) {
  RunInBattle(TScriptWriter()(cCombo, {2, 4, 3}).End());
  EXPECT_EQ(Hero(2).ComboCommand, 4);
  EXPECT_EQ(Hero(2).ComboCount, 3);
  // Beyond the number of hero records: nothing.
  RunInBattle(TScriptWriter()(cCombo, {4, 5, 6}).End());
  for (int32_t Id : {1, 3})
    EXPECT_EQ(Hero(Id).ComboCommand, 0) << Id;
  EXPECT_THROW(RunInBattle(TScriptWriter()(cCombo, {0, 5, 6}).End()), Exception);
}

TEST_F(BattleCommandTest, EnemyHpByAmountKindAndKillFlag) {
  VekgSystem->SetVariable(4, 7);
  struct Case {
    const char *What;
    int32_t StartHp;
    std::vector<int32_t> Params; // enemy, recover/lose, amount kind, amount, may kill
    int32_t Hp;
    bool Dies;
  };
  const std::vector<Case> Cases = {
      {"recover 10", 20, {0, 0, 0, 10, 0}, 30, false},
      {"recover past the maximum", 45, {0, 0, 0, 10, 0}, 50, false},
      {"lose 15", 20, {0, 1, 0, 15, 0}, 5, false},
      {"lose variable 4 (7)", 20, {0, 1, 1, 4, 0}, 13, false},
      {"lose 50 percent of 40", 40, {0, 1, 2, 50, 0}, 20, false},
      {"lose 50 percent of 1: at least 1, may not kill", 1, {0, 1, 2, 50, 0}, 1, false},
      {"lose 50 percent of 1, may kill", 1, {0, 1, 2, 50, 1}, 0, true},
      {"lose all, may not kill", 30, {0, 1, 0, 99, 0}, 1, false},
      {"lose all, may kill", 30, {0, 1, 0, 99, 1}, 0, true},
      {"may-kill flag in the low byte only", 30, {0, 1, 0, 99, 256}, 1, false},
      {"another amount kind gives 0", 30, {0, 1, 3, 99, 1}, 30, false},
      {"another change does nothing", 30, {0, 2, 0, 10, 1}, 30, false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.What);
    TVekgMonsterItem &E = Enemy(C.Params[0]);
    E.Hp = C.StartHp;
    E.DeathFadeTimer = 0;
    RunInBattle(TScriptWriter()(cEnemyHp, C.Params).End());
    EXPECT_EQ(E.Hp, C.Hp);
    EXPECT_EQ(E.DeathFadeTimer, C.Dies ? 36 : 0);
  }
  // An enemy already at 0 HP does not fade again.
  Enemy(1).Hp = 0;
  RunInBattle(TScriptWriter()(cEnemyHp, {1, 1, 0, 5, 1}).End());
  EXPECT_EQ(Enemy(1).DeathFadeTimer, 0);
}

TEST_F(BattleCommandTest, EnemySpConditionsAndAppearance) {
  VekgSystem->SetVariable(2, 6);
  Enemy(0).Sp = 10;
  RunInBattle(TScriptWriter()(cEnemySp, {0, 1, 0, 4})(cEnemySp, {0, 0, 1, 2})(cEnemySp, {0, 1, 2, 9}).End());
  EXPECT_EQ(Enemy(0).Sp, 10 - 4 + 6);
  RunInBattle(TScriptWriter()(cEnemyCondition, {1, 0, 2}).End());
  EXPECT_TRUE(Enemy(1).HoldsCondition(2));
  RunInBattle(TScriptWriter()(cEnemyCondition, {1, 1, 2}).End());
  EXPECT_FALSE(Enemy(1).HoldsCondition(2));
  // The hidden boss appears with its HP as it was.
  Enemy(2).Hp = 150;
  ASSERT_FALSE(Enemy(2).Present);
  RunInBattle(TScriptWriter()(cShowEnemy, {2}).End());
  EXPECT_TRUE(Enemy(2).Present);
  EXPECT_EQ(Enemy(2).Hp, 150);
  for (int32_t Code : {cEnemyHp, cEnemySp, cEnemyCondition, cShowEnemy})
    EXPECT_THROW(RunInBattle(TScriptWriter()(Code, {3, 0, 0, 1}).End()), Exception) << Code;
}

TEST_F(BattleCommandTest, BackdropByName) {
  RunInBattle(TScriptWriter()(cBackdrop, {}, 0, "Cave").End());
  EXPECT_EQ(Battle.Backdrops, std::vector<std::string>{"Cave"});
}

TEST_F(BattleCommandTest, BattleAnimationsBySideTargetAndWait) {
  // Animation 2 has 7 frames; the wait is twice that, and the frame that
  // ran the command already counts one of them.
  RunInBattle(TScriptWriter()(cAnimation, {2, 1, 1}).End());
  EXPECT_EQ(VekgMonster->AnimationId, 2);
  EXPECT_EQ(VekgMonster->AnimationTarget, 1);
  EXPECT_EQ(VekgBattleScripter->WaitCount, 14 - 1);
  // The side is read only from a fifth parameter on.
  RunInBattle(TScriptWriter()(cAnimation, {2, -1, 0, 1}).End());
  EXPECT_EQ(VekgMonster->AnimationTarget, -1);
  EXPECT_FALSE(VekgPlayer->AnimationRunning);
  // Hero side: hero 2 is party index 1.
  RunInBattle(TScriptWriter()(cAnimation, {2, 2, 0, 1, 0}).End());
  EXPECT_TRUE(VekgPlayer->AnimationRunning);
  EXPECT_EQ(VekgPlayer->AnimationTarget, 1);
  RunInBattle(TScriptWriter()(cAnimation, {2, -2, 0, 1, 0}).End());
  EXPECT_EQ(VekgPlayer->AnimationTarget, -2);
  // A hero outside the party: no animation and no wait, whatever the flag.
  VekgPlayer->AnimationTarget = 99;
  VekgBattleScripter->StartScript(0, TScriptWriter()(cAnimation, {2, 3, 1, 1, 0}).End());
  VekgBattleScripter->UpdateBattle();
  EXPECT_EQ(VekgPlayer->AnimationTarget, 99);
  EXPECT_EQ(VekgBattleScripter->WaitCount, 0);
  // The wait flag with an animation the database lacks raises.
  EXPECT_THROW(RunInBattle(TScriptWriter()(cAnimation, {0, 0, 1}).End()), Exception);
}

TEST_F(BattleCommandTest, BattleBranchConditions) {
  VekgSystem->SetSwitch(3, 1);
  VekgSystem->SetVariable(5, 10);
  VekgSystem->SetVariable(6, 12);
  Battle.TargetKind = 3;
  Battle.TargetIndex = 1;
  Battle.ActorId = 2;
  Hero(2).CurrentCommand = 4;
  struct Case {
    const char *What;
    std::vector<int32_t> Params;
    bool Holds;
  };
  const std::vector<Case> Cases = {
      {"switch on", {0, 3, 0}, true},
      {"switch off asked", {0, 3, 1}, false},
      {"variable equal", {1, 5, 0, 10, 0}, true},
      {"variable >= variable", {1, 5, 1, 6, 1}, false},
      {"variable <= variable", {1, 5, 1, 6, 2}, true},
      {"variable > 9", {1, 5, 0, 9, 3}, true},
      {"variable < 10", {1, 5, 0, 10, 4}, false},
      {"variable not 11", {1, 5, 0, 11, 5}, true},
      {"unknown comparison", {1, 5, 0, 10, 6}, false},
      {"hero takes commands", {2, 1}, true},
      {"enemy takes commands", {3, 0}, true},
      {"last target enemy 1", {4, 1}, true},
      {"last target not enemy 0", {4, 0}, false},
      {"last actor 2 with command 4", {5, 2, 4}, true},
      {"last actor 2 with command 3", {5, 2, 3}, false},
      {"last actor not 1", {5, 1, 4}, false},
      {"unknown condition", {6}, false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.What);
    VekgSystem->SetVariable(1, 0);
    RunInBattle(TScriptWriter()(cBattleBranch, C.Params)(cVariables, {0, 1, 1, 0, 0, 1}, 1)(cBattleElse)(
                    cVariables, {0, 1, 1, 0, 0, 2}, 1)(cBattleBranchEnd)
                    .End());
    EXPECT_EQ(Var(1), C.Holds ? 1 : 2);
  }
  // A hero target is no enemy target, whatever the index.
  Battle.TargetKind = 1;
  VekgSystem->SetVariable(1, 0);
  RunInBattle(TScriptWriter()(cBattleBranch, {4, 1})(cVariables, {0, 1, 1, 0, 0, 1}, 1)(cBattleBranchEnd).End());
  EXPECT_EQ(Var(1), 0);
  // Conditions whose hero or enemy is missing raise; condition 5 only when its first test passes.
  EXPECT_THROW(RunInBattle(TScriptWriter()(cBattleBranch, {2, 9}).End()), Exception);
  EXPECT_THROW(RunInBattle(TScriptWriter()(cBattleBranch, {3, 4}).End()), Exception);
  Battle.ActorId = 9;
  EXPECT_THROW(RunInBattle(TScriptWriter()(cBattleBranch, {5, 9, 0}).End()), Exception);
  Battle.ActorId = 2;
  EXPECT_NO_THROW(RunInBattle(TScriptWriter()(cBattleBranch, {5, 9, 0})(cBattleBranchEnd).End()));
}

TEST_F(BattleCommandTest, EndBattleOnlyInABattle) {
  RunInBattle(TScriptWriter()(cEndBattle).End());
  EXPECT_EQ(Battle.Aborts, 1);
  VekgSystem->SceneNumber = SceneMap;
  Run(TScriptWriter()(cEndBattle).End());
  EXPECT_EQ(Battle.Aborts, 1);
}

} // namespace
} // namespace fbw::test
