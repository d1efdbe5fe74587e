// Counted byte arrays of the database records: resizing and the cut before writing.
#include "data/VD_ByteArray.h"

#include <algorithm>

#include "data/Catalog.h"
#include "data/DataBaseObj.h"
#include "data/VD_Attrib.h"
#include "data/VD_Status.h"

namespace fbw {

void TVekByteArray::SetCount(int32_t N, uint8_t Fill) {
  if (N < 0)
    N = 0;
  // Entries beyond the old count, or beyond the bytes held, did not exist.
  size_t Held = std::min(Bytes.size(), static_cast<size_t>(Count < 0 ? 0 : Count));
  Bytes.resize(Held);
  Bytes.resize(static_cast<size_t>(N), Fill);
  Count = N;
}

void TVekByteArray::Normalise() {
  Count = static_cast<int32_t>(std::min(Bytes.size(), static_cast<size_t>(Count < 0 ? 0 : Count)));
  Bytes.resize(static_cast<size_t>(Count));
}

void TVekByteArray::Cut(uint8_t Missing, const TCatalog *Table) {
  Normalise();
  int32_t Last = Count;
  if (Table)
    Last = std::min(Last, std::max(Table->Count(), 0));
  while (Last > 0 && Bytes[static_cast<size_t>(Last) - 1] == Missing)
    --Last;
  SetCount(Last, Missing);
}

const TCatalog *DbStatesTable() {
  return DbStates;
}
const TCatalog *DbAttributesTable() {
  return DbAttributes;
}

} // namespace fbw
