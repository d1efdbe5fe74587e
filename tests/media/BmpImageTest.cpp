// BMP reading: every bit depth and both run-length codings from hand-built
// files, the writer's round trip, and refused files.
#include <gtest/gtest.h>

#include <cstring>

#include "media/BmpImage.h"
#include "media/Streams.h"

namespace fbw {
namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as BMP stores its numbers.
void U16(Bytes &B, uint32_t V) {
  B.push_back(uint8_t(V));
  B.push_back(uint8_t(V >> 8));
}
void U32(Bytes &B, uint32_t V) {
  U16(B, V & 0xFFFF);
  U16(B, V >> 16);
}

// A file with a 40-byte header (or the 12-byte core header), the palette
// entries given and the pixel bytes as they are stored.
Bytes Bmp(int Bits, int32_t W, int32_t H, uint32_t Compression, const Bytes &Palette, const Bytes &Pixels,
          bool Core = false, const Bytes &Masks = {}) {
  Bytes F{'B', 'M'};
  const uint32_t HeaderSize = Core ? 12 : 40;
  // Masks lie between header and palette and push the pixels back: a core file with 768 palette
  // bytes has them at 14 + 12 + 768 = 794.
  const uint32_t Off = 14 + HeaderSize + uint32_t(Masks.size() + Palette.size());
  U32(F, Off + uint32_t(Pixels.size()));
  U32(F, 0);
  U32(F, Off);
  U32(F, HeaderSize);
  // The core header has 16-bit sizes and no compression field, so Compression is ignored here.
  if (Core) {
    U16(F, uint32_t(W));
    U16(F, uint32_t(H));
    U16(F, 1);
    U16(F, uint32_t(Bits));
  } else {
    // The casts keep the bits of negative sizes: a height of -2 is stored as FFFFFFFE and marks a
    // top-down picture.
    U32(F, uint32_t(W));
    U32(F, uint32_t(H));
    U16(F, 1);
    U16(F, uint32_t(Bits));
    U32(F, Compression);
    U32(F, uint32_t(Pixels.size()));
    U32(F, 0);
    U32(F, 0);
    // Colours used, at four bytes each. An empty palette gives 0, which in BMP means the full
    // table for the depth; the "palette cut short" case relies on that.
    U32(F, uint32_t(Palette.size() / 4));
    U32(F, 0);
  }
  F.insert(F.end(), Masks.begin(), Masks.end());
  F.insert(F.end(), Palette.begin(), Palette.end());
  F.insert(F.end(), Pixels.begin(), Pixels.end());
  return F;
}

// Errors from the reader pass through to the caller, which RefusedFiles needs.
TBitmap Read(const Bytes &F) {
  TMemoryStream S(F);
  TBitmap B;
  ReadBmpImage(B, S);
  return B;
}

// Draws palette indexes, top row first, with '#' for those of 10 and more. It takes one byte per
// pixel whatever the depth, so it suits paletted pictures only.
std::vector<std::string> Rows(const TBitmap &B) {
  std::vector<std::string> Out;
  for (int32_t Y = 0; Y < B.Height(); ++Y) {
    std::string L;
    for (int32_t X = 0; X < B.Width(); ++X)
      L += char(B.ScanLine(Y)[X] < 10 ? '0' + B.ScanLine(Y)[X] : '#');
    Out.push_back(L);
  }
  return Out;
}

using Pic = std::vector<std::string>;

const Bytes TwoColours{1, 2, 3, 0, 4, 5, 6, 0}; // blue, green, red, reserved

TEST(BmpImage, PalettedDepths) {
  // Rows are stored bottom-up, padded to 4 bytes.
  const TBitmap One =
      Read(Bmp(1, 10, 2, 0, TwoColours, {0b10100000, 0b01000000, 0, 0, 0b11111111, 0b11000000, 0, 0}));
  EXPECT_EQ(One.BitsPerPixel(), 1);
  // The first stored row is the bottom one: 10100000 and the top two bits of 01000000 make
  // 1010000001, and the remaining bits are padding.
  EXPECT_EQ(Rows(One), (Pic{"1111111111", "1010000001"}));
  // Files store blue first, the palette entry red first, hence 4, 5, 6 turned round.
  EXPECT_EQ(One.Palette[1], (TPaletteEntry{6, 5, 4, 0}));
  // Entries the file does not supply stay zero.
  EXPECT_EQ(One.Palette[2], TPaletteEntry{});
  // Two pixels a byte, high nibble first: 12 30 is 1, 2, 3 and an unused nibble.
  const TBitmap Four = Read(Bmp(4, 3, 2, 0, Bytes(64, 0), {0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0}));
  EXPECT_EQ(Four.BitsPerPixel(), 4);
  EXPECT_EQ(Rows(Four), (Pic{"456", "123"}));
  const TBitmap Eight = Read(Bmp(8, 3, 2, 0, Bytes(1024, 7), {1, 2, 3, 0, 4, 5, 6, 0}));
  EXPECT_EQ(Eight.BitsPerPixel(), 8);
  EXPECT_EQ(Rows(Eight), (Pic{"456", "123"}));
  // The fourth, reserved byte is kept as read.
  EXPECT_EQ(Eight.Palette[255], (TPaletteEntry{7, 7, 7, 7}));
}

TEST(BmpImage, TopDownAndCoreHeader) {
  EXPECT_EQ(Rows(Read(Bmp(8, 3, -2, 0, Bytes(1024, 0), {1, 2, 3, 0, 4, 5, 6, 0}))), (Pic{"123", "456"}));
  // Core palettes have three bytes an entry, so 256 entries take 768 and the fourth field comes
  // out as 0.
  const TBitmap C = Read(Bmp(8, 2, 1, 0, Bytes(768, 9), {3, 4, 0, 0}, true));
  EXPECT_EQ(Rows(C), (Pic{"34"}));
  EXPECT_EQ(C.Palette[0], (TPaletteEntry{9, 9, 9, 0}));
  // The core header's height is unsigned: 40000 rows, still bottom-up.
  Bytes Tall(40000 * 4, 0);
  Tall[0] = 5;                // the bottom row, stored first
  Tall[Tall.size() - 4] = 6; // the top row, stored last
  const TBitmap T = Read(Bmp(8, 1, 40000, 0, Bytes(768, 0), Tall, true));
  // Read as a signed 16-bit number, 40000 would be -25536: the wrong row count, and the rows
  // upside down.
  ASSERT_EQ(T.Height(), 40000);
  EXPECT_EQ(T.ScanLine(0)[0], 6);
  EXPECT_EQ(T.ScanLine(39999)[0], 5);
}

TEST(BmpImage, RunLengthCoding) {
  // 8-bit: a run, a literal (padded to an even length), end of line, a
  // delta, end of picture.
  const Bytes Rle8{3, 5, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 2, 0, 1, 9, 0, 1};
  const TBitmap A = Read(Bmp(8, 6, 2, 1, Bytes(1024, 0), Rle8));
  EXPECT_EQ(Rows(A), (Pic{"009000", "555123"}));
  // 4-bit: runs alternate the two nibbles; a literal of 3 nibbles takes
  // two bytes.
  const Bytes Rle4{5, 0x12, 0, 3, 0x34, 0x50, 0, 1};
  const TBitmap B = Read(Bmp(4, 8, 1, 2, Bytes(64, 0), Rle4));
  EXPECT_EQ(B.BitsPerPixel(), 4);
  EXPECT_EQ(Rows(B), (Pic{"12121345"}));
  // Runs past the edge and a missing end marker lose nothing else.
  const TBitmap C = Read(Bmp(8, 2, 1, 1, Bytes(1024, 0), {9, 4}));
  // The run of 9 is clipped to the two pixels of the row.
  EXPECT_EQ(Rows(C), (Pic{"44"}));
}

TEST(BmpImage, TrueColourDepthsBecomeBlueGreenRed) {
  const TBitmap T = Read(Bmp(24, 1, 1, 0, {}, {10, 20, 30, 0}));
  EXPECT_EQ(T.BitsPerPixel(), 24);
  EXPECT_EQ(Bytes(T.ScanLine(0), T.ScanLine(0) + 3), (Bytes{10, 20, 30}));
  // The fourth byte of a 32-bit pixel, 99 here, is not part of the colour.
  const TBitmap Q = Read(Bmp(32, 1, 1, 0, {}, {10, 20, 30, 99}));
  EXPECT_EQ(Bytes(Q.ScanLine(0), Q.ScanLine(0) + 3), (Bytes{10, 20, 30}));
  // 16 bits, 5-5-5: red 31, green 0, blue 16.
  const uint16_t P = uint16_t(31 << 10 | 16);
  const TBitmap H = Read(Bmp(16, 1, 1, 0, {}, {uint8_t(P), uint8_t(P >> 8), 0, 0}));
  // Five bits are stretched to the full range: 31 becomes 255, and 16 becomes 16 x 255 / 31,
  // rounded to 132, where a plain shift would give 128.
  EXPECT_EQ(Bytes(H.ScanLine(0), H.ScanLine(0) + 3), (Bytes{132, 0, 255}));
  // 16 bits with 5-6-5 masks.
  Bytes M;
  U32(M, 0xF800);
  U32(M, 0x07E0);
  U32(M, 0x001F);
  // Green has six bits here, so 63 is its full value and must also reach 255. Compression 3
  // announces the three masks after the header.
  const uint16_t P5 = uint16_t(0 << 11 | 63 << 5 | 31);
  const TBitmap F = Read(Bmp(16, 1, 1, 3, {}, {uint8_t(P5), uint8_t(P5 >> 8), 0, 0}, false, M));
  EXPECT_EQ(Bytes(F.ScanLine(0), F.ScanLine(0) + 3), (Bytes{255, 255, 0}));
}

TEST(BmpImage, WriterRoundTrip) {
  for (int Bits : {8, 24}) {
    TBitmap B;
    B.SetFormat(Bits, 5, 3);
    // Neighbouring bytes differ by 13 and rows by 1, so mirrored pixels or swapped rows fail the
    // comparison.
    for (int32_t Y = 0; Y < 3; ++Y)
      for (int64_t X = 0; X < B.RowBytes(); ++X)
        B.ScanLine(Y)[X] = uint8_t(X * 13 + Y);
    for (int I = 0; I < 256; ++I)
      B.Palette[I] = TPaletteEntry{uint8_t(I), 1, 2, 0};
    TMemoryStream S;
    B.SaveToStream(S);
    // Writing leaves the position at the end; the reader starts from wherever the stream stands.
    S.SetPosition(0);
    TBitmap R;
    R.LoadFromStream(S);
    EXPECT_EQ(R.BitsPerPixel(), Bits);
    for (int32_t Y = 0; Y < 3; ++Y)
      EXPECT_EQ(std::memcmp(R.ScanLine(Y), B.ScanLine(Y), size_t(B.RowBytes())), 0);
    // Only the paletted format has to bring its colours back.
    if (Bits == 8) {
      EXPECT_EQ(R.Palette, B.Palette);
    }
  }
}

TEST(BmpImage, RefusedFiles) {
  struct Case {
    const char *Name;
    Bytes File;
    const char *Message;
  };
  Bytes Magic = Bmp(8, 1, 1, 0, {}, {0, 0, 0, 0});
  Magic[0] = 'X';
  Bytes Header = Bmp(8, 1, 1, 0, {}, {0, 0, 0, 0});
  // Offset 14 is the low byte of the header size, right after the 14-byte file header.
  Header[14] = 20; // header size 20: no such version
  // Two kinds of refusal: fields that make no valid picture, and a stream that ends too early. The
  // overflow case needs about 9.6e18 bytes, beyond the signed 64-bit limit of 9.2e18, so a wrapped
  // product must not pass as a small size. The cut pixels supply 20 bytes where four rows of 12
  // need 48.
  const Case Cases[] = {
      {"wrong magic", Magic, "Invalid Bitmap Image."},
      {"unknown header", Header, "Invalid Bitmap Image."},
      {"2 bits", Bmp(2, 1, 1, 0, {}, {0, 0, 0, 0}), "Invalid Bitmap Image."},
      {"8-bit coding on 4 bits", Bmp(4, 1, 1, 1, {}, {0, 1}), "Invalid Bitmap Image."},
      {"JPEG inside", Bmp(24, 1, 1, 4, {}, {0, 1}), "Invalid Bitmap Image."},
      {"zero width", Bmp(8, 0, 1, 0, {}, {}), "Invalid Bitmap Image."},
      {"top-down run-length", Bmp(8, 1, -1, 1, {}, {0, 1}), "Invalid Bitmap Image."},
      {"too large to allocate", Bmp(8, 60000, 60000, 0, {}, {}), "Invalid Bitmap Image."},
      {"size whose byte count overflows", Bmp(24, 0x5FFFFF00, -0x76FBFFC0, 0, {}, {}),
       "Invalid Bitmap Image."},
      {"pixels cut short", Bmp(24, 4, 4, 0, {}, Bytes(20, 0)), "Stream read error"},
      {"palette cut short", Bmp(8, 1, 1, 0, {}, {}), "Stream read error"},
      {"header cut short", Bytes{'B', 'M', 0, 0}, "Stream read error"},
  };
  for (const Case &C : Cases) {
    // Reaching the line after Read means the file was accepted, which is the failure; C.Name tells
    // the cases apart.
    try {
      Read(C.File);
      ADD_FAILURE() << C.Name;
    } catch (const Exception &E) {
      EXPECT_EQ(E.Message(), C.Message) << C.Name;
    }
  }
}

} // namespace
} // namespace fbw
