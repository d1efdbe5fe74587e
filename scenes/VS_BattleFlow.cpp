// The battle frame by frame: the scene's Update and its states, the common
// step every nested loop of the battle repeats, the battle wait, the active
// time gauges and the ready heroes, the action queue with its one-actor
// gate, the ageing of conditions per action, the end checks and the escape.
#include <algorithm>
#include <limits>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Status.h"
#include "data/VD_Vocabulary.h"
#include "media/MultiInput.h"
#include "media/NimbraDraw.h"
#include "media/Random.h"
#include "platform/KeyState.h"
#include "platform/Platform.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_Debug.h"
#include "shell/DisplayAccess.h"
#include "shell/GameMain.h"
#include "shell/GameParts.h"
#include "shell/VekBattleMessageWindow.h"
#include "shell/VekBattleMonsterWindow.h"
#include "shell/VekBattleStatusWindow.h"
#include "shell/VekCommandWindow2.h"
#include "shell/VekItemWindow.h"
#include "shell/VekMessageWindow.h"
#include "shell/VekSkillWindow.h"
#include "world/SaveData.h"
#include "world/VGD_Panorama.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

// Button numbers turned into bits, so one test can cover several buttons in the words that Pressed
// and Held return.
constexpr uint32_t DecisionMask = 1u << ibDecision;
constexpr uint32_t CancelMask = 1u << ibCancel;
constexpr uint32_t ShiftMask = 1u << ibShift;
constexpr uint8_t PoseRunningAway = 16;
constexpr int32_t TermFight = 101, TermAutoBattle = 102, TermEscape = 103;

uint32_t Pressed() { return GameInput ? static_cast<uint32_t>(GameInput->Pressed) : 0u; }
uint32_t Held() { return GameInput ? static_cast<uint32_t>(GameInput->Buttons) : 0u; }
void SampleInput() {
  if (GameInput)
    GameInput->Update();
}
void ResetFrameTiming() {
  if (GameDisplay)
    GameDisplay->ResetTiming();
}
void PlaySystemSound(TSystemSoundSlot Slot) {
  if (VekgSystem)
    VekgSystem->PlaySound(VekgSystem->GetSystemSound(Slot));
}

// Without a party or a troop the counts are 0, so loops bounded by them never run. That is why
// such loops use VekgMonster->Items(I) without their own null check.
int32_t MemberCount() { return VekgPartyInfo ? VekgPartyInfo->GetMemberCount() : 0; }
TVekgPlayerItem *Member(int32_t I) { return VekgPartyInfo ? VekgPartyInfo->GetMember(I) : nullptr; }
int32_t TroopCount() { return VekgMonster ? VekgMonster->Count() : 0; }

bool EveryMemberIncapacitated() {
  for (int32_t I = 0; I < MemberCount(); ++I)
    if (TVekgPlayerItem *H = Member(I); H && !H->IsIncapacitated())
      return false;
  // An empty party ends up here as well and counts as incapacitated; CheckBattleEnd therefore
  // looks for present heroes before it asks this.
  return true;
}

// The gauge's growth for a battler of agility A when all battlers present sum S.
int32_t GaugeStep(int64_t S, int32_t A) {
  // S includes A and A is at least 1, so the divisor is at least 1; kept so for any agility.
  const int64_t Divisor = std::max<int64_t>(1, (S * 100) / (int64_t{A} + 1));
  // With a sum of 100 and an agility of 24 the divisor is 10000 / 25 = 400, so a frame adds a
  // four-hundredth of a full gauge. More agility in the rest of the field makes the sum larger and
  // the step smaller.
  return static_cast<int32_t>(GaugeFull / Divisor);
}

// Added in 64 bits and capped, because an enemy's gauge is not cut back to GaugeFull and may go on
// growing while MonstersMayAct is false.
int32_t Grown(int32_t Gauge, int32_t Step) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{Gauge} + Step, std::numeric_limits<int32_t>::max()));
}

} // namespace

// ---- the frame ----

void TVekBattleScene::Update() {
  // EndBattle leaves by throwing, from whatever depth of nested loops and waits it was reached.
  // The exception stops here, so nothing between the throw and this point carries on with a battle
  // that is over.
  try {
    if (!Begun)
      BeginBattle();
    UpdateCommon();
    switch (State) {
    case bsPartyCommand:
      if (Pressed() & DecisionMask) {
        const int32_t Choice = PartyCommandWindow->Index;
        if (Choice == 0 || Choice == 1) {
          PlaySystemSound(ssDecision);
          if (Choice == 0)
            ChooseFight();
          else
            ChooseAutoBattle();
          // Fight and auto battle continue alike. State stays bsPartyCommand during the slide, a
          // state in which UpdateGauges fills nothing; only StartGauges at the end lets time run.
          ActorIndex = -1;
          SlideWindowsOut();
          StartGauges();
        } else if (Choice == 2) {
          if (CanPartyEscape()) {
            PlaySystemSound(ssDecision);
            StartEscape();
          } else {
            PlaySystemSound(ssBuzzer);
          }
        }
      } else if (Layout() == 0) {
        // StartBattleProper sets up no party command window for layout 0, so the state passes
        // straight on to the gauges on a frame without a decision press.
        ActorIndex = -1;
        SlideWindowsOut();
        StartGauges();
      }
      break;
    case bsGauges:
      // Cancel during the gauges brings the party commands back, except in layout 0, which has
      // none to return to.
      if (StatusWindow->CancelRequest && Layout() != 0) {
        PlaySystemSound(ssCancel);
        DrawPartyCommands();
        StatusWindow->SetCursorVisible(false);
        if (Layout() == 2)
          CommandWindow->Hide();
        SlideWindowsBack();
        PartyCommandWindow->SetActive(true);
        State = bsPartyCommand;
        // Cleared last: UpdateGauges holds still while the request is set outside bsPartyCommand,
        // so no gauge moves during the slide back.
        StatusWindow->CancelRequest = false;
      } else {
        ProcessActionQueue();
      }
      break;
    case bsCommandInput:
      // The queue goes on while a hero's command is being chosen, so battlers already queued act
      // without waiting for the player.
      ProcessActionQueue();
      break;
    case bsEscaping:
      FinishEscape();
      break;
    default:
      break;
    }
  } catch (const EVekBattleEnd &) {
  }
}

// The step shared by Update, Wait, the slides and the animation waits. It can reach Victory,
// Defeat or EndBattle and then does not return but throws EVekBattleEnd, so callers must not count
// on the code after it being run.
void TVekBattleScene::UpdateCommon() {
  if (VekgScreen)
    VekgScreen->Update();
  if (VekgPlayer)
    VekgPlayer->UpdateBattle();
  if (VekgMonster)
    VekgMonster->UpdateBattle();

  const bool ScripterWaiting = VekgBattleScripter && VekgBattleScripter->IsWaiting();
  // Victory and Defeat change EndMode before they wait, and their waits call this method again.
  // This test keeps those inner calls from starting the end a second time.
  if (EndMode == emRunning) {
    bool Go = true;
    // Tested before EnemiesGone, so a party that falls together with the last enemy loses. From 60
    // the countdown reaches 0 on the sixtieth frame, and Defeat is called then.
    if (PartyDown) {
      --EndCountdown;
      if (EndCountdown < 1)
        Defeat();
      // The status window's Update is skipped in this branch, so its frame counter is moved on by
      // hand.
      ++StatusWindow->FrameCounter;
      Go = false;
    } else if (EnemiesGone) {
      --EndCountdown;
      if (EndCountdown <= 0)
        Victory();
      Go = false;
    }
    if (Go) {
      // Once this finds an end, the branches above take over from the next frame and the check is
      // no longer repeated here, which lets the countdown run down instead of restarting at 60.
      CheckBattleEnd();
      const bool KeyWait = VekgBattleScripter && VekgBattleScripter->WaitingForKey;
      const bool MessageReady = VekMessageWindow && VekMessageWindow->IsReady();
      // The windows that take input stand still while an event waits, a message is up or Wait is
      // being prolonged by the cancel key; otherwise one key press could serve both.
      if (!ScripterWaiting && !KeyWait && !MessageReady && !HoldingCancel) {
        EnemyTargetWindow->Update();
        CommandWindow->Update();
        StatusWindow->Update();
        PartyCommandWindow->Update();
        SkillWindow->Update();
        ItemWindow->Update();
        AllyTargetWindow->Update();
      }
    }
  } else if (EndMode == emVictory) {
    StatusWindow->Update();
  }

  if (!ScripterWaiting) {
    MessageLineWindow->Update();
    if (VekMessageWindow)
      VekMessageWindow->Update();
  }
  // Event pages do not advance during an animation or while RunEvents is off; it is turned on at
  // the battle's start and again when actions finish or are dropped.
  if (RunEvents && !AnimationRunning() && VekgBattleScripter)
    VekgBattleScripter->UpdateBattle();
  TerrainFrame1->UpdateAutoScroll();
  TerrainFrame2->UpdateAutoScroll();

  if (VekgPartyInfo) {
    bool AnyInBattle = false, RanOut = false;
    for (int32_t T = 0; T < 2; ++T)
      AnyInBattle = AnyInBattle || (VekgPartyInfo->IsTimerRunning(T) && VekgPartyInfo->IsTimerInBattle(T));
    if (AnyInBattle) {
      VekgPartyInfo->UpdateTimers(true);
      // Asked again after the update, since a timer may have changed in it. The whole division
      // means a timer has run out below 60 frames: 59 / 60 is 0, while 60 / 60 is still 1. Running
      // out aborts the battle.
      for (int32_t T = 0; T < 2; ++T)
        RanOut = RanOut || (VekgPartyInfo->IsTimerRunning(T) && VekgPartyInfo->IsTimerInBattle(T) &&
                            VekgPartyInfo->GetTimerFrames(T) / 60 == 0);
      if (RanOut)
        EndBattle(brAborted);
    }
  }

  if (IsTestPlay && Platform::Current().keys && Platform::Current().keys->IsKeyHeld(VK::F9))
    RunDebugScene();
}

// Runs up to Max frames, and from frame index Min on a held decision or shift key cuts it short.
// Wait(10, 30) thus lasts 11 to 30 frames, while Wait(30, 30) cannot be shortened because the
// index never reaches 30.
void TVekBattleScene::Wait(int32_t Min, int32_t Max) {
  HoldingCancel = false;
  ResetFrameTiming();
  for (int32_t I = 0; I < Max; ++I) {
    SampleInput();
    UpdateCommon();
    RenderFrame();
    if (I >= Min && (Held() & (DecisionMask | ShiftMask)))
      break;
  }
  // Holding cancel freezes the battle past Max for as long as the key is down. HoldingCancel tells
  // UpdateCommon to leave the input windows alone meanwhile.
  while (Held() & CancelMask) {
    HoldingCancel = true;
    SampleInput();
    UpdateCommon();
    RenderFrame();
  }
  HoldingCancel = false;
  // Drops input left from the wait so that it does not act on the window that comes next.
  FlushInput();
}

void TVekBattleScene::ShowLine(const std::string &Text, int32_t Min, int32_t Max) {
  MessageLineWindow->Setup();
  MessageLineWindow->SetLine(0, Text);
  Wait(Min, Max);
  MessageLineWindow->Hide();
}

// ---- the start of the battle proper and the window slides ----

void TVekBattleScene::DrawPartyCommands() {
  if (!PartyCommandWindow->IsVisible() || !DbVocabulary)
    return;
  const bool Small = SmallRows();
  // The rows start at 2, 17 and 32 with small rows, otherwise at 8, 24 and 40.
  const int32_t Top = Small ? 2 : 8, Step = Small ? 15 : 16;
  const int32_t Terms[3] = {TermFight, TermAutoBattle, TermEscape};
  for (int32_t Row = 0; Row < 3; ++Row) {
    const TSystemColor Colour = Row == 2 && !CanPartyEscape() ? TSystemColor(3) : TSystemColor(0);
    // The row is wiped first because this is also called on a window already drawn, when the
    // colour of the escape row may have changed.
    PartyCommandWindow->Contents.FillRect(TRect{0, Top + Step * Row, PartyCommandWindow->Width, Top + Step * (Row + 1)},
                                          0);
    PartyCommandWindow->DrawText(8, Top + Step * Row, DbVocabulary->Term(Terms[Row]), Colour, false);
  }
  PartyCommandWindow->Refresh();
}

void TVekBattleScene::StartBattleProper() {
  RunEvents = true;
  // Returns only when no further page starts for this timing, so the windows below are set up
  // after the opening events. A page may also end the battle here, and then nothing below runs.
  RunBattleEvents(nullptr, etBattleStart);
  MessageLineWindow->Hide();
  CommandWindow->SetCursorVisible(false);
  StatusWindow->Setup();
  if (Layout() == 0) {
    EnemyTargetWindow->Setup();
    EnemyTargetWindow->SetCursorVisible(false);
  } else if (Layout() == 1) {
    // Leaves room for the party command window, which is 76 wide, on the left.
    StatusWindow->X = 76;
  }
  if (Layout() != 0) {
    // Both sizes end at the same lower edge: 172 + 68 and 160 + 80 are 240.
    if (SmallRows())
      PartyCommandWindow->Setup(0, 172, 76, 68, false);
    else
      PartyCommandWindow->Setup(0, 160, 76, 80, false);
    DrawPartyCommands();
  }
  PartyCommandWindow->ItemCount = 3;
  PartyCommandWindow->SetActive(true);
  SetState(bsPartyCommand);
}

void TVekBattleScene::StartGauges() {
  PartyCommandWindow->SetActive(false);
  StatusWindow->SetCursorVisible(false);
  if (ReadyHeroes[0] >= 0)
    StatusWindow->SetIndex(ReadyHeroes[0]);
  if (Layout() == 1 && VekgPartyInfo && MemberCount() > 0) {
    // Shows the commands of the first ready hero, or of the first member when the list is still
    // empty (-1).
    const int32_t Slot = ReadyHeroes[0] >= 0 && ReadyHeroes[0] < MemberCount() ? ReadyHeroes[0] : 0;
    ShowHeroCommands(VekgPartyInfo->GetMemberId(Slot), 244, 160);
    CommandWindow->SetCursorVisible(false);
  }
  SetState(bsGauges);
}

// Nine frames of 8 pixels each. The party window ends at -76, just its own width off the left
// edge, the status window at 0 and the command window at 244, the place StartGauges gives it in
// layout 1.
void TVekBattleScene::SlideWindowsOut() {
  ResetFrameTiming();
  if (Layout() != 0)
    for (int32_t I = 1; I <= 9; ++I) {
      PartyCommandWindow->X = -8 * I - 4;
      StatusWindow->X = 72 - 8 * I;
      CommandWindow->X = 316 - 8 * I;
      UpdateCommon();
      RenderFrame();
    }
  FlushInput();
}

// The reverse path, ending at 0, 76 and 320, so the command window finishes just beyond where a
// 320 pixel wide picture ends.
void TVekBattleScene::SlideWindowsBack() {
  ResetFrameTiming();
  if (Layout() != 0)
    for (int32_t I = 8; I >= 0; --I) {
      PartyCommandWindow->X = -8 * I;
      StatusWindow->X = 76 - 8 * I;
      CommandWindow->X = 320 - 8 * I;
      UpdateCommon();
      RenderFrame();
    }
  FlushInput();
}

// ---- gauges and the ready heroes ----

void TVekBattleScene::UpdateGauges() {
  if (EndMode != emRunning || EveryMemberIncapacitated())
    return;
  if ((VekgBattleScripter && VekgBattleScripter->IsRunning()) || !StatusWindow->IsReady())
    return;
  if (State != bsPartyCommand && StatusWindow->CancelRequest)
    return;

  // Everyone present counts, even those unable to act, so a battler's speed is its share of the
  // agility on the field. When one leaves, the others fill faster.
  int64_t Sum = 0;
  for (int32_t I = 0; I < MemberCount(); ++I)
    if (TVekgPlayerItem *H = Member(I); H && H->Present)
      Sum += H->Agility();
  for (int32_t I = 0; I < TroopCount(); ++I)
    if (TVekgMonsterItem *E = VekgMonster->Items(I); E->Present)
      Sum += E->Agility();

  const bool Animating = AnimationRunning();
  const bool WaitMode = VekgSystem && VekgSystem->BattleWaitMode;
  // In wait mode the gauges fill only in bsGauges; without it they also fill while a command is
  // being chosen. The party command menu stops them in both modes.
  const bool Filling = State != bsPartyCommand && !(WaitMode && State != bsGauges);
  const bool PartyAnimating = VekgPlayer && VekgPlayer->AnimationRunning;
  for (int32_t I = 0; I < MemberCount(); ++I) {
    TVekgPlayerItem *H = Member(I);
    if (!H || !H->CanAct())
      continue;
    // A hero whose action is queued or under way (QueueState 1 or 2) gains nothing until the state
    // is back at 0.
    if (H->QueueState == 0 && Filling && !Animating)
      H->Gauge = Grown(H->Gauge, GaugeStep(Sum, H->Agility()));
    // The gauge is cut back to exactly full, so the next step lifts it over the mark and the hero
    // is tried again. That is how one held back by a party animation still gets listed, and the
    // search below stops at an existing entry, so nobody is listed twice.
    if (H->Gauge > GaugeFull) {
      H->Gauge = GaugeFull;
      if (!PartyAnimating) {
        // Slot 4 is the end mark and is never filled.
        for (size_t S = 0; S + 1 < ReadyHeroes.size(); ++S) {
          if (ReadyHeroes[S] == I)
            break;
          if (ReadyHeroes[S] == -1) {
            ReadyHeroes[S] = I;
            break;
          }
        }
      }
    }
  }

  if (!Animating)
    for (int32_t I = 0; I < TroopCount(); ++I) {
      TVekgMonsterItem *E = VekgMonster->Items(I);
      if (!E->IsAlive())
        continue;
      // Tested before growing, so an enemy acts at the earliest on the call after its gauge passed
      // full. One enemy is queued per call; the break leaves those behind it, growth included, to
      // the next call.
      if (E->Gauge > GaugeFull && MonstersMayAct) {
        E->Gauge = 0;
        E->QueueState = 1;
        LastActorId = -1;
        QueueMonsterAction(I);
        break;
      }
      if (Filling && E->QueueState == 0)
        E->Gauge = Grown(E->Gauge, GaugeStep(Sum, E->Agility()));
    }

  if (State == bsGauges) {
    const int32_t N = std::min<int32_t>(MemberCount(), int32_t(ReadyHeroes.size()));
    for (int32_t S = 0; S < N; ++S) {
      const int32_t P = ReadyHeroes[size_t(S)];
      if (P < 0)
        continue;
      const TVekgPlayerItem *H = Member(P);
      if (H && H->CanAct())
        continue;
      // Takes a hero who can no longer act off the ready list and closes the gap: 2, 0, 1, -1, -1
      // without hero 0 becomes 2, 1, -1, -1, -1. One entry goes per call; any other follows on
      // later calls.
      for (size_t K = size_t(S); K + 1 < ReadyHeroes.size(); ++K)
        ReadyHeroes[K] = ReadyHeroes[K + 1];
      ReadyHeroes.back() = -1;
      break;
    }
  }
}

// ---- the action queue ----

void TVekBattleScene::QueueHeroAction(int32_t PartyIndex) {
  TVekgPlayerItem *H = Member(PartyIndex);
  if (!H)
    return;
  VekgPartyInfo->CountTurn();
  H->AdvanceTurn();
  const TVekgUnitActItem &A = *H->Action;
  const bool Basic = A.Kind == akBasic && (A.BasicType == 0 || A.BasicType == 2 || A.BasicType == 6 ||
                                           A.BasicType == 7 || A.BasicType == 8);
  // A skill or an item without a target (a teleport, escape or switch skill) is queued as well.
  const bool Queued = A.TargetKind != atNone || Basic || A.Kind == akAutomatic || A.Kind == akSkill ||
                      A.Kind == akItem;
  if (Queued) {
    ActionQueue.push_back(H);
    // An automatic hero picks its action as it is queued; ExecuteAction picks again if the kind is
    // still automatic when the turn comes.
    if (A.Kind == akAutomatic)
      H->ChooseAction();
  }
  CommandWindow->SetCursorVisible(false);
  bool WasReady = false;
  for (size_t S = 0; S + 1 < ReadyHeroes.size(); ++S)
    if (ReadyHeroes[S] == PartyIndex) {
      // Only the first four slots move up, then the fourth is emptied; the end mark in slot 4
      // stays untouched.
      for (size_t K = S; K + 2 < ReadyHeroes.size(); ++K)
        ReadyHeroes[K] = ReadyHeroes[K + 1];
      ReadyHeroes[ReadyHeroes.size() - 2] = -1;
      WasReady = true;
      break;
    }
  if (WasReady) {
    H->Gauge = 0;
    // A hero whose turn passes without a queued action fills its gauge again.
    H->QueueState = Queued ? 1 : 0;
  }
  if (VekgBattleScripter)
    VekgBattleScripter->ClearPageFlags();
}

void TVekBattleScene::QueueMonsterAction(int32_t TroopIndex) {
  if (TroopIndex < 0 || TroopIndex >= TroopCount())
    return;
  TVekgMonsterItem *E = VekgMonster->Items(TroopIndex);
  if (VekgPartyInfo)
    VekgPartyInfo->CountTurn();
  E->AdvanceTurn();
  // Only the enemy queued here chooses; one that is not present queues nothing.
  if (E->Present) {
    ActionQueue.push_back(E);
    E->ChooseAction();
  }
  if (VekgBattleScripter)
    VekgBattleScripter->ClearPageFlags();
}

// Handles the front of the queue only, which gives one actor at a time. A false from ExecuteAction
// leaves that battler in front, and the next frame tries again, the before-action events included.
void TVekBattleScene::ProcessActionQueue() {
  if (PartyDown || EnemiesGone || ActionQueue.empty())
    return;
  TVekgUnitItem *Head = ActionQueue.front();
  RunBattleEvents(Head, etBeforeAction);
  if (!ExecuteAction(*Head))
    return;
  if (Head->IsEnemy())
    RunBattleEvents(Head, etAfterAction);
  // The action is used up and cleared, except basic type 2, which stays set after the turn.
  TVekgUnitActItem &A = *Head->Action;
  if (!(A.Kind == akBasic && A.BasicType == 2))
    A.Kind = akNone;
  // An enemy is released here, so its gauge can fill again. A hero that has acted keeps QueueState
  // 2, which ExecuteAction uses to hold others back until it is reset.
  if (Head->IsEnemy()) {
    Head->QueueState = 0;
    RunEvents = true;
  }
  // Events may have changed the queue meanwhile: the battler that acted leaves it.
  if (auto It = std::find(ActionQueue.begin(), ActionQueue.end(), Head); It != ActionQueue.end())
    ActionQueue.erase(It);
  CheckBattleEnd();
}

// True means the battler is finished with and leaves the queue; false means it must wait because
// something else is still going on.
bool TVekBattleScene::ExecuteAction(TVekgUnitItem &B) {
  if (AnimationRunning())
    return false;
  for (int32_t I = 0; I < TroopCount(); ++I)
    if (VekgMonster->Items(I)->QueueState == 2)
      return false;

  bool FailResult;
  if (B.IsHero()) {
    bool InParty = false;
    for (int32_t I = 0; I < MemberCount(); ++I)
      InParty = InParty || Member(I) == &B;
    // A hero who left the party or fell after being queued loses the turn.
    if (!InParty || B.IsIncapacitated())
      return true;
    bool Blocked = false;
    for (int32_t I = 0; I < MemberCount(); ++I) {
      TVekgPlayerItem *Other = Member(I);
      if (!Other || Other == &B || Other->QueueState != 2)
        continue;
      // A fallen hero can no longer finish its action, so its hold is released here. This try
      // still counts as blocked; the next one finds the way free.
      if (Other->IsIncapacitated()) {
        Other->QueueState = 0;
        RunEvents = true;
      }
      Blocked = true;
    }
    if (Blocked)
      return false;
    FailResult = false;
  } else {
    for (int32_t I = 0; I < MemberCount(); ++I)
      if (TVekgPlayerItem *H = Member(I); H && H->QueueState == 2)
        return false;
    // Until an action has been carried out, the party's first strike makes enemy turns pass
    // without effect. The flag is dropped at the end of this method.
    if (FirstStrike)
      return true;
    FailResult = true;
  }

  TVekgUnitActItem &A = *B.Action;
  // The choice was made when the battler was queued; the skill, the item or the targeted member
  // may have gone since.
  const bool SkillLost = A.Kind == akSkill && !B.CanUseSkill(A.SkillId);
  const bool ItemLost = A.Kind == akItem && !(VekgPartyInfo && VekgPartyInfo->HasItem(A.ItemId));
  const bool HeroGone = A.TargetKind == atOneHero && A.TargetIndex >= MemberCount();
  if (SkillLost || ItemLost || HeroGone) {
    B.QueueState = 0;
    RunEvents = true;
    return FailResult;
  }
  if (B.IsEnemy() && A.Kind == akSkill && A.TargetKind == atOneEnemy) {
    // An enemy does not spend its turn on a fellow enemy that the skill would no longer affect.
    const bool Affects = A.TargetIndex >= 0 && A.TargetIndex < TroopCount() &&
                         VekgMonster->Items(A.TargetIndex)->SkillAffects(A.SkillId);
    if (!Affects)
      return FailResult;
  }

  // A battler made to attack at random chooses now, which overrides whatever was queued for it.
  if (A.Kind == akAutomatic || B.AttacksEnemiesAtRandom() || B.AttacksAlliesAtRandom())
    B.ChooseAction();
  if (B.IsEnemy())
    B.StartFlash(31, 31, 31, 10, 10);

  // Conditions age with each action that gets this far, whoever acts, so their turns count actions
  // and not rounds. The actor comes last.
  for (int32_t I = 0; I < MemberCount(); ++I)
    if (TVekgPlayerItem *H = Member(I); H && H != &B)
      AgeConditions(*H);
  for (int32_t I = 0; I < TroopCount(); ++I)
    if (TVekgMonsterItem *E = VekgMonster->Items(I); E != &B)
      AgeConditions(*E);
  AgeConditions(B);

  // The action's choice may have been replaced above.
  TVekgUnitActItem &Act = *B.Action;
  if (B.IsEnemy() && Act.Kind == akNone) {
    // Replaces the flash begun above, since this enemy does nothing after all.
    B.StartFlash(0, 0, 0, 0, 0);
    return true;
  }
  if (B.IsHero()) {
    // A hero with neither an action nor a queue state leaves without taking the gate; setting
    // state 2 here would block everybody behind it.
    if (Act.Kind == akNone && B.QueueState == 0)
      return true;
    B.QueueState = 2;
  }

  B.ActionCategory = 0;
  switch (Act.Kind) {
  case akBasic:
    BasicAction(B);
    break;
  case akSkill:
    SkillAction(B);
    break;
  case akTransform:
    Transform(B);
    break;
  case akItem:
    ItemAction(B);
    break;
  default:
    B.QueueState = 0;
    break;
  }
  FirstStrike = false;
  if (VekgSystem) {
    // On comes before off, so if both name the same switch it ends up off.
    if (Act.SwitchOnId > 0)
      VekgSystem->SetSwitch(Act.SwitchOnId, 1);
    if (Act.SwitchOffId > 0)
      VekgSystem->SetSwitch(Act.SwitchOffId, 0);
  }
  return true;
}

void TVekBattleScene::AgeConditions(TVekgUnitItem &B) {
  if (!DbStates)
    return;
  for (int32_t Id = 1; Id <= DbStates->Count(); ++Id) {
    const int32_t Turns = B.ConditionTurns(Id);
    if (Turns <= 0)
      continue;
    const TVekStatusItem *S = DbStates->GetById(Id);
    // With HoldTurns 3 a condition is kept at counts 1 to 3 and first rolls for recovery at 4.
    // Recovering skips this turn's HP and SP change.
    if (Turns > S->HoldTurns && Random(100) < S->RecoveryChance) {
      B.RemoveCondition(Id);
      continue;
    }
    B.SetConditionTurns(Id, Turns + 1);
    // Points plus a share of the maximum: 5 points and 10 percent of 120 give 17. The sum is made
    // in 64 bits and clamped. Mode 0 takes it away, mode 1 gives it back, and another mode does
    // nothing.
    const int32_t HpChange = ClampValue(int64_t{S->HpTurnPoints} + int64_t{B.MaxHp()} * S->HpTurnPercent / 100,
                                        std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (S->HpEffectMode == 0)
      B.LoseHpNonLethal(HpChange);
    else if (S->HpEffectMode == 1)
      B.RecoverHp(HpChange);
    const int32_t SpChange = ClampValue(int64_t{S->SpTurnPoints} + int64_t{B.MaxSp()} * S->SpTurnPercent / 100,
                                        std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (S->SpEffectMode == 0)
      B.LoseSp(SpChange);
    else if (S->SpEffectMode == 1)
      B.RecoverSp(SpChange);
  }
}

void TVekBattleScene::CheckBattleEnd() {
  bool AnyPresent = false;
  for (int32_t I = 0; I < MemberCount(); ++I)
    if (TVekgPlayerItem *H = Member(I); H && H->Present)
      AnyPresent = true;
  // With no hero present the battle ends as an escape. EndBattle throws, so the checks below
  // always have at least one present hero.
  if (!AnyPresent)
    EndBattle(brEscape);
  // Worked out anew on each call, so a hero brought back by an event page clears the defeat again.
  // The early return leaves EnemiesGone as it was.
  PartyDown = EveryMemberIncapacitated();
  if (PartyDown) {
    EndCountdown = 60;
    return;
  }
  bool AnyAlive = false;
  for (int32_t I = 0; I < TroopCount(); ++I)
    AnyAlive = AnyAlive || VekgMonster->Items(I)->IsAlive();
  EnemiesGone = !AnyAlive;
  if (EnemiesGone) {
    EndCountdown = 60;
    EnemyTargetWindow->Setup();
  }
}

// ---- escape and the party's choice ----

bool TVekBattleScene::CanPartyEscape() const {
  const int32_t Turns = VekgPartyInfo ? VekgPartyInfo->GetTurnCount() : 0;
  // The party can flee as a whole only before the first counted turn, and then only with a first
  // strike or a favourable formation.
  return EscapeAllowed && Turns == 0 &&
         (FirstStrike || Condition == bcInitiative || Condition == bcSurround);
}

bool TVekBattleScene::CanHeroEscape() const { return EscapeAllowed && Condition >= 0 && Condition <= 3; }

void TVekBattleScene::StartEscape() {
  PlaySystemSound(ssEscape);
  // The next Update finds this state and calls FinishEscape, which does the waiting and ends the
  // battle.
  SetState(bsEscaping);
  for (int32_t I = 0; I < MemberCount(); ++I)
    if (TVekgPlayerItem *H = Member(I); H && !H->IsIncapacitated())
      H->State = PoseRunningAway;
}

void TVekBattleScene::FinishEscape() {
  for (int32_t I = 0; I < MemberCount(); ++I)
    if (TVekgPlayerItem *H = Member(I))
      H->Action->Kind = akNone;
  PlaySystemSound(ssEscape);
  Wait(10, 30);
  EndBattle(brEscape);
}

void TVekBattleScene::ChooseFight() {
  AutoBattle = false;
  for (int32_t I = 0; I < MemberCount(); ++I)
    if (TVekgPlayerItem *H = Member(I))
      H->AutoActs = H->AutoBattle;
}

void TVekBattleScene::ChooseAutoBattle() {
  AutoBattle = true;
  for (int32_t I = 0; I < MemberCount(); ++I)
    if (TVekgPlayerItem *H = Member(I))
      H->AutoActs = true;
}

// ---- nested loops ----

void TVekBattleScene::RunDebugScene() {
  if (!VekDebugScene)
    return;
  VekDebugScene->Open(SceneBattle);
  // Runs inside the battle frame until the scene number changes. It is asked again before drawing,
  // because Update may just have closed the scene; a frame is also left undrawn when the display
  // falls behind.
  while (CurrentSceneNumber() == SceneDebug) {
    SampleInput();
    VekDebugScene->Update();
    if (CurrentSceneNumber() == SceneDebug && DisplayKeepsUp()) {
      VekDebugScene->Draw();
      PresentScreen();
    }
    WaitForFrame();
  }
}

// UpdateCommon is what keeps the party's animation moving here, and it may end the battle from
// inside the loop. No input is sampled meanwhile.
void TVekBattleScene::WaitForPartyAnimation() {
  while (VekgPlayer && VekgPlayer->AnimationRunning) {
    UpdateCommon();
    RenderFrame();
  }
}

void TVekBattleScene::WaitForTroopAnimation() {
  while (VekgMonster && VekgMonster->AnimationRunning) {
    UpdateCommon();
    RenderFrame();
  }
}

} // namespace fbw
