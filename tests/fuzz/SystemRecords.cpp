// The system record, music and sound references, the battle-test party,
// the terms, switch and variable names and common events. The first byte
// picks the record class; the rest is its tagged form.
#include <memory>

#include "data/VD_CmnEvent.h"
#include "data/VD_Switch.h"
#include "data/VD_System.h"
#include "data/VD_Variable.h"
#include "data/VD_Vocabulary.h"
#include "tests/fuzz/RecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace fbw;
  if (Size == 0) return 0;
  const uint8_t* D = Data + 1;
  size_t N = Size - 1;
  switch (Data[0] % 8) {
    case 0:
      return fuzz::RoundTrip(
          D, N, [] { return std::make_unique<TVekSystem>(); }, [](TVekSystem& R, TStream& S) { R.LoadFromStream(S); },
          [](TVekSystem& R, TStream& S) { R.SaveToStream(S); },
          [](TVekSystem& R) { R.SaveCounter = static_cast<int32_t>(static_cast<uint32_t>(R.SaveCounter) - 1u); });
    case 1: return fuzz::RecordRoundTrip<TVekMusic>(D, N, [] { return std::make_unique<TVekMusic>(); });
    case 2: return fuzz::RecordRoundTrip<TVekSound>(D, N, [] { return std::make_unique<TVekSound>(); });
    case 3: return fuzz::ListRoundTrip<TVekTestPlayer>(D, N);
    case 4: return fuzz::RecordRoundTrip<TVekVocabulary>(D, N, [] { return std::make_unique<TVekVocabulary>(); });
    case 5: return fuzz::ListRoundTrip<TVekSwitch>(D, N);
    case 6: return fuzz::ListRoundTrip<TVekVariable>(D, N);
    default: return fuzz::ListRoundTrip<TVekCommonEvent>(D, N);
  }
}
