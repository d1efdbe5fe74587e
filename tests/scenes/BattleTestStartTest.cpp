// The battle test started from the command line: words 4 to 7 give the
// troop, the backdrop choice, the condition and the terrain; the test party
// of the system record at its levels and equipment, fully recovered, with
// 99 of every item usable in battle; bad words end the program through the
// error box with the monster-group text; the program ends when the battle
// scene hands over to another scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "battlers/VGD_Player.h"
#include "data/VD_Battle.h"
#include "data/VD_Ground.h"
#include "data/VD_Item.h"
#include "data/VD_System.h"
#include "resources/StringTable.h"
#include "scenes/VS_Battle.h"
#include "tests/scenes/SampleGameFixture.h"
#include "world/SaveData.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

class BattleTestStartTest : public SampleGameTest {
protected:
  std::vector<std::string> Words(std::vector<std::string> Rest) {
    std::vector<std::string> W = {"BattleTest", "HideTitle", "Window"};
    W.insert(W.end(), Rest.begin(), Rest.end());
    return W;
  }
};

TEST_F(BattleTestStartTest, BadWordsEndWithTheMonsterGroupText) {
  EditDataBase([](TVekDataBase &D) { D.Battle->PlacementMode = 1; });
  const std::vector<std::vector<std::string>> Cases = {
      {},                         // no words at all
      {"1", "1", "0"},            // no terrain word
      {"x", "1", "0", "1"},       // a troop that is no number
      {"1", "1", "0", "1.5"},     // a terrain that is no integer
      {"1", "1", "", "1"},        // an empty word
      {"1", "0", "0", "999"},     // the terrain's backdrop chosen, and no such terrain
      {"99999999999", "1", "0", "1"}, // beyond 32 bits
  };
  for (const auto &C : Cases) {
    Env.Host().MessageBoxes.clear();
    Run(Words(C), 120);
    EXPECT_TRUE(EndedByError) << ::testing::PrintToString(C);
    ASSERT_FALSE(Env.Host().MessageBoxes.empty()) << ::testing::PrintToString(C);
    EXPECT_EQ(Env.Host().MessageBoxes.back().Text, SMissingMonsterGroup);
  }
}

TEST_F(BattleTestStartTest, TestPartyAtItsLevelsEquipmentAndItems) {
  int32_t Weapon = 0, Forbidden = 0, Potion = 0, MapOnly = 0;
  std::string TestBackdrop;
  EditDataBase([&](TVekDataBase &D) {
    const int32_t First = D.Items->Count() + 1;
    Weapon = First, Forbidden = First + 1, Potion = First + 2, MapOnly = First + 3;
    D.Items->SetCount(First + 3);
    D.Items->GetById(Weapon)->ItemType = itWeapon;
    D.Items->GetById(Forbidden)->ItemType = itArmor;
    D.Items->GetById(Forbidden)->SetHeroUsableCount(1);
    D.Items->GetById(Forbidden)->HeroUsable.Set(1, 0);
    D.Items->GetById(Potion)->ItemType = itMedicine;
    D.Items->GetById(MapOnly)->ItemType = itMedicine;
    D.Items->GetById(MapOnly)->NotInBattle = true;
    TVekTestPlayerItem &Tester = *D.System->TestParty.GetOrCreate(1);
    Tester.HeroId = 1;
    Tester.Level = 7;
    Tester.Equipment = {uint16_t(Weapon), 0, uint16_t(Forbidden), 0, 0};
    TestBackdrop = D.System->TestBackdrop;
  });
  bool Checked = false;
  Step = [&](const TFrameRecord &R) {
    if (Checked || R.Scene != SceneBattle)
      return;
    Checked = true;
    ASSERT_EQ(VekgPartyInfo->GetMemberCount(), 1);
    TVekgPlayerItem &Hero = *VekgPartyInfo->GetMember(0);
    EXPECT_EQ(Hero.Id, 1);
    EXPECT_EQ(Hero.Level, 7);
    EXPECT_EQ(Hero.GetEquipment(0), Weapon);
    EXPECT_EQ(Hero.GetEquipment(2), 0);
    EXPECT_EQ(Hero.Hp, Hero.MaxHp());
    EXPECT_EQ(Hero.Sp, Hero.MaxSp());
    EXPECT_EQ(VekgPartyInfo->GetItemCount(Potion), 99);
    EXPECT_EQ(VekgPartyInfo->GetItemCount(MapOnly), 0);
    EXPECT_EQ(VekgPartyInfo->GetItemCount(Weapon), 0);
    TBattleEntry &E = BattleLinks().BattleEntry();
    EXPECT_EQ(E.TroopId, 2);
    EXPECT_EQ(E.BackdropKind, 1);
    EXPECT_EQ(E.Condition, 1);
    EXPECT_EQ(E.TerrainId, 1);
    EXPECT_TRUE(E.EscapeAllowed);
    EXPECT_EQ(E.BackdropName, TestBackdrop);
    EXPECT_EQ(VekgSystem->CurrentMusic().FileName, VekgSystem->GetBattleMusic().FileName);
  };
  Run(Words({"2", "1", "1", "1"}), 40);
  EXPECT_TRUE(Checked);
  EXPECT_FALSE(EndedByError) << (Env.Host().MessageBoxes.empty() ? "" : Env.Host().MessageBoxes.back().Text);
}

TEST_F(BattleTestStartTest, TerrainBackdropWhenTheSettingsPlaceByTerrain) {
  // Any picture of ours serves as a backdrop.
  std::filesystem::create_directories(Env.GameDir() + "Backdrop");
  std::filesystem::copy_file(Env.GameDir() + "Panorama/Sky.png", Env.GameDir() + "Backdrop/Pasture.png");
  const std::string TerrainBackdrop = "Pasture";
  EditDataBase([&](TVekDataBase &D) {
    D.Battle->PlacementMode = 1;
    D.Terrains->GetById(1)->BattleBackground = TerrainBackdrop;
  });
  std::string Seen = "-";
  Step = [&](const TFrameRecord &R) {
    if (R.Scene == SceneBattle && Seen == "-")
      Seen = BattleLinks().BattleEntry().BackdropName;
  };
  Run(Words({"1", "0", "0", "1"}), 40);
  EXPECT_EQ(Seen, TerrainBackdrop);
}

TEST_F(BattleTestStartTest, ProgramEndsWhenTheBattleHandsOver) {
  Step = [&](const TFrameRecord &R) {
    if (R.Scene == SceneBattle && R.Frame == 30)
      CurrentSceneNumber() = SceneGameOver;
  };
  Run(Words({"1", "1", "0", "1"}), 2000);
  EXPECT_FALSE(EndedByError);
  // It ended by itself, well before the frame limit's close request.
  EXPECT_LT(Frames_.size(), 1000u);
}

} // namespace
} // namespace fbw::test
