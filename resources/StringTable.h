// Texts of the program's string table, as the error boxes and windows show
// them. Each layer keeps its own block.
#pragma once

namespace fbw {

// Data files: map tree, map files, tile-set picture.
inline constexpr const char* SMapNotFound = "Event script referenced a map that does not exist.";
inline constexpr const char* SNoStartPosition = "You must set a starting party position.";
inline constexpr const char* SBadDataHeader = "Event script referenced a \"shigunichi\" that does not exist.";
inline constexpr const char* SMapSizeOutOfRange = "Map size out of range.";

} // namespace fbw
