// The tagged form of a list of Count records, ids 1 to Count, each stored as
// its id and its end marker alone (every field at its initial value): the
// shortest records a file can hold, for tests of the loaders' memory bound.
#pragma once
#include <cstdint>
#include <vector>

#include "data/Ber.h"

namespace fbw::test {

inline std::vector<uint8_t> ShortRecords(int32_t Count) {
  TMemoryStream S;
  WriteBerInteger(S, Count);
  for (int32_t Id = 1; Id <= Count; ++Id) {
    WriteBerInteger(S, Id);
    S.WriteByte(0);
  }
  return S.Bytes();
}

} // namespace fbw::test
