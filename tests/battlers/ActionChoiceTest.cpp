// Action choice: an enemy's patterns by rating window and by each kind of
// condition, the targets each pattern gets, charged and random-attacking
// enemies, broken patterns; a hero acting by itself under a random-attack
// condition or in auto battle, its skill and attack ratings, and which of
// them it takes. Every draw is predicted from the generator's formula, so a
// draw taken in another order, or one too many, fails the test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/VD_Monster.h"
#include "media/Exceptions.h"
#include "resources/StringTable.h"
#include "tests/battlers/BattlerFixture.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

// Checks which action ChooseAction picks for enemies and heroes, and which random numbers it uses
// on the way. The usual test sets up patterns, troop and party, makes a TDrawOracle with a seed,
// lets the unit choose, replays the expected draws with O.Next in the same order, and asks InStep
// whether both sides used equally many. The oracle therefore comes after any set-up that draws and
// before the choice. The cases of one test share the party, so they reset what earlier cases
// changed.
enum : int32_t { cBerserk = 13 };
enum : int32_t { sBolt = 8, sMend = 9, sWave = 10, sRegen = 11 };
enum : int32_t { mImp = 1, mHusk = 2, mGolem = 3 };
enum : uint8_t { kBasic = 0, kSkill = 1, kTransform = 2 };
enum : int32_t { bAttack = 0, bDouble = 1, bDefend = 2, bCharge = 4, bSelfDestruct = 5 };

// One enemy pattern in short form. What is a basic action, a skill id or a monster id, depending
// on Kind. Condition 0 holds without any test, so a pattern given by three values is eligible; A
// and B are the condition's two numbers, mostly the inclusive ends of a range.
struct TPattern {
  uint8_t Kind;
  int32_t What;
  int32_t Rating;
  uint8_t Condition = 0;
  int32_t A = 0, B = 0;
};

class ActionChoiceTest : public BattlerTest {
protected:
  void SetUp() override {
    BattlerTest::SetUp();
    CurrentSceneNumber() = SceneBattle;
    // Hero targets are predicted with O.Next(2), so a party of another size would break those
    // predictions; a failed assertion here keeps the test body from running.
    ASSERT_EQ(VekgPartyInfo->GetMemberCount(), 2);
  }

  // The base class fills its tables first, since sRevive, changed below, is one of its skills.
  void BuildDataBase() override {
    BattlerTest::BuildDataBase();
    TVekStatusItem *Berserk = DbStates->GetOrCreate(cBerserk);
    Berserk->Name = "Berserk";
    Berserk->Priority = 45;
    Berserk->Restriction = 2;
    Berserk->HpEffectMode = Berserk->SpEffectMode = 2;

    // A skill with no cost, no influence from the user's values and no variance, so its effect is
    // exactly its base power and rating it takes no draw for variance.
    auto Plain = [](int32_t Id, uint8_t Scope) {
      TVekSkillItem *S = DbSkills->GetOrCreate(Id);
      S->Scope = Scope;
      S->SpCost = 0;
      S->MindInfluence = 0;
      S->AttackInfluence = 0;
      S->Variance = 0;
      return S;
    };
    // 30 points of damage whatever the target's defence, for 2 SP.
    TVekSkillItem *Bolt = Plain(sBolt, 0);
    Bolt->BasePower = 30;
    Bolt->IgnoreDefence = true;
    Bolt->AffectsHp = true;
    Bolt->SpCost = 2;
    // Cures its user's poison and does nothing else.
    TVekSkillItem *Mend = Plain(sMend, 2);
    Mend->SetStateCount(12);
    Mend->States.Set(cPoison, 1);
    // 100 points of damage to every enemy, whatever their defence.
    TVekSkillItem *Wave = Plain(sWave, 1);
    Wave->AffectsHp = true;
    Wave->BasePower = 100;
    Wave->IgnoreDefence = true;
    // Heals its user by 40.
    TVekSkillItem *Regen = Plain(sRegen, 2);
    Regen->AffectsHp = true;
    Regen->BasePower = 40;
    // Gives the revival rating used later: 250 / 1000 + 1 = 1.25.
    DbSkills->GetById(sRevive)->BasePower = 250;

    DbMonsters->SetCount(3);
    auto Monster = [](int32_t Id, int32_t Hp, int32_t Sp) {
      TVekMonsterItem *M = DbMonsters->GetById(Id);
      M->MaxHp = Hp;
      M->MaxSp = Sp;
      M->Defence = 999; // heroes' normal attacks do no damage
      return M;
    };
    Monster(mImp, 100, 20);
    // Both maxima are zero, for the test of percentage conditions that have nothing to divide by.
    Monster(mHusk, 0, 0);
    Monster(mGolem, 200, 0);
  }

  // Replaces the patterns in the database entry, which an enemy reads when it chooses, so a
  // standing troop sees the change too. What lands in the one field its Kind names and the others
  // get fixed values: {kSkill, 99, 50} gives BasicAction 0, SkillId 99 and TransformId 1. The
  // condition switch and the switch flags are not set here; tests that need them write them
  // afterwards.
  void SetPatterns(std::initializer_list<TPattern> Patterns, int32_t MonsterId = mImp) {
    TVekMonsterAct &Actions = DbMonsters->GetById(MonsterId)->Actions;
    Actions.Clear();
    for (const TPattern &P : Patterns) {
      TVekMonsterActItem &A = *Actions.Append();
      A.ActionKind = P.Kind;
      A.BasicAction = P.Kind == kBasic ? static_cast<uint8_t>(P.What) : 0;
      A.SkillId = P.Kind == kSkill ? P.What : 1;
      A.TransformId = P.Kind == kTransform ? P.What : 1;
      A.Rating = P.Rating;
      A.ConditionKind = P.Condition;
      A.ConditionA = P.A;
      A.ConditionB = P.B;
    }
  }
  // A fresh troop of N enemies of one monster (setting it up draws numbers of its own).
  void MakeTroop(int32_t N, int32_t MonsterId = mImp) {
    // Cleared first so that a smaller troop keeps nobody from a larger one. Ids count from 1 but
    // Enemy counts from 0: after MakeTroop(2), Enemy(1) is the monster with id 2.
    VekgMonster->Clear();
    for (int32_t I = 0; I < N; ++I)
      VekgMonster->GetOrCreate(I + 1)->SetMonster(MonsterId);
  }
  TVekgMonsterItem &Enemy(int32_t Index) { return *VekgMonster->Items(Index); }
  TVekgPlayerItem &Member(int32_t Slot) { return *VekgPartyInfo->GetMember(Slot); }
  // The party, unlike the troop, is not rebuilt between the cases of a test, so damage from one
  // case would otherwise reach the next.
  void HealParty() {
    for (int32_t Slot = 0; Slot < 2; ++Slot)
      Member(Slot).FullRecovery();
  }
};

// ---- enemies ----

TEST_F(ActionChoiceTest, OnlyPatternsRatedWithinTenOfTheBestCompete) {
  // Ratings 50, 45 and 40 weigh 10, 5 and 0; a higher-rated pattern whose
  // condition fails does not move the window.
  struct {
    const char *Name;
    bool WithIneligibleBest;
  } Cases[] = {{"three patterns", false}, {"with an ineligible pattern rated 90", true}};
  for (const auto &C : Cases) {
    // The pattern rated 90 needs a switch that is off. If it still counted as the best, the window
    // would start at 80 and neither attack nor defend could be chosen.
    if (C.WithIneligibleBest)
      SetPatterns({{kBasic, bAttack, 50}, {kBasic, bDefend, 45}, {kBasic, bCharge, 40}, {kBasic, bCharge, 90, 1}});
    else
      SetPatterns({{kBasic, bAttack, 50}, {kBasic, bDefend, 45}, {kBasic, bCharge, 40}});
    MakeTroop(1);
    int32_t Attacks = 0, Defends = 0;
    for (uint32_t Seed = 1; Seed <= 30; ++Seed) {
      TDrawOracle O(Seed);
      Enemy(0).ChooseAction();
      const TVekgUnitActItem &A = *Enemy(0).Action;
      // The weights add up to 15, so draws 0 to 9 fall to the attack and 10 to 14 to the defence.
      // The pattern rated 40 weighs nothing and can't be reached.
      const int32_t R = O.Next(15);
      ASSERT_EQ(A.Kind, akBasic) << C.Name << " seed " << Seed;
      if (R < 10) {
        ++Attacks;
        EXPECT_EQ(A.BasicType, bAttack) << C.Name << " seed " << Seed;
        EXPECT_EQ(A.TargetKind, atOneHero);
        EXPECT_EQ(A.TargetIndex, O.Next(2)) << "both heroes live: the first draw stands";
      } else {
        ++Defends;
        EXPECT_EQ(A.BasicType, bDefend) << C.Name << " seed " << Seed;
        EXPECT_EQ(A.TargetKind, atNone);
      }
      EXPECT_TRUE(O.InStep()) << C.Name << " seed " << Seed;
    }
    // Both outcomes must turn up within the 30 seeds, or one branch above would pass without
    // having been tested.
    EXPECT_GT(Attacks, 0) << C.Name;
    EXPECT_GT(Defends, 0) << C.Name;
  }
}

// The enemy has a single defend pattern. When the condition holds, the pattern is chosen with one
// draw; when it fails, the action is akNone and nothing is drawn, so the draw count also shows
// whether the pattern was dropped before the draw.
TEST_F(ActionChoiceTest, EachConditionKindDecidesWhetherAPatternIsEligible) {
  struct TCase {
    const char *Name;
    uint8_t Kind;
    int32_t A, B;
    std::function<void()> Setup;
    bool Eligible;
  };
  // Returns a function instead of counting at once, because the turns have to be counted after the
  // loop has reset them.
  auto Turns = [](int32_t N) {
    return [N] {
      for (int32_t I = 0; I < N; ++I)
        VekgPartyInfo->CountTurn();
    };
  };
  // With both heroes at half HP and full SP, (0.5 x 2 + 1) x 100 / 3 is 66.67, cut to 66, and 100
  // - 66 gives 34. Cutting only after the subtraction would give 33.
  auto HalfHp = [this] {
    Member(0).Hp = Member(0).MaxHp() / 2;
    Member(1).Hp = Member(1).MaxHp() / 2;
  };
  auto Nothing = [] {};
  // The cases sit on the edges of their ranges, whose ends are included: 5 of 20 SP is 25 percent
  // and passes 25..100, 4 of 20 is 20 and fails. For turns, A is the period and B the start: turn
  // 5 is 3 after turn 2 and passes, turn 4 is 2 after it and fails. A period of 0 means turn B
  // alone.
  const TCase Cases[] = {
      {"always", 0, 0, 0, Nothing, true},
      {"switch 5 on", 1, 0, 0, [] { VekgSystem->SetSwitch(5, 1); }, true},
      {"switch 5 off", 1, 0, 0, Nothing, false},
      {"turn 5 of every 3 from 2", 2, 3, 2, Turns(5), true},
      {"turn 4 of every 3 from 2", 2, 3, 2, Turns(4), false},
      {"turn 4 of only turn 4", 2, 0, 4, Turns(4), true},
      {"turn 8 of only turn 4", 2, 0, 4, Turns(8), false},
      {"two living enemies in 2..3", 3, 2, 3, Nothing, true},
      {"one living enemy in 2..3", 3, 2, 3, [this] { Enemy(1).Hp = 0; }, false},
      {"HP 50 of 100 in 0..50", 4, 0, 50, [this] { Enemy(0).Hp = 50; }, true},
      {"HP 51 of 100 in 0..50", 4, 0, 50, [this] { Enemy(0).Hp = 51; }, false},
      {"SP 5 of 20 in 25..100", 5, 25, 100, [this] { Enemy(0).Sp = 5; }, true},
      {"SP 4 of 20 in 25..100", 5, 25, 100, [this] { Enemy(0).Sp = 4; }, false},
      {"average level 1 in 1..1", 6, 1, 1, Nothing, true},
      {"average level 1 in 2..9", 6, 2, 9, Nothing, false},
      {"a fresh party's exhaustion 0 in 0..0", 7, 0, 0, Nothing, true},
      // Half HP, full SP: 100 - trunc((0.5 x 2 + 1) x 100 / 3) = 34.
      {"exhaustion 34 in 34..34", 7, 34, 34, HalfHp, true},
      {"exhaustion 34 in 35..100", 7, 35, 100, HalfHp, false},
      {"an unknown kind", 8, 0, 100, Nothing, false},
  };
  for (const TCase &C : Cases) {
    SetPatterns({{kBasic, bDefend, 50, C.Kind, C.A, C.B}});
    // The two switch cases need this id, which SetPatterns leaves unset.
    DbMonsters->GetById(mImp)->Actions.Items(0)->ConditionSwitch = 5;
    MakeTroop(2);
    HealParty();
    VekgSystem->SetSwitch(5, 0);
    VekgPartyInfo->ResetTurns();
    // Runs after the resets above, which would otherwise undo the HP, switch or turn count that
    // the case sets.
    C.Setup();
    TDrawOracle O(7);
    Enemy(0).ChooseAction();
    const TVekgUnitActItem &A = *Enemy(0).Action;
    if (C.Eligible) {
      // A lone pattern is its own best and weighs 10 whatever its rating of 50, but the draw is
      // still taken.
      O.Next(10);
      EXPECT_EQ(A.Kind, akBasic) << C.Name;
      EXPECT_EQ(A.BasicType, bDefend) << C.Name;
    } else {
      EXPECT_EQ(A.Kind, akNone) << C.Name;
    }
    EXPECT_TRUE(O.InStep()) << C.Name;
  }
}

// The range 0..100 would admit any percentage, so only the maximum of zero can rule the pattern
// out. Kind 4 tests HP and kind 5 SP.
TEST_F(ActionChoiceTest, APercentageOfAMaximumOfZeroIsNeverEligible) {
  for (uint8_t Kind : {uint8_t{4}, uint8_t{5}}) {
    SetPatterns({{kBasic, bDefend, 50, Kind, 0, 100}}, mHusk);
    MakeTroop(1, mHusk);
    Enemy(0).ChooseAction();
    EXPECT_EQ(Enemy(0).Action->Kind, akNone) << "condition kind " << int{Kind};
  }
}

// The second of two enemies acts, so a skill on itself must give index 1 and can't be mistaken for
// a target index left at 0. A skill that can't be used, or would change nobody, is dropped before
// the pattern draw and leaves akNone.
TEST_F(ActionChoiceTest, SkillPatternsPassUsabilityAndTakeTheirScopesTargets) {
  struct TCase {
    const char *Name;
    int32_t Skill;
    std::function<void()> Setup;
    uint8_t Kind; // akNone when nothing is chosen
    uint8_t TargetKind;
    // Draws after the pattern's: 0 none, 1 a living hero, 2 an ally the skill changes.
    int32_t TargetDraw;
    // Not compared when TargetDraw is 1, where the drawn hero takes its place; hence the -1 in the
    // first case.
    int32_t TargetIndex;
  };
  const TCase Cases[] = {
      {"fire on a random living hero", sFire, [] {}, akSkill, atOneHero, 1, -1},
      {"fire short of SP", sFire, [this] { Enemy(1).Sp = 4; }, akNone, atNone, 0, 0},
      {"wave on every hero", sWave, [] {}, akSkill, atAllHeroes, 0, 0},
      {"guard on itself", sGuard, [] {}, akSkill, atOneEnemy, 0, 1},
      {"a cure for a poison it lacks", sMend, [] {}, akNone, atNone, 0, 0},
      {"a cure for a poison it holds", sMend, [this] { Enemy(1).AddCondition(cPoison); }, akSkill, atOneEnemy, 0,
       1},
      {"revive with every ally alive", sRevive, [] {}, akNone, atNone, 0, 0},
      {"revive with an ally dead", sRevive, [this] { Enemy(0).Hp = 0; }, akSkill, atOneEnemy, 2, 0},
      {"cheer with nobody sealed", sCheer, [] {}, akNone, atNone, 0, 0},
      {"cheer with an ally sealed", sCheer, [this] { Enemy(0).AddCondition(cSeal); }, akSkill, atAllEnemies, 0, 0},
      {"teleport is not for battle", sTeleport, [] {}, akNone, atNone, 0, 0},
  };
  for (const TCase &C : Cases) {
    SetPatterns({{kSkill, C.Skill, 50}});
    MakeTroop(2);
    C.Setup();
    TDrawOracle O(11);
    Enemy(1).ChooseAction();
    const TVekgUnitActItem &A = *Enemy(1).Action;
    EXPECT_EQ(A.Kind, C.Kind) << C.Name;
    if (C.Kind == akNone) {
      EXPECT_TRUE(O.InStep()) << C.Name;
      continue;
    }
    O.Next(10);
    EXPECT_EQ(A.SkillId, C.Skill) << C.Name;
    EXPECT_EQ(A.TargetKind, C.TargetKind) << C.Name;
    int32_t Expected = C.TargetIndex;
    if (C.TargetDraw == 1)
      Expected = O.Next(2);
    // The choice draws over the whole troop and repeats until it hits an ally the skill changes.
    // With enemy 0 the only one, draws of 1, 1, 0 mean three draws, and the oracle has to repeat
    // each of them to stay in step.
    if (C.TargetDraw == 2)
      while (O.Next(2) != C.TargetIndex) {
      }
    EXPECT_EQ(A.TargetIndex, Expected) << C.Name;
    EXPECT_TRUE(O.InStep()) << C.Name;
  }
}

TEST_F(ActionChoiceTest, BasicAndTransformPatternsFillTheirFieldsAndSwitches) {
  struct TCase {
    const char *Name;
    TPattern Pattern;
    uint8_t TargetKind;
    bool DrawsHero;
  };
  const TCase Cases[] = {
      {"attack", {kBasic, bAttack, 50}, atOneHero, true},
      {"double attack", {kBasic, bDouble, 50}, atOneHero, true},
      {"self-destruct", {kBasic, bSelfDestruct, 50}, atAllHeroes, false},
      {"charge up", {kBasic, bCharge, 50}, atNone, false},
      {"transform", {kTransform, mGolem, 50}, atNone, false},
  };
  for (const TCase &C : Cases) {
    SetPatterns({C.Pattern});
    TVekMonsterActItem &P = *DbMonsters->GetById(mImp)->Actions.Items(0);
    // The flags decide whether an id reaches the action: 7 is passed on because its flag is set,
    // while 9 must arrive as 0 because its flag is clear.
    P.SwitchOnFlag = true, P.SwitchOnId = 7;
    P.SwitchOffFlag = false, P.SwitchOffId = 9;
    MakeTroop(1);
    TDrawOracle O(3);
    Enemy(0).ChooseAction();
    const TVekgUnitActItem &A = *Enemy(0).Action;
    O.Next(10);
    // This comparison relies on the pattern kinds for basic actions and transformations having the
    // same numbers as the action kinds.
    EXPECT_EQ(A.Kind, C.Pattern.Kind) << C.Name;
    if (C.Pattern.Kind == kBasic) {
      EXPECT_EQ(A.BasicType, C.Pattern.What) << C.Name;
    } else {
      EXPECT_EQ(A.TransformId, mGolem) << C.Name;
    }
    EXPECT_EQ(A.TargetKind, C.TargetKind) << C.Name;
    if (C.DrawsHero) {
      EXPECT_EQ(A.TargetIndex, O.Next(2)) << C.Name;
    }
    EXPECT_EQ(A.SwitchOnId, 7) << C.Name;
    EXPECT_EQ(A.SwitchOffId, 0) << C.Name << ": its flag is off";
    EXPECT_TRUE(O.InStep()) << C.Name;
  }
}

// The only pattern is to defend, so an attack proves that the patterns were passed over, and the
// oracle shows that no pattern draw was made either. Sleep comes before being charged: an enemy
// with both does nothing.
TEST_F(ActionChoiceTest, ChargedAndRandomAttackingEnemiesIgnoreTheirPatterns) {
  SetPatterns({{kBasic, bDefend, 50}});
  struct TCase {
    const char *Name;
    std::function<void(TVekgMonsterItem &)> Setup;
    uint8_t Kind, TargetKind;
    // 1 draws a living hero (hero 0 is down), 2 any of the three enemies.
    int32_t TargetDraw;
  };
  const TCase Cases[] = {
      {"charged", [](TVekgMonsterItem &E) { E.Charged = true; }, akBasic, atOneHero, 1},
      {"berserk", [](TVekgMonsterItem &E) { E.AddCondition(cBerserk); }, akBasic, atOneHero, 1},
      {"confused", [](TVekgMonsterItem &E) { E.AddCondition(cConfuse); }, akBasic, atOneEnemy, 2},
      {"asleep", [](TVekgMonsterItem &E) { E.AddCondition(cSleep); }, akNone, atNone, 0},
      {"asleep and charged",
       [](TVekgMonsterItem &E) {
         E.AddCondition(cSleep);
         E.Charged = true;
       },
       akNone, atNone, 0},
  };
  for (const TCase &C : Cases) {
    MakeTroop(3);
    HealParty();
    Member(0).Hp = 0;
    C.Setup(Enemy(2));
    TDrawOracle O(5);
    Enemy(2).ChooseAction();
    const TVekgUnitActItem &A = *Enemy(2).Action;
    EXPECT_EQ(A.Kind, C.Kind) << C.Name;
    EXPECT_EQ(A.TargetKind, C.TargetKind) << C.Name;
    if (C.Kind == akBasic) {
      EXPECT_EQ(A.BasicType, bAttack) << C.Name;
    }
    int32_t Expected = 0;
    // Hero 0 is down, so a draw of 0 is rejected and repeated: draws of 0, 0, 1 end on hero 1
    // after three.
    if (C.TargetDraw == 1)
      while ((Expected = O.Next(2)) != 1) {
      }
    // All three enemies live, so the first draw stands, and it may name the confused enemy itself.
    if (C.TargetDraw == 2)
      Expected = O.Next(3);
    EXPECT_EQ(A.TargetIndex, Expected) << C.Name;
    EXPECT_TRUE(O.InStep()) << C.Name;
  }
}

// ChooseAction is not called here: AddCondition itself replaces the defence already chosen with a
// random attack and clears the charge. Its target draw is why the oracle is made before the
// condition is added.
TEST_F(ActionChoiceTest, AnEnemyTurnedRandomChoosesAtOnce) {
  SetPatterns({{kBasic, bDefend, 50}});
  MakeTroop(3);
  Enemy(0).Action->Kind = akBasic;
  Enemy(0).Action->BasicType = bDefend;
  Enemy(0).Charged = true;
  TDrawOracle O(9);
  Enemy(0).AddCondition(cConfuse);
  EXPECT_FALSE(Enemy(0).Charged);
  EXPECT_EQ(Enemy(0).Action->BasicType, bAttack);
  EXPECT_EQ(Enemy(0).Action->TargetKind, atOneEnemy);
  EXPECT_EQ(Enemy(0).Action->TargetIndex, O.Next(3));
  EXPECT_TRUE(O.InStep());
}

// Drawing until a living hero comes up would never end here, so the choice has to find out
// beforehand that there is none. A pattern has been drawn by then, which costs one draw; a charged
// enemy skips the patterns and draws nothing.
TEST_F(ActionChoiceTest, WithNoLivingHeroAnAttackerEndsWithNoAction) {
  struct {
    const char *Name;
    bool Charged;
    TPattern Pattern;
    int32_t PatternDraws;
  } Cases[] = {
      {"charged", true, {kBasic, bDefend, 50}, 0},
      {"an attack pattern", false, {kBasic, bAttack, 50}, 1},
      {"a skill on one hero", false, {kSkill, sFire, 50}, 1},
  };
  for (const auto &C : Cases) {
    SetPatterns({C.Pattern});
    MakeTroop(1);
    Member(0).Hp = Member(1).Hp = 0;
    Enemy(0).Charged = C.Charged;
    TDrawOracle O(13);
    Enemy(0).ChooseAction();
    EXPECT_EQ(Enemy(0).Action->Kind, akNone) << C.Name;
    if (C.PatternDraws)
      O.Next(10);
    EXPECT_TRUE(O.InStep()) << C.Name << ": no draw for a target nobody can be";
  }
}

// Each odd pattern stands beside a charge rated 50, which must win with every seed. If a pattern
// of unknown kind rated 90 set the window, it would start at 80 and shut the charge out; the draw
// bound of 10 shows that the odd pattern adds no weight.
TEST_F(ActionChoiceTest, PatternsRatedZeroOrBelowOrOfUnknownKindsNeverCompete) {
  struct {
    const char *Name;
    TPattern Odd;
  } Cases[] = {
      {"rated -20", {kBasic, bDefend, -20}},
      {"rated 0", {kBasic, bDefend, 0}},
      {"of kind 5 rated 90", {5, 0, 90}},
      {"of kind 3 rated 90", {3, 0, 90}},
  };
  for (const auto &C : Cases) {
    SetPatterns({C.Odd, {kBasic, bCharge, 50}});
    MakeTroop(1);
    for (uint32_t Seed = 1; Seed <= 10; ++Seed) {
      TDrawOracle O(Seed);
      Enemy(0).ChooseAction();
      O.Next(10);
      EXPECT_EQ(Enemy(0).Action->Kind, akBasic) << C.Name;
      EXPECT_EQ(Enemy(0).Action->BasicType, bCharge) << C.Name;
      EXPECT_TRUE(O.InStep()) << C.Name;
    }
  }
}

TEST_F(ActionChoiceTest, APatternNamingWhatDoesNotExistRaisesTheTablesError) {
  struct {
    const char *Name;
    TPattern Pattern;
    const char *Message;
  } Cases[] = {
      {"skill 99", {kSkill, 99, 50}, SMissingSkill},
      {"skill 0", {kSkill, 0, 50}, SMissingSkill},
      {"monster 99", {kTransform, 99, 50}, SMissingMonster},
  };
  for (const auto &C : Cases) {
    SetPatterns({C.Pattern});
    MakeTroop(1);
    // Caught by hand because the message has to be compared, not just the type; returning without
    // an exception counts as a failure.
    try {
      Enemy(0).ChooseAction();
      ADD_FAILURE() << C.Name << " raised nothing";
    } catch (const Exception &E) {
      EXPECT_EQ(E.Message(), C.Message) << C.Name;
    }
    // While its condition fails the pattern is never looked at.
    SetPatterns({{C.Pattern.Kind, C.Pattern.What, 50, 1}});
    // The same enemy chooses again from the replaced patterns. Condition kind 1 needs a switch
    // that is off, so the bad id is not looked up and the action ends as akNone.
    EXPECT_NO_THROW(Enemy(0).ChooseAction()) << C.Name;
    EXPECT_EQ(Enemy(0).Action->Kind, akNone) << C.Name;
  }
}

// ---- heroes ----

TEST_F(ActionChoiceTest, AHeroUnderARandomAttackConditionAttacksAtRandom) {
  struct {
    const char *Name;
    int32_t Condition;
    uint8_t Kind, TargetKind;
    // The troop has three members and the party two, so a draw over the wrong side would have the
    // wrong bound.
    int32_t Bound; // the draw's bound: the troop's or the party's size; 0 no draw
  } Cases[] = {
      {"berserk", cBerserk, akBasic, atOneEnemy, 3},
      {"confused", cConfuse, akBasic, atOneHero, 2},
      {"asleep", cSleep, akNone, atNone, 0},
  };
  for (const auto &C : Cases) {
    MakeTroop(3);
    TVekgPlayerItem &H = Member(0);
    H.FullRecovery();
    H.AddCondition(C.Condition);
    // Made after AddCondition, so that anything drawn while the condition is added does not count
    // and the choice starts from the known seed.
    TDrawOracle O(17);
    H.ChooseAction();
    EXPECT_EQ(H.Action->Kind, C.Kind) << C.Name;
    EXPECT_EQ(H.Action->TargetKind, C.TargetKind) << C.Name;
    EXPECT_EQ(H.Action->TargetIndex, C.Bound ? O.Next(C.Bound) : 0) << C.Name;
    EXPECT_TRUE(O.InStep()) << C.Name;
    // The next case must start with its own condition alone.
    H.RemoveCondition(C.Condition);
  }
}

TEST_F(ActionChoiceTest, SkillAndAttackRatingsFollowTheirFormulas) {
  MakeTroop(3);
  Enemy(1).Hp = 20;
  Enemy(2).Hp = 0;
  TVekgPlayerItem &Caster = Member(0); // max SP 5
  TVekgPlayerItem &Ally = Member(1);   // max HP 60
  // The expected ratings divide by these two maxima, so the test stops here if the base data gives
  // others.
  ASSERT_EQ(Caster.MaxSp(), 5);
  ASSERT_EQ(Ally.MaxHp(), 60);
  Ally.Hp = 10;
  TVekgPlayerItem &Dead = *VekgPlayer->GetById(3);
  Dead.Hp = 0;
  struct {
    const char *Name;
    int32_t Skill;
    const TVekgUnitItem *Target;
    double Rating;
  } Cases[] = {
      // 30 of 100 HP, less 2 SP of 5 x 0.25, then x 1.5 + 0.5 as the first living enemy.
      {"bolt on the first living enemy", sBolt, &Enemy(0), (0.3 - 0.1) * 1.5 + 0.5},
      // 30 on 20 HP takes it all: 1.5, less 0.1.
      {"bolt that finishes an enemy", sBolt, &Enemy(1), 1.4},
      {"bolt on a dead enemy", sBolt, &Enemy(2), 0},
      // 40 of the 50 missing HP healed, over 60, less 1 SP (30% of 5) of 5 x 0.125.
      {"heal on a hurt ally", sHeal, &Ally, 40.0 / 60 - 1.0 / 5 * 0.125},
      {"heal on a hero at full HP", sHeal, &Caster, 0},
      {"heal on a dead hero", sHeal, &Dead, 0},
      // Revival: base effect 250 / 1000 + 1, whatever its cost.
      {"revive on a dead hero", sRevive, &Dead, 1.25},
      {"revive on a living hero", sRevive, &Ally, 0},
  };
  for (const auto &C : Cases) {
    TDrawOracle O(1);
    EXPECT_DOUBLE_EQ(Caster.SkillRating(C.Skill, *C.Target), C.Rating) << C.Name;
    EXPECT_TRUE(O.InStep()) << C.Name << ": no variance, no draw";
  }

  // A normal attack that does no damage still rates the first living enemy:
  // (0 x 1.5 + 0.5) x 1.5 plus a draw; any other enemy rates 0 and draws nothing.
  TDrawOracle O(21);
  EXPECT_DOUBLE_EQ(Caster.AttackRating(Enemy(1)), 0);
  // The draw adds 0.00 to 0.99, so this attack rates between 0.75 and 1.74.
  EXPECT_DOUBLE_EQ(Caster.AttackRating(Enemy(0)), O.Next(100) / 100.0 + 0.75);
  EXPECT_TRUE(O.InStep());
}

TEST_F(ActionChoiceTest, AHeroWithoutAUsefulSkillAttacksTheBestRatedEnemy) {
  struct {
    const char *Name;
    int32_t Slot;      // hero 1 knows Heal, hero 2 nothing
    bool EnemiesDead;  // every rating then is 0: a tie with the skills' 0
    // Counts draws for the attack only: one when it is valued against the skills and another when
    // its target is picked. Only the first living enemy draws, so a dead troop costs none.
    int32_t AttackDraws;
    int32_t TargetIndex;
  } Cases[] = {
      {"no skills, first enemy down", 1, false, 2, 1},
      {"a heal nobody needs", 0, false, 2, 1},
      {"a tie at 0", 0, true, 0, 0},
  };
  for (const auto &C : Cases) {
    MakeTroop(2);
    HealParty();
    Enemy(0).Hp = 0;
    if (C.EnemiesDead)
      Enemy(1).Hp = 0;
    TVekgPlayerItem &H = Member(C.Slot);
    TDrawOracle O(23);
    // The choice has to replace this kind with a real action, even in the tie at 0, where the
    // attack keeps target index 0.
    H.Action->Kind = akAutomatic;
    H.ChooseAction();
    EXPECT_EQ(H.Action->Kind, akBasic) << C.Name;
    EXPECT_EQ(H.Action->BasicType, bAttack) << C.Name;
    EXPECT_EQ(H.Action->TargetKind, atOneEnemy) << C.Name;
    EXPECT_EQ(H.Action->TargetIndex, C.TargetIndex) << C.Name;
    for (int32_t K = 0; K < C.AttackDraws; ++K)
      O.Next(100);
    EXPECT_TRUE(O.InStep()) << C.Name;
  }
}

// Heal is valued first and the attack second, so the oracle draws in that order. With R at about
// 0.642, the heal wins when its draw is at least 11 above the attack's: draws of 50 and 30 give
// 1.142 against 1.05 and it heals, 50 and 45 give 1.142 against 1.20 and it attacks.
TEST_F(ActionChoiceTest, AHeroHealsWhenTheHealIsWorthMoreThanTheAttack) {
  // Heal on hero 2 at 10 of 60 HP is worth R + a draw; the attack on the one
  // enemy, which it cannot hurt, 0.75 + a draw. Equal values attack.
  const double R = 40.0 / 60 - 1.0 / 5 * 0.125;
  int32_t Heals = 0, Attacks = 0;
  for (uint32_t Seed = 1; Seed <= 40; ++Seed) {
    MakeTroop(1);
    HealParty();
    Member(1).Hp = 10;
    TVekgPlayerItem &H = Member(0);
    TDrawOracle O(Seed);
    H.ChooseAction();
    const double HealValue = R + O.Next(100) / 100.0;
    const double AttackValue = O.Next(100) / 100.0 + 0.75;
    if (AttackValue < HealValue) {
      ++Heals;
      EXPECT_EQ(H.Action->Kind, akSkill) << "seed " << Seed;
      EXPECT_EQ(H.Action->SkillId, sHeal);
      EXPECT_EQ(H.Action->TargetKind, atOneHero);
      EXPECT_EQ(H.Action->TargetIndex, 1);
    } else {
      ++Attacks;
      // An attack rates the enemies once more to pick its target, which costs a second draw; a
      // heal needs none.
      O.Next(100);
      EXPECT_EQ(H.Action->Kind, akBasic) << "seed " << Seed;
      EXPECT_EQ(H.Action->TargetKind, atOneEnemy);
      EXPECT_EQ(H.Action->TargetIndex, 0);
    }
    EXPECT_TRUE(O.InStep()) << "seed " << Seed;
  }
  EXPECT_GT(Heals, 0);
  EXPECT_GT(Attacks, 0);
}

TEST_F(ActionChoiceTest, AnOffensiveSkillAimsAtTheEnemyItRatesHighest) {
  // Bolt rates 0.8 on enemy 0 and 1.4 on enemy 1 (20 HP); it is worth
  // 1.4 + a draw against the attack's 0.75 + a draw. Heal is worth nothing
  // to a healthy party and draws nothing.
  int32_t Bolts = 0;
  for (uint32_t Seed = 1; Seed <= 20; ++Seed) {
    MakeTroop(2);
    HealParty();
    Enemy(1).Hp = 20;
    TVekgPlayerItem &H = Member(0);
    H.LearnSkill(sBolt);
    TDrawOracle O(Seed);
    H.ChooseAction();
    const double BoltValue = 1.4 + O.Next(100) / 100.0;
    const double AttackValue = O.Next(100) / 100.0 + 0.75;
    if (AttackValue < BoltValue) {
      ++Bolts;
      EXPECT_EQ(H.Action->Kind, akSkill) << "seed " << Seed;
      EXPECT_EQ(H.Action->SkillId, sBolt);
      EXPECT_EQ(H.Action->TargetKind, atOneEnemy);
      EXPECT_EQ(H.Action->TargetIndex, 1);
    } else {
      O.Next(100);
      EXPECT_EQ(H.Action->Kind, akBasic) << "seed " << Seed;
      EXPECT_EQ(H.Action->TargetIndex, 0);
    }
    EXPECT_TRUE(O.InStep()) << "seed " << Seed;
  }
  // Only the bolt is required to turn up. The attack wins just when its draw is about 65 or more
  // above the bolt's, which 20 seeds need not produce.
  EXPECT_GT(Bolts, 0);
}

TEST_F(ActionChoiceTest, SkillScopesGiveTheHerosTargets) {
  // Wave finishes the one enemy: (1.5 x 1.5 + 0.5) + a draw beats any
  // attack's 0.75 + a draw. Regen on the hurt hero itself beats an attack
  // on nobody, which is worth 0 and draws nothing.
  struct {
    const char *Name;
    int32_t Skill;
    bool EnemyLives;
    uint8_t TargetKind;
    int32_t TargetIndex;
    // Wave costs a draw for itself and one for the attack it beats. With the only enemy dead the
    // attack draws nothing, which leaves the one for Regen.
    int32_t Draws;
  } Cases[] = {
      {"wave on every enemy", sWave, true, atAllEnemies, 0, 2},
      {"regen on itself", sRegen, false, atOneHero, 1, 1},
  };
  for (const auto &C : Cases) {
    MakeTroop(1);
    if (!C.EnemyLives)
      Enemy(0).Hp = 0;
    HealParty();
    // Hero 2 knows no skill of its own, so the learned one is the only skill that can draw. Wave's
    // worth starts at 2.75, above the 1.74 an attack can reach, so the result does not depend on
    // the seed.
    TVekgPlayerItem &H = Member(1);
    H.Hp = 10;
    H.LearnSkill(C.Skill);
    TDrawOracle O(31);
    H.ChooseAction();
    for (int32_t K = 0; K < C.Draws; ++K)
      O.Next(100);
    EXPECT_TRUE(O.InStep()) << C.Name;
    EXPECT_EQ(H.Action->Kind, akSkill) << C.Name;
    EXPECT_EQ(H.Action->SkillId, C.Skill) << C.Name;
    EXPECT_EQ(H.Action->TargetKind, C.TargetKind) << C.Name;
    EXPECT_EQ(H.Action->TargetIndex, C.TargetIndex) << C.Name;
    // Otherwise the second case would start with Wave still known beside Regen.
    H.ForgetSkill(C.Skill);
  }
}

TEST_F(ActionChoiceTest, AHeroWhoseWeaponHitsEveryEnemyAttacksThemAll) {
  DbItems->GetById(iSword)->AttacksAll = true;
  MakeTroop(2);
  // Hero 2 again, whose lack of skills leaves the attack as the only thing to be valued. An attack
  // on all enemies picks no target, so the second draw seen in the other attack tests is missing
  // here.
  TVekgPlayerItem &H = Member(1);
  H.SetEquipmentRaw(esWeapon, iSword);
  TDrawOracle O(29);
  H.ChooseAction();
  EXPECT_EQ(H.Action->Kind, akBasic);
  EXPECT_EQ(H.Action->TargetKind, atAllEnemies);
  O.Next(100); // the attack's value, on the first living enemy; nothing more
  EXPECT_TRUE(O.InStep());
}

} // namespace
} // namespace fbw::test
