// The picture a window shows in place of the game on a display that cannot
// show it: black, with one line of text in white, centred. Both backends
// draw it with the platform's glyph font.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fbw {

class GlyphRaster;

// Width x Height RGB565 pixels, rows top to bottom. Text is in the game's
// code page: a single-byte character is 6 pixels wide, a double-byte one
// 12, every line 12 high; the text's box starts at ((Width - text width)
// div 2, (Height - 12) div 2). Glyphs null: the picture stays black.
std::vector<uint16_t> RenderNotice(GlyphRaster *Glyphs, const std::string &Text, int Width, int Height);

// The width in pixels RenderNotice gives Text.
int NoticeTextWidth(const std::string &Text);

} // namespace fbw
