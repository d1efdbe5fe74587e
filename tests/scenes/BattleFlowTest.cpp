// The battle frame by frame: the time gauges and the ready heroes, the
// begin-of-battle set-up by condition, the escape chance, the action queue
// and its one-actor gate, the ageing of conditions per action, the end
// checks, the escape rules and the draw order.
#include <gtest/gtest.h>

#include <vector>

#include "data/VD_MonGroup.h"
#include "data/VD_Status.h"
#include "scenes/VS_Battle.h"
#include "tests/scenes/BattleWindowsFixture.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

// Runs the battle scene's rules one call at a time on a small fixed battle of two heroes and one
// enemy, setting fields directly and comparing the state left behind. Gauges feed the list of
// ready heroes and the action queue. ProcessActionQueue works on the head of that queue, and
// ExecuteAction says whether a battler's action is finished or must wait. SetUp puts the scene in
// the gauge state with empty gauges and no chosen actions, so a test states only what differs.
// Heroes, enemies, the turn count and several flags live outside the scene, so tests that loop
// over cases set them again for each row.
class BattleFlowTest : public BattleWindowsTest {
protected:
  void SetUp() override {
    // The base set-up comes first, because the lines below already use the scene, the heroes and
    // the enemy list.
    BattleWindowsTest::SetUp();
    // The waits of the set-up run many frames; no loop limit here.
    Display.OnWait = nullptr;
    // One living bat.
    VekgMonster->Reset();
    VekgMonster->TroopId = Scene->TroopId = 1;
    VekgMonster->Append()->SetMonster(2);
    Scene->StatusWindow->Setup();
    // UpdateGauges moves the gauges only in certain states, and this is one of them, so tests can
    // call it without choosing a state.
    Scene->State = bsGauges;
    // Both heroes start healthy, unqueued and with an empty gauge; a QueueState left at 1 would
    // hold the gauge still.
    for (int32_t I = 0; I < 2; ++I) {
      Member(I).Gauge = 0;
      Member(I).QueueState = 0;
      Member(I).FullRecovery();
      Member(I).Action->Reset();
    }
  }
  void BuildDataBase() override {
    BattleWindowsTest::BuildDataBase();
    // Troop 1 with a single member is what BeginBattle loads in the opening test, which then
    // counts exactly one enemy.
    DbMonsterGroups->SetCount(1);
    TVekMonGroupItem *G = DbMonsterGroups->GetById(1);
    G->Members.Clear();
    TVekMonGroupMonsterItem *M = G->Members.GetOrCreate(1);
    M->MonsterId = 2;
    M->X = 80;
    M->Y = 100;
  }
  TVekgMonsterItem &Enemy(int32_t I) { return *VekgMonster->Items(I); }
  // Gives a battler an exact agility whatever its base value. The modifier is zeroed first so that
  // Agility() is read without it; otherwise an earlier modifier would be counted in the
  // difference. With a base of 40 and a wanted 100 the modifier becomes 60.
  static void SetAgility(TVekgUnitItem &B, int32_t A) {
    B.BattleAgilityMod = 0;
    B.BattleAgilityMod = A - B.Agility();
  }
};

// Both divisions drop their remainder, and the order matters. For agility 30 in a sum of 110,
// 11000 div 31 is 354 and 300000 div 354 is 847, while a single division of 300000 x 31 by 11000
// would give 845.
TEST_F(BattleFlowTest, GaugesGrowByTheBattlersShareOfAllAgility) {
  // Growth per frame: 300000 div ((S x 100) div (A + 1)), S the sum over everyone present.
  struct {
    int32_t Hero0, Hero1, Bat;
    int32_t Grow0, Grow1, GrowBat;
  } Cases[] = {
      {50, 50, 50, 1020, 1020, 1020}, // S 150: 15000 div 51 = 294
      {100, 50, 50, 1515, 765, 765},  // S 200: 20000 div 101 = 198, 20000 div 51 = 392
      {30, 70, 10, 847, 1948, 300},   // S 110: 11000 div 31 = 354, div 71 = 154, div 11 = 1000
  };
  for (const auto &C : Cases) {
    SetAgility(Member(0), C.Hero0);
    SetAgility(Member(1), C.Hero1);
    SetAgility(Enemy(0), C.Bat);
    // Starting each row from zero makes the gauge after one frame equal to the growth itself.
    Member(0).Gauge = Member(1).Gauge = Enemy(0).Gauge = 0;
    Scene->UpdateGauges();
    EXPECT_EQ(Member(0).Gauge, C.Grow0) << C.Hero0;
    EXPECT_EQ(Member(1).Gauge, C.Grow1) << C.Hero1;
    EXPECT_EQ(Enemy(0).Gauge, C.GrowBat) << C.Bat;
    Scene->UpdateGauges();
    EXPECT_EQ(Member(0).Gauge, 2 * C.Grow0) << "the same step every frame";
  }
}

// Wait mode holds the gauges only during command input; while they run in bsGauges it changes
// nothing. A running enemy animation stops heroes and enemies alike, and a queued battler does not
// fill.
TEST_F(BattleFlowTest, GaugesStandStillOutsideTheirStates) {
  struct {
    const char *Name;
    uint8_t State;
    bool WaitMode, Animating, Queued;
    bool Grows;
  } Cases[] = {
      {"party command", bsPartyCommand, false, false, false, false},
      {"gauges running", bsGauges, false, false, false, true},
      {"command input", bsCommandInput, false, false, false, true},
      {"command input, wait mode", bsCommandInput, true, false, false, false},
      {"gauges running, wait mode", bsGauges, true, false, false, true},
      {"an animation runs", bsGauges, false, true, false, false},
      {"the hero is queued", bsGauges, false, false, true, false},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    // The casts give both pointers the common base type, which the braced list needs to have a
    // single element type.
    for (TVekgUnitItem *B : {static_cast<TVekgUnitItem *>(&Member(0)), static_cast<TVekgUnitItem *>(&Enemy(0))}) {
      SetAgility(*B, 50);
      B->Gauge = 1000;
      B->QueueState = C.Queued ? 1 : 0;
    }
    // The second hero's gauge is not checked, but its agility counts in the sum. Three battlers at
    // 50 make 150, so a growing gauge goes from 1000 to 1000 + 1020 = 2020.
    SetAgility(Member(1), 50);
    Scene->State = C.State;
    VekgSystem->BattleWaitMode = C.WaitMode;
    VekgMonster->AnimationRunning = C.Animating;
    Scene->UpdateGauges();
    EXPECT_EQ(Member(0).Gauge, C.Grows ? 2020 : 1000);
    EXPECT_EQ(Enemy(0).Gauge, C.Grows ? 2020 : 1000);
  }
  VekgMonster->AnimationRunning = false;
  VekgSystem->BattleWaitMode = false;
}

// Clamping and listing are separate steps: a hero above full is cut back to GaugeFull even while
// an animation blocks the listing. In ReadyHeroes, -1 marks a free slot.
TEST_F(BattleFlowTest, AFullHeroIsListedOnceAndNotWhileThePartyAnimates) {
  for (int32_t I = 0; I < 2; ++I)
    SetAgility(Member(I), 50);
  SetAgility(Enemy(0), 50);
  Member(1).Gauge = GaugeFull - 10;
  VekgPlayer->AnimationRunning = true;
  VekgMonster->AnimationRunning = false;
  // The party's animation stops every gauge, but a hero already over full is clamped.
  Member(1).Gauge = GaugeFull + 5;
  Scene->UpdateGauges();
  EXPECT_EQ(Member(1).Gauge, GaugeFull);
  EXPECT_EQ(Scene->ReadyHeroes, (std::array<int32_t, 5>{-1, -1, -1, -1, -1})) << "clamped, not listed";
  VekgPlayer->AnimationRunning = false;
  Member(1).Gauge = GaugeFull + 5;
  Scene->UpdateGauges();
  // The second frame finds the hero still full and already listed, and must not add it again.
  Scene->UpdateGauges();
  EXPECT_EQ(Scene->ReadyHeroes, (std::array<int32_t, 5>{1, -1, -1, -1, -1})) << "listed once";
  // One short of full, so the next step of 1020 carries the hero over the limit in a single frame.
  // It is appended behind hero 1 although its party index is lower.
  Member(0).Gauge = GaugeFull - 1;
  Scene->UpdateGauges();
  EXPECT_EQ(Scene->ReadyHeroes, (std::array<int32_t, 5>{1, 0, -1, -1, -1})) << "in the order they filled";
}

// An enemy's gauge is not clamped while enemies may not act; it goes on growing past full. Once
// they may, a frame queues at most one enemy, empties its gauge and sets its QueueState to 1.
TEST_F(BattleFlowTest, OneEnemyQueuesPerFrameAndNoneWhileEnemiesMayNotAct) {
  VekgMonster->Append()->SetMonster(2);
  Enemy(0).Gauge = GaugeFull + 1;
  Enemy(1).Gauge = GaugeFull + 1;
  Scene->MonstersMayAct = false;
  Scene->UpdateGauges();
  EXPECT_TRUE(Scene->ActionQueue.empty());
  EXPECT_GT(Enemy(0).Gauge, GaugeFull + 1) << "still filling";
  Scene->MonstersMayAct = true;
  Scene->UpdateGauges();
  ASSERT_EQ(Scene->ActionQueue.size(), 1u);
  EXPECT_EQ(Scene->ActionQueue[0], &Enemy(0));
  EXPECT_EQ(Enemy(0).Gauge, 0);
  EXPECT_EQ(Enemy(0).QueueState, 1);
  EXPECT_EQ(Scene->LastActorId, -1);
  EXPECT_EQ(Enemy(1).QueueState, 0) << "the next enemy waits for the next frame";
  // The first enemy is already queued and passed over, so this frame takes the second one and the
  // queue keeps the order of the enemy list.
  Scene->UpdateGauges();
  ASSERT_EQ(Scene->ActionQueue.size(), 2u);
  EXPECT_EQ(Scene->ActionQueue[1], &Enemy(1));
  EXPECT_EQ(VekgPartyInfo->GetTurnCount(), 2) << "each queued enemy counts a turn";
}

// The list is set by hand, without filling gauges. Each frame removes only the sleeping hero at
// the front and moves the rest up, so two frames are needed to empty it.
TEST_F(BattleFlowTest, AReadyHeroWhoCannotActLeavesTheListOnePerFrame) {
  Scene->ReadyHeroes = {0, 1, -1, -1, -1};
  Member(0).AddCondition(cSleep);
  Member(1).AddCondition(cSleep);
  Scene->UpdateGauges();
  EXPECT_EQ(Scene->ReadyHeroes, (std::array<int32_t, 5>{1, -1, -1, -1, -1}));
  Scene->UpdateGauges();
  EXPECT_EQ(Scene->ReadyHeroes, (std::array<int32_t, 5>{-1, -1, -1, -1, -1}));
}

// Without an advantage both sides start at 150000, half of a full gauge. An advantage fills one
// side and empties the other; a kept first strike favours the heroes just as bcInitiative does,
// but only the former leaves FirstStrike set.
TEST_F(BattleFlowTest, TheBattleBeginsWithGaugesByItsCondition) {
  struct {
    int32_t Condition;
    bool FirstStrike;
    int32_t HeroGauge, EnemyGauge;
    bool FirstStrikeAfter;
  } Cases[] = {
      {bcNormal, false, 150000, 150000, false},
      {bcNormal, true, GaugeFull, 0, true},
      {bcInitiative, false, GaugeFull, 0, false},
      // A back attack or a pincer takes the first strike away even when the starter gave it.
      {bcBackAttack, true, 0, GaugeFull, false},
      {bcPincer, true, 0, GaugeFull, false},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Condition);
    // Each row needs a scene that has not begun yet. The inputs are written after Reset so that it
    // cannot undo them.
    Scene->Reset();
    Scene->TroopId = 1;
    Scene->BackdropName.clear();
    Scene->TerrainId = 0;
    Scene->Condition = C.Condition;
    Scene->FirstStrike = C.FirstStrike;
    Scene->BeginBattle();
    EXPECT_TRUE(Scene->Begun);
    EXPECT_EQ(Scene->FirstStrike, C.FirstStrikeAfter);
    ASSERT_EQ(VekgMonster->Count(), 1);
    EXPECT_EQ(Member(0).Gauge, C.HeroGauge);
    EXPECT_EQ(Enemy(0).Gauge, C.EnemyGauge);
    EXPECT_EQ(VekgPartyInfo->GetTurnCount(), 0);
    // The battle opens in the party command state, where the gauges stand still until the player
    // has chosen.
    EXPECT_EQ(Scene->State, bsPartyCommand);
    EXPECT_TRUE(Scene->RunEvents);
  }
}

// The expected values follow 150 minus the troop's average as a percentage of the party's. Exact
// halves go to the even number: 5 against 8 gives 150 - 62.5 = 87.5 and so 88, while 7 against 8
// gives 62.5 and so 62. A troop half as quick gives 100, and one and a half times as quick gives
// 0.
TEST_F(BattleFlowTest, EscapeChanceFromTheAverageAgilities) {
  struct {
    int32_t Troop, Party, Chance;
  } Cases[] = {
      {5, 8, 88}, {7, 8, 62}, {2, 3, 83}, {1, 1, 50}, {3, 2, 0}, {1, 2, 100},
      {4, 8, 100}, // 50 percent: 150 - 50 is held at 100
      {8, 16, 100}, {12, 8, 0}, {9, 6, 0},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(TVekBattleScene::InitialEscapeChance(C.Troop, C.Party), C.Chance) << C.Troop << " / " << C.Party;
}

// The queue keeps the order of the calls, not of the party or the sides. Each queued battler adds
// one to the party's turn count and one to its own TurnCounter.
TEST_F(BattleFlowTest, ActionsQueueInTheOrderTheyWereChosen) {
  Scene->ReadyHeroes = {1, 0, -1, -1, -1};
  Member(0).Action->Kind = akBasic, Member(0).Action->BasicType = 2;
  Member(1).Action->Kind = akBasic, Member(1).Action->BasicType = 2;
  Scene->QueueHeroAction(1);
  EXPECT_EQ(Scene->ReadyHeroes, (std::array<int32_t, 5>{0, -1, -1, -1, -1}));
  EXPECT_EQ(Member(1).Gauge, 0);
  EXPECT_EQ(Member(1).QueueState, 1);
  // Set by hand because the enemy is queued directly here; when UpdateGauges queues an enemy, its
  // QueueState is 1 afterwards.
  Enemy(0).QueueState = 1;
  Scene->QueueMonsterAction(0);
  Scene->QueueHeroAction(0);
  ASSERT_EQ(Scene->ActionQueue.size(), 3u);
  EXPECT_EQ(Scene->ActionQueue[0], &Member(1));
  EXPECT_EQ(Scene->ActionQueue[1], &Enemy(0));
  EXPECT_EQ(Scene->ActionQueue[2], &Member(0));
  EXPECT_EQ(VekgPartyInfo->GetTurnCount(), 3);
  EXPECT_EQ(Member(1).TurnCounter, 1);
  EXPECT_EQ(Enemy(0).TurnCounter, 1);

  // Only the head acts: a defend stays in force and leaves the queue.
  Scene->ProcessActionQueue();
  ASSERT_EQ(Scene->ActionQueue.size(), 2u);
  EXPECT_EQ(Scene->ActionQueue[0], &Enemy(0));
  EXPECT_EQ(Member(1).Action->Kind, akBasic) << "the defend lasts until the hero's next action";
}

// A hero with no action never enters the queue, but its gauge is emptied all the same. QueueState
// has to be 0 afterwards, since a queued battler's gauge stands still and the hero would never be
// ready again.
TEST_F(BattleFlowTest, APassedTurnFillsTheGaugeAgain) {
  Scene->ReadyHeroes = {0, -1, -1, -1, -1};
  Member(0).Action->Kind = akNone;
  Scene->QueueHeroAction(0);
  EXPECT_TRUE(Scene->ActionQueue.empty());
  EXPECT_EQ(Member(0).Gauge, 0);
  EXPECT_EQ(Member(0).QueueState, 0) << "not left waiting for an action that never comes";
}

// The result of ExecuteAction tells whether the battler is done. False means it has to wait and be
// tried again; true without acting is how an enemy's turn is dropped during the heroes' first
// strike.
TEST_F(BattleFlowTest, TheGateLetsOneActorActAtATime) {
  struct {
    const char *Name;
    bool EnemyActs, FirstStrike, HeroActing, Animating;
    bool Finished;
  } Cases[] = {
      {"an enemy during the first strike is dropped", true, true, false, false, true},
      {"an enemy waits for an acting hero", true, false, true, false, false},
      {"nobody acts while an animation runs", true, false, false, true, false},
      {"a hero waits for another acting hero", false, false, true, false, false},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    Scene->FirstStrike = C.FirstStrike;
    // QueueState 2 marks a hero in the middle of its action, as opposed to 1, which is merely
    // waiting in the queue.
    Member(1).QueueState = C.HeroActing ? 2 : 0;
    VekgMonster->AnimationRunning = C.Animating;
    TVekgUnitItem &B = C.EnemyActs ? static_cast<TVekgUnitItem &>(Enemy(0)) : Member(0);
    B.Action->Kind = akBasic;
    B.Action->BasicType = 2;
    EXPECT_EQ(Scene->ExecuteAction(B), C.Finished);
    EXPECT_EQ(Scene->FirstStrike, C.FirstStrike) << "no action was taken";
  }
  VekgMonster->AnimationRunning = false;
}

// Each ageing step either cures a condition or raises its turn counter and applies its effects,
// never both. The chance to recover is drawn only once the counter is above HoldTurns.
TEST_F(BattleFlowTest, ConditionsAgeWithEveryActionTaken) {
  TVekStatusItem &Poison = *DbStates->GetById(cPoison);
  Poison.HpEffectMode = 0; // lost, never below 1
  Poison.HpTurnPoints = 5;
  Poison.HpTurnPercent = 10;
  Poison.SpEffectMode = 1; // gained
  Poison.SpTurnPoints = 2;
  Poison.SpTurnPercent = 0;
  Poison.HoldTurns = 2;
  Poison.RecoveryChance = 40;
  TVekgPlayerItem &H = Member(0);
  const int32_t Full = H.MaxHp();
  // The fixed points and the percentage of the maximum are added together; with a maximum of 500
  // the loss would be 5 + 50 = 55.
  const int32_t Loss = 5 + Full * 10 / 100;
  struct {
    int32_t Turns, Hp, Sp;
    int32_t TurnsAfter, HpAfter, SpAfter;
  } Cases[] = {
      // At or below the minimum turns no draw is made: the counter grows and the effects apply.
      {1, Full, 0, 2, Full - Loss, 2},
      {2, Full, 0, 3, Full - Loss, 2},
      // A loss never takes the last hit point.
      {1, 3, 0, 2, 1, 2},
  };
  for (const auto &C : Cases) {
    H.SetConditionTurns(cPoison, C.Turns);
    H.Hp = C.Hp;
    H.Sp = C.Sp;
    // The oracle follows the random draws, so InStep fails if AgeConditions used one up where none
    // is due.
    TDrawOracle Oracle(77);
    Scene->AgeConditions(H);
    EXPECT_TRUE(Oracle.InStep()) << "no draw at " << C.Turns << " turns";
    EXPECT_EQ(H.ConditionTurns(cPoison), C.TurnsAfter);
    EXPECT_EQ(H.Hp, C.HpAfter);
    EXPECT_EQ(H.Sp, C.SpAfter);
  }
  // Past the minimum a draw below 100 under 40 cures; otherwise it ages on.
  for (uint32_t Seed = 1; Seed <= 6; ++Seed) {
    // Setting the turns is enough to make the hero poisoned again after a seed that cured it.
    // Three turns lie past the minimum of two, so a draw takes place.
    H.SetConditionTurns(cPoison, 3);
    H.Hp = Full;
    TDrawOracle Oracle(Seed);
    const bool Cured = Oracle.Next(100) < 40;
    // Seeded after the oracle has drawn, so AgeConditions meets the very draw that was predicted.
    Randomize(Seed);
    Scene->AgeConditions(H);
    EXPECT_EQ(H.HoldsCondition(cPoison), !Cured) << Seed;
    EXPECT_EQ(H.Hp, Cured ? Full : Full - Loss) << Seed;
  }
  // One action by anyone ages every battler once: an enemy that passes.
  H.SetConditionTurns(cPoison, 1);
  H.Hp = Full;
  Enemy(0).Action->Kind = akNone;
  EXPECT_TRUE(Scene->ExecuteAction(Enemy(0)));
  EXPECT_EQ(H.ConditionTurns(cPoison), 2);
  EXPECT_EQ(H.Hp, Full - Loss);
}

// Either side's defeat sets its own flag and starts the countdown at 60. A hero turned to stone
// counts as fallen just like a dead one.
TEST_F(BattleFlowTest, TheEndChecksCountDownFromSixty) {
  Scene->CheckBattleEnd();
  EXPECT_FALSE(Scene->PartyDown);
  EXPECT_FALSE(Scene->EnemiesGone);
  Enemy(0).Hp = 0;
  Scene->CheckBattleEnd();
  EXPECT_TRUE(Scene->EnemiesGone);
  EXPECT_EQ(Scene->EndCountdown, 60);
  // The enemy is revived and the countdown cleared, so that the 60 seen next can only come from
  // the party's defeat.
  Enemy(0).Hp = 10;
  Scene->EndCountdown = 0;
  Member(0).AddCondition(cDeath);
  Member(1).AddCondition(cStone);
  Scene->CheckBattleEnd();
  EXPECT_TRUE(Scene->PartyDown);
  EXPECT_EQ(Scene->EndCountdown, 60);
  // No member present: the battle ends as an escape.
  Member(0).Present = Member(1).Present = false;
  EXPECT_THROW(Scene->CheckBattleEnd(), EVekBattleEnd);
}

// A single hero may flee unless escape is forbidden or the condition is a pincer. The whole party
// also needs an advantage: the first strike, or bcInitiative or bcSurround while no turn has been
// counted.
TEST_F(BattleFlowTest, TheEscapeRules) {
  struct {
    bool Allowed;
    int32_t Condition;
    bool First;
    int32_t Turns;
    bool Party, Hero;
  } Cases[] = {
      {true, bcNormal, true, 0, true, true},
      {true, bcNormal, false, 0, false, true},
      {true, bcInitiative, false, 0, true, true},
      {true, bcSurround, false, 0, true, true},
      {true, bcBackAttack, false, 0, false, true},
      {true, bcPincer, false, 0, false, false},
      {true, bcInitiative, false, 1, false, true}, // only before the first action
      {false, bcInitiative, true, 0, false, false},
  };
  for (const auto &C : Cases) {
    Scene->EscapeAllowed = C.Allowed;
    Scene->Condition = C.Condition;
    Scene->FirstStrike = C.First;
    // The turn count belongs to the party and not to the scene, so it would carry over from one
    // row to the next.
    VekgPartyInfo->ResetTurns();
    for (int32_t T = 0; T < C.Turns; ++T)
      VekgPartyInfo->CountTurn();
    EXPECT_EQ(Scene->CanPartyEscape(), C.Party) << C.Condition << " " << C.First << " " << C.Turns;
    EXPECT_EQ(Scene->CanHeroEscape(), C.Hero) << C.Condition;
  }
}

// Battlers are drawn from the smallest Y to the largest, so those lower on the screen cover the
// others. Enemy 1 at Y 10 comes first, then enemies 2 and 0, which tie at 50.
TEST_F(BattleFlowTest, EqualDrawKeysDrawTheHigherIndexFirst) {
  VekgMonster->Append()->SetMonster(2);
  VekgMonster->Append()->SetMonster(2);
  for (int32_t I = 0; I < 3; ++I)
    Enemy(I).Y = 50;
  Enemy(1).Y = 10;
  Member(0).Y = Member(1).Y = 400; // below every enemy
  Scene->SortDrawOrder();
  std::vector<std::pair<uint8_t, int32_t>> Order;
  for (const auto &O : Scene->DrawOrder)
    Order.push_back({O.Side, O.Index});
  // Side 0 is the enemies and side 1 the heroes. The heroes' entries read 2 and 1 although their
  // party indexes are 0 and 1, so Index must not be taken as a party index on side 1.
  EXPECT_EQ(Order, (std::vector<std::pair<uint8_t, int32_t>>{{0, 1}, {0, 2}, {0, 0}, {1, 2}, {1, 1}}));
}

} // namespace
} // namespace fbw::test
