// The battle scene's object, its reset, the begin-of-battle sequence, the
// backdrop and the drawing of the battle screen.
#include "scenes/VS_Battle.h"

#include <cmath>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "data/VD_Battle.h"
#include "data/VD_Ground.h"
#include "data/VD_System.h"
#include "data/VD_Vocabulary.h"
#include "media/NimbraSheet.h"
#include "shell/DisplayAccess.h"
#include "shell/GR_Animation.h"
#include "shell/GR_System.h"
#include "shell/VekBattleMessageWindow.h"
#include "shell/VekBattleMonsterWindow.h"
#include "shell/VekBattleStatusWindow.h"
#include "shell/VekCommandWindow2.h"
#include "shell/VekItemWindow.h"
#include "shell/VekMessageWindow.h"
#include "shell/VekSkillWindow.h"
#include "world/SaveData.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Panorama.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_ScripterLinks.h"
#include "world/VGD_System.h"

namespace fbw {

// Sets up a battle, plays its opening and paints its screen. BeginBattle resets the scene, loads
// the backdrop, readies the troop and the party, works out the escape chance, shows the opening
// lines and hands over to StartBattleProper. Draw paints from back to front on a cleared board:
// backdrop, battlers, animations, popups, weather, windows, then cursor and timers. SortDrawOrder
// has to run early in that pass, since the battlers, animations and popups walk the list it fills.
// Troop, terrain, backdrop name and condition must be set before BeginBattle reads them.
TVekBattleScene *VekBattleScene = nullptr;

namespace {

// Vocabulary terms of the opening lines.
constexpr int32_t TermBattleOpening = 38;
constexpr int32_t TermFirstStrike = 2;

} // namespace

TVekBattleScene::TVekBattleScene()
    : Backdrop(std::make_unique<TNimbraSheet>()), StatusWindow(std::make_unique<TVekBattleStatusWindow>()),
      PartyCommandWindow(std::make_unique<TVekWindow>()), CommandWindow(std::make_unique<TVekCommandWindow2>()),
      SkillWindow(std::make_unique<TVekSkillWindow>()), ItemWindow(std::make_unique<TVekItemWindow>()),
      AllyTargetWindow(std::make_unique<TVekBattleStatusWindow>()),
      EnemyTargetWindow(std::make_unique<TVekBattleMonsterWindow>()),
      MessageLineWindow(std::make_unique<TVekBattleMessageWindow>()),
      TerrainFrame1(std::make_unique<TVekgPanorama>()), TerrainFrame2(std::make_unique<TVekgPanorama>()) {
  StatusWindow->CustomInput = true;
  // Four heroes and the largest troop fit without growing while drawing.
  DrawOrder.reserve(16);
  InstallLinks();
  // Comes after the windows and sheets have been built, because Reset hides or clears them.
  Reset();
}

TVekBattleScene::~TVekBattleScene() { RemoveLinks(); }

void TVekBattleScene::Reset() {
  TVekScene::Reset();
  // -1 marks a slot without a hero, the same value GetReadyHero gives for a slot out of range.
  ReadyHeroes.fill(-1);
  Begun = false;
  // Written directly, not through SetState, which would refuse to leave bsEscaping and so carry an
  // escape over into the next battle.
  State = bsPartyCommand;
  Backdrop->FreePixels();
  FrameBackground = SecondFrame = false;
  StatusWindow->Hide();
  PartyCommandWindow->Hide();
  CommandWindow->Hide();
  SkillWindow->Hide();
  ItemWindow->Hide();
  AllyTargetWindow->Hide();
  EnemyTargetWindow->Hide();
  MessageLineWindow->Hide();
  StatusWindow->CancelRequest = false;
  ActorIndex = 0;
  Actor = nullptr;
  ItemTopRow = ItemIndex = EscapeChance = 0;
  ActionQueue.clear();
  EndMode = emRunning;
  EndCountdown = 0;
  PartyDown = EnemiesGone = SelectingEnemy = AutoBattle = false;
  Reflector = nullptr;
  ReflectPending = false;
  LastTargetKind = 0;
  LastTargetIndex = -1;
  LastActorId = 0;
  MonstersMayAct = true;
  HoldingCancel = false;
  if (VekgPlayer)
    VekgPlayer->ResetBattleAnimation();
  if (VekgMonster)
    VekgMonster->Reset();
  if (VekgBattleScripter)
    VekgBattleScripter->Clear();
  TerrainFrame1->Clear();
  TerrainFrame2->Clear();
}

// The chance is 150 minus the troop's agility as a percentage of the party's, held within 0 to
// 100. Troop 60 against party 80 is 75 percent, so 75; troop 5 against party 8 is 62.5, rounded to
// 62, so 88. A troop at half the party's agility or less gives 100, one at one and a half times or
// more gives 0. Raising both values to at least 1 avoids a division by zero.
int32_t TVekBattleScene::InitialEscapeChance(int32_t TroopAgility, int32_t PartyAgility) {
  const double Troop = std::max(1, TroopAgility), Party = std::max(1, PartyAgility);
  // nearbyint rounds halves to even in the default rounding mode.
  const double Percent = std::nearbyint(Troop / Party * 100.0);
  const double Chance = 150.0 - Percent;
  return Chance > 100 ? 100 : Chance < 0 ? 0 : static_cast<int32_t>(Chance);
}

// Layout 0 ignores the database's setting and keeps the windows opaque.
bool TVekBattleScene::TranslucentWindows() const {
  return DbBattle && DbBattle->TranslucentWindows && Layout() != 0;
}

// Needs the monster, player, party, vocabulary and, for a terrain id of 1 or more, terrain objects
// to exist; only the screen and system objects may be missing.
void TVekBattleScene::BeginBattle() {
  Reset();
  // Has to follow Reset, which sets it to false.
  Begun = true;
  LoadBackdrop();
  // These two conditions override a first strike that was set beforehand.
  if (Condition == bcBackAttack || Condition == bcPincer)
    FirstStrike = false;
  VekgMonster->SetupTroop(TroopId);
  TVekgPlayer::SetupBattleParty();
  VekgPartyInfo->ResetTurns();
  VekgPlayer->ResetTurnCounters();
  VekgMonster->ResetTurnCounters();
  if (VekgScreen)
    VekgScreen->Flash(0, 0, 0, 0, 0, 0);
  // Averages the agility of both sides, so it must stay below the troop and party set-up; until
  // here Reset has left the chance at 0.
  EscapeChance = InitialEscapeChance(VekgMonster->AverageAgility(), VekgPartyInfo->AverageAgility());
  ShowScreen(VekgSystem ? VekgSystem->GetBattleStartShowTransition() : 0);
  const std::string &Opening = DbVocabulary->Term(TermBattleOpening);
  if (!Opening.empty())
    ShowLine(Opening, 10, 80);
  // Three cases announce the first strike: initiative, surround, and a normal battle with
  // FirstStrike set. A normal battle without it goes on at once.
  if (Condition == bcInitiative || Condition == bcSurround || (Condition == bcNormal && FirstStrike)) {
    ShowLine(DbVocabulary->Term(TermFirstStrike), 30, 70);
  } else if (Condition > 0) {
    // Other conditions show no words but wait with the same 30 and 70 as the line above.
    Wait(30, 70);
  }
  MessageLineWindow->Hide();
  TVekgPlayer::UpdatePartyFacing();
  VekgMonster->UpdateFacing();
  StartBattleProper();
}

// Chooses between two kinds of background. A terrain with BackgroundKind 1 uses one or two
// scrolling frames and ignores BackdropName; otherwise the named picture is loaded. A TerrainId
// below 1 means no terrain.
void TVekBattleScene::LoadBackdrop() {
  FrameBackground = SecondFrame = false;
  const TVekGroundItem *Terrain = TerrainId >= 1 ? DbTerrains->GetById(TerrainId) : nullptr;
  if (Terrain && Terrain->BackgroundKind == 1) {
    FrameBackground = true;
    // The scroll speeds serve twice: as a flag, when not 0, and as the speed itself.
    TerrainFrame1->Setup(Terrain->FirstFramePicture, true, Terrain->FirstFrameScrollH, Terrain->FirstFrameScrollV,
                         Terrain->FirstFrameSpeedH != 0, Terrain->FirstFrameSpeedV != 0, false, false, false, false,
                         Terrain->FirstFrameSpeedH, Terrain->FirstFrameSpeedV, 320, 240);
    TerrainFrame1->LoadFrame(Terrain->FirstFramePicture);
    if (Terrain->SecondFrameEnabled) {
      SecondFrame = true;
      TerrainFrame2->Setup(Terrain->SecondFramePicture, true, Terrain->SecondFrameScrollH,
                           Terrain->SecondFrameScrollV, Terrain->SecondFrameSpeedH != 0,
                           Terrain->SecondFrameSpeedV != 0, false, false, true, false, Terrain->SecondFrameSpeedH,
                           Terrain->SecondFrameSpeedV, 320, 240);
      TerrainFrame2->LoadFrame(Terrain->SecondFramePicture);
    }
    return;
  }
  Backdrop->Transparent = true;
  Backdrop->AutoSize = true;
  // A battle without a backdrop name (a terrain given none) is fought on black.
  if (BackdropName.empty())
    return;
  Backdrop->LoadFromFile(FindAsset(BackdropName, "Backdrop", ImageExtensions), true);
}

// A slot out of range is ignored, so callers need not check it.
void TVekBattleScene::SetReadyHero(int32_t Slot, int32_t PartyIndex) {
  if (Slot >= 0 && Slot < int32_t(ReadyHeroes.size()))
    ReadyHeroes[size_t(Slot)] = PartyIndex;
}

int32_t TVekBattleScene::GetReadyHero(int32_t Slot) const {
  return Slot >= 0 && Slot < int32_t(ReadyHeroes.size()) ? ReadyHeroes[size_t(Slot)] : -1;
}

// Escaping is final: once State is bsEscaping, later changes are dropped until Reset.
void TVekBattleScene::SetState(uint8_t S) {
  if (State != bsEscaping)
    State = S;
}

int32_t TVekBattleScene::Layout() const { return DbBattle ? DbBattle->Layout : 0; }

bool TVekBattleScene::SmallRows() const { return DbBattle && DbBattle->WindowSize == 1; }

bool TVekBattleScene::AnimationRunning() const {
  return (VekgMonster && VekgMonster->AnimationRunning) || (VekgPlayer && VekgPlayer->AnimationRunning);
}

// Rebuilds the list from nothing, so battlers that vanished or moved are right in the next frame.
// Lower keys come first and are painted over by higher ones. The reserved capacity survives the
// clear.
void TVekBattleScene::SortDrawOrder() {
  DrawOrder.clear();
  if (VekgMonster)
    for (int32_t I = 0; I < VekgMonster->Count(); ++I) {
      TVekgMonsterItem *E = VekgMonster->Items(I);
      if (E->IsVisible())
        DrawOrder.push_back({I, E->DrawOrderKey(), 0, E});
    }
  if (VekgPartyInfo)
    for (int32_t I = 0; I < VekgPartyInfo->GetMemberCount(); ++I)
      if (TVekgPlayerItem *H = VekgPartyInfo->GetMember(I))
        DrawOrder.push_back({H->Id, H->BattlerFootY(), 1, H});
  // Insertion sort: a dozen records, no allocation; equal keys draw the higher index first.
  auto Before = [](const TOrder &A, const TOrder &B) { return A.Key < B.Key || (A.Key == B.Key && A.Index > B.Index); };
  // Keys 120, 90, 120 at indexes 0, 1, 2 end up in the index order 1, 2, 0.
  for (size_t I = 1; I < DrawOrder.size(); ++I) {
    // A copy, since the shifting below overwrites this slot.
    const TOrder Item = DrawOrder[I];
    size_t J = I;
    for (; J > 0 && Before(Item, DrawOrder[J - 1]); --J)
      DrawOrder[J] = DrawOrder[J - 1];
    DrawOrder[J] = Item;
  }
}

// Draws one side's running animation. Target -1 aims at the whole side, 0 or more at one battler,
// and anything lower draws nothing.
void TVekBattleScene::DrawSideAnimation(TNimbraBoard &Board, TVekAnimationGraphic &Graphic, bool Running,
                                        int32_t AnimationId, int32_t Target, int32_t Counter, uint8_t Side) {
  if (!Running || AnimationId <= 0 || Target < -1)
    return;
  const TVekAnimationItem *A = DbAnimations->GetById(AnimationId);
  // A frame lasts two counts: counters 6 and 7 both give frame 3.
  const int32_t Frame = Counter / 2;
  // Scope 1 is drawn once at a fixed place on the screen, whatever the target.
  if (A->Scope == 1) {
    Graphic.DrawFrame(Board, 160, 80, Frame, A->LargeCells);
    return;
  }
  if (A->Scope != 0)
    return;
  // The party side names its target by party index, the troop side by troop index.
  const TVekgUnitItem *Aimed = nullptr;
  // A target that cannot be found leaves Aimed null, which matches no battler, so nothing is drawn
  // rather than the whole side.
  if (Target >= 0)
    Aimed = Side == 1 ? static_cast<const TVekgUnitItem *>(VekgPartyInfo ? VekgPartyInfo->GetMember(Target) : nullptr)
                      : (VekgMonster && Target < VekgMonster->Count() ? VekgMonster->Items(Target) : nullptr);
  // Walking DrawOrder also leaves out invisible monsters, as they were never added to it.
  for (const TOrder &O : DrawOrder) {
    if (O.Side != Side || (Target >= 0 && O.Battler != Aimed))
      continue;
    // Side tells which type the battler really is, so it decides the cast.
    if (Side == 0)
      static_cast<TVekgMonsterItem &>(*O.Battler).DrawAnimationAt(Board, Graphic, AnimationId, Frame);
    else
      static_cast<TVekgPlayerItem &>(*O.Battler).DrawAnimationAt(Board, Graphic, AnimationId, Frame);
  }
}

void TVekBattleScene::Draw() {
  TNimbraBoard &Board = ScreenBoard();
  Board.Clear();

  int32_t TR, TG, TB, TS, FR, FG, FB, FL;
  ScreenLinks().ScreenTone(TR, TG, TB, TS, FR, FG, FB, FL);
  // The picture and both frames get the same screen tone and flash, so the tint does not depend on
  // which background is in use.
  Backdrop->ColorControl1().SetAll(TR, TG, TB, TS, FR, FG, FB, FL, true);
  TerrainFrame1->Sheet().ColorControl1().SetAll(TR, TG, TB, TS, FR, FG, FB, FL, true);
  TerrainFrame2->Sheet().ColorControl1().SetAll(TR, TG, TB, TS, FR, FG, FB, FL, true);

  const int32_t ShakeX = ScreenLinks().ShakeX(), ShakeY = ScreenLinks().ShakeY();
  if (FrameBackground) {
    // The shake wraps at the cell size and keeps its sign: a shake of 5 gives OX -5 and one of -20
    // gives 4.
    const int32_t OX = ((-16 * ShakeX) / 16) % 16, OY = ((-16 * ShakeY) / 16) % 16;
    // One more column and row than the 320 x 240 screen needs on either side, so a shifted grid
    // leaves no gap. With OX -5 the columns start at -11, with OX 5 the last one starts at 315.
    for (int32_t R = -1; R <= 15; ++R)
      for (int32_t C = -1; C <= 20; ++C) {
        const int32_t X = 16 * C - OX, Y = 16 * R - OY;
        TerrainFrame1->DrawCell(Board, X, Y, ShakeX, ShakeY);
        if (SecondFrame)
          TerrainFrame2->DrawCell(Board, X, Y, ShakeX, ShakeY);
      }
  } else if (Backdrop->Width() > 0 && Backdrop->Height() > 0) {

    // The picture moves as a whole, so a shake bares the cleared board at its edge. The width is
    // cut to 320, or to the picture's own if that is smaller.
    Board.Draw(ShakeX, ShakeY, *Backdrop, TRect{0, 0, std::min(320, Backdrop->Width()), Backdrop->Height()});
  }

  SortDrawOrder();
  for (const TOrder &O : DrawOrder) {
    if (O.Side == 0)
      static_cast<TVekgMonsterItem &>(*O.Battler).DrawBattler(Board);
    else
      static_cast<TVekgPlayerItem &>(*O.Battler).DrawBattler(Board);
  }

  // The troop side's animation, then the party side's.
  if (VekgMonster)
    DrawSideAnimation(Board, *VekgMonster->AnimationGraphic, VekgMonster->AnimationRunning, VekgMonster->AnimationId,
                      VekgMonster->AnimationTarget, VekgMonster->AnimationFrame, 0);
  if (VekgPlayer)
    DrawSideAnimation(Board, *VekgPlayer->AnimationGraphic, VekgPlayer->AnimationRunning, VekgPlayer->AnimationId,
                      VekgPlayer->AnimationTarget, VekgPlayer->AnimationFrame, 1);

  // A loop of its own after the battlers and animations, so that neither can cover a popup.
  for (const TOrder &O : DrawOrder)
    O.Battler->DrawPopup(Board, 0, ShakeY);

  ScreenLinks().DrawWeather();

  StatusWindow->Draw();
  PartyCommandWindow->Draw();
  SkillWindow->Draw();
  ItemWindow->Draw();
  AllyTargetWindow->Draw();
  EnemyTargetWindow->Draw();
  // In layout 2 the command window is left out while the status window's cursor is on a hero who
  // acts on his own.
  bool HideCommands = false;
  if (Layout() == 2 && VekgPartyInfo) {
    const TVekgPlayerItem *Under = VekgPartyInfo->GetMember(StatusWindow->Index);
    HideCommands = Under && Under->AutoActs;
  }
  if (!HideCommands)
    CommandWindow->Draw();
  // The message line gives way while the enemy being chosen has conditions to show.
  if (!(SelectingEnemy && EnemyTargetWindow->SelectedHasConditions()))
    MessageLineWindow->Draw();
  if (VekMessageWindow)
    VekMessageWindow->Draw();

  // Without a system object the pointer stays null, and the cursor, timers and frame overlay are
  // skipped.
  TVekSystemGraphic *Graphic = VekgSystem ? &VekgSystem->GetSystemGraphic() : nullptr;
  if (SelectingEnemy) {
    EnemyTargetWindow->DrawConditionStrip();
    const int32_t Selected = EnemyTargetWindow->SelectedEnemy();
    // The selection is checked against the troop before use; if it fails, PointerX and PointerY
    // keep their last values.
    if (Graphic && VekgMonster && Selected >= 0 && Selected < VekgMonster->Count()) {
      const TVekgMonsterItem &E = *VekgMonster->Items(Selected);
      // Half the sheet's width centres the cursor: X 100 with a sheet 48 wide gives 124.
      PointerX = E.X + E.Sheet->Width() / 2;
      PointerY = E.Y;
      Graphic->DrawTargetCursor(Board, PointerX, PointerY, EnemyTargetWindow->FrameCounter);
    }
  }
  if (Graphic && VekgPartyInfo) {
    // The left edges of the two timers; each is drawn only if it is running, allowed in battle and
    // visible.
    const int32_t TimerX[2] = {4, 276};
    for (int32_t T = 0; T < 2; ++T)
      if (VekgPartyInfo->IsTimerRunning(T) && VekgPartyInfo->IsTimerInBattle(T) && VekgPartyInfo->IsTimerVisible(T))
        Graphic->DrawTimer(Board, TimerX[T], 140, VekgPartyInfo->GetTimerFrames(T));
  }
  // Painted last, so the overlay lies over everything else, windows included.
  if (Graphic && DbSystem && DbSystem->ShowFrame == 1)
    Graphic->DrawFrameOverlay(Board);
}

} // namespace fbw
