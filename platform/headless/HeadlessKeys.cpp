// Scripted key state. A press stays visible to the next query even when
// the key went up before anyone asked, as the real backend promises.
#include "platform/headless/HeadlessPlatform.h"

namespace fbw {

namespace {
bool InRange(int Vk) {
  return Vk >= 0 && Vk < 256;
}
} // namespace

bool HeadlessKeys::IsKeyDown(int VirtualKey) {
  if (!InRange(VirtualKey))
    return false;
  bool R = Down[VirtualKey] || Latched[VirtualKey];
  Latched[VirtualKey] = false;
  return R;
}

void HeadlessKeys::Press(int VirtualKey) {
  if (!InRange(VirtualKey))
    return;
  // A press made with Alt held is a shortcut: it is not kept once let go.
  if (VK::CountsWithAlt(VirtualKey) || !Down[VK::Menu])
    Latched[VirtualKey] = true;
  Down[VirtualKey] = true;
}

void HeadlessKeys::Release(int VirtualKey) {
  if (InRange(VirtualKey))
    Down[VirtualKey] = false;
}

bool HeadlessKeys::Held(int VirtualKey) const {
  return InRange(VirtualKey) && Down[VirtualKey];
}

void HeadlessKeys::ReleaseAll() {
  for (int I = 0; I < 256; ++I)
    Down[I] = Latched[I] = false;
}

bool HeadlessKeys::GetJoystickCaps(JoystickCaps &C) {
  if (!JoystickPresent)
    return false;
  C = Caps;
  return true;
}

bool HeadlessKeys::ReadJoystick(JoystickPos &Pos) {
  if (!JoystickPresent || !JoystickReadable)
    return false;
  Pos = Joystick;
  return true;
}

} // namespace fbw
