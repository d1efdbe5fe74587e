// The map scene (see the header): the frame order of the world on the map,
// the three drawing passes and the services other parts call.
#include "scenes/VS_Field.h"

#include <algorithm>

#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/GR_ChipSet.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_MapUnit.h"
#include "data/VD_System.h"
#include "media/NimbraSheet.h"
#include "media/Sonarel.h"
#include "platform/KeyState.h"
#include "platform/Platform.h"
#include "scenes/VS_Debug.h"
#include "shell/DisplayAccess.h"
#include "shell/GR_System.h"
#include "shell/GameMain.h"
#include "world/SaveData.h"
#include "world/VGD_Character.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Map.h"
#include "world/VGD_Panorama.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw {

// Runs the map one frame at a time and draws it in layers around the characters. Update steps
// events, characters, messages and screen effects in a fixed order, then carries out a waiting
// teleport and checks whether the scene number has changed. RequestTeleport only records the
// target; ExecuteTeleport does the move. The battle, inn and game over services play their own
// transitions before they return, and a changed scene number makes Update fade out and forget that
// the map was shown.
TVekFieldScene *VekFieldScene = nullptr;

namespace {

constexpr int32_t GridColumns = 22; // column -1 to 20
constexpr int32_t GridRows = 17;    // row -1 to 15
constexpr TSceneNumber SceneGameOverNumber = 7;

// Without a system object the tile counter stays at 0.
int32_t FrameCounter() {
  return VekgSystem ? VekgSystem->FrameCount : 0;
}

// Runs ahead of the common events and the character loop, so a flag set later in Update belongs to
// the current frame.
void ClearUpdatedFlags() {
  if (!VekgMap)
    return;
  for (int32_t I = 0; I < VekgMap->CharacterCount(); ++I)
    if (TVekgCharacter *C = VekgMap->CharacterAt(I))
      C->UpdatedThisFrame = false;
}

// Vehicle 3 flies; the others never do.
bool OnPartyMap(TVekgCharacter *V) {
  // False for a null vehicle or party, so callers may dereference the vehicle after this test in
  // the same condition.
  return V && VekgParty && V->MapId == VekgParty->MapId;
}

} // namespace

// Negative means A is drawn first and so lies underneath. Ties on layer and screen Y put the party
// last, on top of anyone on the same line; X decides the rest. A result of 0 leaves the order
// open, since std::sort is not stable.
int32_t CompareDrawOrder(TVekgCharacter &A, TVekgCharacter &B) {
  if (A.Layer != B.Layer)
    return A.Layer < B.Layer ? -1 : 1;
  const int32_t AY = A.ScreenY(), BY = B.ScreenY();
  if (AY != BY)
    return AY < BY ? -1 : 1;
  const bool AP = &A == VekgParty, BP = &B == VekgParty;
  if (AP != BP)
    return AP ? 1 : -1;
  const int32_t AX = A.ScreenX(), BX = B.ScreenX();
  if (AX != BX)
    return AX < BX ? -1 : 1;
  return 0;
}

TVekFieldScene::TVekFieldScene() {
  // Sized once to 22 x 17 = 374 cells; Draw indexes it as row x 22 + column and never resizes it.
  Cells.resize(static_cast<size_t>(GridColumns * GridRows));
  Below.reserve(64);
  Same.reserve(64);
  Above.reserve(64);
  Reset();
}

TVekFieldScene::~TVekFieldScene() {
  // The global is cleared only if it still points here, so destroying one scene does not unhook
  // another.
  if (VekFieldScene == this)
    VekFieldScene = nullptr;
}

void TVekFieldScene::Reset() {
  TVekScene::Reset();
  Shown = false;
  TeleportPending = false;
  PendingMapId = PendingX = PendingY = PendingFacing = 0;
}

// ---- per frame ----

void TVekFieldScene::Update() {
  // Shown is false after a Reset and after leaving for another scene, so each such return fades in
  // once.
  if (!Shown) {
    FadeIn(10);
    Shown = true;
  }
  if (MessageLinks().MessageCloseStep() > 0)
    MessageLinks().ClearMessageWasOpen();
  ClearUpdatedFlags();
  EventLinks().UpdateCommonEvents();
  if (VekgMap) {
    // The count is taken anew each time: an event may erase itself or a vehicle may leave the map.
    for (int32_t I = 0; I < VekgMap->CharacterCount(); ++I)
      if (TVekgCharacter *C = VekgMap->CharacterAt(I))
        C->Update();
  }
  MessageLinks().UpdateMessage();
  if (VekgPartyInfo)
    VekgPartyInfo->UpdateTimers();
  ScreenLinks().UpdateScreen();
  PictureLinks().UpdatePictures();
  InterpreterLinks().UpdateInterpreter();
  if (VekgPanorama)
    VekgPanorama->UpdateAutoScroll();
  // Comes after the character loop has ended, so a teleport requested there does not change the
  // map while its characters are being walked.
  ExecuteTeleport();
  if (MessageLinks().MessageCloseStep() == 7)
    ForceDraw = true;
  EventLinks().FrameEnded();
  // Anything above may have changed the scene number. F9 is looked at only when it has not, and
  // that path neither fades nor clears Shown, so coming back from the debug scene brings no
  // fade-in by itself.
  if (CurrentSceneNumber() != SceneMap) {
    FadeOut(10);
    Shown = false;
  } else if (IsTestPlay && Platform::Current().keys && Platform::Current().keys->IsKeyHeld(VK::F9)) {
    // The debug scene returns to the map, whatever troop the last battle left set up.
    if (VekDebugScene)
      VekDebugScene->Open(SceneMap);
    else
      CurrentSceneNumber() = SceneDebug;
  }
}

// ---- drawing ----

void TVekFieldScene::Draw() {
  ForceDraw = false;
  TNimbraBoard &Board = ScreenBoard();
  Board.Clear();
  if (!VekgMap || !VekMap)
    return;

  // Clearing keeps the vectors' storage, so drawing a frame seldom allocates.
  Below.clear();
  Same.clear();
  Above.clear();
  for (int32_t I = 0; I < VekgMap->EventCount(); ++I) {
    TVekgCharacter *E = VekgMap->EventAt(I);
    if (!E->IsOnScreen())
      continue;
    // A layer byte of 3 or more goes into no list: such a character is never drawn.
    if (E->Layer == 0)
      Below.push_back(E);
    else if (E->Layer == 1)
      Same.push_back(E);
    else if (E->Layer == 2)
      Above.push_back(E);
  }
  // The party joins this list whatever its Layer says, though the sort still compares that layer
  // first.
  if (VekgParty)
    Same.push_back(VekgParty);
  for (int32_t Kind = 1; Kind <= 3; ++Kind) {
    TVekgCharacter *V = VehicleLinks().Vehicle(Kind);
    // A flying vehicle 3 is held back here and drawn after every character list.
    if (OnPartyMap(V) && V->IsOnScreen() && !(Kind == 3 && V->Flying))
      Same.push_back(V);
  }
  // Strictly less than zero: std::sort needs equal elements to compare false both ways.
  auto Less = [](TVekgCharacter *A, TVekgCharacter *B) { return CompareDrawOrder(*A, *B) < 0; };
  std::sort(Below.begin(), Below.end(), Less);
  std::sort(Same.begin(), Same.end(), Less);
  std::sort(Above.begin(), Above.end(), Less);

  const int32_t ShakeX = ScreenLinks().ShakeX(), ShakeY = ScreenLinks().ShakeY();
  // Display positions count 256 to a tile and 16 to a pixel, so the shake, in pixels, is scaled by
  // 16.
  const int32_t VX = VekgMap->DisplayX - 16 * ShakeX;
  const int32_t VY = VekgMap->DisplayY - 16 * ShakeY;
  // DisplayX 600 without shake gives first column 2 and FX = 37 % 16 = 5, so the grid is drawn 5
  // pixels to the left.
  const int32_t FirstColumn = VX / 256, FirstRow = VY / 256;
  // Division truncates toward zero, so a slightly negative VX such as -48 gives column 0 and FX
  // -3. The tiles then shift right by 3, and the extra column -1 fills the gap.
  const int32_t FX = (VX / 16) % 16, FY = (VY / 16) % 16;

  const TVekChipSetItem *ChipSet = VekgMap->ChipSet;
  for (int32_t R = 0; R < GridRows; ++R)
    for (int32_t C = 0; C < GridColumns; ++C) {
      TCell &Cell = Cells[static_cast<size_t>(R * GridColumns + C)];
      const int32_t MX = FirstColumn + C - 1, MY = FirstRow + R - 1;
      Cell.Lower = VekgMap->LowerTileAt(MX, MY);
      Cell.Upper = -1;
      Cell.LowerAbove = Cell.UpperAbove = false;
      // A negative lower tile marks a cell with nothing to draw; both tile passes skip it,
      // background included.
      if (Cell.Lower < 0)
        continue;
      // Bit 0x10 moves a tile to the pass above the characters. Without a chipset entry, both
      // tiles stay below.
      Cell.LowerAbove = ChipSet && (ChipSet->GetLowerPassability(Cell.Lower) & 0x10);
      Cell.Upper = VekgMap->UpperTileAt(MX, MY);
      if (Cell.Upper >= 0)
        Cell.UpperAbove = ChipSet && (ChipSet->GetUpperPassability(Cell.Upper) & 0x10);
    }

  TVekChipSetGraphic &Chips = *VekMap->ChipSetGraphic;
  int32_t TR, TG, TB, TS, FR, FG, FB, FL;
  ScreenLinks().ScreenTone(TR, TG, TB, TS, FR, FG, FB, FL);
  // The tiles and the background get the same tone each frame, before either is drawn.
  Chips.Sheet().ColorControl1().SetAll(TR, TG, TB, TS, FR, FG, FB, FL, true);
  if (VekgPanorama)
    VekgPanorama->Sheet().ColorControl1().SetAll(TR, TG, TB, TS, FR, FG, FB, FL, true);
  const bool HasChips = Chips.HasChipSet();
  const int32_t Counter = FrameCounter();

  // Pass 1: the background behind cells that let it through, then the tiles below the characters.
  for (int32_t R = 0; R < GridRows; ++R) {
    const int32_t SY = (R - 1) * 16 - FY;
    const TCell *Row = &Cells[static_cast<size_t>(R * GridColumns)];
    for (int32_t C = 0; C < GridColumns; ++C) {
      const TCell &Cell = Row[C];
      if (Cell.Lower < 0)
        continue;
      const int32_t SX = (C - 1) * 16 - FX;
      if (VekgPanorama && (!HasChips || !Chips.IsOpaque(Cell.Lower)))
        VekgPanorama->DrawCell(Board, SX, SY, ShakeX, ShakeY);
      if (!HasChips)
        continue;
      if (!Cell.LowerAbove)
        Chips.DrawTile(Board, SX, SY, 16, Cell.Lower, Counter);
      if (Cell.Upper >= 0 && !Cell.UpperAbove)
        Chips.DrawTile(Board, SX, SY, 16, Cell.Upper, Counter);
    }
  }

  for (TVekgCharacter *C : Below)
    C->Draw(Board);
  // Pass 2: the hero's layer row band by row band, so a tile row's characters overlap in order.
  for (int32_t Band = -1; Band <= 16; ++Band) {
    const int32_t Top = Band * 16 - FY;
    for (TVekgCharacter *C : Same) {
      const int32_t SY = C->ScreenY();
      // The band excludes its top and includes its bottom, so a character belongs to one band at
      // most and is not drawn twice. With FY 5, band 3 takes screen Y 44 to 59, and 60 falls to
      // band 4.
      if (SY > Top && SY <= Top + 16)
        C->Draw(Board);
    }
  }

  // Pass 3: the tiles above the characters.
  if (HasChips)
    for (int32_t R = 0; R < GridRows; ++R) {
      const int32_t SY = (R - 1) * 16 - FY;
      const TCell *Row = &Cells[static_cast<size_t>(R * GridColumns)];
      for (int32_t C = 0; C < GridColumns; ++C) {
        const TCell &Cell = Row[C];
        if (Cell.Lower < 0)
          continue;
        const int32_t SX = (C - 1) * 16 - FX;
        // Both passes read the flags stored in Cells, so a tile is drawn in exactly one of them.
        if (Cell.LowerAbove)
          Chips.DrawTile(Board, SX, SY, 16, Cell.Lower, Counter);
        if (Cell.Upper >= 0 && Cell.UpperAbove)
          Chips.DrawTile(Board, SX, SY, 16, Cell.Upper, Counter);
      }
    }

  for (TVekgCharacter *C : Above)
    C->Draw(Board);
  // Drawn after the Above list, so a flying vehicle covers all characters and tiles.
  if (TVekgCharacter *Airship = VehicleLinks().Vehicle(3);
      OnPartyMap(Airship) && Airship->IsOnScreen() && Airship->Flying)
    Airship->Draw(Board);

  // The order sets what covers what: pictures lie over weather, the map animation over pictures
  // and the message over them all.
  ScreenLinks().DrawWeather();
  PictureLinks().DrawPictures();
  ScreenLinks().DrawMapAnimation();
  MessageLinks().DrawMessage();

  if (VekgPartyInfo && VekgSystem) {
    // The timers move down to 220 while a message occupies the top of the screen.
    const int32_t TimerY = MessageLinks().MessageVisible() && MessageLinks().MessageAtTop() ? 220 : 4;
    TVekSystemGraphic &Graphic = VekgSystem->GetSystemGraphic();
    if (VekgPartyInfo->IsTimerVisible(0))
      Graphic.DrawTimer(Board, 4, TimerY, VekgPartyInfo->GetTimerFrames(0));
    if (VekgPartyInfo->IsTimerVisible(1))
      Graphic.DrawTimer(Board, 276, TimerY, VekgPartyInfo->GetTimerFrames(1));
    if (DbSystem && DbSystem->ShowFrame == 1)
      Graphic.DrawFrameOverlay(Board);
  }
}

// ---- services ----

void TVekFieldScene::StartBattle() {
  MessageLinks().CloseMessage();
  if (VekgSystem && VekgSystem->GetTeleportEraseTransition() != 20 && VekgParty)
    VekgParty->ResetAnimation();
  // Draws the map once more after the message is told to close, before any flash or erase begins.
  RenderFrame();
  if (VekgSystem) {
    // The current music must be stored before PlayMusic replaces it.
    VekgSystem->MusicBeforeBattle().Assign(VekgSystem->CurrentMusic());
    AudioStopSounds();
    VekgSystem->PlaySound(VekgSystem->GetBattleStartSound());
    VekgSystem->PlayMusic(VekgSystem->GetBattleMusic(), false);
    VekgSystem->FaceName.clear();
    VekgSystem->RefreshFace();
  }
  // Brightness has to be read before EraseScreen changes the screen. A screen that is already
  // black gets no flash.
  const bool Black = ScreenBoard().Brightness == 0;
  BattleLinks().SetBattleScreenWasBlack(Black);
  if (!Black)
    FlashTwice();
  EraseScreen(VekgSystem ? VekgSystem->GetBattleStartEraseTransition() : 0);
  CurrentSceneNumber() = SceneBattle;
  TBattleEntry &Entry = BattleLinks().BattleEntry();
  // A condition already set by the caller is kept; only 0 lets the terrain choose one.
  if (Entry.Condition != 0)
    return;
  if (Entry.TerrainId >= 1 && DbTerrains)
    Entry.Condition = DbTerrains->GetById(Entry.TerrainId)->ChooseBattleCondition();
  else
    Entry.Condition = 0;
}

void TVekFieldScene::RestAtInn() {
  TVekMusic Music;
  // Taken before the fade and the inn music, so that the map's piece can be started again at the
  // end.
  if (VekgSystem)
    Music.Assign(VekgSystem->CurrentMusic());
  if (VekgSystem)
    VekgSystem->FadeOutMusic(800);
  MessageLinks().CloseMessage();
  if (VekgParty)
    VekgParty->ResetAnimation();
  FadeOut(3);
  if (VekgSystem)
    VekgSystem->PlayMusic(VekgSystem->GetInnMusic(), false);
  if (VekgPartyInfo)
    for (int32_t Slot = 0; Slot < VekgPartyInfo->GetMemberCount(); ++Slot)
      if (TVekgPlayerItem *Hero = VekgPartyInfo->GetMember(Slot)) {
        Hero->FullRecovery();
      }
  // Waits until the inn music stops or has looped once, but never longer than 600 frames, so a
  // long piece cannot hold the game here.
  for (int32_t Frame = 0; Frame < 600; ++Frame) {
    PresentScreen();
    WaitForFrame();
    if (!AudioIsMusicPlaying() || AudioHasMusicLooped())
      break;
  }
  if (VekgSystem)
    VekgSystem->PlayMusic(Music, false);
  FadeIn(3);
}

void TVekFieldScene::CheckGameOver() {
  // An empty party does not count as defeated; without this test the loop below would find nobody
  // alive and end the game.
  if (!VekgPartyInfo || VekgPartyInfo->GetMemberCount() == 0)
    return;
  for (int32_t Slot = 0; Slot < VekgPartyInfo->GetMemberCount(); ++Slot)
    if (TVekgPlayerItem *Hero = VekgPartyInfo->GetMember(Slot); Hero && Hero->IsAlive())
      return;
  if (CurrentSceneNumber() == SceneMap) {
    MessageLinks().CloseMessage();
    // This call blocks the normal frame loop, so it runs Update and RenderFrame itself until the
    // message has gone.
    while (MessageLinks().MessageVisible()) {
      Update();
      RenderFrame();
    }
  }
  if (VekgSystem)
    VekgSystem->PlayMusic(VekgSystem->GetGameOverMusic(), false);
  CurrentSceneNumber() = SceneGameOverNumber;
  FadeOut(3);
}

// There is one pending slot: a second request before the move replaces the first. A facing outside
// 1 to 4 leaves the direction unchanged.
void TVekFieldScene::RequestTeleport(int32_t MapId, int32_t X, int32_t Y, int32_t Facing) {
  TeleportPending = true;
  PendingMapId = MapId;
  PendingX = X;
  PendingY = Y;
  PendingFacing = Facing;
}

void TVekFieldScene::ExecuteTeleport() {
  // While the party is still leaving, the request stays pending and is tried again at the next
  // Update.
  if (!TeleportPending || !VekgParty || VekgParty->Leaving)
    return;
  MessageLinks().CloseMessage();
  // Remembered before the erase, because brightness no longer tells afterwards whether the map was
  // visible.
  const bool Visible = ScreenBoard().Brightness > 0;
  if (Visible && VekgSystem && VekgSystem->GetTeleportEraseTransition() != 20) {
    VekgParty->ResetAnimation();
    EraseScreen(VekgSystem->GetTeleportEraseTransition());
  }
  while (TeleportPending) {
    // Cleared before the move, so a teleport requested by the events run below survives and sends
    // the loop round again. A chain of teleports thus finishes before the screen is shown.
    TeleportPending = false;
    const int32_t OldMap = VekgParty->MapId;
    VekgParty->SetPosition(PendingMapId, PendingX, PendingY);
    // A move within the same map keeps its effects and pictures.
    if (PendingMapId != OldMap) {
      ScreenLinks().ClearMapEffects();
      PictureLinks().ErasePictures();
    }
    if (ScreenBoard().Brightness == 0)
      VekgParty->ResetAnimation();
    if (PendingFacing >= 1 && PendingFacing <= 4)
      VekgParty->Direction = static_cast<TDirection>(PendingFacing - 1);
    VekgParty->UpdateFacing();
    // Lets the destination's events act once before the player sees the map.
    UpdateEventsOnce();
    if (GameDisplay)
      GameDisplay->DoEvents();
  }
  // A teleport made on a black screen leaves it black; showing it is then up to someone else.
  if (Visible)
    ShowScreen(VekgSystem ? VekgSystem->GetTeleportShowTransition() : 0);
}

void TVekFieldScene::UpdateEventsOnce() {
  if (!VekgMap)
    return;
  // All flags are cleared before the common events and event updates begin. The party and the
  // vehicles are not stepped here.
  for (int32_t I = 0; I < VekgMap->EventCount(); ++I)
    VekgMap->EventAt(I)->UpdatedThisFrame = false;
  EventLinks().UpdateCommonEvents();
  for (int32_t I = 0; I < VekgMap->EventCount(); ++I)
    VekgMap->EventAt(I)->Update();
}

} // namespace fbw
