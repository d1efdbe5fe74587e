// The battle status window (see the header). Its rows are plain text
// written into Contents; Draw lays the time gauges (and in layout 2 the
// faces and the HP and SP gauges) over the screen board around the window.
#include "shell/VekBattleStatusWindow.h"

#include <cstdio>

#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "data/VD_Vocabulary.h"
#include "shell/DisplayAccess.h"
#include "shell/GameMain.h"
#include "shell/ShellContext.h"
#include "media/MultiInput.h"
#include "scenes/VS_Battle.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"

namespace fbw {

namespace {

// Update handles the cursor flash and the cancel key, then drives the scene's gauges and command
// opening, but only for the scene's own status window. Draw reads the heroes afresh: layouts 0 and
// 1 rebuild the text rows every eighth frame and combine them with time gauges, while layout 2
// paints faces, gauges and numbers straight onto the screen board. Both work by party index, and
// Member may return null, so a missing hero is skipped. The constants here are masks for the input
// words.
constexpr uint32_t DownBit = 1, UpBit = 8, CancelBit = 32;

int32_t BattleLayout() { return DbBattle ? DbBattle->Layout : 0; }
bool SmallBattleRows() { return DbBattle && DbBattle->WindowSize == 1; }
int32_t PartySize() { return VekgPartyInfo ? VekgPartyInfo->GetMemberCount() : 0; }
TVekgPlayerItem *Member(int32_t I) { return VekgPartyInfo ? VekgPartyInfo->GetMember(I) : nullptr; }
// Missing members are passed over, so an empty party counts as incapacitated and Update then stops
// early.
bool PartyIncapacitated() {
  for (int32_t I = 0; I < PartySize(); ++I)
    if (const TVekgPlayerItem *H = Member(I); H && !H->IsIncapacitated())
      return false;
  return true;
}
// The static empty string gives the returned reference something that outlives the call when there
// is no vocabulary.
const std::string &Term(int32_t Id) {
  static const std::string None;
  return DbVocabulary ? DbVocabulary->Term(Id) : None;
}
TVekSystemGraphic *Graphic() {
  TShellContext *Context = ShellContext();
  return Context ? Context->SystemGraphic() : nullptr;
}

} // namespace

void TVekBattleStatusWindow::Setup() {
  const bool Small = SmallBattleRows();
  const int32_t Left = BattleLayout() == 0 ? 104 : 76;
  TVekWindow::Setup(Left, Small ? 172 : 160, BattleLayout() == 0 ? 216 : 244, Small ? 68 : 80, false);
  // DrawRows places its text with these two values, so they are set before it runs. In small rows
  // the fourth hero stands at 2 + 3 * 15 = 47.
  if (Small)
    TextTop = 2, TextLineHeight = 15;
  DrawRows();
  VisibleRows = ItemCount = PartySize();
}

void TVekBattleStatusWindow::DrawRows() {
  const bool Full = BattleLayout() != 0;
  char Text[16];
  for (int32_t I = 0; I < PartySize(); ++I) {
    const TVekgPlayerItem *H = Member(I);
    if (!H)
      continue;
    const int32_t Y = TextTop + I * TextLineHeight;
    DrawText(8, Y, H->GetName(), 0, true);
    DrawText(84, Y, H->StrongestConditionName(), TSystemColor(H->StrongestConditionColour()), true);
    // Both branches print this HP text, so it is made before the split; the full layout prints it
    // before reusing the buffer for maximum HP and then SP.
    std::snprintf(Text, sizeof Text, "%4d", H->Hp);
    if (Full) {
      DrawText(140, Y, Term(TVekVocabulary::tmHpShort), 1, true);
      DrawText(206, Y, Term(TVekVocabulary::tmSpShort), 1, true);
      DrawText(152, Y, Text, TSystemColor(H->HpColour()), true);
      std::snprintf(Text, sizeof Text, "/%4d", H->MaxHp());
      DrawText(176, Y, Text, 0, true);
      std::snprintf(Text, sizeof Text, "%3d", H->Sp);
      DrawText(218, Y, Text, TSystemColor(H->SpColour()), true);
    } else {
      DrawText(140, Y, Text, TSystemColor(H->HpColour()), true);
    }
  }
}

// The ready queue is read from its front and the first negative entry ends it. Queued heroes who
// are dead or wait for the player are passed over, so the result can come from behind them.
int32_t TVekBattleStatusWindow::FirstAutomaticReadyHero() const {
  if (!VekBattleScene)
    return -1;
  for (int32_t Slot = 0; Slot < 4; ++Slot) {
    const int32_t I = VekBattleScene->GetReadyHero(Slot);
    if (I < 0)
      break;
    const TVekgPlayerItem *H = Member(I);
    if (H && H->IsAlive() && (H->AutoActs || H->AttacksEnemiesAtRandom() || H->AttacksAlliesAtRandom()))
      return I;
  }
  return -1;
}

void TVekBattleStatusWindow::UpdateCustomInput() {
  // Only heroes whose gauge is full can be picked; with none the cursor stays.
  const uint32_t Keys = InputRepeated();
  const int32_t N = PartySize();
  auto Step = [&](int32_t Direction) {
    for (int32_t K = 1; K <= N; ++K) {
      // The added N keeps the remainder from going negative: from index 0 upwards with N = 4, (-1
      // % 4 + 4) % 4 = 3. K runs up to N, so the last hero tried is the current one.
      const int32_t I = ((Index + Direction * K) % N + N) % N;
      if (const TVekgPlayerItem *H = Member(I); H && H->Gauge >= GaugeFull) {
        Index = I;
        return;
      }
    }
  };
  if (N <= 0)
    return;
  if (Keys & DownBit)
    Step(1);
  if (Keys & UpBit)
    Step(-1);
}

void TVekBattleStatusWindow::Update() {
  TVekWindow::Update();
  TVekBattleScene *Scene = VekBattleScene;
  if (!Scene || Scene->EndMode != emRunning || PartyIncapacitated())
    return;
  const int32_t Layout = BattleLayout();
  if (Layout != 0 && CursorVisible && Active) {
    // The flash comes at once when the cursor moves and repeats every 30 frames while it rests.
    // Resetting FlashedIndex to -1 below makes the hero flash again as soon as the cursor returns,
    // even on the same index.
    if (Index != FlashedIndex || FrameCounter % 30 == 0)
      if (TVekgPlayerItem *H = Member(Index))
        H->StartFlash(31, 31, 31, 24, 16);
    FlashedIndex = Index;
  } else {
    FlashedIndex = -1;
  }
  // The ally target window only picks a hero: the gauges fill once a frame,
  // through the scene's own status window.
  if (this != Scene->StatusWindow.get())
    return;
  // A running battle script, or a window that is not ready, holds the gauges and the cancel key.
  if ((VekgBattleScripter && VekgBattleScripter->IsRunning()) || !IsReady())
    return;
  if (Layout != 0 && Scene->State == bsGauges && GameInput && (GameInput->Pressed & CancelBit)) {
    CancelRequest = true;
    SetCursorVisible(false);
  }
  // A pending cancel holds the gauges in every state but bsPartyCommand. This function sets
  // CancelRequest and does not clear it.
  if (Scene->State != bsPartyCommand && CancelRequest)
    return;
  Scene->UpdateGauges();
  Scene->UpdateCommandOpening();
}

void TVekBattleStatusWindow::Draw() {
  if (!IsVisible())
    return;
  const int32_t Layout = BattleLayout();
  const int32_t N = PartySize();
  if (Layout != 2 && FrameCounter % 8 == 0) {
    // The rows follow HP, SP and conditions as they change.
    if (ItemCount < N)
      ItemCount = N;
    if (VisibleRows < N)
      VisibleRows = N;
    // Background and Contents are reset before the rows are written, so a condition name that has
    // become shorter or has gone leaves nothing behind. The cells come last because they need the
    // new rows.
    Surface.CopyRect(0, 0, Background, Background.BoundsRect());
    Contents.FillRect(Contents.BoundsRect(), 0);
    DrawRows();
    for (int32_t Cell = 0; Cell < VisibleRows; ++Cell)
      DrawCell(TopRow + Cell, TopRow + Cell == Index);
  }
  TNimbraBoard &Board = ScreenBoard();
  TVekSystemGraphic *G = Graphic();
  const bool Small = SmallBattleRows();
  const int32_t D = Small ? 15 : 16, E = Small ? 2 : 8;
  TShellContext *Context = ShellContext();
  const bool Translucent = Context && Context->TranslucentWindows();
  auto TimeGauge = [&](int32_t I) {
    const TVekgPlayerItem *H = Member(I);
    // Whole-number division turns the gauge into the length handed to the drawing calls: 150000
    // gives 12, the half being dropped.
    return H ? H->Gauge / 12000 : 0;
  };
  if (Layout != 2) {
    if (ScrollOffset != 0)
      ComposeContents();
    // The squash is taken from both top and bottom, so the window stays centred: a height of 80
    // with S = 30 leaves 20 pixels in the middle.
    const int32_t S = SquashHeight();
    const TRect Dest = Rect(X, Y + S, X + Width, Y + Height - S);
    if (Style == 0)
      Board.StretchDraw(Dest, TranslucentBack, TranslucentBack.BoundsRect());
    // Order decides what covers what. Translucent layout 1 paints its gauges before the window
    // surface, so they lie beneath it; the other cases paint them after the surface and so on top.
    if (G && Layout == 1 && Translucent)
      for (int32_t I = 0; I < N; ++I)
        G->DrawGauge(Board, X + 212, Y + E + D * I, TimeGauge(I), 2);
    Board.StretchDraw(Dest, Surface, Surface.BoundsRect());
    if (G)
      for (int32_t I = 0; I < N; ++I) {
        if (Layout == 0)
          G->DrawGauge(Board, X + 176, Y + E + D * I, TimeGauge(I), 2);
        else if (!Translucent)
          G->DrawGaugeStrip(Board, X + 212, Y + E + D * I, TimeGauge(I), 2);
      }
  } else if (G) {
    for (int32_t I = 0; I < N; ++I) {
      const TVekgPlayerItem *H = Member(I);
      if (!H)
        continue;
      const int32_t PX = X + 80 * I, PY = Y + E + D;
      // VekgPartyInfo needs no test here, since Member returned a hero and does so only when the
      // party exists.
      VekgPartyInfo->DrawFace(I, PX, PY);
      const int32_t MaxHp = H->MaxHp(), MaxSp = H->MaxSp();
      // The bar has 25 steps: 250 of 999 HP gives 6250 / 999 = 6. The product is taken in 64 bits
      // so that large HP cannot overflow it, and a maximum of 0 gives an empty bar instead of a
      // division by zero.
      G->DrawGauge(Board, PX + 48, PY, MaxHp > 0 ? int32_t(int64_t(H->Hp) * 25 / MaxHp) : 0, 0);
      // Each further digit moves the start 8 pixels left, which keeps the last digit at 64: 345
      // starts at 48, 1200 at 40.
      const int32_t HpX = H->Hp >= 1000 ? 40 : H->Hp >= 100 ? 48 : H->Hp >= 10 ? 56 : 64;
      G->DrawNumber(Board, PX + HpX, PY, H->Hp);
      G->DrawGauge(Board, PX + 48, PY + D, MaxSp > 0 ? int32_t(int64_t(H->Sp) * 25 / MaxSp) : 0, 1);
      const int32_t SpX = H->Sp >= 100 ? 48 : H->Sp >= 10 ? 56 : 64;
      G->DrawNumber(Board, PX + SpX, PY + D, H->Sp);
      G->DrawGauge(Board, PX + 48, PY + 2 * D, TimeGauge(I), 2);
    }
  }
  // The scroll arrows blink, 20 frames shown and 20 hidden.
  if (G && (FrameCounter / 20) % 2 == 0) {
    if (TopRow > 0)
      G->DrawUpArrow(Board, X + Width / 2 - 8, Y);
    if (TopRow + VisibleRows < ItemCount)
      G->DrawDownArrow(Board, X + Width / 2 - 8, Y + Height - 8);
  }
  if (G && CursorVisible && Active)
    if (const TVekgPlayerItem *H = Member(Index))
      G->DrawActorCursor(Board, H->X, H->Y - 40, FrameCounter);
}

} // namespace fbw
