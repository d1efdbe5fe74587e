/*
 * Makes, fills and draws the 48 x 48 sheets that show one face each; a caller keeps the sheet from
 * NewFaceSheet and reloads it with LoadFaceCell.
 */
#include "world/FaceCell.h"

#include "data/AssetLookup.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "shell/DisplayAccess.h"

namespace fbw {

std::unique_ptr<TNimbraSheet> NewFaceSheet() {
  auto Sheet = std::make_unique<TNimbraSheet>();
  Sheet->SetSize(FaceCellSize, FaceCellSize);
  Sheet->Transparent = true;
  return Sheet;
}

void LoadFaceCell(TNimbraSheet &Sheet, const std::string &FaceName, int32_t FaceIndex, bool Flipped) {
  if (FaceName.empty()) {
    Sheet.Clear();
    return;
  }
  // Top-left pixel of the cell: FaceIndex 6 is column 2, row 1, so (96, 48).
  TPoint Origin{(FaceIndex % 4) * FaceCellSize, (FaceIndex / 4) * FaceCellSize};
  Sheet.LoadFromFileAt(FindAsset(FaceName, "FaceSet", ImageExtensions), Origin, true);
  if (Flipped)
    Sheet.FlipHorizontal();
}

void DrawFaceSheet(TNimbraSheet &Sheet, int32_t X, int32_t Y) {
  ScreenBoard().Draw(X, Y, Sheet, Sheet.BoundsRect());
}

} // namespace fbw
