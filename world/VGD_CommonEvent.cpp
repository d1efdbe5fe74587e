#include "world/VGD_CommonEvent.h"

#include "data/DataBaseObj.h"
#include "data/VD_CmnEvent.h"
#include "world/SaveData.h"
#include "world/VGD_Party.h"

namespace fbw {

void TVekgCommonEvent::EnsureEntries() {
  int32_t N = DbCommonEvents ? DbCommonEvents->Count() : 0;
  for (int32_t Id = 1; Id <= N; ++Id)
    GetOrCreate(Id);
}

void TVekgCommonEvent::Reset() {
  Clear();
  EnsureEntries();
}

void TVekgCommonEvent::LoadFromStream(TStream &Stream) {
  Clear();
  if (VekgParty && VekgParty->SavedDatabaseIsCurrent())
    TCatalogOf::LoadFromStream(Stream);
  EnsureEntries();
}

} // namespace fbw
