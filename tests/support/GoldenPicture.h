// Golden pictures: a picture (or a 5-6-5 board as a 24-bit picture)
// compared pixel for pixel with a committed PNG file. Set
// FBW_UPDATE_GOLDEN=1 to write the file anew instead (then look at it).
#pragma once
#include <string>

#include "media/BmpImage.h"

namespace fbw {
class TNimbraBoard;
} // namespace fbw

namespace fbw::test {

// Path is relative to the source tree, e.g. "tests/shell/golden/latin.png".
void CompareWithGoldenPicture(const std::string &Path, const TBitmap &Picture);
void CompareBoardWithGolden(const std::string &Path, const TNimbraBoard &Board);

} // namespace fbw::test
