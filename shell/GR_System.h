// TVekSystemGraphic: the game's system graphic (window skin, selection
// cursor, scroll arrows, timer digits, shadow, icons and the 20 text
// colours), its second sheet (battle gauges, pointers, number digits), the
// optional full-screen frame overlay and the glyph sheet "EXFONT", and the
// glyph text renderer that writes byte strings of the game's code page
// into sheets, coloured from the skin and shadowed.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "platform/GlyphRaster.h"

namespace fbw {

// Finds a picture file: Folder is an asset folder ("System", "System2",
// "Frame"), Name the picture's name without extension; the answer is the
// path to load, or empty when there is none.
using TAssetLocator = std::function<std::string(const std::string& Folder, const std::string& Name)>;

// A window text colour: 0 to 19, a 16 x 16 cell of the skin's colour rows.
using TSystemColor = uint8_t;

class TVekSystemGraphic {
public:
  // Text goes through the platform's glyph raster; nullptr draws no font
  // glyphs (the pen still advances). Fills the glyph sheet from the
  // built-in "EXFONT" bitmap; a missing or broken bitmap raises.
  explicit TVekSystemGraphic(GlyphRaster* Glyphs);
  // The installed platform's glyph raster.
  TVekSystemGraphic();
  ~TVekSystemGraphic();
  TVekSystemGraphic(const TVekSystemGraphic&) = delete;
  TVekSystemGraphic& operator=(const TVekSystemGraphic&) = delete;

  TNimbraSheet SystemSheet;     // 160 x 80
  TNimbraSheet ExFontSheet;     // 156 x 48
  TNimbraBoard GlyphBoard;      // 12 x 12: one character at a time
  int32_t TiledBackground = 0;  // 0 stretches the window background, else tiles it
  bool UseMincho = false;       // the last font choice
  TNimbraSheet System2Sheet;    // 80 x 96, Transparent
  TNimbraSheet GaugeStripSheet; // 80 x 16, Transparent, Opacity 96
  TNimbraSheet FrameSheet;      // 320 x 240, Transparent

  // Loads the three pictures (raising on a missing or broken file); an
  // empty name leaves its sheet cleared.
  void LoadGraphics(const std::string& SystemName, const std::string& System2Name, const std::string& FrameName,
                    const TAssetLocator& Locate);
  // The same, each name looked up in its asset folder with the picture extensions.
  void LoadGraphics(const std::string& SystemName, const std::string& System2Name, const std::string& FrameName);
  // The colour the full-screen scenes clear to.
  TColor GetBackColor() const;
  void SetFontKind(bool AUseMincho);

  // Drawing onto a board (the Part's forms without a board draw onto the
  // display's screen board).
  void DrawUpArrow(TNimbraBoard& Board, int32_t X, int32_t Y);
  void DrawDownArrow(TNimbraBoard& Board, int32_t X, int32_t Y);
  void DrawShadow(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Value);
  void DrawTimer(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Frames);
  void DrawIcon(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Row, int32_t Column);
  void DrawGauge(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Fill, int32_t Kind);
  void DrawGaugeStrip(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Fill, int32_t Kind);
  void DrawTargetCursor(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t FrameCount);
  void DrawActorCursor(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t FrameCount);
  void DrawNumber(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Value);
  void DrawFrameOverlay(TNimbraBoard& Board);

  void DrawUpArrow(int32_t X, int32_t Y);
  void DrawDownArrow(int32_t X, int32_t Y);
  void DrawShadow(int32_t X, int32_t Y, int32_t Value);
  void DrawTimer(int32_t X, int32_t Y, int32_t Frames);
  void DrawIcon(int32_t X, int32_t Y, int32_t Row, int32_t Column);
  void DrawGauge(int32_t X, int32_t Y, int32_t Fill, int32_t Kind);
  void DrawGaugeStrip(int32_t X, int32_t Y, int32_t Fill, int32_t Kind);
  void DrawTargetCursor(int32_t X, int32_t Y, int32_t FrameCount);
  void DrawActorCursor(int32_t X, int32_t Y, int32_t FrameCount);
  void DrawNumber(int32_t X, int32_t Y, int32_t Value);
  void DrawFrameOverlay();

  // Drawing into a sheet (the window base's surfaces).
  void DrawWindow(TNimbraSheet& Sheet, int32_t X, int32_t Y, int32_t Width, int32_t Height);
  void DrawWindowBackground(TNimbraSheet& Sheet, int32_t X, int32_t Y, int32_t Width, int32_t Height);
  void DrawWindowFrame(TNimbraSheet& Sheet, int32_t X, int32_t Y, int32_t Width, int32_t Height);
  void DrawCursor(TNimbraSheet& Sheet, const TRect& R, int32_t Phase);
  // Writes Text (bytes of the game's code page) at X, Y in colour Color.
  void DrawText(TNimbraSheet& Sheet, int32_t X, int32_t Y, std::string_view Text, TSystemColor Color);

private:
  // Puts the glyph now on GlyphBoard into Sheet (the shadow first, row by row).
  void PutGlyph(TNimbraSheet& Sheet, int32_t X, int32_t Y, uint8_t Shadow, int32_t Cx, int32_t Cy);
  // Renders one font character onto GlyphBoard at its origin.
  void WriteGlyph(uint16_t Code);
  void DrawPointer(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Row, int32_t FrameCount);
  void DrawGaugeFrom(TNimbraBoard& Board, TNimbraSheet& Sheet, int32_t Row, int32_t X, int32_t Y, int32_t Fill);

  GlyphRaster* Glyphs;
};

} // namespace fbw
