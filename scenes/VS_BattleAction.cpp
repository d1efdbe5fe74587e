// The basic actions of a battler (attack, double attack, defend, observe,
// charge up, self-destruct, escape, nothing, change row), the strikes with
// their miss, critical and variance rolls, and the hero's escape roll. An
// enemy's attack runs here to its end; a hero's attack is set going here
// and its sprite calls StrikeTarget and HeroStrikeTarget back as it moves.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Item.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "data/VD_Vocabulary.h"
#include "media/NimbraSheet.h"
#include "media/Random.h"
#include "resources/StringTable.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_BattleActors.h"
#include "world/VGD_Screen.h"

namespace fbw {

using namespace battle;

namespace {

constexpr int32_t NormalAttackAnimation = 1;

TVekgPlayerItem &AsHero(TVekgUnitItem &B) { return static_cast<TVekgPlayerItem &>(B); }
TVekgMonsterItem &AsEnemy(TVekgUnitItem &B) { return static_cast<TVekgMonsterItem &>(B); }

// The item a hero holds in an equipment slot when it is a weapon.
const TVekItemItem *WeaponInSlot(const TVekgPlayerItem &Hero, int32_t Slot) {
  const int32_t ItemId = Hero.GetEquipment(Slot);
  const TVekItemItem *Item = ItemId > 0 && DbItems ? DbItems->FindById(ItemId) : nullptr;
  return Item && Item->IsWeapon() ? Item : nullptr;
}

// The hero's movement data of a weapon or skill for its own database id.
const TVekCBADataItem *MovementEntry(const TVekCBAData &List, const TVekgPlayerItem &Hero) {
  return List.FindById(Hero.Id);
}

// The party side's battle animation on a party index (-1 the party, -2 the screen).
void StartPartyAnimation(int32_t AnimationId, int32_t Mirror, int32_t Target) {
  if (VekgPlayer)
    VekgPlayer->StartBattleAnimation(AnimationId, Mirror != 0, Target);
}

// The strike of Attacker's normal attack animation on the targets of kind Kind.
void StartAttackAnimation(const TVekgUnitItem &Attacker, uint8_t Kind, int32_t TargetIndex) {
  const int32_t Target = Kind == atOneHero ? TargetIndex : Kind == atAllHeroes ? -1 : -2;
  StartPartyAnimation(NormalAttackAnimation, Attacker.AnimationMirror(Attacker.IsHero()), Target);
}

// The target's evasion in points: the bonus of its row for this battle's
// condition. Strike gives it to hero targets, a hero's hand strike to any.
bool RowEvades(int32_t Condition, const TVekgUnitItem &Target) {
  switch (Condition) {
  case bcNormal:
  case bcInitiative:
    return Target.Row == 1;
  case bcBackAttack:
    return Target.Row == 0;
  case bcSurround:
    return true;
  default:
    return false;
  }
}

// Damage d moves by a draw of 0 to v less v div 2, v = max(1, d x 4 div 10).
int64_t VariedDamage(int64_t D) {
  const int64_t V = std::clamp<int64_t>(D * 4 / 10, 1, INT32_MAX - 1);
  return D + Random(static_cast<int32_t>(V + 1)) - V / 2;
}

int32_t ToBlow(int64_t D) { return static_cast<int32_t>(std::clamp<int64_t>(D, -9999, 9999)); }

// One strike: the evasion, miss and critical rolls, the damage with its
// variance, and a hero weapon's conditions. Hand: the hero strikes with
// the weapon of its active hand.
void DeliverStrike(TVekBattleScene &Scene, TVekgUnitItem &Attacker, TVekgUnitItem &Target, bool Hand) {
  Scene.LineIndex = 1;
  if (!Hand)
    Scene.ClearLinesFrom();
  const std::string &Miss = DbVocabulary->Term(TVekVocabulary::tmMiss);
  if (Target.AvoidsAttacks()) {
    Scene.Evaded(Target);
    Target.ShowPopupText(Miss);
    return;
  }
  double M = double(100 - int64_t{Attacker.HitRate()} * Attacker.HitRateFactor() / 100);
  if (!Attacker.IgnoresEvasion()) {
    M = M * ((double(Target.Agility()) / Attacker.Agility() - 1) * 0.5 + 1);
    if (Target.RaisesEvasion())
      M += 25;
    if ((Hand || Target.IsHero()) && RowEvades(Scene.Condition, Target))
      M += 25;
  }
  if (!Target.CanAct())
    M = 0;
  if (Random(10000) < M * 100) {
    Scene.Evaded(Target);
    Target.ShowPopupText(Miss);
    return;
  }
  double C = Attacker.CriticalChance();
  if (Target.PreventsCritical() || Attacker.IsSameKind(Target))
    C = 0;
  const bool Critical = Random(10000) < C * 100;
  if (Critical && VekgScreen)
    VekgScreen->Flash(28, 28, 28, 20, 8, 0);

  int64_t D = Hand ? AsHero(Attacker).HandAttackDamage(Target) : Attacker.AttackDamage(Target);
  if (Critical)
    D *= 3;
  else if (Attacker.Charged)
    D *= 2;
  Attacker.Charged = false;
  if (D >= 1)
    D = VariedDamage(D);
  Scene.ApplyHpDamage(Target, ToBlow(D), 100, 10, 128);

  if (!Attacker.IsHero() || Target.Hp <= 0)
    return;
  TVekgPlayerItem &Hero = AsHero(Attacker);
  const TVekItemItem *Weapon = WeaponInSlot(Hero, Hero.ActiveHand);
  if (!Weapon)
    return;
  const int32_t N = DbStates ? DbStates->Count() : 0;
  for (int32_t Id = 1; Id <= N; ++Id) {
    const int32_t Chance = Hand ? Hero.HandWeaponConditionChance(Id) : Hero.WeaponConditionChance(Id);
    if (Chance <= 0)
      continue;
    if (Weapon->StateMode == 0) {
      if (!Target.HoldsCondition(Id))
        Scene.InflictCondition(Target, Id, Chance);
    } else if (Target.HoldsCondition(Id)) {
      Scene.CureCondition(Target, Id, Weapon->StateChance);
    }
  }
}

} // namespace

void TVekBattleScene::BasicAction(TVekgUnitItem &B) {
  const bool Enemy = B.IsEnemy();
  switch (B.Action->BasicType) {
  case 0:
    Attack(B);
    break;
  case 1:
    if (Enemy)
      ShowLine(SBattleDoubleAttack);
    Attack(B);
    break;
  case 2:
    if (Enemy)
      ShowLine(SBattleDefend);
    else
      B.State = PoseDefending;
    break;
  case 3:
    if (Enemy)
      ShowLine(SBattleObserve);
    break;
  case 4:
    if (Enemy)
      ShowLine(SBattleChargeUp);
    B.Charged = true;
    break;
  case 5:
    if (Enemy) {
      ShowLine(SBattleSelfDestruct);
      SelfDestruct(B);
    }
    break;
  case 6:
    if (Enemy) {
      ShowLine(SBattleEscape);
      if (Condition == bcSurround) {
        B.Action->BasicType = 7;
        break;
      }
    }
    EscapeAction(B);
    break;
  case 7:
    B.State = PoseNothing;
    break;
  case 8:
    if (!Enemy) {
      B.State = PoseRowChange;
      B.RequestedRow = (B.RequestedRow + 1) % 2;
    }
    break;
  default:
    break;
  }
}

void TVekBattleScene::Attack(TVekgUnitItem &B) {
  if (!RetargetIfDead(B))
    return;
  TVekgUnitActItem &Act = *B.Action;
  if (B.IsHero()) {
    TVekgPlayerItem &Hero = AsHero(B);
    Hero.MoveKind = 0;
    Hero.TrailShown = 0;
    if (const TVekItemItem *Weapon = WeaponInSlot(Hero, esWeapon))
      if (const TVekCBADataItem *E = MovementEntry(Weapon->BattlerAnimations, Hero)) {
        Hero.MoveKind = E->MoveKind;
        Hero.TrailShown = E->Afterimage;
      }
    PrepareHeroMovement(B);
    return;
  }
  StartAttackAnimation(B, Act.TargetKind, Act.TargetIndex);
  ForEachTarget(Act.TargetKind, Act.TargetIndex, [&](TVekgUnitItem &T) { StrikeTarget(B, T); });
}

void TVekBattleScene::PrepareHeroMovement(TVekgUnitItem &B) {
  if (!B.IsHero())
    return;
  TVekgPlayerItem &Hero = AsHero(B);
  const TVekgUnitActItem &Act = *B.Action;
  Hero.State = PoseStepForward;
  Hero.PoseTimer = 0;
  Hero.TrailX1 = Hero.TrailX2 = Hero.TrailX3 = Hero.HomeX;
  Hero.TrailY1 = Hero.TrailY2 = Hero.TrailY3 = Hero.HomeY;

  bool SingleEnemyScope = true;
  if (Hero.ActionCategory == 1) {
    const TVekSkillItem *S = DbSkills->FindById(Act.SkillId);
    if (S) {
      SingleEnemyScope = S->Scope == 0;
      if (const TVekCBADataItem *E = MovementEntry(S->BattlerAnimations, Hero)) {
        Hero.MoveKind = E->MoveKind;
        Hero.TrailShown = E->Afterimage;
      }
    }
  } else {
    const TVekItemItem *Weapon = WeaponInSlot(Hero, esWeapon);
    if (!Weapon)
      Weapon = WeaponInSlot(Hero, esShield);
    if (!Weapon) {
      Hero.HitCount = 1;
      Hero.MoveKind = 0;
      Hero.TrailShown = 0;
    } else if (const TVekCBADataItem *E = MovementEntry(Weapon->BattlerAnimations, Hero)) {
      Hero.MoveKind = E->MoveKind;
      Hero.TrailShown = E->Afterimage;
    }
  }
  // Running up to a target needs one enemy to run to.
  if (Hero.MoveKind > 2 && (!SingleEnemyScope || Act.TargetKind != atOneEnemy))
    Hero.MoveKind = 0;

  const TVekgMonsterItem *Enemy = Act.TargetKind == atOneEnemy ? TroopMember(Act.TargetIndex) : nullptr;
  if (Enemy) {
    const int32_t W = Enemy->Sheet->Width() / 2;
    if (Hero.Facing == 1 && Enemy->X < Hero.HomeX)
      Hero.Facing = 0;
    else if (Hero.Facing == 0 && Enemy->X > Hero.HomeX)
      Hero.Facing = 1;
    Hero.TargetX = Hero.Facing == 1 ? Enemy->X - W : Enemy->X + W;
  } else if (Hero.MoveKind > 2) {
    Hero.MoveKind = 0;
  }
  if (Hero.MoveKind == 1 || Hero.MoveKind == 2) {
    Hero.TargetX = Hero.Facing == 0 ? Hero.HomeX - 24 : Hero.HomeX + 24;
    Hero.TargetY = Hero.HomeY;
  } else if (Hero.MoveKind == 3) {
    Hero.TargetY = Enemy->Y;
  }
}

void TVekBattleScene::SelfDestruct(TVekgUnitItem &B) {
  if (!B.IsEnemy())
    return;
  B.Present = false;
  PlayBattleSound(sndEnemyDeath);
  AsEnemy(B).StartSelfDestruct();
  for (int32_t I = 0; I < PartySize(); ++I) {
    TVekgPlayerItem *Member = PartyMember(I);
    if (!Member || !Member->IsAlive())
      continue;
    LineIndex = 1;
    ClearLinesFrom();
    int64_t D = std::max<int64_t>(0, int64_t{B.Attack()} - Member->Defence() / 2);
    if (D > 0)
      D = VariedDamage(D);
    ApplyHpDamage(*Member, ToBlow(D), 100, 10, 128);
  }
}

void TVekBattleScene::EscapeAction(TVekgUnitItem &B) {
  if (B.IsEnemy()) {
    PlayBattleSound(sndEscape);
    B.Present = false;
    AsEnemy(B).StartDeathFade();
    return;
  }
  if (!TryPartyEscape()) {
    B.Action->BasicType = 7;
    B.State = PoseActionOver;
  }
}

bool TVekBattleScene::TryPartyEscape() {
  const bool Roll = Random(100) < EscapeChance;
  if (Roll || FirstStrike) {
    for (int32_t I = 0; I < PartySize(); ++I)
      if (TVekgPlayerItem *Member = PartyMember(I))
        Member->Action->Kind = akNone;
    StartEscape();
    return true;
  }
  ShowLine(DbVocabulary->Term(TVekVocabulary::tmEscapeFailed), 10, 30);
  EscapeChance += 10;
  return false;
}

void TVekBattleScene::StrikeTarget(TVekgUnitItem &Attacker, TVekgUnitItem &Target) {
  if (Target.IsAlive())
    Strike(Attacker, Target);
  // A hero's action is already marked done while its sprite strikes: its
  // second strikes are the sprite's own.
  const TVekgUnitActItem &Act = *Attacker.Action;
  const bool Twice = Attacker.AttacksTwice() || Act.BasicType == 1;
  if (!Twice || !Target.IsAlive() || Act.Kind == akNone)
    return;
  WaitForPartyAnimation();
  StartAttackAnimation(Attacker, Act.TargetKind, Act.TargetKind == atOneHero ? IndexOf(Target) : Act.TargetIndex);
  Strike(Attacker, Target);
}

void TVekBattleScene::HeroStrikeTarget(TVekgUnitItem &Attacker, TVekgUnitItem &Target) {
  if (Target.IsAlive())
    HandStrike(Attacker, Target);
}

void TVekBattleScene::HandStrike(TVekgUnitItem &Attacker, TVekgUnitItem &Target) {
  DeliverStrike(*this, Attacker, Target, Attacker.IsHero());
}

void TVekBattleScene::Strike(TVekgUnitItem &Attacker, TVekgUnitItem &Target) {
  DeliverStrike(*this, Attacker, Target, false);
}

bool TVekBattleScene::RetargetIfDead(TVekgUnitItem &B) {
  TVekgUnitActItem &Act = *B.Action;
  if (Act.TargetKind != atOneHero && Act.TargetKind != atOneEnemy)
    return true;
  auto Living = [&](int32_t I) {
    const TVekgUnitItem *T = Act.TargetKind == atOneHero ? static_cast<TVekgUnitItem *>(PartyMember(I))
                                                         : static_cast<TVekgUnitItem *>(TroopMember(I));
    return T && T->IsAlive();
  };
  if (Living(Act.TargetIndex))
    return true;
  const int32_t Size = Act.TargetKind == atOneHero ? PartySize() : TroopSize();
  for (int32_t I = 0; I < Size; ++I)
    if (Living(I)) {
      Act.TargetIndex = I;
      return true;
    }
  return false;
}

} // namespace fbw
