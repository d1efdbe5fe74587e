// Fills the command table from every group that has landed: one line per
// group (its installer is declared in world/VGD_CommandTable.h).
#include "world/VGD_CommandTable.h"

namespace fbw {

void InstallCommands(TCommandTable &Table) {
  InstallFlowCommands(Table);
  InstallSwitchCommands(Table);
  InstallVariableCommands(Table);
  InstallTimerCommands(Table);
  InstallPartyCommands(Table);
  InstallConditionCommands(Table);
  InstallMessageCommands(Table);
  InstallSystemCommands(Table);
  InstallMapCommands(Table);
  InstallScreenCommands(Table);
  InstallTeleportCommands(Table);
  InstallHeroCommands(Table);
  InstallSceneCommands(Table);
  InstallMovieKeyCommands(Table);
  InstallBattleCommands(Table);
}

} // namespace fbw
