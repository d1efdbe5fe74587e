// A counted array of bytes indexed by a 1-based id, the shape of every
// per-id table inside a database record: rank arrays of heroes, classes and
// monsters (one rank per state or attribute), the state and attribute lists
// of skills and items, the per-hero and per-class usability of items and the
// terrain flags of troops. The record binds Count as an integer field and
// Bytes as a growable block of Count bytes.
//
// A stored count and a stored block may disagree; an entry exists only when
// its index is below the count and inside the bytes held, and every other
// entry answers the array's own missing value.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fbw {

class TCatalog;

struct TVekByteArray {
  int32_t Count = 0;
  std::vector<uint8_t> Bytes;

  // The entry of a 1-based id, or Missing when there is none.
  int32_t Get(int32_t Id, int32_t Missing) const {
    if (Id < 1 || Id > Count || static_cast<size_t>(Id) > Bytes.size())
      return Missing;
    return Bytes[static_cast<size_t>(Id) - 1];
  }
  // Changes an existing entry; ids outside the array change nothing.
  void Set(int32_t Id, uint8_t Value) {
    if (Id < 1 || Id > Count || static_cast<size_t>(Id) > Bytes.size())
      return;
    Bytes[static_cast<size_t>(Id) - 1] = Value;
  }
  // N entries; entries that did not exist become Fill. A negative N empties.
  void SetCount(int32_t N, uint8_t Fill);
  void Reset() {
    Count = 0;
    Bytes.clear();
    Bytes.shrink_to_fit();
  }
  // Makes the count and the bytes agree before writing, so the writer never
  // reaches past the bytes held: a count beyond them is lowered to them
  // (the entries cut off were missing anyway), a negative count becomes 0.
  void Normalise();
  // Cuts the array to at most the records of Table (no limit without a
  // table), then after its last entry other than Missing, so only entries
  // that mean something are written.
  void Cut(uint8_t Missing, const TCatalog *Table);
  // The bytes the writer writes: Count entries of one byte.
  int32_t WrittenSize() const { return Count < 0 ? 0 : Count; }
};

// The state and attribute tables of the database being read or written:
// their record counts bound the rank and flag arrays that records write.
// Nil while no database exists (the arrays are then cut by their values only).
const TCatalog *DbStatesTable();
const TCatalog *DbAttributesTable();

} // namespace fbw
