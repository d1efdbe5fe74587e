// Skill and item records with their per-hero battler data, the battle
// settings with their commands, and the skill and item tables. The first
// byte picks the record class; the rest is its tagged form.
#include <memory>

#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "data/VD_Skill.h"
#include "tests/fuzz/RecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  using namespace fbw;
  if (Size == 0)
    return 0;
  const uint8_t *D = Data + 1;
  size_t N = Size - 1;
  switch (Data[0] % 7) {
  case 0:
    return fuzz::ItemRoundTrip<TVekSkillItem>(D, N);
  case 1:
    return fuzz::ItemRoundTrip<TVekItemItem>(D, N);
  case 2:
    return fuzz::ListRoundTrip<TVekCBAData>(D, N);
  case 3:
    return fuzz::RecordRoundTrip<TVekBattle>(D, N, [] { return std::make_unique<TVekBattle>(); });
  case 4:
    return fuzz::ListRoundTrip<TVekBattleCMD>(D, N);
  case 5:
    return fuzz::ListRoundTrip<TVekSkill>(D, N);
  default:
    return fuzz::ListRoundTrip<TVekItem>(D, N);
  }
}
