// Monochrome text output of the Japanese bitmap fonts into a glyph board.
#pragma once

namespace fbw {

class GlyphRaster {
public:
  virtual ~GlyphRaster() = default;
};

} // namespace fbw
