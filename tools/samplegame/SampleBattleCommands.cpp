/*
 * Sizes the database's battle command list to five, then fills in each command's name and kind
 * from a table.
 */
#include "tools/samplegame/SampleBattleCommands.h"

#include <utility>

#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"

namespace fbw::sample {

void AddSampleBattleCommands(TVekDataBase &D) {
  const std::pair<const char *, int32_t> Commands[] = {
      {"Attack", 0}, {"Skill", 1}, {"Defend", 3}, {"Item", 4}, {"Escape", 5}};
  TVekBattle::SetCommandCount(D.Battle->Commands, 5);
  for (int32_t Id = 1; Id <= 5; ++Id) {
    TVekBattleCMDItem &C = *D.Battle->Commands.GetById(Id);
    // Ids start at 1 but the table at 0, so id 2 takes Commands[1]: "Skill", kind 1.
    C.Name = Commands[Id - 1].first;
    C.Kind = Commands[Id - 1].second;
  }
}

} // namespace fbw::sample
