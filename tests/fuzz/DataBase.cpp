// The whole database file: header, sections, every table built so far.
#include <memory>

#include "data/DataBaseObj.h"
#include "data/VD_System.h"
#include "tests/fuzz/RecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace fbw;
  return fuzz::RoundTrip(
      Data, Size, [] { return std::make_unique<TVekDataBase>(); },
      [](TVekDataBase& D, TStream& S) { D.LoadFromStream(S); },
      [](TVekDataBase& D, TStream& S) { D.SaveToStream(S); },
      // The system record counts its writes: undo the second file's extra count.
      [](TVekDataBase& D) { D.System->SaveCounter = static_cast<int32_t>(static_cast<uint32_t>(D.System->SaveCounter) - 1u); });
}
