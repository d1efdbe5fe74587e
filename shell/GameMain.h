// The main form: the owner of everything that lives for the whole run, its
// handlers that create, start and free the system, and the main loop that
// resets the game and then runs one step of the current scene per frame.
// Also the program entry with its start-up check for the asset package.
#pragma once
#include <memory>
#include <string>

#include "media/MultiInput.h"
#include "media/NimbraDraw.h"
#include "shell/GameParts.h"

namespace fbw {

// The display component and the input sampler (owned by the main form).
extern TNimbraDraw *GameDisplay;
extern TMultiInput *GameInput;
// From the command line: word 1 "BattleTest" (also test play) or
// "TestPlay"; word 2 "HideTitle" clears ShowTitle.
extern bool IsBattleTest;
extern bool IsTestPlay;
extern bool ShowLogo;
extern bool ShowTitle;
// The program file carries no write permission (saves go to the documents folder).
extern bool ExeReadOnly;
// The game folder's own name (its last component).
extern std::string GameFolderName;

class TFormVekGameMain {
public:
  TFormVekGameMain();
  ~TFormVekGameMain();
  TFormVekGameMain(const TFormVekGameMain &) = delete;
  TFormVekGameMain &operator=(const TFormVekGameMain &) = delete;

  void FormCreate();
  void FormShow();
  // Asked by the display's close hook; true allows the close.
  bool FormCloseQuery();
  void FormDestroy();
  // The main loop: OnMain of the display component.
  void NimbraDrawMain();
  void ResetGame();

  // Creates and shows the form, runs the message loop and frees it all;
  // the exit status: 0, or 1 when the program ended through its error box.
  int Run();

  std::string Caption = " ";

private:
  std::unique_ptr<TNimbraDraw> Display;
  std::unique_ptr<TMultiInput> Input;
};

// The program: sets GameFolder, checks for the asset package (a message
// box and exit status 0 when it is required and missing), then runs the
// main form. Returns the exit status.
int ProgramEntry();

} // namespace fbw
