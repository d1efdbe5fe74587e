// PNG reading and writing: round trips through our writer, hand-built
// files for chunk splits, filters and ancillary chunks, and every kind of
// refused file with its message.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>

#include "media/NimbraPng.h"
#include "media/NimbraSheet.h"
#include "media/Streams.h"

namespace fbw {
namespace {

using Bytes = std::vector<uint8_t>;

// Fills a picture with repeatable noise from a linear congruential generator, so a failing case
// comes back the same on the next run. The modulus keeps values below 2 for 1-bit, 16 for 4-bit
// and 256 for other depths, since a larger value would be no valid index at the low depths.
TBitmap Picture(int Bits, int32_t W, int32_t H, uint32_t Seed = 1) {
  TBitmap B;
  B.SetFormat(Bits, W, H);
  uint32_t X = Seed;
  for (int32_t Y = 0; Y < H; ++Y)
    for (int64_t I = 0; I < B.RowBytes(); ++I) {
      // The unsigned product wraps modulo 2^32 by definition. The byte is taken from bit 16
      // upwards because the low bits of such a generator repeat after a short period.
      X = X * 1103515245u + 12345u;
      B.ScanLine(Y)[I] = uint8_t((X >> 16) % (Bits == 1 ? 2 : Bits == 4 ? 16 : 256));
    }
  // Red, green and blue run differently, so swapped channels show up: entry 100 is (100, 44, 155),
  // where 300 wraps to 44. Flags stay 0 because a PNG palette has no place for them and the round
  // trip compares whole entries.
  for (int I = 0; I < 256; ++I)
    B.Palette[I] = TPaletteEntry{uint8_t(I), uint8_t(I * 3), uint8_t(~I), 0};
  return B;
}

// A failed ASSERT leaves this helper but not the calling test. The row length is taken from A, so
// the rows of B must hold at least as many bytes.
void ExpectSamePixels(const TBitmap &A, const TBitmap &B) {
  ASSERT_EQ(A.Width(), B.Width());
  ASSERT_EQ(A.Height(), B.Height());
  for (int32_t Y = 0; Y < A.Height(); ++Y)
    ASSERT_EQ(std::memcmp(A.ScanLine(Y), B.ScanLine(Y), size_t(A.RowBytes())), 0) << "row " << Y;
}

// Exceptions from the reader pass straight through, which RefusedFiles relies on.
TBitmap Read(const Bytes &File) {
  TMemoryStream S(File);
  TBitmap B;
  ReadPngImage(B, S);
  return B;
}

Bytes Written(const TBitmap &B) {
  TMemoryStream S;
  WritePngImage(B, S);
  return S.Bytes();
}

// Chunks of a written file: type and data.
std::vector<std::pair<std::string, Bytes>> Chunks(const Bytes &File) {
  std::vector<std::pair<std::string, Bytes>> Out;
  // Skips the 8-byte signature.
  size_t P = 8;
  // 12 is the size of a chunk without data: length, type and CRC of 4 bytes each. The stored
  // length is used as it stands, so the input must be a well-formed file.
  while (P + 12 <= File.size()) {
    const uint32_t L = (uint32_t(File[P]) << 24) | (File[P + 1] << 16) | (File[P + 2] << 8) | File[P + 3];
    Out.emplace_back(std::string(File.begin() + P + 4, File.begin() + P + 8),
                     Bytes(File.begin() + P + 8, File.begin() + P + 8 + L));
    // A header chunk with 13 data bytes moves P from 8 to 33.
    P += 12 + L;
  }
  return Out;
}

TEST(NimbraPng, RoundTripsThroughOurWriter) {
  for (int Bits : {8, 24}) {
    // Seven RGB pixels make 21 bytes, so the row length is no multiple of four and a mix-up with
    // padded rows would show.
    const TBitmap B = Picture(Bits, 7, 5);
    const TBitmap R = Read(Written(B));
    EXPECT_EQ(R.BitsPerPixel(), Bits);
    ExpectSamePixels(B, R);
    if (Bits == 8) {
      EXPECT_EQ(R.Palette, B.Palette);
    }
  }
  // 1- and 4-bit pictures are written as 8-bit palette images.
  for (int Bits : {1, 4}) {
    const TBitmap B = Picture(Bits, 9, 3);
    const TBitmap R = Read(Written(B));
    EXPECT_EQ(R.BitsPerPixel(), 8);
    // Comparing bytes across depths works because a low-depth picture keeps one index per byte,
    // just as the 8-bit result does.
    ExpectSamePixels(B, R);
  }
}

TEST(NimbraPng, WriterLayout) {
  const Bytes F = Written(Picture(24, 3, 2));
  const auto C = Chunks(F);
  // Stops the test before the fixed indices below could reach past the vector.
  ASSERT_GE(C.size(), 3u);
  EXPECT_EQ(C[0].first, "IHDR");
  // Width 3 and height 2 are big-endian, followed by bit depth 8, colour type 2 for RGB, and zeros
  // for compression, filter method and interlace.
  EXPECT_EQ(C[0].second, (Bytes{0, 0, 0, 3, 0, 0, 0, 2, 8, 2, 0, 0, 0}));
  EXPECT_EQ(C[1].first, "IDAT");
  EXPECT_EQ(C.back().first, "IEND");
  // The CRC covers type and data.
  const Bytes P = Written(Picture(8, 1, 1));
  const auto D = Chunks(P);
  EXPECT_EQ(D[1].first, "PLTE");
  // 256 entries of three bytes: the whole palette is written even for a single pixel.
  EXPECT_EQ(D[1].second.size(), 768u);
  // crc32 takes the running value as its first argument, so type and data can be fed separately
  // and give the CRC of both joined. The length field is not part of it.
  uLong Crc = crc32(0, reinterpret_cast<const Bytef *>("IHDR"), 4);
  Crc = crc32(Crc, D[0].second.data(), 13);
  // The header's CRC starts at byte 29, after the signature (8), the length and type (8) and the
  // data (13).
  const size_t At = 8 + 8 + 13;
  EXPECT_EQ((uint32_t(P[At]) << 24) | (P[At + 1] << 16) | (P[At + 2] << 8) | P[At + 3], uint32_t(Crc));
}

// The raw rows come to 200 * (1 + 900) = 180200 bytes, and noise hardly compresses, so the output
// needs more than one chunk of 65536 bytes.
TEST(NimbraPng, LargePictureIsWrittenInFullIdatChunks) {
  const TBitmap B = Picture(24, 300, 200, 7);
  const Bytes F = Written(B);
  int Full = 0, Idat = 0;
  for (const auto &[T, D] : Chunks(F))
    if (T == "IDAT")
      ++Idat, Full += D.size() == 65536;
  EXPECT_GE(Idat, 2);
  // Exactly one chunk may differ from the full size, which is the remainder at the end.
  EXPECT_EQ(Full, Idat - 1);
  ExpectSamePixels(B, Read(F));
}

// ---- hand-built files ----

struct PngBuilder {
  TMemoryStream S;
  PngBuilder() {
    const uint8_t Sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    S.WriteBuffer(Sig, 8);
  }
  // Framing comes from the writer's own WritePngChunk, so a hand-built file differs from a written
  // one in the choice, order and content of its chunks. Returning the builder allows chained
  // calls.
  PngBuilder &Chunk(const char *Type, const Bytes &Data) {
    WritePngChunk(S, Type, Data.data(), uint32_t(Data.size()));
    return *this;
  }
  // The defaults describe an 8-bit palette picture without interlacing. Sizes are unsigned so that
  // a test can store values beyond the signed range, such as 0x80000000.
  PngBuilder &Header(uint32_t W, uint32_t H, uint8_t Depth = 8, uint8_t Type = 3, uint8_t Interlace = 0) {
    return Chunk("IHDR",
                 Bytes{uint8_t(W >> 24), uint8_t(W >> 16), uint8_t(W >> 8), uint8_t(W), uint8_t(H >> 24),
                       uint8_t(H >> 16), uint8_t(H >> 8), uint8_t(H), Depth, Type, 0, 0, Interlace});
  }
  PngBuilder &End() { return Chunk("IEND", {}); }
  // Adds no IEND by itself; a caller wanting a complete file calls End first.
  Bytes Get() { return S.Bytes(); }
};

Bytes Deflate(const Bytes &Raw) {
  // compressBound gives the largest possible output, so compress cannot run out of room. N goes in
  // as the capacity and comes back as the length used, hence the resize.
  uLongf N = compressBound(uLong(Raw.size()));
  Bytes Out(N);
  compress(Out.data(), &N, Raw.data(), uLong(Raw.size()));
  Out.resize(N);
  return Out;
}

// Raw filtered rows of a 4 x 3 palette picture with pixels 1..12.
Bytes RawRows() {
  Bytes R;
  for (int Y = 0; Y < 3; ++Y) {
    // Filter type 0, meaning stored as is. With it a raw row takes 5 bytes, the step that other
    // tests use to find row boundaries.
    R.push_back(0);
    for (int X = 0; X < 4; ++X)
      R.push_back(uint8_t(1 + Y * 4 + X));
  }
  return R;
}

void ExpectRows1To12(const TBitmap &B) {
  ASSERT_EQ(B.Width(), 4);
  ASSERT_EQ(B.Height(), 3);
  for (int Y = 0; Y < 3; ++Y)
    for (int X = 0; X < 4; ++X)
      EXPECT_EQ(B.ScanLine(Y)[X], 1 + Y * 4 + X) << X << "," << Y;
}

TEST(NimbraPng, ImageDataSplitOverChunksDecodesTheSame) {
  const Bytes Z = Deflate(RawRows());
  // Pieces of one byte split even the two-byte zlib header, and the last size puts the whole
  // stream into a single chunk as the reference.
  for (size_t Piece : {size_t(1), size_t(2), size_t(3), size_t(5), Z.size()}) {
    PngBuilder P;
    P.Header(4, 3);
    for (size_t At = 0; At < Z.size(); At += Piece)
      P.Chunk("IDAT", Bytes(Z.begin() + At, Z.begin() + std::min(Z.size(), At + Piece)));
    ExpectRows1To12(Read(P.End().Get()));
  }
  // Split exactly at row boundaries: each row flushed on its own.
  z_stream D{};
  // The zeroed z_stream selects zlib's default allocator.
  deflateInit(&D, 9);
  PngBuilder P;
  P.Header(4, 3);
  const Bytes Raw = RawRows();
  for (int Row = 0; Row < 3; ++Row) {
    Bytes Out(256);
    D.next_in = const_cast<Bytef *>(Raw.data() + Row * 5);
    D.avail_in = 5;
    D.next_out = Out.data();
    D.avail_out = 256;
    // A full flush pushes out what zlib still holds for the row and ends on a byte boundary, so
    // the chunk decodes to that complete row. The last row uses Z_FINISH to write the stream's end
    // and checksum.
    deflate(&D, Row == 2 ? Z_FINISH : Z_FULL_FLUSH);
    // avail_out is the room left over, so the difference is the number of bytes produced.
    Out.resize(256 - D.avail_out);
    P.Chunk("IDAT", Out);
    // An empty chunk between rows changes nothing.
    P.Chunk("IDAT", {});
  }
  deflateEnd(&D);
  ExpectRows1To12(Read(P.End().Get()));
}

TEST(NimbraPng, AncillaryChunksAreSkippedAndAShortPaletteLeavesBlack) {
  PngBuilder P;
  P.Header(4, 3).Chunk("gAMA", {0, 0, 1, 2}).Chunk("PLTE", {10, 20, 30, 40, 50, 60});
  P.Chunk("tRNS", {0})
      .Chunk("tEXt", {'a', 0, 'b'})
      .Chunk("IDAT", Deflate(RawRows()))
      .Chunk("zzZz", {1, 2, 3});
  const TBitmap B = Read(P.End().Get());
  // Pixels 2 to 12 point past the two stored palette entries, and their indices must still arrive
  // unchanged.
  ExpectRows1To12(B);
  EXPECT_EQ(B.Palette[0], (TPaletteEntry{10, 20, 30, 0}));
  EXPECT_EQ(B.Palette[1], (TPaletteEntry{40, 50, 60, 0}));
  for (int I = 2; I < 256; ++I)
    EXPECT_EQ(B.Palette[I], TPaletteEntry{}) << I;
}

// Filters a row with the given type against the previous raw row.
Bytes FilterRow(uint8_t Type, const Bytes &Row, const Bytes &Prev, size_t Bpp) {
  Bytes Out{Type};
  for (size_t I = 0; I < Row.size(); ++I) {
    // A is the byte one pixel to the left, B the one above, C the one above A. Going back Bpp
    // bytes compares the same channel, and neighbours before the row's start count as 0.
    const int A = I >= Bpp ? Row[I - Bpp] : 0, B = Prev[I], C = I >= Bpp ? Prev[I - Bpp] : 0;
    int Pred = 0;
    switch (Type) {
    case 1:
      Pred = A;
      break;
    case 2:
      Pred = B;
      break;
    case 3:
      // The sum is formed as int, so 200 and 100 average to 150 instead of wrapping at 8 bits
      // first.
      Pred = (A + B) / 2;
      break;
    case 4: {
      // The neighbour closest to A + B - C is chosen, with ties going to A, then B. For A 10, B
      // 20, C 5 the target is 25, the distances are 15, 5 and 20, and B wins.
      const int P = A + B - C, PA = std::abs(P - A), PB = std::abs(P - B), PC = std::abs(P - C);
      Pred = PA <= PB && PA <= PC ? A : PB <= PC ? B : C;
      break;
    }
    default:
      break;
    }
    // The difference is stored modulo 256: 3 with a prediction of 5 becomes 254, and the reader's
    // addition wraps back to 3.
    Out.push_back(uint8_t(Row[I] - Pred));
  }
  return Out;
}

TEST(NimbraPng, EveryRowFilterIsUndone) {
  for (size_t Bpp : {size_t(1), size_t(3)}) {
    // Six rows take filters 0 to 4 and then 0 again, so an unfiltered row also follows a Paeth
    // row.
    const int32_t W = 5, H = 6;
    // Rows with large steps so that every predictor choice is taken.
    std::vector<Bytes> Rows;
    uint32_t X = 99;
    for (int Y = 0; Y < H; ++Y) {
      Bytes R;
      for (size_t I = 0; I < W * Bpp; ++I)
        R.push_back(uint8_t((X = X * 69069 + 1) >> 24));
      Rows.push_back(R);
    }
    // The row above the first one counts as all zero.
    Bytes Raw, Prev(W * Bpp, 0);
    for (int Y = 0; Y < H; ++Y) {
      const Bytes F = FilterRow(uint8_t(Y % 5), Rows[Y], Prev, Bpp);
      Raw.insert(Raw.end(), F.begin(), F.end());
      // Prediction works on the unfiltered row above, so the source row is kept here and not F.
      Prev = Rows[Y];
    }
    PngBuilder P;
    P.Header(W, H, 8, Bpp == 3 ? 2 : 3).Chunk("IDAT", Deflate(Raw));
    const TBitmap B = Read(P.End().Get());
    for (int Y = 0; Y < H; ++Y)
      for (int32_t I = 0; I < W; ++I)
        for (size_t K = 0; K < Bpp; ++K) {
          // RGB comes back as blue, green, red.
          const size_t From = Bpp == 3 ? I * 3 + (2 - K) : I;
          // For pixel 1 of an RGB row, bitmap byte 3 is blue and must equal source byte 3 + 2 = 5.
          ASSERT_EQ(B.ScanLine(Y)[I * Bpp + K], Rows[Y][From]) << Bpp << " row " << Y << " filter " << Y % 5;
        }
  }
}

// Filter types end at 4. A row marked 9 keeps its stored bytes, so the pixels 5 to 8 come through
// without any prediction.
TEST(NimbraPng, UnknownFilterLeavesTheRowAsStored) {
  Bytes Raw = RawRows();
  Raw[5] = 9; // second row's filter byte
  PngBuilder P;
  P.Header(4, 3).Chunk("IDAT", Deflate(Raw));
  ExpectRows1To12(Read(P.End().Get()));
}

TEST(NimbraPng, MissingRowsStayZeroAndDataAfterTheLastRowIsIgnored) {
  Bytes Two = RawRows();
  // Ten bytes are exactly two rows, so the stream ends cleanly between rows; ending inside a row
  // is refused, as RefusedFiles checks.
  Two.resize(10);
  PngBuilder P;
  P.Header(4, 3).Chunk("IDAT", Deflate(Two));
  const TBitmap B = Read(P.End().Get());
  EXPECT_EQ(B.ScanLine(1)[3], 8);
  EXPECT_EQ(B.ScanLine(2)[0], 0);
  // The end of the compressed stream in a chunk of its own after the rows.
  const Bytes Z = Deflate(RawRows());
  PngBuilder Q;
  // The last four bytes of a zlib stream are its checksum. By the time the second chunk arrives
  // the three rows are complete.
  Q.Header(4, 3).Chunk("IDAT", Bytes(Z.begin(), Z.end() - 4)).Chunk("IDAT", Bytes(Z.end() - 4, Z.end()));
  ExpectRows1To12(Read(Q.End().Get()));
}

TEST(NimbraPng, ZeroWidthReadsAsAnEmptyPicture) {
  PngBuilder P;
  // A row without pixels still has its filter byte, hence two zeros for two rows.
  P.Header(0, 2).Chunk("IDAT", Deflate(Bytes{0, 0}));
  const Bytes F = P.End().Get();
  EXPECT_TRUE(Read(F).Empty());
  TBitmap B;
  // The reader itself accepts an empty picture; refusing it is the job of LoadImageBytes one level
  // up.
  EXPECT_THROW(LoadImageBytes(B, F), EInvalidGraphic);
}

TEST(NimbraPng, RgbPictureIsRefusedBySheets) {
  TBitmap B;
  LoadImageBytes(B, Written(Picture(24, 2, 2)));
  EXPECT_EQ(B.BitsPerPixel(), 24);
  TNimbraSheet S;
  try {
    S.LoadFromBitmap(B, Point(0, 0));
    FAIL();
  } catch (const EInvalidGraphic &E) {
    // The text is compared letter for letter, so the spelling here has to match the one thrown.
    EXPECT_EQ(E.Message(), "Inavlid image format");
  }
}

struct RefusedCase {
  const char *Name;
  // A function instead of ready bytes, so a case's file is built when its turn comes.
  std::function<Bytes()> Make;
  const char *Message;
};

Bytes WithIhdrLength(uint32_t Length) {
  PngBuilder P;
  Bytes H{0, 0, 0, 4, 0, 0, 0, 3, 8, 3, 0, 0, 0};
  // Cuts or zero-pads the 13 valid bytes. The chunk's length field agrees with its data, so
  // nothing but the IHDR size rule can refuse the file.
  H.resize(Length, 0);
  return P.Chunk("IHDR", H).Chunk("IDAT", Deflate(RawRows())).End().Get();
}

TEST(NimbraPng, RefusedFiles) {
  const RefusedCase Cases[] = {
      {"bad signature",
       [] {
         Bytes F = Written(Picture(8, 1, 1));
         F[1] = 'Q';
         return F;
       },
       "Invalid PNG Image"},
      {"IHDR longer than 13", [] { return WithIhdrLength(14); }, "Invalid PNG Image"},
      {"IHDR shorter than 13", [] { return WithIhdrLength(12); }, "Invalid PNG Image"},
      {"empty IHDR", [] { return WithIhdrLength(0); }, "Invalid PNG Image"},
      {"second IHDR",
       [] { return PngBuilder().Header(4, 3).Header(4, 3).Chunk("IDAT", Deflate(RawRows())).End().Get(); },
       "Invalid PNG Image"},
      {"IDAT before IHDR",
       [] { return PngBuilder().Chunk("IDAT", Deflate(RawRows())).Header(4, 3).End().Get(); },
       "Invalid PNG Image"},
      {"PLTE above 768", [] { return PngBuilder().Header(4, 3).Chunk("PLTE", Bytes(771, 1)).End().Get(); },
       "Invalid PNG Image"},
      {"IEND with data",
       [] { return PngBuilder().Header(4, 3).Chunk("IDAT", Deflate(RawRows())).Chunk("IEND", {0}).Get(); },
       "Invalid PNG Image"},
      {"row continued in another chunk kind",
       [] {
         // Four bytes include the two-byte zlib header and are too few to yield a whole row, so
         // the tEXt chunk arrives while the first row is unfinished.
         const Bytes Z = Deflate(RawRows());
         return PngBuilder()
             .Header(4, 3)
             .Chunk("IDAT", Bytes(Z.begin(), Z.begin() + 4))
             .Chunk("tEXt", {1})
             .Chunk("IDAT", Bytes(Z.begin() + 4, Z.end()))
             .End()
             .Get();
       },
       "Invalid PNG Image"},
      {"too large to allocate", [] { return PngBuilder().Header(100000, 100000).End().Get(); },
       "Invalid PNG Image"},
      {"huge width of no rows", [] { return PngBuilder().Header(0x49000300u, 0).End().Get(); },
       "Invalid PNG Image"},
      {"width beyond 31 bits", [] { return PngBuilder().Header(0x80000000u, 1).End().Get(); },
       "Invalid PNG Image"},
      {"compressed data ending inside a row",
       [] {
         Bytes Raw = RawRows();
         // Seven bytes are one row and two bytes of the next. The stream is then over, and the
         // following chunk cannot complete the row.
         Raw.resize(7);
         return PngBuilder().Header(4, 3).Chunk("IDAT", Deflate(Raw)).Chunk("IDAT", {1, 2, 3}).End().Get();
       },
       "Invalid PNG Image"},
      {"grey", [] { return PngBuilder().Header(4, 3, 8, 0).End().Get(); }, "Unsupported PNG Image"},
      {"grey with alpha", [] { return PngBuilder().Header(4, 3, 8, 4).End().Get(); },
       "Unsupported PNG Image"},
      {"RGB with alpha", [] { return PngBuilder().Header(4, 3, 8, 6).End().Get(); }, "Unsupported PNG Image"},
      {"16-bit", [] { return PngBuilder().Header(4, 3, 16, 2).End().Get(); }, "Unsupported PNG Image"},
      {"4-bit palette", [] { return PngBuilder().Header(4, 3, 4, 3).End().Get(); }, "Unsupported PNG Image"},
      {"interlaced", [] { return PngBuilder().Header(4, 3, 8, 3, 1).End().Get(); }, "Unsupported PNG Image"},
      {"broken compressed data",
       [] {
         // 0x78 0x9c is a valid zlib header; the 0xff after it selects a reserved block type,
         // which inflate rejects.
         return PngBuilder().Header(4, 3).Chunk("IDAT", {0x78, 0x9c, 0xff, 0xff, 0xff}).End().Get();
       },
       "Zlib Error"},
      {"cut short",
       [] {
         Bytes F = Written(Picture(8, 3, 3));
         // The closing IEND takes 12 bytes, so the cut also removes the CRC and the last four data
         // bytes of the chunk before it.
         F.resize(F.size() - 20);
         return F;
       },
       "Stream read error"},
      {"chunk longer than the file",
       [] {
         Bytes F = PngBuilder().Header(4, 3).Chunk("abCd", {1, 2}).End().Get();
         // Offset 36 is the low byte of the second chunk's length, after the signature (8) and the
         // header chunk (25). It now claims 200 bytes where fewer remain.
         F[8 + 25 + 3] = 200;
         return F;
       },
       "Stream read error"},
  };
  for (const RefusedCase &C : Cases) {
    try {
      Read(C.Make());
      // Does not throw, so the remaining cases still run.
      ADD_FAILURE() << C.Name << " was read";
    } catch (const Exception &E) {
      EXPECT_EQ(E.Message(), C.Message) << C.Name;
      const bool Graphic = dynamic_cast<const EInvalidGraphic *>(&E) != nullptr;
      // Messages naming PNG must come as EInvalidGraphic, while zlib and stream errors must keep
      // another type, so callers can tell them apart.
      EXPECT_EQ(Graphic, std::string(C.Message).find("PNG") != std::string::npos) << C.Name;
    }
  }
}

} // namespace
} // namespace fbw
