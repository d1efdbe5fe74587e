// One-line notices for the player on standard error (no sound device, a
// soundfont or font file that failed, a joystick that could not be opened).
// The real backend sends them through SDL's log; otherwise they are printed.
#pragma once

namespace fbw {

using DiagnosticSink = void (*)(const char *Line);

// nullptr brings back plain printing to standard error.
void SetDiagnosticSink(DiagnosticSink Sink);
void Diagnose(const char *Format, ...) __attribute__((format(printf, 1, 2)));

} // namespace fbw
