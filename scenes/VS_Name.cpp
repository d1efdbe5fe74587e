// The hero name input scene and its two windows (see the header).
#include "scenes/VS_Name.h"

#include "platform/GlyphRaster.h"
#include "scenes/MenuCommon.h"
#include "shell/DisplayAccess.h"
#include "shell/GR_System.h"
#include "shell/GameParts.h"
#include "shell/ShellContext.h"
#include "world/FaceCell.h"

namespace fbw {

using namespace menu;

TVekNameScene *VekNameScene = nullptr;

namespace {

// The x of a grid column: the right half of the grid sits 6 pixels apart from the left.
int32_t ColumnX(int32_t Column) {
  return 24 * Column + (Column <= 4 ? 8 : 14);
}

bool IsLead(char C) {
  return GlyphRaster::IsLeadByte(static_cast<uint8_t>(C));
}

} // namespace

// ---- the name line ----

void TVekNameViewWindow::Build() {
  Setup(96, 40, 192, 32, false);
  ItemLeft = 48;
  ItemTop = 8;
  ItemWidth = 12;
  CursorHeight = 16;
  ItemCount = 1;
  NameText.clear();
  SetCursorVisible(true);
}

void TVekNameViewWindow::Refresh() {
  TVekWindow::Refresh();
  for (int32_t I = 0; I < 6; ++I) {
    const size_t At = static_cast<size_t>(2 * I);
    const std::string_view Cell = NameText.size() >= At + 2 ? std::string_view(NameText).substr(At, 2)
                                                            : std::string_view(NamePlaceholder);
    DrawText(48 + 16 * I, 8, Cell, 0, true);
  }
  // The cursor shows on its new cell at the next update.
  BlinkCounter = 0;
}

void TVekNameViewWindow::SetName(std::string_view Text) {
  NameText = std::string(Text);
  for (int32_t I = 0; I < 6; ++I) {
    const size_t At = static_cast<size_t>(2 * I);
    if (NameText.size() >= At + 2 && !IsLead(NameText[At])) {
      NameText.resize(At);
      break;
    }
  }
  // A name keeps whole double-byte characters only, six at most, so the
  // cursor never leaves the line and every cell holds one character.
  if (NameText.size() > static_cast<size_t>(NameLimit))
    NameText.resize(NameLimit);
  if (NameText.size() % 2 != 0)
    NameText.pop_back();
  ItemLeft = static_cast<int32_t>(NameText.size() / 2) * 16 + 48;
  Refresh();
}

// ---- the character grid ----

void TVekNameInputWindow::Build(int32_t APage) {
  Setup(32, 72, 256, 160, false);
  SetActive(true);
  ItemLeft = 8;
  ItemTop = 8;
  ItemWidth = 12;
  CursorHeight = 16;
  ItemCount = 1;
  CursorColumn = 0;
  CursorRow = 0;
  Page = APage;
  Refresh();
}

void TVekNameInputWindow::Refresh() {
  TVekWindow::Refresh();
  for (int32_t R = 0; R < NameLetterRows; ++R)
    for (int32_t C = 0; C < NameLetterColumns; ++C) {
      const std::string_view Cell = NameLetter(Page, R, C);
      if (!Cell.empty())
        DrawText(ColumnX(C), 16 * R + 8, Cell, 0, true);
    }
}

void TVekNameInputWindow::MoveTo(int32_t Column, int32_t Row) {
  CursorColumn = Column;
  CursorRow = Row;
  // The cell at the old place is drawn again without the cursor.
  const int32_t Kept = Index;
  Index = -1;
  DrawCell(Kept, false);
  ItemLeft = ColumnX(Column);
  ItemTop = 16 * Row + 8;
  const std::string_view Cell = NameLetter(Page, Row, Column);
  ItemWidth = !Cell.empty() && Cell[0] == '<' ? 36 : 12;
  Index = 0;
  BlinkCounter = 0;
  DrawCell(0, false);
}

void TVekNameInputWindow::SetPage(int32_t APage) {
  Page = APage;
  Refresh();
}

void TVekNameInputWindow::Update() {
  TVekWindow::Update();
  if (!Active)
    return;
  const uint32_t Keys = InputRepeated();
  int32_t Row = CursorRow, Column = CursorColumn;
  if (Keys & DownBit)
    Row = (Row + 1) % NameLetterRows;
  if (Keys & UpBit)
    Row = (Row + NameLetterRows - 1) % NameLetterRows;
  const int32_t Step = ((Keys & RightBit) ? 1 : 0) - ((Keys & LeftBit) ? 1 : 0);
  Column = (Column + Step + NameLetterColumns) % NameLetterColumns;
  // An empty cell is passed over in the direction pressed, else to the left.
  if (NameLetter(Page, Row, Column).empty())
    Column = (Column + Step + NameLetterColumns) % NameLetterColumns;
  if (NameLetter(Page, Row, Column).empty())
    Column = (Column + NameLetterColumns - 1) % NameLetterColumns;
  if (Row == CursorRow && Column == CursorColumn)
    return;
  ShellContext()->PlayCursorSound();
  MoveTo(Column, Row);
}

// ---- the scene ----

TVekNameScene::TVekNameScene() {
  FaceSheet.SetSize(FaceCellSize, FaceCellSize);
  FaceSheet.Transparent = true;
  Reset();
}

TVekNameScene::~TVekNameScene() = default;

void TVekNameScene::Reset() {
  TVekScene::Reset();
  Shown = false;
  FaceWindow.Hide();
  NameViewWindow.Hide();
  NameInputWindow.Hide();
  FaceSheet.Clear();
  HeroId = 0;
  LetterPage = 0;
  ShowCurrentName = 0;
}

void TVekNameScene::Build() {
  // A hero that does not exist raises the hero table's error.
  TVekgPlayerItem &H = *VekgPlayer->GetById(HeroId);
  if (!H.GetFaceName().empty())
    LoadFaceCell(FaceSheet, H.GetFaceName(), H.GetFaceIndex(), false);
  ScreenBoard().Clear();
  PresentScreen();
  Shown = true;
  // Only the two pages exist; any other first page shows the first.
  if (LetterPage != 0 && LetterPage != 1)
    LetterPage = 0;
  FaceWindow.Setup(32, 8, 64, 64, false);
  NameViewWindow.Build();
  NameInputWindow.Build(LetterPage);
  NameViewWindow.SetName(ShowCurrentName ? H.GetName() : std::string());
  FadeIn(20);
}

void TVekNameScene::Leave() {
  FadeOut(20);
  ScreenBoard().Clear();
  PresentScreen();
  Reset();
  CurrentSceneNumber() = SceneMap;
}

void TVekNameScene::Update() {
  if (!Shown)
    Build();
  FaceWindow.Update();
  NameViewWindow.Update();
  NameInputWindow.Update();
  TVekNameInputWindow &Grid = NameInputWindow;
  std::string &Name = NameViewWindow.NameText;
  const uint32_t Keys = Pressed();
  if (Keys & DecisionBit) {
    if (Grid.CursorColumn == 8 && Grid.CursorRow == 8) {
      Decision();
      TVekgPlayerItem &H = *VekgPlayer->GetById(HeroId);
      if (Name.empty()) {
        NameViewWindow.SetName(H.GetName());
        return;
      }
      H.SetName(Name);
      Leave();
      return;
    }
    if (Grid.CursorColumn == 6 && Grid.CursorRow == 8) {
      Decision();
      LetterPage = 1 - LetterPage;
      Grid.SetPage(LetterPage);
      return;
    }
    if (Name.size() > static_cast<size_t>(NameLimit - 2)) {
      Buzzer();
      return;
    }
    Decision();
    NameViewWindow.SetName(Name + std::string(Grid.CurrentCell()));
    if (Name.size() == static_cast<size_t>(NameLimit))
      Grid.MoveTo(8, 8);
    return;
  }
  if (Keys & CancelBit) {
    menu::Cancel();
    if (Name.size() >= 2)
      NameViewWindow.SetName(std::string_view(Name).substr(0, Name.size() - 2));
  }
}

void TVekNameScene::Draw() {
  if (!Shown)
    return;
  TNimbraBoard &Screen = ScreenBoard();
  TVekSystemGraphic *Graphic = ShellContext()->SystemGraphic();
  Screen.FillRect(Rect(0, 0, Screen.Width(), Screen.Height()), Graphic ? Graphic->GetBackColor() : 0);
  FaceWindow.Draw();
  NameViewWindow.Draw();
  NameInputWindow.Draw();
  DrawFaceSheet(FaceSheet, 40, 16);
}

} // namespace fbw
