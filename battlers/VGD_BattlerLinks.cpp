/*
 * Gives the default answers that need the full types of other units: message lines, flashes and
 * shakes reach the global queue or screen when one exists and are dropped otherwise, while a hero
 * loads its own graphics.
 */
#include "battlers/VGD_BattlerLinks.h"

#include "battlers/VGD_Player.h"

#include "shell/VekMessagePool.h"
#include "world/SaveData.h"
#include "world/VGD_Screen.h"

namespace fbw {

void TVekgBattlerLinks::QueueMessageLine(const std::string &Line) {
  if (VekMessagePool)
    VekMessagePool->Add(Line);
}

void TVekgBattlerLinks::LoadBattlerGraphics(TVekgPlayerItem &Hero) { Hero.LoadBattlerGraphics(); }

void TVekgBattlerLinks::FlashScreen(int32_t Red, int32_t Green, int32_t Blue, int32_t Strength) {
  if (VekgScreen)
    VekgScreen->Flash(Red, Green, Blue, Strength, 0, 0);
}

void TVekgBattlerLinks::ShakeScreen(int32_t Strength, int32_t Speed, int32_t Frames) {
  if (VekgScreen)
    VekgScreen->Shake(Strength, Speed, Frames, 0);
}

} // namespace fbw
