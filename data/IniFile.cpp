// INI reading over the platform's files (see the header).
#include "data/IniFile.h"

#include "platform/Files.h"
#include "platform/Platform.h"

namespace fbw {

namespace {

// Narrows a range from both ends; text made only of blanks lets the ends meet and gives an empty
// string. The carriage return counts as a blank, so lines ended by CR LF match like those ended by
// LF.
std::string Trim(const std::string &S) {
  size_t A = 0, B = S.size();
  while (A < B && (S[A] == ' ' || S[A] == '\t' || S[A] == '\r'))
    ++A;
  while (B > A && (S[B - 1] == ' ' || S[B - 1] == '\t' || S[B - 1] == '\r'))
    --B;
  return S.substr(A, B - A);
}

// Folds only ASCII a to z; other bytes, such as those of accented letters, must be identical.
bool SameText(const std::string &A, const std::string &B) {
  if (A.size() != B.size())
    return false;
  for (size_t I = 0; I < A.size(); ++I) {
    char X = A[I], Y = B[I];
    if (X >= 'a' && X <= 'z')
      X = static_cast<char>(X - 32);
    if (Y >= 'a' && Y <= 'z')
      Y = static_cast<char>(Y - 32);
    if (X != Y)
      return false;
  }
  return true;
}

} // namespace

std::optional<std::string> ReadIniString(const std::string &Path, const std::string &Section,
                                         const std::string &Key) {
  auto Data = Platform::Current().files->ReadAll(Path);
  if (!Data)
    return std::nullopt;
  std::string Text(Data->begin(), Data->end());
  bool InSection = false;
  size_t I = 0;
  while (I < Text.size()) {
    size_t J = Text.find('\n', I);
    if (J == std::string::npos)
      J = Text.size();
    std::string Line = Trim(Text.substr(I, J - I));
    I = J + 1;
    if (Line.empty() || Line[0] == ';')
      continue;
    if (Line[0] == '[') {
      size_t Close = Line.find(']');
      // A header without "]" closes the current section. A section that appears twice is searched
      // in both places.
      InSection = Close != std::string::npos && SameText(Trim(Line.substr(1, Close - 1)), Section);
      continue;
    }
    if (!InSection)
      continue;
    // The first "=" splits the line, so "A=b=c" gives the value "b=c".
    size_t Eq = Line.find('=');
    if (Eq == std::string::npos || !SameText(Trim(Line.substr(0, Eq)), Key))
      continue;
    std::string V = Trim(Line.substr(Eq + 1));
    // The size test keeps a lone quote from serving as both ends. Blanks inside the quotes
    // survive, since trimming came first.
    if (V.size() >= 2 && ((V.front() == '"' && V.back() == '"') || (V.front() == '\'' && V.back() == '\'')))
      V = V.substr(1, V.size() - 2);
    return V;
  }
  return std::nullopt;
}

std::optional<int32_t> ParseIniInteger(const std::string &Raw) {
  std::string S = Trim(Raw);
  size_t I = 0;
  bool Neg = false;
  if (I < S.size() && (S[I] == '-' || S[I] == '+'))
    Neg = S[I++] == '-';
  int Base = 10;
  if (S.size() - I >= 2 && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
    Base = 16;
    I += 2;
  } else if (I < S.size() && S[I] == '$') {
    Base = 16;
    ++I;
  }
  // Catches empty text, a lone sign and a bare "0x" or "$".
  if (I >= S.size())
    return std::nullopt;
  uint64_t V = 0;
  for (; I < S.size(); ++I) {
    char C = S[I];
    int D;
    if (C >= '0' && C <= '9')
      D = C - '0';
    else if (Base == 16 && C >= 'a' && C <= 'f')
      D = C - 'a' + 10;
    else if (Base == 16 && C >= 'A' && C <= 'F')
      D = C - 'A' + 10;
    else
      return std::nullopt;
    V = V * static_cast<uint64_t>(Base) + static_cast<uint64_t>(D);
    // Checked after each digit, so V is at most 32 bits before the next multiplication and cannot
    // overflow 64.
    if (V > 0xFFFFFFFFull)
      return std::nullopt;
  }
  // Hexadecimal spells the 32-bit pattern ("0xFFFFFFFF" is -1); decimal must fit.
  if (Base == 10 && V > (Neg ? 0x80000000ull : 0x7FFFFFFFull))
    return std::nullopt;
  uint32_t U = static_cast<uint32_t>(V);
  // Negating unsigned lets "-2147483648" through without signed overflow; "-0x1" gives -1.
  if (Neg)
    U = 0u - U;
  return static_cast<int32_t>(U);
}

int32_t ReadIniInteger(const std::string &Path, const std::string &Section, const std::string &Key,
                       int32_t Default) {
  auto S = ReadIniString(Path, Section, Key);
  if (!S)
    return Default;
  // A malformed value gives Default just as a missing key does; later entries of the same key are
  // not tried.
  auto V = ParseIniInteger(*S);
  return V ? *V : Default;
}

} // namespace fbw
