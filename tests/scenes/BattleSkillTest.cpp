// Skills and items in battle: an enemy's skill and its cost, reflection
// back onto the caster's side, a hero's skill called back by its sprite,
// revival, conditions cured or inflicted by the reverse flag, drain,
// evasion of skills, and medicine, switch and skill items.
#include "tests/scenes/BattleActionFixture.h"

namespace fbw::test::battle {
namespace {

// Sets up one action on a battler and runs the scene's skill and item steps on it, checking hit
// points, skill points, conditions and switches afterwards. An enemy's skill is carried through
// within one call. A hero's is split: SkillAction only sets the hero moving, then
// PlaySkillAnimation, PlayReflectedAnimation and ApplySkillToTargets follow in that order. The
// battler's Action carries the choice between these steps, and some of them write back to it.
// Where chance matters, SeedWhere picks a seed whose draw has the wanted value, so both sides of a
// limit can be tested.
void Aim(TVekgUnitItem &B, uint8_t Kind, int32_t SkillId, uint8_t Target, int32_t Index) {
  B.Action->Kind = Kind;
  B.Action->SkillId = SkillId;
  B.Action->TargetKind = Target;
  B.Action->TargetIndex = Index;
}

// The target index is 1 in both rows, but only Fire uses it: Storm takes 40 from each hero. Both
// skills cost 10 here, Storm because 20 % of 50 SP is also 10.
TEST_F(BattleActionTest, EnemySkillPaysItsCostAndHits) {
  struct TCase {
    int32_t Skill;
    uint8_t Target;
    int32_t SpAfter;  // 50 SP: Fire costs 10, Storm 20 % of 50
    int32_t HpAfter0, HpAfter1;
  } Cases[] = {{sFire, atOneHero, 40, HeroMaxHp, HeroMaxHp - 60}, {sStorm, atAllHeroes, 40, HeroMaxHp - 40, HeroMaxHp - 40}};
  for (const TCase &C : Cases) {
    // A new troop for each row gives the enemy its 50 SP back; otherwise the second row would
    // start from 40.
    BuildTroop({mSlime});
    Hero(0).FullRecovery();
    Hero(1).FullRecovery();
    Aim(Enemy(0), akSkill, C.Skill, C.Target, 1);
    Scene->SkillAction(Enemy(0));
    EXPECT_EQ(Enemy(0).Sp, C.SpAfter) << C.Skill;
    EXPECT_EQ(Hero(0).Hp, C.HpAfter0) << C.Skill;
    EXPECT_EQ(Hero(1).Hp, C.HpAfter1) << C.Skill;
    EXPECT_EQ(Enemy(0).ActionCategory, 1);
  }
}

// One reflecting hero is enough to turn an all-party skill away from the whole party: the hero
// without the condition is not hurt either.
TEST_F(BattleActionTest, EnemySkillOnAReflectingHeroTurnsOnItsOwnSide) {
  // A single-target skill hits the caster; an all-party skill the whole troop.
  Hero(1).AddCondition(cReflect);
  Aim(Enemy(0), akSkill, sFire, atOneHero, 1);
  Scene->PerformSkill(Enemy(0));
  EXPECT_EQ(Hero(1).Hp, HeroMaxHp);
  EXPECT_EQ(Enemy(0).Hp, 300 - 60);
  EXPECT_EQ(Enemy(1).Hp, 300);
  EXPECT_EQ(Scene->Reflector, &Enemy(0));
  EXPECT_EQ(Scene->ReflectTarget, atOneEnemy);

  Aim(Enemy(1), akSkill, sStorm, atAllHeroes, 1);
  Scene->PerformSkill(Enemy(1));
  EXPECT_EQ(Hero(0).Hp, HeroMaxHp);
  EXPECT_EQ(Hero(1).Hp, HeroMaxHp);
  // The damage adds up over both casts: 60 from its own Fire, then 40 from the Storm cast by enemy
  // 1, which leaves 200.
  EXPECT_EQ(Enemy(0).Hp, 300 - 60 - 40);
  EXPECT_EQ(Enemy(1).Hp, 300 - 40);
  EXPECT_EQ(Enemy(2).Hp, 300 - 40);
  EXPECT_EQ(Scene->ReflectTarget, atAllEnemies);

  // Without reflection the target takes it.
  Hero(1).RemoveCondition(cReflect);
  Aim(Enemy(2), akSkill, sFire, atOneHero, 1);
  Scene->PerformSkill(Enemy(2));
  // Reflector still pointed at a caster after the previous skill; a skill that is not reflected
  // has to clear it.
  EXPECT_EQ(Scene->Reflector, nullptr);
  EXPECT_EQ(Hero(1).Hp, HeroMaxHp - 60);
}

// The skill is first shown on the enemy, and only the second step turns it round.
// PlaySkillAnimation leaves ReflectPending set; PlayReflectedAnimation consumes it, changes the
// target to the caster and returns true. The damage must come after that, or it would still fall
// on the enemy.
TEST_F(BattleActionTest, HeroSkillReflectedByAnEnemyHitsThatHero) {
  Enemy(1).AddCondition(cReflect);
  Aim(Hero(1), akSkill, sFire, atOneEnemy, 1);
  Scene->PlaySkillAnimation(Hero(1));
  EXPECT_TRUE(Scene->ReflectPending);
  EXPECT_EQ(VekgMonster->AnimationTarget, 1);
  EXPECT_TRUE(Scene->PlayReflectedAnimation(Hero(1)));
  EXPECT_FALSE(Scene->ReflectPending);
  EXPECT_EQ(Scene->ReflectTarget, atOneHero);
  // Shown on the caster, at its party index.
  EXPECT_EQ(VekgPlayer->AnimationTarget, 1);
  EXPECT_EQ(VekgPlayer->AnimationId, 2);
  Scene->ApplySkillToTargets(Hero(1));
  EXPECT_EQ(Hero(1).Hp, HeroMaxHp - 60);
  EXPECT_EQ(Enemy(1).Hp, 300);
  // Asked again, nothing is pending any more.
  EXPECT_FALSE(Scene->PlayReflectedAnimation(Hero(1)));
}

TEST_F(BattleActionTest, HeroSkillWithoutReflectionReachesItsTargets) {
  Aim(Hero(0), akSkill, sStorm, atAllEnemies, 0);
  Scene->PlaySkillAnimation(Hero(0));
  // An animation target of -1 stands for the whole troop rather than one enemy.
  EXPECT_EQ(VekgMonster->AnimationTarget, -1);
  EXPECT_FALSE(Scene->PlayReflectedAnimation(Hero(0)));
  Scene->ApplySkillToTargets(Hero(0));
  for (int32_t I = 0; I < 3; ++I)
    EXPECT_EQ(Enemy(I).Hp, 300 - 40);
  // A fallen single target moves to the next living enemy.
  Enemy(0).AddCondition(cDeath);
  Aim(Hero(0), akSkill, sFire, atOneEnemy, 0);
  Scene->ApplySkillToTargets(Hero(0));
  // The new target is written back into the action, so later steps that read TargetIndex see the
  // enemy that was really hit.
  EXPECT_EQ(Hero(0).Action->TargetIndex, 1);
  EXPECT_EQ(Enemy(1).Hp, 300 - 40 - 60);
}

// With the sprites held, SkillAction on a hero goes no further than the start of the movement. No
// skill points are paid and no damage is done yet, unlike an enemy's skill, which does both in the
// same call.
TEST_F(BattleActionTest, HeroSkillStartsTheHeroMoving) {
  Aim(Hero(0), akSkill, sFire, atOneEnemy, 2);
  Hero(0).Sp = 30;
  HoldSprites();
  Scene->SkillAction(Hero(0));
  EXPECT_EQ(Hero(0).State, 12);
  EXPECT_EQ(Hero(0).HitCount, 1);
  EXPECT_EQ(Hero(0).Sp, 30);
  EXPECT_EQ(Enemy(2).Hp, 300);
}

// Revival itself gives 1 HP, and the skill then fills up to its amount instead of adding to it:
// Raise ends at 20 % of 500 = 100, not 101.
TEST_F(BattleActionTest, RevivalRestoresByTheHpEffectOrAPercentage) {
  // Life: the 50 HP of its power; Raise: 20 % of 500 (1 HP of the revival, then 99 more).
  struct TCase {
    int32_t Skill;
    int32_t Hp;
  } Cases[] = {{sLife, 50}, {sRaise, 100}};
  for (const TCase &C : Cases) {
    // Full recovery before the fall keeps the HP restored in one row out of the next.
    Hero(1).FullRecovery();
    Hero(1).AddCondition(cDeath);
    Aim(Hero(0), akSkill, C.Skill, atOneHero, 1);
    Scene->ApplySkillToTargets(Hero(0));
    EXPECT_FALSE(Hero(1).HoldsCondition(cDeath)) << C.Skill;
    EXPECT_EQ(Hero(1).Hp, C.Hp) << C.Skill;
  }
  // Heal does not reach the fallen.
  Hero(1).AddCondition(cDeath);
  Aim(Hero(0), akSkill, sHeal, atOneHero, 1);
  Scene->ApplySkillToTargets(Hero(0));
  EXPECT_EQ(Hero(1).Hp, 0);
}

// Without the flag a skill on an enemy inflicts its conditions and one on a hero cures them; the
// flag swaps the two. Scope 0 is aimed at an enemy here and scope 3 at a hero.
TEST_F(BattleActionTest, ReverseFlagDecidesBetweenCureAndInfliction) {
  // Venom lists poison; its scope and reverse flag are set by each case.
  struct TCase {
    uint8_t Scope;
    int32_t Reverse;
    bool HeldBefore, HeldAfter;
  } Cases[] = {{0, 0, false, true}, {0, 1, true, false}, {3, 0, true, false}, {3, 1, false, true}};
  for (const TCase &C : Cases) {
    TVekSkillItem &S = *DbSkills->GetById(sVenom);
    S.Scope = C.Scope;
    S.ReverseStates = C.Reverse;
    TVekgUnitItem &T = C.Scope == 0 ? static_cast<TVekgUnitItem &>(Enemy(0)) : Hero(1);
    // Poison is removed first, so that HeldBefore alone decides how the target starts.
    T.RemoveCondition(cPoison);
    if (C.HeldBefore)
      T.AddCondition(cPoison);
    Aim(Hero(0), akSkill, sVenom, C.Scope == 0 ? atOneEnemy : atOneHero, C.Scope == 0 ? 0 : 1);
    // A draw of 0 lies below every chance above zero, so the result depends on scope and flag and
    // not on luck.
    SeedWhere([](TDrawOracle &O) { return O.Next(100) == 0; });
    Scene->ApplySkill(Hero(0), T);
    EXPECT_EQ(T.HoldsCondition(cPoison), C.HeldAfter) << int(C.Scope) << " " << C.Reverse;
  }
}

// A draw of 80 is too high for Venom, so nothing changes on the target. The popup timer of 223 is
// the sign of a miss, also used for an evaded skill.
TEST_F(BattleActionTest, SkillWithNoEffectShowsTheMiss) {
  Aim(Hero(0), akSkill, sVenom, atOneEnemy, 0);
  SeedWhere([](TDrawOracle &O) { return O.Next(100) == 80; });
  Scene->ApplySkill(Hero(0), Enemy(0));
  EXPECT_FALSE(Enemy(0).HoldsCondition(cPoison));
  EXPECT_EQ(Enemy(0).PopupTimer, 223);
}

TEST_F(BattleActionTest, AbsorbingSkillsDrainHpAndSp) {
  // The hero starts well below the maximum so that the gain is not cut off: 300 HP plus the 100
  // drained is 400, and 10 SP plus 30 is 40.
  Hero(0).Hp = 300;
  Hero(0).Sp = 10;
  Aim(Hero(0), akSkill, sDrain, atOneEnemy, 0);
  Scene->ApplySkill(Hero(0), Enemy(0));
  EXPECT_EQ(Enemy(0).Hp, 200);
  EXPECT_EQ(Hero(0).Hp, 400);
  Aim(Hero(0), akSkill, sSiphon, atOneEnemy, 0);
  Scene->ApplySkill(Hero(0), Enemy(0));
  EXPECT_EQ(Enemy(0).Sp, 20);
  EXPECT_EQ(Hero(0).Sp, 40);
}

TEST_F(BattleActionTest, SkillsThatCanBeEvadedUseAgility) {
  // A blind user (factor 50): m = 100 - 100 x 50 div 100 = 50, x 1.5 against
  // a target twice as quick: 75, so the skill lands below 25.
  Hero(0).AddCondition(cBlind);
  Enemy(0).BattleAgilityMod = 50;
  Aim(Hero(0), akSkill, sQuake, atOneEnemy, 0);
  SeedWhere([](TDrawOracle &O) { return O.Next(100) == 24; });
  Scene->ApplySkill(Hero(0), Enemy(0));
  EXPECT_EQ(Enemy(0).Hp, 250);
  // Seeded anew before each use, because the previous ApplySkill has used up draws. A draw of 24
  // was the last that lands; 25 is the first that misses, and the enemy stays at 250.
  SeedWhere([](TDrawOracle &O) { return O.Next(100) == 25; });
  Scene->ApplySkill(Hero(0), Enemy(0));
  EXPECT_EQ(Enemy(0).Hp, 250);
  EXPECT_EQ(Enemy(0).PopupTimer, 223);
  // A target that cannot act is always reached.
  Enemy(0).AddCondition(cSleep);
  SeedWhere([](TDrawOracle &O) { return O.Next(100) == 99; });
  Scene->ApplySkill(Hero(0), Enemy(0));
  EXPECT_EQ(Enemy(0).Hp, 200);
}

// The skill has no target at all, yet it passes through the same ApplySkillToTargets, which must
// do its work without any battler to hit.
TEST_F(BattleActionTest, SwitchSkillTurnsItsSwitchOn) {
  Aim(Hero(0), akSkill, sBell, atNone, 0);
  Scene->ApplySkillToTargets(Hero(0));
  EXPECT_EQ(VekgSystem->GetSwitch(9), 1);
}

// The potion adds both parts at once: 100 + 50 + 20 = 170. Phoenix works only on the fallen. The
// antidote asks whether the receiving hero may use it, by hero or by class according to
// UsabilityByClass, and does nothing if not.
TEST_F(BattleActionTest, MedicineHealsRevivesAndCures) {
  struct TCase {
    const char *What;
    int32_t Item;
    int32_t HpBefore;
    bool Poisoned, ByClass;
    int32_t PartyIndex;
    int32_t HpAfter;
    bool PoisonedAfter;
  } Cases[] = {
      {"potion: 10 % of 500 + 20", iPotion, 100, false, false, 1, 170, false},
      {"phoenix on the living", iPhoenix, 400, false, false, 1, 400, false},
      {"phoenix on the fallen: 1, then 29", iPhoenix, 0, false, false, 1, 30, false},
      {"antidote, a hero it allows", iAntidote, 400, true, false, 0, 400, false},
      {"antidote, a hero it refuses", iAntidote, 400, true, false, 1, 400, true},
      {"antidote, usability by class", iAntidote, 400, true, true, 1, 400, false},
  };
  for (const TCase &C : Cases) {
    DbSystem->UsabilityByClass = C.ByClass ? 1 : 0;
    TVekgPlayerItem &T = Hero(C.PartyIndex);
    T.FullRecovery();
    // Zero HP in a row means a fallen hero, made through the death condition and not by writing
    // Hp, since revival acts on the condition.
    if (C.HpBefore == 0)
      T.AddCondition(cDeath);
    else
      T.Hp = C.HpBefore;
    if (C.Poisoned)
      T.AddCondition(cPoison);
    Hero(0).Action->ItemId = C.Item;
    Scene->ApplyMedicine(Hero(0), T);
    EXPECT_EQ(T.Hp, C.HpAfter) << C.What;
    EXPECT_EQ(T.HoldsCondition(cPoison), C.PoisonedAfter) << C.What;
  }
  Hero(1).Sp = 5;
  Hero(0).Action->ItemId = iEther;
  Scene->ApplyMedicine(Hero(0), Hero(1));
  EXPECT_EQ(Hero(1).Sp, 15);
}

// The heal would be 500 x 2000000000 / 100, ten thousand million, which does not fit in 32 bits.
// The result has to stop at the maximum instead of wrapping round to a small or negative amount.
TEST_F(BattleActionTest, MedicineOfAHugePercentageHealsInFull) {
  DbItems->GetById(iPotion)->HpPercent = 2000000000;
  Hero(1).Hp = 100;
  Hero(0).Action->ItemId = iPotion;
  Scene->ApplyMedicine(Hero(0), Hero(1));
  EXPECT_EQ(Hero(1).Hp, HeroMaxHp);
}

// ItemAction takes one piece from the stock, as the potion and the lever show. A potion acts at
// once even with the sprites held, while an item shown as a skill waits for the hero's sprite.
TEST_F(BattleActionTest, ItemActionsSpendTheItemAndTakeEffect) {
  VekgPartyInfo->AddItem(iPotion, 2);
  VekgPartyInfo->AddItem(iLever, 1);
  VekgPartyInfo->AddItem(iWand, 1);
  VekgPartyInfo->AddItem(iOrb, 1);
  Hero(1).Hp = 100;
  TVekgUnitActItem &A = *Hero(0).Action;
  HoldSprites();

  A.Kind = akItem, A.ItemId = iPotion, A.TargetKind = atOneHero, A.TargetIndex = 1;
  Scene->ItemAction(Hero(0));
  EXPECT_EQ(Hero(0).ActionCategory, 2);
  EXPECT_EQ(Hero(0).State, 6);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iPotion), 1);
  EXPECT_EQ(Hero(1).Hp, 170);

  A.Kind = akItem, A.ItemId = iLever, A.TargetKind = atNone;
  Scene->ItemAction(Hero(0));
  EXPECT_EQ(VekgSystem->GetSwitch(7), 1);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iLever), 0);

  // The wand casts Fire at once, without skill points.
  A.Kind = akItem, A.ItemId = iWand, A.TargetKind = atOneEnemy, A.TargetIndex = 0;
  Scene->ItemAction(Hero(0));
  // The item's skill is copied into the action, and the ordinary skill steps then read it from
  // there.
  EXPECT_EQ(A.SkillId, sFire);
  EXPECT_EQ(Enemy(0).Hp, 240);
  EXPECT_EQ(Hero(0).Sp, HeroMaxSp);

  // The orb is shown as the skill: the hero steps out and its sprite casts later.
  A.Kind = akItem, A.ItemId = iOrb, A.TargetKind = atOneEnemy, A.TargetIndex = 1;
  Scene->ItemAction(Hero(0));
  // Category 1 is that of a skill, where the potion gave 2, so from here on the orb follows the
  // skill's path. It still costs no skill points.
  EXPECT_EQ(Hero(0).ActionCategory, 1);
  EXPECT_EQ(Hero(0).State, 12);
  EXPECT_EQ(Enemy(1).Hp, 300);
  EXPECT_EQ(Hero(0).Sp, HeroMaxSp);
}

// The new monster number is taken from the battler's own action. The enemy keeps its place in the
// troop and changes in place, name included.
TEST_F(BattleActionTest, TransformBecomesTheOtherMonster) {
  Enemy(0).Action->TransformId = mRogue;
  Scene->Transform(Enemy(0));
  EXPECT_EQ(Enemy(0).MonsterId, mRogue);
  EXPECT_EQ(Enemy(0).GetName(), "Rogue");
}

// The aimed index 0 no longer exists once the troop is cleared, so each step has to cope with
// finding no target. Nothing may be left pending as a reflection, and the caster must not be hit
// instead.
TEST_F(BattleActionTest, SkillsOnAnEmptyTroopDoNothing) {
  VekgMonster->Clear();
  Aim(Hero(0), akSkill, sStorm, atAllEnemies, 0);
  Scene->PlaySkillAnimation(Hero(0));
  Scene->ApplySkillToTargets(Hero(0));
  Aim(Hero(0), akSkill, sFire, atOneEnemy, 0);
  Scene->PerformSkill(Hero(0));
  EXPECT_FALSE(Scene->PlayReflectedAnimation(Hero(0)));
  EXPECT_EQ(Hero(0).Hp, HeroMaxHp);
}

} // namespace
} // namespace fbw::test::battle
