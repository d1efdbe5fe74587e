// The program's string table: messages and terms that are constants of the
// build. Each layer keeps its texts in a block of its own below.
#pragma once

namespace fbw {

// --- engine shell ---
inline constexpr const char* SRuntimePackageMissing =
    "The Fablewright Runtime Package is not present or not registered.";
inline constexpr const char* SRuntimePackageCaption = "Fablewright";

// --- data files: map tree, map files ---
inline constexpr const char* SMapTreeMapMissing = "Event script referenced a map that does not exist.";
inline constexpr const char* SMapTreeNoStart = "You must set a starting party position.";
inline constexpr const char* SMapFileBadHeader = "Event script referenced a \"shigunichi\" that does not exist.";
inline constexpr const char* SMapSizeOutOfRange = "Map size out of range.";

} // namespace fbw
