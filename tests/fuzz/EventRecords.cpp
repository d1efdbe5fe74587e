// Map events with their pages, page conditions, move routes and packed
// command lists. The first byte picks the record class; the rest is its
// tagged form.
#include <memory>

#include "data/Ber.h"
#include "data/VD_Event.h"
#include "data/VD_MoveRoute.h"
#include "tests/fuzz/RecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace fbw;
  if (Size == 0) return 0;
  const uint8_t* D = Data + 1;
  size_t N = Size - 1;
  switch (Data[0] % 5) {
    case 0: return fuzz::ListRoundTrip<TVekEvent>(D, N);
    case 1: return fuzz::ItemRoundTrip<TVekEventItem>(D, N);
    case 2:
      return fuzz::ItemRoundTrip<TVekEventPageItem>(D, N);
    case 3: return fuzz::RecordRoundTrip<TVekEventCondition>(D, N, [] { return std::make_unique<TVekEventCondition>(); });
    default: {
      // A command list on its own: decode, encode, decode, encode.
      TVekEventScriptList A, B;
      TByteViewStream In(D, static_cast<int64_t>(N));
      try {
        A.ReadFrom(In);
      } catch (const fbw::Exception&) {
        return 0;
      }
      TMemoryStream S1, S2;
      A.WriteTo(S1);
      S1.SetPosition(0);
      B.ReadFrom(S1);
      B.WriteTo(S2);
      if (S1.Bytes() != S2.Bytes()) std::abort();
      return fuzz::RecordRoundTrip<TVekMoveRoute>(D, N, [] { return std::make_unique<TVekMoveRoute>(); });
    }
  }
}
