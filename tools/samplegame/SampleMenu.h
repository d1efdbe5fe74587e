// The sample game's menu: its commands, in the order the menu lists them.
#pragma once

namespace fbw {
class TVekDataBase;
} // namespace fbw

namespace fbw::sample {

// Items, skills, equipment, status, row, order, the battle wait mode and save.
void AddSampleMenu(TVekDataBase &D);

} // namespace fbw::sample
