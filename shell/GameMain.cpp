// The main form and the program entry (see the header).
#include "shell/GameMain.h"

#include "data/AssetLookup.h"
#include "data/IniFile.h"
#include "media/Random.h"
#include "media/Sonarel.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/KeyState.h"
#include "platform/Platform.h"
#include "resources/StringTable.h"

namespace fbw {

// Takes the program from start to exit status. ProgramEntry sets the game folder and runs a form,
// which creates the display, reads the command-line words, opens sound and input, and then builds
// the parts and scenes. The display calls NimbraDrawMain back through its OnMain hook, and that
// resets the game and steps the current scene frame by frame. GameDisplay and GameInput are bare
// pointers to objects the form owns, so they are null before creation and again after teardown.
TNimbraDraw *GameDisplay = nullptr;
TMultiInput *GameInput = nullptr;
bool IsBattleTest = false;
bool IsTestPlay = false;
bool ShowLogo = true;
bool ShowTitle = true;
bool ExeReadOnly = false;
std::string GameFolderName;

namespace {

std::string Word(size_t N) {
  const auto &Args = Platform::Current().args;
  return N >= 1 && N <= Args.size() ? Args[N - 1] : std::string();
}

// The program file's path with its extension replaced by Ext.
std::string ChangeFileExt(const std::string &Path, const std::string &Ext) {
  // A dot counts only after the last slash, so a dotted folder name is left alone: /a.b/game
  // becomes /a.b/game.ini.
  size_t Slash = Path.rfind('/');
  size_t Dot = Path.rfind('.');
  if (Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash))
    return Path.substr(0, Dot) + Ext;
  return Path + Ext;
}

} // namespace

TFormVekGameMain::TFormVekGameMain() = default;

TFormVekGameMain::~TFormVekGameMain() {
  // Run has already called FormDestroy on its normal path, so FormDestroy must bear a second call.
  // Display is released only here, because Run still asks it for the error state after
  // FormDestroy.
  FormDestroy();
  if (GameDisplay == Display.get())
    GameDisplay = nullptr;
  Display.reset();
}

void TFormVekGameMain::FormCreate() {
  Platform &P = Platform::Current();
  Display = std::make_unique<TNimbraDraw>();
  GameDisplay = Display.get();
  Display->OnMain = [this] { NimbraDrawMain(); };
  Display->OnCloseQuery = [this] { return FormCloseQuery(); };
  Display->SetFrameRate(60);
  Display->SetMaxLag(20);
  Display->SetScreenZoom(true);
  Display->SetUseMovie(true);
  // The words are compared exactly, letter case included.
  IsBattleTest = Word(1) == "BattleTest";
  IsTestPlay = IsBattleTest || Word(1) == "TestPlay";
  ShowLogo = !IsTestPlay;
  ShowTitle = Word(2) != "HideTitle";
  Display->SetScreenMode(Word(3) == "Window" ? smWindow : smFullScreen);
  // By permission bits, not by a write test: root may write anything. A
  // program file that cannot be found counts as read-only.
  auto Exe = P.files->Resolve(P.programPath);
  ExeReadOnly = !Exe || P.files->IsReadOnly(*Exe);
  Display->Start();
  std::string Folder = GameFolder;
  if (!Folder.empty() && (Folder.back() == '/' || Folder.back() == '\\'))
    Folder.pop_back();
  size_t Slash = Folder.find_last_of('/');
  GameFolderName = Slash == std::string::npos ? Folder : Folder.substr(Slash + 1);
  // Without a slash rfind returns npos, and adding 1 wraps it to 0, so the whole path is taken.
  // GameFolder must bring its own trailing separator, as none is put between.
  std::string Ini = GameFolder + ChangeFileExt(P.programPath.substr(P.programPath.rfind('/') + 1), ".ini");
  Caption = ReadIniString(Ini, "FBW_RT", "GameTitle").value_or(SDefaultGameTitle);
  P.host->SetCaption(Caption);
  Display->ApplicationTitle = Caption;
}

void TFormVekGameMain::FormShow() {
  Display->Repaint();
  AudioOpen();
  AudioOpenMidi();
  AudioOpenWave();
  Randomize(Platform::Current().randomSeed);
  Input = std::make_unique<TMultiInput>();
  GameInput = Input.get();
  // Parts go first: CreateGameScenes does nothing without the database they load.
  CreateGameParts();
  CreateGameScenes();
}

bool TFormVekGameMain::FormCloseQuery() {
  for (int I = 0; I < 2; ++I) {
    Display->Board().Clear();
    Display->Present();
  }
  AudioClose();
  return true;
}

void TFormVekGameMain::FormDestroy() {
  AudioClose();
  Input.reset();
  GameInput = nullptr;
  DestroyGameParts();
  // The scenes die after the parts, so their destructors must not reach for them.
  for (auto &Scene : GameScenes)
    Scene.reset();
}

void TFormVekGameMain::ResetGame() {
  AudioStopMusic();
  AudioStopSounds();
  TNimbraBoard &Board = Display->Board();
  Board.Clear();
  Board.Brightness = 0;
  Display->Present();
  ResetGameParts();
  for (int32_t I = 0; I < SceneCount; ++I)
    if (I != SceneDebug && GameScenes[static_cast<size_t>(I)])
      GameScenes[static_cast<size_t>(I)]->Reset();
  KeyState &Keys = *Platform::Current().keys;
  // Waits for F12 to be released, then 20 more frames, a third of a second at the rate of 60 set
  // in FormCreate.
  while (Keys.IsKeyHeld(VK::F12))
    Display->WaitFrame();
  for (int I = 0; I < 20; ++I)
    Display->WaitFrame();
  if (IsBattleTest)
    StartBattleTest();
  else
    CurrentSceneNumber() = SceneTitle;
}

void TFormVekGameMain::NimbraDrawMain() {
  ResetGame();
  for (;;) {
    // A battle test ends as soon as the battle scene is left; this is the one way out of the loop
    // short of an exception.
    if (IsBattleTest && CurrentSceneNumber() != SceneBattle)
      break;
    TSceneNumber Remembered = CurrentSceneNumber();
    int32_t &Count = CurrentFrameCount();
    Count = static_cast<int32_t>(static_cast<uint32_t>(Count) + 1u); // wraps, never overflows
    GameInput->Update();
    TSceneSlot *Scene = Remembered < SceneCount ? GameScenes[Remembered].get() : nullptr;
    if (Scene)
      Scene->Update();
    // A frame in which the scene changed is neither drawn nor waited for.
    if (CurrentSceneNumber() != Remembered)
      continue;
    // With MaxLag at 20, frames with a lag of 10 or more are updated but not drawn, unless the map
    // scene insists.
    if (Display->GetLag() < Display->MaxLag() / 2 ||
        (Remembered == SceneMap && Scene && Scene->ForceDraw())) {
      if (Scene)
        Scene->Draw();
      Display->Present();
    }
    Display->WaitFrame();
  }
  Display->CloseForm();
}

int TFormVekGameMain::Run() {
  try {
    FormCreate();
  } catch (...) {
    // Without a display there is nothing to show the error with, so it goes to the caller.
    if (!Display)
      throw;
    Display->HandleException(std::current_exception());
    return 1;
  }
  // A reset raised here can be dropped, since NimbraDrawMain begins with ResetGame anyway.
  try {
    FormShow();
  } catch (const ENimbraDrawReset &) {
  } catch (...) {
    Display->HandleException(std::current_exception());
  }
  Display->Run();
  FormDestroy();
  return Display->EndedByError() ? 1 : 0;
}

int ProgramEntry() {
  Platform &P = Platform::Current();
  GameFolder = ExeFolder();
  int Status = 0;
  if (!IsFullPackage() && GetPackageFolder().empty()) {
    P.host->MessageBox(SRuntimePackageCaption, SRuntimePackageMissing, MessageIcon::None);
  } else {
    TFormVekGameMain Form;
    Status = Form.Run();
  }
  GameFolder.clear();
  return Status;
}

} // namespace fbw
