/*
 * Stores the menu's command ids in display order; save, id 4, comes last.
 */
#include "tools/samplegame/SampleMenu.h"

#include "data/DataBaseObj.h"
#include "data/VD_System.h"

namespace fbw::sample {

void AddSampleMenu(TVekDataBase &D) {
  D.System->SetMenuCommands({1, 2, 3, 5, 6, 7, 8, 4});
}

} // namespace fbw::sample
