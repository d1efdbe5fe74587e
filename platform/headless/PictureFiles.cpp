// Digest and PNG capture of a presented picture, for the harness.
#include <zlib.h>

#include <cstdio>

#include "platform/headless/HeadlessPlatform.h"

namespace fbw {

// Records a 16-bit picture in two ways: as a checksum of its pixels, and as a PNG built whole in
// memory before the file is opened. Pitch counts pixels, not bytes, and what lies beyond Width in
// a row enters neither result, so equal pictures give equal digests whatever their pitch. An empty
// picture has digest 0 but is refused as a file.
uint32_t PictureCrc32(const uint16_t *Pixels, int Width, int Height, int Pitch) {
  uLong Crc = crc32(0L, Z_NULL, 0);
  std::vector<uint8_t> Row(static_cast<size_t>(Width > 0 ? Width : 0) * 2);
  for (int Y = 0; Y < Height; ++Y) {
    const uint16_t *P = Pixels + static_cast<size_t>(Y) * static_cast<size_t>(Pitch);
    for (int X = 0; X < Width; ++X) {
      // Split by shifts, so the digest does not depend on the machine's byte order: 0xF800 goes in
      // as 00 F8.
      Row[static_cast<size_t>(X) * 2] = static_cast<uint8_t>(P[X] & 0xFF);
      Row[static_cast<size_t>(X) * 2 + 1] = static_cast<uint8_t>(P[X] >> 8);
    }
    Crc = crc32(Crc, Row.data(), static_cast<uInt>(Row.size()));
  }
  return static_cast<uint32_t>(Crc);
}

namespace {

void PutBe32(std::vector<uint8_t> &Out, uint32_t V) {
  for (int S = 24; S >= 0; S -= 8)
    Out.push_back(static_cast<uint8_t>(V >> S));
}

void Chunk(std::vector<uint8_t> &Out, const char *Type, const std::vector<uint8_t> &Body) {
  PutBe32(Out, static_cast<uint32_t>(Body.size()));
  // The length counts the body alone, but the CRC covers type and body, so it starts here, after
  // the length.
  size_t Start = Out.size();
  Out.insert(Out.end(), Type, Type + 4);
  Out.insert(Out.end(), Body.begin(), Body.end());
  uLong Crc = crc32(0L, Out.data() + Start, static_cast<uInt>(Out.size() - Start));
  PutBe32(Out, static_cast<uint32_t>(Crc));
}

} // namespace

bool WritePicturePng(const std::string &Path, const uint16_t *Pixels, int Width, int Height, int Pitch) {
  if (Width <= 0 || Height <= 0)
    return false;
  std::vector<uint8_t> Raw;
  Raw.reserve(static_cast<size_t>(Height) * (static_cast<size_t>(Width) * 3 + 1));
  for (int Y = 0; Y < Height; ++Y) {
    Raw.push_back(0); // filter: none
    const uint16_t *P = Pixels + static_cast<size_t>(Y) * static_cast<size_t>(Pitch);
    for (int X = 0; X < Width; ++X) {
      uint32_t R = (P[X] >> 11) & 31, G = (P[X] >> 5) & 63, B = P[X] & 31;
      // Full-range expansion: 31 and 63 become 255.
      Raw.push_back(static_cast<uint8_t>((R << 3) | (R >> 2)));
      // Green has six bits and refills from its top two: 32 gives 128 | 2 = 130, where a five-bit
      // 16 gives 128 | 4 = 132.
      Raw.push_back(static_cast<uint8_t>((G << 2) | (G >> 4)));
      Raw.push_back(static_cast<uint8_t>((B << 3) | (B >> 2)));
    }
  }
  uLongf Len = compressBound(static_cast<uLong>(Raw.size()));
  std::vector<uint8_t> Z(Len);
  if (compress2(Z.data(), &Len, Raw.data(), static_cast<uLong>(Raw.size()), 6) != Z_OK)
    return false;
  // Len went in as the worst-case size and came back as the real one; the unused tail must not
  // reach IDAT.
  Z.resize(Len);
  std::vector<uint8_t> Out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> Ihdr;
  PutBe32(Ihdr, static_cast<uint32_t>(Width));
  PutBe32(Ihdr, static_cast<uint32_t>(Height));
  Ihdr.insert(Ihdr.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace
  Chunk(Out, "IHDR", Ihdr);
  Chunk(Out, "IDAT", Z);
  Chunk(Out, "IEND", {});
  FILE *F = std::fopen(Path.c_str(), "wb");
  if (!F)
    return false;
  bool Ok = std::fwrite(Out.data(), 1, Out.size(), F) == Out.size();
  // Closing flushes buffered bytes and can fail too, so it counts; it stands first so that the
  // file is closed even after a short write.
  Ok = (std::fclose(F) == 0) && Ok;
  return Ok;
}

} // namespace fbw
