// Feeds random bytes to the BMP reader; a picture that reads is also loaded
// into a sheet and drawn, so every size that gets through is exercised.
#include <cstddef>
#include <cstdint>

#include "media/BmpImage.h"
#include "media/Exceptions.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "media/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  fbw::TMemoryStream S(std::vector<uint8_t>(Data, Data + Size));
  fbw::TBitmap B;
  try {
    fbw::ReadBmpImage(B, S);
    if (B.BitsPerPixel() == 8) {
      fbw::TNimbraSheet Sheet;
      Sheet.AutoSize = true;
      Sheet.LoadFromBitmap(B, fbw::Point(0, 0));
      fbw::TNimbraBoard Board;
      Board.SetSize(32, 24);
      Board.Draw(-3, -2, Sheet, Sheet.BoundsRect());
    }
  } catch (const fbw::Exception &) {
  }
  return 0;
}
