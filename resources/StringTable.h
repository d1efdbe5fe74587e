// The program's string table: messages and terms that are constants of the
// build. Each layer keeps its texts in a block of its own below.
#pragma once

namespace fbw {

// --- engine shell ---
inline constexpr const char* SRuntimePackageMissing =
    "The Fablewright Runtime Package is not present or not registered.";
inline constexpr const char* SRuntimePackageCaption = "Fablewright";

} // namespace fbw
