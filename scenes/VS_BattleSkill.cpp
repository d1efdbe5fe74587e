// Skills, their reflection, an enemy's transformation and items in battle.
// An enemy's skill runs here to its end; a hero's skill is set going here
// and its sprite calls PerformSkill, PlaySkillAnimation,
// PlayReflectedAnimation and ApplySkillToTargets back as it moves. A skill
// that a target turns back by reflection takes effect on the caster's own
// side, with the caster as its user.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Attrib.h"
#include "data/VD_Item.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "data/VD_System.h"
#include "data/VD_Vocabulary.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_BattleActors.h"

namespace fbw {

using namespace battle;

namespace {

// The condition id that Revives looks for in a skill's state list.
constexpr int32_t DeathCondition = 1;

// Amounts are computed in 64 bits and brought back to the 32-bit range here, so 3,000,000,000
// becomes 2,147,483,647 instead of wrapping to a negative number.
int32_t Capped(int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }

// The skill id in the battler's action must name an existing skill, as the result is used without
// a null test. ItemAction therefore writes the item's skill into the action before it starts one.
const TVekSkillItem &ActionSkill(const TVekgUnitItem &B) { return *DbSkills->GetById(B.Action->SkillId); }

int32_t AttributeCount() { return DbAttributes ? DbAttributes->Count() : 0; }

// Scopes 2, 3 and 4 are the user, one ally and the whole party.
bool TargetsAllies(const TVekSkillItem &S) { return S.Scope >= 2 && S.Scope <= 4; }

// An ally skill that lifts death reaches fallen targets too.
bool Revives(const TVekSkillItem &S) { return TargetsAllies(S) && S.GetState(DeathCondition) != 0; }

// Target is a party index, -1 for the whole side, or -2 for the side's screen.
void StartPartyAnimation(int32_t AnimationId, int32_t Mirror, int32_t Target) {
  if (VekgPlayer)
    VekgPlayer->StartBattleAnimation(AnimationId, Mirror != 0, Target);
}

void StartTroopAnimation(int32_t AnimationId, int32_t Mirror, int32_t Target) {
  if (VekgMonster)
    VekgMonster->StartBattleAnimation(AnimationId, Mirror != 0, Target);
}

// A battle animation on the battlers of target kind Kind (the one at
// Index, or the whole side); kind 0 plays on the screen of the user's own side.
void StartAnimationOn(int32_t AnimationId, int32_t Mirror, uint8_t Kind, int32_t Index, bool EnemyUser) {
  switch (Kind) {
  case atOneHero:
  case atAllHeroes:
    StartPartyAnimation(AnimationId, Mirror, Kind == atOneHero ? Index : -1);
    break;
  case atOneEnemy:
  case atAllEnemies:
    StartTroopAnimation(AnimationId, Mirror, Kind == atOneEnemy ? Index : -1);
    break;
  default:
    if (EnemyUser)
      StartTroopAnimation(AnimationId, Mirror, -2);
    else
      StartPartyAnimation(AnimationId, Mirror, -2);
    break;
  }
}

void StartSkillAnimation(const TVekgUnitItem &B, const TVekSkillItem &S, int32_t Mirror) {
  StartAnimationOn(S.BattleAnimation, Mirror, B.Action->TargetKind, B.Action->TargetIndex, B.IsEnemy());
}

void TurnSwitchOn(int32_t SwitchId) {
  if (VekgSystem)
    VekgSystem->SetSwitch(SwitchId, 1);
}

void PlaySkillSound(const TVekSkillItem &S) {
  if (VekgSystem)
    VekgSystem->PlaySound(S.Sound);
}

} // namespace

// Announces the skill. For a hero it prepares the sprite's movement and stops there; for an enemy
// it takes the cost and carries the skill out at once.
void TVekBattleScene::SkillAction(TVekgUnitItem &B) {
  B.ActionCategory = 1;
  const TVekSkillItem &S = ActionSkill(B);
  if (B.IsHero()) {
    TVekgPlayerItem &Hero = static_cast<TVekgPlayerItem &>(B);
    // Reset for each action, so that a skill without an entry for this hero does not inherit the
    // movement or trail of the previous one.
    Hero.MoveKind = 0;
    Hero.TrailShown = 0;
    Hero.HitCount = 1;
    Hero.Ranged = false;
    if (const TVekCBADataItem *E = S.BattlerAnimations.FindById(Hero.Id)) {
      Hero.MoveKind = E->MoveKind;
      Hero.TrailShown = E->Afterimage;
    }
    PrepareHeroMovement(B);
  }
  ShowLine(S.Name, 20, 30);
  // A hero's sprite pays the cost when the skill takes effect.
  if (B.IsHero())
    return;
  // A skill cast through an item costs no SP.
  if (B.Action->Kind != akItem) {
    // With 155 maximum SP and 10 percent the cost is 15, the fraction being dropped. The product
    // is formed in 64 bits before the division.
    const int64_t Cost = S.SpPercentMode != 0 ? int64_t{B.MaxSp()} * S.SpPercent / 100 : int64_t{S.SpCost};
    B.LoseSp(Capped(Cost));
  }
  PerformSkill(B);
}

// Runs a whole skill in one call: target check, animation, reflection, effect and switch. Here
// just an enemy's skill on heroes can be turned back; a hero's skill goes through
// PlayReflectedAnimation for that.
void TVekBattleScene::PerformSkill(TVekgUnitItem &B) {
  const TVekSkillItem &S = ActionSkill(B);
  const TVekgUnitActItem &Act = *B.Action;
  int32_t Mirror = B.AnimationMirror(B.IsHero());
  // If the target has fallen and no other can be taken, the skill ends without animation or
  // effect. A reviving skill skips the check, because a fallen target is what it is meant for.
  if (S.IsNormalType() && !Revives(S) && !RetargetIfDead(B))
    return;
  StartSkillAnimation(B, S, Mirror);
  WaitForPartyAnimation();

  Reflector = nullptr;
  if (B.IsEnemy() && (Act.TargetKind == atOneHero || Act.TargetKind == atAllHeroes)) {
    const TVekgPlayerItem *Member = PartyMember(Act.TargetIndex);
    if (Member && Member->ReflectsMagic()) {
      Reflector = &B;
      Mirror = Member->AnimationMirror(true);
    }
  }
  if (Reflector) {
    // One hero becomes one enemy, the caster itself, and all heroes become all enemies, so a
    // reflected skill keeps its width.
    ReflectTarget = Act.TargetKind == atOneHero ? atOneEnemy : atAllEnemies;
    StartAnimationOn(S.BattleAnimation, Mirror, ReflectTarget, TroopIndexOf(B), true);
    WaitForTroopAnimation();
    ForEachTarget(ReflectTarget, TroopIndexOf(B), [&](TVekgUnitItem &T) { ApplySkill(*Reflector, T); });
  } else {
    ForEachTarget(Act.TargetKind, Act.TargetIndex, [&](TVekgUnitItem &T) { ApplySkill(B, T); });
  }
  if (S.SkillType == 3) {
    PlaySkillSound(S);
    TurnSwitchOn(S.SwitchId);
  }
}

// The first step of a hero's skill as its sprite moves. It forgets any earlier reflection and sets
// ReflectPending, which allows PlayReflectedAnimation to test for a new one.
void TVekBattleScene::PlaySkillAnimation(TVekgUnitItem &B) {
  const TVekSkillItem &S = ActionSkill(B);
  if (S.IsNormalType() && !Revives(S) && !RetargetIfDead(B))
    return;
  StartSkillAnimation(B, S, B.AnimationMirror(B.IsHero()));
  Reflector = nullptr;
  ReflectPending = true;
  // Only the sound is played here; the switch is turned on by ApplySkillToTargets.
  if (S.SkillType == 3)
    PlaySkillSound(S);
}

// Returns true when a reflection was found and its animation started on the caster's side.
// ApplySkillToTargets later uses the Reflector and ReflectTarget stored here.
bool TVekBattleScene::PlayReflectedAnimation(TVekgUnitItem &B) {
  const TVekSkillItem &S = ActionSkill(B);
  if (!ReflectPending || !S.IsNormalType())
    return false;
  const TVekgUnitActItem &Act = *B.Action;
  int32_t Mirror = 0;
  if (B.IsHero() && (Act.TargetKind == atOneEnemy || Act.TargetKind == atAllEnemies)) {
    const TVekgMonsterItem *Enemy = TroopMember(Act.TargetIndex);
    if (Enemy && Enemy->ReflectsMagic()) {
      Reflector = &B;
      Mirror = Enemy->AnimationMirror(false);
    }
  } else if (B.IsEnemy() && (Act.TargetKind == atOneHero || Act.TargetKind == atAllHeroes)) {
    const TVekgPlayerItem *Member = PartyMember(Act.TargetIndex);
    if (Member && Member->ReflectsMagic()) {
      Reflector = &B;
      Mirror = Member->AnimationMirror(true);
    }
  }
  if (!Reflector)
    return false;
  switch (Act.TargetKind) {
  case atOneHero:
    ReflectTarget = atOneEnemy;
    break;
  case atAllHeroes:
    ReflectTarget = atAllEnemies;
    break;
  case atOneEnemy:
    ReflectTarget = atOneHero;
    break;
  // Reached for atAllEnemies alone, as Reflector is set for no kinds but the four with heroes or
  // enemies as targets.
  default:
    ReflectTarget = atAllHeroes;
    break;
  }
  StartAnimationOn(S.BattleAnimation, Mirror, ReflectTarget, IndexOf(B), B.IsEnemy());
  // Cleared so that a further call during the same skill does not start the animation again.
  ReflectPending = false;
  return true;
}

void TVekBattleScene::ApplySkillToTargets(TVekgUnitItem &B) {
  const TVekSkillItem &S = ActionSkill(B);
  const TVekgUnitActItem &Act = *B.Action;
  // Tested again because the target may have fallen since the animation was started.
  if (S.IsNormalType() && !Revives(S) && !RetargetIfDead(B))
    return;
  // Only this caster's own reflection turns its skill; one left from an
  // earlier action is not looked at.
  if (Reflector == &B)
    ForEachTarget(ReflectTarget, IndexOf(B), [&](TVekgUnitItem &T) { ApplySkill(*Reflector, T); });
  else
    ForEachTarget(Act.TargetKind, Act.TargetIndex, [&](TVekgUnitItem &T) { ApplySkill(B, T); });
  if (S.SkillType == 3)
    TurnSwitchOn(S.SwitchId);
}

// Applies the skill of User's action to one target. E is the strength of the effect and H the
// percentage chance handed to each partial effect; Any records whether at least one of them
// worked.
void TVekBattleScene::ApplySkill(TVekgUnitItem &User, TVekgUnitItem &Target) {
  if (!Target.Present)
    return;
  const TVekSkillItem &S = ActionSkill(User);
  const int32_t E = User.SkillEffect(S.Id, Target);
  int32_t H = S.SuccessRate;
  const bool Offensive = S.Scope <= 1;
  if (S.FailureKind == 3 && Offensive) {
    // M is the chance to miss. A success rate of 90 and factor 100 give 10. With target agility
    // 150 against 100 it grows by 1.25 to 12.5, and raised evasion makes it 37.5. H is then 100 -
    // 37 = 63.
    double M = double(100 - int64_t{H} * User.HitRateFactor() / 100);
    if (!User.IgnoresEvasion()) {
      M = M * ((double(Target.Agility()) / User.Agility() - 1) * 0.5 + 1);
      if (Target.RaisesEvasion())
        M += 25;
    }
    // A target that cannot act never evades, so H becomes 100.
    if (!Target.CanAct())
      M = 0;
    H = Capped(100 - static_cast<int64_t>(std::trunc(M)));
  }
  // Taken before any healing or cure, since the revival step below compares it with the HP
  // afterwards.
  const bool WasDead = Target.Hp == 0;
  bool Any = false;
  if (!Offensive) {
    if (!Target.IsAlive() && !Revives(S))
      return;
    ClearLinesFrom();
    if (S.AffectsHp)
      Any |= HealHp(Target, E, H);
    // Statistic 1 is SP; attack, defence, mind and agility follow as 2 to 5, hence I + 2 below.
    // RaiseStat takes chance before amount, while HealHp takes them the other way round.
    if (S.AffectsSp)
      Any |= RaiseStat(Target, 1, H, E);
    const bool Stats[4] = {S.AffectsAttack, S.AffectsDefence, S.AffectsMind, S.AffectsAgility};
    for (int32_t I = 0; I < 4; ++I)
      if (Stats[I])
        Any |= RaiseStat(Target, I + 2, H, E);
    if (S.LowersAttributeResistance)
      for (int32_t Id = 1; Id <= AttributeCount(); ++Id)
        if (S.GetAttribute(Id) != 0)
          Any |= StrengthenAttribute(Target, Id, H);
  } else {
    if (!Target.IsAlive())
      return;
    ClearLinesFrom();
    if (S.Absorb && S.AffectsHp) {
      Any |= DrainHp(User, Target, H, E);
      // A target that dies here gets no further effects, conditions or miss text.
      if (!Target.IsAlive())
        return;
    }
    if (S.Absorb && S.AffectsSp)
      Any |= DrainSp(User, Target, H, E);
    if (!S.Absorb && S.AffectsHp) {
      Any |= ApplyHpDamage(Target, E, H, S.AttackInfluence, 128);
      if (!Target.IsAlive())
        return;
    }
    if (!S.Absorb && S.AffectsSp)
      Any |= LowerStat(Target, 1, H, E);
    // When the skill also aims at HP or SP, that part must have worked before statistics and
    // resistances are lowered. A skill that touches neither goes straight on.
    if (Any || (!S.AffectsHp && !S.AffectsSp)) {
      const bool Stats[4] = {S.AffectsAttack, S.AffectsDefence, S.AffectsMind, S.AffectsAgility};
      for (int32_t I = 0; I < 4; ++I)
        if (Stats[I])
          Any |= LowerStat(Target, I + 2, H, E);
      if (!Target.IsAlive())
        return;
      if (S.LowersAttributeResistance)
        for (int32_t Id = 1; Id <= AttributeCount(); ++Id)
          if (S.GetAttribute(Id) != 0)
            Any |= WeakenAttribute(Target, Id, H);
    }
  }

  const int32_t Conditions = DbStates ? DbStates->Count() : 0;
  // Ally skills cure and offensive skills inflict; ReverseStates swaps the two. An offensive skill
  // with it set therefore removes the listed conditions.
  if (Offensive != (S.ReverseStates == 0)) {
    for (int32_t Id = 1; Id <= Conditions; ++Id)
      if (S.GetState(Id) != 0)
        Any |= CureCondition(Target, Id, H);
    if (WasDead && Target.Hp > 0) {
      // A revived target already has at least 1 HP, so one is taken off. E of 50 adds 49; for a
      // skill that does not affect HP, E is a percentage, so 30 with 200 maximum HP adds 59.
      const int64_t Restored = S.AffectsHp ? int64_t{E} - 1 : int64_t{E} * Target.MaxHp() / 100 - 1;
      Target.RecoverHp(Capped(Restored));
    }
  } else {
    for (int32_t Id = 1; Id <= Conditions; ++Id)
      if (S.GetState(Id) != 0)
        Any |= InflictCondition(Target, Id, H);
  }
  // Nothing worked, so the target shows the miss text; the evasion sound is added for failure kind
  // 3 alone.
  if (!Any) {
    ClearLinesFrom();
    Target.ShowPopupText(DbVocabulary->Term(TVekVocabulary::tmMiss));
    if (S.FailureKind == 3)
      PlayBattleSound(sndEvasion);
  }
}

// Changes an enemy into the monster named in its action. For a hero just the message lines are
// cleared.
void TVekBattleScene::Transform(TVekgUnitItem &B) {
  ClearLinesFrom();
  if (B.IsEnemy())
    static_cast<TVekgMonsterItem &>(B).Transform(B.Action->TransformId);
}

void TVekBattleScene::ItemAction(TVekgUnitItem &B) {
  TVekgUnitActItem &Act = *B.Action;
  const TVekItemItem &Item = *DbItems->GetById(Act.ItemId);
  B.ActionCategory = 2;
  if (B.IsHero()) {
    B.State = PoseItem;
    B.PoseTimer = 0;
  }
  // The use is counted once per action and before any effect, however many targets are reached.
  if (VekgPartyInfo)
    VekgPartyInfo->UseItemOnce(Act.ItemId);
  const bool SkillPresentation = Item.HideItemName != 0;
  // A skill item with the flag set shows no item name, because SkillAction shows the skill's name
  // instead.
  if (!(Item.ItemType == itSkillItem && SkillPresentation))
    ShowLine(Item.Name, 10, 40);
  if ((Item.ItemType >= itWeapon && Item.ItemType <= itAccessory) || Item.ItemType == itSkillItem) {
    Act.SkillId = Item.SkillId;
    // SkillAction gives a hero the movement of the skill and leaves the effect to its sprite.
    // PerformSkill applies the effect within this call.
    if (SkillPresentation)
      SkillAction(B);
    else
      PerformSkill(B);
  } else if (Item.ItemType == itMedicine) {
    PlayBattleSound(sndItemUse);
    // Medicine reaches heroes only.
    if (Act.TargetKind == atOneHero || Act.TargetKind == atAllHeroes)
      ForEachTarget(Act.TargetKind, Act.TargetIndex, [&](TVekgUnitItem &T) { ApplyMedicine(B, T); });
  } else if (Item.ItemType == itSwitchItem) {
    PlayBattleSound(sndItemUse);
    TurnSwitchOn(Item.SwitchId);
  }
}

// Applies medicine to one hero: healing first, then cures, then the rest of the HP if a cure has
// brought the hero back.
void TVekBattleScene::ApplyMedicine(TVekgUnitItem &User, TVekgUnitItem &Target) {
  ClearLinesFrom();
  const TVekItemItem &Item = *DbItems->GetById(User.Action->ItemId);
  if (Item.DeadOnly && Target.Hp > 0)
    return;
  // With this setting both the hero and its class must be allowed to use the item. The class table
  // is read one entry further on, so class 3 looks at entry 4.
  if (Target.IsHero() && DbSystem && DbSystem->UsabilityByClass == 0 &&
      (Item.GetHeroUsable(Target.Id) == 0 || Item.GetClassUsable(Target.ClassId() + 1) == 0))
    return;
  const bool WasDead = Target.Hp == 0;
  // With 300 maximum HP, 50 percent and 20 points the gain is 170.
  const int64_t HpGain = int64_t{Target.MaxHp()} * Item.HpPercent / 100 + Item.HpPoints;
  if (Item.HpPercent > 0 || Item.HpPoints > 0)
    HealHp(Target, Capped(HpGain), 100);
  if (Item.SpPercent > 0 || Item.SpPoints > 0)
    RaiseStat(Target, 1, 100, Capped(int64_t{Target.MaxSp()} * Item.SpPercent / 100 + Item.SpPoints));
  const int32_t Conditions = DbStates ? DbStates->Count() : 0;
  for (int32_t Id = 1; Id <= Conditions; ++Id)
    if (Item.GetState(Id) != 0)
      CureCondition(Target, Id, 100);
  // The revived hero already has at least 1 HP, so a gain of 170 adds 169. Medicine that cures
  // without healing has a gain of 0, and the lower limit keeps the -1 from taking HP away.
  if (WasDead && Target.Hp > 0)
    Target.RecoverHp(Capped(std::max<int64_t>(0, HpGain - 1)));
}

} // namespace fbw
