// The seams the battle scene installs while it exists: the map's battle
// entry, the battlers' calls into the battle, and the battle as the
// interpreter sees it. Each forwards to the scene.
#include "scenes/VS_Battle.h"

#include "world/VGD_ScripterLinks.h"

namespace fbw {

// placeholder: built by bcore
void TVekBattleScene::InstallLinks() {}
// placeholder: built by bcore
void TVekBattleScene::RemoveLinks() {}

} // namespace fbw
