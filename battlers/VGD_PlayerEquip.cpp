// A hero's equipment: which item fits which slot for which hero, the
// two-handed rules, the exchange with the party's inventory, conditions
// that worn armour keeps inflicting, the battle item list, and the combat
// answers that depend on what the hero wears.
#include <algorithm>

#include "battlers/VGD_BattlerLinks.h"
#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Item.h"
#include "data/VD_Player.h"
#include "data/VD_Status.h"
#include "data/VD_System.h"
#include "media/Exceptions.h"
#include "shell/GameParts.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"

namespace fbw {

namespace {

bool InBattle() { return CurrentSceneNumber() == SceneBattle; }

int32_t DbConditionCount() { return DbStates ? DbStates->Count() : 0; }

// StateMode 1 marks armour that gives its conditions to the wearer; ArmourConditionResist treats
// mode 0 as resistance to them instead.
bool InflictsWhileWorn(const TVekItemItem &Item) { return Item.IsArmor() && Item.StateMode == 1; }

bool IsLockedTwoHanded(const TVekItemItem *Item) { return Item && Item->IsTwoHanded() && Item->TwoHandedLock; }

} // namespace

// Null stands for an empty slot and also for a slot number outside 0 to 4, because GetEquipment
// answers 0 for both.
const TVekItemItem *TVekgPlayerItem::SlotItem(int32_t Slot) const {
  const int32_t ItemId = GetEquipment(Slot);
  return ItemId == 0 ? nullptr : DbItems->GetById(ItemId);
}

// The single-hand answers below rest on this. It gives null when ActiveHand is neither 0 nor 1,
// when that hand is empty and when it holds a shield, so callers need a value for having no
// weapon.
const TVekItemItem *TVekgPlayerItem::HandWeapon() const {
  if (ActiveHand != 0 && ActiveHand != 1)
    return nullptr;
  const TVekItemItem *Item = SlotItem(ActiveHand);
  return Item && Item->IsWeapon() ? Item : nullptr;
}

int32_t TVekgPlayerItem::GetEquipment(int32_t Slot) const {
  if (Slot < 0 || Slot > 4)
    return 0;
  return Equipment[static_cast<size_t>(Slot)];
}

bool TVekgPlayerItem::IsEquipped(int32_t ItemId) const {
  // Empty slots hold 0, so asking for item 0 is true as long as some slot is empty.
  return std::find(Equipment.begin(), Equipment.end(), ItemId) != Equipment.end();
}

bool TVekgPlayerItem::MayUse(const TVekItemItem &Item) const {
  // The database chooses between restriction by class and by hero. The class id is shifted by one
  // for the item's table, so class 0 reads entry 1.
  if (DbSystem && DbSystem->UsabilityByClass != 0)
    return Item.GetClassUsable(ClassId() + 1) != 0;
  return Item.GetHeroUsable(Id) != 0;
}

bool TVekgPlayerItem::SlotFits(int32_t Slot, const TVekItemItem &Item) const {
  switch (Slot) {
  case esWeapon:
    return Item.ItemType == itWeapon;
  case esShield:
    // A hero with TwoWeapons takes a weapon in the second hand and can no longer put a shield
    // there.
    return Item.ItemType == (TwoWeapons ? itWeapon : itShield);
  case esArmour:
    return Item.ItemType == itArmor;
  case esHelmet:
    return Item.ItemType == itHelmet;
  case esAccessory:
    return Item.ItemType == itAccessory;
  default:
    return false;
  }
}

bool TVekgPlayerItem::CanEquip(int32_t Slot, int32_t ItemId) const {
  if (Slot < 0 || Slot > 4)
    AssertFailure("VGD_Player", 1842);
  // Item 0 means taking the slot's item off, which is allowed whatever the hero or slot.
  if (ItemId == 0)
    return true;
  const TVekItemItem *Item = DbItems ? DbItems->FindById(ItemId) : nullptr;
  if (!Item || ItemId > DbItems->Count())
    return false;
  return MayUse(*Item) && SlotFits(Slot, *Item);
}

void TVekgPlayerItem::SetEquipmentRaw(int32_t Slot, int32_t ItemId) {
  if (Slot < 0 || Slot > 4)
    AssertFailure("VGD_Player", 1889);
  // Only the slot is written: no fit check, no inventory exchange and no conditions. The
  // two-handed rule then runs without exchange, so an item it clears from the other hand does not
  // return to the inventory.
  Equipment[static_cast<size_t>(Slot)] = static_cast<uint16_t>(ItemId);
  ApplyTwoHandedRule(Slot, false);
}

// Puts Item into Slot: the old item back into the inventory, the new one
// out of it, and the conditions of armour that inflicts them while worn.
void TVekgPlayerItem::ExchangeSlot(int32_t Slot, int32_t ItemId) {
  // The old id must be read before the slot is overwritten, since both the inventory return and
  // the removal of conditions need it.
  const int32_t Old = GetEquipment(Slot);
  if (Old != 0 && VekgPartyInfo)
    VekgPartyInfo->AddItem(Old, 1);
  Equipment[static_cast<size_t>(Slot)] = static_cast<uint16_t>(ItemId);
  if (ItemId != 0 && VekgPartyInfo)
    VekgPartyInfo->RemoveItem(ItemId, 1);
  const int32_t N = DbConditionCount();
  // Removal comes before adding, so a condition that both the old and the new armour inflict is
  // present at the end. In the reverse order the swap would strip it.
  if (Old != 0) {
    const TVekItemItem &Item = *DbItems->GetById(Old);
    if (InflictsWhileWorn(Item))
      for (int32_t C = 1; C <= N; ++C)
        if (Item.GetState(C) != 0)
          RemoveCondition(C);
  }
  if (ItemId != 0) {
    const TVekItemItem &Item = *DbItems->GetById(ItemId);
    if (InflictsWhileWorn(Item))
      for (int32_t C = 1; C <= N; ++C)
        if (Item.GetState(C) != 0 && (DbStates->GetById(C)->Persistence == 1 || InBattle()))
          AddCondition(C);
  }
}

// A two-handed weapon in either hand empties the other hand. The hand it
// empties is emptied also when a locked two-handed weapon holds the first
// hand: the lock keeps the player from changing that hand, not the rule.
void TVekgPlayerItem::ApplyTwoHandedRule(int32_t Slot, bool Exchange) {
  if (Slot != 0 && Slot != 1)
    return;
  const TVekItemItem *First = SlotItem(0);
  const TVekItemItem *Second = SlotItem(1);
  // A conflict needs both hands filled, so a two-handed weapon beside an empty hand changes
  // nothing.
  if (!First || !Second || !(First->IsTwoHanded() || Second->IsTwoHanded()))
    return;
  // Slot is the hand that was just changed, and it wins. With a two-handed sword in slot 0,
  // putting a shield into slot 1 gives Other = 0, and the sword goes.
  const int32_t Other = 1 - Slot;
  if (Exchange)
    ExchangeSlot(Other, 0);
  else
    Equipment[static_cast<size_t>(Other)] = 0;
}

void TVekgPlayerItem::ChangeEquipment(int32_t Slot, int32_t ItemId) {
  // The range test must stay in front, because CanEquip raises an assertion failure for a bad
  // slot. Choosing the item already worn skips the exchange, so its conditions are not removed and
  // added again.
  if (Slot >= 0 && Slot <= 4 && CanEquip(Slot, ItemId) && GetEquipment(Slot) != ItemId) {
    // A locked two-handed weapon in the opposite hand refuses the change entirely, including the
    // rule at the end.
    if ((Slot == 0 && IsLockedTwoHanded(SlotItem(1))) || (Slot == 1 && IsLockedTwoHanded(SlotItem(0))))
      return;
    ExchangeSlot(Slot, ItemId);
  }
  // This runs even when nothing was exchanged, so a conflicting pair already in the hands is still
  // resolved.
  ApplyTwoHandedRule(Slot, true);
}

int32_t TVekgPlayerItem::EquippableCount(int32_t Slot) const {
  // Counting starts at 1 for the choice of wearing nothing. With two fitting items the count is 3:
  // EquippableItem gives the items for 0 and 1, and 0 for index 2.
  int32_t N = 1;
  if (!VekgPartyInfo)
    return N;
  for (int32_t I = 0; I < VekgPartyInfo->GetInventorySize(); ++I) {
    const TVekItemItem &Item = *DbItems->GetById(VekgPartyInfo->GetItemId(I));
    if (MayUse(Item) && SlotFits(Slot, Item))
      ++N;
  }
  return N;
}

int32_t TVekgPlayerItem::EquippableItem(int32_t Slot, int32_t N) const {
  if (!VekgPartyInfo || N < 0)
    return 0;
  for (int32_t I = 0; I < VekgPartyInfo->GetInventorySize(); ++I) {
    const int32_t ItemId = VekgPartyInfo->GetItemId(I);
    const TVekItemItem &Item = *DbItems->GetById(ItemId);
    // N is lowered only for items that pass both tests, so the order of the conditions matters.
    // For N = 1 the first fitting item leaves 0 and the second is returned.
    if (MayUse(Item) && SlotFits(Slot, Item) && N-- == 0)
      return ItemId;
  }
  return 0;
}

void TVekgPlayerItem::ApplyArmourConditions() {
  const int32_t N = DbConditionCount();
  // Unlike ExchangeSlot, this adds the conditions without testing Persistence or battle. The pose
  // is refreshed once, after all slots are done.
  for (int32_t Slot = 1; Slot <= 4; ++Slot) {
    const TVekItemItem *Item = SlotItem(Slot);
    if (!Item || !InflictsWhileWorn(*Item))
      continue;
    for (int32_t C = 1; C <= N; ++C)
      if (Item->GetState(C) != 0)
        AddCondition(C);
  }
  RefreshConditionPose();
}

bool TVekgPlayerItem::ArmourKeepsCondition(int32_t ConditionId) const {
  for (int32_t Slot = 1; Slot <= 4; ++Slot) {
    const TVekItemItem *Item = SlotItem(Slot);
    // The first worn piece that inflicts the condition settles the answer, since the result then
    // depends only on the condition and on whether a battle is running.
    if (Item && InflictsWhileWorn(*Item) && Item->GetState(ConditionId) != 0)
      return DbStates->GetById(ConditionId)->Persistence == 1 || InBattle();
  }
  return false;
}

// ---- battle items ----

void TVekgPlayerItem::AddBattleItem(int32_t ItemId, int32_t N) {
  if (ItemId == 0 || N <= 0)
    return;
  // BattleItemIds and BattleItemCounts run in parallel, sorted by ascending id without duplicates,
  // and BattleItemCount must match their length because it bounds the search.
  const size_t Count = static_cast<size_t>(BattleItemCount);
  auto End = BattleItemIds.begin() + static_cast<ptrdiff_t>(Count);
  auto It = std::lower_bound(BattleItemIds.begin(), End, static_cast<uint16_t>(ItemId));
  // The index is taken before inserting, which invalidates the iterators, so that the count lands
  // at the same place. Adding id 5 to ids 3 and 8 gives index 1 in both lists.
  const size_t I = static_cast<size_t>(It - BattleItemIds.begin());
  if (It != End && *It == ItemId) {
    // Stacks stop at 99, which also fits the byte: 95 plus 10 is stored as 99.
    BattleItemCounts[I] = static_cast<uint8_t>(std::min(99, BattleItemCounts[I] + N));
    return;
  }
  BattleItemIds.insert(It, static_cast<uint16_t>(ItemId));
  BattleItemCounts.insert(BattleItemCounts.begin() + static_cast<ptrdiff_t>(I), static_cast<uint8_t>(std::min(99, N)));
  ++BattleItemCount;
}

void TVekgPlayerItem::BuildBattleItemList() {
  // The counter has to be reset with the lists, or AddBattleItem would search past their end.
  BattleItemCount = 0;
  BattleItemIds.clear();
  BattleItemCounts.clear();
  if (VekgPartyInfo)
    for (int32_t I = 0; I < VekgPartyInfo->GetInventorySize(); ++I)
      AddBattleItem(VekgPartyInfo->GetItemId(I), VekgPartyInfo->GetItemCountAt(I));
  // Worn items that use a skill join the list with one piece each. Two in the inventory and one
  // worn show as 3.
  for (int32_t Slot = 0; Slot < 5; ++Slot)
    if (const TVekItemItem *Item = SlotItem(Slot); Item && Item->UsesSkill)
      AddBattleItem(GetEquipment(Slot), 1);
}

int32_t TVekgPlayerItem::BattleItemId(int32_t Index) const {
  return Index >= 0 && Index < BattleItemCount ? BattleItemIds[static_cast<size_t>(Index)] : 0;
}

int32_t TVekgPlayerItem::BattleItemCountAt(int32_t Index) const {
  return Index >= 0 && Index < BattleItemCount ? BattleItemCounts[static_cast<size_t>(Index)] : 0;
}

bool TVekgPlayerItem::CanUseItem(int32_t ItemId) const {
  if (ItemId == 0)
    return false;
  const TVekItemItem &Item = *DbItems->GetById(ItemId);
  // Medicine skips the hero and class restriction, but the party still has the final say on every
  // item.
  if (Item.ItemType != itMedicine && !MayUse(Item))
    return false;
  return VekgPartyInfo && VekgPartyInfo->CanUseItem(ItemId);
}

// ---- flags of worn items ----

bool TVekgPlayerItem::ArmourHas(bool TVekItemItem::*Flag) const {
  // The flag counts only on armour, so a weapon with the same flag set has no effect here.
  for (int32_t Slot = 0; Slot < 5; ++Slot)
    if (const TVekItemItem *Item = SlotItem(Slot); Item && Item->IsArmor() && Item->*Flag)
      return true;
  return false;
}

bool TVekgPlayerItem::HasPreemptive() const {
  // A weapon in either hand is enough, whichever hand is attacking; AttacksTwice and
  // IgnoresEvasion look at the active hand alone.
  for (int32_t Slot = 0; Slot < 5; ++Slot)
    if (const TVekItemItem *Item = SlotItem(Slot); Item && Item->IsWeapon() && Item->Preemptive)
      return true;
  return false;
}

bool TVekgPlayerItem::AttacksAll() const {
  for (int32_t Slot = 0; Slot < 5; ++Slot)
    if (const TVekItemItem *Item = SlotItem(Slot); Item && Item->IsWeapon() && Item->AttacksAll)
      return true;
  return false;
}

bool TVekgPlayerItem::AttacksTwice() const {
  const TVekItemItem *W = HandWeapon();
  return W && W->AttacksTwice;
}

bool TVekgPlayerItem::IgnoresEvasion() const {
  const TVekItemItem *W = HandWeapon();
  return W && W->IgnoresEvasion;
}

bool TVekgPlayerItem::PreventsCritical() const { return ArmourHas(&TVekItemItem::PreventsCritical); }
bool TVekgPlayerItem::RaisesEvasion() const { return ArmourHas(&TVekItemItem::RaisesEvasion); }
bool TVekgPlayerItem::HalvesSpCost() const { return ArmourHas(&TVekItemItem::HalvesSpCost); }
bool TVekgPlayerItem::BlocksTerrainDamage() const { return ArmourHas(&TVekItemItem::BlocksTerrainDamage); }

int32_t TVekgPlayerItem::WeaponSpCost() const {
  const TVekItemItem *W = HandWeapon();
  return W ? W->SpCostPerAttack : 0;
}

int32_t TVekgPlayerItem::HitRate() const {
  const TVekItemItem *W = HandWeapon();
  // A weapon with hit rate -1 has no value of its own and gets the 90 of an unarmed hero.
  return !W || W->HitRate == -1 ? 90 : W->HitRate;
}

double TVekgPlayerItem::CriticalChance() const {
  const TVekPlayerItem &Hero = DbHero();
  double Chance = 0;
  // A critical divisor of 0 gives no critical hits rather than a division by zero.
  if (Hero.CriticalHits && Hero.CriticalRate != 0)
    Chance = 100.0 / Hero.CriticalRate;
  // The weapon's bonus is added even when the hero has no critical hits. A rate of 30 gives about
  // 3.3, and a bonus of 5 makes it 8.3.
  if (const TVekItemItem *W = HandWeapon())
    Chance += W->CriticalBonus;
  return Chance;
}

// ---- attributes and conditions ----

bool TVekgPlayerItem::WeaponHasAttribute(int32_t AttributeId) const {
  for (int32_t Slot = 0; Slot < 2; ++Slot)
    if (const TVekItemItem *Item = SlotItem(Slot); Item && Item->IsWeapon() && Item->GetAttribute(AttributeId) != 0)
      return true;
  return false;
}

bool TVekgPlayerItem::HandWeaponHasAttribute(int32_t AttributeId) const {
  const TVekItemItem *W = HandWeapon();
  return W && W->GetAttribute(AttributeId) != 0;
}

int32_t TVekgPlayerItem::WeaponConditionChance(int32_t ConditionId) const {
  int32_t Best = 0;
  for (int32_t Slot = 0; Slot < 2; ++Slot)
    if (const TVekItemItem *Item = SlotItem(Slot); Item && Item->IsWeapon() && Item->GetState(ConditionId) != 0)
      Best = std::max(Best, std::max(0, Item->StateChance));
  return Best;
}

int32_t TVekgPlayerItem::HandWeaponConditionChance(int32_t ConditionId) const {
  const TVekItemItem *W = HandWeapon();
  return W && W->GetState(ConditionId) != 0 ? std::max(0, W->StateChance) : 0;
}

int32_t TVekgPlayerItem::ArmourConditionResist(int32_t ConditionId) const {
  bool Found = false;
  int32_t Best = 0;
  for (int32_t Slot = 0; Slot < 5; ++Slot) {
    const TVekItemItem *Item = SlotItem(Slot);
    if (!Item || !Item->IsArmor() || Item->StateMode != 0 || Item->GetState(ConditionId) == 0)
      continue;
    // The first match replaces the starting 0, so a negative chance survives on its own: -20 alone
    // gives -20, while -20 and 10 give 10.
    Best = Found ? std::max(Best, Item->StateChance) : Item->StateChance;
    Found = true;
  }
  return Best;
}

int32_t TVekgPlayerItem::AttributeRank(int32_t AttributeId) const {
  int32_t Rank = Traits().GetAttributeRank(AttributeId);
  for (int32_t Slot = 0; Slot < 5; ++Slot)
    if (const TVekItemItem *Item = SlotItem(Slot); Item && !Item->IsWeapon() && Item->GetAttribute(AttributeId) != 0) {
      ++Rank;
      // Several pieces with the attribute still raise the rank by one only. Rank 2 becomes 3 with
      // one such piece or three, and rank 4 stays 4 after the clamp.
      break;
    }
  return std::clamp(Rank, 0, 4);
}

int32_t TVekgPlayerItem::ConditionRank(int32_t ConditionId) const {
  if (ConditionId < 1 || ConditionId > ConditionRankCount())
    return DefaultRank;
  return Traits().GetStateRank(ConditionId);
}

// ---- one hand's attack ----

int32_t TVekgPlayerItem::HandStat(int32_t Curve, int32_t Mod, int32_t TVekItemItem::*Field) const {
  // The sum is kept in 64 bits so that large modifiers cannot overflow before the clamp to 1
  // through 999.
  int64_t V = int64_t{CurveValue(Curve, Level)} + Mod;
  for (int32_t Slot = 0; Slot < 5; ++Slot) {
    const TVekItemItem *Item = SlotItem(Slot);
    // Weapons in the two hand slots are left out here, and only the active one is added below.
    // With weapons of 20 and 15, an attack from hand 0 gains 20, while a shield in slot 1 counts
    // for either hand.
    if (Item && (Slot >= 2 || Item->IsArmor()))
      V += Item->*Field;
  }
  if (const TVekItemItem *W = HandWeapon())
    V += W->*Field;
  return ClampValue(V, 1, 999);
}

int32_t TVekgPlayerItem::HandAttack() const { return HandStat(2, AttackMod, &TVekItemItem::Attack); }
int32_t TVekgPlayerItem::HandAgility() const { return HandStat(5, AgilityMod, &TVekItemItem::Agility); }

int32_t TVekgPlayerItem::HandAttackDamage(const TVekgUnitItem &Target) const {
  // Attributes are checked against the active hand's weapon only, so the other weapon's do not
  // affect this blow.
  return AttackDamageFrom(HandAttack(), Target, true, [this](int32_t Id) { return HandWeaponHasAttribute(Id); });
}

int32_t TVekgPlayerItem::FirstAttackAnimation() const {
  if (const TVekItemItem *Item = SlotItem(0))
    return Item->BattleAnimation;
  // With an empty first hand, the second weapon supplies the first animation.
  if (TwoWeapons)
    if (const TVekItemItem *Item = SlotItem(1))
      return Item->BattleAnimation;
  return DbHero().UnarmedAnimation;
}

int32_t TVekgPlayerItem::SecondAttackAnimation() const {
  // The first hand must be filled, otherwise FirstAttackAnimation has already used the second
  // weapon. The result 0 means there is no second animation.
  if (TwoWeapons && GetEquipment(0) != 0)
    if (const TVekItemItem *Item = SlotItem(1))
      return Item->BattleAnimation;
  return 0;
}

} // namespace fbw
