// The tile-set picture: loading a tile set's sheet, the per-kind facts
// worked out from its pixels, and drawing tiles onto the board.
#include "data/GR_ChipSet.h"

#include "media/NimbraWideRows.h"

#include <algorithm>
#include <cstring>

#include "data/AssetLookup.h"
#include "data/VD_ChipSet.h"
#include "media/Exceptions.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"

namespace fbw {

// Turns tile ids into pixels on the board from one sheet of colour indexes. SetChipSet loads the
// picture and AnalyseSheet then fills the Kinds and Upper tables, from which IsOpaque and
// EquivalentAutotile answer without reading pixels. DrawTile gets the cell or quarters from
// TileSource, tries DrawDirect at size 16 and otherwise uses the board's stretch draw.
// Transparency, opacity and brightness live in the sheet object, so a change stays in force for
// later tiles until it is set again.
TVekChipSetGraphic::TVekChipSetGraphic() : FSheet(std::make_unique<TNimbraSheet>()) {
  FSheet->SetSize(480, 256);
  // Places never depend on the pixels, so they are known before any load.
  AssignPositions();
}

// Defined here, where TNimbraSheet is a complete type, because the unique_ptr must be able to
// delete it; the header only declares the class.
TVekChipSetGraphic::~TVekChipSetGraphic() = default;

void TVekChipSetGraphic::SetChipSet(const TChipSetPicture& Picture) {
  // Stored before the name test, so two tile sets sharing one picture still switch their animation
  // settings.
  FChipSet = Picture;
  FHasChipSet = true;
  if (Picture.FileName == FSheetName) return;
  FSheetName = Picture.FileName;
  FSheet->Clear();
  FSheet->LoadFromFile(FindAsset(Picture.FileName, "ChipSet", ImageExtensions), true);
  AnalyseSheet();
}

void TVekChipSetGraphic::SetChipSet(const TVekChipSetItem& Record) {
  SetChipSet(TChipSetPicture{Record.FileName, Record.AnimationType, Record.AnimationSpeed});
}

void TVekChipSetGraphic::AnalyseSheet() {
  // The tests below read Col and Row, so the places have to be set first.
  AssignPositions();
  const TNimbraSheet& S = *FSheet;
  // The water area is L-shaped, hence two rectangles. The 48 x 64 corner it leaves out holds kinds
  // 3 to 5, tested next as three columns at x 48, 64 and 80.
  const bool WaterOpaque = S.RectIsSolid(Bounds(0, 0, 96, 64)) && S.RectIsSolid(Bounds(0, 64, 48, 64));
  for (int32_t K = 0; K < 3; ++K) Kinds[static_cast<size_t>(K)].Opaque = WaterOpaque;
  for (int32_t K = 3; K < 6; ++K)
    Kinds[static_cast<size_t>(K)].Opaque = S.RectIsSolid(Bounds(48 + 16 * (K - 3), 64, 16, 64));
  for (int32_t K = 6; K < 18; ++K) {
    TChipSetKind& Kind = Kinds[static_cast<size_t>(K)];
    const int32_t BX = Kind.Col * 8, BY = Kind.Row * 8;
    Kind.Equivalent = -1;
    for (int32_t J = 6; J < 18; ++J) {
      const TChipSetKind& Other = Kinds[static_cast<size_t>(J)];
      // Compares the cell 16 pixels right of this kind's corner with the top-left cell of each
      // terrain block. The lowest matching kind wins, which may be the kind itself; without a
      // match -1 stays.
      if (S.RectsEqual(Bounds(Other.Col * 8, Other.Row * 8, 16, 16), Bounds(BX + 16, BY, 16, 16))) {
        Kind.Equivalent = static_cast<int8_t>(J);
        break;
      }
    }
    Kind.Opaque = S.RectIsSolid(Bounds(BX, BY, 48, 64));
  }
  for (int32_t K = 18; K < ChipSetKinds; ++K) {
    TChipSetKind& Kind = Kinds[static_cast<size_t>(K)];
    const TRect Cell = Bounds(Kind.Col * 8, Kind.Row * 8, 16, 16);
    Kind.Empty = S.RectIsEmpty(Cell);
    Kind.Opaque = S.RectIsSolid(Cell);
  }
  for (TChipSetKind& Tile : Upper) Tile.Empty = S.RectIsEmpty(Bounds(Tile.Col * 8, Tile.Row * 8, 16, 16));
}

int32_t TVekChipSetGraphic::EquivalentAutotile(int32_t Kind) const {
  return Kind >= 6 && Kind <= 17 ? Kinds[static_cast<size_t>(Kind)].Equivalent : -1;
}

void TVekChipSetGraphic::SetSkipTransparent(bool Value) {
  FSheet->Transparent = Value;
  FTransparent = Value;
}

void TVekChipSetGraphic::SetFadeLevel(int32_t Level) {
  // Computed in 64 bits and kept to the opacities that exist.
  FSheet->Opacity = static_cast<int32_t>(std::clamp<int64_t>(255 - 30 * int64_t{Level}, 0, 255));
}

// Maps the id to its kind: the water kinds span 1000 ids each, the next two groups 50 ids per
// kind, and from 5000 on each id is its own kind. So 3050 gives kind 4, 4550 gives 17 and 5000
// gives 18. Ids from 5144 up to 99999 pass the last kind, 161, and reach the assertion.
bool TVekChipSetGraphic::IsOpaque(int32_t TileId) const {
  if (TileId < 0 || TileId >= 100000) return false;
  int32_t K;
  if (TileId < 3000)
    K = TileId / 1000;
  else if (TileId < 4000)
    K = (TileId - 3000) / 50 + 3;
  else if (TileId < 5000)
    K = (TileId - 4000) / 50 + 6;
  else
    K = TileId - 4982;
  if (K >= ChipSetKinds) AssertFailure("GR_ChipSet", 473);
  return Kinds[static_cast<size_t>(K)].Opaque;
}

void TVekChipSetGraphic::DrawTile(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Size, int32_t TileId,
                                  int32_t Counter) {
  // The draw goes through the sheet's own flag, which callers may also set.
  FTransparent = FSheet->Transparent;
  const TTileSource S = TileSource(TileId, Counter);
  if (!S.Visible) return;
  // DrawDirect returns false before writing any pixel, so the stretch draws below start from an
  // untouched target.
  if (Size == 16 && DrawDirect(Board, X, Y, S)) return;
  if (!S.Quartered) {
    Board.StretchDraw(Bounds(X, Y, Size, Size), *FSheet, Bounds(S.X[0], S.Y[0], 16, 16));
    return;
  }
  // An odd size loses a pixel: 15 gives halves of 7 and a tile of 14 x 14.
  const int32_t Half = Size / 2;
  if (S.OneCell) {
    Board.StretchDraw(Bounds(X, Y, 2 * Half, 2 * Half), *FSheet, Bounds(S.X[0], S.Y[0], 16, 16));
    return;
  }
  Board.StretchDraw(Bounds(X, Y, Half, Half), *FSheet, Bounds(S.X[0], S.Y[0], 8, 8));
  Board.StretchDraw(Bounds(X + Half, Y, Half, Half), *FSheet, Bounds(S.X[1], S.Y[1], 8, 8));
  Board.StretchDraw(Bounds(X, Y + Half, Half, Half), *FSheet, Bounds(S.X[2], S.Y[2], 8, 8));
  Board.StretchDraw(Bounds(X + Half, Y + Half, Half, Half), *FSheet, Bounds(S.X[3], S.Y[3], 8, 8));
}

namespace {

// Four colours of the table packed in a register and stored as one piece.
inline void StoreFour(uint16_t* Dst, const uint8_t* Src, const uint16_t* Lut) {
  // Src[0] goes into the lowest 16 bits, which a little-endian processor stores first, so the
  // pixels keep their order. The memcpy allows a target that is not aligned to 8 bytes.
  const uint64_t V = uint64_t{Lut[Src[0]]} | uint64_t{Lut[Src[1]]} << 16 | uint64_t{Lut[Src[2]]} << 32 |
                     uint64_t{Lut[Src[3]]} << 48;
  std::memcpy(Dst, &V, 8);
}

// Rows of Side (8 or 16) source pixels through the colour table; index 0
// skipped when Keyed, tested eight at a time: a group without index 0 is
// written straight, one of only index 0 skipped.
template <bool Keyed>
void CopyBlock(TNimbraBoard& Board, int32_t DX, int32_t DY, const TNimbraSheet& Sheet, int32_t SX, int32_t SY,
               int32_t Side) {
  const uint16_t* Lut = Sheet.Lut.data();
  for (int32_t R = 0; R < Side; ++R) {
    const uint8_t* Src = Sheet.ScanLine(SY + R) + SX;
    uint16_t* Dst = Board.ScanLine(DY + R) + DX;
    for (int32_t G = 0; G < Side; G += 8) {
      if constexpr (Keyed) {
        uint64_t Group;
        std::memcpy(&Group, Src + G, 8);
        if (Group == 0) continue;
        // Non-zero exactly when some byte of the group is 0. A byte 0x00 becomes 0xFF after the
        // subtraction and keeps its top bit, while 0x05 becomes 0x04 and bytes from 0x80 up are
        // masked out by ~Group. Such mixed groups are copied pixel by pixel.
        if (((Group - 0x0101010101010101ull) & ~Group & 0x8080808080808080ull) != 0) {
          for (int32_t I = G; I < G + 8; ++I)
            if (Src[I] != 0) Dst[I] = Lut[Src[I]];
          continue;
        }
      }
      StoreFour(Dst + G, Src + G, Lut);
      StoreFour(Dst + G + 4, Src + G + 4, Lut);
    }
  }
}

} // namespace

bool TVekChipSetGraphic::DrawDirect(TNimbraBoard& Board, int32_t X, int32_t Y, const TTileSource& S) {
  TNimbraSheet& Sheet = *FSheet;
  // The copy neither blends nor clips, so it needs full opacity and the whole tile on the board.
  // On a board 320 wide the last X accepted is 304.
  if (Sheet.Opacity < 255 || X < 0 || Y < 0 || X > Board.Width() - 16 || Y > Board.Height() - 16) return false;
  const int32_t Side = S.Quartered && !S.OneCell ? 8 : 16;
  const int Parts = Side == 8 ? 4 : 1;
  // Every part is checked before the first is copied, so a refusal never leaves a half-drawn tile.
  for (int I = 0; I < Parts; ++I)
    if (S.X[I] < 0 || S.Y[I] < 0 || S.X[I] > Sheet.Width() - Side || S.Y[I] > Sheet.Height() - Side) return false;
  // The board's brightness reaches the sheet's colour table as in every draw.
  if (Sheet.Brightness != Board.Brightness) {
    Sheet.Brightness = Board.Brightness;
    Sheet.UpdateLut();
  }
  const bool Keyed = Sheet.Transparent && !S.Solid;
  // Blocks go whole through 512-bit instructions where the processor has them.
  const bool Wide = RowWidth() >= 512;
  const TNimbraSheet& Source = Sheet;
  for (int I = 0; I < Parts; ++I) {
    const int32_t DX = X + (I & 1) * 8, DY = Y + (I >> 1) * 8;
    if (Wide) {
      uint16_t* D = Board.ScanLine(DY) + DX;
      const uint8_t* From = Source.ScanLine(S.Y[I]) + S.X[I];
      if (Keyed)
        widerows::Block<true>(D, Board.Pitch(), From, Source.Width(), Side, Source.Lut.data());
      else
        widerows::Block<false>(D, Board.Pitch(), From, Source.Width(), Side, Source.Lut.data());
    } else if (Keyed) {
      CopyBlock<true>(Board, DX, DY, Source, S.X[I], S.Y[I], Side);
    } else {
      CopyBlock<false>(Board, DX, DY, Source, S.X[I], S.Y[I], Side);
    }
  }
  return true;
}

} // namespace fbw
