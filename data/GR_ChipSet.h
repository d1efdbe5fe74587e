// TVekChipSetGraphic: the picture of the current map's tile set, a 480 x 256
// sheet of the "ChipSet" folder, and the drawing of any tile id from it:
// water autotiles assembled from 8 x 8 quarters and animated, animated
// tiles, terrain autotiles assembled from quarters, and plain lower and
// upper tiles. When a tile set is selected it works out, per tile kind,
// where the tile lies, whether it is empty or opaque and which terrain kind
// looks the same, so drawing a screen of tiles tests no pixels.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/VD_MapLayer.h"

namespace fbw {

class TNimbraSheet;
class TNimbraBoard;
class TVekChipSetItem;

// What the picture reads of a tile-set record: its sheet name and water
// animation settings.
struct TChipSetPicture {
  std::string FileName;
  int32_t AnimationType = 0;
  int32_t AnimationSpeed = 0;
};

// Where DrawTile takes a tile from, in sheet pixels: one 16 x 16 cell at
// X[0], Y[0], or four 8 x 8 quarters up-left, up-right, down-left,
// down-right.
struct TTileSource {
  bool Visible = false;
  // Assembled from quarters (drawn into 2 x (Size div 2)) rather than a cell.
  bool Quartered = false;
  // The quarters form one aligned 16 x 16 cell, drawn in one stretch.
  bool OneCell = false;
  // No pixel of the source is index 0 (the kind is opaque), so colour
  // keying cannot change the drawing.
  bool Solid = false;
  std::array<int16_t, 4> X{}, Y{};
};

// Per-kind facts worked out when a tile set is selected.
struct TChipSetKind {
  uint8_t Col = 0, Row = 0; // top-left corner in 8-pixel units
  bool Empty = false;
  bool Opaque = false;
  int8_t Equivalent = -1;
};

inline constexpr int32_t ChipSetKinds = 162;
inline constexpr int32_t ChipSetUpperTiles = 144;

class TVekChipSetGraphic : public TAutotileLookup {
public:
  TVekChipSetGraphic();
  ~TVekChipSetGraphic() override;

  // Stores the tile set's picture settings and loads its sheet (unless the
  // name is the one loaded last).
  void SetChipSet(const TChipSetPicture& Picture);
  // The same with the picture settings of a tile-set record.
  void SetChipSet(const TVekChipSetItem& Record);
  bool HasChipSet() const { return FHasChipSet; }
  int32_t EquivalentAutotile(int32_t Kind) const override;
  void SetSkipTransparent(bool Value);
  void SetFadeLevel(int32_t Level);
  bool IsOpaque(int32_t TileId) const;
  void DrawTile(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Size, int32_t TileId, int32_t Counter);

  // The source DrawTile uses for a tile at an animation counter.
  TTileSource TileSource(int32_t TileId, int32_t Counter) const;
  // Works the per-kind facts out of the sheet's pixels.
  void AnalyseSheet();
  // Sets every kind's and upper tile's place in the sheet (no pixel tests).
  void AssignPositions();

  TNimbraSheet& Sheet() { return *FSheet; }
  const TChipSetPicture& ChipSet() const { return FChipSet; }
  const std::string& SheetName() const { return FSheetName; }
  std::array<TChipSetKind, ChipSetKinds> Kinds{};
  std::array<TChipSetKind, ChipSetUpperTiles> Upper{};

private:
  // Natural size, opaque and wholly inside the board: the cell or quarters
  // copied row by row through the colour table. False when the general
  // stretch draw must do it.
  bool DrawDirect(TNimbraBoard& Board, int32_t X, int32_t Y, const TTileSource& S);

  std::unique_ptr<TNimbraSheet> FSheet;
  TChipSetPicture FChipSet;
  bool FHasChipSet = false;
  bool FTransparent = false; // mirrors the sheet's flag
  std::string FSheetName;
};

// Quarter positions of an autotile variant, relative to the kind's block
// (terrain) or the sheet origin (water), in 8-pixel units; exposed for tests.
struct TQuarters {
  std::array<int8_t, 4> Col{}, Row{};
};
TQuarters TerrainQuarters(int32_t Variant);
TQuarters WaterQuarters(int32_t Kind, int32_t Variant);

} // namespace fbw
