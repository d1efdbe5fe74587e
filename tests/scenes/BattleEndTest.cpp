// The end of a battle: the victory's rewards over the enemies present
// (experience, gold, drops by their chance) with their message lines and
// sums that never overflow, the defeat line, and the end routing: the
// result written, game over or the return to the map with its counters,
// the defeat common event, the music before the battle, the heroes' battle
// state and the armour conditions that end with the battle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battlers/VGD_Monster.h"
#include "data/VD_Battle.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "media/MultiInput.h"
#include "media/Random.h"
#include "scenes/VS_Battle.h"
#include "shell/GameMain.h"
#include "shell/VekMessagePool.h"
#include "shell/VekMessageWindow.h"
#include "tests/battlers/BattlerFixture.h"
#include "tests/shell/ShellFixture.h"
#include "world/VGD_Scripter.h"

namespace fbw::test {
namespace {

enum : int32_t { mSlime = 1, mBat = 2, mGhost = 3 };

// Raised from the frame wait when a blocking sequence runs longer than a test allows.
struct ESequenceRanAway {};

class BattleEndTest : public BattlerTest {
protected:
  void SetUp() override {
    BattlerTest::SetUp();
    VekgSystem->SceneNumber = SceneBattle;
    Display.Lag = 100; // frames wait without drawing
    Display.OnWait = [this](int N) { OnFrame(N); };
    Input = std::make_unique<TMultiInput>();
    GameInput = Input.get();
    Pool = std::make_unique<TVekMessagePool>();
    VekMessagePool = Pool.get();
    Box = std::make_unique<TVekMessageWindow>();
    VekMessageWindow = Box.get();
    Scene = std::make_unique<TVekBattleScene>();
    VekBattleScene = Scene.get();
    // Level-up lines go to the message queue, as in a battle.
    if (&BattlerLinks() == &Links)
      SetBattlerLinks(nullptr);
    VekgMonster->Reset();
    for (int32_t Id : {mSlime, mBat, mGhost})
      VekgMonster->Append()->SetMonster(Id);
    VekgMonster->Items(1)->Hp = 0;         // a dead bat still counts
    VekgMonster->Items(2)->Present = false; // a hidden ghost does not
    Scene->StartedByEvent = 1;
    // The map interpreter's frame whose branch byte takes the result.
    VekgScripter->StartScript(0, Script);
    Result = VekgScripter->BranchTarget(VekgScripter->TopFrame(), 0);
    Scene->ResultTarget = Result;
  }
  void TearDown() override {
    IsBattleTest = false;
    VekBattleScene = nullptr;
    Scene.reset();
    VekMessageWindow = nullptr;
    Box.reset();
    VekMessagePool = nullptr;
    Pool.reset();
    GameInput = nullptr;
    Input.reset();
    BattlerTest::TearDown();
  }

  void BuildDataBase() override {
    BattlerTest::BuildDataBase();
    DbMonsters->SetCount(3);
    auto Monster = [](int32_t Id, const char *Name, int32_t Exp, int32_t Gold, int32_t Drop, int32_t Rate) {
      TVekMonsterItem *M = DbMonsters->GetById(Id);
      M->Name = Name;
      M->MaxHp = 30;
      M->Exp = Exp;
      M->Gold = Gold;
      M->DropItem = Drop;
      M->DropRate = Rate;
    };
    Monster(mSlime, "Slime", 2000, 12, iPotion, 100);
    Monster(mBat, "Bat", 50, 7, iSword, 0);
    Monster(mGhost, "Ghost", 999, 999, iDagger, 100);
    DbItems->GetById(iPotion)->Name = "Potion";
    DbVocabulary->SetTerm(5, "Victory!");
    DbVocabulary->SetTerm(6, "Defeated...");
    DbVocabulary->SetTerm(7, " EXP");
    DbVocabulary->SetTerm(8, "Found");
    DbVocabulary->SetTerm(9, " in all.");
    DbVocabulary->SetTerm(10, " found!");
    DbVocabulary->SetTerm(95, "G");
    DbCommonEvents->GetById(1)->Commands.Assign(TScriptWriterLite().Line(0));
    DbMonsterGroups->SetCount(1);
  }

  // Troop 1's page Id, started by switch 1 (or Flags), running Commands.
  void TroopPage(int32_t Id, const TVekEventScriptList &Commands, uint16_t Flags = 1) {
    TVekBattleEventPageItem *P = DbMonsterGroups->GetById(1)->EventPages.GetOrCreate(Id);
    P->Trigger.Flags = Flags;
    P->Trigger.SwitchA = 1;
    P->Commands.Assign(Commands);
  }
  static TVekEventScriptList Lines(std::vector<std::pair<int32_t, std::vector<int32_t>>> L) {
    TVekEventScriptList List;
    for (auto &[Code, Params] : L)
      List.Add(Code, 0, "", Params);
    List.Add(0, 0, "", {});
    return List;
  }

  // A tiny writer for the one command list the fixture needs.
  struct TScriptWriterLite {
    TScriptWriterLite &Line(int32_t Code) {
      List.Add(Code, 0, "", {});
      return *this;
    }
    operator const TVekEventScriptList &() const { return List; }
    TVekEventScriptList List;
  };

  // Each frame of a blocking sequence: what the message box shows is
  // recorded and the box put away, as a player reading on would.
  void OnFrame(int N) {
    if (N > 2000)
      throw ESequenceRanAway{};
    if (VekMessageWindow->IsVisible() && VekMessageWindow->LineCount() > 0) {
      for (const std::string &L : VekMessageWindow->Lines)
        Shown.push_back(L);
      VekMessageWindow->Hide();
    }
  }

  TVekgPlayerItem &Member(int32_t I) { return *VekgPartyInfo->GetMember(I); }
  TVekgMonsterItem &Enemy(int32_t I) { return *VekgMonster->Items(I); }

  void Ends(const std::function<void()> &Run) { EXPECT_THROW(Run(), EVekBattleEnd); }

  FakeDisplay Display;
  std::unique_ptr<TMultiInput> Input;
  std::unique_ptr<TVekMessagePool> Pool;
  std::unique_ptr<TVekMessageWindow> Box;
  std::unique_ptr<TVekBattleScene> Scene;
  TScriptWriterLite Script = TScriptWriterLite().Line(0);
  TVekgBranchTarget Result;
  std::vector<std::string> Shown;
};

TEST_F(BattleEndTest, VictoryRewardsTheEnemiesPresent) {
  Member(1).Hp = 0; // Bren is down: no experience for him
  const int32_t AldaExp = Member(0).Exp, BrenExp = Member(1).Exp;
  const int32_t Potions = VekgPartyInfo->GetItemCount(iPotion);
  Ends([&] { Scene->Victory(); });
  // Slime and bat: 2000 + 50 experience, 12 + 7 gold; the slime's potion
  // always drops, the bat's sword never; the hidden ghost gives nothing.
  ASSERT_GE(Shown.size(), 4u);
  EXPECT_EQ(Shown[0], "Victory!\\|");
  EXPECT_EQ(Shown[1], "2050\x01 EXP\\.");
  EXPECT_EQ(Shown[2], "Found\x01" "19G in all.\\.");
  EXPECT_EQ(Shown[3], "Potion found!\\.");
  EXPECT_EQ(Member(0).Exp, AldaExp + 2050);
  EXPECT_EQ(Member(1).Exp, BrenExp);
  EXPECT_EQ(VekgPartyInfo->GetGold(), 19);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iPotion), Potions + 1);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iSword), 0);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(iDagger), 0);
  // Alda's level-up is shown after the rewards.
  bool LevelUpShown = false;
  for (size_t I = 4; I < Shown.size(); ++I)
    LevelUpShown = LevelUpShown || (Shown[I].find("Alda") != std::string::npos && Shown[I].find("up!") != std::string::npos);
  EXPECT_TRUE(LevelUpShown);
  EXPECT_GT(Member(0).Level, 1);
  EXPECT_EQ(Result.Read(), brVictory);
  EXPECT_EQ(VekgSystem->SceneNumber, SceneMap);
  EXPECT_EQ(VekgPartyInfo->GetVictoryCount(), 1);
}

TEST_F(BattleEndTest, NoExperienceOrGoldLineWhenThereIsNone) {
  DbMonsters->GetById(mSlime)->Exp = DbMonsters->GetById(mBat)->Exp = 0;
  DbMonsters->GetById(mSlime)->Gold = DbMonsters->GetById(mBat)->Gold = 0;
  DbMonsters->GetById(mSlime)->DropItem = 0;
  Ends([&] { Scene->Victory(); });
  EXPECT_EQ(Shown, std::vector<std::string>{"Victory!\\|"});
}

TEST_F(BattleEndTest, DropsByChance) {
  // With chance 100 the item always drops, with 0 never, whatever the draws.
  for (uint32_t Seed = 1; Seed <= 12; ++Seed) {
    Randomize(Seed);
    Shown.clear();
    VekgPartyInfo->RemoveItem(iPotion, 99);
    VekgMonster->Reset();
    for (int32_t Id : {mSlime, mBat})
      VekgMonster->Append()->SetMonster(Id);
    Scene->ResultTarget = nullptr;
    VekgSystem->SceneNumber = SceneBattle;
    Ends([&] { Scene->Victory(); });
    EXPECT_EQ(VekgPartyInfo->GetItemCount(iPotion), 1) << Seed;
    EXPECT_EQ(VekgPartyInfo->GetItemCount(iSword), 0) << Seed;
  }
}

TEST_F(BattleEndTest, RewardSumsStopAtWhatAHeroAndThePartyHold) {
  for (int32_t Id : {mSlime, mBat}) {
    DbMonsters->GetById(Id)->Exp = 2000000000;
    DbMonsters->GetById(Id)->Gold = 2000000000;
  }
  DbMonsters->GetById(mSlime)->DropItem = 0;
  Ends([&] { Scene->Victory(); });
  ASSERT_GE(Shown.size(), 3u);
  EXPECT_EQ(Shown[1], "9999999\x01 EXP\\.");
  EXPECT_EQ(Shown[2], "Found\x01" "999999G in all.\\.");
  EXPECT_EQ(Member(0).Exp, 9999999);
  EXPECT_EQ(VekgPartyInfo->GetGold(), 999999);
}

TEST_F(BattleEndTest, DefeatShowsItsLineAndEndsTheGame) {
  Ends([&] { Scene->Defeat(); });
  EXPECT_EQ(Shown, std::vector<std::string>{"Defeated..."});
  EXPECT_EQ(Result.Read(), brDefeat);
  EXPECT_EQ(VekgSystem->SceneNumber, SceneGameOver);
}

TEST_F(BattleEndTest, EndRoutingByResultAndSettings) {
  struct Case {
    const char *What;
    uint8_t Result;
    bool DefeatAllowed;
    int32_t StartedByEvent;
    int32_t ContinueAfterDefeat;
    bool BattleTest;
    TSceneNumber Scene;
    // battles, victories, escapes, defeats counted
    std::array<int32_t, 4> Counts;
    bool DefeatEventCalled;
  };
  const std::vector<Case> Cases = {
      {"victory", brVictory, false, 1, 0, false, SceneMap, {1, 1, 0, 0}, false},
      {"escape", brEscape, false, 1, 0, false, SceneMap, {1, 0, 1, 0}, false},
      {"ended by an event", brAborted, false, 1, 0, false, SceneMap, {1, 0, 0, 0}, false},
      {"event defeat allowed", brDefeat, true, 1, 1, false, SceneMap, {1, 0, 0, 1}, false},
      {"event defeat", brDefeat, false, 1, 1, false, SceneGameOver, {0, 0, 0, 0}, false},
      {"encounter defeat, no continuing", brDefeat, false, 0, 0, false, SceneGameOver, {0, 0, 0, 0}, false},
      {"encounter defeat, continuing", brDefeat, false, 0, 1, false, SceneMap, {1, 0, 0, 1}, true},
      {"encounter defeat allowed", brDefeat, true, 0, 0, false, SceneMap, {1, 0, 0, 1}, true},
      {"battle test victory", brVictory, false, 0, 0, true, SceneGameOver, {0, 0, 0, 0}, false},
      {"battle test defeat", brDefeat, true, 1, 1, true, SceneGameOver, {0, 0, 0, 0}, false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.What);
    Root->Reset();
    VekgSystem->SceneNumber = SceneBattle;
    VekgScripter->StartScript(0, Script);
    Result = VekgScripter->BranchTarget(VekgScripter->TopFrame(), 0);
    Result.Write(200);
    Scene->ResultTarget = Result;
    Scene->DefeatAllowed = C.DefeatAllowed;
    Scene->StartedByEvent = C.StartedByEvent;
    DbBattle->ContinueAfterDefeat = C.ContinueAfterDefeat;
    DbBattle->DefeatCommonEvent = 1;
    IsBattleTest = C.BattleTest;
    Ends([&] { Scene->EndBattle(C.Result); });
    EXPECT_EQ(Result.Read(), C.Result);
    EXPECT_EQ(VekgSystem->SceneNumber, C.Scene);
    EXPECT_EQ(VekgPartyInfo->GetBattleCount(), C.Counts[0]);
    EXPECT_EQ(VekgPartyInfo->GetVictoryCount(), C.Counts[1]);
    EXPECT_EQ(VekgPartyInfo->GetEscapeCount(), C.Counts[2]);
    EXPECT_EQ(VekgPartyInfo->GetDefeatCount(), C.Counts[3]);
    // The defeat common event is a frame above the one that started the battle.
    EXPECT_EQ(VekgScripter->FrameCount(), C.DefeatEventCalled ? 2 : 1);
    EXPECT_EQ(Scene->EndMode, emEnded);
  }
}

TEST_F(BattleEndTest, MissingDefeatCommonEventIsPassedOver) {
  Scene->StartedByEvent = 0;
  DbBattle->ContinueAfterDefeat = 1;
  DbBattle->DefeatCommonEvent = 9;
  Ends([&] { Scene->EndBattle(brDefeat); });
  EXPECT_EQ(VekgSystem->SceneNumber, SceneMap);
  EXPECT_EQ(VekgScripter->FrameCount(), 1);
}

TEST_F(BattleEndTest, EndClearsEveryHeroesBattleStateAndPlaysTheMusicBeforeTheBattle) {
  Hero(3).BattleAttackMod = 5; // not in the party
  Member(0).BattleDefenceMod = 7;
  // Alda wears a ring whose seal lasts only in battle and a helm whose weakness stays.
  Member(0).SetEquipmentRaw(4, iBattleRing);
  Member(0).SetEquipmentRaw(3, iCursedHelm);
  Member(0).AddCondition(cSeal);
  Member(0).AddCondition(cWeak);
  VekgSystem->MusicBeforeBattle().FileName = "Town";
  VekgSystem->MusicBeforeBattle().FadeIn = 800;
  Ends([&] { Scene->EndBattle(brVictory); });
  EXPECT_EQ(Hero(3).BattleAttackMod, 0);
  EXPECT_EQ(Member(0).BattleDefenceMod, 0);
  EXPECT_FALSE(Member(0).HoldsCondition(cSeal));
  EXPECT_TRUE(Member(0).HoldsCondition(cWeak));
  EXPECT_EQ(VekgSystem->CurrentMusic().FileName, "Town");
  EXPECT_EQ(VekgSystem->CurrentMusic().FadeIn, 0);
}

TEST_F(BattleEndTest, AbortEndsWithResultThree) {
  Ends([&] { Scene->AbortBattle(); });
  EXPECT_EQ(Result.Read(), brAborted);
  EXPECT_EQ(VekgPartyInfo->GetBattleCount(), 1);
}

TEST_F(BattleEndTest, BattleEventsRunPageAfterPageUntilNoneStarts) {
  Scene->TroopId = 1;
  Scene->RunEvents = true;
  VekgSystem->SetSwitch(1, 1);
  TroopPage(1, Lines({{10220, {0, 1, 1, 0, 0, 5}}}));
  TroopPage(2, Lines({{10220, {0, 2, 2, 0, 0, 6}}}));
  Scene->RunBattleEvents(nullptr, 3);
  EXPECT_EQ(VekgSystem->GetVariable(1), 5);
  EXPECT_EQ(VekgSystem->GetVariable(2), 6);
  EXPECT_FALSE(VekgBattleScripter->IsRunning());
  EXPECT_TRUE(VekgBattleScripter->PageRun[0]);
  EXPECT_TRUE(VekgBattleScripter->PageRun[1]);
  // Run pages do not start again.
  VekgSystem->SetVariable(1, 0);
  Scene->RunBattleEvents(nullptr, 3);
  EXPECT_EQ(VekgSystem->GetVariable(1), 0);
}

TEST_F(BattleEndTest, AfterAnActionNoPageWhileTheMessageBoxIsReady) {
  Scene->TroopId = 1;
  Scene->RunEvents = true;
  VekgSystem->SetSwitch(1, 1);
  TroopPage(1, Lines({{10220, {0, 1, 1, 0, 0, 5}}}));
  VekMessageWindow->SetupBattle();
  VekMessageWindow->AddLine("busy");
  for (int I = 0; I < 10 && !VekMessageWindow->IsReady(); ++I)
    VekMessageWindow->Update();
  ASSERT_TRUE(VekMessageWindow->IsReady());
  Scene->RunBattleEvents(&Enemy(0), 2);
  EXPECT_EQ(VekgSystem->GetVariable(1), 0);
  VekMessageWindow->Hide();
  Scene->RunBattleEvents(&Enemy(0), 2);
  EXPECT_EQ(VekgSystem->GetVariable(1), 5);
}

TEST_F(BattleEndTest, GameOverOrEndCommandInABattleEventEndsTheBattle) {
  Scene->TroopId = 1;
  Scene->RunEvents = true;
  VekgSystem->SetSwitch(1, 1);
  TroopPage(1, Lines({{12420, {}}}));
  Display.Screen.Brightness = 100;
  Ends([&] { Scene->RunBattleEvents(nullptr, 3); });
  EXPECT_EQ(VekgSystem->SceneNumber, SceneGameOver);
  // The battle scene itself faded out.
  EXPECT_EQ(Display.Screen.Brightness, 0);

  VekgSystem->SceneNumber = SceneBattle;
  VekgBattleScripter->Clear();
  TroopPage(1, Lines({{13410, {}}}));
  Ends([&] { Scene->RunBattleEvents(nullptr, 3); });
  EXPECT_EQ(Result.Read(), brAborted);
  EXPECT_EQ(VekgSystem->SceneNumber, SceneMap);
}

} // namespace
} // namespace fbw::test
