// The frame wait on the X display connection itself: one poll of its socket
// until an event can be read or the time is up, where SDL's own wait reads
// the connection several times around each sleep. Xlib's three calls are
// taken by name from the library SDL has loaded, so nothing changes where
// the window is not on X11 (Usable() is then false and SDL's wait is used).
#pragma once
#include <SDL.h>

#include <cstdint>

namespace fbw {

class SdlDisplayWait {
public:
  // Takes the window's X connection, when it has one.
  void Attach(SDL_Window *Win);
  void Detach();
  bool Usable() const { return Display != nullptr; }
  // Sends the requests still buffered (when SendFirst: the caller knows
  // when none can be, and a flush reads the connection as well), then
  // returns true at once when the client already holds events, or waits up
  // to TimeoutMs for the connection to become readable: true when there is
  // something to pump.
  bool Wait(uint32_t TimeoutMs, bool SendFirst = true);

private:
  void *Display = nullptr;
  int Fd = -1;
  int (*EventsQueued)(void *, int) = nullptr;
  int (*Flush)(void *) = nullptr;
};

} // namespace fbw
