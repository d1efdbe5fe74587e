// BMP files: the reader turns 1-, 4- and 8-bit files (also run-length coded
// 4- and 8-bit ones) into one byte per pixel with a 256-entry palette, and
// 16-, 24- and 32-bit files into blue, green, red bytes; the writer stores
// uncompressed 8- or 24-bit files.
#include "media/BmpImage.h"

#include <algorithm>
#include <cstring>

#include "media/Streams.h"

namespace fbw {

namespace {

const char *const InvalidBmp = "Invalid Bitmap Image.";

// Bounds-checked little-endian reading over the file's bytes.
struct Cursor {
  const std::vector<uint8_t> &Data;
  size_t Pos = 0;
  void Need(size_t N) const {
    if (Pos > Data.size() || Data.size() - Pos < N)
      throw EReadError("Stream read error");
  }
  uint8_t U8() {
    Need(1);
    return Data[Pos++];
  }
  uint16_t U16() {
    Need(2);
    uint16_t V = uint16_t(Data[Pos] | (Data[Pos + 1] << 8));
    Pos += 2;
    return V;
  }
  uint32_t U32() {
    Need(4);
    uint32_t V = uint32_t(Data[Pos]) | (uint32_t(Data[Pos + 1]) << 8) | (uint32_t(Data[Pos + 2]) << 16) |
                 (uint32_t(Data[Pos + 3]) << 24);
    Pos += 4;
    return V;
  }
};

int MaskShift(uint32_t Mask) {
  int S = 0;
  while (Mask && !(Mask & 1))
    Mask >>= 1, ++S;
  return S;
}
int MaskBits(uint32_t Mask) {
  Mask >>= MaskShift(Mask);
  int N = 0;
  while (Mask & 1)
    Mask >>= 1, ++N;
  return N;
}
// One channel of a 16- or 32-bit pixel scaled to 8 bits.
uint8_t Channel(uint32_t Pixel, uint32_t Mask) {
  if (!Mask)
    return 0;
  const int Bits = MaskBits(Mask);
  uint32_t V = (Pixel & Mask) >> MaskShift(Mask);
  if (Bits >= 8)
    return uint8_t(V >> (Bits - 8));
  if (Bits == 0)
    return 0;
  const uint32_t Max = (1u << Bits) - 1;
  return uint8_t((V * 255 + Max / 2) / Max);
}

void DecodeRle(TBitmap &B, Cursor &C, bool Four, bool TopDown) {
  const int32_t W = B.Width(), H = B.Height();
  int64_t X = 0, Y = 0; // Y counts file rows, bottom row first unless TopDown
  auto Put = [&](uint8_t V) {
    if (X >= 0 && X < W && Y >= 0 && Y < H)
      B.ScanLine(TopDown ? int32_t(Y) : int32_t(H - 1 - Y))[X] = V;
    ++X;
  };
  // A file that ends without its end marker keeps the rows it has.
  while (Y < H && C.Pos + 2 <= C.Data.size()) {
    const uint8_t Count = C.U8(), Value = C.U8();
    if (Count > 0) {
      for (int I = 0; I < Count; ++I)
        Put(Four ? ((I & 1) ? (Value & 15) : (Value >> 4)) : Value);
    } else if (Value == 0) {
      X = 0;
      ++Y;
    } else if (Value == 1) {
      break;
    } else if (Value == 2) {
      X += C.U8();
      Y += C.U8();
    } else {
      const int N = Value;
      const int Bytes = Four ? (N + 1) / 2 : N;
      C.Need(size_t(Bytes));
      for (int I = 0; I < N; ++I) {
        const uint8_t Byte = C.Data[C.Pos + size_t(Four ? I / 2 : I)];
        Put(Four ? ((I & 1) ? (Byte & 15) : (Byte >> 4)) : Byte);
      }
      C.Pos += size_t(Bytes + (Bytes & 1));
    }
  }
}

} // namespace

void TBitmap::SetFormat(int Bits, int32_t AWidth, int32_t AHeight, const char *Message) {
  const int64_t Bpp = Bits == 24 ? 3 : 1;
  // Width and height are each below 2^31, so their product cannot overflow.
  // A row or column alone beyond the limit is refused too (an empty picture
  // of a huge width still needs row buffers).
  if (AWidth < 0 || AHeight < 0 || int64_t(AWidth) * AHeight > MaxPictureBytes / Bpp ||
      int64_t(AWidth) > MaxPictureBytes / Bpp || AHeight > MaxPictureBytes)
    throw EInvalidGraphic(Message);
  std::vector<uint8_t>().swap(FPixels);
  FPixels.assign(size_t(int64_t(AWidth) * AHeight * Bpp), 0);
  FBits = Bits;
  FWidth = AWidth;
  FHeight = AHeight;
}

void TBitmap::Clear() {
  std::vector<uint8_t>().swap(FPixels);
  FBits = 0;
  FWidth = FHeight = 0;
  Palette.fill(TPaletteEntry{});
}

void TBitmap::LoadFromStream(TStream &Stream) {
  ReadBmpImage(*this, Stream);
}
void TBitmap::SaveToStream(TStream &Stream) const {
  WriteBmpImage(*this, Stream);
}

void ReadBmpImage(TBitmap &Bitmap, TStream &Stream) {
  const int64_t Start = Stream.Position();
  const int64_t Rest = std::max<int64_t>(0, Stream.Size() - Start);
  std::vector<uint8_t> Data(static_cast<size_t>(Rest));
  Stream.ReadBuffer(Data.data(), Rest);
  Cursor C{Data};

  if (C.U8() != 'B' || C.U8() != 'M')
    throw EInvalidGraphic(InvalidBmp);
  C.U32(); // file size, often wrong in the wild
  C.U32(); // reserved
  const uint32_t OffBits = C.U32();
  const uint32_t HeaderSize = C.U32();
  int64_t W, H;
  uint16_t Bits;
  uint32_t Compression = 0, ColorsUsed = 0;
  uint32_t Masks[3] = {0x7C00, 0x03E0, 0x001F};
  bool Core = HeaderSize == 12;
  if (Core) {
    // Both sizes of the old 12-byte header are unsigned: such files are
    // always stored bottom-up.
    W = C.U16();
    H = C.U16();
    C.U16(); // planes
    Bits = C.U16();
  } else if (HeaderSize >= 40 && HeaderSize <= 1024) {
    W = int32_t(C.U32());
    H = int32_t(C.U32());
    C.U16();
    Bits = C.U16();
    Compression = C.U32();
    C.U32(); // image size
    C.U32();
    C.U32(); // resolution
    ColorsUsed = C.U32();
    C.U32(); // important colours
    if (Compression == 3) {
      // Channel masks follow the basic header, inside it in later versions.
      for (uint32_t &M : Masks)
        M = C.U32();
      C.Pos = 14 + std::max<size_t>(HeaderSize, 52);
    } else {
      C.Pos = 14 + size_t(HeaderSize);
    }
  } else {
    throw EInvalidGraphic(InvalidBmp);
  }
  if (Bits == 32 && Compression == 0)
    Masks[0] = 0xFF0000, Masks[1] = 0xFF00, Masks[2] = 0xFF;

  const bool TopDown = H < 0;
  if (TopDown)
    H = -H;
  const bool Paletted = Bits == 1 || Bits == 4 || Bits == 8;
  const bool Valid = (Compression == 0 && (Paletted || Bits == 16 || Bits == 24 || Bits == 32)) ||
                     (Compression == 1 && Bits == 8) || (Compression == 2 && Bits == 4) ||
                     (Compression == 3 && (Bits == 16 || Bits == 32));
  // A top-down picture cannot be run-length coded.
  if (!Valid || W <= 0 || H <= 0 || W > INT32_MAX || H > INT32_MAX ||
      (TopDown && (Compression == 1 || Compression == 2)))
    throw EInvalidGraphic(InvalidBmp);

  // A size beyond what any picture may hold is refused before anything else is read.
  if (W > MaxPictureBytes || H > MaxPictureBytes || W * H * (Paletted ? 1 : 3) > MaxPictureBytes)
    throw EInvalidGraphic(InvalidBmp);
  TPalette Pal{};
  if (Paletted) {
    const uint32_t Max = 1u << Bits;
    const uint32_t N = ColorsUsed == 0 || ColorsUsed > Max ? Max : ColorsUsed;
    const int EntrySize = Core ? 3 : 4;
    C.Need(size_t(N) * EntrySize);
    for (uint32_t I = 0; I < N; ++I) {
      Pal[I].Blue = C.U8();
      Pal[I].Green = C.U8();
      Pal[I].Red = C.U8();
      Pal[I].Flags = Core ? 0 : C.U8();
    }
  }
  if (OffBits != 0)
    C.Pos = OffBits;

  Bitmap.Clear();
  Bitmap.SetFormat(Paletted ? Bits : 24, int32_t(W), int32_t(H), InvalidBmp);
  Bitmap.Palette = Pal;
  if (Compression == 1 || Compression == 2) {
    DecodeRle(Bitmap, C, Compression == 2, TopDown);
    return;
  }
  const size_t Stride = size_t((W * Bits + 31) / 32 * 4);
  C.Need(Stride * size_t(H));
  for (int64_t Row = 0; Row < H; ++Row) {
    const uint8_t *S = Data.data() + C.Pos + size_t(Row) * Stride;
    uint8_t *D = Bitmap.ScanLine(int32_t(TopDown ? Row : H - 1 - Row));
    switch (Bits) {
    case 1:
      for (int64_t X = 0; X < W; ++X)
        D[X] = (S[X >> 3] >> (7 - (X & 7))) & 1;
      break;
    case 4:
      for (int64_t X = 0; X < W; ++X)
        D[X] = (X & 1) ? (S[X >> 1] & 15) : (S[X >> 1] >> 4);
      break;
    case 8:
      std::memcpy(D, S, size_t(W));
      break;
    case 24:
      std::memcpy(D, S, size_t(W) * 3);
      break;
    default: {
      const int Bpp = Bits / 8;
      for (int64_t X = 0; X < W; ++X) {
        uint32_t P = 0;
        for (int K = 0; K < Bpp; ++K)
          P |= uint32_t(S[X * Bpp + K]) << (8 * K);
        D[X * 3] = Channel(P, Masks[2]);
        D[X * 3 + 1] = Channel(P, Masks[1]);
        D[X * 3 + 2] = Channel(P, Masks[0]);
      }
    }
    }
  }
}

void WriteBmpImage(const TBitmap &Bitmap, TStream &Stream) {
  const bool Paletted = Bitmap.BitsPerPixel() != 24;
  const int Bits = Paletted ? 8 : 24;
  const int64_t W = Bitmap.Width(), H = Bitmap.Height();
  const int64_t Stride = (W * Bits + 31) / 32 * 4;
  const uint32_t PalBytes = Paletted ? 1024 : 0;
  const uint32_t Off = 14 + 40 + PalBytes;
  std::vector<uint8_t> Out;
  auto U16 = [&](uint32_t V) {
    Out.push_back(uint8_t(V));
    Out.push_back(uint8_t(V >> 8));
  };
  auto U32 = [&](uint32_t V) {
    U16(V & 0xFFFF);
    U16(V >> 16);
  };
  Out.push_back('B');
  Out.push_back('M');
  U32(uint32_t(Off + Stride * H));
  U32(0);
  U32(Off);
  U32(40);
  U32(uint32_t(W));
  U32(uint32_t(H));
  U16(1);
  U16(uint32_t(Bits));
  U32(0);
  U32(uint32_t(Stride * H));
  U32(2835);
  U32(2835);
  U32(Paletted ? 256 : 0);
  U32(0);
  if (Paletted)
    for (const TPaletteEntry &E : Bitmap.Palette) {
      Out.push_back(E.Blue);
      Out.push_back(E.Green);
      Out.push_back(E.Red);
      Out.push_back(0);
    }
  const size_t RowBytes = size_t(Bitmap.RowBytes());
  for (int64_t Row = H - 1; Row >= 0; --Row) {
    const uint8_t *S = Bitmap.ScanLine(int32_t(Row));
    Out.insert(Out.end(), S, S + RowBytes);
    Out.resize(Out.size() + size_t(Stride) - RowBytes, 0);
  }
  Stream.WriteBuffer(Out.data(), int64_t(Out.size()));
}

void LoadBmpFile(TBitmap &Bitmap, const std::string &FileName) {
  TMemoryStream S;
  S.LoadFromFile(FileName);
  ReadBmpImage(Bitmap, S);
}

} // namespace fbw
