// The glyph raster of both backends: FreeType, monochrome, over Debian's
// 12-pixel Shinonome bitmap fonts (Gothic and Mincho kanji faces, the 6 x 12
// half-width face for single bytes and half-width kana).
#pragma once
#include <memory>
#include <string>

#include "platform/GlyphRaster.h"

namespace fbw {

// Where xfonts-shinonome installs its fonts.
inline constexpr const char* DefaultGlyphFontFolder = "/usr/share/fonts/X11/misc";

// Opens the fonts in Folder. Faces whose files are missing render nothing;
// nullptr when not one font could be opened.
std::unique_ptr<GlyphRaster> CreateFreeTypeGlyphRaster(const std::string& Folder = DefaultGlyphFontFolder);

// Maps a double-byte code of the game's code page (lead x 256 + trail) to
// its JIS X 0208 row and cell code (0x2121..0x7E7E), or 0 when the two bytes
// form no such code.
uint16_t ShiftJisToJis(uint16_t Code);

} // namespace fbw
