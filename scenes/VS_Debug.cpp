// The debug scene and its three windows (see the header).
#include "scenes/VS_Debug.h"

#include <algorithm>
#include <cstdlib>

#include "battlers/VGD_Monster.h"
#include "data/VD_Switch.h"
#include "data/VD_Variable.h"
#include "scenes/MenuCommon.h"
#include "shell/DisplayAccess.h"
#include "shell/GR_System.h"
#include "shell/GameParts.h"
#include "shell/ShellContext.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"

namespace fbw {

using namespace menu;

// Edits switches and variables through three windows, of which the active one decides whose
// handler takes the keys. The left window picks a range of ten, the right window a row in it, and
// the value window edits a variable's number before it is written back. The mode and the position
// of each table live in globals, so they outlast the scene, and the windows read them again at
// every Refresh. An id is always position x 10 + row + 1, so position 23 with row 4 is id 235.
uint8_t DebugMode = 0;
int32_t DebugSwitchPosition = 0;
int32_t DebugVariablePosition = 0;
int32_t DebugRightIndex = 0;
TVekDebugScene *VekDebugScene = nullptr;

namespace {

// The value window holds a sign and seven digits.
constexpr int32_t ValueLimit = 9999999;

// The result is a reference, so a missing table or entry answers with a static empty string that
// outlives the call.
const std::string &DebugName(int32_t Id) {
  static const std::string None;
  const TCatalogItem *Item = nullptr;
  if (DebugMode == 0)
    Item = DbSwitches ? DbSwitches->FindById(Id) : nullptr;
  else
    Item = DbVariables ? DbVariables->FindById(Id) : nullptr;
  return Item ? Item->Name : None;
}

// The last page of a table: (count - 1) div 100, truncated toward zero.
int32_t LastPage(uint8_t Mode) {
  // 100 entries give page 0 and 101 give page 1. An empty table gives -1 / 100 = 0, so page 0
  // exists even then.
  return (DebugCount(Mode) - 1) / 100;
}

} // namespace

int32_t DebugCount(uint8_t Mode) {
  if (Mode == 0)
    return DbSwitches ? DbSwitches->Count() : 0;
  return DbVariables ? DbVariables->Count() : 0;
}

// Callers write through this reference. It is bound to the table of the mode at the time of the
// call, so it must be fetched again after DebugMode changes.
int32_t &DebugPosition() {
  return DebugMode == 0 ? DebugSwitchPosition : DebugVariablePosition;
}

// ---- the windows ----

void TVekDebugLeftWindow::Refresh() {
  TVekWindow::Refresh();
  const int32_t P = DebugPosition();
  for (int32_t I = 0; I < 10; ++I) {
    // Position 23 is page 2, so the rows start at 200, 210 and so on; row 3 reads 0231-0240. The
    // labels ignore the table's size.
    const int32_t A = (P / 10) * 100 + 10 * I;
    const std::string Range = Format("%.4d-%.4d", A + 1, A + 10);
    const std::string Text = std::string(DebugMode == 0 ? "S" : "V") + "\x01[\x01" + Range + "\x01]";
    DrawText(8, 16 * I + 8, Text, 0, true);
  }
}

void TVekDebugRightWindow::Refresh() {
  TVekWindow::Refresh();
  const int32_t P = DebugPosition();
  const int32_t Count = DebugCount(DebugMode);
  for (int32_t I = 0; I < 10; ++I) {
    const int32_t Y = 16 * I + 8;
    const int32_t Id = P * 10 + I + 1;
    // Rows past the end of the table stay blank, and UpdateRight refuses a decision on them.
    if (Id > Count)
      continue;
    DrawText(8, Y, Format("%.4d:", Id) + DebugName(Id), 0, true);
    if (DebugMode == 0)
      DrawText(180, Y, VekgSystem && VekgSystem->GetSwitch(Id) ? "[ ON ]" : "[\x01OFF\x01]", 0, true);
    else
      DrawText(168, Y, Format("%8d", VekgSystem ? VekgSystem->GetVariable(Id) : 0), 0, true);
  }
}

void TVekDebugValueWindow::Build() {
  Setup(120, 104, 110, 32, false);
  Columns = 8;
  ItemCount = 8;
  ItemWidth = 6;
  ColumnWidth = 12;
  // The cursor starts on the units digit; cell 0 is the sign.
  Index = 7;
  SetActive(true);
  Refresh();
}

std::string TVekDebugValueWindow::Text() const {
  // Widening to 64 bits first keeps the absolute value of the lowest int32_t defined. -42 becomes
  // -0000042, and zero carries a plus.
  const int64_t Magnitude = std::min<int64_t>(std::llabs(int64_t{Value}), ValueLimit);
  return (Value < 0 ? "-" : "+") + Format("%.7lld", static_cast<long long>(Magnitude));
}

void TVekDebugValueWindow::Refresh() {
  TVekWindow::Refresh();
}

void TVekDebugValueWindow::Update() {
  TVekWindow::Update();
  if (!IsVisible())
    return;
  const uint32_t Keys = InputRepeated();
  if (!(Keys & (DownBit | UpBit)))
    return;
  // On the sign cell up and down do the same thing, and a zero keeps its plus.
  if (Index == 0) {
    Cursor();
    Value = -Value;
    return;
  }
  std::string T = Text();
  char &Digit = T[static_cast<size_t>(Index)];
  if (Keys & DownBit) {
    // Adding 9 modulo 10 steps down with wrap and no borrow: 0 becomes 9 and the neighbouring
    // digits stay. In +0000120, down on cell 6 gives +0000110.
    Digit = static_cast<char>('0' + (Digit - '0' + 9) % 10);
    Cursor();
  }
  if (Keys & UpBit) {
    Digit = static_cast<char>('0' + (Digit - '0' + 1) % 10);
    Cursor();
  }
  // Digit refers into T, so T already holds the change. Base 10 is explicit because leading zeros
  // would otherwise mean octal; seven digits always fit the field.
  Value = static_cast<int32_t>(std::strtol(T.c_str(), nullptr, 10));
}

void TVekDebugValueWindow::Draw() {
  if (IsVisible()) {
    TVekSystemGraphic *Graphic = ShellContext()->SystemGraphic();
    const std::string T = Text();
    for (int32_t I = 0; I < 8; ++I) {
      // Each cell is painted anew from its character, so a changed digit leaves nothing behind.
      TRect R;
      GetItemRect(I, R);
      Contents.FillRect(R, 0);
      // The step of 12 repeats the ColumnWidth set in Build; change both together.
      if (Graphic)
        Graphic->DrawText(Contents, ItemLeft + 12 * I, 8,
                          std::string_view(T).substr(static_cast<size_t>(I), 1), 0);
      DrawCell(I, I == Index);
    }
  }
  TVekWindow::Draw();
}

// ---- the scene ----

TVekDebugScene::TVekDebugScene() {
  Reset();
}

TVekDebugScene::~TVekDebugScene() = default;

// ReturnScene is left alone here, because Close calls this before it reads where to go back to.
void TVekDebugScene::Reset() {
  TVekScene::Reset();
  Shown = false;
  LeftWindow.Hide();
  RightWindow.Hide();
  // A value window left open by a return to the title never shows at the next visit.
  ValueWindow.Hide();
}

void TVekDebugScene::Open(uint8_t From) {
  ReturnScene = From;
  CurrentSceneNumber() = SceneDebug;
}

void TVekDebugScene::Close() {
  DebugRightIndex = RightWindow.Index;
  Reset();
  // Back where it was opened from, also from a battle of a troop without
  // enemies; otherwise the battle when a troop is set up, else the map.
  const int32_t Back =
      ReturnScene >= 0 ? ReturnScene : (VekgMonster && VekgMonster->Count() > 0 ? SceneBattle : SceneMap);
  // Cleared after use, so a later visit made by scene number alone falls back to the troop test.
  ReturnScene = -1;
  CurrentSceneNumber() = static_cast<TSceneNumber>(Back);
  if (VekgMap && VekgMap->Events)
    VekgMap->Events->RefreshAll();
}

// Runs from the first Update after a Reset rather than from Open, so a visit started by writing
// the scene number also gets its windows.
void TVekDebugScene::Build() {
  Shown = true;
  LeftWindow.Setup(0, 32, 96, 176, false);
  LeftWindow.SetActive(true);
  LeftWindow.SetIndex(DebugPosition() % 10);
  LeftWindow.Refresh();
  RightWindow.Setup(96, 32, 224, 176, false);
  RightWindow.SetIndex(DebugRightIndex);
  RightWindow.Refresh();
}

void TVekDebugScene::Update() {
  if (!Shown)
    Build();
  LeftWindow.Update();
  RightWindow.Update();
  ValueWindow.Update();
  // One handler runs per frame, so the press that opens the next window is not also taken as a
  // decision inside it. The left window is tested first and wins if several are active.
  if (LeftWindow.Active)
    UpdateLeft();
  else if (RightWindow.Active)
    UpdateRight();
  else if (ValueWindow.Active)
    UpdateValue();
}

// The mode is flipped first, so LastPage and DebugPosition already mean the new table. With 250
// variables and row 4, going to the last page gives 2 x 10 + 4 = 24, ids 241 to 250.
void TVekDebugScene::SwitchTable(bool ToLastPage) {
  DebugMode = DebugMode == 0 ? 1 : 0;
  DebugPosition() = (ToLastPage ? LastPage(DebugMode) * 10 : 0) + LeftWindow.Index;
}

void TVekDebugScene::UpdateLeft() {
  // P stays bound to the old table once SwitchTable has run, so it must not be used after that
  // call.
  int32_t &P = DebugPosition();
  if (LeftWindow.Index != P % 10) {
    P = (P / 10) * 10 + LeftWindow.Index;
    RightWindow.Refresh();
  }
  const uint32_t Repeated = InputRepeated();
  if (Repeated & (RightBit | LeftBit)) {
    Cursor();
    if (Repeated & RightBit) {
      // Paging runs through both tables as a ring: right from the last page enters the other
      // table's first page, and left from page 0 enters its last.
      if (P / 10 < LastPage(DebugMode))
        P += 10;
      else
        SwitchTable(false);
    } else {
      if (P / 10 == 0)
        SwitchTable(true);
      else
        P -= 10;
    }
    LeftWindow.Refresh();
    RightWindow.Refresh();
    LeftWindow.SetActive(true);
  }
  const uint32_t Keys = Pressed();
  if (Keys & DecisionBit) {
    Decision();
    LeftWindow.SetActive(false);
    RightWindow.SetActive(true);
  } else if (Keys & CancelBit) {
    menu::Cancel();
    Close();
  }
}

void TVekDebugScene::UpdateRight() {
  const int32_t Id = DebugPosition() * 10 + RightWindow.Index + 1;
  const uint32_t Keys = Pressed();
  if (Keys & DecisionBit) {
    if (Id > DebugCount(DebugMode) || !VekgSystem)
      return;
    Decision();
    if (DebugMode == 0) {
      VekgSystem->SetSwitch(Id, VekgSystem->GetSwitch(Id) ? 0 : 1);
      RightWindow.Refresh();
      RightWindow.SetActive(true);
    } else {
      RightWindow.SetActive(false);
      // Values beyond seven digits are shown and edited at the window's limit.
      ValueWindow.Value = std::clamp(VekgSystem->GetVariable(Id), -ValueLimit, ValueLimit);
      ValueWindow.Build();
    }
  } else if (Keys & CancelBit) {
    menu::Cancel();
    LeftWindow.SetActive(true);
    RightWindow.SetCursorVisible(false);
  }
}

void TVekDebugScene::UpdateValue() {
  const uint32_t Keys = Pressed();
  if (Keys & DecisionBit) {
    Decision();
    ValueWindow.Hide();
    // The value window opens only in variable mode, so the variable position is used directly.
    if (VekgSystem)
      VekgSystem->SetVariable(DebugVariablePosition * 10 + RightWindow.Index + 1, ValueWindow.Value);
    RightWindow.Refresh();
    RightWindow.SetActive(true);
  } else if (Keys & CancelBit) {
    menu::Cancel();
    // Cancelling drops the edited number without writing it.
    ValueWindow.Hide();
    RightWindow.SetActive(true);
  }
}

void TVekDebugScene::Draw() {
  if (!Shown)
    return;
  TNimbraBoard &Screen = ScreenBoard();
  TVekSystemGraphic *Graphic = ShellContext()->SystemGraphic();
  Screen.FillRect(Rect(0, 0, Screen.Width(), Screen.Height()), Graphic ? Graphic->GetBackColor() : 0);
  LeftWindow.Draw();
  RightWindow.Draw();
  ValueWindow.Draw();
}

} // namespace fbw
