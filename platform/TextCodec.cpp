// Shift-JIS to UTF-8 through iconv's CP932 table.
#include "platform/TextCodec.h"

#include <iconv.h>

namespace fbw {

bool IsShiftJisLeadByte(unsigned char C) {
  return (C >= 0x81 && C <= 0x9F) || (C >= 0xE0 && C <= 0xFC);
}

bool IsValidUtf8(const std::string &S) {
  size_t I = 0;
  while (I < S.size()) {
    unsigned char C = static_cast<unsigned char>(S[I]);
    size_t N;
    if (C < 0x80)
      N = 0;
    else if ((C >> 5) == 0x6)
      N = 1;
    else if ((C >> 4) == 0xE)
      N = 2;
    else if ((C >> 3) == 0x1E)
      N = 3;
    else
      return false;
    if (S.size() - I - 1 < N)
      return false;
    for (size_t K = 1; K <= N; ++K)
      if ((static_cast<unsigned char>(S[I + K]) & 0xC0) != 0x80)
        return false;
    I += N + 1;
  }
  return true;
}

std::string ShiftJisToUtf8(const std::string &S) {
  if (S.empty())
    return {};
  iconv_t Cd = iconv_open("UTF-8", "CP932");
  if (Cd == reinterpret_cast<iconv_t>(-1))
    return {};
  // A CP932 character takes at most three bytes in UTF-8, even a one-byte half-width katakana, so
  // the output cannot outgrow this buffer.
  std::string Out(S.size() * 3 + 4, '\0');
  char *In = const_cast<char *>(S.data());
  size_t InLeft = S.size();
  char *O = Out.data();
  size_t OutLeft = Out.size();
  size_t R = iconv(Cd, &In, &InLeft, &O, &OutLeft);
  iconv_close(Cd);
  if (R == static_cast<size_t>(-1) || InLeft != 0)
    return {};
  // iconv lowers OutLeft by what it wrote: "A" gets 7 bytes, leaves 6 and ends with length 1.
  Out.resize(Out.size() - OutLeft);
  return Out;
}

std::string DisplayText(const std::string &S) {
  // Tested first, so plain ASCII and bytes valid in both encodings stay unchanged.
  if (IsValidUtf8(S))
    return S;
  std::string U = ShiftJisToUtf8(S);
  if (!U.empty())
    return U;
  std::string R;
  for (char C : S)
    R += (static_cast<unsigned char>(C) < 0x80) ? C : '?';
  return R;
}

} // namespace fbw
