// Switch commands: one switch, a range, or the switch a variable names,
// turned on, off or toggled.
#include "world/VGD_CmdRange.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/SaveData.h"

namespace fbw {

namespace {

void CmdControlSwitches(TVekgBaseScripter &, TVekgScriptData &, const TVekEventScriptLine &L) {
  const int32_t Op = L.GetParam(3);
  ForEachIdInRange(L, [Op](int32_t Id) {
    const uint8_t V = VekgSystem->GetSwitch(Id);
    if (Op == 0)
      VekgSystem->SetSwitch(Id, 1);
    else if (Op == 1)
      VekgSystem->SetSwitch(Id, 0);
    else if (Op == 2)
      VekgSystem->SetSwitch(Id, V ^ 1);
  });
  TVekgBaseScripter::RefreshAll();
}

} // namespace

void InstallSwitchCommands(TCommandTable &T) { T.Install(ecControlSwitches, CmdControlSwitches); }

} // namespace fbw
