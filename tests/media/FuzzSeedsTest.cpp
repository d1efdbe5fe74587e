// The fuzz targets' seed pictures: every committed seed still reads. The
// disabled test writes them again with our own writers:
//   test_media --gtest_also_run_disabled_tests --gtest_filter='*WriteFuzzSeeds*'
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "media/BmpImage.h"
#include "media/NimbraPng.h"
#include "media/NimbraXyz.h"
#include "media/Streams.h"

namespace fbw {
namespace {

namespace fs = std::filesystem;

// Builds small patterned pictures, encodes them with the project's PNG, XYZ and BMP writers and
// stores the bytes in one corpus folder per format inside the source tree. Rewriting is left to
// the disabled test, so an ordinary run only reads. The reading test walks the picture folders
// instead of a fixed list, so a file added there is checked too; the drawing seed is only checked
// for existence.
const fs::path CorpusDir = fs::path(FBW_SOURCE_DIR) / "tests" / "fuzz" / "corpus";

// X counts row bytes, not pixels, so in a 24-bit picture neighbouring channels step by 5. Palette
// channels wrap at 256: entry 100 becomes 100, 200, 44.
TBitmap Picture(int Bits, int32_t W, int32_t H) {
  TBitmap B;
  B.SetFormat(Bits, W, H);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int64_t X = 0; X < B.RowBytes(); ++X)
      B.ScanLine(Y)[X] = uint8_t((X * 5 + Y * 3) % (Bits == 4 ? 16 : 256));
  for (int I = 0; I < 256; ++I)
    B.Palette[I] = TPaletteEntry{uint8_t(I), uint8_t(I * 2), uint8_t(I * 3), 0};
  return B;
}

void Save(const std::string &Format, const std::string &Name, const std::vector<uint8_t> &Bytes) {
  fs::create_directories(CorpusDir / Format);
  std::ofstream(CorpusDir / Format / Name, std::ios::binary)
      .write(reinterpret_cast<const char *>(Bytes.data()), std::streamsize(Bytes.size()));
}

template <typename Writer> std::vector<uint8_t> Write(Writer W, const TBitmap &B) {
  TMemoryStream S;
  W(B, S);
  return S.Bytes();
}

TEST(FuzzSeeds, DISABLED_WriteFuzzSeeds) {
  Save("Png", "palette-4x3.png", Write(WritePngImage, Picture(8, 4, 3)));
  Save("Png", "rgb-3x2.png", Write(WritePngImage, Picture(24, 3, 2)));
  Save("Png", "palette-17x9.png", Write(WritePngImage, Picture(8, 17, 9)));
  Save("Xyz", "palette-4x3.xyz", Write(WriteXyzImage, Picture(8, 4, 3)));
  Save("Xyz", "palette-1x1.xyz", Write(WriteXyzImage, Picture(8, 1, 1)));
  Save("Bmp", "palette-4x3.bmp", Write(WriteBmpImage, Picture(8, 4, 3)));
  Save("Bmp", "rgb-3x2.bmp", Write(WriteBmpImage, Picture(24, 3, 2)));
  // A run-length coded 8-bit file: header, 4 palette entries, runs.
  std::vector<uint8_t> Rle = Write(WriteBmpImage, Picture(8, 6, 2));
  // Keeps the writer's two headers, with the 6x2 size in them, and drops the rest; the palette and
  // runs appended below take its place.
  Rle.resize(14 + 40);
  Rle[30] = 1; // compression: 8-bit runs
  Rle[46] = 4; // four palette entries
  Rle[47] = 0;
  Rle[10] = 14 + 40 + 16; // pixel data offset
  Rle[11] = 0;
  for (int I = 0; I < 16; ++I)
    Rle.push_back(uint8_t(I * 16));
  // Row one: three pixels of 1, then literals 1, 2, 3 with a pad byte to keep their count even; 0
  // 0 ends the row. Row two: 0 2 2 0 skips two pixels, 1 3 draws one pixel of 3, 0 1 ends the
  // picture.
  for (uint8_t B : {3, 1, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 2, 0, 1, 3, 0, 1})
    Rle.push_back(B);
  Save("Bmp", "rle8-6x2.bmp", Rle);
  // Drawing: sheet and board sizes, then one operation of each kind with
  // small, ordinary parameters.
  std::vector<uint8_t> Ops{16, 12, 40, 30, 8, 8};
  for (uint8_t Kind = 0; Kind < 8; ++Kind) {
    for (uint8_t B : {uint8_t(Kind & 1), uint8_t(199), uint8_t(199), Kind})
      Ops.push_back(B);
    for (int I = 0; I < 12; ++I)
      Ops.push_back(uint8_t(100 + (I * 5 + Kind) % 20));
  }
  Save("Drawing", "each-operation", Ops);
}

TEST(FuzzSeeds, EverySeedReads) {
  struct Kind {
    const char *Format;
    void (*Read)(TBitmap &, TStream &);
  };
  EXPECT_TRUE(fs::exists(CorpusDir / "Drawing" / "each-operation"));
  for (const Kind &K : {Kind{"Png", ReadPngImage}, Kind{"Xyz", ReadXyzImage}, Kind{"Bmp", ReadBmpImage}}) {
    int Count = 0;
    for (const auto &E : fs::directory_iterator(CorpusDir / K.Format)) {
      std::ifstream In(E.path(), std::ios::binary);
      std::vector<uint8_t> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
      TMemoryStream S(Bytes);
      TBitmap B;
      EXPECT_NO_THROW(K.Read(B, S)) << E.path();
      EXPECT_FALSE(B.Empty()) << E.path();
      ++Count;
    }
    // Without this an empty folder would pass, since the loop would check nothing.
    EXPECT_GT(Count, 0) << K.Format;
  }
}

} // namespace
} // namespace fbw
