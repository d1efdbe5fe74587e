// The effect helpers of the battle: damage with defending and its cap,
// healing, stat changes, drain, conditions inflicted and cured, attribute
// shifts and conditions broken by damage; and the basic actions: defend,
// charge, row change, self-destruct and the escape rolls.
#include "tests/scenes/BattleActionFixture.h"

namespace fbw::test::battle {
namespace {

// Marks the battler's pending action as defend, which the damage and drain helpers look up on the
// target. It takes the base type, so heroes and enemies share it. Nothing here undoes it: a test
// that reuses the battler must reset its action.
void Defend(TVekgUnitItem &B) {
  B.Action->Kind = akBasic;
  B.Action->BasicType = 2;
}

// Halving drops the remainder and comes before the cap: 101 gives 50 and 7 gives 3, while 30000
// halves to 15000 and is then cut to 9999. Capping first would leave 4999. A hero's strong guard
// quarters the blow, 101 to 25.
TEST_F(BattleActionTest, DefendingAndTheCapCutDamage) {
  // The giant (99999 HP) and hero 0 (500 HP) take the same blow.
  struct TCase {
    const char *What;
    bool Defending, SuperGuard;
    int32_t Amount, Taken;
  } Cases[] = {{"plain", false, false, 101, 101},         {"defending", true, false, 101, 50},
               {"strong guard", true, true, 101, 25},     {"defending, odd", true, false, 7, 3},
               {"capped", false, false, 12345, 9999},     {"defending, capped", true, false, 30000, 9999}};
  for (const TCase &C : Cases) {
    // A new giant for each case starts at full HP with a reset action, so 99999 less its HP is
    // this one blow. The hero outlives the loop and has to be put back by hand.
    BuildTroop({mGiant});
    Hero(0).FullRecovery();
    Hero(0).SuperGuard = C.SuperGuard;
    Hero(0).Action->Reset();
    if (C.Defending) {
      Defend(Hero(0));
      Defend(Enemy(0));
    }
    EXPECT_TRUE(Scene->ApplyHpDamage(Enemy(0), C.Amount, 100, 0, 128)) << C.What;
    // The table's Taken is the hero's figure. In the strong guard case the giant still takes 101 /
    // 2 = 50, not 25.
    EXPECT_EQ(99999 - Enemy(0).Hp, C.SuperGuard ? C.Amount / 2 : C.Taken) << C.What << ": enemies have no strong guard";
    // A hero with 500 HP would stop at 0 and lose only 500, so the capped amounts can be measured
    // on the giant alone.
    if (C.Amount > HeroMaxHp)
      continue;
    EXPECT_TRUE(Scene->ApplyHpDamage(Hero(0), C.Amount, 100, 0, 128)) << C.What;
    EXPECT_EQ(HeroMaxHp - Hero(0).Hp, C.Taken) << C.What;
  }
}

TEST_F(BattleActionTest, DefendingHalvesDrainToo) {
  Hero(0).Hp = 100;
  Defend(Enemy(0));
  // The halved amount moves on both sides: 101 becomes 50, taking the enemy from 300 to 250 and
  // the hero from 100 to 150.
  EXPECT_TRUE(Scene->DrainHp(Hero(0), Enemy(0), 100, 101));
  EXPECT_EQ(Enemy(0).Hp, 250);
  EXPECT_EQ(Hero(0).Hp, 150);
}

TEST_F(BattleActionTest, DamageShowsOnTheTarget) {
  // State 10 is the defend pose. The hit must keep it in SavedState while the hurt pose, 8, is
  // shown.
  Hero(0).State = 10;
  EXPECT_TRUE(Scene->ApplyHpDamage(Hero(0), 30, 100, 0, 128));
  EXPECT_EQ(Hero(0).State, 8);
  EXPECT_EQ(Hero(0).SavedState, 10);
  EXPECT_EQ(Hero(0).PopupTimer, 128);
  EXPECT_TRUE(Scene->ApplyHpDamage(Enemy(0), 30, 100, 0, 64));
  EXPECT_EQ(Enemy(0).BlinkTimer, 20);
  EXPECT_EQ(Enemy(0).PopupTimer, 64);
  // A killing blow starts the enemy's death fade.
  EXPECT_TRUE(Scene->ApplyHpDamage(Enemy(0), 5000, 100, 0, 128));
  EXPECT_EQ(Enemy(0).Hp, 0);
  EXPECT_EQ(Enemy(0).DeathFadeTimer, DeathFadeFrames);
}

TEST_F(BattleActionTest, DamageRollAndNegativeDamageHeals) {
  // A roll succeeds only when the draw is below the chance, so a draw of 40 against 40 is the
  // first that fails.
  SeedWhere([](TDrawOracle &O) { return O.Next(100) == 40; });
  EXPECT_FALSE(Scene->ApplyHpDamage(Hero(0), 30, 40, 0, 128));
  EXPECT_EQ(Hero(0).Hp, HeroMaxHp);
  Hero(0).Hp = 100;
  // A negative amount goes through as healing, 100 to 150, and the hero does not take the hurt
  // pose.
  EXPECT_TRUE(Scene->ApplyHpDamage(Hero(0), -50, 100, 0, 128));
  EXPECT_EQ(Hero(0).Hp, 150);
  EXPECT_EQ(Hero(0).State, 0);
}

TEST_F(BattleActionTest, DamageBreaksConditionsByTheRoll) {
  // Sleep breaks on damage at 100 %; a break roll of 0 tenths never looks.
  Hero(0).AddCondition(cSleep);
  Scene->ApplyHpDamage(Hero(0), 10, 100, 0, 128);
  EXPECT_TRUE(Hero(0).HoldsCondition(cSleep));
  // Ten tenths leave the sleep's 100 % whole, so it breaks whatever is drawn and no seed is
  // needed.
  Scene->ApplyHpDamage(Hero(0), 10, 100, 10, 128);
  EXPECT_FALSE(Hero(0).HoldsCondition(cSleep));
}

TEST_F(BattleActionTest, HealingNeedsALivingTargetAndStopsAtTheCap) {
  BuildTroop({mGiant});
  Enemy(0).Hp = 1;
  // The amount is capped, not the resulting HP: 15000 becomes 9999, and 1 + 9999 = 10000, far
  // below the giant's maximum.
  EXPECT_TRUE(Scene->HealHp(Enemy(0), 15000, 100));
  EXPECT_EQ(Enemy(0).Hp, 10000);
  EXPECT_FALSE(Scene->HealHp(Enemy(0), 0, 100));
  Hero(1).AddCondition(cDeath);
  // Healing does not raise the fallen: the call fails even at chance 100 and the HP stay at 0.
  EXPECT_FALSE(Scene->HealHp(Hero(1), 50, 100));
  EXPECT_EQ(Hero(1).Hp, 0);
}

TEST_F(BattleActionTest, StatChangesStopAt999AndCountOnlyWhatChanged) {
  BuildTroop({mGiant, mSlime});
  // Stats go by number: 1 is skill points, 2 attack, 3 defence, 5 agility. The giant's attack of
  // 8000 leaves room for the full change of 999.
  EXPECT_TRUE(Scene->LowerStat(Enemy(0), 2, 100, 5000));
  EXPECT_EQ(Enemy(0).BattleAttackMod, -999);
  EXPECT_TRUE(Scene->RaiseStat(Enemy(0), 5, 100, 5000));
  EXPECT_EQ(Enemy(0).BattleAgilityMod, 50); // the modifier's own limit: the base agility
  // The modifier already stands at its limit of 50, so nothing changes and the call reports
  // failure.
  EXPECT_FALSE(Scene->RaiseStat(Enemy(0), 5, 100, 10));
  // Skill points restored count even when full; lost ones only when there were some.
  EXPECT_TRUE(Scene->RaiseStat(Hero(0), 1, 100, 10));
  Hero(0).Sp = 0;
  EXPECT_FALSE(Scene->LowerStat(Hero(0), 1, 100, 10));
  SeedWhere([](TDrawOracle &O) { return O.Next(100) == 70; });
  EXPECT_FALSE(Scene->LowerStat(Enemy(1), 3, 70, 10));
  EXPECT_EQ(Enemy(1).BattleDefenceMod, 0);
}

TEST_F(BattleActionTest, DrainTakesNoMoreThanTheTargetHas) {
  Enemy(0).Hp = 30;
  Hero(0).Hp = 400;
  // The hero gains what was really taken, not what was asked: 30 of the 100, so 400 becomes 430.
  EXPECT_TRUE(Scene->DrainHp(Hero(0), Enemy(0), 100, 100));
  EXPECT_EQ(Enemy(0).Hp, 0);
  EXPECT_EQ(Hero(0).Hp, 430);
  EXPECT_EQ(Enemy(0).DeathFadeTimer, DeathFadeFrames);
  EXPECT_FALSE(Scene->DrainHp(Hero(0), Enemy(0), 100, 100));

  // A negative amount takes nothing and gives nothing.
  Hero(0).Sp = 20;
  EXPECT_FALSE(Scene->DrainHp(Hero(0), Enemy(1), 100, -50));
  EXPECT_FALSE(Scene->DrainSp(Hero(0), Enemy(1), 100, -50));
  EXPECT_EQ(Enemy(1).Hp, 300);
  EXPECT_EQ(Enemy(1).Sp, 50);
  EXPECT_EQ(Hero(0).Sp, 20);
  EXPECT_EQ(Hero(0).Hp, 430);
  // The same limit holds for skill points: 80 asked, 50 there, so 20 becomes 70.
  EXPECT_TRUE(Scene->DrainSp(Hero(0), Enemy(1), 100, 80));
  EXPECT_EQ(Enemy(1).Sp, 0);
  EXPECT_EQ(Hero(0).Sp, 70);
  EXPECT_FALSE(Scene->DrainSp(Hero(0), Enemy(1), 100, 80));
}

TEST_F(BattleActionTest, InflictionScalesByRankAndArmour) {
  // Chance 100: a hero of rank A in the guard mail (resists poison 50 %)
  // is poisoned below 50; an enemy of rank B below 80.
  Hero(0).SetEquipmentRaw(esArmour, iGuardMail);
  struct TCase {
    bool OnHero;
    int32_t Draw;
    bool Held;
  } Cases[] = {{true, 49, true}, {true, 50, false}, {false, 79, true}, {false, 80, false}};
  for (const TCase &C : Cases) {
    TVekgUnitItem &T = C.OnHero ? static_cast<TVekgUnitItem &>(Hero(0)) : Enemy(0);
    // A condition still held from the case before would count as a success without a draw and hide
    // the chance under test.
    T.RemoveCondition(cPoison);
    SeedWhere([&](TDrawOracle &O) { return O.Next(100) == C.Draw; });
    EXPECT_EQ(Scene->InflictCondition(T, cPoison, 100), C.Held) << C.OnHero << " " << C.Draw;
    EXPECT_EQ(T.HoldsCondition(cPoison), C.Held);
  }
  // Held already: a success without a draw.
  Enemy(0).AddCondition(cPoison);
  // A draw of 99 would fail against the enemy's 80, and an unchanged RandSeed shows that no draw
  // was made.
  const uint32_t Seed = SeedWhere([](TDrawOracle &O) { return O.Next(100) == 99; });
  EXPECT_TRUE(Scene->InflictCondition(Enemy(0), cPoison, 100));
  EXPECT_EQ(RandSeed, Seed);
  // Death on an enemy fells it.
  SeedWhere([](TDrawOracle &O) { return O.Next(100) == 0; });
  EXPECT_TRUE(Scene->InflictCondition(Enemy(1), cDeath, 100));
  EXPECT_EQ(Enemy(1).Hp, 0);
  EXPECT_EQ(Enemy(1).DeathFadeTimer, DeathFadeFrames);
}

TEST_F(BattleActionTest, CureNeedsTheConditionAndFailsUnderArmourThatKeepsIt) {
  EXPECT_FALSE(Scene->CureCondition(Hero(0), cPoison, 100));
  Hero(0).AddCondition(cPoison);
  EXPECT_TRUE(Scene->CureCondition(Hero(0), cPoison, 100));
  EXPECT_FALSE(Hero(0).HoldsCondition(cPoison));
  Hero(1).SetEquipmentRaw(esAccessory, iBlindRing);
  Hero(1).AddCondition(cBlind);
  // The ring holds the blindness in place, so the cure fails even at chance 100.
  EXPECT_FALSE(Scene->CureCondition(Hero(1), cBlind, 100));
  EXPECT_TRUE(Hero(1).HoldsCondition(cBlind));
}

// The shift stays within -1 and 1. From -1 it takes two strengthening steps, through 0, to reach
// 1, and a step past either end reports failure.
TEST_F(BattleActionTest, AttributeShiftsGoOneStepEachWay) {
  EXPECT_TRUE(Scene->WeakenAttribute(Enemy(0), aBlade, 100));
  EXPECT_EQ(Enemy(0).AttributeShift(aBlade), -1);
  EXPECT_FALSE(Scene->WeakenAttribute(Enemy(0), aBlade, 100));
  EXPECT_TRUE(Scene->StrengthenAttribute(Enemy(0), aBlade, 100));
  EXPECT_TRUE(Scene->StrengthenAttribute(Enemy(0), aBlade, 100));
  EXPECT_EQ(Enemy(0).AttributeShift(aBlade), 1);
  EXPECT_FALSE(Scene->StrengthenAttribute(Enemy(0), aBlade, 100));
}

TEST_F(BattleActionTest, HeroBasicActionsSetTheirPoses) {
  struct TCase {
    uint8_t Type;
    uint8_t State;
  } Cases[] = {{2, 10}, {7, 17}, {8, 11}};
  for (const TCase &C : Cases) {
    TVekgPlayerItem &H = Hero(0);
    H.State = 0;
    H.RequestedRow = 0;
    H.Action->Kind = akBasic;
    H.Action->BasicType = C.Type;
    Scene->BasicAction(H);
    EXPECT_EQ(H.State, C.State) << int(C.Type);
    // A row change, type 8, shows up here as a request: from row 0 the hero asks for row 1.
    EXPECT_EQ(H.RequestedRow, C.Type == 8 ? 1 : 0);
  }
}

TEST_F(BattleActionTest, ChargeUpMarksTheNextStrike) {
  Enemy(0).Action->Kind = akBasic;
  Enemy(0).Action->BasicType = 4;
  Scene->BasicAction(Enemy(0));
  EXPECT_TRUE(Enemy(0).Charged);
}

TEST_F(BattleActionTest, SelfDestructHitsEveryLivingHero) {
  // Attack 40 against defence 40 div 2: 20, v = 8, so 16 + draw(9).
  Hero(1).AddCondition(cDeath);
  const uint32_t Seed = SeedWhere([](TDrawOracle &) { return true; });
  // The oracle starts from the same seed as the generator and reads the draw ahead without using
  // it up, so the damage, 16 to 24, can be foretold exactly.
  TDrawOracle O(Seed);
  const int32_t R = O.Next(9);
  Scene->SelfDestruct(Enemy(0));
  EXPECT_FALSE(Enemy(0).Present);
  EXPECT_EQ(Enemy(0).SelfDestructTimer, SelfDestructFrames);
  EXPECT_EQ(HeroMaxHp - Hero(0).Hp, 16 + R);
  EXPECT_EQ(Hero(1).Hp, 0);
}

TEST_F(BattleActionTest, EnemyFleesExceptInASurround) {
  for (int32_t C : {bcNormal, bcSurround}) {
    BuildTroop({mSlime});
    Scene->Condition = C;
    Enemy(0).Action->Kind = akBasic;
    Enemy(0).Action->BasicType = 6;
    Scene->BasicAction(Enemy(0));
    EXPECT_EQ(Enemy(0).Present, C == bcSurround);
    EXPECT_EQ(Enemy(0).DeathFadeTimer, C == bcSurround ? 0 : DeathFadeFrames);
    // Type 7 is what a failed escape turns the action into, for enemies and heroes alike.
    EXPECT_EQ(Enemy(0).Action->BasicType, C == bcSurround ? 7 : 6);
  }
}

TEST_F(BattleActionTest, HeroEscapeChanceRisesByTenAfterEachFailure) {
  // From 20: draws 25 and 35 fail (the chance becomes 30, then 40), 39 succeeds.
  struct TStep {
    int32_t Draw;
    bool Escapes;
    int32_t ChanceAfter;
  } Steps[] = {{25, false, 30}, {35, false, 40}, {39, true, 40}};
  // Set once, outside the loop, because the steps build on the chance the failure before them left
  // behind.
  Scene->EscapeChance = 20;
  for (const TStep &S : Steps) {
    TVekgPlayerItem &H = Hero(0);
    H.Action->Kind = akBasic;
    // A failure has changed the type to 7, so the escape must be chosen again for the next step.
    H.Action->BasicType = 6;
    H.State = 0;
    SeedWhere([&](TDrawOracle &O) { return O.Next(100) == S.Draw; });
    Scene->EscapeAction(H);
    EXPECT_EQ(Scene->EscapeChance, S.ChanceAfter) << S.Draw;
    if (S.Escapes) {
      EXPECT_EQ(Hero(0).Action->Kind, akNone);
      EXPECT_EQ(Hero(1).Action->Kind, akNone);
    } else {
      EXPECT_EQ(H.Action->BasicType, 7);
      EXPECT_EQ(H.State, 15);
    }
  }
}

TEST_F(BattleActionTest, FirstStrikeEscapeAlwaysSucceeds) {
  Scene->EscapeChance = 0;
  Scene->FirstStrike = true;
  // Gives the second hero an action to lose, since a successful escape clears the whole party's,
  // not just the runner's.
  Hero(1).Action->Kind = akBasic;
  // With a chance of 0 and a draw of 99 the ordinary roll could not succeed, so the escape rests
  // on the first strike alone.
  SeedWhere([](TDrawOracle &O) { return O.Next(100) == 99; });
  EXPECT_TRUE(Scene->TryPartyEscape());
  EXPECT_EQ(Hero(1).Action->Kind, akNone);
}

} // namespace
} // namespace fbw::test::battle
