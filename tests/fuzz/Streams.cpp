// Reads random bytes through the stream primitives; a seed for the fuzz set-up.
#include <cstddef>
#include <cstdint>

#include "media/Exceptions.h"
#include "media/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fbw::TMemoryStream S(std::vector<uint8_t>(Data, Data + Size));
  try {
    while (true) S.ReadByte();
  } catch (const fbw::Exception&) {
  }
  return 0;
}
