// Strikes in battle: the miss chance with its agility, evasion and row
// terms, the critical roll, charged strikes, the variance of the damage,
// the weapon's conditions, and retargeting of a fallen single target.
#include <set>

#include "tests/scenes/BattleActionFixture.h"

namespace fbw::test::battle {
namespace {

bool Missed(const TVekgUnitItem &T, int32_t HpBefore) { return T.Hp == HpBefore && T.PopupTimer == 223; }

// A seed whose first draw below 10000 is D.
uint32_t FirstDraw(int32_t Low, int32_t High) {
  return SeedWhere([&](TDrawOracle &O) {
    const int32_t D = O.Next(10000);
    return D >= Low && D < High;
  });
}

struct TMissCase {
  const char *What;
  int32_t Condition;
  int32_t TargetRow;
  int32_t TargetAgility; // the hero's agility against the enemy's 50
  bool Blind;            // the attacker's hit rate halves
  bool GuardMail;        // the target raises evasion
  double Miss;           // percent
};

void PrintTo(const TMissCase &C, std::ostream *Os) { *Os << C.What; }

class StrikeMissTest : public BattleActionTest, public ::testing::WithParamInterface<TMissCase> {};

// An enemy of hit rate 90 strikes hero 0. The draw just below the miss
// chance x 100 misses, the draw at it hits.
TEST_P(StrikeMissTest, MissChanceFollowsAgilityEvasionAndRow) {
  const TMissCase &C = GetParam();
  Scene->Condition = C.Condition;
  auto Prepare = [&] {
    TVekgPlayerItem &H = Hero(0);
    H.FullRecovery();
    H.Row = C.TargetRow;
    H.AgilityMod = C.TargetAgility - 50;
    H.SetEquipmentRaw(esArmour, C.GuardMail ? iGuardMail : 0);
    if (C.Blind)
      Enemy(0).AddCondition(cBlind);
  };
  const int32_t Edge = static_cast<int32_t>(C.Miss * 100);
  Prepare();
  FirstDraw(Edge - 20, Edge);
  Scene->Strike(Enemy(0), Hero(0));
  EXPECT_TRUE(Missed(Hero(0), HeroMaxHp)) << C.What << ": a draw below " << Edge << " misses";
  Prepare();
  FirstDraw(Edge, Edge + 20);
  Scene->Strike(Enemy(0), Hero(0));
  EXPECT_LT(Hero(0).Hp, HeroMaxHp) << C.What << ": a draw of " << Edge << " or more hits";
}

INSTANTIATE_TEST_SUITE_P(
    Table, StrikeMissTest,
    ::testing::Values(TMissCase{"equal agility", bcNormal, 0, 50, false, false, 10},
                      TMissCase{"target twice as quick", bcNormal, 0, 100, false, false, 15},
                      TMissCase{"target half as quick", bcNormal, 0, 25, false, false, 7.5},
                      TMissCase{"back row, normal battle", bcNormal, 1, 50, false, false, 35},
                      TMissCase{"back row, initiative", bcInitiative, 1, 50, false, false, 35},
                      TMissCase{"front row, back attack", bcBackAttack, 0, 50, false, false, 35},
                      TMissCase{"back row, back attack", bcBackAttack, 1, 50, false, false, 10},
                      TMissCase{"surround", bcSurround, 0, 50, false, false, 35},
                      TMissCase{"back row, pincer", bcPincer, 1, 50, false, false, 10},
                      TMissCase{"target raises evasion", bcNormal, 0, 50, false, true, 35},
                      TMissCase{"blind attacker: 100 - 90 x 50 div 100", bcNormal, 0, 50, true, false, 55}));

TEST_F(BattleActionTest, TargetThatCannotActIsNeverMissed) {
  Hero(0).AddCondition(cSleep);
  FirstDraw(0, 1);
  Scene->Strike(Enemy(0), Hero(0));
  EXPECT_LT(Hero(0).Hp, HeroMaxHp);
}

TEST_F(BattleActionTest, TargetThatAvoidsAttacksIsMissedWithoutADraw) {
  Hero(0).AddCondition(cBlink);
  const uint32_t Seed = FirstDraw(5000, 10000);
  Scene->Strike(Enemy(0), Hero(0));
  EXPECT_TRUE(Missed(Hero(0), HeroMaxHp));
  EXPECT_EQ(RandSeed, Seed);
}

TEST_F(BattleActionTest, WeaponThatIgnoresEvasionSkipsAgilityAndRow) {
  // Hero 0's hand strike with hit rate 80 on a quicker slime in a back
  // attack: the miss chance stays 100 - 80 = 20.
  Hero(0).SetEquipmentRaw(esWeapon, iSharpEye);
  Enemy(0).BattleAgilityMod = 50;
  Scene->Condition = bcBackAttack;
  FirstDraw(1980, 2000);
  Scene->HandStrike(Hero(0), Enemy(0));
  EXPECT_TRUE(Missed(Enemy(0), 300));
  FirstDraw(2000, 2020);
  Scene->HandStrike(Hero(0), Enemy(0));
  EXPECT_LT(Enemy(0).Hp, 300);
}

// Enemies get no row term from Strike; a hero's hand strike gives it to
// them in back attacks and surround battles.
struct TRowCase {
  int32_t Condition;
  bool Hand;
  double Miss;
};

class EnemyRowTest : public BattleActionTest, public ::testing::WithParamInterface<TRowCase> {};

TEST_P(EnemyRowTest, EnemyRowTermOnlyAgainstHandStrikes) {
  const TRowCase &C = GetParam();
  Scene->Condition = C.Condition;
  const int32_t Edge = static_cast<int32_t>(C.Miss * 100);
  FirstDraw(Edge - 20, Edge);
  C.Hand ? Scene->HandStrike(Hero(0), Enemy(0)) : Scene->Strike(Hero(0), Enemy(0));
  EXPECT_TRUE(Missed(Enemy(0), 300));
  const int32_t Hp = Enemy(0).Hp;
  FirstDraw(Edge, Edge + 20);
  C.Hand ? Scene->HandStrike(Hero(0), Enemy(0)) : Scene->Strike(Hero(0), Enemy(0));
  EXPECT_LT(Enemy(0).Hp, Hp);
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyRowTest,
                         ::testing::Values(TRowCase{bcNormal, false, 10}, TRowCase{bcBackAttack, false, 10},
                                           TRowCase{bcSurround, false, 10}, TRowCase{bcNormal, true, 10},
                                           TRowCase{bcInitiative, true, 10}, TRowCase{bcBackAttack, true, 35},
                                           TRowCase{bcSurround, true, 35}, TRowCase{bcPincer, true, 10}));

// Draws of a strike on a hero by an enemy: miss, critical, variance, the
// damage roll, the break roll.
struct TStrikeDraws {
  int32_t Miss, Critical, Variance;
};

TStrikeDraws PredictStrike(uint32_t Seed, int32_t VarianceBound) {
  TDrawOracle O(Seed);
  TStrikeDraws D{};
  D.Miss = O.Next(10000);
  D.Critical = O.Next(10000);
  D.Variance = O.Next(VarianceBound);
  return D;
}

TEST_F(BattleActionTest, DamageTenVariesFromEightToTwelve) {
  // The slime's damage base on hero 0 is 10: v = 4, damage 10 + draw(5) - 2.
  std::set<int32_t> Seen;
  for (uint32_t Seed = 1; Seed < 400 && Seen.size() < 5; ++Seed) {
    const TStrikeDraws D = PredictStrike(Seed, 5);
    if (D.Miss < 1000)
      continue;
    Hero(0).FullRecovery();
    Randomize(Seed);
    Scene->Strike(Enemy(0), Hero(0));
    const int32_t Damage = HeroMaxHp - Hero(0).Hp;
    EXPECT_EQ(Damage, 8 + D.Variance) << "seed " << Seed;
    Seen.insert(Damage);
  }
  EXPECT_EQ(Seen, (std::set<int32_t>{8, 9, 10, 11, 12}));
}

TEST_F(BattleActionTest, ChargedStrikeDoublesOnceAndCriticalTriples) {
  // Charged: 20, v = 8. Critical (the rogue, 25 %): 30, v = 12, and the charge goes too.
  struct TCase {
    int32_t Attacker;
    bool Charged;
    bool WantCritical;
    int32_t Base, Bound;
  } Cases[] = {{0, true, false, 20, 9}, {1, false, true, 30, 13}, {1, true, true, 30, 13}, {1, true, false, 20, 9}};
  for (const TCase &C : Cases) {
    const uint32_t Seed = SeedWhere([&](TDrawOracle &O) {
      return O.Next(10000) >= 1000 && (O.Next(10000) < 2500) == C.WantCritical;
    });
    const TStrikeDraws D = PredictStrike(Seed, C.Bound);
    Hero(0).FullRecovery();
    VekgScreen->Flash(0, 0, 0, 0, 0, 0);
    Enemy(C.Attacker).Charged = C.Charged;
    Randomize(Seed);
    Scene->Strike(Enemy(C.Attacker), Hero(0));
    EXPECT_EQ(HeroMaxHp - Hero(0).Hp, C.Base + D.Variance - (C.Bound - 1) / 2);
    EXPECT_FALSE(Enemy(C.Attacker).Charged);
    EXPECT_EQ(VekgScreen->FlashRed == 28 && VekgScreen->FlashFrames == 8, C.WantCritical);
  }
  // The next strike of the slime is plain again: 10 + draw(5) - 2.
  const uint32_t Seed = SeedWhere([](TDrawOracle &O) { return O.Next(10000) >= 1000; });
  const TStrikeDraws D = PredictStrike(Seed, 5);
  Hero(0).FullRecovery();
  Scene->Strike(Enemy(0), Hero(0));
  EXPECT_EQ(HeroMaxHp - Hero(0).Hp, 8 + D.Variance);
}

TEST_F(BattleActionTest, NoCriticalOnGuardedTargetOrOwnSide) {
  // The rogue's critical draw of 0 would always succeed.
  auto Seed = [] { return SeedWhere([](TDrawOracle &O) { return O.Next(10000) >= 4000 && O.Next(10000) == 0; }); };
  Hero(0).SetEquipmentRaw(esArmour, iGuardMail);
  uint32_t S = Seed();
  TStrikeDraws D = PredictStrike(S, 5);
  Scene->Strike(Enemy(1), Hero(0));
  EXPECT_EQ(HeroMaxHp - Hero(0).Hp, 8 + D.Variance);
  // The rogue on the slime beside it: damage base 40 div 2 - 40 div 4 = 10.
  S = Seed();
  D = PredictStrike(S, 5);
  Scene->Strike(Enemy(1), Enemy(0));
  EXPECT_EQ(300 - Enemy(0).Hp, 8 + D.Variance);
}

TEST_F(BattleActionTest, HugeDamageStopsAtTheCapInsteadOfWrapping) {
  // A hero with a blade-attribute weapon whose rate is 2000000000 % lands a
  // critical: the damage base is at the 32-bit limit and tripled.
  Hero(0).SetEquipmentRaw(esWeapon, iGiantCleaver);
  DbHeroes->GetById(Hero(0).Id)->CriticalHits = true;
  DbHeroes->GetById(Hero(0).Id)->CriticalRate = 1;
  BuildTroop({mGiant});
  SeedWhere([](TDrawOracle &O) { return O.Next(10000) >= 1000; });
  Scene->Strike(Hero(0), Enemy(0));
  EXPECT_EQ(Enemy(0).Hp, 99999 - 9999);
}

TEST_F(BattleActionTest, WeaponConditionsAreInflictedOrCured) {
  // The sword poisons at 40 x the slime's rank-B rate of 80 % = 32; the cure blade cures at 70.
  struct TCase {
    int32_t Weapon;
    bool Held;
    int32_t Draw;
    bool HeldAfter;
  } Cases[] = {{iSword, false, 31, true}, {iSword, false, 32, false}, {iCureBlade, true, 69, false},
               {iCureBlade, true, 70, true}};
  for (const TCase &C : Cases) {
    BuildTroop({mSlime});
    if (C.Held)
      Enemy(0).AddCondition(cPoison);
    Hero(0).SetEquipmentRaw(esWeapon, C.Weapon);
    // Miss, critical, variance, damage roll, break roll, then the condition roll.
    SeedWhere([&](TDrawOracle &O) {
      if (O.Next(10000) < 1000)
        return false;
      O.Next(10000);
      O.Next(21); // damage 100 div 2 - 40 div 4, x 1.25 from the front row: 50, v = 20
      O.Next(100);
      O.Next(10);
      if (C.Held)
        O.Next(100); // the break roll of the held poison (chance 0)
      return O.Next(100) == C.Draw;
    });
    Scene->HandStrike(Hero(0), Enemy(0));
    EXPECT_EQ(Enemy(0).HoldsCondition(cPoison), C.HeldAfter) << C.Weapon << " draw " << C.Draw;
  }
}

TEST_F(BattleActionTest, RetargetMovesToTheFirstLivingBattler) {
  struct TCase {
    uint8_t Kind;
    int32_t Index;
    std::vector<int32_t> Dead;
    bool Alive;
    int32_t NewIndex;
  } Cases[] = {
      {atOneEnemy, 0, {0}, true, 1},     {atOneEnemy, 2, {0, 2}, true, 1},  {atOneEnemy, 1, {0, 1, 2}, false, 1},
      {atOneEnemy, 7, {}, true, 0},      {atOneHero, 1, {1}, true, 0},      {atOneHero, 0, {0, 1}, false, 0},
      {atAllEnemies, 0, {0, 1, 2}, true, 0},
  };
  for (const TCase &C : Cases) {
    BuildTroop({mSlime, mRogue, mSlime});
    for (int32_t I = 0; I < 2; ++I)
      Hero(I).FullRecovery();
    for (int32_t D : C.Dead)
      C.Kind == atOneHero ? Hero(D).AddCondition(cDeath) : Enemy(D).AddCondition(cDeath);
    TVekgUnitActItem &A = *Enemy(0).Action;
    A.TargetKind = C.Kind;
    A.TargetIndex = C.Index;
    EXPECT_EQ(Scene->RetargetIfDead(Enemy(0)), C.Alive);
    EXPECT_EQ(A.TargetIndex, C.NewIndex);
  }
}

TEST_F(BattleActionTest, EmptyTroopGivesNoTarget) {
  VekgMonster->Clear();
  TVekgUnitActItem &A = *Hero(0).Action;
  A.Kind = akBasic;
  A.BasicType = 0;
  A.TargetKind = atOneEnemy;
  A.TargetIndex = 0;
  EXPECT_FALSE(Scene->RetargetIfDead(Hero(0)));
  Scene->Attack(Hero(0));
  EXPECT_EQ(Hero(0).State, 0);
  A.TargetKind = atAllEnemies;
  Scene->Attack(Hero(0));
  EXPECT_EQ(Hero(0).State, 12);
}

} // namespace
} // namespace fbw::test::battle

namespace fbw::test::battle {
namespace {

// How a hero sets out on an attack or skill: the movement kind and
// afterimage from the weapon's or skill's data for the hero, the turn
// towards a single enemy target and the place it moves to.
struct TMoveCase {
  const char *What;
  int32_t Slot0, Slot1; // weapons
  int32_t Skill;        // 0: an attack
  int32_t DataMove;     // the movement kind in the weapon's or skill's data for hero 1
  uint8_t Target;
  int32_t EnemyX;
  int32_t Facing;
  int32_t Move, Trail, FacingAfter, TargetX, TargetY, HitCount;
};

void PrintTo(const TMoveCase &C, std::ostream *Os) { *Os << C.What; }

class HeroMovementTest : public BattleActionTest, public ::testing::WithParamInterface<TMoveCase> {};

TEST_P(HeroMovementTest, MovementFollowsTheDataAndTheTarget) {
  const TMoveCase &C = GetParam();
  TVekgPlayerItem &H = Hero(0); // home (240, 100)
  TVekCBAData &Data = C.Skill ? DbSkills->GetById(C.Skill)->BattlerAnimations
                              : DbItems->GetById(C.Slot0 ? C.Slot0 : iSword)->BattlerAnimations;
  Data.GetOrCreate(H.Id)->MoveKind = C.DataMove;
  Data.GetOrCreate(H.Id)->Afterimage = 1;
  H.SetEquipmentRaw(esWeapon, C.Slot0);
  H.SetEquipmentRaw(esShield, C.Slot1);
  H.Facing = C.Facing;
  H.HitCount = 5;
  H.TargetX = H.TargetY = -1;
  Enemy(0).X = C.EnemyX;
  Enemy(0).Y = 130;
  Enemy(0).Sheet->SetSize(64, 48);
  TVekgUnitActItem &A = *H.Action;
  A.Kind = C.Skill ? akSkill : akBasic;
  A.BasicType = 0;
  A.SkillId = C.Skill;
  A.TargetKind = C.Target;
  A.TargetIndex = 0;
  HoldSprites();
  if (C.Skill)
    Scene->SkillAction(H);
  else
    Scene->Attack(H);
  EXPECT_EQ(H.State, 12);
  EXPECT_EQ(H.PoseTimer, 0);
  EXPECT_EQ(H.MoveKind, C.Move);
  EXPECT_EQ(H.TrailShown, C.Trail);
  EXPECT_EQ(H.Facing, C.FacingAfter);
  EXPECT_EQ(H.TargetX, C.TargetX);
  EXPECT_EQ(H.TargetY, C.TargetY);
  EXPECT_EQ(H.HitCount, C.HitCount);
  EXPECT_EQ(H.TrailX1, 240);
  EXPECT_EQ(H.TrailX3, 240);
  EXPECT_EQ(H.TrailY2, 100);
}

// A target enemy at x 40 with a 64-pixel picture: w = 32.
INSTANTIATE_TEST_SUITE_P(
    Table, HeroMovementTest,
    ::testing::Values(
        TMoveCase{"step forward facing left", iSword, 0, 0, 1, atOneEnemy, 40, 0, 1, 1, 0, 216, 100, 5},
        TMoveCase{"jump forward after turning right", iSword, 0, 0, 2, atOneEnemy, 300, 0, 2, 1, 1, 264, 100, 5},
        TMoveCase{"run to the enemy's near side", iSword, 0, 0, 3, atOneEnemy, 40, 0, 3, 1, 0, 72, 130, 5},
        TMoveCase{"turning left to run", iSword, 0, 0, 3, atOneEnemy, 40, 1, 3, 1, 0, 72, 130, 5},
        TMoveCase{"run against all enemies stays home", iSword, 0, 0, 3, atAllEnemies, 40, 0, 0, 1, 0, -1, -1, 5},
        TMoveCase{"the second hand's weapon", 0, iSword, 0, 1, atOneEnemy, 40, 0, 1, 1, 0, 216, 100, 5},
        TMoveCase{"no weapon strikes in place", 0, 0, 0, 1, atOneEnemy, 40, 0, 0, 0, 0, 72, -1, 1},
        TMoveCase{"a one-enemy skill may run", iSword, 0, sFire, 3, atOneEnemy, 40, 0, 3, 1, 0, 72, 130, 1},
        TMoveCase{"an all-enemy skill may not", iSword, 0, sStorm, 3, atOneEnemy, 40, 0, 0, 1, 0, 72, -1, 1},
        TMoveCase{"an ally skill steps", iSword, 0, sHeal, 2, atOneHero, 40, 0, 2, 1, 0, 216, 100, 1}));

} // namespace
} // namespace fbw::test::battle

namespace fbw::test::battle {
namespace {

TEST_F(BattleActionTest, DoubleAttackStrikesTwiceUnlessTheActionIsDone) {
  // A sleeping hero (here without waking on damage) is never missed; each strike does 8 to 12.
  DbStates->GetById(cSleep)->DamageRecovery = 0;
  struct TCase {
    uint8_t Kind;
    int32_t Low, High;
  } Cases[] = {{akBasic, 16, 24}, {akNone, 8, 12}};
  for (const TCase &C : Cases) {
    Hero(0).FullRecovery();
    Hero(0).AddCondition(cSleep);
    TVekgUnitActItem &A = *Enemy(0).Action;
    A.Kind = C.Kind;
    A.BasicType = 1;
    A.TargetKind = atOneHero;
    A.TargetIndex = 0;
    Scene->StrikeTarget(Enemy(0), Hero(0));
    EXPECT_GE(HeroMaxHp - Hero(0).Hp, C.Low);
    EXPECT_LE(HeroMaxHp - Hero(0).Hp, C.High);
  }
}

} // namespace
} // namespace fbw::test::battle
