// The frame wait on the X display connection.
#include "platform/sdl/SdlDisplayWait.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>

namespace fbw {

void SdlDisplayWait::Attach(SDL_Window *Win) {
  Detach();
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (!Win || !SDL_GetWindowWMInfo(Win, &Info) || Info.subsystem != SDL_SYSWM_X11 || !Info.info.x11.display)
    return;
  // Only the copy SDL loaded is used: it is never loaded here.
  void *Lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!Lib)
    return;
  auto Number = reinterpret_cast<int (*)(void *)>(dlsym(Lib, "XConnectionNumber"));
  EventsQueued = reinterpret_cast<int (*)(void *, int)>(dlsym(Lib, "XEventsQueued"));
  Flush = reinterpret_cast<int (*)(void *)>(dlsym(Lib, "XFlush"));
  // The library stays loaded by SDL; this handle only counts one more use.
  dlclose(Lib);
  if (!Number || !EventsQueued || !Flush)
    return;
  Fd = Number(Info.info.x11.display);
  if (Fd >= 0)
    Display = Info.info.x11.display;
}

void SdlDisplayWait::Detach() {
  Display = nullptr;
  Fd = -1;
}

bool SdlDisplayWait::Wait(uint32_t TimeoutMs, bool SendFirst) {
  if (!Display)
    return true;
  if (SendFirst)
    Flush(Display);
  // QueuedAlready (0): what the client has read, without reading again.
  if (EventsQueued(Display, 0) > 0)
    return true;
  pollfd P{Fd, POLLIN, 0};
  const int Timeout = TimeoutMs > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(TimeoutMs);
  // A signal that cuts the wait short ends it: the caller looks at signals next.
  return ::poll(&P, 1, Timeout) > 0;
}

} // namespace fbw
