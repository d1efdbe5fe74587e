// A clipboard block carried as text, for clipboards that hold text only:
// a first line naming the format, then the bytes in base64, 76 characters
// a line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fbw {

// "FBW_RT clipboard: FORMAT", a line break, then the base64 lines.
std::string ClipboardToText(const std::string &Format, const std::vector<uint8_t> &Bytes);
// The bytes of a text made by ClipboardToText for the same Format; nothing
// for any other text (another format, no such first line, bad base64).
std::optional<std::vector<uint8_t>> ClipboardFromText(const std::string &Format, const std::string &Text);

} // namespace fbw
