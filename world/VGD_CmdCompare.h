// The comparison the branch commands make between two values, by its
// number: 0 equal, 1 greater or equal, 2 less or equal, 3 greater, 4 less,
// 5 not equal; any other number never holds.
#pragma once
#include <cstdint>

namespace fbw {

inline bool CompareByTest(int32_t A, int32_t B, int32_t Test) {
  switch (Test) {
  case 0:
    return A == B;
  case 1:
    return A >= B;
  case 2:
    return A <= B;
  case 3:
    return A > B;
  case 4:
    return A < B;
  case 5:
    return A != B;
  default:
    return false;
  }
}

} // namespace fbw
