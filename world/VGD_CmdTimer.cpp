// The timer command: set, start or stop timer 1 or timer 2.
#include "world/VGD_CommandTable.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"
#include "world/SaveData.h"

namespace fbw {

namespace {

void CmdControlTimer(TVekgBaseScripter &, TVekgScriptData &, const TVekEventScriptLine &L) {
  // Parameter 5 picks the timer: 0 is timer 1, and any other value is timer 2.
  const int32_t Which = L.GetParam(5) == 0 ? 0 : 1;
  if (VekgPartyInfo) {
    switch (L.GetParam(0)) {
    case 0:
      // With parameter 1 equal to 1, the time is read from the variable that parameter 2 names.
      VekgPartyInfo->SetTimer(Which, TVekgBaseScripter::Value(L.GetParam(1), L.GetParam(2)));
      break;
    case 1:
      VekgPartyInfo->StartTimer(Which, L.GetParam(3) != 0, L.GetParam(4) != 0);
      break;
    case 2:
      VekgPartyInfo->StopTimer(Which);
      break;
    }
  }
  // The refresh runs for every operation, even one that matched no case.
  TVekgBaseScripter::RefreshAll();
}

} // namespace

void InstallTimerCommands(TCommandTable &T) { T.Install(ecControlTimer, CmdControlTimer); }

} // namespace fbw
