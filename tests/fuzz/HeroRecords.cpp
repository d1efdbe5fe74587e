// Hero and class records with their learning lists, and the hero and class
// tables. The first byte picks the record class; the rest is its tagged form.
#include <memory>

#include "data/VD_Job.h"
#include "data/VD_Player.h"
#include "tests/fuzz/RecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  using namespace fbw;
  if (Size == 0)
    return 0;
  const uint8_t *D = Data + 1;
  size_t N = Size - 1;
  switch (Data[0] % 5) {
  case 0:
    return fuzz::ItemRoundTrip<TVekPlayerItem>(D, N);
  case 1:
    return fuzz::ItemRoundTrip<TVekJobItem>(D, N);
  case 2:
    return fuzz::ListRoundTrip<TVekPlayerLearning>(D, N);
  case 3:
    return fuzz::ListRoundTrip<TVekPlayer>(D, N);
  default:
    return fuzz::ListRoundTrip<TVekJob>(D, N);
  }
}
