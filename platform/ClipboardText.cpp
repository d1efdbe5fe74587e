// The text form of a clipboard block (see the header).
#include "platform/ClipboardText.h"

namespace fbw {

namespace {

constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr const char *Heading = "FBW_RT clipboard: ";

// Gives -1 for a character outside the alphabet, '=' included, so the caller has to handle padding
// before it asks.
int DigitValue(char C) {
  if (C >= 'A' && C <= 'Z')
    return C - 'A';
  if (C >= 'a' && C <= 'z')
    return C - 'a' + 26;
  if (C >= '0' && C <= '9')
    return C - '0' + 52;
  if (C == '+')
    return 62;
  if (C == '/')
    return 63;
  return -1;
}

} // namespace

std::string ClipboardToText(const std::string &Format, const std::vector<uint8_t> &Bytes) {
  std::string T = Heading + Format + "\n";
  size_t Column = 0;
  for (size_t I = 0; I < Bytes.size(); I += 3) {
    // Up to three bytes fill 24 bits from the top and are cut into four 6-bit digits; a lone 0x4D
    // gives 19 and 16, so "TQ==".
    uint32_t V = uint32_t(Bytes[I]) << 16;
    size_t N = Bytes.size() - I;
    if (N > 1)
      V |= uint32_t(Bytes[I + 1]) << 8;
    if (N > 2)
      V |= Bytes[I + 2];
    T += Digits[(V >> 18) & 63];
    T += Digits[(V >> 12) & 63];
    T += N > 1 ? Digits[(V >> 6) & 63] : '=';
    T += N > 2 ? Digits[V & 63] : '=';
    Column += 4;
    // 76 is a multiple of four, so a line break never splits a group.
    if (Column >= 76) {
      T += '\n';
      Column = 0;
    }
  }
  if (Column > 0)
    T += '\n';
  return T;
}

std::optional<std::vector<uint8_t>> ClipboardFromText(const std::string &Format, const std::string &Text) {
  std::string First = Heading + Format;
  // With no line break the whole text is the heading line and the loop below has nothing to read:
  // an empty block.
  size_t End = Text.find('\n');
  std::string Line = Text.substr(0, End);
  if (!Line.empty() && Line.back() == '\r')
    Line.pop_back();
  if (Line != First)
    return std::nullopt;
  std::vector<uint8_t> Out;
  uint32_t Acc = 0;
  int Bits = 0, Pads = 0;
  for (size_t I = End == std::string::npos ? Text.size() : End + 1; I < Text.size(); ++I) {
    char C = Text[I];
    if (C == '\n' || C == '\r' || C == ' ' || C == '\t')
      continue;
    if (C == '=') {
      ++Pads;
      continue;
    }
    int D = DigitValue(C);
    if (D < 0 || Pads > 0)
      return std::nullopt; // nothing may follow the padding
    // Acc is never cleared: old bits move off the top, and the cast below drops those already
    // written. "TQ" gives 0x4D0 with 12 bits; shifting by the 4 left over yields 0x4D.
    Acc = (Acc << 6) | uint32_t(D);
    Bits += 6;
    if (Bits >= 8) {
      Bits -= 8;
      Out.push_back(uint8_t(Acc >> Bits));
    }
  }
  if (Pads > 2)
    return std::nullopt;
  return Out;
}

} // namespace fbw
