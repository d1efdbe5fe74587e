// The hero command input played through the real program on the sample
// game: a battle against the two slimes started from the map, then keys
// pressed frame by frame. In layout 0 the first ready hero's commands open
// by themselves and defend is chosen; in layout 1 the party fights, a hero
// with a full gauge is picked, and the attack aims at the second slime; a
// cancel in the commands goes back to picking a hero.
#include <functional>

#include "battlers/VGD_Player.h"
#include "data/VD_Battle.h"
#include "media/BmpImage.h"
#include "media/Streams.h"
#include "platform/KeyState.h"
#include "scenes/VS_Battle.h"
#include "shell/VekBattleMonsterWindow.h"
#include "shell/VekBattleStatusWindow.h"
#include "shell/VekCommandWindow2.h"
#include "tests/scenes/SampleGameFixture.h"
#include "tools/samplegame/SampleMonsters.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

class BattleInputScenarioTest : public SampleGameTest {
protected:
  // A plain backdrop picture of our own.
  void WriteBackdrop() {
    TBitmap Picture;
    Picture.SetFormat(8, 320, 160);
    for (int32_t Y = 0; Y < 160; ++Y)
      for (int32_t X = 0; X < 320; ++X)
        Picture.ScanLine(Y)[X] = static_cast<uint8_t>(1 + Y / 40);
    for (int I = 0; I < 256; ++I)
      Picture.Palette[static_cast<size_t>(I)] = {uint8_t(I * 40), uint8_t(I * 30), uint8_t(I * 20), 0};
    TMemoryStream Bytes;
    WriteBmpImage(Picture, Bytes);
    Env.WriteGameFile("Backdrop/Meadow.bmp", std::string(Bytes.Bytes().begin(), Bytes.Bytes().end()));
  }

  // A new game; on the map the battle with the slimes starts; then Steps
  // (the fixture's scripted run).
  void Play(int32_t Layout, std::vector<TScriptStep> Steps, uint64_t Frames) {
    WriteBackdrop();
    EditDataBase([Layout](TVekDataBase &D) { D.Battle->Layout = Layout; });
    PlayScript(
        [] {
          TVekBattleScene &S = *VekBattleScene;
          S.TroopId = sample::SlimesTroop;
          S.BackdropName = "Meadow";
          S.TerrainId = 0;
          S.EscapeAllowed = true;
          S.FirstStrike = false;
          S.Condition = 0;
          VekgSystem->SceneNumber = SceneBattle;
        },
        std::move(Steps), Frames);
    Done = StepsDone;
  }
  static TVekBattleScene &Scene() { return *VekBattleScene; }
  static bool CommandsOpen() {
    return VekBattleScene && VekBattleScene->State == bsCommandInput && VekBattleScene->CommandWindow->IsReady() &&
           VekBattleScene->CommandWindow->Active;
  }
  size_t Done = 0;
};

TEST_F(BattleInputScenarioTest, LayoutZeroOpensTheFirstReadyHeroAndDefends) {
  int32_t ActorId = 0, ShownId = 0, Items = 0, Command = -5, NextActor = 0;
  uint8_t Kind = 99, Basic = 99;
  std::vector<TScriptStep> Steps = {
      {CommandsOpen,
       [&] {
         ActorId = Scene().Actor->Id, ShownId = Scene().CommandWindow->HeroId;
         Items = Scene().CommandWindow->ItemCount;
         Tap(VK::Down);
       }},
      {[] { return Scene().CommandWindow->Index == 1; }, [&] { Tap(VK::Down); }},
      {[] { return Scene().CommandWindow->Index == 2; }, [&] { Tap(VK::Return); }},
      {[&] { return Scene().LastActorId == ActorId; },
       [&] {
         TVekgPlayerItem &H = *VekgPlayer->GetById(ActorId);
         Command = H.CurrentCommand, Kind = H.Action->Kind, Basic = H.Action->BasicType;
       }},
      // The other hero's commands open next, by themselves.
      {[&] { return CommandsOpen() && Scene().Actor->Id != ActorId; },
       [&] { NextActor = Scene().Actor->Id; }},
  };
  const size_t Count = Steps.size();
  Play(0, std::move(Steps), 1500);
  EXPECT_FALSE(EndedByError);
  ASSERT_EQ(Done, Count);
  EXPECT_EQ(ShownId, ActorId);
  EXPECT_EQ(Items, 5); // attack, skill, defend, item and the row
  EXPECT_EQ(Command, 3);
  EXPECT_EQ(Kind, akBasic);
  EXPECT_EQ(Basic, 2); // a defend stays in force until the hero's next action
  EXPECT_NE(NextActor, 0);
}

TEST_F(BattleInputScenarioTest, LayoutOnePicksAFullHeroAndAimsAtTheSecondSlime) {
  int32_t Picked = -1, ActorIndex = -1, TargetIndex = -1, LastActor = 0, PickedId = 0;
  uint8_t TargetKind = 0;
  bool Selecting = false;
  std::vector<TScriptStep> Steps = {
      // Fight.
      {[] { return Scene().State == bsPartyCommand && Scene().PartyCommandWindow->Active; },
       [&] { Tap(VK::Return); }},
      // A hero's gauge is full: the status cursor offers it.
      {[] { return Scene().State == bsGauges && Scene().StatusWindow->Active; },
       [&] { Picked = Scene().StatusWindow->Index, Tap(VK::Return); }},
      {CommandsOpen, [&] { ActorIndex = Scene().ActorIndex, Tap(VK::Return); }}, // attack
      {[] { return Scene().SelectingEnemy && Scene().EnemyTargetWindow->Active; },
       [&] { Selecting = true, Tap(VK::Down); }},
      {[] { return Scene().EnemyTargetWindow->Index == 1; }, [&] { Tap(VK::Return); }},
      {[&] { return Scene().LastActorId != 0; },
       [&] {
         TargetKind = Scene().LastTargetKind, TargetIndex = Scene().LastTargetIndex;
         LastActor = Scene().LastActorId, PickedId = VekgPartyInfo->GetMemberId(Picked);
       }},
  };
  const size_t Count = Steps.size();
  Play(1, std::move(Steps), 2000);
  EXPECT_FALSE(EndedByError);
  ASSERT_EQ(Done, Count);
  EXPECT_EQ(ActorIndex, Picked);
  EXPECT_TRUE(Selecting);
  EXPECT_EQ(TargetKind, atOneEnemy);
  EXPECT_EQ(TargetIndex, 1);
  EXPECT_EQ(LastActor, PickedId);
}

TEST_F(BattleInputScenarioTest, CancelInTheCommandsGoesBackToPickingAHero) {
  bool BackToGauges = false;
  std::vector<TScriptStep> Steps = {
      {[] { return Scene().State == bsPartyCommand && Scene().PartyCommandWindow->Active; },
       [&] { Tap(VK::Return); }},
      {[] { return Scene().State == bsGauges && Scene().StatusWindow->Active; }, [&] { Tap(VK::Return); }},
      {CommandsOpen, [&] { Tap(VK::Escape); }},
      {[] { return Scene().State == bsGauges; },
       [&] { BackToGauges = !Scene().CommandWindow->Active && Scene().LastActorId == 0; }},
  };
  const size_t Count = Steps.size();
  Play(1, std::move(Steps), 2000);
  ASSERT_EQ(Done, Count);
  EXPECT_TRUE(BackToGauges);
}

} // namespace
} // namespace fbw::test
