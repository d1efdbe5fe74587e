#include "world/VGD_Map.h"

#include "world/SaveData.h"
#include "world/VGD_Party.h"

namespace fbw {

void TVekgMap::GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) {
  // Saved events of another edit of the map file are skipped: the events stay
  // as the map file made them.
  if (ForLoad && FieldId == EventsField && VekgParty && !VekgParty->SavedMapIsCurrent())
    return;
  Kept.Bind(FieldId, VarData, ForLoad);
}

void TVekgMap::LoadCurrentMap(bool Reset) {
  (void)Reset;
}

} // namespace fbw
