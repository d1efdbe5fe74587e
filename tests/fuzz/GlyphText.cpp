// Fuzz target: glyph text of any bytes (texts come from game data) drawn
// into a small sheet at any position, with the real glyph raster. Nothing
// may be written outside the sheet.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/FreeTypeGlyphRaster.h"
#include "shell/GR_System.h"

using namespace fbw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static std::unique_ptr<GlyphRaster> Raster = CreateFreeTypeGlyphRaster();
  static TVekSystemGraphic Graphic(Raster.get());
  if (Size < 4) return 0;
  // The first bytes choose the position, the colour, the face and the sheet's size.
  const int32_t X = int8_t(Data[0]), Y = int8_t(Data[1]);
  const TSystemColor Color = Data[2];
  Graphic.SetFontKind(Data[3] & 1);
  TNimbraSheet Sheet;
  Sheet.SetSize(1 + (Data[3] >> 1) % 64, 1 + (Data[3] >> 4) % 24);
  Graphic.DrawText(Sheet, X, Y, std::string_view(reinterpret_cast<const char*>(Data + 4), Size - 4), Color);
  return 0;
}
