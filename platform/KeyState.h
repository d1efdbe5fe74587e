// Asynchronous key state by Windows virtual-key code, and one joystick.
// Readable from any thread (the input sampler's timer reads it).
#pragma once
#include <cstdint>
#include <functional>

namespace fbw {

namespace VK {
constexpr int LButton = 0x01, RButton = 0x02, Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10,
              Control = 0x11, Menu = 0x12, Escape = 0x1B, Space = 0x20, Left = 0x25, Up = 0x26,
              Right = 0x27, Down = 0x28, Insert = 0x2D, Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B,
              Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F, F1 = 0x70, F4 = 0x73, F5 = 0x74, F8 = 0x77,
              F9 = 0x78, F10 = 0x79, F12 = 0x7B;
// Digits '0'..'9' and letters 'A'..'Z' are their ASCII codes.
// The keys that still count as game input while Alt is held.
constexpr bool CountsWithAlt(int Vk) {
  return Vk == LButton || Vk == RButton || Vk == Shift || Vk == Control || Vk == Menu;
}
} // namespace VK

struct JoystickCaps {
  uint32_t XMin = 0, XMax = 65535, YMin = 0, YMax = 65535;
};

struct JoystickPos {
  uint32_t X = 32767, Y = 32767;
  uint32_t Buttons = 0; // bit 0 is button 1
};

class KeyState {
public:
  virtual ~KeyState() = default;
  // True while the key is held, and once more after a press that was
  // released before anyone asked (so no press is lost between two samples).
  // A press made while Alt is held is a shortcut (Alt+Enter), not kept
  // that way: it counts only while the key is held, except for the keys
  // that count with Alt.
  virtual bool IsKeyDown(int VirtualKey) = 0;
  // True only while the key is held now; a press already released does not count.
  virtual bool IsKeyHeld(int VirtualKey) { return IsKeyDown(VirtualKey); }
  // Has Fn called after each change of what the other calls report (a key,
  // the joystick, the window losing or taking the keyboard), on the thread
  // that makes the change, so that a sampler may rest while nothing
  // changes; an empty Fn ends the calls. False (and no calls) where the
  // state does not tell its changes.
  virtual bool NotifyChanges(std::function<void()> Fn) {
    (void)Fn;
    return false;
  }
  virtual int JoystickCount() = 0;
  virtual bool GetJoystickCaps(JoystickCaps& Caps) = 0;
  virtual bool ReadJoystick(JoystickPos& Pos) = 0;
};

} // namespace fbw
