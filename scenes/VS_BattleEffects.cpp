// The effect helpers every attack, skill and item goes through to change
// hit and skill points, battle modifiers, conditions and attribute
// defences. Each takes its own chance roll (a draw below 100 less than the
// chance) and answers whether it had an effect. Damage and healing stop at
// 9999 a blow, stat and skill-point changes at 999.
#include <algorithm>
#include <climits>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Status.h"
#include "media/Random.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_BattleActors.h"

namespace fbw {

using namespace battle;

namespace {

constexpr int32_t MaxBlow = 9999;
constexpr int32_t MaxStatChange = 999;

bool ChanceRoll(int32_t Chance) { return Random(100) < Chance; }

bool IsDefending(const TVekgUnitItem &T) { return T.Action->Kind == akBasic && T.Action->BasicType == 2; }

// A defender takes half, a quarter with the strong guard.
int32_t GuardedAmount(const TVekgUnitItem &T, int32_t Amount) {
  if (!IsDefending(T))
    return Amount;
  return T.HasSuperGuard() ? Amount / 4 : Amount / 2;
}

int32_t ConditionCount() { return DbStates ? DbStates->Count() : 0; }

} // namespace

bool TVekBattleScene::ApplyHpDamage(TVekgUnitItem &Target, int32_t Amount, int32_t Chance, int32_t BreakRollTenths,
                                    int32_t PopupValue) {
  if (!ChanceRoll(Chance))
    return false;
  ClearLinesFrom();
  // Kept above the lowest value so that a heal of -d is always representable.
  const int32_t D = std::max(std::min(MaxBlow, GuardedAmount(Target, Amount)), -MaxBlow);
  if (Target.IsEnemy()) {
    PlayBattleSound(sndEnemyDamaged);
    static_cast<TVekgMonsterItem &>(Target).StartDamageBlink(20);
  } else {
    if (D > 0) {
      Target.PoseTimer = 0;
      Target.SavedState = Target.State;
      Target.State = PoseHit;
    }
    PlayBattleSound(sndHeroDamaged);
  }
  if (D > 0) {
    Target.DamageHp(D, true);
    Target.PopupTimer = PopupValue;
  } else if (D < 0) {
    HealHp(Target, -D, Chance);
  }
  if (Target.Hp == 0)
    OnHpZero(Target);
  else if (Random(10) < BreakRollTenths)
    BreakConditionsOnDamage(Target);
  return true;
}

bool TVekBattleScene::HealHp(TVekgUnitItem &Target, int32_t Amount, int32_t Chance) {
  if (!ChanceRoll(Chance))
    return false;
  ClearLinesFrom();
  const int32_t A = std::min(MaxBlow, Amount);
  if (Target.Hp == 0 || A == 0)
    return false;
  Target.RecoverHp(A);
  return true;
}

bool TVekBattleScene::LowerStat(TVekgUnitItem &Target, int32_t Stat, int32_t Chance, int32_t Amount) {
  if (!ChanceRoll(Chance))
    return false;
  const int32_t A = std::min(MaxStatChange, Amount);
  const int32_t Change = Stat == 1 ? Target.LoseSp(A) : Target.SubBattleModifier(Stat, A);
  if (Change == 0)
    return false;
  ClearLinesFrom();
  return true;
}

bool TVekBattleScene::RaiseStat(TVekgUnitItem &Target, int32_t Stat, int32_t Chance, int32_t Amount) {
  if (!ChanceRoll(Chance))
    return false;
  const int32_t A = std::min(MaxStatChange, Amount);
  if (Stat == 1) {
    // Skill points count as restored even when they were full.
    Target.RecoverSp(A);
  } else if (Target.AddBattleModifier(Stat, A) == 0) {
    return false;
  }
  ClearLinesFrom();
  return true;
}

bool TVekBattleScene::DrainHp(TVekgUnitItem &User, TVekgUnitItem &Target, int32_t Chance, int32_t Amount) {
  if (!ChanceRoll(Chance))
    return false;
  // Nothing to take (a negative amount included) is no effect.
  const int32_t A = std::min({GuardedAmount(Target, Amount), MaxBlow, Target.Hp});
  if (A <= 0)
    return false;
  ClearLinesFrom();
  Target.DamageHp(A, true);
  User.RecoverHp(A);
  if (Target.Hp == 0)
    OnHpZero(Target);
  return true;
}

bool TVekBattleScene::DrainSp(TVekgUnitItem &User, TVekgUnitItem &Target, int32_t Chance, int32_t Amount) {
  if (!ChanceRoll(Chance))
    return false;
  // A negative amount would move skill points from the user to the target.
  const int32_t A = std::min({Amount, MaxStatChange, Target.Sp});
  if (A <= 0)
    return false;
  Target.LoseSp(A);
  User.RecoverSp(A);
  ClearLinesFrom();
  return true;
}

bool TVekBattleScene::InflictCondition(TVekgUnitItem &Target, int32_t ConditionId, int32_t Chance) {
  const TVekStatusItem &C = *DbStates->GetById(ConditionId);
  if (Target.HoldsCondition(ConditionId)) {
    if (!C.AlreadyMessage.empty())
      ClearLinesFrom();
    return true;
  }
  int64_t P = Chance;
  const int32_t Rank = Target.ConditionRank(ConditionId);
  if (Rank >= 0 && Rank <= 4)
    P = P * C.GetChance(Rank) / 100;
  P = P * (100 - Target.ArmourConditionResist(ConditionId)) / 100;
  if (Random(100) < P)
    Target.AddCondition(ConditionId);
  if (!Target.HoldsCondition(ConditionId))
    return false;
  ClearLinesFrom();
  if (Target.Hp == 0)
    OnHpZero(Target);
  return true;
}

bool TVekBattleScene::CureCondition(TVekgUnitItem &Target, int32_t ConditionId, int32_t Chance) {
  if (!ChanceRoll(Chance) || !Target.HoldsCondition(ConditionId))
    return false;
  Target.RemoveCondition(ConditionId);
  // Worn armour that keeps the condition on makes the cure fail.
  if (Target.HoldsCondition(ConditionId))
    return false;
  ClearLinesFrom();
  return true;
}

bool TVekBattleScene::WeakenAttribute(TVekgUnitItem &Target, int32_t AttributeId, int32_t Chance) {
  if (!ChanceRoll(Chance) || !Target.WeakenAttributeDefence(AttributeId))
    return false;
  ClearLinesFrom();
  return true;
}

bool TVekBattleScene::StrengthenAttribute(TVekgUnitItem &Target, int32_t AttributeId, int32_t Chance) {
  if (!ChanceRoll(Chance) || !Target.StrengthenAttributeDefence(AttributeId))
    return false;
  ClearLinesFrom();
  return true;
}

void TVekBattleScene::OnHpZero(TVekgUnitItem &Target) {
  if (!Target.IsEnemy())
    return;
  PlayBattleSound(sndEnemyDeath);
  static_cast<TVekgMonsterItem &>(Target).StartDeathFade();
}

void TVekBattleScene::BreakConditionsOnDamage(TVekgUnitItem &Target) {
  const int32_t N = ConditionCount();
  for (int32_t Id = 1; Id <= N; ++Id)
    if (Target.HoldsCondition(Id) && Random(100) < DbStates->GetById(Id)->DamageRecovery)
      Target.RemoveCondition(Id);
}

void TVekBattleScene::Evaded(TVekgUnitItem &Target) {
  (void)Target;
  ClearLinesFrom();
  PlayBattleSound(sndEvasion);
}

} // namespace fbw
