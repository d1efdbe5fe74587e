// Conversion of the game's Shift-JIS text at the platform's edge (window
// captions, message boxes, file names on disk).
#pragma once
#include <string>

namespace fbw {

bool IsShiftJisLeadByte(unsigned char C);
bool IsValidUtf8(const std::string &S);
// The UTF-8 form of Shift-JIS text; empty when it does not convert.
std::string ShiftJisToUtf8(const std::string &S);
// Text as it can be shown: valid UTF-8 stays, Shift-JIS is converted, and
// anything else keeps its ASCII with '?' for the other bytes.
std::string DisplayText(const std::string &S);

} // namespace fbw
