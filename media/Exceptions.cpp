// Formatting of assertion failures.
#include "media/Exceptions.h"

#include <cstdio>

namespace fbw {

void AssertFailure(const char* Unit, int Line) {
  char Buf[256];
  std::snprintf(Buf, sizeof Buf, "%s (%s, %d Line)", "Assertion failure", Unit, Line);
  throw EAssertionFailed(Buf);
}

} // namespace fbw
