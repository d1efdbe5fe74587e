// TVekMessageWindow: the one message box of the game. It types up to four
// lines character by character, interprets the backslash control codes in
// them (colour, speed, waits, the gold window, instant typing, closing by
// itself), shows the message face and a small gold window, and ends with a
// key, a list of choices (with an optional cancel case and the inn's price
// check) or a number input. The event interpreter opens pages and fills
// the entry fields; the map scene updates and draws it every frame; the
// battle uses it as a one-line strip.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/GameWindows.h"
#include "shell/VekGoldWindow.h"
#include "world/VGD_ScripterBranch.h"

namespace fbw {

class TVekMessageWindow : public TVekWindow {
public:
  static constexpr int32_t MaxLines = 4;

  TVekMessageWindow();
  ~TVekMessageWindow() override;

  void OpenPage();
  void AddLine(std::string_view Text);
  void AddChoice(std::string_view Text);
  int32_t LineCount() const { return static_cast<int32_t>(Lines.size()); }
  void SetupBattle();
  void ShowGoldWindow();

  void Hide() override;
  void Close() override;
  void Update() override;
  void Draw() override;

  // The line as AddLine stores it: \V[n], \_ and then \N[n] replaced.
  static std::string ExpandLine(std::string_view Text);

  std::unique_ptr<TVekGoldWindow> GoldWindow;
  std::vector<std::string> Lines;
  int32_t CurrentLine = 0;
  int32_t CurrentChar = 0;
  int32_t CurrentX = 0;
  int32_t Position = 2;
  int32_t TextColor = 0;
  int32_t TextSpeed = 1;
  int32_t WaitCounter = 0;
  bool WaitingForKey = false;
  bool CloseWithoutKey = false;
  int32_t CancelChoice = 0;
  // The branch byte of the interpreter frame that asked; a byte whose frame
  // has ended since takes nothing.
  TVekgBranchTarget ChoiceTarget;
  int32_t NumberValue = 0;
  int32_t NumberDigits = 0;
  int32_t NumberVariable = 0;
  bool InnCheck = false;
  int32_t InnPrice = 0;
  bool WasOpen = false;

private:
  // The page is typed to its end.
  bool PageTyped() const { return CurrentLine >= LineCount(); }
  bool FaceOnLeft() const;
  // Types as far as this frame allows.
  void TypeText();
  void StartNumberInput();
  void UpdateChoices();
  void UpdateNumberInput();
  void ClearPageState();

  bool InstantTyping = false;
};

// The one message box, owned by the main form; nullptr while none exists.
extern TVekMessageWindow *VekMessageWindow;

} // namespace fbw
