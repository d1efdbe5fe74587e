// The hero's battle sprite frame by frame: the pose of each state, the
// cells, stepping and jumping forward and back, the strikes of one and two
// weapons, combos and double attacks, projectiles aimed at each enemy in
// turn, skills, being hit, changing row, victory and running away.
#include "data/VD_Skill.h"
#include "shell/GR_Animation.h"
#include "tests/battlers/SpriteFixture.h"
#include "world/VGD_Scripter.h"

namespace fbw::test {
namespace {

// Every test starts with one enemy at (100, 100), the one the log calls "enemy 1". Tests that need
// other targets call MakeTroop again, which replaces the troop.
class HeroSpriteTest : public SpriteTest {
protected:
  void SetUp() override {
    SpriteTest::SetUp();
    DbAnimations->SetCount(2);
    MakeTroop({{100, 100}});
  }
};

struct TPoseCase {
  uint8_t State;
  int32_t Facing;
  int32_t Pose;
};

// State and Facing are set directly, because CurrentPose works from them without a frame being
// run. Poses 1 and 2 trade places between states 1 and 2 when the hero faces the other way, and
// the unknown state 200 falls back to pose 0.
TEST_F(HeroSpriteTest, PoseOfEachState) {
  TVekgPlayerItem &H = Hero(1);
  H.Action->SkillId = 1;
  const TPoseCase Cases[] = {
      {0, 0, 0},  {1, 0, 1},  {1, 1, 2},  {2, 0, 2},  {2, 1, 1},  {3, 0, 1},  {3, 1, 1},  {4, 0, 8},
      {5, 0, 3},  {6, 0, 11}, {7, 0, 4},  {8, 0, 5},  {10, 0, 7}, {11, 0, 0}, {12, 0, 8}, {13, 0, 9},
      {14, 0, 10}, {15, 0, 0}, {16, 0, 9}, {17, 0, 0}, {18, 0, 0}, {200, 1, 0},
  };
  for (const TPoseCase &C : Cases) {
    H.State = C.State;
    H.Facing = C.Facing;
    EXPECT_EQ(H.CurrentPose(), C.Pose) << "state " << int(C.State) << " facing " << C.Facing;
  }
  // The condition pose is the strongest condition's.
  H.AddCondition(cPoisoned);
  H.State = bsCondition;
  DbStates->GetById(cPoisoned)->BattlerPose = 13;
  EXPECT_EQ(H.CurrentPose(), 13);
  // The skill pose is the skill's data for this hero.
  H.State = bsSkill;
  DbSkills->GetById(1)->BattlerAnimations.GetById(1)->SkillPose = 12;
  EXPECT_EQ(H.CurrentPose(), 12);
}

TEST_F(HeroSpriteTest, CellsFollowThePoseTimer) {
  TVekgPlayerItem &H = Hero(1);
  H.BattleInit();
  Links.Escape = false;
  // Running away never ends by itself: the cycle 0, 1, 2, 1 of 20 ticks a cell.
  H.State = bsRunningAway;
  H.PoseTimer = 0;
  std::vector<int32_t> Cells;
  for (int32_t F = 0; F < 45; ++F) {
    // Each update adds 2 to the timer, so a cell of 20 ticks lasts ten frames. Frame 10 reaches
    // timer 20 and shows cell 1; frame 40 reaches 80, the end of the four-cell cycle, and starts
    // again at cell 0.
    H.UpdateBattler();
    Cells.push_back(H.PoseCell);
  }
  // Frame f (from 1) has timer 2f.
  for (int32_t F : {1, 9})
    EXPECT_EQ(Cells[F - 1], 0) << F;
  for (int32_t F : {10, 19})
    EXPECT_EQ(Cells[F - 1], 1) << F;
  for (int32_t F : {20, 29})
    EXPECT_EQ(Cells[F - 1], 2) << F;
  for (int32_t F : {30, 39})
    EXPECT_EQ(Cells[F - 1], 1) << F;
  EXPECT_EQ(Cells[40 - 1], 0);

  // Defending climbs to cell 2 and stays there.
  H.State = bsDefending;
  H.PoseTimer = 98;
  H.UpdateBattler();
  EXPECT_EQ(H.PoseCell, 2);
  // Being hit shows 0, 1, 2 and holds 2 before the pose ends.
  H.State = bsHit;
  H.SavedState = 0;
  H.PoseTimer = 38;
  H.UpdateBattler();
  EXPECT_EQ(H.PoseCell, 2);
}

struct TStepCase {
  int32_t Frame;
  int32_t X, Y;
};

// Division drops the fraction towards zero: at frame 6 the timer is 12, and 12 x -24 / 25 gives
// -11, so X is 253. The jump's angle there is 12 x 128 / 25 = 61, close to the top of the half
// circle, which lifts the hero by 15 from 110 to 95.
TEST_F(HeroSpriteTest, StepAndJumpForwardFrameByFrame) {
  for (int32_t Move : {1, 2}) {
    SCOPED_TRACE(Move == 1 ? "step" : "jump");
    TVekgPlayerItem &H = Hero(1);
    H.SetEquipmentRaw(0, iSword);
    PrepareStrike(H, atOneEnemy, Move);
    // X = 264 + t x (240 - 264) div 25 with t = 2f; a jump rises by
    // Trunc(Sin256(t x 128 div 25) x 16).
    const TStepCase Cases[] = {{1, 263, Move == 2 ? 107 : 110}, {2, 261, Move == 2 ? 103 : 110},
                               {6, 253, Move == 2 ? 95 : 110},  {10, 245, Move == 2 ? 101 : 110},
                               {12, 241, Move == 2 ? 108 : 110}, {13, 240, 110}};
    int32_t Frame = 0;
    for (const TStepCase &C : Cases) {
      while (Frame < C.Frame) {
        H.UpdateBattler();
        ++Frame;
      }
      EXPECT_EQ(H.X, C.X) << "frame " << C.Frame;
      EXPECT_EQ(H.Y, C.Y) << "frame " << C.Frame;
      EXPECT_EQ(H.State, C.Frame < 13 ? bsStepForward : bsStrikeHand0) << "frame " << C.Frame;
    }
    // Frame 13 brings the timer to 26, one past the 25 of the movement. The extra tick is dropped
    // and not carried into the strike.
    EXPECT_EQ(H.PoseTimer, 0) << "the strike starts with the timer at 0";
  }
}

TEST_F(HeroSpriteTest, AStrikeAfterSteppingReturnsHome) {
  TVekgPlayerItem &H = Hero(1);
  H.SetEquipmentRaw(0, iSword);
  PrepareStrike(H, atOneEnemy, 1);
  ASSERT_GT(RunUntil(H, bsStrikeReturn), 0);
  // The way home uses the second half of a 50-tick scale, so it starts at 25. At 27 the offset is
  // 23 x -24 / 25 = -22, which puts the hero at 264 - 22 = 242.
  EXPECT_EQ(H.PoseTimer, 25);
  // The battle events have already run when the return begins; they do not wait for the hero to be
  // home.
  EXPECT_EQ(Links.Calls, (std::vector<std::string>{"hand enemy 1", "events 2"}));
  H.UpdateBattler();
  // Timer 27: X = (50 - 27) x (240 - 264) div 25 + 264.
  EXPECT_EQ(H.X, 242);
  ASSERT_GT(RunUntil(H, bsActionOver), 0);
  EXPECT_EQ(H.X, 264);
  EXPECT_EQ(H.Y, 110);
  H.UpdateBattler();
  EXPECT_EQ(H.State, bsStanding);
}

struct TStrikeCase {
  const char *Name;
  int32_t HeroId;
  int32_t Slot0, Slot1;
  int32_t ExtraStrikes;
  int32_t ComboCommand, ComboCount;
  int32_t Strikes;
};

// Strikes add up per hand: two double-attack weapons give 2 + 2 = 4, and a HitCount of 2 gives 1 +
// 2 = 3. A combo repeats the strike only if ComboCommand is the command being carried out. However
// many strikes there are, the events run once, at the end.
TEST_F(HeroSpriteTest, StrikesOfOneActionInPlace) {
  // The second weapon takes part when it has a battle animation.
  DbItems->GetById(iSword2)->BattleAnimation = 1;
  DbItems->GetById(iDagger)->BattleAnimation = 1;
  const TStrikeCase Cases[] = {
      {"one sword", 1, iSword, 0, 0, 0, 1, 1},
      {"unarmed", 1, 0, 0, 0, 0, 1, 1},
      {"two swords strike once per hand", 2, iSword, iSword2, 0, 0, 1, 2},
      {"a double-attack weapon strikes twice", 1, iDagger, 0, 0, 0, 1, 2},
      {"two double-attack weapons", 2, iDagger, iDagger, 0, 0, 1, 4},
      {"extra strikes of the weapon", 1, iSword, 0, 2, 0, 1, 3},
      {"a combo of 3 on the attack command", 1, iSword, 0, 0, 1, 3, 3},
      {"a combo on a defend command repeats nothing", 1, iSword, 0, 0, 3, 3, 1},
  };
  for (const TStrikeCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    Links.Calls.clear();
    TVekgPlayerItem &H = Hero(C.HeroId);
    H.SetEquipmentRaw(0, C.Slot0);
    H.SetEquipmentRaw(1, C.Slot1);
    DbItems->GetById(iSword)->BattlerAnimations.GetById(C.HeroId)->HitCount = C.ExtraStrikes;
    H.ComboCommand = C.ComboCommand;
    H.ComboCount = C.ComboCount;
    PrepareStrike(H, atOneEnemy, 0);
    ASSERT_GT(RunUntil(H, bsActionOver), 0);
    EXPECT_EQ(Links.Count("hand enemy 1"), C.Strikes);
    EXPECT_EQ(Links.Count("events 2"), 1);
    EXPECT_EQ(Links.Calls.back(), "events 2");
    // The database item is shared by all rows, so the extra strikes must be taken back before the
    // next one.
    DbItems->GetById(iSword)->BattlerAnimations.GetById(C.HeroId)->HitCount = 0;
  }
}

TEST_F(HeroSpriteTest, AWeaponThatAttacksAllStrikesEveryEnemy) {
  MakeTroop({{100, 80}, {100, 120}});
  TVekgPlayerItem &H = Hero(1);
  H.SetEquipmentRaw(0, iAllSword);
  PrepareStrike(H, atOneEnemy, 0);
  ASSERT_GT(RunUntil(H, bsActionOver), 0);
  // The action was aimed at one enemy; the weapon itself widens the target, and the single swing
  // then reaches the enemies in troop order.
  EXPECT_EQ(H.Action->TargetKind, atAllEnemies);
  EXPECT_EQ(Links.Calls, (std::vector<std::string>{"hand enemy 1", "hand enemy 2", "events 2"}));
}

TEST_F(HeroSpriteTest, ProjectilesAtEachEnemyInTurnSkipTheDead) {
  MakeTroop({{60, 80}, {80, 100}, {100, 120}});
  // Items counts from 0 while the log counts from 1, so this is enemy 2, the one absent from the
  // calls below.
  VekgMonster->Items(1)->Hp = 0;
  DbItems->GetById(iBow)->ProjectileTargets = 3;
  TVekgPlayerItem &H = Hero(1);
  H.SetEquipmentRaw(0, iBow);
  PrepareStrike(H, atOneEnemy, 0);
  // The first update only enters the strike state and leaves the timer at 0. Ten more then bring
  // it to 20, which puts the projectile at (162, 95).
  H.UpdateBattler();
  ASSERT_EQ(H.State, bsStrikeHand0);
  EXPECT_TRUE(H.Ranged);
  EXPECT_EQ(H.FlightTicks, 40);
  // Timer 20 of 40: halfway from the hero (264, 110) to the first enemy (60, 80).
  for (int32_t F = 0; F < 10; ++F)
    H.UpdateBattler();
  EXPECT_EQ(H.PoseTimer, 20);
  EXPECT_EQ(H.ProjectileX[0], 264 + (60 - 264) * 20 / 40);
  EXPECT_EQ(H.ProjectileY[0], 110 + (80 - 110) * 20 / 40);
  ASSERT_GT(RunUntil(H, bsActionOver), 0);
  EXPECT_EQ(Links.Calls, (std::vector<std::string>{"hand enemy 1", "hand enemy 3", "events 2"}));
}

TEST_F(HeroSpriteTest, ALoopingProjectileFliesOutAndBack) {
  // Path 1 is an ellipse around the midpoint between hero and target, here x = (264 + 64) / 2 =
  // 164, with half the height of its width. Angle 0 lies at the hero, and the full turn is spread
  // over the 40 ticks of flight, so the projectile ends where it began.
  DbItems->GetById(iBow)->ProjectilePath = 1;
  MakeTroop({{64, 110}});
  TVekgPlayerItem &H = Hero(1);
  H.SetEquipmentRaw(0, iBow);
  PrepareStrike(H, atOneEnemy, 0);
  H.UpdateBattler();
  // Timer 2: r = 100, angle 2 x 255 div 40 = 12; the target lies left, so x = 164 + Trunc(Cos256(12) x 100).
  H.UpdateBattler();
  EXPECT_EQ(H.PoseTimer, 2);
  EXPECT_EQ(H.ProjectileX[0], 164 + static_cast<int32_t>(Cos256(12) * 100));
  EXPECT_EQ(H.ProjectileY[0], 110 - static_cast<int32_t>(Sin256(12) * 100 * 0.5));
}

TEST_F(HeroSpriteTest, ASkillPlaysItsAnimationThenAppliesAndPays) {
  TVekgPlayerItem &H = Hero(1);
  PrepareStrike(H, atOneEnemy, 0);
  // PrepareStrike sets up a weapon attack, so the fields that turn it into a skill have to be
  // overwritten after that call. The skill costs 5 SP, paid once: 50 becomes 45.
  H.ActionCategory = akSkill;
  H.Action->Kind = akSkill;
  H.Action->SkillId = 1;
  H.HitCount = 1;
  H.Sp = 50;
  ASSERT_GT(RunUntil(H, bsActionOver), 0);
  EXPECT_EQ(Links.Calls, (std::vector<std::string>{"skill animation", "reflect", "apply skill", "events 2"}));
  EXPECT_EQ(H.Sp, 45);
  EXPECT_EQ(H.SavedState, bsActionOver);
}

TEST_F(HeroSpriteTest, ASkillAfterSteppingReturnsThroughItsOwnPose) {
  TVekgPlayerItem &H = Hero(1);
  PrepareStrike(H, atOneEnemy, 1);
  H.ActionCategory = akSkill;
  H.Action->SkillId = 1;
  H.HitCount = 1;
  ASSERT_GT(RunUntil(H, bsSkill), 0);
  ASSERT_GT(RunUntil(H, bsSkillReturn), 0);
  EXPECT_EQ(H.CurrentPose(), 8);
  ASSERT_GT(RunUntil(H, bsActionOver), 0);
  EXPECT_EQ(H.X, 264);
}

struct THitCase {
  uint8_t Saved;
  uint8_t After;
};

// A hit interrupts whatever the hero was doing, and SavedState decides what follows. Strikes, the
// skill and the return from a strike are taken up again; a step forward or plain standing ends the
// action. The timer restarts at 0 in each of these cases.
TEST_F(HeroSpriteTest, BeingHitReturnsToTheActionOrEndsIt) {
  const THitCase Cases[] = {{bsStrikeHand0, bsStrikeHand0}, {bsStrikeHand1, bsStrikeHand1}, {bsSkill, bsSkill},
                            {bsStrikeReturn, bsStrikeReturn}, {bsStepForward, bsActionOver},
                            {bsStanding, bsActionOver}};
  TVekgPlayerItem &H = Hero(1);
  H.BattleInit();
  for (const THitCase &C : Cases) {
    H.State = bsHit;
    H.SavedState = C.Saved;
    H.PoseTimer = 0;
    // The hit pose lasts 60 ticks: 29 frames reach 58, the 30th ends it.
    for (int32_t F = 0; F < 29; ++F)
      H.UpdateBattler();
    EXPECT_EQ(H.State, bsHit) << int(C.Saved);
    H.UpdateBattler();
    EXPECT_EQ(H.State, C.After) << int(C.Saved);
    EXPECT_EQ(H.PoseTimer, 0);
  }
}

// The resting pose comes from the last action and the conditions: BasicType 2 leaves the hero
// defending and 0 leaves him standing, unless a condition is held, which then sets the pose.
// QueueState is cleared on the way.
TEST_F(HeroSpriteTest, TheActionOverGivesTheRestingPose) {
  TVekgPlayerItem &H = Hero(1);
  H.BattleInit();
  H.QueueState = 2;
  H.State = bsActionOver;
  H.Action->BasicType = 2;
  H.UpdateBattler();
  EXPECT_EQ(H.State, bsDefending);
  EXPECT_EQ(H.QueueState, 0);
  H.State = bsActionOver2;
  H.Action->BasicType = 0;
  H.UpdateBattler();
  EXPECT_EQ(H.State, bsStanding);
  H.AddCondition(cPoisoned);
  H.State = bsActionOver;
  H.UpdateBattler();
  EXPECT_EQ(H.State, bsCondition);
}

struct TRowCase {
  const char *Name;
  int32_t Condition, Facing, From, To, DX;
};

// Moving to the back adds 24 and moving to the front subtracts it. Facing 1 reverses the sign, but
// not under battle conditions 2 and 4, where a mirrored hero moves as an unmirrored one does.
TEST_F(HeroSpriteTest, ChangingRowMovesTheHero) {
  const TRowCase Cases[] = {
      {"to the back", 0, 0, 0, 1, 24},
      {"to the front", 0, 0, 1, 0, -24},
      {"mirrored, to the back", 0, 1, 0, 1, -24},
      {"mirrored in a back attack", 2, 1, 0, 1, 24},
      {"mirrored in a pincer", 4, 1, 1, 0, -24},
  };
  TVekgPlayerItem &H = Hero(1);
  H.BattleInit();
  for (const TRowCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    Links.Condition = C.Condition;
    H.State = bsStanding;
    H.Facing = C.Facing;
    H.X = H.HomeX = 200;
    H.Row = C.From;
    H.RequestedRow = C.To;
    H.UpdateBattler();
    EXPECT_EQ(H.X, 200 + C.DX);
    // The home position moves along with the hero; otherwise the next return from a strike would
    // carry him back to the old row.
    EXPECT_EQ(H.HomeX, H.X);
    EXPECT_EQ(H.Row, C.To);
  }
}

TEST_F(HeroSpriteTest, VictoryRunningAwayAndFrozenByBattleEvents) {
  TVekgPlayerItem &H = Hero(1);
  H.BattleInit();
  Links.Mode = 2;
  H.UpdateBattler();
  EXPECT_EQ(H.State, bsVictory);
  TVekgPlayerItem &Dead = Hero(2);
  Dead.BattleInit();
  Dead.Hp = 0;
  Dead.AddCondition(cDead);
  Dead.UpdateBattler();
  EXPECT_EQ(Dead.State, bsDead) << "the dead do not celebrate";

  Links.Mode = 0;
  H.State = bsRunningAway;
  H.X = 200;
  H.Facing = 0;
  H.UpdateBattler();
  EXPECT_EQ(H.X, 206);
  H.Facing = 1;
  H.UpdateBattler();
  EXPECT_EQ(H.X, 200);
  Links.Escape = false;
  H.UpdateBattler();
  EXPECT_EQ(H.X, 200);

  // While a battle event runs only the flash goes on.
  TVekEventScriptList Script;
  // The script holds no commands, yet starting it is enough to count as a running event. The flash
  // drops from 10 frames to 9 while the pose and popup timers stand still.
  VekgBattleScripter->StartScript(1, Script);
  H.StartFlash(31, 31, 31, 30, 10);
  H.PoseTimer = 4;
  H.PopupTimer = 100;
  H.UpdateBattler();
  EXPECT_EQ(H.PoseTimer, 4);
  EXPECT_EQ(H.PopupTimer, 100);
  EXPECT_EQ(H.FlashFrames, 9);
}

TEST_F(HeroSpriteTest, SelectAttackHandAnswersWhichHandStrikes) {
  TVekgPlayerItem &H = Hero(2);
  H.BattleInit();
  H.SetEquipmentRaw(0, 0);
  H.SetEquipmentRaw(1, 0);
  EXPECT_TRUE(H.SelectAttackHand(0)) << "unarmed, hand 0 strikes";
  H.SetEquipmentRaw(1, iSword2);
  EXPECT_FALSE(H.SelectAttackHand(0)) << "the second hand's weapon strikes instead";
  H.SetEquipmentRaw(0, iBow);
  EXPECT_TRUE(H.SelectAttackHand(0));
  EXPECT_TRUE(H.Ranged);
  // Projectile speeds 0, 1, 2 fly 40, 80, 120 ticks; others keep the flight time.
  const std::pair<int32_t, int32_t> Speeds[] = {{1, 80}, {2, 120}, {0, 40}, {7, 40}};
  // The order of the rows matters: speed 7 sets nothing, so it keeps the 40 left by the row for
  // speed 0.
  for (auto [Speed, Ticks] : Speeds) {
    DbItems->GetById(iBow)->BattlerAnimations.GetById(2)->ProjectileSpeed = Speed;
    // The hand's projectile data is copied to the hero by this call, so each edit of the item
    // needs a new call before it shows.
    H.SelectAttackHand(0);
    EXPECT_EQ(H.FlightTicks, Ticks) << Speed;
  }
  // A ranged weapon aiming at the middle or at all needs to attack all.
  DbItems->GetById(iBow)->ProjectileTargets = 2;
  H.SelectAttackHand(0);
  EXPECT_EQ(H.ProjectileTargets, 0);
  DbItems->GetById(iBow)->AttacksAll = true;
  H.SelectAttackHand(0);
  EXPECT_EQ(H.ProjectileTargets, 2);
}

} // namespace
} // namespace fbw::test

namespace fbw::test {
namespace {

// RunBattleEvents may leave by an exception, and nothing after the call then runs. The hero
// therefore has to be in bsActionOver before the call, or the finished strike would still look
// unfinished once the battle has been unwound.
TEST_F(HeroSpriteTest, TheEndOfTheBattleUnwindsThroughThePartysUpdate) {
  struct TBattleOver {};
  struct TEndingLinks : TSpriteLinks {
    void RunBattleEvents(TVekgUnitItem *, int32_t) override { throw TBattleOver{}; }
  } Ending;
  SetBattlerLinks(&Ending);
  TVekgPlayerItem &H = Hero(1);
  H.SetEquipmentRaw(0, iSword);
  PrepareStrike(H, atOneEnemy, 0);
  bool Unwound = false;
  try {
    for (int32_t F = 0; F < 200; ++F)
      VekgPlayer->UpdateBattle();
  } catch (const TBattleOver &) {
    Unwound = true;
  }
  // Ending is a local object, so the links of the fixture are put back before it is destroyed.
  SetBattlerLinks(&Links);
  EXPECT_TRUE(Unwound);
  EXPECT_EQ(H.State, bsActionOver) << "the action had ended before the events ran";
}

struct TWeaponAnimationCase {
  uint8_t Kind;
  int32_t PartyTarget, TroopTarget;
};

TEST_F(HeroSpriteTest, WeaponAnimationsPlayOnTheActionsTarget) {
  TVekgPlayerItem &H = Hero(1);
  H.Facing = 1;
  H.Action->TargetIndex = 1;
  // -9: that side plays nothing.
  const TWeaponAnimationCase Cases[] = {
      {atOneHero, 1, -9}, {atAllHeroes, -1, -9}, {atOneEnemy, -9, 1}, {atAllEnemies, -9, -1}, {atNone, -2, -9}};
  for (const TWeaponAnimationCase &C : Cases) {
    // Both sides are reset for each row, so that an animation left from the row before cannot pass
    // for this one. Targets count from 0, -1 means the whole side, and an action without a target
    // plays on the party with -2.
    VekgPlayer->ResetBattleAnimation();
    VekgMonster->AnimationRunning = false;
    VekgMonster->AnimationTarget = -9;
    H.Action->TargetKind = C.Kind;
    H.PlayWeaponAnimation(1);
    EXPECT_EQ(VekgPlayer->AnimationRunning ? VekgPlayer->AnimationTarget : -9, C.PartyTarget) << int(C.Kind);
    EXPECT_EQ(VekgMonster->AnimationRunning ? VekgMonster->AnimationTarget : -9, C.TroopTarget) << int(C.Kind);
  }
  EXPECT_EQ(VekgPlayer->AnimationGraphic->Mirrored, 1) << "mirrored as the hero faces";
  VekgPlayer->ResetBattleAnimation();
  H.PlayWeaponAnimation(0);
  EXPECT_FALSE(VekgPlayer->AnimationRunning);
}

TEST_F(HeroSpriteTest, ThePartyAnimationLastsTwoBattleFramesAFrame) {
  // Animation 1 has the 20 frames a new animation starts with.
  VekgPlayer->StartBattleAnimation(1, false, 0);
  int32_t Frames = 0;
  while (VekgPlayer->AnimationRunning && Frames < 100) {
    VekgPlayer->UpdateBattle();
    ++Frames;
  }
  EXPECT_EQ(Frames, 40);
  VekgPlayer->StartBattleAnimation(1, true, 0);
  VekgPlayer->ResetBattleAnimation();
  EXPECT_FALSE(VekgPlayer->AnimationRunning);
  EXPECT_EQ(VekgPlayer->AnimationId, 0);
  EXPECT_EQ(VekgPlayer->AnimationGraphic->Animation, nullptr);
}

// Faults of the data that must neither crash nor read out of bounds.
class HeroSpriteFaultTest : public HeroSpriteTest {
protected:
  bool BoardIsBlack() const {
    for (int32_t Y = 0; Y < Board.Height(); ++Y)
      for (int32_t X = 0; X < Board.Width(); ++X)
        if (Board.ScanLine(Y)[X] != 0)
          return false;
    return true;
  }
  // The hero is drawn around (80, 48), so a cell 48 pixels wide starts at column 56. Draw
  // overwrites X and Y, so positions have to be checked before it is called.
  void Draw(TVekgPlayerItem &H) {
    Board.SetSize(160, 96);
    Board.Clear();
    H.X = 80;
    H.Y = 48;
    H.DrawBattler(Board);
  }
  TNimbraBoard Board;
};

TEST_F(HeroSpriteFaultTest, APoseBeyondThePictureSheetsShowsNothing) {
  // The pose does exist in the database, with a file name, so a check against the database's count
  // would let it through. The drawing has to check against the sheets the hero really has.
  TVekAnimation2Item &Set = *DbBattlerAnimations->GetById(1);
  Set.Poses().SetCount(40);
  Set.Poses().Items(35)->FileName = "Hero";
  DbSkills->GetById(1)->BattlerAnimations.GetById(1)->SkillPose = 35;
  TVekgPlayerItem &H = Hero(1);
  H.BattleInit();
  H.Action->SkillId = 1;
  H.State = bsSkill;
  Draw(H);
  EXPECT_TRUE(BoardIsBlack());
}

TEST_F(HeroSpriteFaultTest, AHeroWithoutItsAnimationSetStandsUnseen) {
  DbHeroes->GetById(1)->BattlerAnimationSet = 9;
  TVekgPlayerItem &H = Hero(1);
  H.SetEquipmentRaw(0, iSword);
  H.BattleInit();
  PrepareStrike(H, atOneEnemy, 0);
  // The action must run to its end and strike once even with no picture to show, so its timing
  // cannot depend on the animation set.
  ASSERT_GT(RunUntil(H, bsActionOver), 0);
  EXPECT_EQ(Links.Count("hand"), 1);
  Draw(H);
  EXPECT_TRUE(BoardIsBlack());
}

TEST_F(HeroSpriteFaultTest, AWeaponWithoutDataForTheHeroStrikesWithoutAPicture) {
  DbItems->GetById(iSword)->BattlerAnimations.Clear();
  TVekgPlayerItem &H = Hero(1);
  H.SetEquipmentRaw(0, iSword);
  PrepareStrike(H, atOneEnemy, 0);
  EXPECT_EQ(H.WeaponSheets[0]->Width(), 0);
  ASSERT_GT(RunUntil(H, bsActionOver), 0);
  EXPECT_EQ(Links.Count("hand"), 1);
}

// Here ComboCommand equals CurrentCommand, which would normally repeat the strike three times. Id
// 0 names no command in the list, so the match alone is not enough.
TEST_F(HeroSpriteFaultTest, AComboOnACommandTheListLacksRepeatsNothing) {
  TVekgPlayerItem &H = Hero(1);
  PrepareStrike(H, atOneEnemy, 0);
  H.CurrentCommand = 0;
  H.ComboCommand = 0;
  H.ComboCount = 3;
  ASSERT_GT(RunUntil(H, bsActionOver), 0);
  EXPECT_EQ(Links.Count("hand"), 1);
}

// AttacksAll is set because otherwise the aim at the middle would be turned back to 0. With the
// troop emptied there is no enemy to take a middle from, and the action still has to finish,
// without a strike.
TEST_F(HeroSpriteFaultTest, ProjectilesAtTheMiddleOfAnEmptyTroop) {
  DbItems->GetById(iBow)->ProjectileTargets = 1;
  DbItems->GetById(iBow)->AttacksAll = true;
  VekgMonster->Reset();
  TVekgPlayerItem &H = Hero(1);
  H.SetEquipmentRaw(0, iBow);
  PrepareStrike(H, atAllEnemies, 0);
  ASSERT_GT(RunUntil(H, bsActionOver), 0);
  EXPECT_EQ(Links.Count("hand"), 0);
}

TEST_F(HeroSpriteFaultTest, PoseAnimationsWithoutFramesAndStripPosesBindNoSound) {
  DbAnimations->GetById(2)->Frames.SetCount(0);
  TVekAnimation2Item &Set = *DbBattlerAnimations->GetById(1);
  Set.Poses().Items(0)->PoseKind = 1;
  Set.Poses().Items(0)->AnimationId = 2;
  TVekgPlayerItem &H = Hero(1);
  H.BattleInit();
  H.State = bsStanding;
  Draw(H);
  EXPECT_EQ(H.PoseAnimationId, 2);
  for (int32_t F = 0; F < 5; ++F) {
    H.UpdateBattler();
    // With no frames to advance through, the index has to stay at 0; any other value would point
    // past the end.
    EXPECT_EQ(H.PoseAnimationFrame, 0);
  }
  // A strike shown by its strip binds no animation.
  H.SetEquipmentRaw(0, iSword);
  // The standing pose has bound animation 2 by now, so the 0 expected below also shows that a
  // strike drops the earlier binding.
  PrepareStrike(H, atOneEnemy, 0);
  H.UpdateBattler();
  ASSERT_EQ(H.State, bsStrikeHand0);
  EXPECT_EQ(H.PoseAnimationId, 0);
}

TEST_F(HeroSpriteFaultTest, AnOddFacingIsDrawnMirrored) {
  TVekgPlayerItem &H = Hero(1);
  H.BattleInit();
  H.State = bsStanding;
  H.PoseCell = 0;
  // 5 is neither of the two usual values; it must take the mirrored branch and not be used as an
  // index or a factor.
  H.Facing = 5;
  Draw(H);
  // Mirrored cell 0: its art column 47 at the cell's left edge.
  EXPECT_EQ(Board.ScanLine(24)[56], ArtPixel(HeroArtIndex(47, 0)));
}

} // namespace
} // namespace fbw::test
