// Face pictures of the party records and of the message box: a 48 x 48
// sheet (colour 0 transparent) filled from one cell of a 4 x 4 face file in
// the "FaceSet" folder.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace fbw {

class TNimbraSheet;

inline constexpr int32_t FaceCellSize = 48;

// A new empty face sheet.
std::unique_ptr<TNimbraSheet> NewFaceSheet();
// Loads cell FaceIndex (column FaceIndex mod 4, row FaceIndex div 4) of the
// face file into Sheet, mirrored when Flipped; an empty name empties the
// sheet. A file that cannot be read raises the picture loader's error.
void LoadFaceCell(TNimbraSheet &Sheet, const std::string &FaceName, int32_t FaceIndex, bool Flipped);
// Draws the whole sheet onto the screen board at X, Y.
void DrawFaceSheet(TNimbraSheet &Sheet, int32_t X, int32_t Y);

} // namespace fbw
