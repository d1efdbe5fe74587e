// The item table of the database: equipment (weapons, shields, armour,
// helmets, accessories) and usable items (medicine, skill books, seeds,
// skill items, switch items).
#pragma once
#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_Battle.h"
#include "data/VD_ByteArray.h"

namespace fbw {

enum TVekItemType : uint8_t {
  itCommon = 0,
  itWeapon = 1,
  itShield = 2,
  itArmor = 3,
  itHelmet = 4,
  itAccessory = 5,
  itMedicine = 6,
  itSkillBook = 7,
  itSeed = 8,
  itSkillItem = 9,
  itSwitchItem = 10,
};

class TVekItemItem : public TCatalogItem {
public:
  explicit TVekItemItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;
  // Cuts the state and attribute arrays to what they mean before writing.
  void SaveToStream(TStream &Stream) override;

  // Whether a hero (class) of a 1-based id may use or equip the item; 1
  // (usable) for an id the array does not hold.
  int32_t GetHeroUsable(int32_t HeroId) const { return HeroUsable.Get(HeroId, 1); }
  int32_t GetClassUsable(int32_t ClassId) const { return ClassUsable.Get(ClassId, 1); }
  int32_t GetState(int32_t StateId) const { return States.Get(StateId, 0); }
  int32_t GetAttribute(int32_t AttributeId) const { return Attributes.Get(AttributeId, 0); }
  void SetStateCount(int32_t N) { States.SetCount(N, 0); }
  void SetAttributeCount(int32_t N) { Attributes.SetCount(N, 0); }
  void SetHeroUsableCount(int32_t N) { HeroUsable.SetCount(N, 1); }
  void SetClassUsableCount(int32_t N) { ClassUsable.SetCount(N, 1); }

  // The equipment slot 0 to 4 of item types 1 to 5; -1 for the others.
  int32_t EquipSlot() const { return ItemType >= itWeapon && ItemType <= itAccessory ? ItemType - 1 : -1; }
  bool IsWeapon() const { return ItemType == itWeapon; }
  bool IsArmor() const { return ItemType >= itShield && ItemType <= itAccessory; }
  bool IsTwoHanded() const { return IsWeapon() && TwoHanded == 1; }

  std::string Description;
  uint8_t ItemType;
  int32_t Price;
  int32_t Uses;
  int32_t Attack;
  int32_t Defence;
  int32_t Mind;
  int32_t Agility;
  uint8_t TwoHanded;
  int32_t SpCostPerAttack;
  int32_t HitRate;
  int32_t CriticalBonus;
  int32_t BattleAnimation;
  bool Preemptive;
  bool AttacksTwice;
  bool AttacksAll;
  bool IgnoresEvasion;
  bool PreventsCritical;
  bool RaisesEvasion;
  bool HalvesSpCost;
  bool BlocksTerrainDamage;
  bool TwoHandedLock;
  uint8_t MedicineTarget;
  int32_t HpPercent;
  int32_t HpPoints;
  int32_t SpPercent;
  int32_t SpPoints;
  bool NotInBattle;
  bool DeadOnly;
  int32_t GainMaxHp;
  int32_t GainMaxSp;
  int32_t GainAttack;
  int32_t GainDefence;
  int32_t GainMind;
  int32_t GainAgility;
  uint8_t HideItemName;
  int32_t SkillId;
  int32_t SwitchId;
  bool UsableOnMap;
  bool UsableInBattle;
  TVekByteArray HeroUsable;
  TVekByteArray States;
  TVekByteArray Attributes;
  int32_t StateChance;
  int32_t StateMode;
  int32_t Reserved69;
  TVekCBAData BattlerAnimations;
  bool UsesSkill;
  TVekByteArray ClassUsable;
  int32_t ProjectilePath;
  int32_t ProjectileTargets;
};

class TVekItem : public TCatalogOf<TVekItemItem> {
public:
  TVekItem();
};

} // namespace fbw
