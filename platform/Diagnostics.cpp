/*
 * Formats each notice into a fixed buffer, cutting it at 1023 characters, then passes it to the
 * atomically held sink or, with none set, to stderr.
 */
#include "platform/Diagnostics.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace fbw {

namespace {
std::atomic<DiagnosticSink> Sink{nullptr};
}

void SetDiagnosticSink(DiagnosticSink S) {
  Sink.store(S);
}

void Diagnose(const char *Format, ...) {
  char Line[1024];
  va_list Args;
  va_start(Args, Format);
  std::vsnprintf(Line, sizeof Line, Format, Args);
  va_end(Args);
  if (DiagnosticSink S = Sink.load())
    S(Line);
  else
    std::fprintf(stderr, "FBW_RT: %s\n", Line);
}

} // namespace fbw
