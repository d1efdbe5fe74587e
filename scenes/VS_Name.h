// TVekNameScene: scene 4, the hero name input. The player types a name of
// up to six double-byte characters by picking them from a grid of two
// pages (NameLetterTable), with the hero's face above; the done command
// stores the name in the hero's record and the game returns to the map.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "media/NimbraSheet.h"
#include "shell/GameWindows.h"
#include "shell/VS_Base.h"

namespace fbw {

// The grid: 2 pages of 9 rows of 10 columns, read as page x 90 + row x 10
// + column. Rows 0 to 7 and columns 0 to 5 of row 8 hold one double-byte
// character each; row 8 column 6 is the page switch and column 8 the done
// command (both begin with "<"); columns 7 and 9 of row 8 are empty.
inline constexpr int32_t NameLetterPages = 2, NameLetterRows = 9, NameLetterColumns = 10;
extern const char *const NameLetterTable[NameLetterPages * NameLetterRows * NameLetterColumns];
// The cell text of a page, row and column; empty outside the grid.
std::string_view NameLetter(int32_t Page, int32_t Row, int32_t Column);

// The longest name in bytes: six double-byte characters.
inline constexpr int32_t NameLimit = 12;
// The placeholder of an empty name cell: the full-width low line.
inline constexpr const char *NamePlaceholder = "\x81\x51";

// The name line: six cells, the cursor on the first free one.
class TVekNameViewWindow : public TVekWindow {
public:
  void Build();
  void Refresh() override;
  void SetName(std::string_view Text);

  std::string NameText;
};

// The character grid with its cursor.
class TVekNameInputWindow : public TVekWindow {
public:
  void Build(int32_t APage);
  void Refresh() override;
  void Update() override;
  void MoveTo(int32_t Column, int32_t Row);
  void SetPage(int32_t APage);
  // The text of the cell under the cursor.
  std::string_view CurrentCell() const { return NameLetter(Page, CursorRow, CursorColumn); }

  int32_t CursorColumn = 0;
  int32_t CursorRow = 0;
  int32_t Page = 0;
};

class TVekNameScene : public TVekScene {
public:
  TVekNameScene();
  ~TVekNameScene() override;

  void Reset() override;
  void Draw() override;
  // The per-frame step while the scene number is 4.
  void Update();

  bool Shown = false;
  TVekWindow FaceWindow;
  TVekNameViewWindow NameViewWindow;
  TVekNameInputWindow NameInputWindow;
  TNimbraSheet FaceSheet;
  // Entry fields, filled by the name command before it writes scene number 4.
  int32_t HeroId = 0;
  int32_t LetterPage = 0;
  uint8_t ShowCurrentName = 0;

private:
  void Build();
  void Leave();
};

extern TVekNameScene *VekNameScene;

} // namespace fbw
