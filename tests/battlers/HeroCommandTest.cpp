// The hero commands run through the map interpreter: which heroes each
// reaches and in which order, and what each changes on them.
#include <functional>

#include "data/VD_Event.h"
#include "tests/battlers/BattlerFixture.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Party.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

// Tests pass a command's raw parameters to Run, which sends them through the interpreter as a
// script would, and then read the result from the heroes, the party or Links. Nothing calls the
// heroes' operations directly, so the parameter order is tested as well.
class HeroCommands : public BattlerTest {
protected:
  void SetUp() override {
    BattlerTest::SetUp();
    // Ten variables cover numbers 3, 4 and 5, which the tests use for results, hero ids and
    // amounts.
    VekgSystem->SetVariableCount(10);
  }
  // Runs one command as the first line of a script; the script's end follows it.
  void Run(int32_t Code, std::vector<int32_t> Params, const std::string &Text = "") {
    TVekEventScriptList List;
    auto Line = std::make_unique<TVekEventScriptLine>();
    Line->Code = Code;
    Line->Text = Text;
    Line->Params = std::move(Params);
    List.Add(std::move(Line));
    List.Add(std::make_unique<TVekEventScriptLine>());
    VekgScripter->StartScript(0, List);
    // A failed ASSERT returns from Run only; the calling test goes on with its own checks.
    ASSERT_TRUE(VekgScripter->ExecuteCommand());
  }
};

TEST_F(HeroCommands, TheWholePartyInPartyOrder) {
  VekgPartyInfo->AddMember(3);
  // Defence 200, 11 and 400 against power 100, defence factor 100 and
  // variance 5: damage 50, 98 and 0 before the variance, so each hero's draw
  // has its own bound (26, 50 and 2).
  Hero(1).DefenceMod = 189;
  Hero(3).DefenceMod = 389;
  // The maximum is raised along with Hp, so that 500 is a legal value and no hit in this test can
  // reach 0.
  for (int32_t Id = 1; Id <= 3; ++Id)
    Hero(Id).MaxHpMod = 900, Hero(Id).Hp = 500;
  TDrawOracle Draws(4242);
  // The spread is half the damage at variance 5: 50 gives 25, so the draw has 26 values and is
  // shifted down by 25 / 2 = 12. That makes 38 to 63.
  const int32_t D1 = 50 + Draws.Next(26) - 12;
  // 98 gives a spread of 49, hence 50 values and a shift of 24.
  const int32_t D2 = 98 + Draws.Next(50) - 24;
  // A spread of 0 is raised to 1, so a hero whose defence absorbs the hit may still lose one
  // point. The three draws stand in separate statements because their order matters.
  const int32_t D3 = 0 + Draws.Next(2) - 0;
  Run(ecSimulatedAttack, {0, 0, 100, 100, 0, 5, 0, 0});
  EXPECT_TRUE(Draws.InStep()) << "one draw per member, in party order";
  EXPECT_EQ(Hero(1).Hp, 500 - D1);
  EXPECT_EQ(Hero(2).Hp, 500 - D2);
  EXPECT_EQ(Hero(3).Hp, 500 - D3);
  EXPECT_GE(D1, 38);
  EXPECT_LE(D1, 63);
}

// Damage is power - defence * factor / 400 - mind * factor / 800, with each quotient cut to a
// whole number on its own. With 99 and 799 this is 100 - 49 - 15 = 36. Power 10 against 50 gives
// 0, not a negative hit. The store value 256 leaves the variable alone although it is not zero.
TEST_F(HeroCommands, SimulatedAttackByItsFormula) {
  struct TCase {
    int32_t Power, DefenceFactor, MindFactor, Store, Damage;
    bool Stored;
  };
  // Hero 1: defence 200, mind 16.
  const TCase Cases[] = {
      {100, 100, 0, 1, 50, true},   {100, 100, 800, 1, 34, true}, {100, 100, 0, 256, 50, false},
      {10, 100, 0, 1, 0, true},     {100, 0, 0, 0, 100, false},   {100, 99, 799, 1, 36, true}, // 100 - 49 - 15
  };
  Hero(1).DefenceMod = 189;
  for (const TCase &C : Cases) {
    // Hp is put back in each pass, since the hits would otherwise add up over the rows.
    Hero(1).MaxHpMod = 900;
    Hero(1).Hp = 500;
    // Damage is never negative, so a -1 found afterwards means the command did not write the
    // variable.
    VekgSystem->SetVariable(3, -1);
    Run(ecSimulatedAttack, {1, 1, C.Power, C.DefenceFactor, C.MindFactor, 0, C.Store, 3});
    EXPECT_EQ(Hero(1).Hp, 500 - C.Damage) << C.Power << " " << C.DefenceFactor << " " << C.MindFactor;
    EXPECT_EQ(VekgSystem->GetVariable(3), C.Stored ? C.Damage : -1) << C.Store;
  }
}

TEST_F(HeroCommands, ASimulatedAttackCanKill) {
  // Both factors and the variance are 0, so the full 1000 arrives. Hp stops at 0 and the death
  // condition comes with it.
  Run(ecSimulatedAttack, {1, 2, 1000, 0, 0, 0, 0, 0});
  EXPECT_EQ(Hero(2).Hp, 0);
  EXPECT_TRUE(Hero(2).HoldsCondition(cDeath));
}

TEST_F(HeroCommands, OneHeroByIdOrByVariableAlsoOutsideTheParty) {
  // These two are the whole party, which leaves it empty; heroes named by id must still be
  // reached.
  VekgPartyInfo->RemoveMember(1);
  VekgPartyInfo->RemoveMember(2);
  // The first parameter selects the target: 0 the party, 1 the hero whose id follows, 2 the hero
  // whose id is in the variable that follows. The fourth does the same for the amount, 0 for a
  // constant and 1 for a variable.
  Run(ecChangeExp, {1, 2, 0, 0, 600, 0});
  EXPECT_EQ(Hero(2).Level, 2);
  EXPECT_EQ(Hero(1).Level, 1);
  // Variable 4 names hero 3, who never joined the party.
  VekgSystem->SetVariable(4, 3);
  Run(ecChangeExp, {2, 4, 0, 1, 5, 0}); // variable 5 holds the amount
  VekgSystem->SetVariable(5, 1500);
  Run(ecChangeExp, {2, 4, 0, 1, 5, 0});
  EXPECT_EQ(Hero(3).Level, 3);
  Run(ecChangeExp, {0, 0, 0, 0, 5000, 0});
  EXPECT_EQ(Hero(1).Level, 1) << "an empty party: no one";
  EXPECT_ANY_THROW(Run(ecChangeExp, {1, 9, 0, 0, 5, 0}));
}

TEST_F(HeroCommands, EachHeroCommandCallsItsOperation) {
  struct TCase {
    const char *What;
    int32_t Code;
    std::vector<int32_t> Params;
    std::function<bool(TVekgPlayerItem &)> Check;
  };
  // The expected values depend on the rows above them, so rows cannot be moved or left out. Hp
  // runs 60, 30, 1, 21, 0 and 80, where 1 is the floor when killing is not allowed. Sp goes from
  // 15 to 5 and then 8. Taking level 4 down to 3 also sets the experience back to 1500, the amount
  // that reached level 3 in the first row.
  const TCase Cases[] = {
      {"gain exp", ecChangeExp, {1, 1, 0, 0, 1500, 0}, [](TVekgPlayerItem &H) { return H.Level == 3; }},
      {"lose exp", ecChangeExp, {1, 1, 1, 0, 100, 0}, [](TVekgPlayerItem &H) { return H.Exp == 1400 && H.Level == 2; }},
      {"level up", ecChangeLevel, {1, 1, 0, 0, 2, 0}, [](TVekgPlayerItem &H) { return H.Level == 4; }},
      {"level down", ecChangeLevel, {1, 1, 1, 0, 1, 0}, [](TVekgPlayerItem &H) { return H.Level == 3 && H.Exp == 1500; }},
      {"add agility", ecChangeStats, {1, 1, 0, 5, 0, 7}, [](TVekgPlayerItem &H) { return H.AgilityMod == 7; }},
      {"sub agility", ecChangeStats, {1, 1, 1, 5, 0, 2}, [](TVekgPlayerItem &H) { return H.AgilityMod == 5; }},
      {"learn", ecChangeSkills, {1, 1, 0, 0, sCheer}, [](TVekgPlayerItem &H) { return H.HasSkill(sCheer); }},
      {"forget", ecChangeSkills, {1, 1, 1, 0, sHeal}, [](TVekgPlayerItem &H) { return !H.HasSkill(sHeal); }},
      {"lose hp", ecChangeHp, {1, 1, 1, 0, 30, 0}, [](TVekgPlayerItem &H) { return H.Hp == 30; }},
      {"lose hp, no kill", ecChangeHp, {1, 1, 1, 0, 300, 0}, [](TVekgPlayerItem &H) { return H.Hp == 1; }},
      {"recover hp", ecChangeHp, {1, 1, 0, 0, 20, 0}, [](TVekgPlayerItem &H) { return H.Hp == 21; }},
      {"add condition", ecChangeCondition, {1, 1, 0, cPoison}, [](TVekgPlayerItem &H) { return H.HoldsCondition(cPoison); }},
      {"remove condition", ecChangeCondition, {1, 1, 1, cPoison}, [](TVekgPlayerItem &H) { return !H.HoldsCondition(cPoison); }},
      {"lose hp, kill", ecChangeHp, {1, 1, 1, 0, 300, 1}, [](TVekgPlayerItem &H) { return H.Hp == 0 && H.HoldsCondition(cDeath); }},
      {"full recovery", ecFullRecovery, {1, 1}, [](TVekgPlayerItem &H) { return H.Hp == 80 && !H.HoldsCondition(cDeath); }},
      {"lose sp", ecChangeSp, {1, 1, 1, 0, 10, 0}, [](TVekgPlayerItem &H) { return H.Sp == 5; }},
      {"recover sp", ecChangeSp, {1, 1, 0, 0, 3, 0}, [](TVekgPlayerItem &H) { return H.Sp == 8; }},
      {"class", ecChangeClass, {1, 1, 1, 1, 1, 3, 0}, [](TVekgPlayerItem &H) { return H.CurrentClass == 1 && H.Level == 1 && H.HasSkill(sGuard); }},
      {"add command", ecChangeBattleCommands, {1, 1, 5, 1}, [](TVekgPlayerItem &H) { return H.GetBattleCommand(2) == 5; }},
      {"remove command", ecChangeBattleCommands, {1, 1, 1, 0}, [](TVekgPlayerItem &H) { return H.GetBattleCommand(0) == 4; }},
  };
  // Each row continues from the one before, on hero 1.
  for (const TCase &C : Cases) {
    Run(C.Code, C.Params);
    EXPECT_TRUE(C.Check(Hero(1))) << C.What;
  }
}

TEST_F(HeroCommands, ExperienceLinesGoToTheQueue) {
  Run(ecChangeExp, {1, 1, 0, 0, 1500, 1});
  // Two levels are gained, but one line reports the final level. An octal escape takes at most
  // three digits, so \0013 is the control byte 1 followed by the character 3. An empty line closes
  // the block.
  EXPECT_EQ(Links.Lines, (std::vector<std::string>{"Alda  Lv\0013\001up!", "Fire learned", ""}));
}

TEST_F(HeroCommands, EquippingPicksTheSecondHandOfATwoWeaponHero) {
  VekgPartyInfo->AddItem(iDagger, 2);
  VekgPartyInfo->AddItem(iSword, 1);
  TVekgPlayerItem &H = Hero(2);
  // The raw store puts the sword in the first hand without touching the inventory. With that hand
  // taken and the second free, the dagger goes to the second.
  H.SetEquipmentRaw(0, iSword);
  Run(ecChangeEquipment, {1, 2, 0, 0, iDagger});
  EXPECT_EQ(H.GetEquipment(0), iSword);
  EXPECT_EQ(H.GetEquipment(1), iDagger);
  // The second hand is emptied before the greatsword is stored. Being a raw store, this drops the
  // dagger without returning it, so one of the two daggers is gone for good.
  H.SetEquipmentRaw(1, 0);
  H.SetEquipmentRaw(0, iGreatsword);
  Run(ecChangeEquipment, {1, 2, 0, 0, iDagger});
  EXPECT_EQ(H.GetEquipment(0), iDagger) << "beside a two-handed weapon it replaces the first hand";
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iGreatsword), 1);
  Run(ecChangeEquipment, {1, 1, 0, 0, iMail});
  // The slot follows from the item, so the helm goes to slot 3 and leaves the mail in slot 2
  // alone.
  Run(ecChangeEquipment, {1, 1, 0, 0, iCursedHelm});
  EXPECT_EQ(Hero(1).GetEquipment(2), iMail);
  Run(ecChangeEquipment, {1, 1, 1, 3});
  EXPECT_EQ(Hero(1).GetEquipment(3), 0);
  EXPECT_EQ(Hero(1).GetEquipment(2), iMail);
  // Slot value 5 stands for all five slots. The remaining dagger returns to the inventory, which
  // makes the count of 1 checked at the end.
  Run(ecChangeEquipment, {1, 2, 1, 5});
  EXPECT_EQ(H.Equipment, (std::array<uint16_t, 5>{}));
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iDagger), 1);
}

TEST_F(HeroCommands, InBattleTheBattleGraphicsFollowTheWeapons) {
  CurrentSceneNumber() = SceneBattle;
  VekgPartyInfo->AddItem(iSword, 1);
  Run(ecChangeEquipment, {1, 1, 0, 0, iSword});
  EXPECT_EQ(Links.GraphicsLoads, 1);
  Run(ecChangeEquipment, {1, 1, 1, 5});
  EXPECT_EQ(Links.GraphicsLoads, 1) << "a hero left without weapons keeps its battle graphics";
  // The scene number is global, so it is set back before the test ends.
  CurrentSceneNumber() = SceneMap;
}

TEST_F(HeroCommands, NamesTitlesAndGraphics) {
  Run(ecChangeHeroName, {2}, "Rook");
  EXPECT_EQ(Hero(2).GetName(), "Rook");
  Run(ecChangeHeroTitle, {2}, "Sir");
  EXPECT_EQ(Hero(2).GetTitle(), "Sir");
  Run(ecChangeHeroSprite, {1, 3, 1}, "Ghost");
  EXPECT_EQ(Hero(1).GetCharSetName(), "Ghost");
  EXPECT_EQ(Hero(1).GetCharSetFlags(), 3);
  // Hero 1 leads the party here, so his new graphic must reach the party's map sprite too.
  EXPECT_EQ(VekgParty->SpriteName, "Ghost") << "the party shows its leader's new graphic";
  WriteFaceFile("Face5");
  Run(ecChangeHeroFace, {2, 5}, "Face5");
  EXPECT_EQ(Hero(2).GetFaceName(), "Face5");
  EXPECT_EQ(Hero(2).GetFaceIndex(), 5);
  // There is no hero 7, and the command throws instead of ignoring the name.
  EXPECT_ANY_THROW(Run(ecChangeHeroName, {7}, "Nobody"));
}

} // namespace
} // namespace fbw::test
