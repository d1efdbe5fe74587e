// Hero command input of the battle scene: opening a ready hero's commands,
// the command window's choices, and the nested selection loops of enemy
// and ally targets, skills and items. Every loop runs whole battle frames
// (input, UpdateCommon, RenderFrame) so the gauges, animations and events
// go on while the player chooses.
#include "scenes/VS_Battle.h"

#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "data/VD_Skill.h"
#include "shell/DisplayAccess.h"
#include "shell/GameMain.h"
#include "shell/VekBattleMessageWindow.h"
#include "shell/VekBattleMonsterWindow.h"
#include "shell/VekBattleStatusWindow.h"
#include "shell/VekCommandWindow2.h"
#include "shell/VekItemWindow.h"
#include "shell/VekSkillWindow.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

// Each key is one bit and is tested with &, so several can be down in the same frame. The order of
// the tests then decides: the skill and item menus look at decision first, the two target loops
// look at cancel first.
constexpr uint32_t DownBit = 1, UpBit = 8, DecisionBit = 16, CancelBit = 32;

// The basic action types the command input writes.
enum : uint8_t { btAttack = 0, btDefend = 2, btEscape = 6, btSkillMenu = 7, btRowChange = 8 };
// The battle command kinds.
enum : int32_t { ckAttack = 0, ckSkills = 1, ckSkillSubset = 2, ckDefend = 3, ckItem = 4, ckEscape = 5 };

// Without an input object no key ever counts as pressed, so the callers need no null check of
// their own.
uint32_t Pressed() { return GameInput ? uint32_t(GameInput->Pressed) : 0u; }
// The nested loops call this once at the top of each pass, because they do not return to their
// caller between frames.
void SampleInput() {
  if (GameInput)
    GameInput->Update();
}
// Takes the getter as a member pointer, so the null check on the system stands in one place for
// the three sounds below.
void Play(const TVekSound &(TVekgSystem::*Getter)() const) {
  if (VekgSystem)
    VekgSystem->PlaySound((VekgSystem->*Getter)());
}
void DecisionSound() { Play(&TVekgSystem::GetDecisionSound); }
void CancelSound() { Play(&TVekgSystem::GetCancelSound); }
void BuzzerSound() { Play(&TVekgSystem::GetBuzzerSound); }

int32_t PartySize() { return VekgPartyInfo ? VekgPartyInfo->GetMemberCount() : 0; }
// Turns a party index into a hero, or null when the index is outside the party. The -1 of an empty
// ReadyHeroes slot therefore gives null, and callers must test the result.
TVekgPlayerItem *Member(int32_t I) {
  return VekgPartyInfo && I >= 0 && I < PartySize() ? VekgPartyInfo->GetMember(I) : nullptr;
}
// True for a hero whose action is not chosen by the player. UpdateCommandInput then queues an
// automatic action without waiting for a key.
bool ActsByItself(const TVekgPlayerItem &H) {
  return H.AutoActs || H.AttacksEnemiesAtRandom() || H.AttacksAlliesAtRandom();
}

} // namespace

void TVekBattleScene::ClearLinesFrom() {
  for (int32_t I = LineIndex < 0 ? 0 : LineIndex; I < 4; ++I)
    MessageLineWindow->Lines[size_t(I)].clear();
  MessageLineWindow->Refresh();
}

// Lays out the command window for one hero without activating it here; OpenHeroCommand does that
// afterwards, while PreviewCommands leaves it as a display. Id 0 or an unknown hero gives a window
// with no battle commands.
void TVekBattleScene::ShowHeroCommands(int32_t HeroId, int32_t AX, int32_t AY) {
  CommandWindow->Hide();
  CommandWindow->HeroId = HeroId;
  if (SmallRows())
    CommandWindow->Setup(AX, AY + 12, 76, 68, false);
  else
    CommandWindow->Setup(AX, AY, 76, 80, false);
  const TVekgPlayerItem *H = HeroId > 0 && VekgPlayer ? VekgPlayer->FindById(HeroId) : nullptr;
  int32_t Commands = 0;
  // Counting stops at the first id that is not positive, or at six. Ids 1, 3, 4, 0 give three
  // commands.
  while (H && Commands < 6 && H->GetBattleCommand(Commands) > 0)
    ++Commands;
  // The extra row after the hero's commands is the row change. With three commands ItemCount is 4
  // and index 3 is that row, which UpdateCommandInput recognises as the last one.
  CommandWindow->ItemCount = Commands + 1;
  CommandWindow->Refresh();
}

// Shows the commands of the hero under the status cursor; with no cursor position yet the first
// party member is taken.
void TVekBattleScene::PreviewCommands() {
  const int32_t I = StatusWindow->Index < 0 ? 0 : StatusWindow->Index;
  const TVekgPlayerItem *H = Member(I);
  const int32_t L = Layout();
  ShowHeroCommands(H ? H->Id : 0, L == 2 ? 0 : L == 1 ? 244 : 16, L == 2 ? 80 : 160);
}

// Opens the command window for a party member and enters the command input. A window that is
// already active keeps its contents and cursor, and just the state is set, so callers that want it
// rebuilt must deactivate it first.
void TVekBattleScene::OpenHeroCommand(int32_t PartyIndex) {
  if (!CommandWindow->Active) {
    PartyCommandWindow->SetActive(false);
    StatusWindow->SetActive(false);
    const int32_t L = Layout();
    // In layout 0 nobody has placed the status cursor before this call. In the other layouts
    // UpdateCommandOpening has already set it to the chosen hero.
    if (L == 0) {
      StatusWindow->SetIndex(PartyIndex);
      StatusWindow->SetCursorVisible(true);
    }
    const TVekgPlayerItem *H = Member(PartyIndex);
    ShowHeroCommands(H ? H->Id : 0, L == 2 ? 0 : L == 0 ? 28 : 244, L == 2 ? 80 : 160);
    CommandWindow->SetActive(true);
  }
  SetState(bsCommandInput);
}

void TVekBattleScene::UpdateCommandOpening() {
  // A hero is opened only while the gauges run: during the command input
  // and its selections the hero is already chosen.
  if (State != bsGauges)
    return;
  const int32_t L = Layout();
  // Layout 0 has no choice among ready heroes: the first in the ready list is opened at once. The
  // other layouts let the player pick one in the status window.
  if (L == 0) {
    if (CommandWindow->Active) {
      SetState(bsCommandInput);
    } else if (ReadyHeroes[0] >= 0) {
      ActorIndex = ReadyHeroes[0];
      // Actor and ActorIndex are set together, since ChooseSkillTarget later uses ActorIndex as
      // the target of a skill on oneself. Actor may be null here; UpdateCommandInput then goes
      // back to the gauges.
      Actor = Member(ActorIndex);
      OpenHeroCommand(ActorIndex);
    }
    return;
  }
  int32_t Taken = -1;
  if (StatusWindow->Active) {
    // An automatic hero goes before the player's choice, so the decision key is not looked at
    // while one is ready.
    Taken = StatusWindow->FirstAutomaticReadyHero();
    // The cursor can rest on a hero whose gauge is still filling; the key then does nothing and
    // makes no sound.
    if (Taken < 0 && (Pressed() & DecisionBit))
      if (const TVekgPlayerItem *H = Member(StatusWindow->Index); H && H->Gauge >= GaugeFull) {
        DecisionSound();
        Taken = StatusWindow->Index;
      }
  }
  if (Taken >= 0) {
    StatusWindow->SetIndex(Taken);
    StatusWindow->SetCursorVisible(false);
    ActorIndex = Taken;
    Actor = Member(Taken);
    OpenHeroCommand(Taken);
  } else if (ReadyHeroes[0] < 0) {
    // The visibility is tested first so that the cursor is not switched off again on each frame
    // without a ready hero.
    if (StatusWindow->CursorVisible)
      StatusWindow->SetCursorVisible(false);
  } else if (!StatusWindow->Active) {
    // The first ready hero wakes the status window with the cursor on that hero. The choice itself
    // can be made from the next call on, as the test for it stands above.
    StatusWindow->SetIndex(ReadyHeroes[0]);
    StatusWindow->SetActive(true);
    PreviewCommands();
  } else if (Member(StatusWindow->Index) && (InputRepeated() & (DownBit | UpBit))) {
    PreviewCommands();
  }
}

// Handles one frame of the open command window. Attack, skill and item run their selection loops
// inside this call, so many battle frames may pass before it goes on. A finished choice is queued,
// and a cancelled one reopens the commands.
void TVekBattleScene::UpdateCommandInput() {
  if (!CommandWindow->IsReady() || State != bsCommandInput)
    return;
  // A hero can lose the ability to act while its window is open. Control goes back to the gauges
  // and nothing is queued.
  if (!Actor || !Actor->CanAct()) {
    CommandWindow->SetCursorVisible(false);
    SetState(bsGauges);
    return;
  }
  if (!CommandWindow->Active)
    return;
  const int32_t L = Layout();
  TVekgUnitActItem &Action = *Actor->Action;
  bool Chosen = false;
  int32_t CommandId = 0;
  // Accepts a command. In layout 1 the window stays in view, so the branches below deactivate it
  // or hide its cursor themselves.
  auto Take = [&] {
    DecisionSound();
    if (L != 1)
      CommandWindow->Hide();
  };
  // No key is needed here. The command id -1 marks that no battle command was picked, and the code
  // below queues the action like any other.
  if (ActsByItself(*Actor)) {
    Action.Kind = akAutomatic;
    Chosen = true;
    CommandId = -1;
    if (L != 1)
      CommandWindow->Hide();
  } else if (Pressed() & DecisionBit) {
    const int32_t Item = CommandWindow->Index;
    if (Item >= CommandWindow->ItemCount - 1) {
      // The row change: the last hero standing in front may not leave it.
      int32_t Front = 0;
      bool ActorInFront = false;
      for (int32_t I = 0; I < PartySize(); ++I)
        if (const TVekgPlayerItem *H = Member(I); H && H->Row == H->Facing) {
          ++Front;
          ActorInFront = ActorInFront || H == Actor;
        }
      // If the actor is the only one in front, Front is 1 and the change is refused. If another
      // hero stands there alone and the actor is behind, Front is also 1 but ActorInFront is
      // false, so the actor may step forward.
      if (Front < 2 && ActorInFront) {
        // Chosen stays false, and the window is still active, so OpenHeroCommand further down
        // keeps it as it is and the player goes on choosing.
        BuzzerSound();
      } else {
        Take();
        Action.Kind = akBasic;
        Action.BasicType = btRowChange;
        CommandWindow->SetCursorVisible(false);
        Chosen = true;
      }
    } else {
      CommandId = Actor->GetBattleCommand(Item);
      // An empty or unknown command gives null and so kind -1, which ends in the default case.
      const TVekBattleCMDItem *Command = CommandId > 0 && DbBattle ? DbBattle->Commands.FindById(CommandId) : nullptr;
      switch (Command ? Command->Kind : -1) {
      case ckAttack:
        Take();
        // The window must be inactive before the selection starts. After a cancel OpenHeroCommand
        // rebuilds it only in that case, and in layout 1 it has not been hidden by Take.
        CommandWindow->SetActive(false);
        Action.Kind = akBasic;
        Action.BasicType = btAttack;
        // The loop writes the target into the actor's action itself; the result tells just whether
        // a target was confirmed.
        Chosen = SelectEnemyTarget();
        break;
      case ckSkills:
      case ckSkillSubset:
        Take();
        CommandWindow->SetActive(false);
        Action.Kind = akSkill;
        Action.BasicType = btSkillMenu;
        CommandWindow->Hide();
        // The command id goes along because the list for a skill subset depends on it.
        Chosen = SkillMenu(CommandId);
        break;
      case ckDefend:
        Take();
        CommandWindow->SetActive(false);
        Action.Kind = akBasic;
        Action.BasicType = btDefend;
        CommandWindow->SetCursorVisible(false);
        Chosen = true;
        break;
      case ckItem:
        Take();
        CommandWindow->SetActive(false);
        Action.Kind = akItem;
        CommandWindow->Hide();
        Chosen = ItemMenu();
        if (Chosen)
          Action.BasicType = btAttack;
        break;
      case ckEscape:
        // Tested before Take, so a refused escape leaves the window open and active. The return
        // also skips the rebuilding of the status window and StartGauges.
        if (!CanHeroEscape()) {
          BuzzerSound();
          return;
        }
        Take();
        Action.Kind = akBasic;
        Action.BasicType = btEscape;
        Actor->State = bsActionOver; // the escape stance
        CommandWindow->SetCursorVisible(false);
        Chosen = true;
        break;
      default:
        // The hero passes its turn; its command id is still recorded for the battle events.
        Chosen = true;
        break;
      }
    }
    if (L == 1)
      StatusWindow->Hide();
    // SkillMenu, ItemMenu and a cancelled enemy selection may have hidden the status window, so it
    // is set up again whatever was chosen, even after a cancel.
    StatusWindow->Setup();
    if (L != 0)
      StatusWindow->X = 0;
    else {
      // Layout 0 shows the enemy list again beside the status window, without a cursor because
      // nothing is being selected.
      EnemyTargetWindow->Setup();
      EnemyTargetWindow->SetCursorVisible(false);
    }
  } else {
    // Cancel goes back to the choice among ready heroes, which layout 0 does not have; there the
    // key is ignored. Layout 2 removes the window, while layout 1 leaves it in view without its
    // cursor.
    if ((Pressed() & CancelBit) && L != 0) {
      CancelSound();
      if (L == 2)
        CommandWindow->Hide();
      else
        CommandWindow->SetCursorVisible(false);
      SetState(bsGauges);
    }
    return;
  }

  // The slot is looked up now and not before the choice, as the selection loops ran battle frames
  // in which the ready list or the party may have changed. Heroes are compared by id.
  int32_t Slot = -1;
  for (int32_t S = 0; S < 4 && Slot < 0; ++S)
    if (const TVekgPlayerItem *H = Member(ReadyHeroes[size_t(S)]); H && H->Id == Actor->Id)
      Slot = S;
  if (Slot < 0) {
    // The party changed meanwhile: forget the heroes that are no longer in it.
    int32_t Kept = 0;
    // Moves the entries that still name a party member to the front, in their order. With a party
    // of two, 3, 1, -1, -1 becomes 1, -1, -1, -1. Kept never runs ahead of S, so no entry is
    // overwritten before it is read.
    for (int32_t S = 0; S < 4; ++S)
      if (ReadyHeroes[size_t(S)] >= 0 && ReadyHeroes[size_t(S)] < PartySize())
        ReadyHeroes[size_t(Kept++)] = ReadyHeroes[size_t(S)];
    for (int32_t S = Kept; S < 4; ++S)
      ReadyHeroes[size_t(S)] = -1;
    // Input passes to the first hero left in the list. The action just chosen is not queued on
    // this path.
    if (ReadyHeroes[0] >= 0)
      Actor = Member(ReadyHeroes[0]);
  } else if (!Chosen) {
    // A cancelled selection brings the same hero's commands back; its place in the ready list is
    // unchanged.
    OpenHeroCommand(ReadyHeroes[size_t(Slot)]);
    CommandWindow->SetActive(true);
  } else {
    // Copied into the scene because the interpreter asks for the last target and actor through the
    // scene's links.
    LastTargetKind = Action.TargetKind;
    LastTargetIndex = Action.TargetIndex;
    LastActorId = Actor->Id;
    // The battle events' command conditions read the hero's last command.
    Actor->CurrentCommand = CommandId;
    // The queue takes the party index stored in the slot, not the slot number.
    QueueHeroAction(ReadyHeroes[size_t(Slot)]);
  }
  StartGauges();
}

// Lets the player pick one enemy and writes it to the actor's action. Returns false on cancel,
// leaving the action's target as it was. The loop ends by one of the two keys alone.
bool TVekBattleScene::SelectEnemyTarget() {
  EnemyTargetWindow->Setup();
  if (Layout() == 1) {
    StatusWindow->Setup();
    StatusWindow->X = 0;
    // Layout 1 shows the hero's commands beside the status window meanwhile. This brings the
    // command window back on screen, which is why the menus hide it after a cancelled target.
    PreviewCommands();
  }
  // Set just while the loop runs; both ways out must clear it.
  SelectingEnemy = true;
  EnemyTargetWindow->SetActive(true);
  for (;;) {
    SampleInput();
    UpdateCommon();
    const uint32_t Keys = Pressed();
    if (Keys & CancelBit) {
      CancelSound();
      StatusWindow->Hide();
      EnemyTargetWindow->SetCursorVisible(false);
      SelectingEnemy = false;
      FlushInput();
      EnemyTargetWindow->Hide();
      return false;
    }
    // An empty list (every enemy gone meanwhile) offers nothing to pick.
    if ((Keys & DecisionBit) && EnemyTargetWindow->SelectedEnemy() >= 0) {
      SelectingEnemy = false;
      DecisionSound();
      // Actor is tested because battle frames have run since the selection began. Without one the
      // function still returns true but writes no target.
      if (Actor) {
        Actor->Action->TargetKind = atOneEnemy;
        Actor->Action->TargetIndex = EnemyTargetWindow->SelectedEnemy();
      }
      FlushInput();
      EnemyTargetWindow->Hide();
      return true;
    }
    RenderFrame();
  }
}

// The counterpart of SelectEnemyTarget for the party. The index in the window is stored as the
// party index of the target.
bool TVekBattleScene::SelectAllyTarget() {
  AllyTargetWindow->Setup();
  const int32_t L = Layout();
  if (L != 0)
    AllyTargetWindow->X = 0;
  if (L == 1)
    PreviewCommands();
  AllyTargetWindow->SetActive(true);
  for (;;) {
    SampleInput();
    UpdateCommon();
    const uint32_t Keys = Pressed();
    if (Keys & CancelBit) {
      CancelSound();
      FlushInput();
      AllyTargetWindow->Hide();
      return false;
    }
    if (Keys & DecisionBit) {
      DecisionSound();
      if (Actor) {
        Actor->Action->TargetKind = atOneHero;
        Actor->Action->TargetIndex = AllyTargetWindow->Index;
      }
      FlushInput();
      AllyTargetWindow->Hide();
      return true;
    }
    RenderFrame();
  }
}

// Settles the target of a skill by its scope, asking the player where one must be picked. Returns
// false when the player cancels, when skill or actor is missing, or when the scope is unknown; the
// calling menu then shows its list again.
bool TVekBattleScene::ChooseSkillTarget(int32_t SkillId) {
  const TVekSkillItem *Skill = DbSkills ? DbSkills->GetById(SkillId) : nullptr;
  if (!Skill || !Actor)
    return false;
  TVekgUnitActItem &Action = *Actor->Action;
  if (Skill->SkillType >= 1 && Skill->SkillType <= 3) {
    // Teleport, escape and switch skills take no target.
    Action.TargetKind = atNone;
    return true;
  }
  const int32_t L = Layout();
  // Layout 0 keeps the list on screen during the target selection and removes it afterwards; the
  // other layouts remove it first.
  if (L != 0)
    SkillWindow->Hide();
  bool Chosen = false;
  switch (Skill->Scope) {
  case 0:
    Chosen = SelectEnemyTarget();
    break;
  case 1:
    Action.TargetKind = atAllEnemies;
    Chosen = true;
    break;
  case 2:
    Action.TargetKind = atOneHero;
    Action.TargetIndex = ActorIndex;
    Chosen = true;
    break;
  case 3:
    Chosen = SelectAllyTarget();
    break;
  case 4:
    Action.TargetKind = atAllHeroes;
    Chosen = true;
    break;
  default:
    break;
  }
  if (L == 0)
    SkillWindow->Hide();
  return Chosen;
}

// Runs the skill list until a skill and its target are settled (true) or the list is cancelled
// (false). A cancelled target leads back to the list and not out of the menu.
bool TVekBattleScene::SkillMenu(int32_t CommandId) {
  if (!Actor)
    return false;
  TVekgUnitActItem &Action = *Actor->Action;
  MessageLineWindow->Hide();
  StatusWindow->Hide();
  EnemyTargetWindow->Hide();
  SkillWindow->Setup(Actor->Id, CommandId);
  if (Action.SkillId > 0) {
    // The list opens on the skill chosen last time, looked up in the list as
    // shown (a skill-subset list holds only part of the hero's skills).
    SkillWindow->SetTopRow(Action.SkillWindowTop);
    // If the remembered skill is not in this list, the cursor stays where Setup put it.
    for (int32_t I = 0; I < SkillWindow->ItemCount; ++I)
      if (SkillWindow->SkillIdAt(I) == Action.SkillId) {
        SkillWindow->SetIndex(I);
        break;
      }
  }
  for (;;) {
    SampleInput();
    UpdateCommon();
    const uint32_t Keys = Pressed();
    if (Keys & DecisionBit) {
      const int32_t SkillId = SkillWindow->SelectedSkillId();
      // The scroll position and skill are remembered before the usability test, so a refused skill
      // is also where the list opens next time.
      Action.SkillWindowTop = SkillWindow->TopRow;
      Action.SkillId = SkillId;
      if (SkillId > 0 && Actor->CanUseSkill(SkillId)) {
        DecisionSound();
        SkillWindow->SetActive(false);
        if (ChooseSkillTarget(SkillId)) {
          FlushInput();
          SkillWindow->Hide();
          return true;
        }
        CommandWindow->Hide();
        // ChooseSkillTarget has hidden the list even though the target was cancelled, so it has to
        // be built again.
        SkillWindow->Setup(Actor->Id, CommandId);
        SkillWindow->SetActive(true);
      } else {
        BuzzerSound();
      }
    } else if (Keys & CancelBit) {
      CancelSound();
      FlushInput();
      SkillWindow->Hide();
      return false;
    }
    RenderFrame();
  }
}

// Settles the target of an item. Medicine goes to the whole party or to one picked hero, and an
// item that works through a skill follows that skill's scope. Other items ask for nothing and
// leave the action's target fields untouched.
bool TVekBattleScene::ChooseItemTarget(int32_t ItemId) {
  const TVekItemItem *Item = DbItems ? DbItems->GetById(ItemId) : nullptr;
  if (!Item || !Actor)
    return false;
  const int32_t L = Layout();
  if (L != 0)
    ItemWindow->Hide();
  bool Chosen;
  if (Item->ItemType == itMedicine) {
    if (Item->MedicineTarget) {
      Actor->Action->TargetKind = atAllHeroes;
      Chosen = true;
    } else {
      Chosen = SelectAllyTarget();
    }
  } else if ((Item->ItemType >= itWeapon && Item->ItemType <= itAccessory) || Item->ItemType == itSkillItem) {
    // If the item's skill cannot be found this is false, and the player is back in the item list.
    Chosen = ChooseSkillTarget(Item->SkillId);
  } else {
    Chosen = true;
  }
  if (L == 0)
    ItemWindow->Hide();
  return Chosen;
}

// Works like SkillMenu for items. The hero's battle item list is built when the menu opens, but
// not again after a cancelled target.
bool TVekBattleScene::ItemMenu() {
  if (!Actor)
    return false;
  const int32_t L = Layout();
  MessageLineWindow->Hide();
  Actor->BuildBattleItemList();
  if (L != 2)
    StatusWindow->Hide();
  EnemyTargetWindow->Hide();
  ItemWindow->Setup(Actor->Id);
  // The position belongs to the scene, so all heroes share it, whereas the skill list's position
  // is kept in each hero's action. Index 0 needs no restoring.
  if (ItemIndex > 0) {
    ItemWindow->SetTopRow(ItemTopRow);
    ItemWindow->SetIndex(ItemIndex);
  }
  for (;;) {
    SampleInput();
    UpdateCommon();
    const uint32_t Keys = Pressed();
    if (Keys & DecisionBit) {
      ItemTopRow = ItemWindow->TopRow;
      ItemIndex = ItemWindow->Index;
      const int32_t ItemId = ItemWindow->SelectedItemId();
      Actor->Action->ItemId = ItemId;
      // Both the hero and the window must accept the item; otherwise the buzzer sounds and the
      // list stays open.
      if (Actor->CanUseItem(ItemId) && ItemWindow->IsValidSelection(ItemId)) {
        DecisionSound();
        ItemWindow->SetActive(false);
        if (ChooseItemTarget(ItemId)) {
          FlushInput();
          ItemWindow->Hide();
          return true;
        }
        // The target selection may have put the command window back on screen in layout 1.
        CommandWindow->Hide();
        ItemWindow->Setup(Actor->Id);
        ItemWindow->SetActive(true);
      } else {
        BuzzerSound();
      }
    } else if (Keys & CancelBit) {
      CancelSound();
      ItemWindow->Hide();
      FlushInput();
      return false;
    }
    RenderFrame();
  }
}

} // namespace fbw
