// PNG pictures: our reader of 8-bit palette and 8-bit RGB images without
// interlacing, and the writer, both over zlib. Palette images become 8-bit
// bitmaps with a 256-entry palette, RGB images 24-bit bitmaps.
#pragma once
#include <cstdint>
#include <string>

#include "media/BmpImage.h"

namespace fbw {

class TStream;

// Decodes the PNG at the stream's position. Malformed files raise
// EInvalidGraphic "Invalid PNG Image", other kinds "Unsupported PNG Image",
// a stream that ends early EReadError.
void ReadPngImage(TBitmap &Bitmap, TStream &Stream);
void LoadPngFile(TBitmap &Bitmap, const std::string &FileName);
// Writes 1-, 4- and 8-bit pictures as palette images, others as RGB.
void WritePngImage(const TBitmap &Picture, TStream &Stream);
// Length, type, data and the CRC-32 of type and data.
void WritePngChunk(TStream &Stream, const char Type[4], const uint8_t *Data, uint32_t Length);

// The picture class whose stream loading and saving are PNG.
class TNimbraPng : public TBitmap {
public:
  void LoadFromStream(TStream &Stream) override { ReadPngImage(*this, Stream); }
  void SaveToStream(TStream &Stream) const override { WritePngImage(*this, Stream); }
};

} // namespace fbw
