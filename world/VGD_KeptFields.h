// Field keeper for runtime records whose own unit is not built yet: every
// field of a saved record that the record does not bind itself is kept as
// read and written back unchanged, so a save made by a fuller version of the
// game loads and saves again without losing a byte. A record binds its own
// fields first and hands every id it left unbound to Bind.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "data/Catalog.h"

namespace fbw {

class TVekgKeptFields {
public:
  // Binds FieldId to its kept bytes: on reading any id (the bytes are kept
  // whatever their kind), on writing only the ids that were read.
  void Bind(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad);
  void Clear() { Fields.clear(); }
  bool Empty() const { return Fields.empty(); }

private:
  std::map<int32_t, std::vector<uint8_t>> Fields;
};

} // namespace fbw
