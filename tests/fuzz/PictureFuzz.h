// The harness the picture reader targets share: random bytes go to one
// reader; a picture that reads is also loaded into a sheet and drawn, so
// every size that gets through is exercised.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/BmpImage.h"
#include "media/Exceptions.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "media/Streams.h"

namespace fbw::fuzz {

inline int ReadAndDrawPicture(const uint8_t *Data, size_t Size, void (*Read)(TBitmap &, TStream &)) {
  TMemoryStream S(std::vector<uint8_t>(Data, Data + Size));
  TBitmap B;
  try {
    Read(B, S);
    if (B.BitsPerPixel() == 8) {
      TNimbraSheet Sheet;
      Sheet.AutoSize = true;
      Sheet.LoadFromBitmap(B, Point(0, 0));
      TNimbraBoard Board;
      Board.SetSize(32, 24);
      Board.Draw(-3, -2, Sheet, Sheet.BoundsRect());
    }
  } catch (const Exception &) {
  }
  return 0;
}

} // namespace fbw::fuzz
