// Removing every installed seam at once.
#include "world/VGD_FieldLinks.h"
#include "world/VGD_ScripterLinks.h"

namespace fbw {

// The slots declared in VGD_FieldLinks.h then answer from their defaults objects; the removed
// objects are not deleted, since whoever installed them owns them.
void ClearAllLinks() {
  SetInterpreterLinks(nullptr);
  SetEventLinks(nullptr);
  SetMessageLinks(nullptr);
  SetVehicleLinks(nullptr);
  SetScreenLinks(nullptr);
  SetPictureLinks(nullptr);
  SetBattleLinks(nullptr);
  SetMemberLinks(nullptr);
  SetScripterMessageLinks(nullptr);
  SetScripterBattleLinks(nullptr);
}

} // namespace fbw
