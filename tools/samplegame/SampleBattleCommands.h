// The sample game's battle commands: the list the heroes' command windows show.
#pragma once

namespace fbw {
class TVekDataBase;
} // namespace fbw

namespace fbw::sample {

// 1 Attack, 2 Skill, 3 Defend, 4 Item, 5 Escape.
void AddSampleBattleCommands(TVekDataBase &D);

} // namespace fbw::sample
