/*
 * Both functions end in one comparison: a 5-6-5 board is first widened to a 24-bit bitmap, then
 * treated like any other picture. The comparison reads the PNG back, demands equal size and depth,
 * and stops at the first differing pixel. A failed ASSERT returns only from the function it stands
 * in, so the calling test runs on after a mismatch.
 */
#include "tests/support/GoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "media/NimbraBoard.h"
#include "media/NimbraPng.h"
#include "media/Streams.h"

namespace fbw::test {

void CompareWithGoldenPicture(const std::string &RelativePath, const TBitmap &Picture) {
  const std::string Path = std::string(FBW_SOURCE_DIR) + "/" + RelativePath;
  if (const char *Update = std::getenv("FBW_UPDATE_GOLDEN"); Update && *Update == '1') {
    TMemoryStream Out;
    WritePngImage(Picture, Out);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened for reading below.
    std::ofstream(Path, std::ios::binary)
        .write(reinterpret_cast<const char *>(Out.Bytes().data()), std::streamsize(Out.Bytes().size()));
  }
  std::ifstream File(Path, std::ios::binary);
  ASSERT_TRUE(File) << Path;
  TMemoryStream In(std::vector<uint8_t>(std::istreambuf_iterator<char>(File), {}));
  TBitmap Golden;
  ReadPngImage(Golden, In);
  ASSERT_EQ(Golden.Width(), Picture.Width());
  ASSERT_EQ(Golden.Height(), Picture.Height());
  ASSERT_EQ(Golden.BitsPerPixel(), Picture.BitsPerPixel());
  for (int32_t Y = 0; Y < Picture.Height(); ++Y)
    for (int32_t X = 0; X < Picture.Width(); ++X) {
      bool Same;
      if (Picture.BitsPerPixel() == 24) {
        Same = std::equal(Picture.ScanLine(Y) + 3 * X, Picture.ScanLine(Y) + 3 * X + 3, Golden.ScanLine(Y) + 3 * X);
      } else {
        // Indexed pixels match by the colour they look up, not by index, so a differently ordered
        // palette still passes.
        const TPaletteEntry &A = Picture.Palette[Picture.ScanLine(Y)[X]];
        const TPaletteEntry &B = Golden.Palette[Golden.ScanLine(Y)[X]];
        Same = A.Red == B.Red && A.Green == B.Green && A.Blue == B.Blue;
      }
      ASSERT_TRUE(Same) << RelativePath << ": first difference at (" << X << ", " << Y << ")";
    }
}

void CompareBoardWithGolden(const std::string &RelativePath, const TNimbraBoard &Board) {
  TBitmap Picture;
  Picture.SetFormat(24, Board.Width(), Board.Height());
  for (int32_t Y = 0; Y < Board.Height(); ++Y)
    for (int32_t X = 0; X < Board.Width(); ++X) {
      const uint16_t P = Board.ScanLine(Y)[X];
      uint8_t *D = Picture.ScanLine(Y) + 3 * X;
      // The low bits stay zero: a white pixel 0xFFFF becomes 248, 252, 248, not 255 throughout.
      D[0] = uint8_t((P & 31) << 3);
      D[1] = uint8_t(((P >> 5) & 63) << 2);
      D[2] = uint8_t((P >> 11) << 3);
    }
  CompareWithGoldenPicture(RelativePath, Picture);
}

} // namespace fbw::test
