// The program's string table: messages and terms that are constants of the
// build. Each layer keeps its texts in a block of its own below.
#pragma once

namespace fbw {

// --- engine shell ---
inline constexpr const char* SRuntimePackageMissing =
    "The Fablewright Runtime Package is not present or not registered.";
inline constexpr const char* SRuntimePackageCaption = "Fablewright";

// --- program spine: display, entry ---
inline constexpr const char* SPressF4 = "Press F4 key to change to full screen.";
inline constexpr const char* SDisplayUnavailable = "The display could not be opened.";
inline constexpr const char* SUnknownFailure = "An unknown failure occurred.";
inline constexpr const char* STimerNotFound = "Timer could not be found.";
inline constexpr const char* SDesktopNotFound = "The desktop folder cannot be found.";
inline constexpr const char* SDefaultGameTitle = "Untitled";

} // namespace fbw
