/*
 * Fills the database tables the four heroes fight with, then the heroes themselves.
 * AddSampleHeroes runs the table fillers in turn (conditions, attributes, skills, items, classes),
 * and a last pass gives heroes 1 to 4 their curves, equipment, learning lists and ranks. The
 * tables point at one another only by the ids in the enums below, so an id, its table's count and
 * the rows naming it have to change together. The five tables are sized here with SetCount, but
 * the hero rows are only looked up, so they must exist beforehand.
 */
#include "tools/samplegame/SampleHeroes.h"

#include <array>
#include <string>

#include "data/DataBaseObj.h"
#include "data/VD_Attrib.h"
#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"

namespace fbw::sample {

namespace {

// Ids start at 1 and the last one doubles as the table size: 6 conditions, 4 attributes and 8
// skills. An entry added at the end must also become the value of the count, or its row is never
// made.
enum : int32_t { cDead = 1, cPoison, cWeak, cSilence, cSleep, cConfusion, ConditionCount = cConfusion };
enum : int32_t { aSword = 1, aBow, aFire, aIce, AttributeCount = aIce };
enum : int32_t { sSlash = 1, sVolley, sFire, sIce, sHeal, sCure, sRaise, sGuard, SkillCount = sGuard };
// The potion is item 1 (the village chest gives item 1); items 2 and 3 are
// the steward's.
enum : int32_t {
  iPotion = 1,
  // The jump from 1 to 4 keeps the steward's ids free. AddItems sizes the table to 12, so rows 2
  // and 3 exist, but it writes nothing into them.
  iBronzeSword = 4,
  iLongbow,
  iOakStaff,
  iBuckler,
  iLeatherArmour,
  iRobe,
  iCap,
  iCursedMask,
  iWardingRing,
  ItemCount = iWardingRing
};

// Fills what the conditions have in common and returns the row itself, so the caller can set what
// is special about it. The row must exist, which is why AddConditions calls SetCount first.
TVekStatusItem &Condition(TVekDataBase &D, int32_t Id, const char *Name, int32_t Priority, uint8_t Persistence) {
  TVekStatusItem &C = *D.States->GetById(Id);
  C.Name = Name;
  C.Priority = Priority;
  C.Persistence = Persistence;
  C.HpEffectMode = C.SpEffectMode = 2; // no step effect unless set
  return C;
}

void AddConditions(TVekDataBase &D) {
  D.States->SetCount(ConditionCount);
  Condition(D, cDead, "Dead", 100, 1).Restriction = 1;
  TVekStatusItem &Poison = Condition(D, cPoison, "Poison", 40, 1);
  // Mode 0 replaces the 2 that Condition has just set; without it the interval and points below
  // would have no step effect to describe. Three points every 4 steps makes 9 points over 12
  // steps.
  Poison.HpEffectMode = 0;
  Poison.HpStepInterval = 4;
  Poison.HpStepPoints = 3;
  Poison.Color = 3;
  TVekStatusItem &Weak = Condition(D, cWeak, "Weak", 30, 1);
  Weak.AffectsAttack = true;
  Weak.StatMode = 0;
  TVekStatusItem &Silence = Condition(D, cSilence, "Silence", 50, 0);
  Silence.LimitMindSkills = true;
  Silence.MindSkillLimit = 1;
  TVekStatusItem &Sleep = Condition(D, cSleep, "Asleep", 60, 0);
  Sleep.Restriction = 1;
  Sleep.RecoveryChance = 40;
  TVekStatusItem &Confusion = Condition(D, cConfusion, "Confused", 55, 0);
  Confusion.Restriction = 3;
  Confusion.RecoveryChance = 30;
}

void AddAttributes(TVekDataBase &D) {
  D.Attributes->SetCount(AttributeCount);
  const char *Names[AttributeCount] = {"Sword", "Bow", "Fire", "Ice"};
  for (int32_t Id = 1; Id <= AttributeCount; ++Id) {
    TVekAttribItem &A = *D.Attributes->GetById(Id);
    A.Name = Names[Id - 1];
    // Relies on the weapon attributes coming first in the enum: ids 1 and 2 get kind 0, fire and
    // ice (3 and 4) get kind 1. A new weapon attribute belongs before aFire, with this bound moved
    // to it.
    A.AttributeKind = Id <= aBow ? 0 : 1;
  }
}

// Sizes the attribute and condition flags to the full tables before returning the row, so that
// callers can Set a flag by its enum id.
TVekSkillItem &Skill(TVekDataBase &D, int32_t Id, const char *Name, uint8_t Scope, int32_t Cost) {
  TVekSkillItem &S = *D.Skills->GetById(Id);
  S.Name = Name;
  S.Scope = Scope;
  S.SpCost = Cost;
  S.SetAttributeCount(AttributeCount);
  S.SetStateCount(ConditionCount);
  return S;
}

void AddSkills(TVekDataBase &D) {
  D.Skills->SetCount(SkillCount);
  TVekSkillItem &Slash = Skill(D, sSlash, "Slash", 0, 3);
  Slash.AttackInfluence = 15, Slash.BasePower = 10, Slash.Variance = 3, Slash.AffectsHp = true;
  Slash.Attributes.Set(aSword, 1); // needs a sword in hand
  TVekSkillItem &Volley = Skill(D, sVolley, "Volley", 1, 6);
  Volley.AttackInfluence = 8, Volley.Variance = 4, Volley.AffectsHp = true;
  Volley.Attributes.Set(aBow, 1);
  TVekSkillItem &Fire = Skill(D, sFire, "Fire", 0, 4);
  Fire.MindInfluence = 6, Fire.BasePower = 30, Fire.Variance = 4, Fire.AffectsHp = true;
  Fire.Attributes.Set(aFire, 1);
  TVekSkillItem &Ice = Skill(D, sIce, "Ice", 1, 8);
  Ice.MindInfluence = 4, Ice.BasePower = 20, Ice.Variance = 4, Ice.AffectsHp = true;
  Ice.Attributes.Set(aIce, 1);
  TVekSkillItem &Heal = Skill(D, sHeal, "Heal", 3, 0);
  // The cost is a percentage here, so the flat cost passed to Skill is 0.
  Heal.SpPercentMode = 1, Heal.SpPercent = 20; // a fifth of the maximum
  Heal.MindInfluence = 3, Heal.BasePower = 40, Heal.AffectsHp = true;
  // Cure and Raise leave AffectsHp unset and name only the condition they act on.
  TVekSkillItem &Cure = Skill(D, sCure, "Cure", 3, 2);
  Cure.States.Set(cPoison, 1);
  TVekSkillItem &Raise = Skill(D, sRaise, "Raise", 3, 12);
  Raise.States.Set(cDead, 1);
  Skill(D, sGuard, "Guard", 2, 2).AffectsDefence = true;
}

// Gives the item the defaults its caller may override: a hit rate of -1, which the bow and the
// staff replace with 95 and 80, and one usable flag for each of the four heroes, indexed by hero
// id.
TVekItemItem &Item(TVekDataBase &D, int32_t Id, const char *Name, uint8_t Type, int32_t Price) {
  TVekItemItem &I = *D.Items->GetById(Id);
  I.Name = Name;
  I.ItemType = Type;
  I.Price = Price;
  I.HitRate = -1;
  I.SetAttributeCount(AttributeCount);
  I.SetStateCount(ConditionCount);
  I.SetHeroUsableCount(4);
  return I;
}

void AddItems(TVekDataBase &D) {
  D.Items->SetCount(ItemCount);
  TVekItemItem &Sword = Item(D, iBronzeSword, "Bronze Sword", itWeapon, 120);
  Sword.Attack = 12, Sword.CriticalBonus = 5;
  Sword.Attributes.Set(aSword, 1);
  TVekItemItem &Bow = Item(D, iLongbow, "Longbow", itWeapon, 200);
  Bow.Attack = 16, Bow.TwoHanded = 1, Bow.HitRate = 95, Bow.AttacksAll = false, Bow.Preemptive = true;
  Bow.Attributes.Set(aBow, 1);
  TVekItemItem &Staff = Item(D, iOakStaff, "Oak Staff", itWeapon, 80);
  Staff.Attack = 4, Staff.Mind = 6, Staff.HitRate = 80;
  Staff.States.Set(cSleep, 1), Staff.StateChance = 20;
  TVekItemItem &Buckler = Item(D, iBuckler, "Buckler", itShield, 60);
  Buckler.Defence = 5;
  Buckler.Attributes.Set(aIce, 1); // one rank of resistance to ice
  TVekItemItem &Leather = Item(D, iLeatherArmour, "Leather Armour", itArmor, 90);
  Leather.Defence = 8;
  // StateMode decides what the marked condition means: 0 here for one the armour resists, 1 on the
  // cursed mask for one it inflicts on its wearer.
  Leather.StateMode = 0, Leather.States.Set(cPoison, 1), Leather.StateChance = 50;
  TVekItemItem &Robe = Item(D, iRobe, "Robe", itArmor, 70);
  Robe.Defence = 3, Robe.Mind = 4, Robe.HalvesSpCost = true;
  Item(D, iCap, "Cap", itHelmet, 30).Defence = 2;
  TVekItemItem &Mask = Item(D, iCursedMask, "Cursed Mask", itHelmet, 10);
  Mask.Defence = 6, Mask.StateMode = 1, Mask.States.Set(cWeak, 1);
  TVekItemItem &Ring = Item(D, iWardingRing, "Warding Ring", itAccessory, 300);
  Ring.BlocksTerrainDamage = true, Ring.PreventsCritical = true;
  Ring.HeroUsable.Set(1, 0); // not for Alex
  Item(D, iPotion, "Potion", itMedicine, 20).HpPoints = 50;
}

// Writes six parameters for levels 1 to 99, for a class or a hero alike. Multiplying before
// dividing keeps the growth smooth in whole numbers: 60 hit points stay 60 at level 1 (60 * 5 / 5)
// and reach 1236 at level 99. The other four add an eighth of their base per level, so attack 14
// starts at 15 and ends at 187.
void Curves(TVekHeroTraitsItem &T, int32_t Hp, int32_t Sp, int32_t Attack, int32_t Defence, int32_t Mind,
            int32_t Agility) {
  for (int32_t L = 1; L <= 99; ++L) {
    T.SetParam(0, L, Hp * (L + 4) / 5);
    T.SetParam(1, L, Sp * (L + 4) / 5);
    T.SetParam(2, L, Attack + Attack * L / 8);
    T.SetParam(3, L, Defence + Defence * L / 8);
    T.SetParam(4, L, Mind + Mind * L / 8);
    T.SetParam(5, L, Agility + Agility * L / 8);
  }
}

// Takes pairs of level and skill id, in that order. It appends without clearing, so a second call
// on the same list would add the entries again.
template <class TList> void Learn(TList &List, std::initializer_list<std::pair<int32_t, int32_t>> Entries) {
  for (const auto &[Level, SkillId] : Entries) {
    auto *E = List.Append();
    E->Level = Level;
    E->SkillId = SkillId;
  }
}

void AddClasses(TVekDataBase &D) {
  D.Jobs->SetCount(4);
  const char *Names[4] = {"Knight", "Ranger", "Mage", "Priest"};
  for (int32_t Id = 1; Id <= 4; ++Id) {
    TVekJobItem &J = *D.Jobs->GetById(Id);
    J.Name = Names[Id - 1];
    J.ExpBase = 200 + 50 * Id;
    J.ExpExtra = 250;
    J.BattleCommands = {1, 2, 3, 4, -1, -1, -1};
  }
  // The same six numbers stand in the Heroes table below, and the learning lists do too; a change
  // to a class does not reach its hero by itself.
  Curves(*D.Jobs->GetById(1), 60, 8, 14, 12, 5, 8);
  Curves(*D.Jobs->GetById(2), 45, 12, 12, 8, 7, 13);
  Curves(*D.Jobs->GetById(3), 32, 30, 5, 5, 16, 9);
  Curves(*D.Jobs->GetById(4), 38, 26, 6, 7, 13, 8);
  D.Jobs->GetById(1)->StrongDefence = true;
  D.Jobs->GetById(2)->TwoWeapons = true;
  Learn(D.Jobs->GetById(1)->Learning, {{1, sGuard}, {2, sSlash}});
  Learn(D.Jobs->GetById(2)->Learning, {{1, sVolley}});
  Learn(D.Jobs->GetById(3)->Learning, {{1, sFire}, {4, sIce}});
  Learn(D.Jobs->GetById(4)->Learning, {{1, sHeal}, {3, sCure}, {8, sRaise}});
}

} // namespace

// Has to run before AddSampleMonsters, which appends its own skills after these eight and sizes
// its rank lists by the conditions and attributes counted here.
void AddSampleHeroes(TVekDataBase &D) {
  TDataBaseScope Scope(D);
  AddConditions(D);
  AddAttributes(D);
  AddSkills(D);
  AddItems(D);
  AddClasses(D);
  struct THero {
    int32_t Class;
    std::array<int32_t, 6> Curve;
    // Slots in order: weapon, shield, armour, helmet, accessory, with 0 for an empty one. The
    // ranger's shield slot is empty because the longbow is two-handed.
    std::array<uint16_t, 5> Equipment;
    std::initializer_list<std::pair<int32_t, int32_t>> Learning;
  };
  const THero Heroes[4] = {
      {1, {60, 8, 14, 12, 5, 8}, {iBronzeSword, iBuckler, iLeatherArmour, iCap, 0}, {{1, sGuard}, {2, sSlash}}},
      {2, {45, 12, 12, 8, 7, 13}, {iLongbow, 0, iLeatherArmour, iCursedMask, 0}, {{1, sVolley}}},
      {3, {32, 30, 5, 5, 16, 9}, {iOakStaff, 0, iRobe, iCap, iWardingRing}, {{1, sFire}, {4, sIce}}},
      {4, {38, 26, 6, 7, 13, 8}, {iOakStaff, iBuckler, iRobe, 0, iWardingRing}, {{1, sHeal}, {3, sCure}, {8, sRaise}}},
  };
  for (int32_t Id = 1; Id <= 4; ++Id) {
    const THero &S = Heroes[Id - 1];
    TVekPlayerItem &H = *D.Heroes->GetById(Id);
    H.ClassId = S.Class;
    Curves(H, S.Curve[0], S.Curve[1], S.Curve[2], S.Curve[3], S.Curve[4], S.Curve[5]);
    H.ExpBase = 200 + 50 * S.Class;
    H.ExpExtra = 250;
    H.InitialEquipment = S.Equipment;
    H.CriticalHits = true;
    H.CriticalRate = Id == 1 ? 20 : 30;
    H.TwoWeapons = S.Class == 2;
    H.StrongDefence = S.Class == 1;
    H.BattleCommands = {1, 2, 3, 4, -1, -1, -1};
    Learn(H.Learning, S.Learning);
    // The rank lists must have their full size before the single ranks are set after the loop.
    H.SetStateRankCount(ConditionCount);
    H.SetAttributeRankCount(AttributeCount);
  }
  // Resistances: the knight shrugs off poison, the mage fears ice and
  // resists fire, the priest is hard to put to sleep.
  D.Heroes->GetById(1)->StateRanks.Set(cPoison, 4);
  D.Heroes->GetById(3)->AttributeRanks.Set(aIce, 1);
  D.Heroes->GetById(3)->AttributeRanks.Set(aFire, 3);
  D.Heroes->GetById(4)->StateRanks.Set(cSleep, 3);
  // Rank 0 is the opposite end of the scale from the knight's 4 against poison.
  D.Heroes->GetById(2)->StateRanks.Set(cConfusion, 0);
}

} // namespace fbw::sample
