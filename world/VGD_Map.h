// The map the party stands on, at run time: save section 111. So far only
// what the runtime-state root needs: loading the party's map file, that
// file's save counter, and a record that keeps its saved fields, whose event
// list (field 11) is read only while the map file is the one the save was
// made with.
#pragma once
#include <cstdint>

#include "data/Catalog.h"
#include "world/VGD_KeptFields.h"

namespace fbw {

class TVekgMap : public TCatalogBaseItem {
public:
  static constexpr int32_t EventsField = 11;

  TVekgMap() { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  void Clear() override { Kept.Clear(); }

  // Loads the party's map file into the map object (Reset: its runtime
  // events are made anew from the file). The map file itself comes with the
  // map's own unit; until then no file is loaded.
  void LoadCurrentMap(bool Reset);
  // The save counter of the map file now loaded; 0 when none is.
  int32_t MapFileSaveCounter() const { return LoadedMapSaveCounter; }
  int32_t LoadedMapSaveCounter = 0;
  // Every map event selects its page again.
  void RefreshPages() {}

private:
  TVekgKeptFields Kept;
};

} // namespace fbw
