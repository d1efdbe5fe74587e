#include "world/VGD_Scripter.h"

#include "world/SaveData.h"
#include "world/VGD_Party.h"

namespace fbw {

void TVekgScripter::LoadFromStream(TStream &Stream) {
  Clear();
  if (VekgParty && VekgParty->SavedMapIsCurrent())
    TVekgBaseScripter::LoadFromStream(Stream);
}

} // namespace fbw
