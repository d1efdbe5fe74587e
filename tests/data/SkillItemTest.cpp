// Skill and item records: initial values, type tests, usability and flag
// arrays, the cut before writing, the per-hero battler data and the skill
// power formulas.
#include <gtest/gtest.h>

#include <limits>

#include "data/DataBaseObj.h"
#include "data/VD_Attrib.h"
#include "data/VD_Item.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "media/Random.h"
#include "tests/data/RecordFixture.h"

using namespace fbw;
using namespace fbw::test;

// Nothing but the constructor runs before the checks, so they also show that building a record
// leaves it cleared.
TEST(SkillRecord, ClearGivesTheInitialValues) {
  TVekSkillItem S(1);
  EXPECT_EQ(S.MindInfluence, 3);
  EXPECT_EQ(S.Variance, 4);
  EXPECT_EQ(S.SuccessRate, 100);
  EXPECT_EQ(S.SwitchId, 1);
  EXPECT_EQ(S.BattleAnimation, 1);
  EXPECT_TRUE(S.UsableOnMap);
  EXPECT_EQ(S.Reserved49, -1);
  EXPECT_EQ(S.Sound.FileName, "(OFF)");
  // An ASSERT, because Items(0) below needs the list to hold an entry.
  ASSERT_EQ(S.BattlerAnimations.Count(), 1);
  EXPECT_EQ(S.BattlerAnimations.Items(0)->Id, 1);
  EXPECT_EQ(S.BattlerAnimations.Items(0)->SkillPose, 3);
}

// Only types 1 to 3 are special. Type 0 and everything from 4 up to the largest byte value count
// as normal, so an unknown stored type is treated as a normal skill.
TEST(SkillRecord, NormalTypes) {
  struct Case {
    uint8_t Type;
    bool Normal;
  } Cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {4, true}, {9, true}, {255, true}};
  for (auto C : Cases) {
    TVekSkillItem S(1);
    S.SkillType = C.Type;
    EXPECT_EQ(S.IsNormalType(), C.Normal) << int(C.Type);
  }
}

TEST(SkillRecord, StateAndAttributeArrays) {
  TVekSkillItem S(1);
  S.SetStateCount(3);
  S.States.Set(3, 1);
  EXPECT_EQ(S.GetState(3), 1);
  EXPECT_EQ(S.GetState(1), 0);
  // Entries are numbered 1 to Count. Both 0 and Count + 1 read as 0 instead of raising, so callers
  // need no range check of their own.
  EXPECT_EQ(S.GetState(4), 0);
  EXPECT_EQ(S.GetState(0), 0);
  EXPECT_EQ(S.GetAttribute(1), 0);
  // Cut after the last listed entry and to the database's record counts.
  TVekDataBase D;
  DbStates->SetCount(5);
  DbAttributes->SetCount(1);
  S.SetStateCount(5);
  S.States.Set(2, 1);
  // Clears the entry set at the top of the test, so that entry 2 becomes the last one listed. Of
  // the five states only two are then written, although the database has room for all five.
  S.States.Set(3, 0);
  S.SetAttributeCount(3);
  S.Attributes.Set(1, 1);
  // Listed, but past the single attribute in the database. The count of 3 is cut to 1, and entry 3
  // reads 0 after loading.
  S.Attributes.Set(3, 1);
  TVekSkillItem Back(1);
  LoadBytes(Back, SaveBytes(S));
  EXPECT_EQ(Back.States.Count, 2);
  EXPECT_EQ(Back.GetState(2), 1);
  EXPECT_EQ(Back.Attributes.Count, 1);
  EXPECT_EQ(Back.GetAttribute(3), 0);
}

TEST(SkillRecord, StoredSoundAndBattlerDataRoundTrip) {
  TVekSkillItem S(4);
  S.Name = "Fire";
  S.Sound.FileName = "Blaze";
  S.Sound.Volume = 80;
  // Leaves ids 1 and 3 with a gap between them. Count is therefore 2 while GetById(2) raises
  // further down: lookup goes by id, not by position.
  S.BattlerAnimations.GetOrCreate(3)->MoveKind = 2;
  S.SkillType = 5;
  S.Scope = 4;
  S.UsableOnMap = false;
  S.LowersAttributeResistance = true;
  TVekSkillItem Back(4);
  LoadBytes(Back, SaveBytes(S));
  EXPECT_EQ(Back.Sound.FileName, "Blaze");
  EXPECT_EQ(Back.Sound.Volume, 80);
  EXPECT_EQ(Back.BattlerAnimations.Count(), 2);
  EXPECT_EQ(Back.BattlerAnimations.GetById(3)->MoveKind, 2);
  EXPECT_EQ(Back.SkillType, 5);
  EXPECT_EQ(Back.Scope, 4);
  EXPECT_FALSE(Back.UsableOnMap);
  EXPECT_TRUE(Back.LowersAttributeResistance);
  // Reading the record and writing it again must give the same bytes, which also covers fields not
  // checked one by one above.
  EXPECT_EQ(RoundTrip(S, 4), SaveBytes(S));
  try {
    Back.BattlerAnimations.GetById(2);
    FAIL();
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), "Event script referenced a battle animation that does not exist.");
  }
}

TEST(SkillRecord, PowerAgainstATarget) {
  // The power is Base + Atk * AttackInf / 20 + Mnd * MindInf / 40. For scopes 0 and 1, unless
  // Ignore is set, Def * AttackInf / 40 + TMnd * MindInf / 80 is taken off. The row with Def 999
  // gives 0 - 24, raised to 0. In the last row the product divided by 20 is still 50 times the
  // int32_t maximum, so the result is held at that maximum.
  struct Case {
    int32_t Base, AttackInf, MindInf;
    uint8_t Scope;
    bool Ignore;
    int32_t Atk, Mnd, Def, TMnd, Power;
  } Cases[] = {
      // 10 + 100*4/20 + 50*8/40 = 10 + 20 + 10 = 40; less 60*4/40 + 40*8/80 = 6 + 4
      {10, 4, 8, 0, false, 100, 50, 60, 40, 30},
      {10, 4, 8, 1, false, 100, 50, 60, 40, 30},
      {10, 4, 8, 1, true, 100, 50, 60, 40, 40},
      // Ally scopes never subtract the target's values.
      {10, 4, 8, 3, false, 100, 50, 60, 40, 40},
      // Never below 0.
      {0, 1, 0, 0, false, 10, 0, 999, 0, 0},
      // Products of large stored values do not overflow.
      {0, std::numeric_limits<int32_t>::max(), 0, 3, false, 1000, 0, 0, 0,
       std::numeric_limits<int32_t>::max()},
  };
  for (const auto &C : Cases) {
    TVekSkillItem S(1);
    S.BasePower = C.Base;
    S.AttackInfluence = C.AttackInf;
    S.MindInfluence = C.MindInf;
    S.Scope = C.Scope;
    S.IgnoreDefence = C.Ignore;
    EXPECT_EQ(S.BasePowerAgainst(C.Atk, C.Mnd, C.Def, C.TMnd), C.Power);
  }
}

TEST(SkillRecord, VarianceSpreadsThePowerAndZeroKeepsIt) {
  TVekSkillItem S(1);
  S.Variance = 0;
  // A fixed seed makes the run repeatable. The checks on the exact ends 50 and 150 below need
  // draws that hit both, and with this seed the 2000 draws do so every time.
  Randomize(7);
  uint32_t Before = RandSeed;
  EXPECT_EQ(S.ApplyVariance(100), 100);
  EXPECT_EQ(RandSeed, Before); // no draw is made
  S.Variance = 10;
  // Both start outside the possible results, on the wrong side, so the first draw replaces them
  // both.
  int32_t Low = 1000, High = -1000;
  for (int I = 0; I < 2000; ++I) {
    int32_t P = S.ApplyVariance(100);
    Low = std::min(Low, P);
    High = std::max(High, P);
  }
  // h = 100: from 100 - 50 to 100 + 50.
  EXPECT_EQ(Low, 50);
  EXPECT_EQ(High, 150);
  // A power of 0 stays 0 even with the variance still at 10, so a skill without effect does not
  // gain one by chance.
  EXPECT_EQ(S.ApplyVariance(0), 0);
  // The smallest spread: h would come to 0 and is raised to 1, and half of it is cut to 0. The
  // draw can then only add to the power, so 1 never drops to 0.
  S.Variance = 1;
  for (int I = 0; I < 50; ++I)
    EXPECT_GE(S.ApplyVariance(1), 1); // h = max(1, 0): 1 + r - 0
}

TEST(SkillRecord, SkillPointCost) {
  TVekSkillItem S(1);
  S.SpCost = 7;
  S.SpPercent = 30;
  EXPECT_EQ(S.SpCostFor(99), 7);
  // In percent mode the fixed cost of 7 no longer counts: 99 * 30 / 100 = 29.7, cut to 29.
  S.SpPercentMode = 1;
  EXPECT_EQ(S.SpCostFor(99), 29);
}

TEST(ItemRecord, ClearGivesTheInitialValues) {
  TVekItemItem I(1);
  EXPECT_EQ(I.Uses, 1);
  EXPECT_EQ(I.HitRate, 90);
  EXPECT_EQ(I.BattleAnimation, 1);
  EXPECT_EQ(I.SkillId, 1);
  EXPECT_EQ(I.SwitchId, 1);
  EXPECT_TRUE(I.UsableOnMap);
  EXPECT_EQ(I.Reserved69, -1);
  ASSERT_EQ(I.BattlerAnimations.Count(), 1);
  EXPECT_EQ(I.BattlerAnimations.Items(0)->Id, 1);
}

TEST(ItemRecord, EquipSlotsAndTypeTests) {
  // For types 1 to 5 the slot is the type less 1, so slot 0 is the weapon and 1 to 4 are armour.
  // All other types give -1, which has to be tested for before the slot is used as an index.
  struct Case {
    uint8_t Type;
    int32_t Slot;
    bool Weapon, Armor;
  } Cases[] = {{0, -1, false, false}, {1, 0, true, false},    {2, 1, false, true},
               {3, 2, false, true},   {4, 3, false, true},    {5, 4, false, true},
               {6, -1, false, false}, {10, -1, false, false}, {11, -1, false, false}};
  for (auto C : Cases) {
    TVekItemItem I(1);
    I.ItemType = C.Type;
    EXPECT_EQ(I.EquipSlot(), C.Slot) << int(C.Type);
    EXPECT_EQ(I.IsWeapon(), C.Weapon);
    EXPECT_EQ(I.IsArmor(), C.Armor);
  }
  TVekItemItem W(1);
  W.ItemType = itWeapon;
  W.TwoHanded = 1;
  EXPECT_TRUE(W.IsTwoHanded());
  // The TwoHanded field is still 1 here. It counts only together with the weapon type, so a value
  // left over from a changed type has no effect on a shield.
  W.ItemType = itShield;
  EXPECT_FALSE(W.IsTwoHanded());
}

// A missing entry means usable, the opposite of the state and attribute arrays, where it reads 0.
// A record without the array can therefore be used by everyone.
TEST(ItemRecord, UsabilityOutsideTheArrayIsUsable) {
  TVekItemItem I(1);
  LoadBytes(I, Record({StrField(1, "Potion")}));
  EXPECT_EQ(I.GetHeroUsable(1), 1);
  EXPECT_EQ(I.GetHeroUsable(0), 1);
  EXPECT_EQ(I.GetClassUsable(7), 1);
  // The count claims three entries but the block holds two bytes, so a reader has to check both
  // limits.
  LoadBytes(I, Record({IntField(61, 3), Field(62, {0, 1})}));
  EXPECT_EQ(I.GetHeroUsable(1), 0);
  EXPECT_EQ(I.GetHeroUsable(2), 1);
  EXPECT_EQ(I.GetHeroUsable(3), 1); // beyond the stored bytes
  EXPECT_EQ(I.GetHeroUsable(4), 1); // beyond the count
  // Written whole, with the count lowered to the bytes held; reads back the same.
  TVekItemItem Back(1);
  LoadBytes(Back, SaveBytes(I));
  EXPECT_EQ(Back.HeroUsable.Count, 2);
  EXPECT_EQ(Back.GetHeroUsable(1), 0);
  EXPECT_EQ(Back.GetHeroUsable(3), 1);
}

TEST(ItemRecord, HostileUsableCountIsWrittenWithoutReachingPastTheBlock) {
  TVekItemItem I(1);
  LoadBytes(I, Record({IntField(72, std::numeric_limits<int32_t>::max()), Field(73, {0})}));
  EXPECT_EQ(I.GetClassUsable(1), 0);
  TBytes B = SaveBytes(I);
  // The size shows that the writer goes by the one byte held and not by the stored count, which
  // would ask for about two billion bytes.
  EXPECT_LT(B.size(), 200u);
  EXPECT_EQ(RoundTrip(I, 1), B);
}

TEST(ItemRecord, EveryArrayAndFlagRoundTrips) {
  TVekDataBase D;
  // A new database has one state and one attribute, so without these two lines state 4 would be
  // cut off on saving.
  DbStates->SetCount(4);
  DbAttributes->SetCount(4);
  TVekItemItem I(2);
  I.Name = "Sword";
  I.Description = "Sharp";
  I.ItemType = itWeapon;
  I.Price = 120;
  // Differs from the initial value of 1, so this zero has to be written; if it were left out, the
  // item would read back with one use.
  I.Uses = 0;
  I.Attack = 15;
  I.AttacksAll = true;
  I.TwoHandedLock = true;
  I.HideItemName = 1;
  I.UsableOnMap = false;
  I.SetStateCount(4);
  I.States.Set(4, 1);
  I.SetAttributeCount(2);
  I.Attributes.Set(1, 1);
  I.SetClassUsableCount(2);
  // The database still has a single class, yet entry 2 comes back as 0 below. The usable arrays
  // are not cut to the database's counts as states and attributes are; had it been cut, it would
  // read 1.
  I.ClassUsable.Set(2, 0);
  I.StateChance = 40;
  I.UsesSkill = true;
  I.ProjectilePath = 1;
  I.ProjectileTargets = 3;
  I.BattlerAnimations.GetById(1)->Ranged = true;
  TVekItemItem Back(2);
  LoadBytes(Back, SaveBytes(I));
  EXPECT_EQ(Back.Description, "Sharp");
  EXPECT_EQ(Back.Uses, 0);
  EXPECT_TRUE(Back.AttacksAll);
  EXPECT_TRUE(Back.TwoHandedLock);
  EXPECT_EQ(Back.HideItemName, 1);
  EXPECT_FALSE(Back.UsableOnMap);
  EXPECT_EQ(Back.GetState(4), 1);
  EXPECT_EQ(Back.GetAttribute(1), 1);
  EXPECT_EQ(Back.GetClassUsable(2), 0);
  EXPECT_TRUE(Back.UsesSkill);
  EXPECT_EQ(Back.ProjectileTargets, 3);
  EXPECT_TRUE(Back.BattlerAnimations.GetById(1)->Ranged);
  EXPECT_EQ(RoundTrip(I, 2), SaveBytes(I));
}
