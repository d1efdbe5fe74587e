// Battle animations (timings, cells, frames, the animation and its table,
// which reads into the animations it holds) and battler animation sets.
// The first byte picks the record class; the rest is its tagged form.
#include <memory>

#include "data/VD_Animation.h"
#include "data/VD_BattleMyCharacter.h"
#include "tests/fuzz/RecordRoundTrip.h"

namespace {

// The animation table as the database meets it: holding its default record.
int HeldTableRoundTrip(const uint8_t *Data, size_t Size) {
  using namespace fbw;
  return fuzz::RecordRoundTrip<TVekAnimation>(Data, Size, [] {
    auto T = std::make_unique<TVekAnimation>();
    T->SetCount(1);
    return T;
  });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  using namespace fbw;
  if (Size == 0)
    return 0;
  const uint8_t *D = Data + 1;
  size_t N = Size - 1;
  switch (Data[0] % 8) {
  case 0:
    return fuzz::ItemRoundTrip<TVekAnimationItem>(D, N);
  case 1:
    return fuzz::ListRoundTrip<TVekAnimationTiming>(D, N);
  case 2:
    return fuzz::ListRoundTrip<TVekAnimationPattern>(D, N);
  case 3:
    return HeldTableRoundTrip(D, N);
  case 4:
    return fuzz::ListRoundTrip<TVekAnimation>(D, N);
  case 5:
    return fuzz::ItemRoundTrip<TVekAnimation2Item>(D, N);
  case 6:
    return fuzz::ListRoundTrip<TVekBattleMyCharacter>(D, N);
  default:
    return fuzz::ListRoundTrip<TVekAnimation2>(D, N);
  }
}
