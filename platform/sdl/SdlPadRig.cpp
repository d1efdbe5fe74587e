// The virtual pad is SDL's own virtual joystick, so the host sees the same
// device events a real pad gives.
#include "platform/sdl/SdlPadRig.h"

#include "platform/Host.h"
#include "platform/sdl/SdlServices.h"

namespace fbw {

struct SdlPadRig::Parts {
  SdlClock Clock;
  SdlTimers Timers{Clock};
  SdlKeys Keys;
  SdlHost Host{Keys, Timers};
  bool Opened = false;
  int Device = -1;
  SDL_Joystick *Handle = nullptr;
};

SdlPadRig::SdlPadRig() : P(std::make_unique<Parts>()) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  P->Opened = P->Host.Open();
  // The dummy window never has the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
}

SdlPadRig::~SdlPadRig() {
  Unplug();
}

bool SdlPadRig::Opened() const {
  return P->Opened;
}

bool SdlPadRig::Plug(bool KnownLayout) {
  Unplug();
  SDL_VirtualJoystickDesc D;
  SDL_zero(D);
  D.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  if (KnownLayout) {
    D.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    D.naxes = SDL_CONTROLLER_AXIS_MAX;
    D.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    D.name = "FBW_RT test pad";
  } else {
    D.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    D.naxes = 2;
    D.nbuttons = 4;
    D.nhats = 1;
    D.name = "FBW_RT test joystick";
  }
  P->Device = SDL_JoystickAttachVirtualEx(&D);
  if (P->Device < 0)
    return false;
  // Our own handle only feeds the virtual device; the host opens its own.
  P->Handle = SDL_JoystickOpen(P->Device);
  Pump();
  return P->Handle != nullptr;
}

void SdlPadRig::Unplug() {
  if (P->Handle) {
    SDL_JoystickClose(P->Handle);
    P->Handle = nullptr;
  }
  if (P->Device >= 0) {
    SDL_JoystickDetachVirtual(P->Device);
    P->Device = -1;
    Pump();
  }
}

void SdlPadRig::Button(int Index, bool Down) {
  if (P->Handle)
    SDL_JoystickSetVirtualButton(P->Handle, Index, Down ? SDL_PRESSED : SDL_RELEASED);
}

void SdlPadRig::Axis(int Index, int16_t Value) {
  if (P->Handle)
    SDL_JoystickSetVirtualAxis(P->Handle, Index, Value);
}

void SdlPadRig::Hat(uint8_t Value) {
  if (P->Handle)
    SDL_JoystickSetVirtualHat(P->Handle, 0, Value);
}

void SdlPadRig::Pump() {
  SDL_JoystickUpdate();
  HostEvent E;
  while (P->Host.PollEvent(E)) {
  }
}

KeyState &SdlPadRig::Keys() {
  return P->Keys;
}

} // namespace fbw
