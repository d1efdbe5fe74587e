// Battle events, the queued message lines, victory with its rewards,
// defeat, and the end of a battle that decides between game over and the
// return to the map.
#include <algorithm>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_Item.h"
#include "data/VD_Status.h"
#include "data/VD_Vocabulary.h"
#include "media/Random.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_Field.h"
#include "shell/GameMain.h"
#include "shell/VekBattleMessageWindow.h"
#include "shell/VekMessagePool.h"
#include "shell/VekMessageWindow.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

// Terms of the end of a battle.
constexpr int32_t TermVictory = 5, TermDefeat = 6, TermExpGained = 7, TermGoldGained1 = 8, TermGoldGained2 = 9,
                  TermItemFound = 10, TermCurrency = 95;
// The most a battle's rewards add up to: a hero's experience and the
// party's gold cannot hold more.
constexpr int64_t MaxExpReward = 9999999, MaxGoldReward = 999999;

std::string Term(int32_t Id) { return DbVocabulary ? DbVocabulary->Term(Id) : std::string(); }

// One frame of a blocking sequence: input, the common step, then the
// picture while Draw still holds.
template <class TDraw> void RunFrame(TVekBattleScene &S, TDraw Draw) {
  if (GameInput)
    GameInput->Update();
  S.UpdateCommon();
  if (Draw())
    S.RenderFrame();
}

bool BoxShowing() { return VekMessageWindow && VekMessageWindow->IsVisible() && VekMessageWindow->CloseStep == 0; }

// Frames while the message box shows its line and has not begun to close.
void WhileBoxShows(TVekBattleScene &S) {
  while (BoxShowing())
    RunFrame(S, BoxShowing);
}

// Armour whose conditions last while it is worn gives up those that end
// with the battle once the scene is no longer the battle.
void RemoveArmourBattleConditions() {
  if (!VekgPartyInfo || !DbItems || !DbStates)
    return;
  for (int32_t Slot = 0; Slot < VekgPartyInfo->GetMemberCount(); ++Slot) {
    TVekgPlayerItem *Hero = VekgPartyInfo->GetMember(Slot);
    if (!Hero)
      continue;
    for (int32_t E = 1; E <= 4; ++E) {
      const TVekItemItem *Item = DbItems->FindById(Hero->GetEquipment(E));
      if (!Item || !Item->IsArmor() || Item->StateMode != 1)
        continue;
      for (int32_t C = 1; C <= DbStates->Count(); ++C)
        if (Item->GetState(C) != 0)
          if (const TVekStatusItem *State = DbStates->FindById(C); State && State->Persistence == 0)
            Hero->RemoveCondition(C);
    }
  }
}

} // namespace

void TVekBattleScene::RunBattleEvents(TVekgUnitItem *Actor, int32_t Timing) {
  if (!VekgBattleScripter)
    return;
  if (Timing == etAfterAction &&
      (MessageLineWindow->IsReady() || VekgBattleScripter->IsWaiting() || VekgBattleScripter->WaitingForKey ||
       (VekMessageWindow && VekMessageWindow->IsReady())))
    return;
  CheckBattleEnd();
  for (;;) {
    if (VekgBattleScripter->IsRunning()) {
      RunFrame(*this, [] { return VekgBattleScripter->IsRunning(); });
      continue;
    }
    // A game-over command of the page ends the battle here.
    if (VekgSystem && VekgSystem->SceneNumber == 7)
      throw EVekBattleEnd();
    CheckBattleEnd();
    VekgBattleScripter->StartTriggeredPage(TroopId, Timing, Actor);
    if (!VekgBattleScripter->IsRunning())
      return;
  }
}

void TVekBattleScene::ShowQueuedMessages() {
  LineIndex = 0;
  while (VekMessagePool && VekMessagePool->Count() > 0 && VekMessageWindow) {
    if (VekgSystem)
      VekgSystem->FaceShown = false;
    VekMessageWindow->SetupBattle();
    while (VekMessagePool->Count() > 0 && VekMessageWindow->LineCount() == 0) {
      std::string Line;
      VekMessagePool->Pop(Line);
      if (Line.empty())
        break;
      VekMessageWindow->AddLine(Line);
    }
    if (VekMessageWindow->LineCount() == 0)
      continue;
    WhileBoxShows(*this);
  }
  if (VekMessageWindow)
    VekMessageWindow->Hide();
}

void TVekBattleScene::Victory() {
  EndMode = emVictory;
  if (VekgSystem)
    VekgSystem->PlayMusic(VekgSystem->GetBattleEndMusic());
  Wait(30, 30);
  MessageLineWindow->Hide();

  // The rewards of the enemies present, summed without overflow up to
  // what a hero or the party can hold.
  int64_t Exp = 0, Gold = 0;
  std::vector<int32_t> Drops;
  if (VekgMonster)
    for (int32_t I = 0; I < VekgMonster->Count(); ++I) {
      const TVekgMonsterItem *E = VekgMonster->Items(I);
      if (!E || !E->Present)
        continue;
      Exp = std::min(MaxExpReward, Exp + std::max(0, E->ExpReward()));
      Gold = std::min(MaxGoldReward, Gold + std::max(0, E->GoldReward()));
      if (E->DropItem() > 0 && Random(100) < E->DropChance())
        Drops.push_back(E->DropItem());
    }

  if (VekMessagePool) {
    VekMessagePool->Clear();
    VekMessagePool->Add(Term(TermVictory) + "\\|");
    if (Exp > 0)
      VekMessagePool->Add(std::to_string(Exp) + "\x01" + Term(TermExpGained) + "\\.");
    if (Gold > 0)
      VekMessagePool->Add(Term(TermGoldGained1) + "\x01" + std::to_string(Gold) + Term(TermCurrency) +
                          Term(TermGoldGained2) + "\\.");
    for (int32_t Id : Drops) {
      const TVekItemItem *Item = DbItems ? DbItems->FindById(Id) : nullptr;
      VekMessagePool->Add((Item ? Item->Name : std::string()) + Term(TermItemFound) + "\\.");
    }
  }
  ShowQueuedMessages();

  if (VekgPartyInfo) {
    for (int32_t Slot = 0; Slot < VekgPartyInfo->GetMemberCount(); ++Slot)
      if (TVekgPlayerItem *Hero = VekgPartyInfo->GetMember(Slot); Hero && Hero->Hp > 0)
        Hero->GainExp(static_cast<int32_t>(Exp), true);
    VekgPartyInfo->GainGold(static_cast<int32_t>(Gold));
    for (int32_t Id : Drops)
      VekgPartyInfo->AddItem(Id, 1);
  }
  ShowQueuedMessages();
  EndBattle(brVictory);
}

void TVekBattleScene::Defeat() {
  EndMode = emDefeat;
  if (VekgSystem)
    VekgSystem->PlayMusic(VekgSystem->GetGameOverMusic());
  Wait(60, 60);
  MessageLineWindow->Hide();
  if (VekMessageWindow) {
    VekMessageWindow->SetupBattle();
    VekMessageWindow->AddLine(Term(TermDefeat));
    WhileBoxShows(*this);
    VekMessageWindow->Hide();
  }
  EndBattle(brDefeat);
}

void TVekBattleScene::EndBattle(uint8_t Result) {
  if (ResultTarget.IsSet())
    ResultTarget.Write(Result);
  if (VekgPlayer)
    for (int32_t I = 0; I < VekgPlayer->Count(); ++I)
      if (TVekgPlayerItem *Hero = VekgPlayer->Items(I))
        Hero->EndBattle();
  EraseScreen(VekgSystem ? VekgSystem->GetBattleEndEraseTransition() : TTransitionKind{0});
  Reset();
  EndMode = emEnded;
  if (VekgScreen)
    VekgScreen->StopFlash();

  if (IsBattleTest) {
    Wait(30, 30);
    if (VekgSystem)
      VekgSystem->SceneNumber = 7;
    throw EVekBattleEnd();
  }
  const bool Continues = !(DbBattle && DbBattle->ContinueAfterDefeat == 0);
  if (Result == brDefeat && !DefeatAllowed && (StartedByEvent != 0 || !Continues)) {
    // Game over; its music already plays.
    if (VekgSystem)
      VekgSystem->SceneNumber = 7;
    throw EVekBattleEnd();
  }

  if (VekgPartyInfo) {
    VekgPartyInfo->CountBattle();
    if (Result == brVictory)
      VekgPartyInfo->CountVictory();
    else if (Result == brEscape)
      VekgPartyInfo->CountEscape();
    else if (Result == brDefeat)
      VekgPartyInfo->CountDefeat();
  }
  TVekgBaseScripter::RefreshAll();
  if (VekgSystem)
    VekgSystem->SceneNumber = 0;
  RemoveArmourBattleConditions();
  if (Result == brDefeat && StartedByEvent == 0 && DbBattle) {
    if (DbBattle->DefeatTeleport && VekFieldScene) {
      VekFieldScene->RequestTeleport(DbBattle->DefeatMapId, DbBattle->DefeatX, DbBattle->DefeatY,
                                     DbBattle->DefeatFacing);
      VekFieldScene->ExecuteTeleport();
    }
    // The defeat common event defaults to 1; a game without that common
    // event goes on without it instead of ending in the error box.
    if (VekgScripter && DbCommonEvents && DbCommonEvents->FindById(DbBattle->DefeatCommonEvent))
      VekgScripter->CallCommonEvent(DbBattle->DefeatCommonEvent);
  }
  if (VekgSystem) {
    TVekMusic Music;
    Music.Assign(VekgSystem->MusicBeforeBattle());
    Music.FadeIn = 0;
    VekgSystem->PlayMusic(Music);
  }
  if (VekFieldScene) {
    if (!ScreenWasBlack)
      VekFieldScene->ShowScreen(VekgSystem ? VekgSystem->GetBattleEndShowTransition() : TTransitionKind(0));
    VekFieldScene->Shown = true;
  }
  throw EVekBattleEnd();
}

void TVekBattleScene::AbortBattle() { EndBattle(brAborted); }

} // namespace fbw
