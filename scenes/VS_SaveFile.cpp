// The save and load scene (see the header).
#include "scenes/VS_SaveFile.h"

#include <cstdio>

#include "data/DataBaseObj.h"
#include "data/VD_Vocabulary.h"
#include "shell/DisplayAccess.h"
#include "shell/GR_System.h"
#include "shell/GameMain.h"
#include "shell/GameParts.h"
#include "shell/ShellContext.h"
#include "shell/VekHelpWindow.h"
#include "world/FaceCell.h"
#include "world/SaveData.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_System.h"

namespace fbw {

// Shows the save slots as a sliding list and saves to or loads from the one chosen. The first
// Update builds the screen and reads each slot's header; later calls move the cursor and pass a
// decision to Decide. Leave blanks the screen and clears Shown, so the next visit reads the
// headers again. Draw places the slot windows from TopSlot and SlideOffset, which Update changes
// together. SaveMode and FromMenu have to be set after Reset, which clears them, and before that
// first Update, since they select the prompt, the starting slot and the scene that follows.
TVekSaveFileScene *VekSaveFileScene = nullptr;

namespace {

// The menu's scene number.
constexpr TSceneNumber SceneMenu = 1;
constexpr uint32_t DownBit = 1, UpBit = 8, DecisionBit = 16, CancelBit = 32;
constexpr int32_t SlotHeight = 64;
// The last slot that can be first in view: slots 13 to 15 fill the list.
constexpr int32_t LastTopSlot = SaveSlotCount - 2;

const std::string &Term(int32_t Id) {
  // The empty string is static because the function returns a reference, which must outlive the
  // call when there is no vocabulary.
  static const std::string None;
  return DbVocabulary ? DbVocabulary->Term(Id) : None;
}

void PlaySystemSound(const TVekSound &(TVekgSystem::*Getter)() const) {
  if (VekgSystem)
    VekgSystem->PlaySound((VekgSystem->*Getter)());
}

uint32_t PressedKeys() {
  return GameInput ? static_cast<uint32_t>(GameInput->Pressed) : 0;
}

} // namespace

TVekSaveFileWindow::TVekSaveFileWindow() {
  for (TNimbraSheet &Face : FaceSheets) {
    Face.SetSize(FaceCellSize, FaceCellSize);
    Face.Transparent = true;
  }
}

TVekSaveFileWindow::~TVekSaveFileWindow() = default;

void TVekSaveFileWindow::Build(int32_t Slot, bool SaveMode) {
  Setup(0, 0, 320, 64, false);
  ItemCount = 1;
  // The width follows the byte length of the slot term: a term of 4 bytes gives 6 * 4 + 15 = 39.
  ItemWidth = 6 * static_cast<int32_t>(Term(TVekVocabulary::tmSlot).size()) + 15;
  SlotNumber = Slot;
  // Zeroed before the read, so a slot that fails to load does not keep the time of an earlier
  // build.
  TimeStamp = 0;
  // A slot whose header cannot be read shows as empty.
  const bool Read = VekgSaveData && VekgSaveHeader && VekgSaveData->LoadSlotHeader(Slot);
  if (Read)
    TimeStamp = VekgSaveHeader->SaveTime;

  char Number[16];
  std::snprintf(Number, sizeof Number, "%2d", Slot);
  const std::string Title = Term(TVekVocabulary::tmSlot) + '\x01' + Number;
  // Value 3 is used only for an empty slot in load mode, the one case in which Decide refuses the
  // slot.
  DrawText(8, 8, Title, TimeStamp > 0 || SaveMode ? 0 : 3, true);

  // The windows are reused on each visit, so faces of an earlier build must go before the early
  // return for an empty slot.
  for (TNimbraSheet &Face : FaceSheets)
    Face.Clear();
  if (TimeStamp <= 0)
    return;
  // All slots share the one VekgSaveHeader. Everything the window shows has to be taken from it
  // here, before the next slot's Build loads its own header over it.
  DrawText(8, 24, VekgSaveHeader->LeaderName, 0, true);
  DrawText(8, 40, Term(TVekVocabulary::tmLevelShort), 1, true);
  std::snprintf(Number, sizeof Number, "%2d", VekgSaveHeader->LeaderLevel);
  DrawText(20, 40, Number, 0, true);
  DrawText(50, 40, Term(TVekVocabulary::tmHpShort), 1, true);
  std::snprintf(Number, sizeof Number, "%3d", VekgSaveHeader->LeaderHp);
  DrawText(62, 40, Number, 0, true);
  for (int32_t I = 0; I < 4; ++I) {
    try {
      // Faces are loaded once per build and kept in FaceSheets; Draw only paints them.
      LoadFaceCell(FaceSheets[static_cast<size_t>(I)], VekgSaveHeader->GetFaceName(I),
                   VekgSaveHeader->GetFaceIndex(I), false);
    } catch (const std::exception &) {
      // A face that cannot be loaded leaves its place empty.
      FaceSheets[static_cast<size_t>(I)].Clear();
    }
  }
}

void TVekSaveFileWindow::Draw() {
  TVekWindow::Draw();
  if (!IsVisible())
    return;
  // The faces go on top of the window, starting 96, 152, 208 and 264 pixels from its left edge.
  for (int32_t I = 0; I < 4; ++I)
    DrawFaceSheet(FaceSheets[static_cast<size_t>(I)], X + 96 + 56 * I, Y + 8);
}

TVekSaveFileScene::TVekSaveFileScene() {
  SlotWindows[0] = std::make_unique<TVekHelpWindow>();
  for (int32_t I = 1; I <= SaveSlotCount; ++I)
    SlotWindows[static_cast<size_t>(I)] = std::make_unique<TVekSaveFileWindow>();
  // Reset hides the help window through Help(), so it can run only after the windows have been
  // created.
  Reset();
}

TVekSaveFileScene::~TVekSaveFileScene() = default;

TVekHelpWindow &TVekSaveFileScene::Help() {
  // The cast holds because the constructor puts a TVekHelpWindow in element 0 and nothing here
  // replaces it.
  return static_cast<TVekHelpWindow &>(*SlotWindows[0]);
}

// N must be 1 to SaveSlotCount and is not checked. Element 0 is a window of another type, so 0
// must not be passed.
TVekSaveFileWindow &TVekSaveFileScene::Slot(int32_t N) {
  return static_cast<TVekSaveFileWindow &>(*SlotWindows[static_cast<size_t>(N)]);
}

void TVekSaveFileScene::Reset() {
  TVekScene::Reset();
  Shown = false;
  Help().Hide();
  SaveMode = 0;
  FromMenu = 0;
  TopSlot = 1;
  CurrentSlot = 1;
  ArrowClock = 0;
  SlideOffset = 0;
}

void TVekSaveFileScene::Draw() {
  if (!Shown)
    return;
  for (int32_t I = 1; I <= SaveSlotCount; ++I) {
    TVekSaveFileWindow &W = Slot(I);
    // A row is 64 pixels high and the first one starts at 40. When TopSlot goes from 1 to 2,
    // SlideOffset becomes -64, so slot 2 is placed at 0 + 40 + 64 = 104, exactly where it stood
    // before, and then slides up to 40.
    W.Y = (I - TopSlot) * SlotHeight + 40 - SlideOffset;
    W.Draw();
  }
  Help().Draw();
  TVekSystemGraphic *Graphic = ShellContext()->SystemGraphic();
  TNimbraBoard &Screen = ScreenBoard();
  const TColor Back = Graphic ? Graphic->GetBackColor() : 0;
  // The bars hide the slots sliding under the help window and below the screen.
  Screen.FillRect(Rect(0, 32, 320, 40), Back);
  Screen.FillRect(Rect(0, 232, 320, 240), Back);
  // The arrows blink: 20 counts visible, 20 hidden.
  if (Graphic && (ArrowClock / 20) % 2 == 0) {
    if (TopSlot > 1)
      Graphic->DrawUpArrow(152, 32);
    if (TopSlot < LastTopSlot)
      Graphic->DrawDownArrow(152, 232);
  }
}

void TVekSaveFileScene::Build() {
  ScreenBoard().Clear();
  PresentScreen();
  Shown = true;
  Help().Setup(0, 0, 320, 32, false);
  Help().SetText(Term(SaveMode ? TVekVocabulary::tmSavePrompt : TVekVocabulary::tmLoadPrompt));
  for (int32_t I = 1; I <= SaveSlotCount; ++I)
    Slot(I).Build(I, SaveMode != 0);
  if (SaveMode) {
    CurrentSlot = VekgSystem ? VekgSystem->LastSaveSlot : 1;
    // A damaged system state never puts the cursor outside the list.
    if (CurrentSlot < 1 || CurrentSlot > SaveSlotCount)
      CurrentSlot = 1;
  } else {
    CurrentSlot = 1;
    // Starting at 0 keeps empty slots out of the search. With equal times the lower slot wins, and
    // with no save at all the cursor stays on slot 1.
    double Newest = 0;
    for (int32_t I = 1; I <= SaveSlotCount; ++I)
      if (Slot(I).TimeStamp > Newest) {
        Newest = Slot(I).TimeStamp;
        CurrentSlot = I;
      }
  }
  // Puts the cursor on the bottom row where possible: slot 7 gives slots 5 to 7, slot 15 gives 13
  // to 15, and slots 1 to 3 keep the list at its top.
  TopSlot = std::max(1, CurrentSlot - 2);
  if (TopSlot > LastTopSlot)
    TopSlot = LastTopSlot;
  Slot(CurrentSlot).SetActive(true);
  ArrowClock = 0;
  FadeIn(20);
}

void TVekSaveFileScene::Leave() {
  // The fade comes first, while the old picture is still there; only then is the screen cleared
  // and presented empty.
  FadeOut(20);
  ScreenBoard().Clear();
  PresentScreen();
  Shown = false;
  Help().Hide();
  ArrowClock = 0;
  SlideOffset = 0;
}

void TVekSaveFileScene::Update() {
  // Build does not end the call: the same Update goes on to move the windows and read the keys.
  if (!Shown)
    Build();
  for (auto &W : SlotWindows)
    W->Update();
  ++ArrowClock;
  // Moves the offset 8 pixels towards zero from either side, so a slide of 64 takes eight updates.
  if (SlideOffset > 0)
    SlideOffset = std::max(0, SlideOffset - 8);
  else if (SlideOffset < 0)
    SlideOffset = std::min(0, SlideOffset + 8);

  // The cursor waits until the slide has ended, so offsets never add up. Decision and cancel below
  // are accepted during a slide as well.
  if (SlideOffset == 0) {
    const uint32_t Repeated = InputRepeated();
    if ((Repeated & DownBit) && CurrentSlot < SaveSlotCount) {
      ShellContext()->PlayCursorSound();
      Slot(CurrentSlot).SetCursorVisible(false);
      ++CurrentSlot;
      Slot(CurrentSlot).SetActive(true);
      // With slots 1 to 3 in view, moving to slot 4 gives 4 - 3 = 1 >= TopSlot, and the list moves
      // on by one.
      if (CurrentSlot - 3 >= TopSlot) {
        ++TopSlot;
        SlideOffset = -SlotHeight;
      }
    } else if ((Repeated & UpBit) && CurrentSlot > 1) {
      ShellContext()->PlayCursorSound();
      Slot(CurrentSlot).SetCursorVisible(false);
      --CurrentSlot;
      Slot(CurrentSlot).SetActive(true);
      if (CurrentSlot < TopSlot) {
        --TopSlot;
        SlideOffset = SlotHeight;
      }
    }
  }

  const uint32_t Pressed = PressedKeys();
  if (Pressed & DecisionBit) {
    Decide();
    return;
  }
  if (Pressed & CancelBit) {
    PlaySystemSound(&TVekgSystem::GetCancelSound);
    const bool Saving = SaveMode != 0;
    const bool Menu = FromMenu != 0;
    Leave();
    // Cancelling a save returns to the menu or the map, depending on the opener. Cancelling a load
    // goes to the title whatever FromMenu holds.
    CurrentSceneNumber() = Saving ? (Menu ? SceneMenu : SceneMap) : SceneTitle;
  }
}

void TVekSaveFileScene::Decide() {
  if (SaveMode) {
    PlaySystemSound(&TVekgSystem::GetDecisionSound);
    // The count goes up first, so the saved game holds the new count.
    if (VekgSystem) {
      // Build reads this value on the next visit in save mode to put the cursor back on the slot.
      VekgSystem->LastSaveSlot = CurrentSlot;
      ++VekgSystem->SaveCount;
    }
    if (VekgSaveData)
      VekgSaveData->SaveSlot(CurrentSlot);
    const bool Menu = FromMenu != 0;
    Leave();
    CurrentSceneNumber() = Menu ? SceneMenu : SceneMap;
    return;
  }
  // An empty slot only sounds the buzzer; the scene stays open and nothing is loaded.
  if (Slot(CurrentSlot).TimeStamp <= 0) {
    PlaySystemSound(&TVekgSystem::GetBuzzerSound);
    return;
  }
  PlaySystemSound(&TVekgSystem::GetDecisionSound);
  if (VekgSystem)
    VekgSystem->FadeOutMusic(800);
  const int32_t Chosen = CurrentSlot;
  Leave();
  // The load runs inside this one Update call. The screen is already blank, and the waits let the
  // music fade before it is stopped and the game state replaced.
  for (int I = 0; I < 48; ++I)
    WaitForFrame();
  if (VekgSystem)
    VekgSystem->StopMusic();
  for (int I = 0; I < 16; ++I)
    WaitForFrame();
  if (VekgSaveData)
    VekgSaveData->LoadSlot(Chosen);
  CurrentSceneNumber() = SceneMap;
  if (VekgSystem) {
    // CurrentMusic is read after LoadSlot, so it is the loaded game's music. Its fade-in is
    // cleared to start it without one.
    VekgSystem->CurrentMusic().FadeIn = 0;
    VekgSystem->PlayMusic(VekgSystem->CurrentMusic(), true);
  }
  if (VekgMap && VekgMap->Events)
    VekgMap->Events->RefreshAll();
  // Runs last, once the game is loaded and the map's events are refreshed.
  if (FadeInMap)
    FadeInMap();
}

} // namespace fbw
