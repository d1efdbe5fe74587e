/*
 * Advances a battle animation by one step per call, sending the current frame's flashes and shakes
 * to the screen or to the members looked up through the callback. The caller owns the counter and
 * calls again while the answer is true.
 */
#include "battlers/VGD_SideAnimation.h"

#include "battlers/VGD_BattlerLinks.h"
#include "battlers/VGD_Unit.h"
#include "data/VD_Animation.h"
#include "shell/GR_Animation.h"

namespace fbw {

bool StepSideAnimation(TVekAnimationGraphic &G, int32_t &Frame, int32_t Target, int32_t Count,
                       const std::function<TVekgUnitItem *(int32_t)> &Member) {
  // Steps 6 and 7 both give frame 3, so flashes and shakes are issued twice.
  const int32_t F = Frame / 2;
  TVekgBattlerLinks &Links = BattlerLinks();
  const TAnimationFlash Screen = G.GetScreenFlash(F);
  if (Screen.Strength > 0)
    Links.FlashScreen(Screen.Red, Screen.Green, Screen.Blue, Screen.Strength);
  const TAnimationFlash Flash = G.GetTargetFlash(F);
  const int32_t Shake = G.GetFrameShake(F);
  auto Affect = [&](int32_t I) {
    TVekgUnitItem *U = Member(I);
    if (!U)
      return;
    // With 0 frames, the member's next UpdateFlashAndShake takes the strength to zero.
    if (Flash.Strength > 0)
      U->StartFlash(Flash.Red, Flash.Green, Flash.Blue, Flash.Strength, 0);
    if (Shake == 1)
      U->StartShake(3, 4, 30);
  };
  if (Target == -1) {
    for (int32_t I = 0; I < Count; ++I)
      Affect(I);
  } else if (Target >= 0 && Target < Count) {
    Affect(Target);
  }
  if (Shake == 2)
    Links.ShakeScreen(3, 4, 30);
  if (Frame % 2 == 1)
    G.PlayFrameSounds(F);

  ++Frame;
  // A screen animation lasts its timings; an animation without a record has no frames.
  const int32_t Frames = Target == -2 ? G.GetTimingLength() : (G.Animation ? G.Animation->FrameCount() : 0);
  return Frame < 2 * Frames;
}

} // namespace fbw
