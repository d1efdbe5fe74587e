// The troop's battle event pages: the timing filter of their trigger flags,
// each condition the flags ask for, the run flags that let a page start
// once until they are cleared, the order of pages and the lookup errors.
#include <gtest/gtest.h>

#include "media/Exceptions.h"
#include "tests/world/BattleEventFixture.h"
#include "world/SaveData.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

// Mask for trigger flag N, counted from 0: Bit(3) is 8 and Bit(9) is 512. N must stay below 16, or
// the cast drops the bit and leaves 0. It has to be constexpr, because the tables join masks with
// |, which gives an int, and a braced list takes that as uint16_t only when it is a constant that
// fits.
constexpr uint16_t Bit(int32_t N) { return static_cast<uint16_t>(1u << N); }

// Pages are told apart by a marker: MarkedPage puts the id into the first command, and Started
// reads it back from the frame that was pushed. The tests can thus see which page was chosen
// without running any of its commands.
class BattlePagesTest : public BattleEventTest {
protected:
  // A page whose first command (a comment) carries its id.
  TVekBattleEventTrigger &MarkedPage(int32_t Id, uint16_t Flags) {
    // Page sets the flags and the commands and leaves the other trigger fields alone. A test that
    // uses an id again must therefore set each field its new flags read, through the returned
    // reference.
    return Page(Id, Flags, TScriptWriter()(12410, {Id}).End());
  }
  // Heals heroes 1 and 2, who make up the party, so that the fatigue rows start from no loss at
  // all.
  void Rested() {
    for (int32_t Id : {1, 2})
      Hero(Id).FullRecovery();
  }
  // The id of the page StartTriggeredPage pushed, 0 for none; the stack is emptied afterwards.
  int32_t Started(int32_t Timing, const TVekgUnitItem *Actor = nullptr) {
    // This call pushes at most a frame; commands run later, in UpdateBattle.
    VekgBattleScripter->StartTriggeredPage(TroopId, Timing, Actor);
    if (!VekgBattleScripter->IsRunning())
      return 0;
    // The id has to be read before the loop below, because Running gives null once the stack is
    // empty.
    const int32_t Id = Running()->Items(0)->GetParam(0);
    // Ends the frames without running them, so the next call starts from an idle interpreter. The
    // page's run flag stays set, which is why tests that start the same page again call
    // ClearPageFlags first.
    while (VekgBattleScripter->IsRunning())
      VekgBattleScripter->EndFrame();
    return Id;
  }
};

// Switch 5 is on and the turn condition is 0 and 0 with no turn counted, so both conditions hold
// in all rows and the timing alone decides the result.
TEST_F(BattlePagesTest, TimingFilterByTheFlagsAPageNeeds) {
  VekgSystem->SetSwitch(5, 1);
  struct Case {
    uint16_t Flags;
    int32_t Timing;
    bool Starts;
  } Cases[] = {
      {0, 1, false},           {0, 2, false},           {0, 3, false},
      // a switch condition: after an action and at battle start only
      {Bit(0), 1, false},      {Bit(0), 2, true},       {Bit(0), 3, true},
      // a party turn condition: before an action and at battle start only
      {Bit(3), 1, true},       {Bit(3), 2, false},      {Bit(3), 3, true},
      // with both kinds of flag every timing passes the filter
      {Bit(0) | Bit(3), 1, true}, {Bit(0) | Bit(3), 2, true},
  };
  for (const Case &C : Cases) {
    // The rows share page 1. Without this, a row after one that started the page would get 0
    // whatever its flags.
    VekgBattleScripter->ClearPageFlags();
    TVekBattleEventTrigger &T = MarkedPage(1, C.Flags);
    T.SwitchA = 5;
    T.TurnA = 0;
    T.TurnB = 0;
    EXPECT_EQ(Started(C.Timing, &Enemy(0)), C.Starts ? 1 : 0) << "flags " << C.Flags << " timing " << C.Timing;
  }
}

// What decides here is the actor, not the timing: with none the three conditions fail, and with
// hero 1 they hold at the same timing. The HP ranges span 0 to 100, so they cannot be the cause of
// a failure.
TEST_F(BattlePagesTest, ActorConditionsNeverHoldAtBattleStart) {
  Hero(1).Hp = 100;
  Hero(1).CurrentCommand = 3;
  for (uint16_t Flags : {Bit(5), Bit(6), Bit(9)}) {
    VekgBattleScripter->ClearPageFlags();
    TVekBattleEventTrigger &T = MarkedPage(1, Flags);
    T.EnemyIndex = 0, T.EnemyHpMin = 0, T.EnemyHpMax = 100;
    T.HeroId = 1, T.HeroHpMin = 0, T.HeroHpMax = 100;
    T.CommandHeroId = 1, T.CommandId = 3;
    // This call must come first. It starts nothing and so leaves the run flag clear, which lets
    // the second call start the page without another ClearPageFlags.
    EXPECT_EQ(Started(etBattleStartTiming), 0) << Flags;
    // The same page with the hero as actor passes.
    EXPECT_EQ(Started(etBattleStartTiming, &Hero(1)), 1) << Flags;
  }
}

// In each row Set fills the trigger and Arrange puts the world into the state to be judged.
// Started then runs at battle start with an actor given, since without one the HP and command
// conditions would fail for that reason alone.
TEST_F(BattlePagesTest, EachConditionHoldsOnlyAsItsFlagSays) {
  struct Case {
    const char *What;
    uint16_t Flags;
    std::function<void(TVekBattleEventTrigger &)> Set;
    std::function<void()> Arrange;
    bool Holds;
  };
  // Enemy 0 acts in all rows, so the enemy turn, hero turn and command rows fail on the actor. The
  // return type is spelled out to turn the monster pointer into the unit pointer that Started
  // takes.
  auto Actor = [this]() -> TVekgUnitItem * { return &Enemy(0); };
  // Hero 3 has a record but is not in the party, which makes the condition false; an id without a
  // record raises instead, as the last test shows. In the enemy turn row the counter does match, 2
  // for turn 2, so the wrong actor is what fails it.
  const std::vector<Case> Cases = {
      {"switch A off", Bit(0), [](auto &T) { T.SwitchA = 4; }, [] { VekgSystem->SetSwitch(4, 0); }, false},
      {"switch A on", Bit(0), [](auto &T) { T.SwitchA = 4; }, [] { VekgSystem->SetSwitch(4, 1); }, true},
      {"switch B on", Bit(1), [](auto &T) { T.SwitchB = 6; }, [] { VekgSystem->SetSwitch(6, 1); }, true},
      {"variable below", Bit(2), [](auto &T) { T.VariableId = 3, T.VariableValue = 10; },
       [] { VekgSystem->SetVariable(3, 9); }, false},
      {"variable reached", Bit(2), [](auto &T) { T.VariableId = 3, T.VariableValue = 10; },
       [] { VekgSystem->SetVariable(3, 10); }, true},
      // every 2 turns from turn 1: turns 1, 3, 5
      {"party turn 3 of (2, 1)", Bit(3), [](auto &T) { T.TurnA = 2, T.TurnB = 1; },
       [] { for (int I = 0; I < 3; ++I) VekgPartyInfo->CountTurn(); }, true},
      {"party turn 2 of (2, 1)", Bit(3), [](auto &T) { T.TurnA = 2, T.TurnB = 1; },
       [] { for (int I = 0; I < 2; ++I) VekgPartyInfo->CountTurn(); }, false},
      {"no loss within 0 to 0", Bit(4), [](auto &T) { T.FatigueMin = 0, T.FatigueMax = 0; }, [this] { Rested(); },
       true},
      {"no loss outside 10 to 20", Bit(4), [](auto &T) { T.FatigueMin = 10, T.FatigueMax = 20; },
       [this] { Rested(); }, false},
      // the boss (index 2) of 200 HP at 119: 59.5 percent truncates to 59
      {"enemy HP 59 in 40 to 59", Bit(5), [](auto &T) { T.EnemyIndex = 2, T.EnemyHpMin = 40, T.EnemyHpMax = 59; },
       [this] { Enemy(2).Hp = 119; }, true},
      {"enemy HP 60 above 59", Bit(5), [](auto &T) { T.EnemyIndex = 2, T.EnemyHpMin = 40, T.EnemyHpMax = 59; },
       [this] { Enemy(2).Hp = 120; }, false},
      // hero 1 of 200 HP
      {"hero HP 50 percent", Bit(6), [](auto &T) { T.HeroId = 1, T.HeroHpMin = 0, T.HeroHpMax = 50; },
       [this] { Hero(1).Hp = 100; }, true},
      {"hero HP 51 percent", Bit(6), [](auto &T) { T.HeroId = 1, T.HeroHpMin = 0, T.HeroHpMax = 50; },
       [this] { Hero(1).Hp = 102; }, false},
      {"hero not in the party", Bit(6), [](auto &T) { T.HeroId = 3, T.HeroHpMin = 0, T.HeroHpMax = 100; }, [] {},
       false},
      {"enemy turn, another enemy acts", Bit(7), [](auto &T) { T.TurnEnemyIndex = 1, T.TurnEnemyA = 0, T.TurnEnemyB = 2; },
       [this] { Enemy(1).TurnCounter = 2; }, false},
      {"hero turn, an enemy acts", Bit(8), [](auto &T) { T.TurnHeroId = 2, T.TurnHeroA = 0, T.TurnHeroB = 0; }, [] {},
       false},
      {"command, an enemy acts", Bit(9), [](auto &T) { T.CommandHeroId = 1, T.CommandId = 0; }, [] {}, false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.What);
    VekgBattleScripter->ClearPageFlags();
    // Must come before Arrange, which counts turns from 0. Otherwise the row with 3 turns would
    // leave its count behind, the next row would reach turn 5 instead of 2, and (2, 1) accepts
    // turn 5.
    VekgPartyInfo->ResetTurns();
    C.Arrange();
    TVekBattleEventTrigger &T = MarkedPage(1, C.Flags);
    C.Set(T);
    EXPECT_EQ(Started(etBattleStartTiming, Actor()), C.Holds ? 1 : 0);
    // Puts back the HP a row lowered, so the next row begins with full HP. Switches and variables
    // are left, as each row that reads one sets it first.
    for (int32_t I = 0; I < 3; ++I)
      Enemy(I).Hp = Enemy(I).MaxHp();
    Hero(1).Hp = Hero(1).MaxHp();
  }
}

// Unlike the HP and command conditions, a turn condition is also tried when there is no actor.
// When there is one, it must be the very unit the trigger names.
TEST_F(BattlePagesTest, TurnConditionsTakeTheActorOrNone) {
  TVekBattleEventTrigger &T = MarkedPage(1, Bit(7));
  T.TurnEnemyIndex = 1, T.TurnEnemyA = 0, T.TurnEnemyB = 2;
  Enemy(1).TurnCounter = 2;
  struct Case {
    TVekgUnitItem *Actor;
    bool Starts;
  } Cases[] = {{nullptr, true}, {&Enemy(0), false}, {&Enemy(1), true}, {&Hero(1), false}};
  for (const Case &C : Cases) {
    VekgBattleScripter->ClearPageFlags();
    EXPECT_EQ(Started(etBattleStartTiming, C.Actor), C.Starts ? 1 : 0);
  }
  // With a step of 0 the condition holds on turn 2 alone, so turn 3 fails even for the right
  // enemy.
  Enemy(1).TurnCounter = 3;
  VekgBattleScripter->ClearPageFlags();
  EXPECT_EQ(Started(etBattleStartTiming, &Enemy(1)), 0);

  // Page 1 again, now with the hero flag in place of the enemy flag, so the enemy fields set above
  // are no longer asked for. A step of 3 from turn 2 holds on 2, 5 and 8; turns 0 and 1 come too
  // early, and 3 and 4 fall between.
  TVekBattleEventTrigger &H = MarkedPage(1, Bit(8));
  H.TurnHeroId = 2, H.TurnHeroA = 3, H.TurnHeroB = 2;
  for (int32_t Turn : {2, 5, 8}) {
    Hero(2).TurnCounter = Turn;
    VekgBattleScripter->ClearPageFlags();
    EXPECT_EQ(Started(etBeforeActionTiming, &Hero(2)), 1) << Turn;
  }
  for (int32_t Turn : {0, 1, 3, 4}) {
    Hero(2).TurnCounter = Turn;
    VekgBattleScripter->ClearPageFlags();
    EXPECT_EQ(Started(etBeforeActionTiming, &Hero(2)), 0) << Turn;
  }
}

TEST_F(BattlePagesTest, CommandConditionNeedsThatHeroActingWithThatCommand) {
  TVekBattleEventTrigger &T = MarkedPage(1, Bit(9));
  T.CommandHeroId = 1, T.CommandId = 3;
  struct Case {
    int32_t ActorId;
    int32_t Command;
    bool Starts;
  } Cases[] = {{1, 3, true}, {1, 2, false}, {2, 3, false}};
  for (const Case &C : Cases) {
    // Both heroes get the same command, so the row with hero 2 fails because of who acts and not
    // because of the command.
    Hero(1).CurrentCommand = Hero(2).CurrentCommand = C.Command;
    VekgBattleScripter->ClearPageFlags();
    EXPECT_EQ(Started(etBeforeActionTiming, &Hero(C.ActorId)), C.Starts ? 1 : 0) << C.ActorId << " " << C.Command;
  }
}

TEST_F(BattlePagesTest, APageRunsOnceUntilTheFlagsAreCleared) {
  VekgSystem->SetSwitch(1, 1);
  MarkedPage(1, Bit(0)).SwitchA = 1;
  MarkedPage(2, Bit(0)).SwitchA = 1;
  // The lower id first; once it has run, the other.
  EXPECT_EQ(Started(etAfterActionTiming, &Enemy(0)), 1);
  // PageRun counts from 0 while page ids count from 1, so page 1 is entry 0.
  EXPECT_TRUE(VekgBattleScripter->PageRun[0]);
  EXPECT_EQ(Started(etAfterActionTiming, &Enemy(0)), 2);
  EXPECT_EQ(Started(etAfterActionTiming, &Enemy(0)), 0);
  VekgBattleScripter->ClearPageFlags();
  EXPECT_EQ(Started(etAfterActionTiming, &Enemy(0)), 1);
  // The interpreter's Clear clears them too.
  VekgBattleScripter->Clear();
  // Page 1 ran just above, so a Clear that kept the run flags would give 2 here.
  EXPECT_EQ(Started(etAfterActionTiming, &Enemy(0)), 1);
}

TEST_F(BattlePagesTest, StartedPageRunsFromItsFirstLineInAFreshFrame) {
  // This page needs a command with a visible effect, so it is built with Page instead of the
  // marker.
  Page(1, Bit(0), TScriptWriter()(cVariables, {0, 7, 7, 0, 0, 42}).End()).SwitchA = 1;
  VekgSystem->SetSwitch(1, 1);
  VekgBattleScripter->StartTriggeredPage(TroopId, etBattleStartTiming, nullptr);
  // Starting the page has pushed its frame and run nothing yet. The single UpdateBattle below both
  // runs the command and ends the frame.
  ASSERT_EQ(VekgBattleScripter->FrameCount(), 1);
  EXPECT_EQ(VekgBattleScripter->TopFrame().LineIndex, 0);
  EXPECT_EQ(VekgBattleScripter->TopFrame().EventId, 0);
  VekgBattleScripter->UpdateBattle();
  EXPECT_EQ(Var(7), 42);
  EXPECT_FALSE(VekgBattleScripter->IsRunning());
}

TEST_F(BattlePagesTest, PagesBeyondTheHundredthNeverStart) {
  VekgSystem->SetSwitch(1, 1);
  // Pages 1 to 100 have no flags and so cannot start, whatever their switch field says. Page 101
  // is the one whose condition holds, and if it were tried the result would be 101.
  for (int32_t Id = 1; Id <= 101; ++Id)
    MarkedPage(Id, Id == 101 ? Bit(0) : 0).SwitchA = 1;
  EXPECT_EQ(Started(etAfterActionTiming, &Enemy(0)), 0);
}

TEST_F(BattlePagesTest, MissingEnemyHeroOrTroopRaises) {
  struct Case {
    uint16_t Flags;
    std::function<void(TVekBattleEventTrigger &)> Set;
    const char *Message;
  };
  // The troop has enemies 0 to 2 and there are heroes 1 to 3, so each row names one just past the
  // end or further out, or hero 0. The lookup raises even where the actor, enemy 0, could not have
  // met the condition anyway.
  const std::vector<Case> Cases = {
      {Bit(5), [](auto &T) { T.EnemyIndex = 7; }, SMissingMonster},
      {Bit(7), [](auto &T) { T.TurnEnemyIndex = 3; }, SMissingMonster},
      {Bit(6), [](auto &T) { T.HeroId = 9; }, SMissingHero},
      {Bit(8), [](auto &T) { T.TurnHeroId = 0; }, SMissingHero},
      {Bit(9), [](auto &T) { T.CommandHeroId = 4; }, SMissingHero},
  };
  for (const Case &C : Cases) {
    VekgBattleScripter->ClearPageFlags();
    C.Set(MarkedPage(1, C.Flags));
    // The errors share one exception type, so the message is compared; EXPECT_THROW could not tell
    // a missing hero from a missing enemy.
    try {
      VekgBattleScripter->StartTriggeredPage(TroopId, etBattleStartTiming, &Enemy(0));
      ADD_FAILURE() << "no error for flags " << C.Flags;
    } catch (const Exception &E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
  }
  try {
    // The fixture builds one troop, so id 2 has no record.
    VekgBattleScripter->StartTriggeredPage(2, etBattleStartTiming, nullptr);
    ADD_FAILURE() << "no error for a missing troop";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), SMissingMonsterGroup);
  }
}

} // namespace
} // namespace fbw::test
