// Hero equipment: which item fits which slot, the two-handed rules, the
// exchange with the inventory, conditions kept by worn armour, the battle
// item list, and the combat answers that depend on worn items.
#include "tests/battlers/BattlerFixture.h"

namespace fbw::test {
namespace {

using HeroEquipment = BattlerTest;

// Slot 0 takes the weapon, 1 the shield or a second weapon, 2 the body armour, 3 the helm and 4
// the ring. Item 0 means taking off, which fits. CanEquip judges the item alone: the test puts
// nothing in the inventory.
TEST_F(HeroEquipment, WhichItemFitsWhichSlot) {
  struct TCase {
    int32_t Hero, Slot, Item;
    bool Fits;
  };
  // Hero 2 fights with two weapons; the ring of item 10 is not for hero 1.
  const TCase Cases[] = {
      {1, 0, iSword, true},       {1, 0, iShield, false},    {1, 1, iShield, true},   {1, 1, iSword, false},
      {2, 1, iSword, true},       {2, 1, iShield, false},    {1, 2, iMail, true},     {1, 3, iMail, false},
      {1, 3, iCursedHelm, true},  {1, 4, iBattleRing, true}, {1, 4, iBrenRing, false}, {2, 4, iBrenRing, true},
      {1, 0, 0, true},            {1, 2, 11, false},         {1, 2, iPotion, false},   {1, 0, iGreatsword, true},
  };
  for (const TCase &C : Cases)
    EXPECT_EQ(Hero(C.Hero).CanEquip(C.Slot, C.Item), C.Fits) << C.Hero << " slot " << C.Slot << " item " << C.Item;
}

TEST_F(HeroEquipment, UsabilityByClassReadsTheClassFlag) {
  // From here on the class flags decide. The ring is barred to hero 1 by his hero flag, yet the
  // first check below lets him wear it.
  DbSystem->UsabilityByClass = 1;
  TVekItemItem *Ring = DbItems->GetById(iBrenRing);
  // Entry 1 stands for no class and entry n + 1 for class n, so three entries reach up to class 2.
  // Class 5 would need entry 6, which lies outside.
  Ring->SetClassUsableCount(3);
  Ring->ClassUsable.Set(2, 0); // class 1
  EXPECT_TRUE(Hero(1).CanEquip(4, iBrenRing)) << "no class: the first flag";
  Hero(1).CurrentClass = 1;
  EXPECT_FALSE(Hero(1).CanEquip(4, iBrenRing));
  Hero(1).CurrentClass = 5;
  EXPECT_TRUE(Hero(1).CanEquip(4, iBrenRing)) << "a flag outside the array counts as set";
}

TEST_F(HeroEquipment, ChangingEquipmentExchangesWithTheInventory) {
  TVekgPlayerItem &H = Hero(1);
  VekgPartyInfo->AddItem(iSword, 1);
  // Two are added, so that wearing one leaves a count of 1 and shows that a single piece is taken.
  VekgPartyInfo->AddItem(iMail, 2);
  H.ChangeEquipment(0, iSword);
  H.ChangeEquipment(2, iMail);
  EXPECT_EQ(H.GetEquipment(0), iSword);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iSword), 0);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iMail), 1);
  EXPECT_TRUE(H.IsEquipped(iMail));
  // A refused change must move nothing: the mail stays on.
  H.ChangeEquipment(2, iShield); // does not fit
  EXPECT_EQ(H.GetEquipment(2), iMail);
  H.Unequip(0);
  EXPECT_EQ(H.GetEquipment(0), 0);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iSword), 1);
  // There are five slots; a number beyond them answers 0 like an empty slot.
  EXPECT_EQ(H.GetEquipment(7), 0);
}

TEST_F(HeroEquipment, ATwoHandedWeaponEmptiesTheOtherHand) {
  TVekgPlayerItem &H = Hero(1);
  // The shield was never added to the inventory, and ChangeEquipment does not insist on it. Its
  // count stays at 0 here and becomes 1 when the greatsword pushes the shield out.
  H.ChangeEquipment(1, iShield);
  H.ChangeEquipment(0, iGreatsword);
  EXPECT_EQ(H.GetEquipment(0), iGreatsword);
  EXPECT_EQ(H.GetEquipment(1), 0);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iShield), 1) << "the shield went back";
  H.ChangeEquipment(1, iShield);
  EXPECT_EQ(H.GetEquipment(0), 0) << "storing the second hand empties the first";
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iGreatsword), 1);
  // The shield is lost in this step: it leaves the hand, but its count stays at 0.
  H.SetEquipmentRaw(0, iGreatsword);
  EXPECT_EQ(H.GetEquipment(1), 0) << "the raw store applies the rule too, without the inventory";
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iShield), 0);
}

TEST_F(HeroEquipment, ALockedTwoHandedWeaponBlocksTheOtherHand) {
  TVekgPlayerItem &H = Hero(1);
  H.ChangeEquipment(0, iLockedGreatsword);
  // The whole change is refused, so the shield is not stored and the weapon is not pushed out,
  // unlike with an ordinary two-handed weapon.
  H.ChangeEquipment(1, iShield);
  EXPECT_EQ(H.GetEquipment(1), 0);
  EXPECT_EQ(H.GetEquipment(0), iLockedGreatsword);
  H.ChangeEquipment(0, iSword);
  EXPECT_EQ(H.GetEquipment(0), iSword) << "the first hand itself is not blocked";
}

TEST_F(HeroEquipment, ALockedTwoHandedWeaponStillSendsTheShieldBack) {
  TVekgPlayerItem &H = Hero(1);
  H.ChangeEquipment(1, iShield);
  // The order is the reverse of the test before. The lock guards against later changes to the
  // second hand; it does not stop the weapon from clearing that hand when it is stored.
  H.ChangeEquipment(0, iLockedGreatsword);
  EXPECT_EQ(H.GetEquipment(0), iLockedGreatsword);
  EXPECT_EQ(H.GetEquipment(1), 0);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iShield), 1);
}

TEST_F(HeroEquipment, ALockedWeaponInTheFirstHandBlocksUnequippingTheSecond) {
  TVekgPlayerItem &H = Hero(2); // two weapons
  H.SetEquipmentRaw(1, iSword);
  // The array is written directly because SetEquipmentRaw would apply the two-handed rule and
  // remove the sword that this test needs in the second hand.
  H.Equipment[0] = iLockedGreatsword; // as a save may hold it
  H.Unequip(1);
  EXPECT_EQ(H.GetEquipment(1), iSword);
}

TEST_F(HeroEquipment, WornArmourKeepsTheConditionsItInflicts) {
  TVekgPlayerItem &H = Hero(2);
  TVekItemItem *Ring = DbItems->GetById(iBrenRing);
  // Together with the flag set below, this mode makes the ring inflict the weakness. The helm
  // already does so, which gives two worn sources of one condition.
  Ring->StateMode = 1;
  Ring->SetStateCount(12);
  Ring->States.Set(cWeak, 1);
  H.ChangeEquipment(3, iCursedHelm);
  H.ChangeEquipment(4, iBrenRing);
  EXPECT_TRUE(H.HoldsCondition(cWeak));
  H.RemoveCondition(cWeak);
  EXPECT_TRUE(H.HoldsCondition(cWeak)) << "worn armour keeps it";
  // Taking off a piece may end a condition only when no other worn piece inflicts it, so the
  // remaining slots have to be looked at first.
  H.Unequip(3);
  EXPECT_TRUE(H.HoldsCondition(cWeak)) << "the ring still inflicts it";
  H.Unequip(4);
  EXPECT_FALSE(H.HoldsCondition(cWeak));
}

TEST_F(HeroEquipment, ABattleOnlyConditionOfArmourComesOnlyInBattle) {
  TVekgPlayerItem &H = Hero(1);
  H.ChangeEquipment(4, iBattleRing);
  EXPECT_FALSE(H.HoldsCondition(cSeal)) << "on the map nothing is added";
  // The ring must come off first, since the condition is added at the moment of equipping and
  // depends on the scene at that time.
  H.Unequip(4);
  CurrentSceneNumber() = SceneBattle;
  H.ChangeEquipment(4, iBattleRing);
  EXPECT_TRUE(H.HoldsCondition(cSeal));
  H.EndBattle();
  EXPECT_TRUE(H.HoldsCondition(cSeal)) << "still in battle: the ring keeps it";
  // EndBattle looks at the scene number. While it still says battle, the worn ring protects the
  // condition; once it says map, the same call clears it.
  CurrentSceneNumber() = SceneMap;
  H.EndBattle();
  EXPECT_FALSE(H.HoldsCondition(cSeal));
  // The scene is still the map here, so this call adds battle-only conditions without asking for
  // the scene, unlike ChangeEquipment.
  H.ApplyArmourConditions();
  EXPECT_TRUE(H.HoldsCondition(cSeal)) << "at battle start every inflicted condition is added";
}

TEST_F(HeroEquipment, StatPreviewsOfCandidateItems) {
  struct TCase {
    int32_t Slot, Item, Attack, Defence, Mind, Agility;
  };
  // Hero 1 at level 1 (attack 22, defence 11, mind 16, agility 13) wearing
  // the mail (+1 attack, +20 defence); each row tries one item in its slot.
  const TCase Cases[] = {
      {0, iSword, 53, 31, 16, 13},  {0, iGreatsword, 83, 31, 16, 13}, {0, iDagger, 33, 31, 16, 13},
      {1, iShield, 26, 41, 16, 13}, {2, 0, 22, 11, 16, 13},           {3, iCursedHelm, 23, 31, 16, 13},
  };
  TVekgPlayerItem &H = Hero(1);
  H.SetEquipmentRaw(2, iMail);
  for (const TCase &C : Cases) {
    // The old item is kept and put back at the end of the pass, so the rows do not build on one
    // another. The raw store leaves the inventory out of it.
    const int32_t Old = H.GetEquipment(C.Slot);
    H.SetEquipmentRaw(C.Slot, C.Item);
    EXPECT_EQ(H.Attack(), C.Attack) << C.Item;
    EXPECT_EQ(H.Defence(), C.Defence) << C.Item;
    EXPECT_EQ(H.Mind(), C.Mind) << C.Item;
    EXPECT_EQ(H.Agility(), C.Agility) << C.Item;
    EXPECT_EQ(H.EffectiveStatSum(), C.Attack + C.Defence + C.Mind + C.Agility) << C.Item;
    H.SetEquipmentRaw(C.Slot, Old);
  }
}

TEST_F(HeroEquipment, InitialEquipment) {
  TVekPlayerItem *Db = DbHeroes->GetById(1);
  // Two entries cannot be worn: the shield beside a two-handed weapon, and the ring that hero 1
  // may not use. Both slots must come out as 0.
  Db->InitialEquipment = {iGreatsword, iShield, iMail, iCursedHelm, iBrenRing};
  // Clear builds the hero again from the record, so the record has to be changed before it.
  Hero(1).Clear();
  TVekgPlayerItem &H = Hero(1);
  EXPECT_EQ(H.Equipment, (std::array<uint16_t, 5>{iGreatsword, 0, iMail, iCursedHelm, 0}));
  // Starting armour brings its conditions along, just as equipping it later would.
  EXPECT_TRUE(H.HoldsCondition(cWeak));
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iMail), 0) << "initial equipment comes from nowhere";
}

TEST_F(HeroEquipment, TheBattleItemList) {
  TVekgPlayerItem &H = Hero(1);
  // The potion is added first but expected last, so the list does not follow the order of adding.
  VekgPartyInfo->AddItem(iPotion, 3);
  VekgPartyInfo->AddItem(iMail, 1);
  H.SetEquipmentRaw(0, iDagger);
  H.BuildBattleItemList();
  ASSERT_EQ(H.BattleItemCount, 3);
  EXPECT_EQ(H.BattleItemId(0), iMail);
  EXPECT_EQ(H.BattleItemId(1), iDagger);
  EXPECT_EQ(H.BattleItemCountAt(1), 1) << "listed once, though the inventory holds none";
  EXPECT_EQ(H.BattleItemId(2), iPotion);
  EXPECT_EQ(H.BattleItemCountAt(2), 3);
  // Index 3 is one past the end and -1 lies before the start; both answer 0 and do not read
  // outside the list.
  EXPECT_EQ(H.BattleItemId(3), 0);
  EXPECT_EQ(H.BattleItemCountAt(-1), 0);
  // With 99 held and one worn the total would be 100.
  VekgPartyInfo->AddItem(iDagger, 99);
  H.BuildBattleItemList();
  EXPECT_EQ(H.BattleItemCountAt(1), 99) << "at most 99";
}

TEST_F(HeroEquipment, EquippableItemsOfTheInventory) {
  TVekgPlayerItem &H = Hero(1);
  EXPECT_EQ(H.EquippableCount(2), 1) << "the empty choice";
  VekgPartyInfo->AddItem(iSword, 1);
  VekgPartyInfo->AddItem(iShield, 2);
  VekgPartyInfo->AddItem(iMail, 1);
  VekgPartyInfo->AddItem(iBrenRing, 1);
  // The mail plus the empty choice, which comes last and is item 0.
  EXPECT_EQ(H.EquippableCount(2), 2);
  EXPECT_EQ(H.EquippableItem(2, 0), iMail);
  EXPECT_EQ(H.EquippableItem(2, 1), 0);
  EXPECT_EQ(H.EquippableCount(1), 2);
  EXPECT_EQ(H.EquippableItem(1, 0), iShield);
  EXPECT_EQ(H.EquippableCount(4), 1) << "hero 1 may not wear that ring";
  // For a hero with two weapons slot 1 offers the sword, not the shield that hero 1 gets for the
  // same inventory.
  EXPECT_EQ(Hero(2).EquippableCount(1), 2);
  EXPECT_EQ(Hero(2).EquippableItem(1, 0), iSword);
  EXPECT_EQ(Hero(2).EquippableCount(4), 2);
}

TEST_F(HeroEquipment, WeaponAnswersFollowTheActiveHand) {
  TVekgPlayerItem &H = Hero(2);
  EXPECT_EQ(H.HitRate(), 90) << "no weapon";
  H.SetEquipmentRaw(0, iSword);
  H.SetEquipmentRaw(1, iDagger);
  struct TCase {
    int32_t Hand, HitRate, SpCost;
    bool Twice;
    double Critical;
  };
  // Without a weapon the critical chance is 4. The sword adds 5 and the dagger adds nothing, so a
  // hand must not profit from the weapon in the other one.
  const TCase Cases[] = {{0, 90, 0, false, 4 + 5}, {1, 80, 3, true, 4}};
  for (const TCase &C : Cases) {
    H.ActiveHand = C.Hand;
    EXPECT_EQ(H.HitRate(), C.HitRate) << C.Hand;
    EXPECT_EQ(H.WeaponSpCost(), C.SpCost) << C.Hand;
    EXPECT_EQ(H.AttacksTwice(), C.Twice) << C.Hand;
    EXPECT_DOUBLE_EQ(H.CriticalChance(), C.Critical) << C.Hand;
  }
  // The active hand is still 1, the dagger, after the loop. The sword's attribute is found all the
  // same, so WeaponHasAttribute looks at both hands, while HandWeaponHasAttribute below looks at
  // the active one.
  EXPECT_TRUE(H.HasPreemptive());
  EXPECT_TRUE(H.WeaponHasAttribute(aSword));
  EXPECT_TRUE(H.WeaponHasAttribute(aSpear));
  H.ActiveHand = 1;
  EXPECT_FALSE(H.HandWeaponHasAttribute(aSword));
  EXPECT_EQ(H.WeaponConditionChance(cPoison), 40);
  // The 40 percent belong to the sword in the other hand, so the dagger alone gives 0.
  EXPECT_EQ(H.HandWeaponConditionChance(cPoison), 0);
  EXPECT_EQ(H.FirstAttackAnimation(), 10 + iSword);
  EXPECT_EQ(H.SecondAttackAnimation(), 10 + iDagger);
  H.SetEquipmentRaw(0, 0);
  // With the first hand empty, the dagger's animation moves up to be the first attack and no
  // second one is left.
  EXPECT_EQ(H.FirstAttackAnimation(), 10 + iDagger);
  EXPECT_EQ(H.SecondAttackAnimation(), 0);
  EXPECT_EQ(Hero(1).FirstAttackAnimation(), 41) << "unarmed";
}

TEST_F(HeroEquipment, ACriticalDivisorOfZeroGivesNoCriticalHits) {
  DbHeroes->GetById(1)->CriticalRate = 0;
  EXPECT_EQ(Hero(1).CriticalChance(), 0);
  Hero(1).SetEquipmentRaw(0, iSword);
  // The hero's own share is 0, but the sword's 5 is still added.
  EXPECT_EQ(Hero(1).CriticalChance(), 5);
  DbHeroes->GetById(1)->CriticalHits = false;
  // A rate of 25 would give 100 / 25 = 4, but with the flag off it does not count, and the sword's
  // 5 remains.
  DbHeroes->GetById(1)->CriticalRate = 25;
  EXPECT_EQ(Hero(1).CriticalChance(), 5);
}

TEST_F(HeroEquipment, ArmourFlagsAndResistances) {
  TVekgPlayerItem &H = Hero(1);
  EXPECT_FALSE(H.HalvesSpCost());
  H.SetEquipmentRaw(2, iMail);
  H.SetEquipmentRaw(3, iCursedHelm);
  H.SetEquipmentRaw(4, iBattleRing);
  // The flags may sit on different pieces; one worn piece that has a flag is enough for the hero
  // to have it.
  EXPECT_TRUE(H.HalvesSpCost());
  EXPECT_TRUE(H.BlocksTerrainDamage());
  EXPECT_TRUE(H.PreventsCritical());
  EXPECT_FALSE(H.RaisesEvasion());
  EXPECT_EQ(H.ArmourConditionResist(cPoison), 50);
  EXPECT_EQ(H.ArmourConditionResist(cWeak), 0) << "the helm inflicts, it does not resist";
  EXPECT_TRUE(H.HasSuperGuard() == H.SuperGuard);
}

TEST_F(HeroEquipment, AttributeAndConditionRanks) {
  TVekgPlayerItem &H = Hero(1);
  EXPECT_EQ(H.AttributeRank(aFire), 1);
  EXPECT_EQ(H.AttributeRank(aSword), 2);
  EXPECT_EQ(H.AttributeRank(9), 2) << "outside the table";
  H.SetEquipmentRaw(1, iShield);
  // Fire goes from rank 1 to 2. The sword below flags an attribute as well but does not move its
  // rank, so the raise is limited to the armour slots.
  EXPECT_EQ(H.AttributeRank(aFire), 2) << "a worn shield that flags it adds one";
  H.SetEquipmentRaw(0, iSword);
  EXPECT_EQ(H.AttributeRank(aSword), 2) << "a weapon adds nothing";
  EXPECT_EQ(H.ConditionRank(cPoison), 0);
  EXPECT_EQ(H.ConditionRank(cWeak), 2);
  // Condition 0 lies below the table and 10 above it; both give the middle rank 2.
  EXPECT_EQ(H.ConditionRank(0), 2);
  EXPECT_EQ(H.ConditionRank(10), 2) << "beyond the table's nine entries";
  EXPECT_EQ(H.ConditionRankCount(), 9);
}

TEST_F(HeroEquipment, SpCostHalving) {
  struct TCase {
    int32_t Skill, Sp;
    bool Ring, Usable;
  };
  // Bash costs 7 points, 4 halved; Heal 30 % of 5 = 1 point, 0 halved.
  // Bash needs the sword's attribute.
  const TCase Cases[] = {
      {sBash, 6, false, false}, {sBash, 7, false, true}, {sBash, 3, true, false}, {sBash, 4, true, true},
      {sHeal, 0, false, false}, {sHeal, 1, false, true}, {sHeal, 0, true, true},
  };
  CurrentSceneNumber() = SceneBattle;
  for (const TCase &C : Cases) {
    TVekgPlayerItem &H = Hero(1);
    H.SetEquipmentRaw(0, iSword);
    // The slot is emptied in rows without the ring, so that no halving carries over from an
    // earlier row.
    H.SetEquipmentRaw(4, C.Ring ? iBrenRing : 0);
    DbItems->GetById(iBrenRing)->HalvesSpCost = true;
    DbItems->GetById(iBrenRing)->HeroUsable.Set(1, 1);
    H.Sp = C.Sp;
    EXPECT_EQ(H.CanUseSkill(C.Skill), C.Usable) << C.Skill << " sp " << C.Sp << " ring " << C.Ring;
  }
  Hero(1).SetEquipmentRaw(0, 0);
  // Sp is plentiful here, so the refusal can only come from the missing weapon attribute.
  Hero(1).Sp = 50;
  EXPECT_FALSE(Hero(1).CanUseSkill(sBash)) << "without a sword";
}

TEST_F(HeroEquipment, HandDamageOnEnemiesByBattleCondition) {
  struct TCase {
    int32_t Condition, Damage;
  };
  // Hand attack 22 + 30 = 52 against defence 8: 26 - 2 = 24; the front-row
  // bonus gives 30, and three quarters of it is taken in back attacks and
  // surround battles.
  const TCase Cases[] = {
      {bcNormal, 30}, {bcInitiative, 30}, {bcBackAttack, 18}, {bcSurround, 22}, {bcPincer, 24},
  };
  TVekgPlayerItem &H = Hero(1);
  H.SetEquipmentRaw(0, iSword);
  TTestBattler Enemy;
  Enemy.DefenceValue = 8;
  for (const TCase &C : Cases) {
    Links.Condition = C.Condition;
    EXPECT_EQ(H.HandAttackDamage(Enemy), C.Damage) << C.Condition;
  }
  // The loop ends on pincer, and the checks below compare with the 30 of a normal battle.
  Links.Condition = bcNormal;
  H.AddCondition(cWeak);
  H.AddBattleModifier(2, 20);
  EXPECT_EQ(H.HandAttackDamage(Enemy), 30) << "neither conditions nor battle modifiers change a hand's hit";
  Enemy.Ranks = {0, 2, 2};
  // Rank A triples the hit: 30 * 3 = 90.
  EXPECT_EQ(H.HandAttackDamage(Enemy), 90) << "the sword's attribute against rank A";
}

TEST_F(HeroEquipment, HandStatsCountOnlyTheActiveHandsWeapon) {
  TVekgPlayerItem &H = Hero(2);
  H.SetEquipmentRaw(0, iSword);  // +30
  H.SetEquipmentRaw(1, iDagger); // +10
  H.SetEquipmentRaw(2, iMail);   // +1
  EXPECT_EQ(H.HandAttack(), 22 + 30 + 1);
  H.ActiveHand = 1;
  EXPECT_EQ(H.HandAttack(), 22 + 10 + 1);
  // BaseAttack counts both weapons whichever hand is active, which makes it 10 higher than the
  // sword hand's own value.
  EXPECT_EQ(H.BaseAttack(), 22 + 30 + 10 + 1);
  Hero(1).SetEquipmentRaw(1, iShield); // a shield's attack counts
  EXPECT_EQ(Hero(1).HandAttack(), 22 + 3);
  EXPECT_EQ(Hero(1).HandAgility(), 13);
}

TEST_F(HeroEquipment, ItemUse) {
  CurrentSceneNumber() = 1;
  TVekgPlayerItem &H = Hero(1);
  VekgPartyInfo->AddItem(iPotion, 1);
  EXPECT_FALSE(H.CanUseItem(0));
  // The hero passes on the party's answer for the potion, so the two are compared with each other
  // and not with a fixed value.
  EXPECT_EQ(H.CanUseItem(iPotion), VekgPartyInfo->CanUseItem(iPotion));
  DbItems->GetById(iBrenRing)->ItemType = itSwitchItem;
  DbItems->GetById(iBrenRing)->UsableOnMap = true;
  VekgPartyInfo->AddItem(iBrenRing, 1);
  // The party must allow the item first. Only then does the refusal below prove that the hero's
  // own permission is checked in addition.
  ASSERT_TRUE(VekgPartyInfo->CanUseItem(iBrenRing));
  EXPECT_FALSE(H.CanUseItem(iBrenRing)) << "not for hero 1";
  EXPECT_TRUE(Hero(2).CanUseItem(iBrenRing));
}

} // namespace
} // namespace fbw::test
