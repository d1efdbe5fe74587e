// The title scene (see the header). Building the title is one long first
// step of blocking sequences (the logo, the fade-ins); afterwards each frame
// moves the command window's cursor and answers the decision key.
#include "scenes/VS_Title.h"

#include <algorithm>
#include <cstring>

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_System.h"
#include "data/VD_Vocabulary.h"
#include "platform/Host.h"
#include "platform/Platform.h"
#include "resources/BuiltinResources.h"
#include "shell/DisplayAccess.h"
#include "shell/GameMain.h"
#include "shell/GameParts.h"
#include "shell/ShellContext.h"
#include "world/SaveData.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

constexpr uint32_t DecisionBit = 16;
constexpr int32_t SaveSlots = 15;

// The result is a reference, so the fallback has to be a static string that outlives the call.
const std::string &Term(int32_t Id) {
  static const std::string None;
  return DbVocabulary ? DbVocabulary->Term(Id) : None;
}

// The sound is named by a pointer to its getter, which is called only after VekgSystem is known to
// exist; callers need no null test of their own.
void PlaySystemSound(const TVekSound &(TVekgSystem::*Getter)() const) {
  if (VekgSystem)
    VekgSystem->PlaySound((VekgSystem->*Getter)());
}

} // namespace

TVekTitleScene::TVekTitleScene() {
  Reset();
}

TVekTitleScene::~TVekTitleScene() = default;

// Clearing Shown makes the next Update build the title again. FirstEntry comes back true here,
// which is why Leave changes it only after calling this.
void TVekTitleScene::Reset() {
  TVekScene::Reset();
  Shown = false;
  FirstEntry = true;
  Picture.FreePixels();
  Backdrop.Forget();
  CommandWindow.Hide();
}

bool TTitleBackdrop::Holds(const TNimbraBoard &Board, TColor Back, const TNimbraSheet *Picture) const {
  // The kept Sheet pointer is compared but never followed; the sheet fields further down are read
  // through the caller's pointer, after it has matched.
  if (!Valid || Board.Width() != Width || Board.Height() != Height || Board.Brightness != Brightness ||
      Back != Color || Picture != Sheet)
    return false;
  if (!Picture)
    return true;
  // The board hands its brightness to the sheet before drawing it; while
  // both are as they were, the drawing reads the same colour table. A new
  // size counts as a change of the pixels.
  const TNimbraSheet &P = *Picture;
  return P.PixelChanges() == SheetChanges && P.Brightness == SheetBrightness && P.Opacity == Opacity &&
         P.Transparent == Transparent && P.Lut == Lut;
}

// Has to run after the drawing, not before: the sheet's brightness and colour table recorded here
// must be the ones the drawing used, or the next Holds would compare against stale values.
void TTitleBackdrop::Keep(const TNimbraBoard &Board, TColor Back, const TNimbraSheet *Picture) {
  Width = Board.Width();
  Height = Board.Height();
  Brightness = Board.Brightness;
  Color = Back;
  Sheet = Picture;
  if (Picture) {
    SheetBrightness = Picture->Brightness;
    Opacity = Picture->Opacity;
    Transparent = Picture->Transparent;
    Lut = Picture->Lut;
    SheetChanges = Picture->PixelChanges();
  }
  const size_t Size = static_cast<size_t>(Width) * static_cast<size_t>(Height);
  Pixels.assign(Board.Bits(), Board.Bits() + Size);
  Valid = true;
}

// Copies as many pixels as were kept and does not look at the board's size, so call it only after
// Holds has accepted this same board.
void TTitleBackdrop::Restore(TNimbraBoard &Board) const {
  if (!Pixels.empty())
    std::memcpy(Board.Bits(), Pixels.data(), Pixels.size() * sizeof(uint16_t));
}

void TVekTitleScene::Draw() {
  if (!Shown)
    return;
  TNimbraBoard &Screen = ScreenBoard();
  TVekSystemGraphic *Graphic = ShellContext()->SystemGraphic();
  const TColor Back = Graphic ? Graphic->GetBackColor() : 0;
  // With logo and title both hidden there is no picture, and the backdrop is the back colour
  // alone.
  const TNimbraSheet *Shows = ShowLogo || ShowTitle ? &Picture : nullptr;
  if (Backdrop.Holds(Screen, Back, Shows)) {
    Backdrop.Restore(Screen);
  } else {
    Screen.FillRect(Rect(0, 0, Screen.Width(), Screen.Height()), Back);
    if (Shows)
      Screen.Draw(0, 0, Picture, Picture.BoundsRect());
    // Kept before the command window is drawn; otherwise the window would become part of the
    // backdrop and its old cursor would be copied back each frame.
    Backdrop.Keep(Screen, Back, Shows);
  }
  CommandWindow.Draw();
}

void TVekTitleScene::Update() {
  // Build blocks until its fades are done, and this step then ends, so the decision key is first
  // looked at in the following step.
  if (!Shown) {
    Build();
    return;
  }
  CommandWindow.Update();
  if (!CommandWindow.IsReady() || !GameInput || !(GameInput->Pressed & DecisionBit))
    return;
  switch (CommandWindow.Index) {
  case 0:
    NewGame();
    break;
  case 1:
    Continue();
    break;
  case 2:
    Shutdown();
    break;
  default:
    break;
  }
}

void TVekTitleScene::ShowLogoOnce() {
  for (int I = 0; I < 10; ++I)
    RenderFrame();
  auto Logo = FindBuiltinResource("XYZ", "LOGO1");
  Picture.LoadFromXyzResource(Logo.data(), Logo.size(), true);
  FadeIn(10);
  if (GameDisplay)
    GameDisplay->ResetTiming();
  for (int I = 0; I < 20; ++I)
    RenderFrame();
  // Holds the logo for up to 60 more frames, or until the decision key is down. The whole wait
  // happens inside one Update call, so the input is sampled here by hand.
  for (int I = 0; I < 60; ++I) {
    if (GameInput) {
      GameInput->Update();
      if (GameInput->Buttons & DecisionBit)
        break;
    }
    RenderFrame();
  }
  FlushInput();
  FadeOut(10);
  // From here on Draw shows the picture only if ShowTitle is set, and a later Build skips the
  // logo.
  ShowLogo = false;
}

void TVekTitleScene::Build() {
  // Set before the blocking sequences, because Draw puts nothing on the screen while it is false.
  Shown = true;
  Picture.SetSize(320, 240);
  if (FirstEntry && ShowLogo)
    ShowLogoOnce();

  HasSave = false;
  // Looks through slots 1 to 15 and stops at the first whose header loads with a save time above
  // 0. The time is read right after each load, so it belongs to the slot just tried.
  if (VekgSaveData && VekgSaveHeader)
    for (int32_t Slot = 1; Slot <= SaveSlots; ++Slot)
      if (VekgSaveData->LoadSlotHeader(Slot) && VekgSaveHeader->SaveTime > 0) {
        HasSave = true;
        break;
      }

  // The picture is loaded also when it is hidden: a missing one still ends the game.
  Picture.LoadFromFile(FindAsset(DbSystem ? DbSystem->TitlePicture : std::string(), "Title", ImageExtensions),
                       true);
  if (ShowTitle && VekgSystem)
    VekgSystem->PlayMusic(VekgSystem->GetTitleMusic(), false);

  const std::string &NewGameTerm = Term(TVekVocabulary::tmNewGame);
  const std::string &ContinueTerm = Term(TVekVocabulary::tmContinue);
  const std::string &ShutdownTerm = Term(TVekVocabulary::tmShutdown);
  const size_t Longest = std::max({NewGameTerm.size(), ContinueTerm.size(), ShutdownTerm.size()});
  // At most 1000 letters: a damaged database cannot ask for a window of unbounded size.
  const int32_t Width = 16 + 6 * static_cast<int32_t>(std::min<size_t>(Longest, 1000));

  if (ShowTitle && FirstEntry)
    FadeIn(3);
  const int32_t X = 160 - Width / 2;
  // Under the picture the window sits low, at 148. Without it, 88 plus half the height of 64 is
  // 120, the middle of 240 lines.
  if (ShowTitle)
    CommandWindow.Setup(X, 148, Width, 64, FirstEntry);
  else
    CommandWindow.Setup(X, 88, Width, 64, false);
  CommandWindow.DrawText(8, 8, NewGameTerm, 0, true);
  // Without a save the line is only coloured differently; it can still be chosen, and Continue
  // answers with the buzzer.
  CommandWindow.DrawText(8, 24, ContinueTerm, HasSave ? 0 : 3, true);
  CommandWindow.DrawText(8, 40, ShutdownTerm, 0, true);
  CommandWindow.SetActive(true);
  // After the title has been left once, the cursor starts on continue instead of new game.
  if (!FirstEntry)
    CommandWindow.SetIndex(1);
  FadeIn(20);
}

void TVekTitleScene::Leave() {
  FadeOut(20);
  TNimbraBoard &Screen = ScreenBoard();
  Screen.Clear();
  PresentScreen();
  Reset();
  // Must follow Reset, which sets it to true; in the other order each return would count as a
  // first entry.
  FirstEntry = false;
}

void TVekTitleScene::NewGame() {
  PlaySystemSound(&TVekgSystem::GetDecisionSound);
  // The music fade starts before the screen's, so it runs on through Leave and the 48 frames after
  // it until StopMusic; 16 more silent frames precede the map.
  if (VekgSystem)
    VekgSystem->FadeOutMusic(800);
  Leave();
  for (int I = 0; I < 48; ++I)
    WaitForFrame();
  if (VekgSystem)
    VekgSystem->StopMusic();
  for (int I = 0; I < 16; ++I)
    WaitForFrame();
  CurrentSceneNumber() = SceneMap;
  if (VekgSaveData)
    VekgSaveData->NewGame();
  if (FadeInMap)
    FadeInMap();
}

void TVekTitleScene::Continue() {
  // Returns before Leave, so the title stays built and the player can choose again.
  if (!HasSave) {
    PlaySystemSound(&TVekgSystem::GetBuzzerSound);
    return;
  }
  PlaySystemSound(&TVekgSystem::GetDecisionSound);
  Leave();
  CurrentSceneNumber() = SceneSaveLoad;
  if (SetLoadMode)
    SetLoadMode();
}

void TVekTitleScene::Shutdown() {
  PlaySystemSound(&TVekgSystem::GetDecisionSound);
  if (VekgSystem)
    VekgSystem->FadeOutMusic(400);
  // The title is not torn down here: the screen fades and the host is asked to close.
  FadeOut(4);
  Platform::Current().host->PostCloseRequest();
}

} // namespace fbw
