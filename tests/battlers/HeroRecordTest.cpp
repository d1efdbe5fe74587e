// Hero records: experience curves, stats by level, growth with its message
// lines, skills, names and graphics, class change, battle commands, step
// effects of conditions, the save form, and what the map reads of them.
#include "data/VD_Ground.h"
#include "tests/battlers/BattlerFixture.h"
#include "world/VGD_Party.h"

namespace fbw::test {
namespace {

using HeroRecord = BattlerTest;

TEST_F(HeroRecord, ExperienceForLevels) {
  struct TCase {
    int32_t Base, Inflation, Correction, Level, Exp;
  };
  // Above level 1 the usual total is (L - 1) x (base + correction) + inflation x L x (L - 1) / 2.
  // For 300, 300, 0 at level 3 that is 2 x 300 + 300 x 3 = 1500. Levels below 1 give 0, and the
  // answer stops at 10000000.
  const TCase Cases[] = {
      {300, 300, 0, 1, 0},
      {300, 300, 0, 2, 600},
      {300, 300, 0, 3, 1500},
      {300, 300, 0, 99, 1484700},
      {300, 300, 0, 0, 0},
      {300, 300, 0, -5, 0},
      {100, 0, 10, 4, 330},          // 3 x (100 + 10)
      {100, -50, 0, 3, 50},          // 2 x 100 - 50 - 100
      {6000000, -1000000, 0, 3, 10000000}, // the first step already passes the cap
      {200000, 0, 0, 50, 9800000},
      {200000, 0, 0, 51, 10000000},
      {2000000000, 2000000000, 2000000000, 99, 10000000}, // no overflow before the cap
  };
  for (const TCase &C : Cases) {
    TVekPlayerItem *H = DbHeroes->GetById(1);
    H->ExpBase = C.Base;
    H->ExpExtra = C.Inflation;
    H->ExpCorrection = C.Correction;
    EXPECT_EQ(Hero(1).ExpForLevel(C.Level), C.Exp) << C.Base << " " << C.Inflation << " level " << C.Level;
  }
}

// MaxLevel is the smaller of FinalLevel and the last level whose total the hero can hold. Here
// level 50 costs 49 x 200000 = 9800000, while level 51 costs 10000000, one more than the 9999999
// that Exp can reach.
TEST_F(HeroRecord, TheLevelStopsWhereTheCurvePassesTheCap) {
  DbHeroes->GetById(1)->ExpBase = 200000;
  DbHeroes->GetById(1)->ExpExtra = 0;
  TVekgPlayerItem &H = Hero(1);
  EXPECT_EQ(H.MaxLevel(), 50);
  H.GainExp(20000000, false);
  EXPECT_EQ(H.Level, 50);
  EXPECT_EQ(H.Exp, 9999999) << "experience grows to its cap without levelling";
  DbHeroes->GetById(1)->FinalLevel = 20;
  EXPECT_EQ(H.MaxLevel(), 20);
}

// FinalLevel may be huge, so finding the highest level must not mean counting up to it one level
// at a time. The flat curve is the hardest case, since no level on it is ever dear enough to stop
// such a count.
TEST_F(HeroRecord, AHugeFinalLevelIsAnsweredAtOnce) {
  TVekPlayerItem *Db = DbHeroes->GetById(1);
  Db->FinalLevel = 2000000000;
  TVekgPlayerItem &H = Hero(1);
  // 300 (L - 1) + 150 L (L - 1) <= 9999999 up to level 257 (9945600; 258 needs 10023000).
  EXPECT_EQ(H.MaxLevel(), 257);
  H.GainExp(9999999, false);
  EXPECT_EQ(H.Level, 257);
  H.LoseExp(9999999);
  EXPECT_EQ(H.Level, 1);
  Db->ExpBase = Db->ExpExtra = 0;
  EXPECT_EQ(H.MaxLevel(), 2000000000) << "a flat curve: every level within the cap";
  H.GainExp(1, false);
  EXPECT_EQ(H.Level, 2000000000);
  // With a negative inflation the total can fall again at higher levels, so the cap need not be
  // crossed just once. FinalLevel goes back to 20, which bounds the walk.
  Db->ExpBase = 100;
  Db->ExpExtra = -1;
  Db->FinalLevel = 20;
  EXPECT_EQ(H.MaxLevel(), 20) << "a falling inflation walks the levels";
}

TEST_F(HeroRecord, ANewGameTakesItsStateFromTheDatabase) {
  TVekPlayerItem *Db = DbHeroes->GetById(1);
  Db->InitialLevel = 3;
  Db->TwoWeapons = true;
  Db->StrongDefence = true;
  // The record took its state before these edits, so Clear has to run after them for the new
  // level, flags and starting skills to be picked up.
  Hero(1).Clear();
  TVekgPlayerItem &H = Hero(1);
  EXPECT_EQ(H.Level, 3);
  EXPECT_EQ(H.Exp, 1500);
  EXPECT_EQ(H.Hp, 80) << "the curve value at level 3";
  EXPECT_EQ(H.Sp, 15);
  EXPECT_TRUE(H.TwoWeapons);
  EXPECT_TRUE(H.SuperGuard);
  EXPECT_EQ(H.SkillCount, 2) << "Heal (level 1) and Fire (level 3), not Bash (level 5)";
  // The list is ordered by skill id and not by the level at which a skill is learned, so Fire
  // precedes Heal although Heal is learned first.
  EXPECT_EQ(H.GetSkill(0), sFire);
  EXPECT_EQ(H.GetSkill(1), sHeal);
  EXPECT_EQ(H.CurrentClass, -1);
  EXPECT_EQ(H.GetBattleCommand(0), 1);
  EXPECT_EQ(H.ComboCount, 1);
}

TEST_F(HeroRecord, StatsByLevelFromTheCurves) {
  struct TCase {
    int32_t Level, MaxHp, MaxSp, Attack, Defence, Mind, Agility;
  };
  // Curves: max HP 50 + 10 L, max SP 5 L, attack 20 + 2 L, defence 10 + L,
  // mind 15 + L, agility 12 + L; a sword (+30 attack) and mail (+20
  // defence, +1 attack) worn.
  const TCase Cases[] = {
      {1, 60, 5, 53, 31, 16, 13},
      {10, 150, 50, 71, 40, 25, 22},
      {99, 1040, 495, 249, 129, 114, 111},
      {100, 1, 0, 31, 20, 1, 1}, // outside the curves: 0, then clamped
  };
  TVekgPlayerItem &H = Hero(1);
  H.SetEquipmentRaw(0, iSword);
  H.SetEquipmentRaw(2, iMail);
  // The level 100 row fixes the order of the clamp. Equipment is added to the curve's 0 first, so
  // attack is 0 + 31 = 31; lifting the curve value to 1 beforehand would give 32. Maximum SP may
  // stay 0, while maximum HP and mind are raised to 1.
  for (const TCase &C : Cases) {
    H.Level = C.Level;
    EXPECT_EQ(H.MaxHp(), C.MaxHp) << C.Level;
    EXPECT_EQ(H.MaxSp(), C.MaxSp) << C.Level;
    EXPECT_EQ(H.BaseAttack(), C.Attack) << C.Level;
    EXPECT_EQ(H.BaseDefence(), C.Defence) << C.Level;
    EXPECT_EQ(H.BaseMind(), C.Mind) << C.Level;
    EXPECT_EQ(H.BaseAgility(), C.Agility) << C.Level;
  }
  H.Level = 10;
  EXPECT_EQ(H.EffectiveStatSum(), 71 + 40 + 25 + 22);
}

TEST_F(HeroRecord, PermanentModifiersStayWithinTheirLimits) {
  struct TCase {
    int32_t Stat, Amount, MaxHpMod, MaxSpMod, AttackMod;
  };
  // Each row continues from the one before.
  const TCase Cases[] = {
      {0, 20000, 9999, 0, 0},  {0, -30000, -9999, 0, 0}, {1, 5000, -9999, 999, 0},
      {2, -5000, -9999, 999, -999}, {6, 50, -9999, 999, -999}, {-1, 50, -9999, 999, -999},
  };
  TVekgPlayerItem &H = Hero(1);
  for (const TCase &C : Cases) {
    // The resulting sum is limited, not the amount added: 9999 - 30000 = -20001 becomes -9999.
    // Stat 0 has the limit 9999, stats 1 and 2 have 999, and the indexes 6 and -1 leave all three
    // modifiers alone.
    H.AddStatModifier(C.Stat, C.Amount);
    EXPECT_EQ(H.MaxHpMod, C.MaxHpMod) << C.Stat << " " << C.Amount;
    EXPECT_EQ(H.MaxSpMod, C.MaxSpMod) << C.Stat << " " << C.Amount;
    EXPECT_EQ(H.AttackMod, C.AttackMod) << C.Stat << " " << C.Amount;
  }
  EXPECT_EQ(H.MaxHp(), 1);
  EXPECT_EQ(H.Hp, 1) << "hit points follow a lower maximum";
  H.SubStatModifier(0, -100);
  EXPECT_EQ(H.MaxHpMod, -9899);
}

TEST_F(HeroRecord, GainingLevelsQueuesOneLevelLineAndTheLearnedSkills) {
  TVekgPlayerItem &H = Hero(1);
  H.GainExp(8000, true); // level 6 needs 6000, level 7 8100
  EXPECT_EQ(H.Level, 6);
  // Five levels are gained at once, yet only the last is announced, followed by the skills of
  // levels 3 and 5 and an empty closing line. In the literal an octal escape ends after three
  // digits, so \0016 is the control character 1 followed by the digit 6.
  EXPECT_EQ(Links.Lines, (std::vector<std::string>{"Alda  Lv\0016\001up!", "Fire learned", "Bash learned", ""}));
  EXPECT_TRUE(H.HasSkill(sFire));
  EXPECT_TRUE(H.HasSkill(sBash));
  Links.Lines.clear();
  H.GainExp(10, true);
  EXPECT_TRUE(Links.Lines.empty()) << "no level gained, no line";
  H.LevelUp(2, false);
  EXPECT_EQ(H.Level, 8);
  EXPECT_EQ(H.Exp, 10500) << "7 x 300 + 300 x 8 x 7 / 2";
  EXPECT_TRUE(Links.Lines.empty());
}

TEST_F(HeroRecord, LosingExperienceLowersTheLevelAndKeepsTheSkills) {
  TVekgPlayerItem &H = Hero(1);
  H.LevelUp(49, false);
  ASSERT_EQ(H.Level, 50);
  H.Hp = H.MaxHp();
  H.LevelDown(98);
  EXPECT_EQ(H.Level, 1);
  EXPECT_EQ(H.Exp, 0);
  EXPECT_TRUE(H.HasSkill(sBash));
  EXPECT_EQ(H.Hp, 60) << "capped by the level-1 maximum";
  // 1499 is one point short of level 3. After losing 900, the 599 left are one short of the 600
  // for level 2, so both thresholds are approached from just below.
  H.GainExp(1499, false);
  EXPECT_EQ(H.Level, 2);
  H.LoseExp(900);
  EXPECT_EQ(H.Level, 1);
  EXPECT_EQ(H.Exp, 599);
}

TEST_F(HeroRecord, SkillsStayAscendingWithoutDuplicates) {
  TVekgPlayerItem &H = Hero(1);
  H.ForgetSkill(sHeal);
  // The skills arrive out of order and Fire comes twice. Each new one is put at its place by id
  // and a known one is ignored, so four calls leave three skills.
  for (int32_t S : {sGuard, sFire, sCheer, sFire})
    H.LearnSkill(S);
  EXPECT_EQ(H.SkillCount, 3);
  EXPECT_EQ(H.GetSkill(0), sFire);
  EXPECT_EQ(H.GetSkill(1), sGuard);
  EXPECT_EQ(H.GetSkill(2), sCheer);
  EXPECT_EQ(H.GetSkill(3), 0);
  EXPECT_EQ(H.GetSkill(-1), 0);
  H.ForgetSkill(sGuard);
  EXPECT_EQ(H.GetSkill(1), sCheer);
  H.ForgetSkill(sTeleport);
  EXPECT_EQ(H.SkillCount, 2);
}

TEST_F(HeroRecord, NamesAndTitlesFollowTheDatabaseUntilChanged) {
  TVekgPlayerItem &H = Hero(1);
  H.SetName("Zed");
  EXPECT_EQ(H.Name, "Zed");
  H.SetName("Alda");
  EXPECT_EQ(H.Name, "\001") << "the database name is stored as the mark";
  // Because only the mark is stored, a later edit of the database name shows through at once; a
  // stored copy of the old name would have gone stale.
  DbHeroes->GetById(1)->Name = "Alma";
  EXPECT_EQ(H.GetName(), "Alma");
  H.SetTitle("Title1");
  EXPECT_EQ(H.Title, "\001");
  H.SetTitle("Sir");
  EXPECT_EQ(H.GetTitle(), "Sir");
}

TEST_F(HeroRecord, GraphicOverridesClearWhenTheyEqualTheDatabase) {
  TVekgPlayerItem &H = Hero(1);
  EXPECT_EQ(H.GetCharSetName(), "Walker1");
  EXPECT_EQ(H.GetCharSetFlags(), 0);
  H.SetCharSet("Other", 4, true);
  EXPECT_EQ(H.GetCharSetName(), "Other");
  EXPECT_EQ(H.GetCharSetIndex(), 4);
  EXPECT_EQ(H.GetCharSetFlags(), 3);
  // The override is dropped only when name, index and transparency all match the database. An
  // empty name then sends the getters back to the database record.
  H.SetCharSet("Walker1", 1, false);
  EXPECT_TRUE(H.CharSetName.empty());
  H.SetCharSet("Walker1", 1, true);
  EXPECT_EQ(H.CharSetName, "Walker1") << "the transparency differs";
  DbHeroes->GetById(1)->FaceName = "Face";
  H.SetFace("Face2", 3);
  EXPECT_EQ(H.GetFaceName(), "Face2");
  H.SetFace("Face", DbHeroes->GetById(1)->FaceIndex);
  EXPECT_TRUE(H.FaceName.empty());
  EXPECT_EQ(H.GetBattlerAnimation(), DbHeroes->GetById(1)->BattlerAnimationSet);
  H.SetBattlerAnimation(5);
  EXPECT_EQ(H.GetBattlerAnimation(), 5);
}

TEST_F(HeroRecord, ChangingToTheClassAlreadyHeldKeepsEquipmentAndSkills) {
  TVekgPlayerItem &H = Hero(1);
  H.ChangeClass(1, 0, 0, 0, false);
  H.LevelUp(3, false);
  H.GainExp(50, false); // inside level 4
  H.LearnSkill(sCheer);
  H.SetEquipmentRaw(0, iSword);
  Links.Lines.clear();
  // With another class, skill mode 1 would replace the skills and the sword would go back to the
  // inventory, as the next test shows. The class is already held, so only the 50 points above the
  // start of level 4 are lost.
  H.ChangeClass(1, 0, 1, 0, true);
  EXPECT_EQ(H.GetEquipment(0), iSword);
  EXPECT_TRUE(H.HasSkill(sCheer));
  EXPECT_TRUE(Links.Lines.empty());
  EXPECT_EQ(H.Level, 4);
  EXPECT_EQ(H.Exp, 300) << "exactly the experience of level 4 on the class's curve";
}

TEST_F(HeroRecord, ChangingClassTakesTheNewClassCurvesSkillsAndCommands) {
  TVekgPlayerItem &H = Hero(1);
  H.LevelUp(4, false); // level 5
  ASSERT_EQ(H.Level, 5);
  VekgPartyInfo->RemoveItem(iSword, 99);
  H.SetEquipmentRaw(0, iSword);
  // The attack is measured with the sword on. Stat mode 0 later restores this 60 although the
  // sword is gone, so the modifier also takes over the weapon's 30 points.
  const int32_t AttackBefore = H.Attack(); // 30 + 30
  const int32_t MaxHpBefore = H.MaxHp();   // 100
  H.Hp = 90;
  H.ChangeClass(1, 0, 1, 0, true);
  EXPECT_EQ(H.CurrentClass, 1);
  EXPECT_EQ(H.Level, 5);
  // The level is kept but its price is not: level 5 costs 4 x 300 + 300 x 10 = 4200 on the hero's
  // own curve and 400 on the class's, so Exp is rewritten to agree with the level.
  EXPECT_EQ(H.Exp, 400);
  EXPECT_EQ(H.GetEquipment(0), 0);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iSword), 1) << "the sword went back to the inventory";
  EXPECT_EQ(H.SkillCount, 2);
  EXPECT_TRUE(H.HasSkill(sGuard));
  EXPECT_TRUE(H.HasSkill(sBash));
  EXPECT_EQ(Links.Lines,
            (std::vector<std::string>{"Alda  Lv\0015\001up!", "Guard learned", "Bash learned", ""}));
  EXPECT_EQ(H.Attack(), AttackBefore) << "stat mode 0 keeps the stats";
  EXPECT_EQ(H.MaxHp(), MaxHpBefore);
  EXPECT_EQ(H.MaxHpMod, 100 - 300);
  EXPECT_EQ(H.Hp, 90);
  EXPECT_TRUE(H.SuperGuard);
  EXPECT_EQ(H.BattlerAnimation, 7);
  EXPECT_TRUE(H.CustomCommands);
  EXPECT_EQ(H.GetBattleCommand(1), 4);
  EXPECT_EQ(H.ClassId(), 1);
  EXPECT_FALSE(H.ClassChanged);
}

// The modifier makes up the difference between the wanted stat and the curve. Mode 1 halves the
// old stat and drops the fraction, 101 / 2 = 50, so the modifier is 50 - 22 = 28. Modes 2 and 3
// agree in the table because the hero is at level 1.
TEST_F(HeroRecord, ClassChangeStatModes) {
  struct TCase {
    int32_t StatMode;
    int32_t Attack;
    int32_t AttackMod;
  };
  // Hero attack 22 + 79 = 101 at level 1, then a change to class 0.
  const TCase Cases[] = {{0, 101, 79}, {1, 50, 28}, {2, 22, 0}, {3, 22, 0}};
  for (const TCase &C : Cases) {
    TVekgPlayerItem &H = Hero(1);
    H.Clear();
    H.AttackMod = 79;
    ASSERT_EQ(H.Attack(), 101);
    H.ChangeClass(0, 0, 0, C.StatMode, false);
    EXPECT_EQ(H.Attack(), C.Attack) << C.StatMode;
    EXPECT_EQ(H.AttackMod, C.AttackMod) << C.StatMode;
  }
  TVekgPlayerItem &H = Hero(1);
  H.Clear();
  H.LevelUp(9, false);
  H.ChangeClass(1, 0, 0, 2, false);
  EXPECT_EQ(H.MaxHp(), 220) << "the class's level-1 value";
  EXPECT_EQ(H.MaxHpMod, 220 - 400);
}

TEST_F(HeroRecord, AClassChangeLeavesAFallenHeroWithOneHitPoint) {
  TVekgPlayerItem &H = Hero(1);
  H.AddCondition(cDeath);
  H.ChangeClass(2, 1, 0, 0, false);
  EXPECT_EQ(H.Hp, 1);
  EXPECT_TRUE(H.HoldsCondition(cDeath)) << "conditions are not touched";
  EXPECT_EQ(H.Level, 1);
}

TEST_F(HeroRecord, BattleCommandChanges) {
  struct TCase {
    int32_t Id;
    bool Add;
    std::array<int32_t, 6> After;
  };
  TVekBattle::SetCommandCount(DbBattle->Commands, 7);
  // Each row continues from the one before; the database list is 1, 2, 3.
  const TCase Cases[] = {
      {4, true, {1, 2, 3, 4, 0, -1}},   {2, true, {1, 2, 3, 4, 0, -1}},  {2, false, {1, 3, 4, 0, -1, -1}},
      {5, true, {1, 3, 4, 5, 0, -1}},   {6, true, {1, 3, 4, 5, 6, 0}},   {7, true, {1, 3, 4, 5, 6, 7}},
      {2, true, {1, 3, 4, 5, 6, 7}},    {8, true, {1, 3, 4, 5, 6, 7}},   {1, false, {3, 4, 5, 6, 7, -1}},
      {0, false, {0, -1, -1, -1, -1, -1}},
  };
  TVekgPlayerItem &H = Hero(1);
  for (const TCase &C : Cases) {
    // While there is room, a 0 follows the commands and -1 fills the rest. Adding 7 as the sixth
    // command overwrites that 0, so removing 1 afterwards leaves -1 in the last slot. Adding a
    // known id, or adding to a full list, does nothing, and removing id 0 clears the whole list.
    H.ChangeBattleCommand(C.Id, C.Add);
    std::array<int32_t, 6> Now;
    for (int32_t I = 0; I < 6; ++I)
      Now[static_cast<size_t>(I)] = H.GetBattleCommand(I);
    EXPECT_EQ(Now, C.After) << C.Id << (C.Add ? " add" : " remove");
  }
  EXPECT_EQ(H.GetBattleCommand(6), -1);
  TVekgPlayerItem &Other = Hero(2);
  Other.ChangeBattleCommand(9, true);
  EXPECT_FALSE(Other.CustomCommands) << "an id above the command count changes nothing";
}

class ScreenFlashes : public TVekgScreenLinks {
public:
  void FlashScreen(int32_t R, int32_t G, int32_t B, int32_t S, int32_t F) override {
    ++Count;
    const std::array<int32_t, 5> Flash{R, G, B, S, F};
    EXPECT_EQ(Flash, (std::array<int32_t, 5>{31, 10, 10, 20, 6}));
  }
  int32_t Count = 0;
};

TEST_F(HeroRecord, ConditionsHurtOnTheStepsTheyCount) {
  ScreenFlashes Flashes;
  SetScreenLinks(&Flashes);
  TVekgPlayerItem &H = Hero(1); // 60 HP, 5 SP
  H.AddCondition(cPoison);
  struct TStep {
    int32_t Hp, Sp, Flashes;
  };
  // HP -5 every 2nd step, SP -2 every 3rd.
  const TStep Steps[] = {{60, 5, 0}, {55, 5, 1}, {55, 3, 2}, {50, 3, 3}, {50, 3, 3}, {45, 1, 5}};
  // Step 6 is divisible by both 2 and 3, so HP and SP fall together and two flashes are asked for,
  // taking the count from 3 to 5.
  for (const TStep &S : Steps) {
    // The effects go by the step count, so it has to be raised before they run.
    VekgPartyInfo->CountStep();
    MemberLinks().MemberStepEffects();
    EXPECT_EQ(H.Hp, S.Hp) << VekgPartyInfo->GetStepCount();
    EXPECT_EQ(H.Sp, S.Sp) << VekgPartyInfo->GetStepCount();
    EXPECT_EQ(Flashes.Count, S.Flashes) << VekgPartyInfo->GetStepCount();
  }
  H.Hp = 3;
  VekgPartyInfo->CountStep();
  VekgPartyInfo->CountStep();
  MemberLinks().MemberStepEffects();
  EXPECT_EQ(H.Hp, 1) << "a step never kills";
  // Flashes is a local object, so the link to it must be cut before the test returns and destroys
  // it.
  SetScreenLinks(nullptr);
}

TEST_F(HeroRecord, FullRecoveryClearsConditionsAndKeepsWhatArmourInflicts) {
  TVekgPlayerItem &H = Hero(1);
  H.SetEquipmentRaw(3, iCursedHelm);
  H.AddCondition(cPoison);
  H.AddCondition(cDeath);
  H.FullRecovery();
  EXPECT_EQ(H.Hp, 60);
  EXPECT_EQ(H.Sp, 5);
  EXPECT_FALSE(H.HoldsCondition(cDeath));
  EXPECT_FALSE(H.HoldsCondition(cPoison));
  EXPECT_TRUE(H.HoldsCondition(cWeak)) << "the helm inflicts it again";
}

TEST_F(HeroRecord, TheSaveKeepsEveryField) {
  TVekgPlayerItem &H = Hero(2);
  H.SetName("Rook");
  H.SetTitle("Sir");
  H.SetCharSet("Other", 2, true);
  WriteFaceFile("Face9");
  H.SetFace("Face9", 4);
  H.LevelUp(6, false);
  H.AddStatModifier(0, 12);
  H.AddStatModifier(5, -3);
  H.LearnSkill(sCheer);
  H.SetEquipmentRaw(0, iDagger);
  H.AddCondition(cPoison);
  H.ChangeBattleCommand(5, true);
  H.Row = 1;
  // A class change rewrites fields of its own accord, BattlerAnimation among them in the class 1
  // test, so it runs before the animation, HP and SP get the values checked after loading.
  H.ChangeClass(2, 0, 2, 0, false);
  H.SetBattlerAnimation(3);
  H.Hp = 17;
  H.Sp = 2;
  const int32_t Exp = H.Exp, MaxHpMod = H.MaxHpMod, AgilityMod = H.AgilityMod;
  const int32_t Command = H.GetBattleCommand(1);
  const std::vector<uint8_t> Bytes = SaveBytes();
  LoadBytes(Bytes);
  TVekgPlayerItem &Back = Hero(2);
  EXPECT_EQ(Back.GetName(), "Rook");
  EXPECT_EQ(Back.GetTitle(), "Sir");
  EXPECT_EQ(Back.GetCharSetFlags(), 3);
  EXPECT_EQ(Back.GetFaceIndex(), 4);
  EXPECT_EQ(Back.Level, 7);
  EXPECT_EQ(Back.Exp, Exp);
  EXPECT_EQ(Back.MaxHpMod, MaxHpMod);
  EXPECT_EQ(Back.AgilityMod, AgilityMod);
  // With a modifier of 0 the comparison above could pass even if the field were never saved.
  EXPECT_NE(MaxHpMod, 0);
  EXPECT_TRUE(Back.HasSkill(sCheer));
  EXPECT_TRUE(Back.HoldsCondition(cPoison));
  EXPECT_TRUE(Back.CustomCommands);
  EXPECT_EQ(Back.GetBattleCommand(1), Command);
  EXPECT_EQ(Back.CurrentClass, 2);
  EXPECT_EQ(Back.Row, 1);
  EXPECT_EQ(Back.BattlerAnimation, 3);
  EXPECT_EQ(Back.Hp, 17);
  EXPECT_EQ(Back.Sp, 2);
  auto HeroSection = [](const std::vector<uint8_t> &File) {
    for (const auto &[Id, Body] : SplitSections(File))
      if (Id == 108)
        return Body;
    return std::vector<uint8_t>();
  };
  EXPECT_EQ(HeroSection(SaveBytes()), HeroSection(Bytes));
}

// If the save left out a flag because it is false, loading would fall back on the database's true
// and hand the second weapon back.
TEST_F(HeroRecord, TheFourFlagsAreSavedWhateverTheirValue) {
  // Hero 2's database record has two weapons; the saved false must win over it.
  Hero(2).TwoWeapons = false;
  LoadBytes(SaveBytes());
  EXPECT_FALSE(Hero(2).TwoWeapons);
  Hero(1).SuperGuard = true;
  LoadBytes(SaveBytes());
  EXPECT_TRUE(Hero(1).SuperGuard);
}

TEST_F(HeroRecord, ThePartyWalksWithTheRuntimeGraphic) {
  VekgParty->RefreshSprite();
  EXPECT_EQ(VekgParty->SpriteName, "Walker1");
  Hero(1).SetCharSet("Ghost", 2, true);
  VekgParty->RefreshSprite();
  EXPECT_EQ(VekgParty->SpriteName, "Ghost");
  EXPECT_EQ(VekgParty->Transparency, 3);
}

TEST_F(HeroRecord, TheListGivesAFreshRecordToHeroesTheSaveLacks) {
  // The bytes are taken before the database grows to four heroes, so the save knows nothing of
  // those added, and loading must still end with a record for each database hero.
  const std::vector<uint8_t> Bytes = SaveBytes();
  DbHeroes->SetCount(4);
  LoadBytes(Bytes);
  EXPECT_EQ(VekgPlayer->Count(), 4);
  EXPECT_ANY_THROW(VekgPlayer->GetById(5));
  Hero(1).TurnCounter = 4;
  VekgPlayer->ResetTurnCounters();
  EXPECT_EQ(Hero(1).TurnCounter, 0);
}

} // namespace
} // namespace fbw::test
