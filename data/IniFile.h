// Reading INI files ("[Section]" headers, "Key=Value" lines) the way the
// game's settings files are written: section and key names match without
// regard to letter case, the first entry wins, surrounding blanks and one
// pair of surrounding quotes are dropped from a value.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace fbw {

// The value, or nothing when the file, the section or the key is missing.
std::optional<std::string> ReadIniString(const std::string &Path, const std::string &Section,
                                         const std::string &Key);
// Text as a whole 32-bit integer, decimal or hexadecimal after "0x" (or
// "$"), with an optional sign; nothing when it is not such a number.
std::optional<int32_t> ParseIniInteger(const std::string &Text);
int32_t ReadIniInteger(const std::string &Path, const std::string &Section, const std::string &Key,
                       int32_t Default);

} // namespace fbw
