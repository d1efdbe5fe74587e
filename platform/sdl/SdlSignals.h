// SIGINT and SIGTERM as the window's close box: the host turns them into a
// close request at its next event pump, and a message box open at the time
// is closed as if it had been answered. SDL's own signal handlers are left
// out, since they cannot reach a message box.
#pragma once
#include <cstdint>

namespace fbw {

class SdlSignals {
public:
  // Installs the handlers and starts the watcher; one object a program.
  SdlSignals();
  ~SdlSignals();
  SdlSignals(const SdlSignals &) = delete;
  SdlSignals &operator=(const SdlSignals &) = delete;

  // How many signals have arrived so far (any thread).
  static uint32_t Count();
  // A message box opens or closes on the calling thread; while one is open a
  // signal closes it.
  static void BoxOpened();
  static void BoxClosed();
};

} // namespace fbw
