// XYZ pictures: round trips through our writer and the refused files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "media/NimbraXyz.h"
#include "media/Streams.h"

namespace fbw {
namespace {

using Bytes = std::vector<uint8_t>;

// Each pixel keeps only the low byte of X * 31 + Y * 7, so X = 10, Y = 0 gives 310 - 256 = 54.
// Rows differ from each other and the three palette channels hold different values, so swapped
// rows or channels would show in a round trip.
TBitmap Picture(int32_t W, int32_t H) {
  TBitmap B;
  B.SetFormat(8, W, H);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X)
      B.ScanLine(Y)[X] = uint8_t(X * 31 + Y * 7);
  for (int I = 0; I < 256; ++I)
    B.Palette[I] = TPaletteEntry{uint8_t(I), uint8_t(255 - I), uint8_t(I / 3), 0};
  return B;
}

Bytes Written(const TBitmap &B) {
  TMemoryStream S;
  WriteXyzImage(B, S);
  return S.Bytes();
}

TBitmap Read(const Bytes &F) {
  TMemoryStream S(F);
  TBitmap B;
  ReadXyzImage(B, S);
  return B;
}

// A file with the given header size and compressed payload.
Bytes Make(uint16_t W, uint16_t H, const Bytes &Payload) {
  // Both sizes go low byte first. Nothing ties them to the payload, so a test can declare one size
  // and supply data for another.
  Bytes F{'X', 'Y', 'Z', '1', uint8_t(W), uint8_t(W >> 8), uint8_t(H), uint8_t(H >> 8)};
  // compress needs room for the worst case and then sets N to the length it really used, which is
  // why only the first N bytes are appended.
  uLongf N = compressBound(uLong(Payload.size()));
  Bytes Z(N);
  compress(Z.data(), &N, Payload.data(), uLong(Payload.size()));
  F.insert(F.end(), Z.begin(), Z.begin() + N);
  return F;
}

TEST(NimbraXyz, RoundTripAndLayout) {
  const TBitmap B = Picture(300, 7);
  const Bytes F = Written(B);
  // 300 is 1 x 256 + 44, hence the bytes 44, 1.
  EXPECT_EQ(Bytes(F.begin(), F.begin() + 8), (Bytes{'X', 'Y', 'Z', '1', 44, 1, 7, 0}));
  const TBitmap R = Read(F);
  EXPECT_EQ(R.BitsPerPixel(), 8);
  EXPECT_EQ(R.Palette, B.Palette);
  ASSERT_EQ(R.Width(), 300);
  ASSERT_EQ(R.Height(), 7);
  for (int32_t Y = 0; Y < 7; ++Y)
    EXPECT_EQ(std::memcmp(R.ScanLine(Y), B.ScanLine(Y), 300), 0);
}

TEST(NimbraXyz, TrueColourPicturesAreWrittenWithTheirOwnColours) {
  TBitmap B;
  B.SetFormat(24, 2, 1);
  const uint8_t Px[6] = {10, 20, 30, 40, 50, 60}; // blue, green, red
  std::memcpy(B.ScanLine(0), Px, 6);
  const TBitmap R = Read(Written(B));
  // The colours are looked up through the pixel indices, so the order in which the writer fills
  // its palette does not matter.
  const TPaletteEntry A = R.Palette[R.ScanLine(0)[0]], C = R.Palette[R.ScanLine(0)[1]];
  EXPECT_EQ(A, (TPaletteEntry{30, 20, 10, 0}));
  EXPECT_EQ(C, (TPaletteEntry{60, 50, 40, 0}));
}

TEST(NimbraXyz, ExtraBytesAfterTheStreamStillLoadAndShortDataLeavesZeros) {
  Bytes F = Written(Picture(5, 5));
  F.insert(F.end(), {1, 2, 3, 4, 5});
  EXPECT_EQ(Read(F).ScanLine(4)[4], uint8_t(4 * 31 + 4 * 7));
  // 768 is 256 entries of three bytes. The three 9s that follow fill row 0 of the 3 x 2 picture
  // and leave nothing for row 1.
  Bytes Payload(768 + 3, 9); // palette and three of the six pixels
  const TBitmap R = Read(Make(3, 2, Payload));
  EXPECT_EQ(R.ScanLine(0)[2], 9);
  EXPECT_EQ(R.ScanLine(1)[0], 0);
}

TEST(NimbraXyz, ReadsFromTheStreamsPosition) {
  const Bytes F = Written(Picture(4, 4));
  Bytes Padded{7, 7, 7};
  Padded.insert(Padded.end(), F.begin(), F.end());
  TMemoryStream S(Padded);
  S.SetPosition(3);
  TBitmap B;
  ReadXyzImage(B, S);
  EXPECT_EQ(B.ScanLine(3)[3], uint8_t(3 * 31 + 3 * 7));
}

TEST(NimbraXyz, RefusedFiles) {
  struct Case {
    const char *Name;
    Bytes File;
    const char *Message;
  };
  // Half the file still holds the whole header, so it is the zlib stream that ends early.
  Bytes Truncated = Written(Picture(40, 40));
  Truncated.resize(Truncated.size() / 2);
  Bytes Magic = Written(Picture(2, 2));
  Magic[3] = '2';
  // A 2 x 2 picture takes 768 + 4 bytes, so 768 + 5 is one too many. The huge picture must be
  // refused for its size, because short data alone is accepted and leaves zeros.
  const Case Cases[] = {
      {"wrong magic", Magic, "Invalid XYZ Image"},
      {"truncated compressed data", Truncated, "Zlib Error"},
      {"more data than the size", Make(2, 2, Bytes(768 + 5, 1)), "Zlib Error"},
      {"not compressed", Bytes{'X', 'Y', 'Z', '1', 1, 0, 1, 0, 1, 2, 3, 4}, "Zlib Error"},
      {"too large to allocate", Make(65535, 65535, Bytes(768, 0)), "Invalid XYZ Image"},
      {"shorter than the header", Bytes{'X', 'Y', 'Z', '1', 1, 0}, "Stream read error"},
  };
  for (const Case &C : Cases) {
    try {
      Read(C.File);
      ADD_FAILURE() << C.Name;
    } catch (const Exception &E) {
      EXPECT_EQ(E.Message(), C.Message) << C.Name;
    }
  }
}

TEST(NimbraXyz, WriterRefusesSizesBeyond16Bits) {
  TBitmap B;
  B.SetFormat(8, 65536, 1);
  TMemoryStream S;
  EXPECT_THROW(WriteXyzImage(B, S), EInvalidGraphic);
  // The size is checked before anything is written, so a refusal leaves the stream empty and it
  // can be used again below.
  EXPECT_EQ(S.Size(), 0);
  B.SetFormat(8, 65535, 1);
  WriteXyzImage(B, S);
  EXPECT_EQ(Read(S.Bytes()).Width(), 65535);
}

} // namespace
} // namespace fbw
