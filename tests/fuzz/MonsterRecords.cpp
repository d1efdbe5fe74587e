// Monster records with their action patterns, troops with their members,
// battle event pages and triggers, and the two tables. The first byte picks
// the record class; the rest is its tagged form.
#include <memory>

#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "tests/fuzz/RecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  using namespace fbw;
  if (Size == 0)
    return 0;
  const uint8_t *D = Data + 1;
  size_t N = Size - 1;
  switch (Data[0] % 7) {
  case 0:
    return fuzz::ItemRoundTrip<TVekMonsterItem>(D, N);
  case 1:
    return fuzz::ListRoundTrip<TVekMonsterAct>(D, N);
  case 2:
    return fuzz::ItemRoundTrip<TVekMonGroupItem>(D, N);
  case 3:
    return fuzz::ItemRoundTrip<TVekBattleEventPageItem>(D, N);
  case 4:
    return fuzz::RecordRoundTrip<TVekBattleEventTrigger>(
        D, N, [] { return std::make_unique<TVekBattleEventTrigger>(); });
  case 5:
    return fuzz::ListRoundTrip<TVekMonster>(D, N);
  default:
    return fuzz::ListRoundTrip<TVekMonGroup>(D, N);
  }
}
