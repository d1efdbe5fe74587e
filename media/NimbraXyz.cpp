// XYZ reading and writing over zlib.
#include "media/NimbraXyz.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "media/PictureFormats.h"
#include "media/Streams.h"

namespace fbw {

namespace {

const char *const InvalidXyz = "Invalid XYZ Image";

// Ends the inflate or deflate stream however the reader or writer leaves.
struct Inflater {
  z_stream Z{};
  bool Open = false;
  Inflater() {
    if (inflateInit(&Z) != Z_OK)
      throw Exception("Zlib Error");
    Open = true;
  }
  ~Inflater() {
    if (Open)
      inflateEnd(&Z);
  }
};
struct Deflater {
  z_stream Z{};
  bool Open = false;
  Deflater() {
    if (deflateInit(&Z, Z_DEFAULT_COMPRESSION) != Z_OK)
      throw Exception("Zlib Error");
    Open = true;
  }
  ~Deflater() {
    if (Open)
      deflateEnd(&Z);
  }
};

// Pictures of more than 8 bits are reduced to a palette: their own colours
// when there are at most 256, else a cube of 8 x 8 x 4 levels.
void ToPaletted(const TBitmap &Picture, TBitmap &Out) {
  if (Picture.BitsPerPixel() != 24) {
    Out.SetFormat(8, Picture.Width(), Picture.Height());
    Out.Palette = Picture.Palette;
    for (int32_t Y = 0; Picture.Width() > 0 && Y < Picture.Height(); ++Y) // no rows of no bytes
      if (Picture.Width() > 0)
        std::memcpy(Out.ScanLine(Y), Picture.ScanLine(Y), size_t(Picture.Width()));
    return;
  }
  Out.SetFormat(8, Picture.Width(), Picture.Height());
  std::map<uint32_t, uint8_t> Colours;
  bool Fits = true;
  for (int32_t Y = 0; Y < Picture.Height() && Fits; ++Y) {
    const uint8_t *S = Picture.ScanLine(Y);
    for (int32_t X = 0; X < Picture.Width(); ++X) {
      const uint32_t K = S[3 * X] | (S[3 * X + 1] << 8) | (S[3 * X + 2] << 16);
      if (Colours.count(K))
        continue;
      if (Colours.size() == 256) {
        Fits = false;
        break;
      }
      const uint8_t I = uint8_t(Colours.size());
      Colours[K] = I;
      Out.Palette[I] = TPaletteEntry{S[3 * X + 2], S[3 * X + 1], S[3 * X], 0};
    }
  }
  if (!Fits)
    for (int I = 0; I < 256; ++I)
      Out.Palette[I] = TPaletteEntry{uint8_t((I >> 5) * 255 / 7), uint8_t(((I >> 2) & 7) * 255 / 7),
                                     uint8_t((I & 3) * 255 / 3), 0};
  for (int32_t Y = 0; Y < Picture.Height(); ++Y) {
    const uint8_t *S = Picture.ScanLine(Y);
    uint8_t *D = Out.ScanLine(Y);
    for (int32_t X = 0; X < Picture.Width(); ++X) {
      const uint8_t B = S[3 * X], G = S[3 * X + 1], R = S[3 * X + 2];
      D[X] = Fits ? Colours[uint32_t(B | (G << 8) | (R << 16))]
                  : uint8_t((R >> 5) << 5 | (G >> 5) << 2 | (B >> 6));
    }
  }
}

} // namespace

void ReadXyzImage(TBitmap &Bitmap, TStream &Stream) {
  const int64_t Start = Stream.Position();
  char Magic[4];
  Stream.ReadBuffer(Magic, 4);
  if (std::memcmp(Magic, "XYZ1", 4) != 0)
    throw EInvalidGraphic(InvalidXyz);
  uint8_t Size[4];
  Stream.ReadBuffer(Size, 4);
  const int32_t W = Size[0] | (Size[1] << 8), H = Size[2] | (Size[3] << 8);
  // A size beyond what any picture may hold is refused before allocating.
  Bitmap.Clear();
  Bitmap.SetFormat(8, W, H, InvalidXyz);

  Inflater Inf;
  const size_t OutSize = size_t(W) * size_t(H) + 768;
  std::vector<uint8_t> Out(OutSize, 0);
  // The rest of the stream is the compressed data.
  const int64_t InSize =
      std::max<int64_t>(0, Stream.Size() - std::max<int64_t>(Stream.Position(), Start + 8));
  std::vector<uint8_t> In(static_cast<size_t>(InSize));
  Stream.ReadBuffer(In.data(), InSize);
  Inf.Z.next_in = In.data();
  Inf.Z.avail_in = uInt(In.size());
  Inf.Z.next_out = Out.data();
  Inf.Z.avail_out = uInt(Out.size());
  if (inflate(&Inf.Z, Z_FINISH) < 0)
    throw Exception("Zlib Error");

  for (int I = 0; I < 256; ++I)
    Bitmap.Palette[I] = TPaletteEntry{Out[3 * I], Out[3 * I + 1], Out[3 * I + 2], 0};
  for (int32_t Y = 0; W > 0 && Y < H; ++Y)
    if (W > 0)
      std::memcpy(Bitmap.ScanLine(Y), Out.data() + 768 + size_t(Y) * W, size_t(W));
}

void LoadXyzFile(TBitmap &Bitmap, const std::string &FileName) {
  TMemoryStream S;
  S.LoadFromFile(FileName);
  ReadXyzImage(Bitmap, S);
}

void WriteXyzImage(const TBitmap &Picture, TStream &Stream) {
  // The header holds 16 bits a side; a larger picture is refused rather
  // than written with a size that does not match its data.
  if (Picture.Width() > 65535 || Picture.Height() > 65535)
    throw EInvalidGraphic(InvalidXyz);
  TBitmap Copy;
  ToPaletted(Picture, Copy);
  Deflater Def;
  const int32_t W = Copy.Width(), H = Copy.Height();
  const uint8_t Header[8] = {'X', 'Y', 'Z', '1', uint8_t(W), uint8_t(W >> 8), uint8_t(H), uint8_t(H >> 8)};

  std::vector<uint8_t> In(768 + size_t(W) * size_t(H));
  for (int I = 0; I < 256; ++I) {
    In[3 * I] = Copy.Palette[I].Red;
    In[3 * I + 1] = Copy.Palette[I].Green;
    In[3 * I + 2] = Copy.Palette[I].Blue;
  }
  for (int32_t Y = 0; W > 0 && Y < H; ++Y)
    if (W > 0)
      std::memcpy(In.data() + 768 + size_t(Y) * W, Copy.ScanLine(Y), size_t(W));
  std::vector<uint8_t> Out(std::max<size_t>(In.size() * 2, deflateBound(&Def.Z, uLong(In.size()))));
  Def.Z.next_in = In.data();
  Def.Z.avail_in = uInt(In.size());
  Def.Z.next_out = Out.data();
  Def.Z.avail_out = uInt(Out.size());
  if (deflate(&Def.Z, Z_FINISH) < 0)
    throw Exception("Zlib Error");
  Stream.WriteBuffer(Header, 8);
  Stream.WriteBuffer(Out.data(), int64_t(Def.Z.total_out));
}

namespace {

std::unique_ptr<TBitmap> NewXyzPicture() {
  return std::make_unique<TNimbraXyz>();
}

// The picture loader knows the class by its extension from the start of
// the program to its end.
struct Registration {
  Registration() { RegisterFileFormat("xyz", "Original Graphics Format", NewXyzPicture); }
  ~Registration() { UnregisterFileFormat(NewXyzPicture); }
} const Registered;

} // namespace

} // namespace fbw
