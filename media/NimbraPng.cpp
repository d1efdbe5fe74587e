// PNG reading and writing over zlib.
#include "media/NimbraPng.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "media/PictureFormats.h"
#include "media/Streams.h"

namespace fbw {

namespace {

const char *const InvalidPng = "Invalid PNG Image";
const uint8_t Signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

uint32_t ReadU32(TStream &S) {
  uint8_t B[4];
  S.ReadBuffer(B, 4);
  return (uint32_t(B[0]) << 24) | (uint32_t(B[1]) << 16) | (uint32_t(B[2]) << 8) | B[3];
}

void PutU32(uint8_t *P, uint32_t V) {
  P[0] = uint8_t(V >> 24);
  P[1] = uint8_t(V >> 16);
  P[2] = uint8_t(V >> 8);
  P[3] = uint8_t(V);
}

struct Inflater {
  z_stream Z{};
  Inflater() {
    if (inflateInit(&Z) != Z_OK)
      throw Exception("Zlib Error");
  }
  ~Inflater() { inflateEnd(&Z); }
};

void Unfilter(uint8_t *Row, const uint8_t *Prev, size_t Len, size_t Bpp) {
  // Row[0] and Prev[0] are the filter bytes; pixels start at 1.
  uint8_t *R = Row + 1;
  const uint8_t *P = Prev + 1;
  switch (Row[0]) {
  case 1:
    for (size_t I = Bpp; I < Len; ++I)
      R[I] = uint8_t(R[I] + R[I - Bpp]);
    break;
  case 2:
    for (size_t I = 0; I < Len; ++I)
      R[I] = uint8_t(R[I] + P[I]);
    break;
  case 3:
    for (size_t I = 0; I < Len; ++I)
      R[I] = uint8_t(R[I] + ((I >= Bpp ? R[I - Bpp] : 0) + P[I]) / 2);
    break;
  case 4:
    for (size_t I = 0; I < Len; ++I) {
      const int A = I >= Bpp ? R[I - Bpp] : 0, B = P[I], C = I >= Bpp ? P[I - Bpp] : 0;
      const int Pr = A + B - C, PA = std::abs(Pr - A), PB = std::abs(Pr - B), PC = std::abs(Pr - C);
      const int Pred = (PA <= PB && PA <= PC) ? A : (PB <= PC ? B : C);
      R[I] = uint8_t(R[I] + Pred);
    }
    break;
  default:
    break; // no filter, or one we do not know: the row stays as it is
  }
}

} // namespace

void ReadPngImage(TBitmap &Bitmap, TStream &Stream) {
  uint8_t Sig[8];
  Stream.ReadBuffer(Sig, 8);
  if (std::memcmp(Sig, Signature, 8) != 0)
    throw EInvalidGraphic(InvalidPng);
  Inflater Inf;

  bool HaveHeader = false;
  int32_t Width = 0, Height = 0;
  size_t Bpp = 1, RowLen = 0;
  std::vector<uint8_t> Cur, Prev, Data;
  int32_t NextRow = 0;
  size_t Fill = 0; // bytes of the current row buffer inflated so far
  Bitmap.Clear();

  while (true) {
    const uint32_t Length = ReadU32(Stream);
    char Type[4];
    Stream.ReadBuffer(Type, 4);
    // Chunk lengths are 31 bits; anything longer cannot be in the stream.
    if (Length > 0x7FFFFFFFu)
      throw EInvalidGraphic(InvalidPng);
    // Nothing is allocated for a chunk the stream cannot hold.
    if (int64_t(Length) > Stream.Size() - Stream.Position())
      throw EReadError("Stream read error");
    const bool IsIdat = std::memcmp(Type, "IDAT", 4) == 0;
    // Image data cut off inside a row must go on in the next chunk.
    if (Fill > 0 && !IsIdat)
      throw EInvalidGraphic(InvalidPng);

    if (std::memcmp(Type, "IHDR", 4) == 0) {
      // The header comes once and whole, before anything that needs it.
      if (HaveHeader || Length != 13)
        throw EInvalidGraphic(InvalidPng);
      uint8_t H[13];
      Stream.ReadBuffer(H, 13);
      const uint32_t W = (uint32_t(H[0]) << 24) | (uint32_t(H[1]) << 16) | (uint32_t(H[2]) << 8) | H[3];
      const uint32_t Ht = (uint32_t(H[4]) << 24) | (uint32_t(H[5]) << 16) | (uint32_t(H[6]) << 8) | H[7];
      const uint8_t Depth = H[8], ColorType = H[9], Interlace = H[12];
      if (Depth != 8 || (ColorType != 2 && ColorType != 3) || Interlace != 0)
        throw EInvalidGraphic("Unsupported PNG Image");
      Bpp = ColorType == 2 ? 3 : 1;
      if (W > 0x7FFFFFFFu || Ht > 0x7FFFFFFFu)
        throw EInvalidGraphic(InvalidPng);
      Width = int32_t(W);
      Height = int32_t(Ht);
      // Refused when too large to hold, rather than allocated.
      Bitmap.SetFormat(ColorType == 2 ? 24 : 8, Width, Height, InvalidPng);
      RowLen = size_t(Width) * Bpp;
      Cur.assign(RowLen + 1, 0);
      Prev.assign(RowLen + 1, 0);
      HaveHeader = true;
    } else if (std::memcmp(Type, "PLTE", 4) == 0) {
      if (Length > 768)
        throw EInvalidGraphic(InvalidPng);
      uint8_t Table[768] = {};
      Stream.ReadBuffer(Table, Length);
      for (int I = 0; I < 256; ++I)
        Bitmap.Palette[I] = TPaletteEntry{Table[3 * I], Table[3 * I + 1], Table[3 * I + 2], 0};
    } else if (IsIdat) {
      if (!HaveHeader)
        throw EInvalidGraphic(InvalidPng);
      Data.resize(Length);
      Stream.ReadBuffer(Data.data(), Length);
      Inf.Z.next_in = Data.data();
      Inf.Z.avail_in = uInt(Length);
      // Rows are decoded as long as inflate yields output; image data past
      // the last row is ignored.
      while (NextRow < Height) {
        Inf.Z.next_out = Cur.data() + Fill;
        Inf.Z.avail_out = uInt(Cur.size() - Fill);
        const int R = inflate(&Inf.Z, Z_NO_FLUSH);
        if (R < 0 && R != Z_BUF_ERROR)
          throw Exception("Zlib Error");
        const size_t Got = Cur.size() - Fill - Inf.Z.avail_out;
        Fill += Got;
        if (Fill == Cur.size()) {
          Unfilter(Cur.data(), Prev.data(), RowLen, Bpp);
          uint8_t *D = Bitmap.ScanLine(NextRow);
          if (RowLen)
            std::memcpy(D, Cur.data() + 1, RowLen);
          if (Bpp == 3)
            for (size_t I = 0; I < RowLen; I += 3)
              std::swap(D[I], D[I + 2]);
          Cur.swap(Prev);
          Fill = 0;
          ++NextRow;
          continue;
        }
        if (Inf.Z.avail_in == 0)
          break; // the row goes on in the next chunk
        // Input is left but the compressed stream has ended short of the row.
        if (Got == 0)
          throw EInvalidGraphic(InvalidPng);
      }
    } else if (std::memcmp(Type, "IEND", 4) == 0) {
      if (Length != 0)
        throw EInvalidGraphic(InvalidPng);
      break;
    } else {
      Stream.Seek(Length, SeekOrigin::Current);
      if (Stream.Position() > Stream.Size())
        throw EReadError("Stream read error");
    }
    ReadU32(Stream); // the CRC, not tested
  }
}

void LoadPngFile(TBitmap &Bitmap, const std::string &FileName) {
  TMemoryStream S;
  S.LoadFromFile(FileName);
  ReadPngImage(Bitmap, S);
}

void WritePngChunk(TStream &Stream, const char Type[4], const uint8_t *Data, uint32_t Length) {
  uint8_t Head[8];
  PutU32(Head, Length);
  std::memcpy(Head + 4, Type, 4);
  Stream.WriteBuffer(Head, 8);
  if (Length)
    Stream.WriteBuffer(Data, Length);
  uLong Crc = crc32(0, reinterpret_cast<const Bytef *>(Type), 4);
  if (Length)
    Crc = crc32(Crc, Data, Length);
  uint8_t Tail[4];
  PutU32(Tail, uint32_t(Crc));
  Stream.WriteBuffer(Tail, 4);
}

void WritePngImage(const TBitmap &Picture, TStream &Stream) {
  z_stream Z{};
  if (deflateInit(&Z, Z_DEFAULT_COMPRESSION) != Z_OK)
    throw Exception("Zlib Error");
  struct End {
    z_stream &Z;
    ~End() { deflateEnd(&Z); }
  } Ender{Z};

  const bool Paletted = Picture.BitsPerPixel() != 24;
  const int32_t W = Picture.Width(), H = Picture.Height();
  Stream.WriteBuffer(Signature, 8);
  uint8_t Ihdr[13] = {};
  PutU32(Ihdr, uint32_t(W));
  PutU32(Ihdr + 4, uint32_t(H));
  Ihdr[8] = 8;
  Ihdr[9] = Paletted ? 3 : 2;
  WritePngChunk(Stream, "IHDR", Ihdr, 13);
  if (Paletted) {
    uint8_t Plte[768];
    for (int I = 0; I < 256; ++I) {
      Plte[3 * I] = Picture.Palette[I].Red;
      Plte[3 * I + 1] = Picture.Palette[I].Green;
      Plte[3 * I + 2] = Picture.Palette[I].Blue;
    }
    WritePngChunk(Stream, "PLTE", Plte, 768);
  }

  constexpr size_t BufSize = 65536;
  std::vector<uint8_t> Out(BufSize);
  auto Pump = [&](int Flush) {
    // Deflates what is queued, writing each full buffer as an IDAT chunk.
    while (true) {
      const int R = deflate(&Z, Flush);
      if (R < 0 && R != Z_BUF_ERROR)
        throw Exception("Zlib Error");
      if (Z.avail_out == 0) {
        WritePngChunk(Stream, "IDAT", Out.data(), uint32_t(BufSize));
        Z.next_out = Out.data();
        Z.avail_out = uInt(BufSize);
        continue;
      }
      if (Flush == Z_FINISH ? R == Z_STREAM_END : Z.avail_in == 0)
        return;
    }
  };
  Z.next_out = Out.data();
  Z.avail_out = uInt(BufSize);
  const size_t RowLen = size_t(Picture.RowBytes());
  std::vector<uint8_t> Row(RowLen + 1);
  for (int32_t Y = 0; Y < H; ++Y) {
    Row[0] = 0;
    if (RowLen)
      std::memcpy(Row.data() + 1, Picture.ScanLine(Y), RowLen);
    if (!Paletted)
      for (size_t I = 1; I < RowLen + 1; I += 3)
        std::swap(Row[I], Row[I + 2]);
    Z.next_in = Row.data();
    Z.avail_in = uInt(Row.size());
    Pump(Z_NO_FLUSH);
  }
  Z.next_in = nullptr;
  Z.avail_in = 0;
  Pump(Z_FINISH);
  const uint32_t Rest = uint32_t(BufSize - Z.avail_out);
  if (Rest)
    WritePngChunk(Stream, "IDAT", Out.data(), Rest);
  WritePngChunk(Stream, "IEND", nullptr, 0);
}

namespace {

std::unique_ptr<TBitmap> NewPngPicture() {
  return std::make_unique<TNimbraPng>();
}

// The picture loader knows the class by its extension from the start of
// the program to its end.
struct Registration {
  Registration() { RegisterFileFormat("png", "Portable Network Graphics", NewPngPicture); }
  ~Registration() { UnregisterFileFormat(NewPngPicture); }
} const Registered;

} // namespace

} // namespace fbw
