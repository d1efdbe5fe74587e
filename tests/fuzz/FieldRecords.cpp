// Terrain, attribute, state and tile-set records and their tables. The
// first byte picks the record class (and for states whether it is state 1,
// which has values of its own); the rest is its tagged form.
#include <memory>

#include "data/VD_Attrib.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_Status.h"
#include "tests/fuzz/RecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  using namespace fbw;
  if (Size == 0)
    return 0;
  const uint8_t *D = Data + 1;
  size_t N = Size - 1;
  switch (Data[0] % 9) {
  case 0:
    return fuzz::ItemRoundTrip<TVekGroundItem>(D, N);
  case 1:
    return fuzz::ItemRoundTrip<TVekAttribItem>(D, N);
  case 2:
    return fuzz::ItemRoundTrip<TVekStatusItem>(D, N);
  case 3:
    return fuzz::ItemRoundTrip<TVekStatusItem>(D, N, 2);
  case 4:
    return fuzz::ItemRoundTrip<TVekChipSetItem>(D, N);
  case 5:
    return fuzz::ListRoundTrip<TVekGround>(D, N);
  case 6:
    return fuzz::ListRoundTrip<TVekAttrib>(D, N);
  case 7:
    return fuzz::ListRoundTrip<TVekStatus>(D, N);
  default:
    return fuzz::ListRoundTrip<TVekChipSet>(D, N);
  }
}
