// The menu scene: building the menu, the main commands, the end-game
// question and the screens' framing (see the header). Item and skill use
// are in VS_MenuUse.cpp.
#include "scenes/VS_Menu.h"

#include <algorithm>

#include "data/VD_System.h"
#include "media/Exceptions.h"
#include "media/NimbraDraw.h"
#include "scenes/MenuCommon.h"
#include "scenes/VS_SaveFile.h"
#include "shell/DisplayAccess.h"
#include "shell/GR_System.h"
#include "shell/GameParts.h"
#include "shell/ShellContext.h"

namespace fbw {

using namespace menu;

// Runs the in-game menu as a state machine. Each frame Update opens the menu if it is not open and
// then calls the handler for State, while Draw paints only the windows that belong to that state.
// In the main state the keys go first to the command column and, for commands that concern one
// member, then to the status list. Most screens are entered with BeginState, built while the
// display is faded out, then faded in; BackToMain makes the return trip. Opened, State and the
// windows' Active flags are the shared state that decides who handles a key.
TVekMenuScene *VekMenuScene = nullptr;

namespace {

// These numbers are matched against the command values stored in the database, so they must not be
// renumbered. CommandKind uses the first and last as its range limits.
enum TMenuCommandKind : int32_t { mcItem = 1, mcSkill, mcEquip, mcSave, mcStatus, mcRow, mcOrder, mcWaitMode };

// Without a system graphic the colour falls back to 0.
TColor BackColor() {
  TVekSystemGraphic *Graphic = ShellContext()->SystemGraphic();
  return Graphic ? Graphic->GetBackColor() : 0;
}

} // namespace

// ---- the status list ----

void TVekMenuStatusWindow1::Build() {
  Hide();
  Setup(88, 0, 232, 240, false);
  const int32_t N = MemberCount();
  for (int32_t M = 0; M < N; ++M) {
    TVekgPlayerItem *H = Member(M);
    if (!H)
      continue;
    // Each member takes 58 pixels, so four need 232 of the window's 240. The member at position 2
    // starts at 116 and has the name at 124.
    const int32_t Y0 = M * 58;
    DrawText(64, Y0 + 8, H->GetName(), 0, true);
    DrawText(152, Y0 + 8, H->GetTitle(), 0, true);
    DrawText(64, Y0 + 24, Term(TVekVocabulary::tmLevelShort), 1, true);
    DrawText(76, Y0 + 24, Format("%2d", H->GetLevel()), 0, true);
    DrawText(106, Y0 + 24, H->StrongestConditionName(), static_cast<TSystemColor>(H->StrongestConditionColour()),
             true);
    DrawText(158, Y0 + 24, Term(TVekVocabulary::tmHpShort), 1, true);
    DrawText(170, Y0 + 24, Format("%4d", H->Hp), static_cast<TSystemColor>(H->HpColour()), true);
    DrawText(194, Y0 + 24, Format("/%4d", H->MaxHp()), 0, true);
    DrawText(158, Y0 + 40, Term(TVekVocabulary::tmSpShort), 1, true);
    DrawText(170, Y0 + 40, Format("%4d", H->Sp), static_cast<TSystemColor>(H->SpColour()), true);
    DrawText(194, Y0 + 40, Format("/%4d", H->MaxSp()), 0, true);
    DrawText(64, Y0 + 40,
             H->GetLevel() >= H->MaxLevel() ? std::string("-------/-------")
                                            : Format("%7d/%7d", H->GetExp(), H->NextLevelExp()),
             0, true);
  }
  // The cursor starts at 64, to the right of the face, and spans 160 by 48 within the 58 pixel
  // step.
  ItemLeft = 64;
  ItemWidth = 160;
  CursorHeight = 48;
  RowHeight = 58;
  // Every member has a row of its own. A member that cannot be found leaves a blank row but still
  // counts, so the cursor index stays equal to the party position.
  VisibleRows = N;
  ItemCount = N;
}

// Build draws only text; the faces are painted here each frame. A member outside the front row is
// shifted 8 pixels right, so at position 1 the face goes to X + 12, Y + 66 instead of X + 4.
void TVekMenuStatusWindow1::Draw() {
  TVekWindow::Draw();
  if (!IsVisible())
    return;
  for (int32_t M = 0; M < MemberCount(); ++M)
    if (TVekgPlayerItem *H = Member(M))
      VekgPartyInfo->DrawFace(M, X + (H->Row == 0 ? 4 : 12), Y + M * 58 + 8);
}

// ---- the end-game question ----

void TVekEndWindow::Build() {
  const std::string &Question = Term(TVekVocabulary::tmEndGameQuestion);
  // Six pixels per byte plus 16 for the margins: a 20-byte question gives a width of 136 and a
  // left edge of 92, which centres it on 160. The cap of 1000 keeps the cast and the product in
  // range.
  const int32_t QW = 6 * static_cast<int32_t>(std::min<size_t>(Question.size(), 1000)) + 16;
  QuestionWindow.Setup(160 - QW / 2, 72, QW, 32, false);
  QuestionWindow.DrawText(8, 8, Question, 0, true);
  const std::string &Yes = Term(TVekVocabulary::tmYes), &No = Term(TVekVocabulary::tmNo);
  // The longer of the two answers sets the width, so both fit.
  const int32_t CW = 6 * static_cast<int32_t>(std::min<size_t>(std::max(Yes.size(), No.size()), 1000)) + 16;
  Setup(160 - CW / 2, 120, CW, 48, false);
  ItemCount = 2;
  DrawText(8, 8, Yes, 0, true);
  DrawText(8, 24, No, 0, true);
  SetIndex(0);
  SetActive(true);
}

void TVekEndWindow::Hide() {
  QuestionWindow.Hide();
  TVekWindow::Hide();
}

void TVekEndWindow::Update() {
  QuestionWindow.Update();
  TVekWindow::Update();
}

void TVekEndWindow::Draw() {
  QuestionWindow.Draw();
  TVekWindow::Draw();
}

// ---- the scene ----

TVekMenuScene::TVekMenuScene() {
  // These two screens change members on their own and need the scene for the fades around the
  // change.
  EquipWindow.Scene = this;
  StatusViewWindow.Scene = this;
  Reset();
}

TVekMenuScene::~TVekMenuScene() = default;

void TVekMenuScene::HideAll() {
  CommandWindow.Hide();
  GoldWindow.Hide();
  StatusWindow.Hide();
  TargetWindow.Hide();
  ItemWindow.Hide();
  SkillWindow.Hide();
  TeleportWindow.Hide();
  EquipWindow.Hide();
  EndWindow.Hide();
  StatusViewWindow.Hide();
  SortWindow.Hide();
}

// Clearing Opened makes the next Update build the menu anew. State is left alone here; OpenMenu
// sets it.
void TVekMenuScene::Reset() {
  TVekScene::Reset();
  Opened = false;
  HideAll();
}

int32_t TVekMenuScene::CommandCount() const {
  return DbSystem ? std::max(0, DbSystem->MenuCommandCount) : 0;
}

int32_t TVekMenuScene::CommandKind(int32_t Line) const {
  if (!DbSystem || Line < 0 || Line >= CommandCount())
    return 0;
  const int32_t Kind = DbSystem->GetMenuCommand(Line);
  return Kind >= mcItem && Kind <= mcWaitMode ? Kind : 0;
}

void TVekMenuScene::Draw() {
  if (!Opened)
    return;
  TNimbraBoard &Screen = ScreenBoard();
  Screen.FillRect(Rect(0, 0, Screen.Width(), Screen.Height()), BackColor());
  switch (State) {
  case msItems:
    ItemWindow.Draw();
    break;
  case msItemTarget:
  case msSkillTarget:
    TargetWindow.Draw();
    break;
  case msSkills:
    SkillWindow.Draw();
    break;
  case msTeleport:
    TeleportWindow.Draw();
    break;
  case msEquip:
    EquipWindow.Draw();
    break;
  case msEndGame:
    EndWindow.Draw();
    break;
  case msStatus:
    StatusViewWindow.Draw();
    GoldWindow.Draw();
    break;
  case msOrder:
    SortWindow.Draw();
    break;
  default:
    CommandWindow.Draw();
    GoldWindow.Draw();
    StatusWindow.Draw();
    break;
  }
}

// The conditions for colour 3 repeat the ones that make UpdateMain sound the buzzer, so change
// both together. Whether a member can act is checked only once one is picked, so the skill command
// does not show it.
void TVekMenuScene::DrawCommands() {
  const int32_t N = CommandCount();
  const bool HasMembers = MemberCount() > 0;
  for (int32_t I = 0; I < N; ++I) {
    const int32_t Kind = CommandKind(I);
    int32_t Word = 0;
    bool Enabled = HasMembers;
    switch (Kind) {
    case mcItem: Word = TVekVocabulary::tmItems; break;
    case mcSkill: Word = TVekVocabulary::tmSkills; break;
    case mcEquip: Word = TVekVocabulary::tmEquipment; break;
    case mcSave: Word = TVekVocabulary::tmSave, Enabled = VekgSystem && VekgSystem->SaveAllowed; break;
    case mcStatus: Word = TVekVocabulary::tmStatus; break;
    case mcRow: Word = TVekVocabulary::tmRow; break;
    case mcOrder: Word = TVekVocabulary::tmOrder, Enabled = MemberCount() >= 2; break;
    case mcWaitMode:
      Word = VekgSystem && VekgSystem->BattleWaitMode ? TVekVocabulary::tmWaitOn : TVekVocabulary::tmWaitOff;
      Enabled = true;
      break;
    // This continues the loop, leaving an unknown command's line blank. The line keeps its place,
    // so cursor index and database line still agree.
    default: continue;
    }
    CommandWindow.DrawText(8, I * 16 + 8, Term(Word), Enabled ? 0 : 3, true);
  }
  CommandWindow.DrawText(8, N * 16 + 8, Term(TVekVocabulary::tmEndGame), 0, true);
  CommandWindow.SetActive(true);
}

void TVekMenuScene::OpenMenu() {
  // Reset clears Opened and hides the windows, so it has to run before Opened is set and the
  // windows are set up.
  Reset();
  ScreenBoard().Clear();
  PresentScreen();
  State = msMain;
  Opened = true;
  const int32_t N = CommandCount();
  // Sixteen pixels for each command and for the end-game line, plus 16 for the margins: five
  // commands give 112.
  CommandWindow.Setup(0, 0, 88, N * 16 + 32, false);
  CommandWindow.ItemCount = N + 1;
  GoldWindow.SetupAndRefresh(0, 208, 88, 32, false);
  StatusWindow.Build();
  DrawCommands();
  // After a return from the save scene the cursor goes to the first line. Clearing the flag makes
  // this happen once per return.
  if (VekSaveFileScene && VekSaveFileScene->FromMenu) {
    CommandWindow.SetIndex(0);
    VekSaveFileScene->FromMenu = 0;
  }
  FadeIn(20);
}

// The scene number is set to the map last, so a caller that wants another scene must set it after
// this call, as the save command does.
void TVekMenuScene::LeaveMenu() {
  FadeOut(20);
  ScreenBoard().Clear();
  PresentScreen();
  Reset();
  CurrentSceneNumber() = SceneMap;
}

void TVekMenuScene::LeaveMenuFast() {
  FadeOut(4);
  ScreenBoard().Clear();
  PresentScreen();
  Reset();
  CurrentSceneNumber() = SceneMap;
}

void TVekMenuScene::ClearScreen() {
  TNimbraBoard &Screen = ScreenBoard();
  Screen.FillRect(Rect(0, 0, Screen.Width(), Screen.Height()), BackColor());
  PresentScreen();
}

// The display stays faded out afterwards: the caller must build the new screen's windows and then
// call FadeIn.
void TVekMenuScene::BeginState(uint8_t NewState) {
  FadeOut(20);
  ClearScreen();
  State = NewState;
}

// The status list is rebuilt between the fades because the screen just left may have changed the
// values it shows.
void TVekMenuScene::BackToMain() {
  FadeOut(20);
  State = msMain;
  TargetWindow.Hide();
  StatusWindow.Build();
  FadeIn(20);
}

// On the opening frame the handler still runs, right after the menu has faded in.
void TVekMenuScene::Update() {
  if (!Opened)
    OpenMenu();
  switch (State) {
  case msMain: UpdateMain(); break;
  case msItems: UpdateItems(); break;
  case msItemTarget: UpdateItemTarget(); break;
  case msSkills: UpdateSkills(); break;
  case msSkillTarget: UpdateSkillTarget(); break;
  case msTeleport: UpdateTeleport(); break;
  case msEquip: UpdateEquip(); break;
  case msEndGame: UpdateEndGame(); break;
  case msStatus: UpdateStatus(); break;
  case msOrder: UpdateOrder(); break;
  default: break;
  }
}

void TVekMenuScene::UpdateMain() {
  CommandWindow.Update();
  StatusWindow.Update();
  const uint32_t Keys = Pressed();
  const bool HasMembers = MemberCount() > 0;
  // While the command column is active this block handles the keys and returns, so one press never
  // reaches both the column and the status list.
  if (CommandWindow.Active) {
    if (Keys & DecisionBit) {
      const int32_t Line = CommandWindow.Index;
      if (Line == CommandCount()) {
        Decision();
        BeginState(msEndGame);
        EndWindow.Build();
        FadeIn(20);
        return;
      }
      switch (CommandKind(Line)) {
      case mcItem:
        if (!HasMembers)
          return Buzzer();
        Decision();
        OpenItems();
        return;
      case mcSave:
        if (!VekgSystem || !VekgSystem->SaveAllowed)
          return Buzzer();
        Decision();
        // LeaveMenu selects the map, so the save scene's number is written after it. FromMenu is
        // read back by OpenMenu.
        LeaveMenu();
        CurrentSceneNumber() = SceneSaveLoad;
        if (VekSaveFileScene) {
          VekSaveFileScene->SaveMode = 1;
          VekSaveFileScene->FromMenu = 1;
        }
        return;
      case mcOrder:
        if (MemberCount() < 2)
          return Buzzer();
        Decision();
        BeginState(msOrder);
        SortWindow.Build();
        FadeIn(20);
        return;
      case mcWaitMode:
        Decision();
        VekgSystem->BattleWaitMode = !VekgSystem->BattleWaitMode;
        // The label depends on the mode just switched, so the column is redrawn.
        CommandWindow.Refresh();
        DrawCommands();
        return;
      case mcSkill:
      case mcEquip:
      case mcStatus:
      case mcRow:
        if (!HasMembers)
          return Buzzer();
        Decision();
        // The command's cursor stays, steady, while a member is picked.
        CommandWindow.Active = false;
        CommandWindow.BlinkCounter = 0;
        CommandWindow.DrawCell(CommandWindow.Index, true);
        StatusWindow.SetIndex(0);
        StatusWindow.SetActive(true);
        return;
      default:
        return;
      }
    }
    if (Keys & CancelBit) {
      menu::Cancel();
      LeaveMenu();
    }
    return;
  }
  if (!StatusWindow.Active)
    return;
  if (Keys & DecisionBit) {
    // The command cursor has not moved since the command was chosen, so the kind is read from it
    // again.
    const int32_t Kind = CommandKind(CommandWindow.Index);
    TVekgPlayerItem *H = Member(StatusWindow.Index);
    if (!H)
      return;
    // Only skills need a member who can act; the other screens open for anyone.
    if (Kind == mcSkill && !H->CanAct())
      return Buzzer();
    Decision();
    switch (Kind) {
    case mcSkill:
      OpenSkills();
      break;
    case mcEquip:
      BeginState(msEquip);
      EquipWindow.Build(H->Id);
      FadeIn(20);
      break;
    case mcStatus:
      BeginState(msStatus);
      StatusViewWindow.Build(H->Id);
      GoldWindow.SetupAndRefresh(0, 208, 124, 32, false);
      FadeIn(20);
      break;
    case mcRow: {
      // With two in front, the chosen member changes sides. With one in front, that member stays,
      // and a member from the back comes forward.
      int32_t Front = 0;
      for (int32_t M = 0; M < MemberCount(); ++M)
        if (TVekgPlayerItem *Each = Member(M); Each && Each->Row == 0)
          ++Front;
      // The last member in the front row stays there.
      const int32_t NewRow = Front > 1 ? (H->Row == 0 ? 1 : 0) : 0;
      H->Row = NewRow;
      H->RequestedRow = NewRow;
      StatusWindow.Build();
      break;
    }
    default:
      break;
    }
    // Back on the main commands once the screen opened here returns.
    CommandWindow.SetActive(true);
    StatusWindow.SetCursorVisible(false);
    return;
  }
  if (Keys & CancelBit) {
    menu::Cancel();
    CommandWindow.SetActive(true);
    StatusWindow.SetCursorVisible(false);
  }
}

void TVekMenuScene::UpdateEndGame() {
  EndWindow.Update();
  const uint32_t Keys = Pressed();
  // Yes ends in the throw, which leaves this method at once; the code below handles only No and
  // cancel.
  if ((Keys & DecisionBit) && EndWindow.Index == 0) {
    Decision();
    if (VekgSystem)
      VekgSystem->FadeOutMusic(400);
    LeaveMenuFast();
    if (GameDisplay)
      GameDisplay->Reset();
    throw ENimbraDrawReset();
  }
  if (Keys & (DecisionBit | CancelBit)) {
    if (Keys & DecisionBit)
      Decision();
    else
      menu::Cancel();
    BackToMain();
  }
}

void TVekMenuScene::UpdateEquip() {
  EquipWindow.Update();
  // The equipment window hides itself when the player cancels out of it, and that is the signal to
  // return.
  if (!EquipWindow.IsVisible())
    BackToMain();
}

void TVekMenuScene::UpdateStatus() {
  StatusViewWindow.Update();
  if (Pressed() & CancelBit) {
    menu::Cancel();
    StatusViewWindow.Hide();
    // The status screen widened the gold window to 124 to match its left panel; the main screen
    // needs 88 again.
    GoldWindow.SetupAndRefresh(0, 208, 88, 32, false);
    BackToMain();
  }
}

void TVekMenuScene::UpdateOrder() {
  SortWindow.Update();
  // Done is set both when a new order is confirmed and when the player backs out with nothing
  // picked.
  if (SortWindow.Done) {
    StatusWindow.Hide();
    SortWindow.Hide();
    BackToMain();
  }
}

} // namespace fbw
