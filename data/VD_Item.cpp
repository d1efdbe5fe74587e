// Item records: field binder, initial values and the array cut.
#include "data/VD_Item.h"

#include "resources/StringTable.h"

namespace fbw {

// Links the stored field ids of an item record to its members, sets the starting values and trims
// the per-id arrays before a save. The constructor runs Clear, and the starting values passed with
// integers and booleans match the ones set there, so both must be changed together. Each per-id
// array takes two fields, a count and then its bytes. SaveToStream adjusts those arrays first and
// only then lets the base class write the record.
void TVekItemItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    V.BindString("Description", &Description, true);
    break;
  case 3:
    V.BindBlock("ItemType", &ItemType);
    break;
  case 5:
    V.BindInteger("Price", &Price, 0);
    break;
  case 6:
    V.BindInteger("Uses", &Uses, 1);
    break;
  case 11:
    V.BindInteger("Attack", &Attack, 0);
    break;
  case 12:
    V.BindInteger("Defence", &Defence, 0);
    break;
  case 13:
    V.BindInteger("Mind", &Mind, 0);
    break;
  case 14:
    V.BindInteger("Agility", &Agility, 0);
    break;
  case 15:
    // Held as a byte, not a boolean: IsTwoHanded accepts only the value 1, and only for a weapon.
    V.BindBlock("TwoHanded", &TwoHanded);
    break;
  case 16:
    V.BindInteger("SpCostPerAttack", &SpCostPerAttack, 0);
    break;
  case 17:
    V.BindInteger("HitRate", &HitRate, 90);
    break;
  case 18:
    V.BindInteger("CriticalBonus", &CriticalBonus, 0);
    break;
  case 20:
    V.BindInteger("BattleAnimation", &BattleAnimation, 1);
    break;
  case 21:
    V.BindBoolean("Preemptive", &Preemptive, false);
    break;
  case 22:
    V.BindBoolean("AttacksTwice", &AttacksTwice, false);
    break;
  case 23:
    V.BindBoolean("AttacksAll", &AttacksAll, false);
    break;
  case 24:
    V.BindBoolean("IgnoresEvasion", &IgnoresEvasion, false);
    break;
  case 25:
    V.BindBoolean("PreventsCritical", &PreventsCritical, false);
    break;
  case 26:
    V.BindBoolean("RaisesEvasion", &RaisesEvasion, false);
    break;
  case 27:
    V.BindBoolean("HalvesSpCost", &HalvesSpCost, false);
    break;
  case 28:
    V.BindBoolean("BlocksTerrainDamage", &BlocksTerrainDamage, false);
    break;
  case 29:
    V.BindBoolean("TwoHandedLock", &TwoHandedLock, false);
    break;
  case 31:
    V.BindBlock("MedicineTarget", &MedicineTarget);
    break;
  case 32:
    V.BindInteger("HpPercent", &HpPercent, 0);
    break;
  case 33:
    V.BindInteger("HpPoints", &HpPoints, 0);
    break;
  case 34:
    V.BindInteger("SpPercent", &SpPercent, 0);
    break;
  case 35:
    V.BindInteger("SpPoints", &SpPoints, 0);
    break;
  case 37:
    V.BindBoolean("NotInBattle", &NotInBattle, false);
    break;
  case 38:
    V.BindBoolean("DeadOnly", &DeadOnly, false);
    break;
  case 41:
    V.BindInteger("GainMaxHp", &GainMaxHp, 0);
    break;
  case 42:
    V.BindInteger("GainMaxSp", &GainMaxSp, 0);
    break;
  case 43:
    V.BindInteger("GainAttack", &GainAttack, 0);
    break;
  case 44:
    V.BindInteger("GainDefence", &GainDefence, 0);
    break;
  case 45:
    V.BindInteger("GainMind", &GainMind, 0);
    break;
  case 46:
    V.BindInteger("GainAgility", &GainAgility, 0);
    break;
  case 51:
    V.BindBlock("HideItemName", &HideItemName);
    break;
  case 53:
    V.BindInteger("SkillId", &SkillId, 1);
    break;
  case 55:
    V.BindInteger("SwitchId", &SwitchId, 1);
    break;
  case 57:
    V.BindBoolean("UsableOnMap", &UsableOnMap, true);
    break;
  case 58:
    V.BindBoolean("UsableInBattle", &UsableInBattle, false);
    break;
  case 61:
    // The count is a field of its own, apart from the bytes in the next one. WrittenSize is worked
    // out when the block is bound, so the array must already be in its final shape when a save
    // reaches it.
    V.BindInteger("HeroUsableCount", &HeroUsable.Count, 0);
    break;
  case 62:
    V.BindGrowableBlock("HeroUsable", &HeroUsable.Bytes, HeroUsable.WrittenSize());
    break;
  case 63:
    V.BindInteger("StateCount", &States.Count, 0);
    break;
  case 64:
    // A state id the array does not hold reads as 0 through GetState, while a missing hero or
    // class id reads as 1, usable.
    V.BindGrowableBlock("States", &States.Bytes, States.WrittenSize());
    break;
  case 65:
    V.BindInteger("AttributeCount", &Attributes.Count, 0);
    break;
  case 66:
    V.BindGrowableBlock("Attributes", &Attributes.Bytes, Attributes.WrittenSize());
    break;
  case 67:
    V.BindInteger("StateChance", &StateChance, 0);
    break;
  case 68:
    V.BindInteger("StateMode", &StateMode, 0);
    break;
  case 69:
    V.BindInteger("Reserved69", &Reserved69, -1);
    break;
  case 70:
    V.BindList("BattlerAnimations", &BattlerAnimations);
    break;
  case 71:
    V.BindBoolean("UsesSkill", &UsesSkill, false);
    break;
  case 72:
    V.BindInteger("ClassUsableCount", &ClassUsable.Count, 0);
    break;
  case 73:
    V.BindGrowableBlock("ClassUsable", &ClassUsable.Bytes, ClassUsable.WrittenSize());
    break;
  case 75:
    V.BindInteger("ProjectilePath", &ProjectilePath, 0);
    break;
  case 76:
    V.BindInteger("ProjectileTargets", &ProjectileTargets, 0);
    break;
  }
}

// Runs from the constructor and gives the plain members their first values, as the class has no
// initialisers for them. The result is a common item with one use, a hit rate of 90 and use
// allowed on the map but not in battle.
void TVekItemItem::Clear() {
  Name.clear();
  Description.clear();
  ItemType = itCommon;
  Price = 0;
  Uses = 1;
  Attack = 0;
  Defence = 0;
  Mind = 0;
  Agility = 0;
  TwoHanded = 0;
  SpCostPerAttack = 0;
  HitRate = 90;
  CriticalBonus = 0;
  BattleAnimation = 1;
  Preemptive = false;
  AttacksTwice = false;
  AttacksAll = false;
  IgnoresEvasion = false;
  PreventsCritical = false;
  RaisesEvasion = false;
  HalvesSpCost = false;
  BlocksTerrainDamage = false;
  TwoHandedLock = false;
  MedicineTarget = 0;
  HpPercent = 0;
  HpPoints = 0;
  SpPercent = 0;
  SpPoints = 0;
  NotInBattle = false;
  DeadOnly = false;
  GainMaxHp = 0;
  GainMaxSp = 0;
  GainAttack = 0;
  GainDefence = 0;
  GainMind = 0;
  GainAgility = 0;
  HideItemName = 0;
  // The skill, switch and battle animation ids start at 1 rather than 0, in line with the values
  // passed in GetField.
  SkillId = 1;
  SwitchId = 1;
  UsableOnMap = true;
  UsableInBattle = false;
  HeroUsable.Reset();
  States.Reset();
  Attributes.Reset();
  StateChance = 0;
  StateMode = 0;
  Reserved69 = -1;
  // This list is set to a count of one, not emptied like the arrays around it.
  BattlerAnimations.SetCount(1);
  UsesSkill = false;
  ClassUsable.Reset();
  ProjectilePath = 0;
  ProjectileTargets = 0;
}

// Saving changes the record in memory too, since the arrays are adjusted in place and not in a
// copy. Code that holds a count from before the save must read it again afterwards.
void TVekItemItem::SaveToStream(TStream &Stream) {
  // The 0 passed here is the same value GetState and GetAttribute return for an id outside the
  // array, so an entry of 0 and a missing entry mean the same to their callers. The usability
  // arrays have 1 as their value for missing ids and so are not handled this way.
  States.Cut(0, DbStatesTable());
  Attributes.Cut(0, DbAttributesTable());
  // The usability arrays are written whole; only a count beyond the bytes held is lowered.
  HeroUsable.Normalise();
  ClassUsable.Normalise();
  // Has to come last: the counts and block sizes bound for writing are those left by the four
  // calls above.
  TCatalogItem::SaveToStream(Stream);
}

TVekItem::TVekItem() : TCatalogOf(SMissingItem) {}

} // namespace fbw
