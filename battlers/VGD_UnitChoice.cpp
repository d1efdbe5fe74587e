// How a battler that nobody commands picks its next action. An enemy
// follows its monster's action patterns: the patterns whose condition
// holds compete by rating, and only those within 10 of the best stay in
// play. A hero that acts by itself (auto battle, the party's automatic
// command, or a condition that makes it attack at random) rates each
// learned skill and its normal attack against every target and takes the
// best. The random draws are taken in a fixed order, so a battle replays
// exactly from its seed.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Monster.h"
#include "data/VD_Skill.h"
#include "media/Exceptions.h"
#include "media/Random.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

enum : uint8_t { PatternBasic = 0, PatternSkill = 1, PatternTransform = 2 };
enum : uint8_t { BasicAttack = 0, BasicDoubleAttack = 1, BasicSelfDestruct = 5 };

int32_t PartySize() { return VekgPartyInfo ? VekgPartyInfo->GetMemberCount() : 0; }
int32_t TroopSize() { return VekgMonster ? VekgMonster->Count() : 0; }

TVekgPlayerItem *PartyMember(int32_t Slot) { return VekgPartyInfo ? VekgPartyInfo->GetMember(Slot) : nullptr; }
TVekgMonsterItem *TroopMember(int32_t Index) {
  return VekgMonster && Index >= 0 && Index < VekgMonster->Count() ? VekgMonster->Items(Index) : nullptr;
}

bool SomeHeroLives() {
  for (int32_t Slot = 0; Slot < PartySize(); ++Slot)
    if (const TVekgPlayerItem *H = PartyMember(Slot); H && H->IsAlive())
      return true;
  return false;
}

// Draws party indices until one names a living hero. With no living hero
// there is nobody to aim at: false, and nothing is drawn (the draw would
// never end).
bool PickLivingHero(TVekgUnitActItem &A) {
  if (!SomeHeroLives())
    return false;
  const int32_t N = PartySize();
  for (;;) {
    const int32_t Slot = Random(N);
    if (const TVekgPlayerItem *H = PartyMember(Slot); H && H->IsAlive()) {
      A.TargetIndex = Slot;
      return true;
    }
  }
}

// Whether Value lies in the pattern's bounds, both included.
bool Within(int64_t Value, const TVekMonsterActItem &P) { return Value >= P.ConditionA && Value <= P.ConditionB; }

// Points x 100 div maximum, in the pattern's bounds. A maximum of 0 or
// below gives no percentage at all, so such a pattern is never eligible
// (instead of dividing by zero).
bool PercentWithin(int32_t Points, int32_t Max, const TVekMonsterActItem &P) {
  return Max > 0 && Within(int64_t{Points} * 100 / Max, P);
}

const TVekgMonsterItem *FirstLivingEnemy() {
  for (int32_t I = 0; I < TroopSize(); ++I)
    if (const TVekgMonsterItem *E = TroopMember(I); E->IsAlive())
      return E;
  return nullptr;
}

// The SP a hero's skill costs before any halving by its equipment.
double UnhalvedCost(const TVekSkillItem &S, int32_t MaxSp) {
  if (S.SpPercentMode != 0)
    return static_cast<double>(int64_t{MaxSp} * S.SpPercent / 100);
  return S.SpCost;
}

bool IsSpecialSkill(const TVekSkillItem &S) { return !S.IsNormalType(); }

// A normal attack on one battler of a side; the target index is drawn below
// Bound when Bound is given, alive or not.
void AttackOne(TVekgUnitActItem &A, uint8_t TargetKind, int32_t Bound = -1) {
  A.Kind = akBasic;
  A.BasicType = BasicAttack;
  A.TargetKind = TargetKind;
  if (Bound >= 0)
    A.TargetIndex = Random(Bound);
}

} // namespace

// ---- enemies ----

bool TVekgMonsterItem::PatternHolds(const TVekMonsterActItem &P) const {
  switch (P.ConditionKind) {
  case 0:
    return true;
  case 1:
    return VekgSystem && VekgSystem->GetSwitch(P.ConditionSwitch) == 1;
  case 2:
    return VekgPartyInfo && VekgPartyInfo->IsTurnPattern(P.ConditionA, P.ConditionB);
  case 3:
    return VekgMonster && Within(VekgMonster->LivingCount(), P);
  case 4:
    return PercentWithin(Hp, MaxHp(), P);
  case 5:
    return PercentWithin(Sp, MaxSp(), P);
  case 6:
    return VekgPartyInfo && Within(VekgPartyInfo->AverageLevel(), P);
  case 7:
    return VekgPartyInfo && Within(VekgPartyInfo->HpSpLossPercent(), P);
  default:
    return false;
  }
}

bool TVekgMonsterItem::SkillWorthUsing(int32_t SkillId) const {
  const TVekSkillItem &S = *DbSkills->GetById(SkillId);
  if (IsSpecialSkill(S))
    return true;
  if (S.Scope == 2)
    return SkillAffects(SkillId);
  if (S.Scope == 3 || S.Scope == 4) {
    for (int32_t I = 0; I < TroopSize(); ++I)
      if (TroopMember(I)->SkillAffects(SkillId))
        return true;
    return false;
  }
  return true;
}

void TVekgMonsterItem::ChooseAction() {
  TVekgUnitActItem &A = *Action;
  A.Reset();
  if (!CanAct())
    return;
  if (AttacksEnemiesAtRandom() || Charged) {
    AttackOne(A, atOneHero);
    if (!PickLivingHero(A))
      A.Reset();
    return;
  }
  if (AttacksAlliesAtRandom()) {
    AttackOne(A, atOneEnemy, TroopSize());
    return;
  }

  const TVekMonsterAct &Patterns = DbMonster().Actions;
  const int32_t N = Patterns.Count();
  std::vector<int64_t> Weight(static_cast<size_t>(N), 0);
  int64_t Best = 0;
  for (int32_t I = 0; I < N; ++I) {
    const TVekMonsterActItem &P = *Patterns.Items(I);
    // A pattern of a kind no action has, or rated 0 or below, never comes
    // into play: its weight would spoil the sum the draw is taken from.
    if (P.ActionKind > PatternTransform || P.Rating <= 0 || !PatternHolds(P))
      continue;
    // A pattern naming a skill or monster the database lacks raises that
    // table's error here, not later in the middle of the action.
    if (P.ActionKind == PatternSkill) {
      DbSkills->GetById(P.SkillId);
      if (!CanUseSkill(P.SkillId))
        continue;
    } else if (P.ActionKind == PatternTransform) {
      DbMonsters->GetById(P.TransformId);
    }
    Weight[static_cast<size_t>(I)] = P.Rating;
    Best = std::max<int64_t>(Best, P.Rating);
  }
  if (Best == 0)
    return;
  for (int64_t &W : Weight)
    if (W > 0)
      W = std::max<int64_t>(0, W - Best + 10);
  for (int32_t I = 0; I < N; ++I) {
    const TVekMonsterActItem &P = *Patterns.Items(I);
    int64_t &W = Weight[static_cast<size_t>(I)];
    if (W > 0 && P.ActionKind == PatternSkill && !SkillWorthUsing(P.SkillId))
      W = 0;
  }
  int64_t Sum = 0;
  for (int64_t W : Weight)
    Sum += W;
  if (Sum == 0)
    return;

  // Every weight is at most 10, so the sum fits the draw's bound.
  const int64_t R = Random(static_cast<int32_t>(Sum));
  int32_t Chosen = -1;
  int64_t Total = 0;
  for (int32_t I = 0; I < N && Chosen < 0; ++I) {
    const int64_t W = Weight[static_cast<size_t>(I)];
    if (Total <= R && R < Total + W)
      Chosen = I;
    Total += W;
  }
  if (Chosen < 0)
    AssertFailure("VGD_Monster", 644);
  const TVekMonsterActItem &P = *Patterns.Items(Chosen);

  A.Kind = P.ActionKind;
  if (P.ActionKind == PatternBasic) {
    A.BasicType = P.BasicAction;
    if (P.BasicAction == BasicAttack || P.BasicAction == BasicDoubleAttack) {
      A.TargetKind = atOneHero;
      if (!PickLivingHero(A)) {
        A.Reset();
        return;
      }
    } else if (P.BasicAction == BasicSelfDestruct) {
      A.TargetKind = atAllHeroes;
    }
  } else if (P.ActionKind == PatternSkill) {
    A.SkillId = P.SkillId;
    const TVekSkillItem &S = *DbSkills->GetById(P.SkillId);
    if (!IsSpecialSkill(S)) {
      switch (S.Scope) {
      case 0:
        A.TargetKind = atOneHero;
        if (!PickLivingHero(A)) {
          A.Reset();
          return;
        }
        break;
      case 1:
        A.TargetKind = atAllHeroes;
        break;
      case 2:
        A.TargetKind = atOneEnemy;
        A.TargetIndex = Id - 1;
        break;
      case 3:
        A.TargetKind = atOneEnemy;
        A.TargetIndex = AffectedAlly(P.SkillId);
        break;
      case 4:
        A.TargetKind = atAllEnemies;
        break;
      default:
        break;
      }
    }
  } else {
    A.TransformId = P.TransformId;
  }
  if (P.SwitchOnFlag)
    A.SwitchOnId = P.SwitchOnId;
  if (P.SwitchOffFlag)
    A.SwitchOffId = P.SwitchOffId;
}

int32_t TVekgMonsterItem::AffectedAlly(int32_t SkillId) const {
  const int32_t N = TroopSize();
  for (int32_t Try = 0; Try < 100; ++Try) {
    const int32_t I = Random(N);
    if (const TVekgMonsterItem *E = TroopMember(I); E && E->SkillAffects(SkillId))
      return I;
  }
  // A hundred unlucky draws leave the first enemy of the troop.
  return 0;
}

// ---- heroes ----

int32_t TVekgPlayerItem::PartyIndex() const {
  for (int32_t Slot = 0; Slot < PartySize(); ++Slot)
    if (VekgPartyInfo->GetMemberId(Slot) == Id)
      return Slot;
  return 0;
}

double TVekgPlayerItem::SkillRating(int32_t SkillId, const TVekgUnitItem &Target) const {
  const TVekSkillItem &S = *DbSkills->GetById(SkillId);
  const int32_t OwnMaxSp = MaxSp();
  const double Cost = UnhalvedCost(S, OwnMaxSp);
  if (S.Scope <= 1) {
    if (!Target.IsAlive() || !S.AffectsHp)
      return 0;
    const int32_t D = std::min(SkillEffect(SkillId, Target), Target.Hp);
    double R = static_cast<double>(D) / Target.Hp;
    if (R == 1)
      R = 1.5;
    if (OwnMaxSp > 0)
      R = std::max(0.0, R - Cost / OwnMaxSp * 0.25);
    if (&Target == FirstLivingEnemy())
      R = R * 1.5 + 0.5;
    return R;
  }
  if (Target.Hp == 0)
    return S.GetState(1) != 0 ? S.BasePower / 1000.0 + 1 : 0;
  // A target without maximum HP has nothing to heal (and nothing to divide by).
  if (!S.AffectsHp || Target.MaxHp() <= 0)
    return 0;
  const int32_t H = static_cast<int32_t>(
      std::min<int64_t>(SkillEffect(SkillId, Target), int64_t{Target.MaxHp()} - Target.Hp));
  double R = static_cast<double>(H) / Target.MaxHp();
  if (OwnMaxSp > 0)
    R = std::max(0.0, R - Cost / OwnMaxSp * 0.125);
  return R;
}

double TVekgPlayerItem::SkillValue(int32_t SkillId) const {
  if (!CanUseSkill(SkillId))
    return 0;
  const TVekSkillItem &S = *DbSkills->GetById(SkillId);
  if (IsSpecialSkill(S))
    return 0;
  double V = 0;
  switch (S.Scope) {
  case 0:
    for (int32_t I = 0; I < TroopSize(); ++I)
      V = std::max(V, SkillRating(SkillId, *TroopMember(I)));
    break;
  case 1:
    for (int32_t I = 0; I < TroopSize(); ++I)
      V += SkillRating(SkillId, *TroopMember(I));
    break;
  case 2:
    V = SkillRating(SkillId, *this);
    break;
  case 3:
    for (int32_t Slot = 0; Slot < PartySize(); ++Slot)
      if (const TVekgPlayerItem *H = PartyMember(Slot))
        V = std::max(V, SkillRating(SkillId, *H));
    break;
  case 4:
    for (int32_t Slot = 0; Slot < PartySize(); ++Slot)
      if (const TVekgPlayerItem *H = PartyMember(Slot))
        V += SkillRating(SkillId, *H);
    break;
  default:
    break;
  }
  if (V > 0)
    V += Random(100) / 100.0;
  return V;
}

double TVekgPlayerItem::AttackRating(const TVekgUnitItem &Target) const {
  if (!Target.IsAlive())
    return 0;
  const int32_t D = std::min(AttackDamage(Target), Target.Hp);
  double R = static_cast<double>(D) / Target.Hp;
  if (R == 1)
    R = 1.5;
  if (&Target == FirstLivingEnemy())
    R = R * 1.5 + 0.5;
  if (R > 0)
    R = Random(100) / 100.0 + R * 1.5;
  return R;
}

double TVekgPlayerItem::AttackValue() const {
  double V = 0;
  for (int32_t I = 0; I < TroopSize(); ++I)
    V = std::max(V, AttackRating(*TroopMember(I)));
  return V;
}

void TVekgPlayerItem::ChooseAction() {
  TVekgUnitActItem &A = *Action;
  A.Reset();
  if (!CanAct()) {
    A.Kind = akNone;
    return;
  }
  if (AttacksEnemiesAtRandom()) {
    AttackOne(A, atOneEnemy, TroopSize());
    return;
  }
  if (AttacksAlliesAtRandom()) {
    AttackOne(A, atOneHero, PartySize());
    return;
  }

  const int32_t N = LearnedCount();
  std::vector<double> Value(static_cast<size_t>(N), 0);
  double Best = 0;
  for (int32_t K = 0; K < N; ++K) {
    Value[static_cast<size_t>(K)] = SkillValue(GetSkill(K));
    Best = std::max(Best, Value[static_cast<size_t>(K)]);
  }
  if (AttackValue() < Best) {
    int32_t SkillId = 0;
    for (int32_t K = 0; K < N && SkillId == 0; ++K)
      if (Value[static_cast<size_t>(K)] == Best)
        SkillId = GetSkill(K);
    A.Kind = akSkill;
    A.SkillId = SkillId;
    switch (DbSkills->GetById(SkillId)->Scope) {
    case 0: {
      A.TargetKind = atOneEnemy;
      double Top = 0;
      for (int32_t I = 0; I < TroopSize(); ++I)
        if (const double R = SkillRating(SkillId, *TroopMember(I)); R > Top)
          Top = R, A.TargetIndex = I;
      break;
    }
    case 1:
      A.TargetKind = atAllEnemies;
      break;
    case 2:
      A.TargetKind = atOneHero;
      A.TargetIndex = PartyIndex();
      break;
    case 3: {
      A.TargetKind = atOneHero;
      double Top = 0;
      for (int32_t Slot = 0; Slot < PartySize(); ++Slot)
        if (const TVekgPlayerItem *H = PartyMember(Slot))
          if (const double R = SkillRating(SkillId, *H); R > Top)
            Top = R, A.TargetIndex = Slot;
      break;
    }
    case 4:
      A.TargetKind = atAllHeroes;
      break;
    default:
      break;
    }
    return;
  }

  if (AttacksAll()) {
    AttackOne(A, atAllEnemies);
    return;
  }
  AttackOne(A, atOneEnemy);
  double Top = 0;
  for (int32_t I = 0; I < TroopSize(); ++I)
    if (const double R = AttackRating(*TroopMember(I)); R > Top)
      Top = R, A.TargetIndex = I;
}

} // namespace fbw
