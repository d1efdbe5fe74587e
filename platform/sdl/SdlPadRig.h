// Test rig for pad input on the real backend: an SDL host on SDL's dummy
// video driver, with a virtual pad that can be plugged in, pressed and
// unplugged. Plain C++, so tests can use it.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/KeyState.h"

namespace fbw {

class SdlPadRig {
public:
  SdlPadRig();
  ~SdlPadRig();
  // The host opened its window.
  bool Opened() const;
  // Plugs in a pad: with a known layout (buttons and axes numbered as SDL's
  // game-controller buttons and axes) or a raw joystick with two axes, four
  // buttons and one hat. False when SDL cannot make one.
  bool Plug(bool KnownLayout);
  void Unplug();
  void Button(int Index, bool Down);
  void Axis(int Index, int16_t Value);
  void Hat(uint8_t Value); // SDL's hat bits: 1 up, 2 right, 4 down, 8 left
  // Lets the pad's changes reach the host as events, and pumps them.
  void Pump();
  KeyState &Keys();

private:
  struct Parts;
  std::unique_ptr<Parts> P;
};

} // namespace fbw
