// Key and joystick state from SDL events, readable from any thread. A
// press stays latched until someone asks, so a key pressed and released
// between two samples is still seen once.
#include "platform/sdl/SdlServices.h"
#include "platform/sdl/SdlTimeAndKeys.h"

namespace fbw {

namespace {
// Turns key, pad and joystick events into state that samplers read. Key codes from VirtualKeyOf go
// to Press and Release, which count holders per code and keep a held flag plus a one-shot latch;
// IsKeyDown uses up the latch, IsKeyHeld leaves it alone. Pad buttons are folded into numbered
// joystick buttons, while the d-pad or hat sits in its own bits and is merged with the axes only
// in ReadJoystick. Code 0, meaning no mapping, fails the range check here, so an unmapped key
// changes nothing.
bool InRange(int Vk) {
  return Vk > 0 && Vk < 256;
}
} // namespace

bool SdlKeys::IsKeyDown(int VirtualKey) {
  if (!InRange(VirtualKey))
    return false;
  // Taken before Down is tested, not inside the ||: a short circuit would leave the latch set
  // while the key is held, and a press already reported would show again after release.
  bool Latch = Latched[VirtualKey].exchange(false);
  return Down[VirtualKey].load() || Latch;
}

bool SdlKeys::IsKeyHeld(int VirtualKey) {
  return InRange(VirtualKey) && Down[VirtualKey].load();
}

// Counts presses because several keys can share a code: with both Shifts down the count is 2, and
// letting one go leaves 1, so Shift stays down. Each call needs its own Release.
void SdlKeys::Press(int VirtualKey) {
  if (!InRange(VirtualKey))
    return;
  if (Holders[VirtualKey]++ == 0) {
    // A press made with Alt held is a shortcut: it is not kept once let go.
    if (VK::CountsWithAlt(VirtualKey) || !Down[VK::Menu].load())
      Latched[VirtualKey].store(true);
    // Set after the Alt test above, so Alt's own press does not count as made with Alt held.
    Down[VirtualKey].store(true);
  }
  Changed();
}

// Leaves the latch alone, so a press not yet sampled survives. The zero check drops key-ups that
// arrive after ReleaseAll.
void SdlKeys::Release(int VirtualKey) {
  if (!InRange(VirtualKey) || Holders[VirtualKey] == 0)
    return;
  if (--Holders[VirtualKey] == 0)
    Down[VirtualKey].store(false);
  Changed();
}

void SdlKeys::ReleaseAll() {
  for (int I = 0; I < 256; ++I) {
    Holders[I] = 0;
    Down[I].store(false);
    Latched[I].store(false);
  }
  Changed();
}

bool SdlKeys::NotifyChanges(std::function<void()> Fn) {
  OnChange = std::move(Fn);
  return true;
}

int SdlKeys::JoystickCount() {
  return JoyPresent.load() ? 1 : 0;
}

bool SdlKeys::GetJoystickCaps(JoystickCaps &Caps) {
  if (!JoyPresent.load())
    return false;
  Caps = JoystickCaps{0, 65535, 0, 65535};
  return true;
}

bool SdlKeys::ReadJoystick(JoystickPos &Pos) {
  if (!JoyPresent.load())
    return false;
  // Read once so both axes use the same d-pad state. A pressed direction overrides the stick; left
  // beats right and up beats down. For example, 5 (up and left) gives X = 0, Y = 0.
  const uint32_t D = Pad.load();
  Pos.X = D & 4 ? 0 : D & 8 ? 65535 : JoyX.load();
  Pos.Y = D & 1 ? 0 : D & 2 ? 65535 : JoyY.load();
  Pos.Buttons = JoyButtons.load();
  return true;
}

// Plugging in and unplugging both reset to centred axes and nothing held, so no state carries over
// from one device to the next.
void SdlKeys::SetJoystickPresent(bool Present) {
  JoyPresent.store(Present);
  JoyX.store(32767);
  JoyY.store(32767);
  JoyButtons.store(0);
  Pad.store(0);
  for (int &H : PadHolders)
    H = 0;
  Changed();
}

int JoystickButtonOf(PadButton Button) {
  switch (Button) {
  case PadButton::South:
    return 1;
  case PadButton::East:
  case PadButton::Start:
    return 2;
  case PadButton::West:
    return 3;
  case PadButton::North:
    return 4;
  case PadButton::LeftShoulder:
    return 5;
  case PadButton::RightShoulder:
    return 6;
  default:
    return 0;
  }
}

void SdlKeys::SetPadButton(PadButton Button, bool IsDown) {
  uint32_t Direction = Button == PadButton::DpadUp     ? 1
                       : Button == PadButton::DpadDown ? 2
                       : Button == PadButton::DpadLeft ? 4
                       : Button == PadButton::DpadRight ? 8
                                                         : 0;
  if (Direction) {
    if (IsDown)
      Pad.fetch_or(Direction);
    else
      Pad.fetch_and(~Direction);
    Changed();
    return;
  }
  const int Number = JoystickButtonOf(Button);
  if (Number == 0)
    return;
  // East and Start share number 2: if both are down and one is released, the count drops to 1 and
  // the button stays pressed.
  int &Holders = PadHolders[Number - 1];
  if (IsDown) {
    if (Holders++ == 0)
      SetButton(Number - 1, true);
  } else if (Holders > 0 && --Holders == 0) {
    SetButton(Number - 1, false);
  }
}

void SdlKeys::SetHat(bool Up, bool Down, bool Left, bool Right) {
  Pad.store((Up ? 1u : 0u) | (Down ? 2u : 0u) | (Left ? 4u : 0u) | (Right ? 8u : 0u));
  Changed();
}

void SdlKeys::SetAxis(int Axis, int32_t Value) {
  uint32_t U = static_cast<uint32_t>(Value + 32768); // -32768..32767 to 0..65535
  if (Axis == 0)
    JoyX.store(U);
  else if (Axis == 1)
    JoyY.store(U);
  Changed();
}

void SdlKeys::SetButton(int Button, bool IsDown) {
  // Shifting a 32-bit value by 32 or more is undefined.
  if (Button < 0 || Button >= 32)
    return;
  if (IsDown)
    JoyButtons.fetch_or(1u << Button);
  else
    JoyButtons.fetch_and(~(1u << Button));
  Changed();
}

int VirtualKeyOf(SDL_Scancode C) {
  if (C >= SDL_SCANCODE_A && C <= SDL_SCANCODE_Z)
    return 'A' + (C - SDL_SCANCODE_A);
  // SDL places 0 after 9, so it falls outside this run and is matched in the switch; the keypad
  // does the same.
  if (C >= SDL_SCANCODE_1 && C <= SDL_SCANCODE_9)
    return '1' + (C - SDL_SCANCODE_1);
  if (C >= SDL_SCANCODE_F1 && C <= SDL_SCANCODE_F12)
    return VK::F1 + (C - SDL_SCANCODE_F1);
  if (C >= SDL_SCANCODE_KP_1 && C <= SDL_SCANCODE_KP_9)
    return VK::Numpad0 + 1 + (C - SDL_SCANCODE_KP_1);
  switch (C) {
  case SDL_SCANCODE_0:
    return '0';
  case SDL_SCANCODE_KP_0:
    return VK::Numpad0;
  case SDL_SCANCODE_RETURN:
  case SDL_SCANCODE_KP_ENTER:
    return VK::Return;
  case SDL_SCANCODE_ESCAPE:
    return VK::Escape;
  case SDL_SCANCODE_BACKSPACE:
    return VK::Back;
  case SDL_SCANCODE_TAB:
    return VK::Tab;
  case SDL_SCANCODE_SPACE:
    return VK::Space;
  case SDL_SCANCODE_INSERT:
    return VK::Insert;
  case SDL_SCANCODE_LEFT:
    return VK::Left;
  case SDL_SCANCODE_RIGHT:
    return VK::Right;
  case SDL_SCANCODE_UP:
    return VK::Up;
  case SDL_SCANCODE_DOWN:
    return VK::Down;
  case SDL_SCANCODE_KP_PLUS:
    return VK::Add;
  case SDL_SCANCODE_KP_MINUS:
    return VK::Subtract;
  case SDL_SCANCODE_KP_MULTIPLY:
    return VK::Multiply;
  case SDL_SCANCODE_KP_DIVIDE:
    return VK::Divide;
  case SDL_SCANCODE_KP_PERIOD:
    return VK::Decimal;
  case SDL_SCANCODE_LSHIFT:
  case SDL_SCANCODE_RSHIFT:
    return VK::Shift;
  case SDL_SCANCODE_LCTRL:
  case SDL_SCANCODE_RCTRL:
    return VK::Control;
  case SDL_SCANCODE_LALT:
  case SDL_SCANCODE_RALT:
    return VK::Menu;
  default:
    return 0;
  }
}

} // namespace fbw
