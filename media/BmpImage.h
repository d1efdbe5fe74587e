// TBitmap: the in-memory picture that the image readers produce and the
// writers take, and our reader and writer of BMP files. Paletted pictures
// (1, 4 and 8 bits per pixel in the file) keep one byte per pixel and a
// 256-entry palette; 24-bit pictures keep blue, green, red bytes per pixel.
// The bit depth the file had is kept, because sheets accept only 8-bit
// pictures.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "media/Exceptions.h"

namespace fbw {

class TStream;

// A picture file that is malformed, of an unsupported kind or empty.
class EInvalidGraphic : public Exception {
public:
  using Exception::Exception;
};

struct TPaletteEntry {
  uint8_t Red = 0, Green = 0, Blue = 0, Flags = 0;
  friend bool operator==(const TPaletteEntry &, const TPaletteEntry &) = default;
};
using TPalette = std::array<TPaletteEntry, 256>;

// Largest picture any reader accepts, in bytes of pixel data: a size
// beyond it is refused rather than allocated.
inline constexpr int64_t MaxPictureBytes = int64_t(64) << 20;

class TBitmap {
public:
  TBitmap() = default;
  virtual ~TBitmap() = default;

  // 0 (empty), 1, 4, 8 (one byte per pixel, paletted) or 24 (three bytes).
  int BitsPerPixel() const { return FBits; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
  // Bytes per stored pixel: 3 for 24 bits, else 1.
  int BytesPerPixel() const { return FBits == 24 ? 3 : 1; }
  int64_t RowBytes() const { return int64_t(FWidth) * BytesPerPixel(); }

  // Sizes the picture, all pixels 0; a size that cannot be held raises
  // EInvalidGraphic with Message.
  void SetFormat(int Bits, int32_t AWidth, int32_t AHeight, const char *Message = "Invalid Bitmap Image.");
  void Clear();

  uint8_t *ScanLine(int32_t Y) { return FPixels.data() + Y * RowBytes(); }
  const uint8_t *ScanLine(int32_t Y) const { return FPixels.data() + Y * RowBytes(); }

  TPalette Palette{};

  // Stream loading and saving; the picture classes of the other formats
  // override them.
  virtual void LoadFromStream(TStream &Stream);
  virtual void SaveToStream(TStream &Stream) const;

private:
  int FBits = 0;
  int32_t FWidth = 0, FHeight = 0;
  std::vector<uint8_t> FPixels;
};

// Reads a BMP file (1, 4, 8 or 24 bits, 4- and 8-bit run-length coding)
// at the stream's position.
void ReadBmpImage(TBitmap &Bitmap, TStream &Stream);
// Writes an uncompressed bottom-up BMP: 8 bits with the palette for
// paletted pictures, else 24 bits.
void WriteBmpImage(const TBitmap &Bitmap, TStream &Stream);
void LoadBmpFile(TBitmap &Bitmap, const std::string &FileName);

} // namespace fbw
