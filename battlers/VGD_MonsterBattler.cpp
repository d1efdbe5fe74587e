// Drawing an enemy on the battle screen: its picture (or the mirrored copy)
// blinking while hit, fading out on death or self-destruction, translucent
// when the monster is, growing while it self-destructs and bobbing when it
// floats, tinted by its flash and the screen's tone.
#include <cmath>

#include "battlers/VGD_Monster.h"
#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "data/VD_Monster.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "shell/GR_Animation.h"
#include "world/VGD_FieldLinks.h"

namespace fbw {

namespace {

int32_t Low32(int64_t V) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(V))); }

} // namespace

void TVekgMonsterItem::DrawBattler(TNimbraBoard &Board) {
  if (Hp == 0 && DeathFadeTimer == 0)
    return;
  if (BlinkTimer % 10 >= 5)
    return;
  const TVekMonsterItem *M = DbMonsters ? DbMonsters->FindById(MonsterId) : nullptr;
  int32_t Opacity = 255;
  if (DeathFadeTimer > 0)
    Opacity = DeathFadeTimer * 7;
  else if (SelfDestructTimer > 0)
    Opacity = SelfDestructTimer * 12;
  if (M && M->Transparent)
    Opacity = Opacity * 160 / 255;

  int32_t TR, TG, TB, TS, FR, FG, FB, FL;
  ScreenLinks().ScreenTone(TR, TG, TB, TS, FR, FG, FB, FL);
  const int32_t Strength = static_cast<int32_t>(std::nearbyint(FlashStrength));
  for (TNimbraSheet *S : {Sheet.get(), MirroredSheet.get()}) {
    S->Opacity = Opacity;
    S->ColorControl1().SetTint(FlashRed, FlashGreen, FlashBlue, Strength, true);
    S->ColorControl2().SetAll(TR, TG, TB, TS, FR, FG, FB, FL, true);
  }

  const double Zoom = SelfDestructTimer > 0 ? (20 - SelfDestructTimer) / 20.0 + 1 : 1;
  const int32_t Bob = M && M->Flying ? static_cast<int32_t>(Sin256(static_cast<uint8_t>(PoseTimer & 255)) * 4) : 0;
  TNimbraSheet &S = Facing == 0 ? *Sheet : *MirroredSheet;
  if (S.Width() == 0 || S.Height() == 0)
    return;
  const int32_t CX = Low32(int64_t{ScreenLinks().ShakeX()} + X + ShakeOffset);
  const int32_t CY = Low32(int64_t{ScreenLinks().ShakeY()} + Y + Bob);
  Board.DrawZoom(CX, CY, S, S.BoundsRect(), S.Width() / 2, S.Height() / 2, Zoom);
}

void TVekgMonsterItem::DrawAnimationAt(TNimbraBoard &Board, TVekAnimationGraphic &Graphic, int32_t AnimationId,
                                       int32_t Frame) {
  const TVekAnimationItem *A = DbAnimations ? DbAnimations->FindById(AnimationId) : nullptr;
  if (!A)
    return;
  const int32_t Half = Sheet->Height() / 2;
  const int32_t Offset = A->Position == 0 ? -Half : A->Position == 2 ? Half : 0;
  Graphic.DrawFrame(Board, X, Low32(int64_t{Y} + Offset), Frame, A->LargeCells);
}

} // namespace fbw
