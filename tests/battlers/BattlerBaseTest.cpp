// The battler base: effective stats under conditions, battle modifiers,
// conditions with their priorities and restrictions, hit and skill points,
// the damage bases with rows, battle conditions and attribute rates, skill
// effects with their variance, skill usability, flash and shake.
#include <cmath>

#include "tests/battlers/BattlerFixture.h"

namespace fbw::test {
namespace {

using BattlerBase = BattlerTest;

struct TStatCase {
  std::vector<int32_t> Held;
  int32_t Attack;
  int32_t Mind;
};

TEST_F(BattlerBase, ConditionsHalveAndDoubleTheEffectiveStats) {
  // Base attack 200, mind 80.
  const TStatCase Cases[] = {
      {{}, 200, 80},
      {{cWeak}, 100, 80},
      {{cMighty}, 400, 80},
      {{cWeak, cMighty}, 200, 80},  // both: the plain value
      {{cWeak, cTired}, 100, 80},   // two halvings halve once
      {{cDull}, 200, 40},
      {{cSage}, 200, 160},
      {{cDull, cSage}, 200, 40},    // the lowest id decides mind
      {{cSage, cWeak}, 100, 160},
  };
  for (const TStatCase &C : Cases) {
    // A new battler for each case keeps the conditions of one case out of the next.
    TTestBattler B;
    for (int32_t Id : C.Held)
      B.AddCondition(Id);
    EXPECT_EQ(B.Attack(), C.Attack) << C.Held.size();
    EXPECT_EQ(B.Mind(), C.Mind) << C.Held.size();
  }
}

// The order is clamp, then double: 20000 becomes 9999 and then 19998. At the low end 1 div 2 would
// be 0 and is raised to 1, and a negative base also counts as 1.
TEST_F(BattlerBase, StatsClampTheirBaseAndADoublingIsNotClampedAgain) {
  TTestBattler B;
  B.AttackValue = 9999;
  B.AddCondition(cMighty);
  EXPECT_EQ(B.Attack(), 19998);
  B.AttackValue = 20000;
  EXPECT_EQ(B.Attack(), 19998) << "the base and modifier are clamped to 9999 first";
  TTestBattler Low;
  Low.AttackValue = 1;
  Low.AddCondition(cWeak);
  EXPECT_EQ(Low.Attack(), 1) << "halving never goes below 1";
  Low.DefenceValue = -5;
  EXPECT_EQ(Low.Defence(), 1);
}

// With a base of 300 the modifier stays between -150 and 300. The return value is the change made,
// not the one asked for: from 300, a request of -1000 stops at -150 and returns -450. Stat 2 is
// attack and 3 is defence; 6 and 1 leave the attack modifier alone and return 0.
TEST_F(BattlerBase, BattleModifiersStayWithinHalfAndWholeOfTheBase) {
  struct TCase {
    int32_t Stat, Amount, Modifier, Change;
  };
  // Base attack 300; each row continues from the one before.
  const TCase Cases[] = {
      {2, 1000, 300, 300}, {2, -1000, -150, -450}, {2, 50, -100, 50}, {6, 10, -100, 0}, {1, 10, -100, 0},
  };
  TTestBattler B;
  B.AttackValue = 300;
  for (const TCase &C : Cases) {
    EXPECT_EQ(B.AddBattleModifier(C.Stat, C.Amount), C.Change) << C.Stat << " " << C.Amount;
    EXPECT_EQ(B.BattleAttackMod, C.Modifier) << C.Stat << " " << C.Amount;
  }
  // Subtracting returns the amount taken as a positive number: -100 - 30 = -130, so attack is 300
  // - 130 = 170. Defence 40 can lose no more than half, so a request for 100 takes 20.
  EXPECT_EQ(B.SubBattleModifier(2, 30), 30);
  EXPECT_EQ(B.BattleAttackMod, -130);
  EXPECT_EQ(B.Attack(), 170);
  B.DefenceValue = 40;
  EXPECT_EQ(B.SubBattleModifier(3, 100), 20);
  EXPECT_EQ(B.BattleDefenceMod, -20);
}

TEST_F(BattlerBase, DeathSetsHitPointsToZeroAndItsRemovalRaisesThemToOne) {
  TTestBattler B;
  B.AddCondition(cDeath);
  EXPECT_EQ(B.Hp, 0);
  EXPECT_FALSE(B.IsAlive());
  B.RemoveCondition(cDeath);
  EXPECT_EQ(B.Hp, 1);
  B.Hp = 40;
  B.AddCondition(cDeath);
  // The condition is still held while hit points are above 0, which separates the two outcomes of
  // a removal: 0 is raised to 1, but 40 is kept.
  B.Hp = 40; // revived by other means
  B.RemoveCondition(cDeath);
  EXPECT_EQ(B.Hp, 40) << "removal keeps hit points above 0";
}

// A gap of 10 in priority is enough to push a condition out, whichever of the two comes first.
// Faint at 40 cannot join weak at 50, poison at 45 can, and death at 100 clears both weak and
// poison.
TEST_F(BattlerBase, AConditionFarWeakerThanAHeldOneGivesWay) {
  TTestBattler B;
  B.AddCondition(cWeak); // priority 50
  B.AddCondition(cFaint); // priority 40 = 50 - 10
  EXPECT_FALSE(B.HoldsCondition(cFaint));
  EXPECT_TRUE(B.HoldsCondition(cWeak));
  B.AddCondition(cPoison); // 45: stays
  EXPECT_TRUE(B.HoldsCondition(cPoison));
  B.AddCondition(cDeath); // 100 removes every held condition of 90 and below
  EXPECT_TRUE(B.HoldsCondition(cDeath));
  EXPECT_FALSE(B.HoldsCondition(cWeak));
  EXPECT_FALSE(B.HoldsCondition(cPoison));
}

TEST_F(BattlerBase, AddingAHeldConditionRestartsItsCount) {
  TTestBattler B;
  B.AddCondition(cPoison);
  // The count is moved off its starting value so that the second AddCondition visibly sets it back
  // to 1.
  B.SetConditionTurns(cPoison, 4);
  B.AddCondition(cPoison);
  EXPECT_EQ(B.ConditionTurns(cPoison), 1);
  EXPECT_EQ(B.ConditionTurns(0), 0);
  EXPECT_EQ(B.ConditionTurns(13), 0);
  B.SetConditionTurns(13, 5); // outside the table: not written
  // ConditionCount is the length of the condition table, not the number of conditions held: poison
  // alone is held here. Ids run from 1 to 12, and reading 0 or 13 gives 0 turns.
  EXPECT_EQ(B.ConditionCount, 12);
}

TEST_F(BattlerBase, TheStrongestConditionTakesTheHigherIdAmongEqualPriorities) {
  TTestBattler B;
  EXPECT_EQ(B.StrongestCondition(), 0);
  EXPECT_EQ(B.StrongestConditionName(), "Normal");
  EXPECT_EQ(B.StrongestConditionColour(), 0);
  B.AddCondition(cPoison); // 45
  B.AddCondition(cWeak);   // 50
  B.AddCondition(cDull);   // 50
  EXPECT_EQ(B.StrongestCondition(), cDull);
  EXPECT_EQ(B.StrongestConditionName(), "Dull");
  EXPECT_EQ(B.StrongestConditionColour(), cDull);
  // The list is sorted by priority and then by higher id, with unused places left at 0: dull and
  // weak share 50, so dull leads and poison at 45 follows.
  B.RankDisplayedConditions();
  EXPECT_EQ(B.DisplayedConditions, (std::array<int32_t, 5>{cDull, cWeak, cPoison, 0, 0}));
  DbStates->GetById(cPoison)->Priority = -1;
  // Weak and dull have to go first, as either would still be the strongest; with poison left at
  // priority -1 the answer is the same as for no condition.
  B.RemoveCondition(cWeak);
  B.RemoveCondition(cDull);
  EXPECT_EQ(B.StrongestCondition(), 0) << "a negative priority is never the strongest";
}

TEST_F(BattlerBase, RestrictionsOfHeldConditions) {
  struct TCase {
    int32_t Condition;
    bool CanAct, Enemies, Allies, Commands, Incapacitated;
  };
  // Restriction 2 makes faint force attacks on random enemies for this test. It has to be set
  // before the cases run.
  DbStates->GetById(cFaint)->Restriction = 2;
  // Sleep and stone both stop the battler from acting, but a condition that wears off by chance
  // does not count as incapacitating. Confusion and the changed faint still allow acting, yet take
  // commands away.
  const TCase Cases[] = {
      {0, true, false, false, true, false},
      {cSleep, false, false, false, false, false}, // recovers by chance
      {cStone, false, false, false, false, true},
      {cConfuse, true, false, true, false, false},
      {cFaint, true, true, false, false, false},
  };
  for (const TCase &C : Cases) {
    TTestBattler B;
    if (C.Condition)
      B.AddCondition(C.Condition);
    EXPECT_EQ(B.CanAct(), C.CanAct) << C.Condition;
    EXPECT_EQ(B.AttacksEnemiesAtRandom(), C.Enemies) << C.Condition;
    EXPECT_EQ(B.AttacksAlliesAtRandom(), C.Allies) << C.Condition;
    EXPECT_EQ(B.CanTakeCommands(), C.Commands) << C.Condition;
    EXPECT_EQ(B.IsIncapacitated(), C.Incapacitated) << C.Condition;
  }
}

TEST_F(BattlerBase, TheHitRateFactorIsTheLowestRateBelowAHundred) {
  TTestBattler B;
  EXPECT_EQ(B.HitRateFactor(), 100);
  B.AddCondition(cPoison);
  EXPECT_EQ(B.HitRateFactor(), 100);
  B.AddCondition(cSeal); // 60
  EXPECT_EQ(B.HitRateFactor(), 60);
  // Poison now has a rate below 100 too, and the answer stays 60: the rates are neither multiplied
  // nor replaced by the latest one.
  DbStates->GetById(cPoison)->HitRate = 70;
  EXPECT_EQ(B.HitRateFactor(), 60);
}

// B is the first matching turn and A the interval after it; with A at 0 only turn B itself
// matches. For A = 3 and B = 4, turns 4 and 7 match, while turn 1 does not, although it is also a
// whole interval away from 4.
TEST_F(BattlerBase, TurnPatterns) {
  struct TCase {
    int32_t A, B, Turn;
    bool Expected;
  };
  const TCase Cases[] = {
      {0, 3, 3, true}, {0, 3, 2, false}, {0, 3, 6, false}, {2, 1, 0, false}, {2, 1, 1, true},
      {2, 1, 2, false}, {2, 1, 3, true}, {2, 1, 5, true},  {3, 4, 1, false}, {3, 4, 4, true},
      {3, 4, 7, true},  {3, 4, 8, false},
  };
  for (const TCase &C : Cases) {
    TTestBattler B;
    B.TurnCounter = C.Turn;
    EXPECT_EQ(B.IsTurnPattern(C.A, C.B), C.Expected) << C.A << " " << C.B << " turn " << C.Turn;
  }
}

// The return values are the points really gained or lost. Recovering 150 from 100 of 200 returns
// 100, and 500 damage at 150 without kill returns 149. A recovery sets the popup timer to 131 and
// damage sets it to 127; reaching 0 adds the death condition.
TEST_F(BattlerBase, HitPointChanges) {
  TTestBattler B; // 100 of 200
  EXPECT_EQ(B.RecoverHp(150), 100);
  EXPECT_EQ(B.Hp, 200);
  EXPECT_EQ(B.PopupTimer, 131);
  EXPECT_EQ(B.DamageHp(50, true), 50);
  EXPECT_EQ(B.Hp, 150);
  EXPECT_EQ(B.DamageHp(500, false), 149) << "without kill one hit point is left";
  EXPECT_EQ(B.Hp, 1);
  EXPECT_EQ(B.PopupTimer, 127);
  EXPECT_EQ(B.DamageHp(500, true), 1);
  EXPECT_EQ(B.Hp, 0);
  EXPECT_TRUE(B.HoldsCondition(cDeath));
  // A marker, so that the four calls on a dead battler can be shown to leave the timer alone.
  B.PopupTimer = 5;
  EXPECT_EQ(B.RecoverHp(50), 0);
  EXPECT_EQ(B.DamageHp(50, true), 0);
  EXPECT_EQ(B.LoseHpNonLethal(50), 0);
  B.LoseHp(10, true);
  EXPECT_EQ(B.Hp, 0);
  EXPECT_EQ(B.PopupTimer, 5) << "a dead battler shows no popup";
}

TEST_F(BattlerBase, LosingHitPoints) {
  TTestBattler B;
  EXPECT_EQ(B.LoseHpNonLethal(30), 30);
  EXPECT_EQ(B.Hp, 70);
  EXPECT_EQ(B.LoseHpNonLethal(500), 69);
  EXPECT_EQ(B.Hp, 1);
  // The earlier losses started the timer, so it is cleared to show that a loss of 0 does not start
  // it again.
  B.PopupTimer = 0;
  EXPECT_EQ(B.LoseHpNonLethal(5), 0);
  EXPECT_EQ(B.PopupTimer, 0) << "no loss, no popup";
  B.LoseHp(10, false);
  EXPECT_EQ(B.Hp, 1);
  EXPECT_EQ(B.PopupTimer, 0);
  B.Hp = 20;
  // With kill allowed, a loss larger than the hit points stops at 0, adds death and shows the
  // popup, just as damage does.
  B.LoseHp(25, true);
  EXPECT_EQ(B.Hp, 0);
  EXPECT_TRUE(B.HoldsCondition(cDeath));
  EXPECT_EQ(B.PopupTimer, 127);
}

TEST_F(BattlerBase, SkillPointChangesStayWithinZeroAndTheMaximum) {
  // The first recovery returns 50 of the 80 asked for because the battler starts at 0 of 50. Later
  // 30 are left, so losing 100 returns 30, and a negative recovery at 0 changes nothing.
  TTestBattler B; // max SP 50
  EXPECT_EQ(B.RecoverSp(80), 50);
  EXPECT_EQ(B.LoseSp(20), 20);
  EXPECT_EQ(B.LoseSp(100), 30);
  EXPECT_EQ(B.Sp, 0);
  EXPECT_EQ(B.RecoverSp(-5), 0);
}

TEST_F(BattlerBase, HitAndSkillPointColours) {
  struct TCase {
    int32_t Hp, MaxHp, Sp, MaxSp, HpColour, SpColour;
  };
  // Colour 4 starts at a quarter of the maximum, rounded down: 50 of 200 qualifies and 51 does
  // not, and for 50 skill points the limit is 12. With a maximum of 3 the limit is 0, so 1 hit
  // point still gives 0. Hit points of 0 give 5, and a skill point maximum of 0 gives colour 0.
  const TCase Cases[] = {
      {0, 200, 0, 0, 5, 0}, {50, 200, 12, 50, 4, 4}, {51, 200, 13, 50, 0, 0}, {1, 3, 0, 3, 0, 4},
  };
  for (const TCase &C : Cases) {
    TTestBattler B;
    B.MaxHpValue = C.MaxHp;
    B.MaxSpValue = C.MaxSp;
    B.Hp = C.Hp;
    B.Sp = C.Sp;
    EXPECT_EQ(B.HpColour(), C.HpColour) << C.Hp << "/" << C.MaxHp;
    EXPECT_EQ(B.SpColour(), C.SpColour) << C.Sp << "/" << C.MaxSp;
  }
}

TEST_F(BattlerBase, AttackDamageByRowsAndBattleConditions) {
  struct TCase {
    int32_t Condition;
    bool AttackerHero;
    int32_t AttackerRow;
    bool TargetHero;
    int32_t TargetRow;
    int32_t Damage;
  };
  // Attack 200 against defence 40: 200 div 2 - 40 div 4 = 90.
  const TCase Cases[] = {
      {bcNormal, true, 0, false, 0, 112},    {bcNormal, true, 1, false, 0, 90},
      {bcInitiative, true, 0, false, 0, 112}, {bcBackAttack, true, 0, false, 0, 90},
      {bcBackAttack, true, 1, false, 0, 112}, {bcSurround, true, 1, false, 0, 112},
      {bcPincer, true, 0, false, 0, 90},      {bcNormal, false, 0, true, 1, 67},
      {bcNormal, false, 0, true, 0, 90},      {bcInitiative, false, 0, true, 1, 67},
      {bcBackAttack, false, 0, true, 0, 67},  {bcBackAttack, false, 0, true, 1, 90},
      {bcSurround, false, 0, true, 0, 67},    {bcPincer, false, 0, true, 1, 90},
      {bcNormal, true, 0, true, 1, 84},       {bcNormal, false, 0, false, 1, 90},
  };
  for (const TCase &C : Cases) {
    // The battle condition is shared state read during the damage calculation, so it is set before
    // AttackDamage is called.
    Links.Condition = C.Condition;
    TTestBattler Attacker(C.AttackerHero), Target(C.TargetHero);
    Attacker.Row = C.AttackerRow;
    Target.Row = C.TargetRow;
    EXPECT_EQ(Attacker.AttackDamage(Target), C.Damage)
        << "condition " << C.Condition << " rows " << C.AttackerRow << "/" << C.TargetRow;
  }
}

// 10 div 2 - 400 div 4 = -95 is raised to 0 before any rate applies. Otherwise a negative base and
// a negative attribute rate would multiply into positive damage.
TEST_F(BattlerBase, AttackDamageNeverFallsBelowZeroBeforeItsRates) {
  TTestBattler Attacker, Target;
  Attacker.AttackValue = 10;
  Target.DefenceValue = 400;
  EXPECT_EQ(Attacker.AttackDamage(Target), 0);
}

TEST_F(BattlerBase, AttributeRatesOfTheWeapon) {
  struct TCase {
    // Both arrays are indexed by attribute id less 1: sword, fire, spear. Ranks run from 0 for A
    // to 4 for E.
    std::array<bool, 3> Carries;
    std::array<int32_t, 3> Ranks;
    int32_t Damage;
  };
  // Damage base 90, an enemy attacking an enemy: no row changes.
  const TCase Cases[] = {
      {{true, false, false}, {0, 2, 2}, 270},  // sword against rank A: 300
      {{false, true, false}, {2, 4, 2}, -90},  // fire against rank E: -100 heals
      {{true, true, false}, {1, 1, 2}, 360},   // (90 x 200 div 100) x 200 div 100
      {{true, true, false}, {2, 4, 2}, -90},   // min(100, -100) x 90 div 100
      {{true, false, true}, {3, 2, 0}, 270},   // two physical: the higher rate
      {{true, false, false}, {5, 2, 2}, 0},    // a rank outside A to E: rate 0
      {{true, true, false}, {3, 3, 2}, 22},    // (90 x 50 div 100) x 50 div 100 = 45 x 50 div 100
      {{false, false, false}, {0, 0, 0}, 90},
  };
  for (const TCase &C : Cases) {
    TTestBattler Attacker, Target;
    Attacker.Carries = C.Carries;
    Target.Ranks = C.Ranks;
    EXPECT_EQ(Attacker.AttackDamage(Target), C.Damage) << C.Ranks[0] << C.Ranks[1] << C.Ranks[2];
  }
}

TEST_F(BattlerBase, AttributeShiftsMoveTheRankOneStep) {
  TTestBattler Attacker, Target;
  Attacker.Carries = {true, false, false};
  Target.Ranks = {2, 0, 4};
  EXPECT_EQ(Target.AttributeShift(aSword), 0);
  // Weakening moves the rank from C to B, and the rate of 200 turns 90 into 180. A shift stays
  // between -1 and 1, so two strengthening steps are needed to go from -1 to 1 before a third is
  // refused.
  EXPECT_TRUE(Target.WeakenAttributeDefence(aSword));
  EXPECT_EQ(Target.EffectiveAttributeRank(aSword), 1);
  EXPECT_EQ(Attacker.AttackDamage(Target), 180);
  EXPECT_FALSE(Target.WeakenAttributeDefence(aSword)) << "one step only";
  EXPECT_TRUE(Target.StrengthenAttributeDefence(aSword));
  EXPECT_TRUE(Target.StrengthenAttributeDefence(aSword));
  EXPECT_EQ(Target.AttributeShift(aSword), 1);
  EXPECT_FALSE(Target.StrengthenAttributeDefence(aSword));
  // The limit is the resulting rank as well as the shift: fire at A and spear at E have no further
  // step in that direction, even though neither has been shifted.
  EXPECT_FALSE(Target.WeakenAttributeDefence(aFire)) << "rank A cannot weaken";
  EXPECT_FALSE(Target.StrengthenAttributeDefence(aSpear)) << "rank E cannot strengthen";
  EXPECT_EQ(Target.AttributeShifts[0], 2) << "stored as shift + 1";
  EXPECT_EQ(Target.AttributeShift(4), 0);
}

TEST_F(BattlerBase, SkillEffectsWithTheirVarianceRange) {
  // Fire: base 50, magical rate 5, variance 4; user mind 80, target defence 40 and mind 40.
  // a = 50 + 80 x 5 div 40 - 40 x 5 div 80 = 50 + 10 - 2 = 58; h = 58 x 4 div 10 = 23.
  TTestBattler User, Target;
  Target.MindValue = 40;
  for (uint32_t Seed : {1u, 77u, 123456789u}) {
    // The oracle is made from the seed before the skill runs, so that it can predict the draw.
    // InStep afterwards checks that the skill used as many numbers as the prediction.
    TDrawOracle Draws(Seed);
    // The draw of 0 to 23 less 23 div 2 = 11 gives -11 to 12, hence an effect between 47 and 70.
    const int32_t Expected = 58 + Draws.Next(24) - 11;
    EXPECT_EQ(User.SkillEffect(sFire, Target), Expected) << Seed;
    EXPECT_TRUE(Draws.InStep());
    EXPECT_GE(Expected, 47);
    EXPECT_LE(Expected, 70);
  }
}

TEST_F(BattlerBase, SkillEffectsByFormula) {
  struct TCase {
    int32_t BasePower, AttackRate, MindRate, Scope;
    bool IgnoreDefence;
    int32_t TargetRank; // of fire, which the skill carries
    int32_t Effect;
  };
  // User attack 30 and mind 30; target defence 40 and mind 40; no variance.
  const TCase Cases[] = {
      {0, 1, 1, 2, false, 2, 1},     // 30 x 1 div 20 + 30 x 1 div 40: each divided on its own
      {100, 2, 0, 0, false, 2, 101}, // 100 + 3 - 40 x 2 div 40
      {100, 2, 0, 0, true, 2, 103},  // defence ignored
      {100, 2, 0, 3, false, 2, 103}, // aimed at allies: no defence
      {10, 0, 0, 1, false, 2, 10},
      {0, 0, 0, 0, false, 2, 0},
      {5, 0, 16, 0, false, 2, 9},    // 5 + 12 - 8
      {1, 0, 0, 0, false, 0, 3},     // fire against rank A
      {100, 0, 0, 3, false, 4, -100}, // fire against rank E: heals
      {2, 0, 0, 0, false, 3, 1},
  };
  for (const TCase &C : Cases) {
    // The cases share one skill record, so each of them sets every field it depends on instead of
    // relying on what the last one left.
    TVekSkillItem *S = DbSkills->GetById(sFire);
    S->BasePower = C.BasePower;
    S->AttackInfluence = C.AttackRate;
    S->MindInfluence = C.MindRate;
    S->Scope = static_cast<uint8_t>(C.Scope);
    S->IgnoreDefence = C.IgnoreDefence;
    S->Variance = 0;
    TTestBattler User, Target;
    User.AttackValue = User.MindValue = 30;
    Target.MindValue = 40;
    Target.Ranks = {2, C.TargetRank, 2};
    TDrawOracle Draws(5);
    EXPECT_EQ(User.SkillEffect(sFire, Target), C.Effect) << C.BasePower << " " << C.AttackRate << " " << C.MindRate;
    EXPECT_TRUE(Draws.InStep()) << "no variance, no draw";
  }
}

TEST_F(BattlerBase, ASkillOfNoPowerDrawsNoNumber) {
  TVekSkillItem *S = DbSkills->GetById(sGuard);
  // The variance is set on purpose: the missing draw must come from the effect of 0 and not from a
  // variance of 0. The same oracle covers the second skill, so neither call may use a number.
  S->Variance = 5;
  TTestBattler User, Target;
  TDrawOracle Draws(99);
  EXPECT_EQ(User.SkillEffect(sGuard, Target), 0);
  EXPECT_TRUE(Draws.InStep());
  DbSkills->GetById(sFire)->Variance = 5;
  Target.Ranks = {2, 4, 2}; // the result is negative: no variance
  EXPECT_LT(User.SkillEffect(sFire, Target), 0);
  EXPECT_TRUE(Draws.InStep());
}

TEST_F(BattlerBase, SkillUsabilityInBattle) {
  CurrentSceneNumber() = SceneBattle;
  TTestBattler B;
  B.Sp = 5;
  EXPECT_FALSE(B.CanUseSkill(0));
  EXPECT_TRUE(B.CanUseSkill(sFire)); // costs 5
  B.Sp = 4;
  EXPECT_FALSE(B.CanUseSkill(sFire));
  EXPECT_FALSE(B.CanUseSkill(sBash)) << "costs 7";
  // With 50 points the cost is covered, so the refusals that follow have other causes: the kind of
  // skill, the seal or the scene.
  B.Sp = 50;
  EXPECT_TRUE(B.CanUseSkill(sBash)) << "an enemy needs no weapon attribute";
  EXPECT_FALSE(B.CanUseSkill(sTeleport)) << "teleport skills are not for battle";
  B.AddCondition(cSeal);
  // The seal compares its limits with a skill's attack and mind rates separately, and reaching
  // either one is enough to block the skill.
  EXPECT_FALSE(B.CanUseSkill(sFire)) << "mind rate 5 reaches the seal";
  EXPECT_FALSE(B.CanUseSkill(sBash)) << "attack rate 10 reaches the seal";
  EXPECT_TRUE(B.CanUseSkill(sHeal)) << "mind rate 2 lies below it";
  CurrentSceneNumber() = SceneMap;
  EXPECT_FALSE(B.CanUseSkill(sHeal)) << "on the map no skill is usable";
}

// In the menu a skill must do something lasting for the party: heal points or treat a condition
// that outlives the battle. The points are ample, so cost plays no part here.
TEST_F(BattlerBase, SkillUsabilityInTheMenu) {
  CurrentSceneNumber() = 1;
  TTestBattler B;
  B.Sp = 50;
  EXPECT_TRUE(B.CanUseSkill(sHeal));
  EXPECT_FALSE(B.CanUseSkill(sFire)) << "aimed at enemies";
  EXPECT_FALSE(B.CanUseSkill(sGuard)) << "changes no hit or skill points";
  EXPECT_TRUE(B.CanUseSkill(sRevive)) << "flags a lasting condition";
  EXPECT_FALSE(B.CanUseSkill(sCheer)) << "flags a battle-only condition";
}

TEST_F(BattlerBase, SkillAffectsABattlerWhenItWouldChangeSomething) {
  struct TCase {
    int32_t Skill;
    bool Dead;
    int32_t Held;
    bool Expected;
  };
  // A dead battler is affected by revival but not by fire or healing, and revival does nothing for
  // a living one. Cheer needs its condition to be held, so it counts with the seal and not without
  // it.
  const TCase Cases[] = {
      {sFire, false, 0, true},   {sFire, true, 0, false},  {sRevive, true, 0, true},
      {sRevive, false, 0, false}, {sHeal, true, 0, false},  {sHeal, false, 0, true},
      {sGuard, false, 0, true},  {sCheer, false, 0, false}, {sCheer, false, cSeal, true},
      {sTeleport, false, 0, false},
  };
  for (const TCase &C : Cases) {
    TTestBattler B;
    if (C.Dead)
      B.Hp = 0;
    if (C.Held)
      B.AddCondition(C.Held);
    EXPECT_EQ(B.SkillAffects(C.Skill), C.Expected) << C.Skill << " dead " << C.Dead;
  }
  DbSkills->GetById(sCheer)->LowersAttributeResistance = true;
  // The attribute count is set before the entry, so that the list already has a place for aFire.
  // The battler holds no condition, so the lowered resistance is what makes cheer count.
  DbSkills->GetById(sCheer)->SetAttributeCount(3);
  DbSkills->GetById(sCheer)->Attributes.Set(aFire, 1);
  TTestBattler B;
  EXPECT_TRUE(B.SkillAffects(sCheer)) << "it lowers an attribute's resistance";
}

TEST_F(BattlerBase, InBattleAConditionCancelsAnActionItForbids) {
  CurrentSceneNumber() = SceneBattle;
  TTestBattler B;
  B.Sp = 50;
  B.Action->Kind = akSkill;
  B.Action->SkillId = sFire;
  B.Charged = true;
  B.AddCondition(cPoison);
  EXPECT_EQ(B.Action->Kind, akSkill);
  EXPECT_EQ(B.State, BattlerStateCondition);
  // Poison left the action in place, but the seal forbids fire with its mind rate of 5, so the
  // chosen skill and the charge are dropped.
  B.AddCondition(cSeal);
  EXPECT_EQ(B.Action->Kind, akNone);
  EXPECT_FALSE(B.Charged);
  // A basic action has no skill to seal; sleep cancels it because the battler can no longer act.
  B.Action->Kind = akBasic;
  B.AddCondition(cSleep);
  EXPECT_EQ(B.Action->Kind, akNone);
  // Death in battle also empties the gauge and clears the battle modifiers, so both are given
  // values other than 0 first.
  B.Gauge = 5000;
  B.BattleAttackMod = 10;
  B.AddCondition(cDeath);
  EXPECT_EQ(B.State, BattlerStateDead);
  EXPECT_EQ(B.Gauge, 0);
  EXPECT_EQ(B.BattleAttackMod, 0);
}

TEST_F(BattlerBase, InBattleLosingARandomAttackCancelsTheAction) {
  CurrentSceneNumber() = SceneBattle;
  TTestBattler B;
  B.AddCondition(cConfuse);
  // The action is set after the confusion has been added, so its cancellation can only come from
  // the removal. Poison then shows that losing an ordinary condition keeps the action.
  B.Action->Kind = akBasic;
  B.RemoveCondition(cConfuse);
  EXPECT_EQ(B.Action->Kind, akNone);
  B.Action->Kind = akBasic;
  B.AddCondition(cPoison);
  B.RemoveCondition(cPoison);
  EXPECT_EQ(B.Action->Kind, akBasic);
}

TEST_F(BattlerBase, TheBattleEndClearsWhatLastsOnlyInBattle) {
  TTestBattler B;
  // Poison and stone are meant to last; the other three end with the battle, being battle only or
  // recovering by chance.
  for (int32_t Id : {cPoison, cSeal, cConfuse, cSleep, cStone})
    B.AddCondition(Id);
  B.BattleDefenceMod = 5;
  B.SetAttributeShift(aFire, 1);
  B.Charged = true;
  B.QueueState = 2;
  B.Action->Kind = akSkill;
  B.EndBattle();
  EXPECT_TRUE(B.HoldsCondition(cPoison));
  EXPECT_TRUE(B.HoldsCondition(cStone));
  EXPECT_FALSE(B.HoldsCondition(cSeal)) << "battle only";
  EXPECT_FALSE(B.HoldsCondition(cConfuse)) << "recovers by chance";
  EXPECT_FALSE(B.HoldsCondition(cSleep));
  EXPECT_EQ(B.BattleDefenceMod, 0);
  EXPECT_EQ(B.AttributeShift(aFire), 0);
  EXPECT_FALSE(B.Charged);
  EXPECT_EQ(B.QueueState, 0);
  EXPECT_EQ(B.Action->Kind, akNone);
}

TEST_F(BattlerBase, FlashAndShakeWearOff) {
  TTestBattler B;
  B.StartFlash(31, 0, 0, 20, 0);
  B.UpdateFlashAndShake();
  EXPECT_EQ(B.FlashStrength, 0) << "a flash of 0 frames is gone after one update";
  B.StartFlash(31, 0, 0, 20, 3);
  B.UpdateFlashAndShake();
  // Each update takes off the strength divided by the frames left, then counts one frame down: 20
  // - 20 / 3 with 2 frames remaining.
  EXPECT_EQ(B.FlashFrames, 2);
  EXPECT_DOUBLE_EQ(B.FlashStrength, 20 - 20 / 3.0);
  // Strength 2, speed 3, 10 frames: target Trunc(Sin256(200) x 5) = -4,
  // step 2 x 3 div 4 + 1 = 2, so the offset moves by 2 at most.
  B.StartShake(2, 3, 10);
  B.UpdateFlashAndShake();
  // The target of -4 is further away than one step of 2, so the first update gets halfway there.
  EXPECT_EQ(B.ShakeOffset, -2);
  EXPECT_EQ(B.ShakeFrames, 9);
  // Ending the shake by hand shows that the next update puts the offset back to 0 rather than
  // leaving it at -2.
  B.ShakeFrames = 0;
  B.UpdateFlashAndShake();
  EXPECT_EQ(B.ShakeOffset, 0);
}

TEST_F(BattlerBase, ClearAndTheActionReset) {
  TTestBattler B;
  // Each field first gets a value other than its cleared one, so a passing check proves that Clear
  // wrote it. Present goes back to true, the class to -1, and the condition table to length 0.
  B.Action->Kind = akItem;
  B.Action->ItemId = 4;
  B.Action->TargetKind = atAllEnemies;
  B.Present = false;
  B.Row = 1;
  B.CurrentClass = 3;
  B.AddCondition(cPoison);
  B.Clear();
  EXPECT_TRUE(B.Present);
  EXPECT_EQ(B.Action->Kind, akNone);
  EXPECT_EQ(B.Action->ItemId, 0);
  EXPECT_EQ(B.Action->TargetKind, atNone);
  EXPECT_EQ(B.Row, 0);
  EXPECT_EQ(B.CurrentClass, -1);
  EXPECT_EQ(B.ConditionCount, 0);
  EXPECT_FALSE(B.HoldsCondition(cPoison));
}

TEST_F(BattlerBase, AnimationMirrorFollowsTheSystemSetting) {
  TTestBattler B;
  // With the battler facing 1, a mirrored result needs both the system setting and a true
  // argument; without either of them it is 0.
  B.Facing = 1;
  DbSystem->MirrorAnimations = false;
  EXPECT_EQ(B.AnimationMirror(true), 0);
  DbSystem->MirrorAnimations = true;
  EXPECT_EQ(B.AnimationMirror(true), 1);
  EXPECT_EQ(B.AnimationMirror(false), 0);
}

} // namespace
} // namespace fbw::test
