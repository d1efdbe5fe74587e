// Feeds random bytes to the BMP reader; a picture that reads is also loaded
// into a sheet and drawn, so every size that gets through is exercised.
#include <cstddef>
#include <cstdint>

#include "media/BmpImage.h"
#include "tests/fuzz/PictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  return fbw::fuzz::ReadAndDrawPicture(Data, Size, fbw::ReadBmpImage);
}
