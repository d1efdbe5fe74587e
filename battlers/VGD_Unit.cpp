/*
 * Carries the rules shared by battlers: points, stats, conditions, damage, skill checks and the
 * popup, flash and shake effects. Conditions sit in a table of two bytes per id, which grows on
 * demand to the database size, and nearly every stat or permission is worked out afresh by walking
 * it. Hp and condition 1 are kept in step: lethal damage goes through AddCondition, and
 * RemoveCondition brings Hp back to at least 1. Damage flows from the stats through the attribute
 * rates to row or variance adjustments. Changes to the queued action and pose happen only in the
 * battle scene.
 */
#include "battlers/VGD_Unit.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "battlers/VGD_BattlerLinks.h"
#include "data/DataBaseObj.h"
#include "data/VD_Attrib.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "data/VD_System.h"
#include "data/VD_Vocabulary.h"
#include "media/NimbraBoard.h"
#include "media/Random.h"
#include "shell/GR_System.h"
#include "shell/GameParts.h"
#include "world/SaveData.h"
#include "world/VGD_Party.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"

namespace fbw {

namespace {

constexpr TSceneNumber SceneMenu = 1;

bool InBattle() { return CurrentSceneNumber() == SceneBattle; }

// The id must name a database record, because the result is dereferenced at once.
const TVekStatusItem &Condition(int32_t Id) { return *DbStates->GetById(Id); }

// A table that is not loaded counts as empty, so loops bounded by these counts do not run.
int32_t DbConditionCount() { return DbStates ? DbStates->Count() : 0; }
int32_t DbAttributeCount() { return DbAttributes ? DbAttributes->Count() : 0; }

} // namespace

// The upper bound is applied first, so Min wins when the bounds cross: a range of 1 to 0 gives 1.
// Taking 64-bit input lets callers add or subtract full 32-bit values without overflow before the
// clamp.
int32_t ClampValue(int64_t Value, int64_t Min, int64_t Max) {
  int64_t V = Value > Max ? Max : Value;
  if (V < Min)
    V = Min;
  return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

void TVekgUnitActItem::Reset() {
  Kind = akNone;
  BasicType = 0;
  SkillId = TransformId = ItemId = SkillWindowTop = SwitchOnId = SwitchOffId = 0;
  TargetKind = atNone;
  TargetIndex = 0;
}

// ---- construction and housekeeping ----

int64_t TVekgUnitItem::InitialHeapBytes() {
  // The 64 by 16 repeats the popup sheet's size from the constructor, so the two have to change
  // together.
  return int64_t{sizeof(TVekgUnitActItem)} + int64_t{sizeof(TNimbraSheet)} + 64 * 16 * 2 + 3 * CatalogItemOverhead;
}

TVekgUnitItem::TVekgUnitItem(int32_t AId)
    : TCatalogItem(AId), Action(std::make_unique<TVekgUnitActItem>()),
      PopupSheet(std::make_unique<TNimbraSheet>()) {
  PopupSheet->SetSize(64, 16);
  PopupSheet->Transparent = true;
  if (VekgSystem)
    PopupSheet->Palette = VekgSystem->GetSystemGraphic().SystemSheet.Palette;
  PopupSheet->UpdateLut();
}

TVekgUnitItem::~TVekgUnitItem() = default;

void TVekgUnitItem::GetField(int32_t, TCatalogVarData &, bool) {}

// Emptying the tables is enough, since GrownConditionCount and GrownAttributeCount rebuild them
// with neutral entries on the next access. Hp ends at 0 without condition 1 being held, so the
// caller has to fill Hp before use.
void TVekgUnitItem::Clear() {
  Present = true;
  Action->Reset();
  Hp = Sp = 0;
  BattleAttackMod = BattleDefenceMod = BattleMindMod = BattleAgilityMod = 0;
  AttributeShiftCount = 0;
  AttributeShifts.clear();
  ConditionCount = 0;
  ConditionTurnTable.clear();
  Charged = false;
  RequestedRow = Row = PopupTimer = 0;
  ActionCategory = 0;
  QueueState = 0;
  CurrentClass = -1;
}

// Hp and Sp carry over from the battle, while modifiers and attribute shifts do not. Conditions go
// through RemoveCondition, so those kept by armour survive.
void TVekgUnitItem::EndBattle() {
  Action->Reset();
  BattleAttackMod = BattleDefenceMod = BattleMindMod = BattleAgilityMod = 0;
  AttributeShiftCount = 0;
  AttributeShifts.clear();
  const int32_t N = GrownConditionCount();
  for (int32_t Id = 1; Id <= N; ++Id) {
    if (!HoldsCondition(Id))
      continue;
    const TVekStatusItem &C = Condition(Id);
    // A condition outlasts the battle only with a nonzero persistence and no chance of recovering
    // by itself.
    if (C.Persistence == 0 || C.RecoveryChance > 0)
      RemoveCondition(Id);
  }
  Charged = false;
  QueueState = 0;
}

int32_t TVekgUnitItem::ClassId() const {
  // The value -1, set by Clear, means no class override; the unit's id must then be that of a hero
  // record.
  if (CurrentClass != -1)
    return CurrentClass;
  return DbHeroes->GetById(Id)->ClassId;
}

// ---- base answers of the hero-only operations ----

bool TVekgUnitItem::WeaponHasAttribute(int32_t) const { return false; }
int32_t TVekgUnitItem::WeaponConditionChance(int32_t) const { return 0; }
int32_t TVekgUnitItem::ArmourConditionResist(int32_t) const { return 0; }
bool TVekgUnitItem::HasSuperGuard() const { return false; }
bool TVekgUnitItem::HasPreemptive() const { return false; }
bool TVekgUnitItem::AttacksTwice() const { return false; }
bool TVekgUnitItem::AttacksAll() const { return false; }
bool TVekgUnitItem::IgnoresEvasion() const { return false; }
bool TVekgUnitItem::PreventsCritical() const { return false; }
bool TVekgUnitItem::RaisesEvasion() const { return false; }
bool TVekgUnitItem::HalvesSpCost() const { return false; }
bool TVekgUnitItem::BlocksTerrainDamage() const { return false; }
int32_t TVekgUnitItem::WeaponSpCost() const { return 0; }
bool TVekgUnitItem::CanUseItem(int32_t) const { return false; }
bool TVekgUnitItem::ArmourKeepsCondition(int32_t) const { return false; }

// ---- hit and skill points ----

int32_t TVekgUnitItem::RecoverHp(int32_t Amount) {
  // Healing does not revive: condition 1 has to be removed first, which raises Hp to at least 1.
  if (Hp == 0)
    return 0;
  // The lower bound of 1 keeps a negative amount from killing. With 90 of 100 Hp, an amount of 30
  // returns 10.
  const int32_t New = ClampValue(int64_t{Hp} + Amount, 1, MaxHp());
  // DrawPopup shows only timer values 1 to 127, so 131 stays hidden until the timer has dropped by
  // four.
  PopupTimer = 131;
  // The popup shows what was asked for, also when the maximum capped it.
  ShowPopupNumber(Amount, 9);
  const int32_t Change = New - Hp;
  Hp = New;
  return Change;
}

// Returns the Hp really lost, while the popup shows the full amount. With Hp 30, an amount of 50
// and Kill false, Hp ends at 1, the result is 29 and the popup reads 50.
int32_t TVekgUnitItem::DamageHp(int32_t Amount, bool Kill) {
  if (Hp == 0)
    return 0;
  const int32_t Old = Hp;
  Hp = ClampValue(int64_t{Hp} - Amount, 0, MaxHp());
  if (Hp > 0) {
    PopupTimer = 131;
  } else {
    if (Kill)
      AddCondition(1);
    else
      Hp = 1;
    PopupTimer = 127;
  }
  ShowPopupNumber(Amount, 0);
  return Old - Hp;
}

// Unlike DamageHp, this stays silent when nothing was lost: at Hp 1 with Kill false, Hp returns to
// 1 and no popup appears.
void TVekgUnitItem::LoseHp(int32_t Amount, bool Kill) {
  if (Hp == 0)
    return;
  const int32_t Old = Hp;
  Hp = ClampValue(int64_t{Hp} - Amount, 0, MaxHp());
  if (Hp == 0) {
    if (Kill)
      AddCondition(1);
    else
      Hp = 1;
  }
  if (Hp < Old) {
    PopupTimer = 127;
    // A lethal call shows the amount asked for, a non-lethal one only what was really taken.
    ShowPopupNumber(Kill ? Amount : Old - Hp, 0);
  }
}

// Acts as LoseHp with Kill false but reports the loss: Hp 5 and an amount of 20 leave 1 and return
// 4.
int32_t TVekgUnitItem::LoseHpNonLethal(int32_t Amount) {
  if (Hp == 0)
    return 0;
  const int32_t Old = Hp;
  Hp = ClampValue(int64_t{Hp} - Amount, 0, MaxHp());
  if (Hp == 0)
    Hp = 1;
  const int32_t Loss = Old - Hp;
  if (Loss > 0) {
    PopupTimer = 127;
    ShowPopupNumber(Loss, 0);
  }
  return Loss;
}

// Works at 0 Hp too, unlike RecoverHp. The result is the change after clamping, so a full unit
// returns 0.
int32_t TVekgUnitItem::RecoverSp(int32_t Amount) {
  const int32_t Old = Sp;
  Sp = ClampValue(int64_t{Sp} + Amount, 0, MaxSp());
  return Sp - Old;
}

int32_t TVekgUnitItem::LoseSp(int32_t Amount) {
  const int32_t Old = Sp;
  Sp = ClampValue(int64_t{Sp} - Amount, 0, MaxSp());
  return Old - Sp;
}

// Wipes the table directly instead of calling RemoveCondition, so even conditions kept by armour
// go, a fallen unit is revived, and the action and pose are left alone.
void TVekgUnitItem::FullRecovery() {
  std::fill(ConditionTurnTable.begin(), ConditionTurnTable.end(), uint8_t{0});
  Hp = MaxHp();
  Sp = MaxSp();
}

int32_t TVekgUnitItem::HpColour() const {
  if (Hp == 0)
    return 5;
  // The quarter is rounded down: with a maximum of 30 the limit is 7, so 7 gives colour 4 and 8
  // gives colour 0.
  return Hp <= MaxHp() / 4 ? 4 : 0;
}

int32_t TVekgUnitItem::SpColour() const {
  const int32_t M = MaxSp();
  // The test on M keeps a unit without any Sp from being shown as running low.
  return M > 0 && Sp <= M / 4 ? 4 : 0;
}

// ---- stats and modifiers ----

int32_t TVekgUnitItem::AddBattleModifier(int32_t Stat, int32_t Amount) {
  // Mod and Base are picked together so that one clamp serves all four stats; an unknown stat
  // number changes nothing and returns 0.
  int32_t *Mod = nullptr;
  int32_t Base = 0;
  switch (Stat) {
  case 2:
    Mod = &BattleAttackMod, Base = BaseAttack();
    break;
  case 3:
    Mod = &BattleDefenceMod, Base = BaseDefence();
    break;
  case 4:
    Mod = &BattleMindMod, Base = BaseMind();
    break;
  case 5:
    Mod = &BattleAgilityMod, Base = BaseAgility();
    break;
  default:
    return 0;
  }
  // The modifier stays between minus half the base and the full base. With base 51 the range is
  // -25 to 51, so adding 20 to a modifier of 40 stores 51 and returns 11.
  const int32_t Old = *Mod;
  *Mod = ClampValue(int64_t{*Mod} + Amount, -(Base / 2), Base);
  return *Mod - Old;
}

int32_t TVekgUnitItem::SubBattleModifier(int32_t Stat, int32_t Amount) {
  // Negating in 64 bits keeps the smallest 32-bit amount from overflowing; it is clamped to the
  // largest positive one.
  return -AddBattleModifier(Stat, ClampValue(-int64_t{Amount}, INT32_MIN, INT32_MAX));
}

// Attack and defence: halving and doubling conditions cancel each other.
int32_t TVekgUnitItem::Attack() const {
  // The modifier is clamped in before conditions act: 9000 plus 2000 becomes 9999, which a
  // doubling condition then turns into 19998.
  const int32_t V = ClampValue(int64_t{BaseAttack()} + BattleAttackMod, 1, 9999);
  return HalvedOrDoubled(V, 2);
}

int32_t TVekgUnitItem::Defence() const {
  const int32_t V = ClampValue(int64_t{BaseDefence()} + BattleDefenceMod, 1, 9999);
  return HalvedOrDoubled(V, 3);
}

// Mind and agility: the condition of the lowest id decides.
int32_t TVekgUnitItem::Mind() const {
  const int32_t V = ClampValue(int64_t{BaseMind()} + BattleMindMod, 1, 9999);
  return HalvedOrDoubled(V, 4);
}

int32_t TVekgUnitItem::Agility() const {
  const int32_t V = ClampValue(int64_t{BaseAgility()} + BattleAgilityMod, 1, 9999);
  return HalvedOrDoubled(V, 5);
}

// Applies the held conditions to an already clamped stat. Attack and defence scan them all, while
// mind and agility return at the first one that affects them, so id order matters there. Halving
// never goes below 1.
int32_t TVekgUnitItem::HalvedOrDoubled(int32_t Value, int32_t Stat) const {
  // The const_cast is needed because even a plain query may have to grow the table before reading
  // it.
  const int32_t N = const_cast<TVekgUnitItem *>(this)->GrownConditionCount();
  bool Halves = false, Doubles = false;
  for (int32_t Id = 1; Id <= N; ++Id) {
    if (!HoldsCondition(Id))
      continue;
    const TVekStatusItem &C = Condition(Id);
    const bool Affects = Stat == 2   ? C.AffectsAttack
                         : Stat == 3 ? C.AffectsDefence
                         : Stat == 4 ? C.AffectsMind
                                     : C.AffectsAgility;
    if (!Affects)
      continue;
    if (Stat >= 4) {
      // The first such condition alone decides; another mode leaves the value.
      if (C.StatMode == 0)
        return std::max(1, Value / 2);
      if (C.StatMode == 1)
        return Value * 2;
      return Value;
    }
    if (C.StatMode == 0)
      Halves = true;
    else if (C.StatMode == 1)
      Doubles = true;
  }
  if (Halves && !Doubles)
    return std::max(1, Value / 2);
  // Doubling is not clamped again: up to twice 9999.
  if (Doubles && !Halves)
    return Value * 2;
  return Value;
}

int32_t TVekgUnitItem::EffectiveAttributeRank(int32_t AttributeId) const {
  return AttributeRank(AttributeId) + AttributeShift(AttributeId);
}

int32_t TVekgUnitItem::GrownAttributeCount() {
  const int32_t N = DbAttributeCount();
  // The second test covers a count that is larger than the table itself. Growth adds entries of 1,
  // which stand for no shift, and keeps the existing ones; the count never shrinks here.
  if (AttributeShiftCount < N || static_cast<int32_t>(AttributeShifts.size()) < AttributeShiftCount) {
    const int32_t Count = std::max(AttributeShiftCount, N);
    AttributeShifts.resize(static_cast<size_t>(Count), 1);
    AttributeShiftCount = Count;
  }
  return AttributeShiftCount;
}

int32_t TVekgUnitItem::AttributeShift(int32_t AttributeId) const {
  const int32_t N = const_cast<TVekgUnitItem *>(this)->GrownAttributeCount();
  if (AttributeId < 1 || AttributeId > N)
    return 0;
  // Entries are stored one too high: 0 means -1, 1 means no shift and 2 means +1. The 16-bit cast
  // restores the sign, so 65535 reads as a shift of -2.
  return static_cast<int16_t>(AttributeShifts[static_cast<size_t>(AttributeId) - 1]) - 1;
}

void TVekgUnitItem::SetAttributeShift(int32_t AttributeId, int32_t Shift) {
  const int32_t N = GrownAttributeCount();
  if (AttributeId < 1 || AttributeId > N)
    return;
  AttributeShifts[static_cast<size_t>(AttributeId) - 1] = static_cast<uint16_t>(Shift + 1);
}

// Steps the shift down by one, from +1 to 0 or from 0 to -1, and refuses once it is negative.
// Together with StrengthenAttributeDefence this keeps shifts between -1 and 1. False tells the
// caller that nothing changed.
bool TVekgUnitItem::WeakenAttributeDefence(int32_t AttributeId) {
  const int32_t Shift = AttributeShift(AttributeId);
  if (AttributeRank(AttributeId) > 0 && Shift >= 0) {
    SetAttributeShift(AttributeId, Shift - 1);
    return true;
  }
  return false;
}

bool TVekgUnitItem::StrengthenAttributeDefence(int32_t AttributeId) {
  const int32_t Shift = AttributeShift(AttributeId);
  // Both tests must hold: the unshifted rank has to leave room upwards, and no upward shift may be
  // active yet.
  if (AttributeRank(AttributeId) <= 3 && Shift <= 0) {
    SetAttributeShift(AttributeId, Shift + 1);
    return true;
  }
  return false;
}

// ---- conditions ----

int32_t TVekgUnitItem::GrownConditionCount() {
  const int32_t N = DbConditionCount();
  // Each condition takes two bytes, so the table holds half as many conditions as bytes. New
  // entries are zero, which is also what RemoveCondition writes.
  const int32_t Held = static_cast<int32_t>(ConditionTurnTable.size() / 2);
  if (ConditionCount < N || Held < ConditionCount) {
    const int32_t Count = std::max(ConditionCount, N);
    ConditionTurnTable.resize(static_cast<size_t>(Count) * 2, 0);
    ConditionCount = Count;
  }
  return ConditionCount;
}

int32_t TVekgUnitItem::ConditionTurns(int32_t ConditionId) const {
  const int32_t N = const_cast<TVekgUnitItem *>(this)->GrownConditionCount();
  if (ConditionId < 1 || ConditionId > N)
    return 0;
  const size_t I = (static_cast<size_t>(ConditionId) - 1) * 2;
  // The low byte comes first: a count of 300 is stored as 44 and 1, and read back as 44 + 256.
  return ConditionTurnTable[I] | ConditionTurnTable[I + 1] << 8;
}

// Keeps only the low 16 bits, so a value of 65536 would read back as 0. Ids outside the table are
// ignored.
void TVekgUnitItem::SetConditionTurns(int32_t ConditionId, int32_t Value) {
  const int32_t N = GrownConditionCount();
  if (ConditionId < 1 || ConditionId > N)
    return;
  const size_t I = (static_cast<size_t>(ConditionId) - 1) * 2;
  ConditionTurnTable[I] = static_cast<uint8_t>(Value);
  ConditionTurnTable[I + 1] = static_cast<uint8_t>(Value >> 8);
}

// Despite the name this is the number of ids to scan, not how many conditions the unit holds;
// callers still test HoldsCondition for each id.
int32_t TVekgUnitItem::HeldConditionCount() const { return const_cast<TVekgUnitItem *>(this)->GrownConditionCount(); }

template <class TTest> bool TVekgUnitItem::SomeHeldCondition(TTest Test) const {
  const int32_t N = HeldConditionCount();
  for (int32_t Id = 1; Id <= N; ++Id)
    if (HoldsCondition(Id) && Test(Condition(Id)))
      return true;
  return false;
}

// Records the condition, drops those that are far weaker and, in battle, brings state, action and
// gauge into line. The steps build on each other: the action checks must see the conditions left
// after the weaker ones are gone.
void TVekgUnitItem::AddCondition(int32_t ConditionId) {
  // Holding it already restarts the count.
  SetConditionTurns(ConditionId, 1);
  if (ConditionId == 1)
    Hp = 0;
  const int32_t N = GrownConditionCount();
  // The highest priority is found before anything is removed. With priorities 50, 45 and 40 the
  // limit is 40, so 40 goes and 45 stays.
  int32_t Max = 0;
  for (int32_t Id = 1; Id <= N; ++Id)
    if (HoldsCondition(Id))
      Max = std::max(Max, Condition(Id).Priority);
  // A condition far weaker than the strongest held one gives way, possibly
  // the one just added.
  for (int32_t Id = 1; Id <= N; ++Id)
    if (HoldsCondition(Id) && Condition(Id).Priority <= int64_t{Max} - 10)
      RemoveCondition(Id);
  if (!InBattle())
    return;
  State = BattlerStateCondition;
  // A unit now forced to attack at random loses its charge, and an enemy picks a new action at
  // once. An action that is already automatic is left as it is.
  if ((AttacksEnemiesAtRandom() || AttacksAlliesAtRandom()) && Action->Kind != akAutomatic) {
    Charged = false;
    if (IsEnemy())
      ChooseAction();
  }
  // Runs after ChooseAction, so a unit that cannot act does not keep an action picked a moment
  // ago.
  if (!CanAct()) {
    Charged = false;
    Action->Kind = akNone;
  }
  // The new condition may limit the queued skill, so it is checked again against CanUseSkill.
  if (Action->Kind == akSkill && !CanUseSkill(Action->SkillId)) {
    Charged = false;
    Action->Kind = akNone;
  }
  // Comes last so that the dead state overrides the condition state set above. It tests Hp rather
  // than the id, because dropping weaker conditions can also remove condition 1 and bring Hp back
  // to 1.
  if (Hp == 0) {
    State = BattlerStateDead;
    BattleAttackMod = BattleDefenceMod = BattleMindMod = BattleAgilityMod = 0;
    AttributeShiftCount = 0;
    AttributeShifts.clear();
    Charged = false;
    Gauge = 0;
  }
}

void TVekgUnitItem::RemoveCondition(int32_t ConditionId) {
  if (ArmourKeepsCondition(ConditionId))
    return;
  // Both answers are taken before the entry is cleared, because the check below needs to know
  // whether this removal ended the forced behaviour.
  const bool WasEnemies = AttacksEnemiesAtRandom();
  const bool WasAllies = AttacksAlliesAtRandom();
  SetConditionTurns(ConditionId, 0);
  if (ConditionId == 1)
    Hp = std::max(Hp, 1);
  if (!InBattle())
    return;
  // The action is dropped only when the last condition of that kind is gone; a second one with the
  // same restriction keeps it.
  if ((WasEnemies && !AttacksEnemiesAtRandom()) || (WasAllies && !AttacksAlliesAtRandom()))
    Action->Kind = akNone;
  RefreshConditionPose();
}

// On equal priority the higher id wins, because a later match replaces an earlier one. A condition
// with a negative priority is not picked, and 0 means none was found.
int32_t TVekgUnitItem::StrongestCondition() const {
  const int32_t N = HeldConditionCount();
  int32_t Best = 0, BestPriority = 0;
  for (int32_t Id = 1; Id <= N; ++Id) {
    if (!HoldsCondition(Id))
      continue;
    const int32_t P = Condition(Id).Priority;
    if (P >= BestPriority)
      Best = Id, BestPriority = P;
  }
  return Best;
}

std::string TVekgUnitItem::StrongestConditionName() const {
  const int32_t Id = StrongestCondition();
  if (Id == 0)
    return DbVocabulary ? DbVocabulary->Term(TVekVocabulary::tmNormalState) : std::string();
  return Condition(Id).Name;
}

int32_t TVekgUnitItem::StrongestConditionColour() const {
  const int32_t Id = StrongestCondition();
  return Id == 0 ? 0 : Condition(Id).Color;
}

// Fills the places from strongest to weakest, with ties going to the higher id. If ids 2 and 3
// have priority 50 and id 5 has 60, the order is 5, 3, 2, and remaining places get 0. Unlike
// StrongestCondition, it also lists negative priorities.
void TVekgUnitItem::RankDisplayedConditions() {
  const int32_t N = GrownConditionCount();
  std::vector<bool> Taken(static_cast<size_t>(N) + 1, false);
  for (int32_t &Place : DisplayedConditions) {
    int32_t Best = 0, BestPriority = 0;
    for (int32_t Id = 1; Id <= N; ++Id) {
      if (!HoldsCondition(Id) || Taken[static_cast<size_t>(Id)])
        continue;
      const int32_t P = Condition(Id).Priority;
      if (Best == 0 || P >= BestPriority)
        Best = Id, BestPriority = P;
    }
    Place = Best;
    if (Best != 0)
      Taken[static_cast<size_t>(Best)] = true;
  }
}

int32_t TVekgUnitItem::HitRateFactor() const {
  const int32_t N = HeldConditionCount();
  // Rates do not multiply: 80 and 50 together give 50. Starting at 100 means that conditions can
  // only lower the factor.
  int32_t Lowest = 100;
  for (int32_t Id = 1; Id <= N; ++Id)
    if (HoldsCondition(Id))
      Lowest = std::min(Lowest, Condition(Id).HitRate);
  return Lowest;
}

bool TVekgUnitItem::AvoidsAttacks() const {
  return SomeHeldCondition([](const TVekStatusItem &C) { return C.AvoidsAttacks; });
}
bool TVekgUnitItem::ReflectsMagic() const {
  return SomeHeldCondition([](const TVekStatusItem &C) { return C.ReflectsSkills; });
}
bool TVekgUnitItem::EquipmentLocked() const {
  return SomeHeldCondition([](const TVekStatusItem &C) { return C.EquipmentLocked; });
}
bool TVekgUnitItem::CanAct() const {
  return !SomeHeldCondition([](const TVekStatusItem &C) { return C.Restriction == 1; });
}
bool TVekgUnitItem::AttacksEnemiesAtRandom() const {
  return SomeHeldCondition([](const TVekStatusItem &C) { return C.Restriction == 2; });
}
bool TVekgUnitItem::AttacksAlliesAtRandom() const {
  return SomeHeldCondition([](const TVekStatusItem &C) { return C.Restriction == 3; });
}
bool TVekgUnitItem::CanTakeCommands() const {
  return CanAct() && !AttacksEnemiesAtRandom() && !AttacksAlliesAtRandom();
}
// Stricter than a failed CanAct: the blocking condition must also have no chance of recovering by
// itself.
bool TVekgUnitItem::IsIncapacitated() const {
  return SomeHeldCondition([](const TVekStatusItem &C) { return C.Restriction == 1 && C.RecoveryChance == 0; });
}

// ---- damage bases ----

int64_t TVekgUnitItem::ApplyAttributeRates(int64_t Base, const TVekgUnitItem &Target, const TCarries &Carries) {
  // The low start lets a negative rate win the maximum, and the flags record whether that kind was
  // met at all. Within each kind only the highest rate counts.
  int64_t Phys = -9999, Mag = -9999;
  bool Physical = false, Magical = false;
  const int32_t N = DbAttributeCount();
  for (int32_t Id = 1; Id <= N; ++Id) {
    if (!Carries(Id))
      continue;
    const TVekAttribItem &A = *DbAttributes->GetById(Id);
    const int64_t Rate = A.GetRate(Target.EffectiveAttributeRank(Id));
    if (A.AttributeKind == 0) {
      Phys = std::max(Phys, Rate);
      Physical = true;
    } else if (A.AttributeKind == 1) {
      Mag = std::max(Mag, Rate);
      Magical = true;
    }
  }
  // With both kinds present the rates multiply: base 100 at 150 and 50 gives 75. With rates of -50
  // and 200 the result is -50.
  if (Physical && Magical) {
    if (Phys >= 0 && Mag >= 0)
      return (Base * Phys / 100) * Mag / 100;
    // A negative rate on either side heals: the lower rate wins.
    return std::min(Phys, Mag) * Base / 100;
  }
  if (Physical)
    return Base * Phys / 100;
  if (Magical)
    return Base * Mag / 100;
  return Base;
}

int32_t TVekgUnitItem::AttackDamageFrom(int32_t AttackValue, const TVekgUnitItem &Target, bool RowCutForEveryTarget,
                                        const TCarries &Carries) const {
  // Each half is rounded down on its own: attack 101 against defence 50 gives 50 - 12 = 38. The
  // floor of 0 means that only a negative attribute rate can turn the result into healing.
  int64_t Base = std::max<int64_t>(0, AttackValue / 2 - Target.Defence() / 4);
  const int32_t Cond = BattlerLinks().BattleCondition();
  if (IsHero()) {
    // Only hero attackers get this bonus, normally from row 0. A back attack swaps the rows and a
    // surround ignores them. A base of 38 becomes 47.
    const bool Bonus = ((Cond == bcNormal || Cond == bcInitiative) && Row == 0) ||
                       (Cond == bcBackAttack && Row == 1) || Cond == bcSurround;
    if (Bonus)
      Base = Base * 125 / 100;
  }
  Base = ApplyAttributeRates(Base, Target, Carries);
  // Applied after the attribute rates, so rounding depends on this order: 47 becomes 35. Row 1 is
  // the protected row except in a back attack, where row 0 is.
  if (RowCutForEveryTarget || Target.IsHero()) {
    const bool Cut = ((Cond == bcNormal || Cond == bcInitiative) && Target.Row == 1) ||
                     (Cond == bcBackAttack && Target.Row == 0) || Cond == bcSurround;
    // Three quarters of the damage: (d x 75) div 100.
    if (Cut)
      Base = Base * 75 / 100;
  }
  return ClampValue(Base, INT32_MIN, INT32_MAX);
}

int32_t TVekgUnitItem::AttackDamage(const TVekgUnitItem &Target) const {
  return AttackDamageFrom(Attack(), Target, false, [this](int32_t Id) { return WeaponHasAttribute(Id); });
}

int32_t TVekgUnitItem::SkillEffect(int32_t SkillId, const TVekgUnitItem &Target) const {
  const TVekSkillItem &S = *DbSkills->GetById(SkillId);
  // Each product is divided on its own.
  int64_t A = int64_t{S.BasePower} + int64_t{Attack()} * S.AttackInfluence / 20 + int64_t{Mind()} * S.MindInfluence / 40;
  // Defence counts only for scopes 0 and 1. With power 20, attack 100 and influence 10 the sum is
  // 70; a target defence of 80 takes off 20, leaving 50.
  if (S.Scope <= 1 && !S.IgnoreDefence)
    A -= int64_t{Target.Defence()} * S.AttackInfluence / 40 + int64_t{Target.Mind()} * S.MindInfluence / 80;
  A = std::max<int64_t>(A, 0);
  int64_t R = ApplyAttributeRates(A, Target, [&S](int32_t Id) { return S.GetAttribute(Id) != 0; });
  // Only positive results vary. For 100 with variance 4, H is 40, so a draw with bound 41 is added
  // and 20 taken off again.
  if (R > 0 && S.Variance > 0) {
    // The draw bound h + 1 stays a valid 32-bit bound.
    const int64_t H = std::min<int64_t>(std::max<int64_t>(1, R * S.Variance / 10), INT32_MAX - 1);
    R = R + Random(static_cast<int32_t>(H + 1)) - H / 2;
  }
  return ClampValue(R, INT32_MIN, INT32_MAX);
}

// ---- skills ----

int32_t TVekgUnitItem::SkillSpCost(int32_t SkillId) const {
  const TVekSkillItem &S = *DbSkills->GetById(SkillId);
  const bool Percent = S.SpPercentMode != 0;
  const int64_t Cost = Percent ? int64_t{MaxSp()} * S.SpPercent / 100 : int64_t{S.SpCost};
  if (!HalvesSpCost())
    return ClampValue(Cost, INT32_MIN, INT32_MAX);
  // Halving rounds a percentage cost down and a fixed cost up: 5 becomes 2 or 3, and a fixed cost
  // of 1 stays 1.
  return ClampValue(Percent ? Cost / 2 : (Cost + 1) / 2, INT32_MIN, INT32_MAX);
}

// Checks the cost first, then limits from conditions, then the hero's weapon, and finally what the
// current scene permits. AddCondition relies on it to drop a queued skill that is no longer
// usable.
bool TVekgUnitItem::CanUseSkill(int32_t SkillId) const {
  if (SkillId == 0)
    return false;
  const TVekSkillItem &S = *DbSkills->GetById(SkillId);
  if (Sp < SkillSpCost(SkillId))
    return false;
  // The strictest held limit wins, and an influence equal to the limit already blocks the skill.
  // Without any limit, 11 lets influences up to 10 pass.
  int32_t AttackLimit = 11, MindLimit = 11;
  const int32_t N = HeldConditionCount();
  for (int32_t Id = 1; Id <= N; ++Id) {
    if (!HoldsCondition(Id))
      continue;
    const TVekStatusItem &C = Condition(Id);
    if (C.LimitAttackSkills)
      AttackLimit = std::min(AttackLimit, C.AttackSkillLimit);
    if (C.LimitMindSkills)
      MindLimit = std::min(MindLimit, C.MindSkillLimit);
  }
  if (S.AttackInfluence >= AttackLimit || S.MindInfluence >= MindLimit)
    return false;
  // The weapon must carry every attribute of kind 0 that the skill has; one missing attribute is
  // enough to refuse. Skills that lower resistance are exempt.
  if (IsHero() && !S.LowersAttributeResistance) {
    const int32_t A = DbAttributeCount();
    for (int32_t Id = 1; Id <= A; ++Id)
      if (S.GetAttribute(Id) != 0 && DbAttributes->GetById(Id)->AttributeKind == 0 && !WeaponHasAttribute(Id))
        return false;
  }
  const TSceneNumber Scene = CurrentSceneNumber();
  if (Scene == SceneMenu) {
    const bool Flying = VekgParty && VekgParty->IsFlying();
    switch (S.SkillType) {
    case 1:
      return VekgSystem && VekgSystem->TeleportAllowed && VekgTeleport && VekgTeleport->Count() > 1 && !Flying;
    case 2:
      return VekgSystem && VekgSystem->EscapeAllowed && VekgTeleport && VekgTeleport->GetEscapePoint()->MapId > 0 &&
             !Flying;
    case 3:
      return S.UsableOnMap;
    default:
      break;
    }
    if (S.Scope < 2 || S.Scope > 4)
      return false;
    if (S.AffectsHp || S.AffectsSp)
      return true;
    // A skill without an Hp or Sp effect is usable in the menu only if it touches a condition of
    // persistence 1.
    const int32_t C = DbConditionCount();
    for (int32_t Id = 1; Id <= C; ++Id)
      if (S.GetState(Id) != 0 && Condition(Id).Persistence == 1)
        return true;
    return false;
  }
  // In any scene other than the menu and battle, no skill is usable.
  if (Scene == SceneBattle)
    return S.IsNormalType() || (S.SkillType == 3 && S.UsableInBattle);
  return false;
}

// Judges this unit as the target, not as the user. It does not compare Hp or Sp with their
// maximum, so a healing skill counts as affecting a living unit at full health.
bool TVekgUnitItem::SkillAffects(int32_t SkillId) const {
  const TVekSkillItem &S = *DbSkills->GetById(SkillId);
  if (S.SkillType == 3)
    return true;
  if (S.SkillType == 1 || S.SkillType == 2)
    return false;
  if (S.Scope <= 1)
    return IsAlive();
  // A fallen unit is affected only by a skill that involves condition 1.
  if (!IsAlive())
    return S.GetState(1) != 0;
  if (S.AffectsHp || S.AffectsSp || S.AffectsAttack || S.AffectsDefence || S.AffectsMind || S.AffectsAgility)
    return true;
  // A skill that only treats conditions needs at least one of them to be held.
  const int32_t N = HeldConditionCount();
  for (int32_t Id = 1; Id <= N; ++Id)
    if (HoldsCondition(Id) && S.GetState(Id) != 0)
      return true;
  if (S.LowersAttributeResistance) {
    const int32_t A = DbAttributeCount();
    for (int32_t Id = 1; Id <= A; ++Id)
      if (S.GetAttribute(Id) != 0)
        return true;
  }
  return false;
}

// ---- battle helpers ----

bool TVekgUnitItem::IsTurnPattern(int32_t A, int32_t B) const {
  // With A at 0 the pattern matches turn B alone. Handling it here also avoids a remainder by zero
  // below.
  if (A == 0)
    return TurnCounter == B;
  // With A 3 and B 2 this matches turns 2, 5, 8 and so on. The first test keeps B as the start: A
  // 2 and B 5 match 5 and 7 but not 1 or 3.
  return TurnCounter >= B && TurnCounter % A == B % A;
}

int32_t TVekgUnitItem::AnimationMirror(bool Flag) const {
  if (!DbSystem || !DbSystem->MirrorAnimations)
    return 0;
  return Flag ? Facing : 1 - Facing;
}

void TVekgUnitItem::StartFlash(int32_t Red, int32_t Green, int32_t Blue, int32_t Strength, int32_t Frames) {
  FlashRed = Red;
  FlashGreen = Green;
  FlashBlue = Blue;
  FlashStrength = Strength;
  FlashFrames = Frames;
}

void TVekgUnitItem::StartShake(int32_t Strength, int32_t Speed, int32_t Frames) {
  ShakeStrength = Strength;
  ShakeSpeed = Speed;
  ShakeFrames = Frames;
}

void TVekgUnitItem::UpdateFlashAndShake() {
  // Counting down before dividing gives an even fade that ends at zero: strength 30 over 3 frames
  // goes to 20, 10 and 0.
  if (FlashFrames > 0)
    --FlashFrames;
  FlashStrength = FlashStrength - FlashStrength / (FlashFrames + 1.0);
  if (ShakeFrames > 0) {
    // The phase wraps at 256: speed 4 with 30 frames left gives 720, which the cast turns into
    // 208.
    const int64_t Phase = (int64_t{ShakeSpeed} + 2) * ShakeFrames * 4;
    const int32_t Target =
        static_cast<int32_t>(Sin256(static_cast<uint8_t>(Phase)) * (2.0 * ShakeStrength + 1));
    // Limits how far the offset may move per update, so it follows the wave instead of jumping.
    // Strength 3 and speed 4 allow 4.
    const int32_t Step = ClampValue(int64_t{ShakeStrength} * ShakeSpeed / 4 + 1, INT32_MIN, INT32_MAX);
    ShakeOffset = ClampValue(Target, int64_t{ShakeOffset} - Step, int64_t{ShakeOffset} + Step);
    --ShakeFrames;
  } else {
    // Snaps back to the resting place, since the wave need not end at zero.
    ShakeOffset = 0;
  }
}

void TVekgUnitItem::ShowPopupNumber(int32_t Value, int32_t Colour) {
  // The old popup is cleared even when no system graphic is available to draw the new one.
  PopupSheet->FillRect(PopupSheet->BoundsRect(), 0);
  if (!VekgSystem)
    return;
  // Sixteen characters hold any 32-bit number: the longest takes 11 and the terminator one more.
  char Text[16];
  std::snprintf(Text, sizeof Text, "%d", Value);
  VekgSystem->GetSystemGraphic().DrawText(*PopupSheet, 0, 0, Text, static_cast<TSystemColor>(Colour));
}

void TVekgUnitItem::ShowPopupText(const std::string &Text) {
  // DrawPopup hides values above 127, so text waits 96 timer steps before it shows, against 4 for
  // a timer of 131.
  PopupTimer = 223;
  PopupSheet->FillRect(PopupSheet->BoundsRect(), 0);
  if (VekgSystem)
    VekgSystem->GetSystemGraphic().DrawText(*PopupSheet, 0, 0, Text, 0);
}

void TVekgUnitItem::DrawPopup(TNimbraBoard &Board, int32_t AX, int32_t AY) {
  // Values above 127 act as a delay, and 0 or less means that no popup is active.
  if (PopupTimer < 1 || PopupTimer > 127)
    return;
  const int32_t Rise = static_cast<int32_t>(Sin256(static_cast<uint8_t>(PopupTimer)) * 8);
  // Only the left 48 of the sheet's 64 pixels are drawn, so longer text is cut off there.
  Board.Draw(AX + X - 18, AY + Y - Rise, *PopupSheet, TRect{0, 0, 48, 16});
}

} // namespace fbw
