// XYZ pictures: the program's own compact format for 8-bit palette images.
// "XYZ1", the width and the height as 16-bit little-endian values, then one
// zlib stream of 768 palette bytes (red, green, blue) and the pixels, rows
// top to bottom.
#pragma once
#include <string>

#include "media/BmpImage.h"

namespace fbw {

class TStream;

// Reads the picture starting at the stream's position. A wrong signature
// or a size that cannot be held raises EInvalidGraphic "Invalid XYZ Image",
// broken compressed data "Zlib Error", a stream shorter than the header
// EReadError.
void ReadXyzImage(TBitmap &Bitmap, TStream &Stream);
void LoadXyzFile(TBitmap &Bitmap, const std::string &FileName);
// Pictures wider or taller than 65535 are refused ("Invalid XYZ Image").
void WriteXyzImage(const TBitmap &Picture, TStream &Stream);

// The picture class whose stream loading and saving are XYZ.
class TNimbraXyz : public TBitmap {
public:
  void LoadFromStream(TStream &Stream) override { ReadXyzImage(*this, Stream); }
  void SaveToStream(TStream &Stream) const override { WriteXyzImage(*this, Stream); }
};

} // namespace fbw
