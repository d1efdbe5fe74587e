// The sample game's pictures (see the header). Every picture is drawn from
// simple shapes and a repeatable noise, so the same build always writes the
// same bytes.
#include "tools/samplegame/SampleArt.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace fbw::sample {

namespace {

// ---- system graphic ----

// Palette indices of the system graphic.
enum : uint8_t {
  sgShadow = 1,
  sgBack = 8,
  // These 32 entries are one per pixel row of the 32-pixel-high window cell, so the ramp count
  // here and the height passed to VerticalRamp belong together. The ramp fills 16 to 47, right up
  // against sgFrameLight at 48.
  sgWindow = 16 /* 32 entries */,
  sgFrameLight = 48,
  sgFrameMid,
  sgFrameDark,
  sgCursor = 52 /* 4 entries */,
  sgIcon = 60 /* 8 entries */,
  sgDigit = 70,
  sgText = 100 /* 20 colours x 8 */
};

// Text colours: top and bottom of each colour's gradient.
const std::array<std::pair<uint32_t, uint32_t>, 20> TextColors = {{
    {0xFFFFFF, 0xC8C8D8}, {0xA8D8FF, 0x6098E0}, {0xA0FFA0, 0x40C040}, {0xA0A0A0, 0x707070},
    {0xFFE070, 0xE09020}, {0xFF8080, 0xD02020}, {0xFFC0FF, 0xC060C0}, {0x80FFFF, 0x20A0A0},
    {0xFFD0A0, 0xC08040}, {0xD0D0FF, 0x8080D0}, {0xFFFF80, 0xC0C000}, {0x80FF80, 0x00A000},
    {0xFF80FF, 0xA000A0}, {0x80C0FF, 0x0060C0}, {0xFFA060, 0xC05000}, {0xE0E0E0, 0x909090},
    {0xC0FFC0, 0x60A060}, {0xFFC0C0, 0xA06060}, {0xC0C0FF, 0x6060A0}, {0xFFFFC0, 0xA0A060},
}};

// Each border colour is a parameter, so the window frame and both cursor cells share this routine
// and differ only in palette entries.
void DrawFrameCell(TSamplePainter &P, int32_t X0, uint8_t Light, uint8_t Mid, uint8_t Dark, bool Inner) {
  // A 32 x 32 cell laid out as 8 x 8 pieces: a bevelled border; the middle
  // 16 x 16 stays free (the scroll arrows live there in the frame cell).
  for (int32_t I = 0; I < 32; ++I) {
    // The later Put wins where lines cross, so the order of these four rows shapes the corners.
    // Light keeps the whole top row and left column, while Mid, drawn last, cuts through the dark
    // right and bottom edges at rows and columns 1 and 30.
    P.Put(X0 + I, 0, Light), P.Put(X0, I, Light);
    P.Put(X0 + I, 31, Dark), P.Put(X0 + 31, I, Dark);
    P.Put(X0 + I, 1, Mid), P.Put(X0 + 1, I, Mid);
    P.Put(X0 + I, 30, Mid), P.Put(X0 + 30, I, Mid);
  }
  if (Inner)
    for (int32_t J = 2; J < 30; ++J)
      for (int32_t I = 2; I < 30; ++I)
        if ((I < 8 || I >= 24 || J < 8 || J >= 24) || ((I + J) % 2 == 0))
          P.Put(X0 + I, J, Mid);
}

// Paints a triangle of four rows, 2, 4, 6 and 8 pixels wide, centred in a 16 x 8 area. At R = 3 it
// covers X + 4 to X + 11.
void DrawArrow(TSamplePainter &P, int32_t X, int32_t Y, bool Up, uint8_t Ink) {
  for (int32_t R = 0; R < 4; ++R) {
    // The tip is always R = 0. Up puts it at Y + 2 and widens downwards; down puts it at Y + 5 and
    // widens upwards, so both arrows use the same rows 2 to 5.
    const int32_t Row = Up ? Y + 2 + R : Y + 5 - R;
    P.Fill(X + 7 - R, Row, 2 + 2 * R, 1, Ink);
  }
}

} // namespace

// The palette is set first and the 160 x 80 sheet is painted from it by index. The top 32 rows
// hold five 32-pixel cells (window, frame, two cursors, icons), the next 16 rows the flat colours,
// digits and shadow discs, and the last 32 rows the text colours.
TSamplePainter MakeSystemGraphic() {
  TSamplePainter P(160, 80);
  P.SetColor(0, 0, 0, 0);
  P.SetColor(sgShadow, 24, 24, 32);
  P.SetColor(sgBack, 0, 0, 0);
  P.SetRamp(sgWindow, 32, 0x2840A0, 0x101848);
  P.SetColor(sgFrameLight, 240, 240, 255);
  P.SetColor(sgFrameMid, 168, 176, 208);
  P.SetColor(sgFrameDark, 72, 80, 120);
  P.SetRamp(sgCursor, 4, 0xFFF0A0, 0xC0A040);
  P.SetRamp(sgIcon, 8, 0xFF4040, 0x40FF40);
  P.SetColor(sgDigit, 255, 255, 255);
  for (int32_t C = 0; C < 20; ++C)
    P.SetRamp(sgText + 8 * C, 8, TextColors[size_t(C)].first, TextColors[size_t(C)].second);

  P.VerticalRamp(0, 0, 32, 32, sgWindow, 32);
  DrawFrameCell(P, 32, sgFrameLight, sgFrameMid, sgFrameDark, false);
  // Both arrows go into the free middle of the frame cell at x 32: that 16 x 16 area starts at
  // (40, 8), and each arrow takes one 8-pixel half of it.
  DrawArrow(P, 40, 8, true, sgFrameLight);
  DrawArrow(P, 40, 16, false, sgFrameLight);
  // The second cursor cell starts one ramp step further on for Light and Mid, so it looks slightly
  // darker than the first; the dark edge is the same in both.
  DrawFrameCell(P, 64, sgCursor, sgCursor + 1, sgCursor + 3, false);
  DrawFrameCell(P, 96, sgCursor + 1, sgCursor + 2, sgCursor + 3, false);
  // Icons: 16 small gems in eight colours.
  for (int32_t K = 0; K < 16; ++K) {
    // Four gems a row on an 8-pixel grid: K = 6 lands at (144, 8). The colours repeat after eight,
    // so gems 8 to 15 look like 0 to 7.
    const int32_t X = 128 + 8 * (K % 4), Y = 8 * (K / 4);
    P.Disc(X + 3, Y + 3, 3, uint8_t(sgIcon + K % 8));
    // The highlight must follow the disc, which would otherwise paint over it.
    P.Put(X + 2, Y + 2, sgFrameLight);
  }
  P.Put(0, 32, sgBack);
  P.Put(16, 32, sgShadow);
  // The loop includes 10, so SmallDigit also draws an eleventh glyph, at x 113, after the digits 0
  // to 9. The eleven 8-pixel cells end at x 120, clear of the shadow discs that follow.
  for (int32_t D = 0; D <= 10; ++D)
    P.SmallDigit(D, 32 + 8 * D + 1, 35, 2, sgDigit);
  P.Disc(136, 40, 7, sgShadow);
  P.Disc(152, 40, 5, sgShadow);
  for (int32_t C = 0; C < 20; ++C) {
    // Ten 16 x 16 swatches a row, two rows from y 48: colour 13 sits at (48, 64).
    const int32_t X = (C % 10) * 16, Y = 48 + (C / 10) * 16;
    for (int32_t J = 0; J < 16; ++J)
      P.Fill(X, Y + J, 16, 1, uint8_t(sgText + 8 * C + std::min(J / 2, 7)));
  }
  return P;
}

// Builds an 80 x 96 sheet from top to bottom: two rows of pointers, three gauges of 16 rows each,
// then a line of digits. The three gauge ramps start 4 entries apart, which the drawing loop
// relies on to find them.
TSamplePainter MakeSystem2Graphic() {
  TSamplePainter P(80, 96);
  P.SetColor(0, 0, 0, 0);
  P.SetColor(1, 16, 16, 16);
  P.SetRamp(2, 3, 0xFFFFFF, 0xFFC000);  // pointers
  P.SetRamp(8, 3, 0x3060FF, 0x80C0FF);  // gauge 0 (blue)
  P.SetRamp(12, 3, 0x30C030, 0xA0FFA0); // gauge 1 (green)
  P.SetRamp(16, 3, 0xE04020, 0xFFC080); // gauge 2 (red)
  P.SetColor(20, 200, 200, 220);        // caps
  P.SetColor(21, 255, 255, 255);        // digits
  for (int32_t Row = 0; Row < 2; ++Row)
    for (int32_t F = 0; F < 3; ++F)
      for (int32_t R = 0; R < 7; ++R) {
        // Each pointer is a triangle standing on its tip: 14 pixels wide at R = 0 and 2 at R = 6.
        // The middle one of each row sits a pixel lower, and F also picks the ramp entry, so the
        // three differ in colour too.
        const int32_t X = 16 * F, Y = 16 * Row + 2 + R + (F == 1 ? 1 : 0);
        P.Fill(X + 8 - (7 - R), Y, 2 * (7 - R), 1, uint8_t(2 + F));
      }
  for (int32_t G = 0; G < 3; ++G) {
    const int32_t Y = 32 + 16 * G;
    // Gauge 0, 1 and 2 start at entries 8, 12 and 16, matching the SetRamp calls above. Only the
    // first entry (partial) and the third (full) are painted.
    const uint8_t Ramp = uint8_t(8 + 4 * G);
    // The caps are short ends at the inner side of their cells: the left cap
    // is drawn 16 pixels before the gauge and the right one just after it, so
    // a full-width cap would cover the numbers beside the gauge and the
    // window's frame.
    P.Fill(12, Y + 5, 4, 6, 1), P.Fill(13, Y + 6, 3, 4, 20);  // left cap
    P.Fill(16, Y + 5, 16, 6, 1);                              // body
    P.Fill(32, Y + 5, 4, 6, 1), P.Fill(32, Y + 6, 3, 4, 20);  // right cap
    P.Fill(48, Y + 6, 16, 4, Ramp);                            // partial fill
    P.Fill(64, Y + 6, 16, 4, uint8_t(Ramp + 2));               // full
  }
  // Ten cells of 8 pixels use exactly the sheet's width of 80, so there is no room for a further
  // glyph on this line.
  for (int32_t D = 0; D < 10; ++D)
    P.SmallDigit(D, 8 * D + 1, 83, 2, 21);
  return P;
}

namespace {

// ---- tile set ----

enum : uint8_t {
  csOutline = 1,
  csWater = 16 /* 8 */,
  csDeep = 24 /* 4 */,
  csFoam = 28 /* 2 */,
  csSand = 32 /* 4 */,
  csGrass = 40 /* 8 */,
  csDirt = 48 /* 4 */,
  csStone = 56 /* 8 */,
  csWood = 64 /* 6 */,
  csRoof = 72 /* 4 */,
  csLeaves = 80 /* 6 */,
  csSnow = 88 /* 4 */,
  csLava = 96 /* 4 */,
  csFlower = 104 /* 4 */,
  csFire = 112 /* 4 */,
  // Each kind owns four entries: three ground shades picked by noise and a fourth for edges. Kind
  // 11 ends at 128 + 47 = 175, so all of them fit in a byte.
  csTerrain = 128 /* 12 kinds x 4 */
};

// Indexed by terrain kind, in the same order as the Blocks table in MakeChipSet. If
// SampleTerrainKinds grows without a new colour here, the missing entries become 0 and that
// terrain turns black.
const std::array<uint32_t, SampleTerrainKinds> TerrainColors = {0x3C8C30, 0x8C6430, 0xD8C078, 0xF0F0FF,
                                                                0x909098, 0xD04010, 0x506838, 0xA07840,
                                                                0x60A0C0, 0x70B050, 0xB0A090, 0x604878};

// One water cell: land borders on the sides set, optional inner-corner
// notches, waves shifted by the frame.
void WaterCell(TSamplePainter &P, int32_t X0, int32_t Y0, bool L, bool R, bool T, bool B, bool Corners,
               uint8_t Water, uint8_t Shore, int32_t Frame) {
  for (int32_t Y = 0; Y < 16; ++Y)
    for (int32_t X = 0; X < 16; ++X) {
      // D is the pixel's distance to the nearest shore. 99 lies beyond every threshold below, so a
      // cell with no side and no corners set stays pure water.
      int32_t D = 99;
      if (L)
        D = std::min(D, X);
      if (R)
        D = std::min(D, 15 - X);
      if (T)
        D = std::min(D, Y);
      if (B)
        D = std::min(D, 15 - Y);
      // This is the distance to the nearest corner, counted along the longer axis, so it is small
      // only when both X and Y are near an edge. (2, 1) gives 2 and becomes shore, (3, 0) gives 3
      // and becomes foam, (8, 0) gives 7 and stays water.
      if (Corners)
        D = std::min(D, std::max(std::min(X, 15 - X), std::min(Y, 15 - Y)));
      uint8_t C = Water;
      // Crests lie 11 pixels apart on slanted lines: in frame 0, row 0 has them at x 0 and 11 and
      // row 1 at x 9. Each frame moves them by 5, so row 0 of frame 1 has its first at x 6. The
      // crest colour is Water + 3, so the range passed in needs at least four entries.
      if ((X + 2 * Y + 5 * Frame) % 11 == 0)
        C = uint8_t(Water + 3);
      if (D < 3)
        C = uint8_t(Shore + Noise(X0 + X, Y0 + Y, 7) % 2);
      else if (D < 4)
        C = uint8_t(csFoam + Frame % 2);
      P.Put(X0 + X, Y0 + Y, C);
    }
}

// Frames run to the right in 16-pixel steps and the edge shapes run down: closed on all sides,
// left and right, top and bottom, then corner notches. The order of the bool arguments is left,
// right, top, bottom, corners.
void DrawWater(TSamplePainter &P) {
  for (int32_t F = 0; F < 3; ++F)
    for (int32_t Kind = 0; Kind < 2; ++Kind) {
      // Water A edges at x 0, water B's at x 48 (its shore is grass).
      const int32_t X = 48 * Kind + 16 * F;
      const uint8_t Shore = Kind == 0 ? csSand : csGrass;
      WaterCell(P, X, 0, true, true, true, true, false, csWater, Shore, F);
      WaterCell(P, X, 16, true, true, false, false, false, csWater, Shore, F);
      WaterCell(P, X, 32, false, false, true, true, false, csWater, Shore, F);
      WaterCell(P, X, 48, false, false, false, false, true, csWater, Shore, F);
      // Water B stops here because DrawAnimated uses x 48 to 95 from y 64 to 127. The plain and
      // deep cells below exist for water A's columns only.
      if (Kind == 1)
        continue;
      WaterCell(P, X, 64, false, false, false, false, false, csWater, Shore, F);
      WaterCell(P, X, 80, false, false, false, false, false, csDeep, Shore, F);
      WaterCell(P, X, 96, false, false, false, false, false, uint8_t(csWater + 1), Shore, F);
      WaterCell(P, X, 112, false, false, false, false, false, csDeep, Shore, F);
    }
}

// Kinds 3, 4, 5: a sparkling pool, a flickering fire and swaying flowers, four frames down.
void DrawAnimated(TSamplePainter &P) {
  for (int32_t F = 0; F < 4; ++F) {
    // The strips fill y 64 to 127 and stop exactly where the first terrain blocks begin at y 128.
    const int32_t Y = 64 + 16 * F;
    WaterCell(P, 48, Y, false, false, false, false, false, csWater, csSand, F);
    // F % 2 * 4 groups as (F % 2) * 4, so this sparkle hops between rows 5 and 9 while drifting
    // right by two pixels a frame. The second one drifts left by one pixel.
    P.Disc(48 + 4 + 2 * F, Y + 5 + F % 2 * 4, 1, csFoam);
    P.Disc(48 + 11 - F, Y + 10 - F % 2 * 3, 1, csFoam + 1);
    P.Fill(64, Y, 16, 16, csStone + 2);
    P.Fill(70, Y + 11, 4, 4, csWood);
    // The flame is a stack of six discs from bottom to top with radii 3, 3, 2, 2, 1, 1. Adding F
    // to K shifts both the sideways wobble and the colour by one disc a frame, which makes the
    // fire flicker.
    for (int32_t K = 0; K < 6; ++K)
      P.Disc(72 + (K + F) % 3 - 1, Y + 9 - K, std::max(1, 3 - K / 2), uint8_t(csFire + (K + F) % 4));
    P.Fill(80, Y, 16, 16, csGrass + 1);
    for (int32_t K = 0; K < 3; ++K) {
      // Sway runs 0, 1, 0, -1 over the four frames, so the cycle closes without a jump. It moves
      // only the blossom; the stem keeps its place.
      const int32_t Sway = (F == 1) ? 1 : (F == 3 ? -1 : 0);
      P.Fill(83 + 5 * K, Y + 8, 1, 6, csGrass + 5);
      P.Disc(83 + 5 * K + Sway, Y + 6, 2, uint8_t(csFlower + K));
    }
  }
}

// Noise is sampled at positions inside the area, not on the sheet, so equal seeds give equal
// ground wherever it is drawn. The % 3 keeps clear of the kind's fourth entry, which is reserved
// for edges.
void TerrainFill(TSamplePainter &P, int32_t X0, int32_t Y0, int32_t W, int32_t H, int32_t Kind,
                 uint32_t Seed) {
  const uint8_t Base = uint8_t(csTerrain + 4 * Kind);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X)
      P.Put(X0 + X, Y0 + Y, uint8_t(Base + Noise(X, Y, Seed + uint32_t(Kind)) % 3));
}

// A block is 48 x 64 pixels: three single cells on top and a 48 x 48 framed field below. The seed
// 11 is shared by the sample cell, the corner cell and the field, so their grain matches.
void DrawTerrainBlock(TSamplePainter &P, int32_t X0, int32_t Y0, int32_t Kind) {
  const uint8_t Edge = uint8_t(csTerrain + 4 * Kind + 3);
  TerrainFill(P, X0, Y0, 16, 16, Kind, 11);      // the sample cell
  TerrainFill(P, X0 + 16, Y0, 16, 16, Kind, 29); // a second look of the same ground
  P.Put(X0 + 16 + 7, Y0 + 7, Edge);
  TerrainFill(P, X0 + 32, Y0, 16, 16, Kind, 11); // inner corners: a notch at each corner
  for (int32_t K = 0; K < 3; ++K) {
    // Each notch is a small triangle of columns 3, 2 and 1 pixels high, narrowing away from the
    // corner. The lower pair starts at row 13 + K, so every column still ends on the cell's last
    // row, 15.
    P.Fill(X0 + 32 + K, Y0, 1, 3 - K, Edge), P.Fill(X0 + 47 - K, Y0, 1, 3 - K, Edge);
    P.Fill(X0 + 32 + K, Y0 + 13 + K, 1, 3 - K, Edge), P.Fill(X0 + 47 - K, Y0 + 13 + K, 1, 3 - K, Edge);
  }
  // The 3 x 3 frame: ground with an outline along the outer edges.
  TerrainFill(P, X0, Y0 + 16, 48, 48, Kind, 11);
  for (int32_t K = 0; K < 48; ++K) {
    P.Put(X0 + K, Y0 + 16, Edge), P.Put(X0 + K, Y0 + 63, Edge);
    P.Put(X0, Y0 + 16 + K, Edge), P.Put(X0 + 47, Y0 + 16 + K, Edge);
  }
}

// Returns the tile's top-left corner through X and Y. Tiles run six to a row and 16 rows to a
// column block of 96. The second block starts at x 288, so T = 143 lands at (368, 112).
void LowerTilePosition(int32_t T, int32_t &X, int32_t &Y) {
  X = 192 + (T / 96) * 96 + (T % 6) * 16;
  Y = ((T % 96) / 6) * 16;
}

// Upper tiles continue where the 144 lower ones stop, halfway down the block at x 288, hence the
// offset of 48. U = 0 lands at (288, 128) and U = 48 at (384, 0). U % 6 needs no offset because 48
// is a multiple of 6.
void UpperTilePosition(int32_t U, int32_t &X, int32_t &Y) {
  X = 288 + ((U + 48) / 96) * 96 + (U % 6) * 16;
  Y = (((U + 48) % 96) / 6) * 16;
}

// Uses the entries Base to Base + Spread - 1, so that range must stay inside the material's own
// entries. Spread must not be 0, as it is a divisor.
void Textured(TSamplePainter &P, int32_t X0, int32_t Y0, uint8_t Base, int32_t Spread, uint32_t Seed) {
  for (int32_t Y = 0; Y < 16; ++Y)
    for (int32_t X = 0; X < 16; ++X)
      P.Put(X0 + X, Y0 + Y, uint8_t(Base + Noise(X, Y, Seed) % uint32_t(Spread)));
}

void Bricks(TSamplePainter &P, int32_t X0, int32_t Y0, uint8_t Brick, uint8_t Mortar) {
  P.Fill(X0, Y0, 16, 16, Brick);
  for (int32_t Row = 0; Row < 4; ++Row) {
    P.Fill(X0, Y0 + 4 * Row + 3, 16, 1, Mortar);
    // Odd courses start their joints at 4 instead of 0, giving joints at 4 and 12 against 0 and 8.
    // The pattern repeats after 8 rows and 8 columns, so neighbouring wall tiles join without a
    // break.
    for (int32_t X = (Row % 2) * 4; X < 16; X += 8)
      P.Fill(X0 + X, Y0 + 4 * Row, 1, 3, Mortar);
  }
}

// Each case covers the whole 16 x 16 cell with a ground or wall first and then adds details on
// top, so the calls within a case can't be swapped.
void DrawLowerTile(TSamplePainter &P, int32_t T) {
  // Leaving early keeps index 0 in the whole cell; the default case would otherwise fill it with
  // grass.
  if (T == SampleSkyTile)
    return;
  int32_t X, Y;
  LowerTilePosition(T, X, Y);
  switch (T) {
  case ltGrass:
    Textured(P, X, Y, csGrass, 3, 1);
    break;
  case ltFlowers:
    Textured(P, X, Y, csGrass, 3, 2);
    for (int32_t K = 0; K < 4; ++K)
      P.Disc(X + 3 + (K % 2) * 9, Y + 3 + (K / 2) * 9, 1, uint8_t(csFlower + K));
    break;
  case ltPath:
    Textured(P, X, Y, csDirt, 3, 3);
    break;
  case ltWoodFloor:
    Textured(P, X, Y, csWood + 1, 2, 4);
    for (int32_t K = 0; K < 4; ++K)
      P.Fill(X, Y + 4 * K + 3, 16, 1, csWood + 4);
    break;
  case ltStoneFloor:
    Textured(P, X, Y, csStone + 3, 3, 5);
    P.Fill(X, Y + 7, 16, 1, csStone + 6), P.Fill(X + 7, Y, 1, 16, csStone + 6);
    break;
  case ltBrickWall:
    Bricks(P, X, Y, csRoof + 2, csStone + 6);
    break;
  case ltBush:
    Textured(P, X, Y, csGrass, 3, 6);
    P.Disc(X + 8, Y + 8, 6, csLeaves + 1), P.Disc(X + 6, Y + 6, 3, csLeaves + 3);
    break;
  case ltRock:
    Textured(P, X, Y, csGrass, 3, 7);
    P.Disc(X + 8, Y + 9, 6, csStone + 4), P.Disc(X + 6, Y + 7, 2, csStone + 1);
    break;
  case ltHouseWall:
    Bricks(P, X, Y, csWood + 2, csWood + 5);
    break;
  case ltDoor:
    Bricks(P, X, Y, csWood + 2, csWood + 5);
    // The door reaches the bottom row of the tile (2 + 14 = 16), so it stands on the ground, and
    // the knob goes on after the door panel.
    P.Fill(X + 3, Y + 2, 10, 14, csWood + 4), P.Put(X + 10, Y + 9, csFire + 3);
    break;
  case ltWindowWall:
    Bricks(P, X, Y, csWood + 2, csWood + 5);
    P.Fill(X + 4, Y + 4, 8, 7, csWater + 5), P.Frame(X + 4, Y + 4, 8, 7, csWood + 5);
    break;
  case ltCliff:
    Textured(P, X, Y, csStone + 4, 3, 8);
    // Cracks fall on columns 0, 5, 10 and 15, so two cliff tiles side by side form a crack two
    // pixels wide at their border.
    for (int32_t K = 0; K < 16; K += 5)
      P.Fill(X + K, Y, 1, 16, csStone + 7);
    break;
  case ltBridge:
    Textured(P, X, Y, csWater, 2, 9);
    // The planks leave two rows of water visible above and below.
    P.Fill(X, Y + 2, 16, 12, csWood + 1);
    for (int32_t K = 0; K < 16; K += 4)
      P.Fill(X + K, Y + 2, 1, 12, csWood + 4);
    break;
  case ltTallGrass:
    Textured(P, X, Y, csGrass, 3, 10);
    // K % 5 scatters the blades' starting rows: 5, 8, 6, 4 and 7 for the columns 1, 4, 7, 10 and
    // 13. The lowest blade ends at row 13, inside the tile.
    for (int32_t K = 1; K < 16; K += 3)
      P.Fill(X + K, Y + 4 + K % 5, 1, 6, csGrass + 5);
    break;
  case ltSand:
    Textured(P, X, Y, csSand, 3, 11);
    break;
  case ltSnow:
    Textured(P, X, Y, csSnow, 3, 12);
    break;
  default:
    // The tile number goes into the seed, so each filler tile gets its own grain.
    Textured(P, X, Y, csGrass, 4, uint32_t(100 + T));
    break; // more grass for the editor's grid
  }
}

// No ground is filled here, unlike in DrawLowerTile: pixels around an object keep index 0.
void DrawUpperTile(TSamplePainter &P, int32_t U) {
  int32_t X, Y;
  UpperTilePosition(U, X, Y);
  switch (U) {
  case utTreeTop:
    P.Disc(X + 8, Y + 8, 7, csLeaves), P.Disc(X + 6, Y + 6, 4, csLeaves + 2),
        P.Disc(X + 5, Y + 5, 1, csLeaves + 4);
    break;
  case utRoofLeft:
  case utRoof:
  case utRoofRight:
    for (int32_t R = 0; R < 16; ++R) {
      // The left piece starts at x 15 in row 0 and reaches full width in row 15; the right piece
      // mirrors it, growing from 1 pixel to 16. The middle piece is full width in every row.
      const int32_t Left = U == utRoofLeft ? 15 - R : 0, Right = U == utRoofRight ? R + 1 : 16;
      // Every fourth row takes the darkest entry as a tile line. The others darken downwards
      // through R / 6, which gives 0, 1 or 2 and so stays inside the four roof entries.
      P.Fill(X + Left, Y + R, Right - Left, 1, uint8_t(csRoof + (R % 4 == 3 ? 3 : R / 6)));
    }
    break;
  case utSign:
    P.Fill(X + 7, Y + 9, 2, 7, csWood + 4), P.Fill(X + 2, Y + 2, 12, 8, csWood + 1),
        P.Frame(X + 2, Y + 2, 12, 8, csWood + 5);
    break;
  case utChest:
    P.Fill(X + 2, Y + 5, 12, 10, csWood + 2), P.Frame(X + 2, Y + 5, 12, 10, csOutline),
        P.Fill(X + 7, Y + 9, 2, 3, csFire + 3);
    break;
  case utBarrel:
    P.Fill(X + 3, Y + 2, 10, 13, csWood + 3), P.Fill(X + 3, Y + 5, 10, 1, csStone + 6),
        P.Fill(X + 3, Y + 11, 10, 1, csStone + 6);
    break;
  case utFence:
    // The rails run the full width so that fences side by side connect; the posts come after them
    // and stand in front.
    P.Fill(X, Y + 6, 16, 2, csWood + 2), P.Fill(X, Y + 11, 16, 2, csWood + 2);
    P.Fill(X + 2, Y + 3, 2, 13, csWood + 4), P.Fill(X + 12, Y + 3, 2, 13, csWood + 4);
    break;
  case utLamp:
    P.Fill(X + 7, Y + 6, 2, 10, csStone + 6), P.Disc(X + 8, Y + 4, 3, csFire + 2);
    break;
  default:
    break; // empty (all index 0)
  }
}

} // namespace

// Sets the whole palette, then paints the 480 x 256 sheet in areas: water, animated tiles and
// terrain at x 0 to 191, the plain tiles from x 192. Adding a material means finding free palette
// entries as well as free space.
TSamplePainter MakeChipSet() {
  TSamplePainter P(480, 256);
  P.SetColor(0, 0, 0, 0);
  P.SetColor(csOutline, 16, 16, 16);
  P.SetRamp(csWater, 8, 0x2060C0, 0x70B0F0);
  P.SetRamp(csDeep, 4, 0x103070, 0x1840A0);
  P.SetColor(csFoam, 220, 240, 255), P.SetColor(csFoam + 1, 180, 220, 250);
  P.SetRamp(csSand, 4, 0xE0D090, 0xC0A860);
  P.SetRamp(csGrass, 8, 0x48A040, 0x206018);
  P.SetRamp(csDirt, 4, 0xA07848, 0x785030);
  P.SetRamp(csStone, 8, 0xC8C8C8, 0x484850);
  P.SetRamp(csWood, 6, 0xC89858, 0x583818);
  P.SetRamp(csRoof, 4, 0xC04030, 0x702018);
  P.SetRamp(csLeaves, 6, 0x207020, 0x80D060);
  P.SetRamp(csSnow, 4, 0xFFFFFF, 0xD0D8E8);
  P.SetRamp(csLava, 4, 0xFF8000, 0xA02000);
  P.SetColor(csFlower, 255, 80, 80), P.SetColor(csFlower + 1, 255, 240, 80);
  P.SetColor(csFlower + 2, 240, 160, 255), P.SetColor(csFlower + 3, 255, 255, 255);
  P.SetRamp(csFire, 4, 0xFF2000, 0xFFF080);
  for (int32_t K = 0; K < SampleTerrainKinds; ++K) {
    const uint32_t C = TerrainColors[size_t(K)];
    auto Shade = [&](int32_t Pct) {
      auto Ch = [&](int S) {
        // Scales one colour channel and puts it back in its place. The cap at 255 matters for
        // bright colours: 240 at 110 percent is 264, which would otherwise spill into the
        // neighbouring channel.
        return uint32_t(std::min<int32_t>(255, int32_t((C >> S) & 255) * Pct / 100)) << S;
      };
      return Ch(16) | Ch(8) | Ch(0);
    };
    // The three ground shades run from 110 to 90 percent of the base colour, and the edge entry is
    // set to 55 percent so that outlines stand out from the ground.
    P.SetRamp(csTerrain + 4 * K, 3, Shade(110), Shade(90));
    const uint32_t E = Shade(55);
    P.SetColor(csTerrain + 4 * K + 3, uint8_t(E >> 16), uint8_t(E >> 8), uint8_t(E));
  }
  DrawWater(P);
  DrawAnimated(P);
  // Top-left corner of each kind's 48 x 64 block. The first four lie below the water and animated
  // tiles, the other eight fill x 96 to 191. The corners must stay clear of each other, since a
  // later block simply paints over an earlier one.
  static const int32_t Blocks[SampleTerrainKinds][2] = {{0, 128},  {48, 128},  {0, 192},  {48, 192},
                                                        {96, 0},   {144, 0},   {96, 64},  {144, 64},
                                                        {96, 128}, {144, 128}, {96, 192}, {144, 192}};
  for (int32_t K = 0; K < SampleTerrainKinds; ++K)
    DrawTerrainBlock(P, Blocks[K][0], Blocks[K][1], K);
  // The 144 lower and 144 upper tiles together fill the 288 x 256 pixels right of x 192 exactly.
  for (int32_t T = 0; T < 144; ++T)
    DrawLowerTile(P, T);
  for (int32_t U = 0; U < 144; ++U)
    DrawUpperTile(P, U);
  return P;
}

namespace {

// ---- characters and faces ----

enum : uint8_t {
  chOutline = 1,
  chSkin = 2,
  chEye = 3,
  chShoe = 4,
  chHair = 16 /* 8 */,
  // Entries come in pairs: chBody + 2 * K is the main colour of character K and the next one its
  // second tone. The face set uses that second tone as the backdrop instead.
  chBody = 32 /* 8 x 2 */
};

const std::array<uint32_t, 8> HairColors = {0x603010, 0xF0D050, 0x202020, 0xD04020,
                                            0x8080F0, 0xE0E0E0, 0x40A040, 0xF080C0};
const std::array<uint32_t, 8> BodyColors = {0x3050D0, 0xD03030, 0x30A040, 0xA040C0,
                                            0xE0A020, 0x404040, 0x20A0A0, 0xF0F0F0};

// One 24 x 32 frame: direction 0 up, 1 right, 2 down, 3 left; pattern 0 to 2 steps.
void Walker(TSamplePainter &P, int32_t X0, int32_t Y0, int32_t Who, int32_t Direction, int32_t Pattern) {
  const uint8_t Hair = uint8_t(chHair + Who), Body = uint8_t(chBody + 2 * Who), BodyDark = uint8_t(Body + 1);
  // Step is -1, 0 or 1. At -1 the left leg is a pixel shorter with its shoe raised, the left arm
  // is up and the right arm down; 1 mirrors this, and 0 is the standing pose.
  const int32_t Step = Pattern == 0 ? -1 : (Pattern == 2 ? 1 : 0);
  // Legs.
  P.Fill(X0 + 8, Y0 + 24, 3, 6 + (Step < 0 ? -1 : 0), BodyDark);
  P.Fill(X0 + 13, Y0 + 24, 3, 6 + (Step > 0 ? -1 : 0), BodyDark);
  // The shoe overlaps the leg's last row and follows it when the leg is lifted, so no gap opens
  // between them.
  P.Fill(X0 + 8, Y0 + 29 + (Step < 0 ? -1 : 0), 3, 2, chShoe);
  P.Fill(X0 + 13, Y0 + 29 + (Step > 0 ? -1 : 0), 3, 2, chShoe);
  // Body and arms.
  P.Fill(X0 + 6, Y0 + 15, 12, 10, Body);
  P.Frame(X0 + 6, Y0 + 15, 12, 10, BodyDark);
  P.Fill(X0 + 4, Y0 + 16 + Step, 2, 7, chSkin);
  P.Fill(X0 + 18, Y0 + 16 - Step, 2, 7, chSkin);
  // Head.
  P.Disc(X0 + 12, Y0 + 9, 6, chSkin);
  P.Fill(X0 + 6, Y0 + 2, 13, 4, Hair);
  // The hair shows the direction. Seen from behind it covers the face and no eyes are drawn; in
  // side views it hangs on the side away from the single eye; the front view has just the fringe
  // and two eyes.
  if (Direction == 0)
    P.Fill(X0 + 6, Y0 + 2, 13, 11, Hair);
  if (Direction == 1)
    P.Fill(X0 + 6, Y0 + 2, 5, 10, Hair), P.Put(X0 + 15, Y0 + 9, chEye);
  if (Direction == 3)
    P.Fill(X0 + 14, Y0 + 2, 5, 10, Hair), P.Put(X0 + 9, Y0 + 9, chEye);
  if (Direction == 2)
    P.Put(X0 + 10, Y0 + 9, chEye), P.Put(X0 + 14, Y0 + 9, chEye);
}

// Vehicles: 0 boat, 1 ship, 2 airship, seen from the side or the ends.
void Vehicle(TSamplePainter &P, int32_t X0, int32_t Y0, int32_t Kind, int32_t Direction, int32_t Pattern) {
  // Directions 1 and 3 share one side view and 0 and 2 one end view, so a vehicle looks the same
  // going left or right.
  const bool Side = Direction == 1 || Direction == 3;
  const int32_t Bob = Pattern == 1 ? 1 : 0;
  const int32_t W = Side ? 22 : 12;
  // Centres the hull in the 24-pixel frame: the side view covers x 1 to 22, the end view x 6 to
  // 17.
  const int32_t L = X0 + 12 - W / 2;
  if (Kind == 2) {
    // Vehicles borrow the clothing colours: chBody + 4 is the main colour of character 2 and
    // chBody + 11 the dark tone of character 5. Changing BodyColors therefore repaints the
    // vehicles too.
    P.Disc(X0 + 12, Y0 + 8 + Bob, Side ? 9 : 6, chBody + 4);
    P.Fill(L + 2, Y0 + 18 + Bob, W - 4, 5, chBody + 11);
    P.Fill(X0 + 11, Y0 + 14 + Bob, 2, 4, chOutline);
    return;
  }
  P.Fill(L, Y0 + 22 + Bob, W, 6, Kind == 0 ? chBody + 9 : chBody + 11);
  P.Frame(L, Y0 + 22 + Bob, W, 6, chOutline);
  // Both masts end right above the hull at row 22: the boat's from row 12 with height 10, the
  // ship's from row 4 with height 18.
  P.Fill(X0 + 11, Y0 + (Kind == 0 ? 12 : 4) + Bob, 2, Kind == 0 ? 10 : 18, chOutline);
  P.Fill(X0 + (Side ? 13 : 6), Y0 + (Kind == 0 ? 13 : 6) + Bob, Side ? 8 : 12, Kind == 0 ? 7 : 12,
         chBody + 14);
}

} // namespace

TSamplePainter MakeCharSet(bool Vehicles) {
  TSamplePainter P(288, 256);
  P.SetColor(0, 0, 0, 0);
  P.SetColor(chOutline, 24, 16, 16);
  P.SetColor(chSkin, 250, 208, 168);
  P.SetColor(chEye, 32, 24, 24);
  P.SetColor(chShoe, 80, 48, 24);
  for (int32_t K = 0; K < 8; ++K) {
    P.SetColor(chHair + K, uint8_t(HairColors[size_t(K)] >> 16), uint8_t(HairColors[size_t(K)] >> 8),
               uint8_t(HairColors[size_t(K)]));
    const uint32_t B = BodyColors[size_t(K)];
    P.SetColor(chBody + 2 * K, uint8_t(B >> 16), uint8_t(B >> 8), uint8_t(B));
    // Two thirds of each channel gives the dark tone, so 0x30 (48) becomes 32. The shift binds
    // tighter than the &, so each channel is isolated before it is scaled.
    P.SetColor(chBody + 2 * K + 1, uint8_t((B >> 16 & 255) * 2 / 3), uint8_t((B >> 8 & 255) * 2 / 3),
               uint8_t((B & 255) * 2 / 3));
  }
  for (int32_t Who = 0; Who < 8; ++Who)
    for (int32_t D = 0; D < 4; ++D)
      for (int32_t Pat = 0; Pat < 3; ++Pat) {
        // A character takes 72 x 128 pixels: three patterns across and four directions down. Who =
        // 5, D = 2, Pat = 1 starts at (96, 192).
        const int32_t X = (Who % 4) * 72 + Pat * 24, Y = (Who / 4) * 128 + D * 32;
        if (!Vehicles)
          Walker(P, X, Y, Who, D, Pat);
        else if (Who < 3)
          Vehicle(P, X, Y, Who, D, Pat);
      }
  return P;
}

TSamplePainter MakeFaceSet() {
  TSamplePainter P(192, 192);
  P.SetColor(0, 0, 0, 0);
  P.SetColor(chOutline, 24, 16, 16);
  P.SetColor(chSkin, 250, 208, 168);
  P.SetColor(chEye, 32, 24, 24);
  P.SetColor(chShoe, 200, 100, 100);
  for (int32_t K = 0; K < 8; ++K) {
    const uint32_t H = HairColors[size_t(K)], B = BodyColors[size_t(K)];
    P.SetColor(chHair + K, uint8_t(H >> 16), uint8_t(H >> 8), uint8_t(H));
    P.SetColor(chBody + 2 * K, uint8_t(B >> 16), uint8_t(B >> 8), uint8_t(B));
    // Multiplying by different odd numbers modulo 60 spreads the backdrops while keeping them
    // dark: red and green stay within 40 to 99 and blue within 80 to 139. K = 7 gives (81, 59,
    // 97).
    P.SetColor(chBody + 2 * K + 1, uint8_t(40 + (K * 23) % 60), uint8_t(40 + (K * 37) % 60),
               uint8_t(80 + (K * 11) % 60));
  }
  for (int32_t F = 0; F < 16; ++F) {
    // Faces 8 to 15 repeat the eight people of the upper half. Face 13 is person 5 at (48, 144)
    // and differs from face 5 only in its mouth colour.
    const int32_t X = (F % 4) * 48, Y = (F / 4) * 48, Who = F % 8;
    P.Fill(X, Y, 48, 48, uint8_t(chBody + 2 * Who + 1));
    P.Fill(X + 8, Y + 38, 32, 10, uint8_t(chBody + 2 * Who));
    P.Disc(X + 24, Y + 24, 14, chSkin);
    // The hair is 29 pixels wide to match the head, a disc of radius 14 around x 24. It has to
    // come after the disc to lie over the forehead and temples.
    P.Fill(X + 10, Y + 8, 29, 8, uint8_t(chHair + Who));
    P.Fill(X + 10, Y + 8, 5, 18, uint8_t(chHair + Who));
    P.Fill(X + 34, Y + 8, 5, 18, uint8_t(chHair + Who));
    P.Fill(X + 17, Y + 22, 3, 4, chEye), P.Fill(X + 28, Y + 22, 3, 4, chEye);
    P.Fill(X + 20, Y + 32, 8, 2, F >= 8 ? chEye : chShoe); // the second row looks serious
  }
  return P;
}

namespace {
std::string Upper(const std::string &S) {
  std::string R;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  for (char C : S)
    R += static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  return R;
}
} // namespace

// Painted from back to front: sky, stars, far mountains, near hills, castle, then the title over
// everything. Each layer relies on covering the one before it.
TSamplePainter MakeTitlePicture(const std::string &Title) {
  TSamplePainter P(320, 240);
  P.SetRamp(16, 64, 0x0A0A30, 0xE08060); // sky, night to dawn
  P.SetRamp(96, 8, 0x302850, 0x181430);  // far mountains
  P.SetRamp(104, 8, 0x203020, 0x101810); // near hills
  P.SetColor(120, 20, 16, 28);           // castle
  P.SetColor(121, 255, 220, 120);        // lit windows
  P.SetRamp(130, 8, 0xFFF0A0, 0xE0A020); // title letters
  P.SetColor(140, 40, 20, 10);           // letter shadow
  P.SetColor(141, 255, 255, 255);        // stars
  P.VerticalRamp(0, 0, 320, 240, 16, 64);
  // The second Noise argument separates the x and y values of a star. The scaling expects values
  // of 0 to 255 and keeps stars above y 100, higher than the tallest far peak at y 115.
  for (int32_t K = 0; K < 60; ++K)
    P.Put(int32_t(Noise(K, 1, 3) * 320 / 256), int32_t(Noise(K, 2, 3) * 100 / 256), 141);
  for (int32_t X = 0; X < 320; ++X) {
    // The modulo and abs fold X into a zigzag with a peak about every 17 pixels. The noise changes
    // once every 8 columns and lowers or raises whole stretches, so the peaks differ in height.
    const int32_t Far = 150 - std::abs((X * 7) % 120 - 60) / 2 - int32_t(Noise(X / 8, 0, 5) % 6);
    for (int32_t Y = Far; Y < 240; ++Y)
      P.Put(X, Y, uint8_t(96 + std::min(7, (Y - Far) / 8)));
    // The same zigzag, wider and flatter, keeps the hill line between y 170 and 190. The castle's
    // walls end at row 189, so they meet the hill even where it is lowest.
    const int32_t Near = 190 - std::abs((X * 3) % 160 - 80) / 4;
    for (int32_t Y = Near; Y < 240; ++Y)
      P.Put(X, Y, uint8_t(104 + std::min(7, (Y - Near) / 6)));
  }
  // A castle on the hill.
  P.Fill(200, 130, 60, 60, 120);
  for (int32_t T = 0; T < 3; ++T) {
    // Three towers 12 pixels wide stand 26 apart at x 196, 222 and 248. Their battlements occupy
    // rows 106 to 109, directly on top of the tower's first row.
    P.Fill(196 + 26 * T, 110, 12, 80, 120);
    for (int32_t K = 0; K < 3; ++K)
      P.Fill(196 + 26 * T + 4 * K, 106, 3, 4, 120);
    P.Fill(200 + 26 * T, 125, 4, 6, 121);
  }
  P.Fill(226, 160, 8, 30, 140);
  P.Text(Upper(Title), 160, 36, 4, 132, 140);
  return P;
}

// Uses the same layering as the title picture: the gradient fills the sheet first and the letters
// go on top, with entry 66 from the red ramp and entry 80 as the black one.
TSamplePainter MakeGameOverPicture() {
  TSamplePainter P(320, 240);
  P.SetRamp(16, 32, 0x000000, 0x400810);
  P.SetRamp(64, 8, 0xFF6060, 0xA00000);
  P.SetColor(80, 0, 0, 0);
  P.VerticalRamp(0, 0, 320, 240, 16, 32);
  P.Text("GAME OVER", 160, 100, 5, 66, 80);
  return P;
}

TSamplePainter MakePanorama() {
  TSamplePainter P(320, 240);
  P.SetRamp(16, 32, 0x3070D0, 0xC0E0F8);
  P.SetRamp(64, 4, 0xFFFFFF, 0xD0D8E8);
  P.VerticalRamp(0, 0, 320, 240, 16, 32);
  // Clouds of a few discs each; those near the right edge wrap to the left.
  for (int32_t C = 0; C < 7; ++C) {
    // With noise values of 0 to 255, CY lies between 20 and 199. The discs then stay inside the
    // picture vertically, so only the horizontal direction needs wrapping.
    const int32_t CX = int32_t(Noise(C, 1, 77) * 320 / 256), CY = 20 + int32_t(Noise(C, 2, 77) * 180 / 256);
    for (int32_t K = 0; K < 5; ++K)
      for (int32_t Shift : {-320, 0, 320})
        P.Disc(CX + Shift + K * 9 - 18, CY + (K % 2) * 3, 8 + (K % 3) * 2, uint8_t(64 + K % 4));
  }
  return P;
}

} // namespace fbw::sample
