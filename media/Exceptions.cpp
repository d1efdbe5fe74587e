// Formatting of assertion failures.
#include "media/Exceptions.h"

#include <cstdio>

#include "resources/StringTable.h"

namespace fbw {

// Formats each message in a fixed stack buffer and copies it into the exception's own string, so
// the text outlives the buffer.
EListError::EListError(int32_t Index) : Exception([Index] {
  char Buf[96];
  std::snprintf(Buf, sizeof Buf, SListIndexError, static_cast<int>(Index));
  return std::string(Buf);
}()) {}

void AssertFailure(const char* Unit, int Line) {
  char Buf[256];
  // An overlong Unit is cut at 255 characters, which drops the line number.
  std::snprintf(Buf, sizeof Buf, "%s (%s, %d Line)", "Assertion failure", Unit, Line);
  throw EAssertionFailed(Buf);
}

} // namespace fbw
