// The input sampler (see the header). Sample runs on the platform's
// periodic timer (its own thread in the real backend); what it shares with
// the main thread is atomic, and Update takes the gathered presses with one
// atomic exchange, so no press is lost between a sample and its latch.
#include "media/MultiInput.h"

#include <cstring>

#include "platform/Host.h"
#include "platform/KeyState.h"
#include "platform/Platform.h"
#include "platform/Timers.h"
#include "resources/StringTable.h"

namespace fbw {

namespace {

void SetRow(int32_t (&Row)[8], std::initializer_list<int32_t> Keys) {
  int I = 0;
  for (int32_t K : Keys)
    Row[I++] = K;
}

} // namespace

TMultiInput::TMultiInput() {
  SetRow(KeyTable[ibDown], {VK::Down, VK::Numpad0 + 2, 'J'});
  SetRow(KeyTable[ibLeft], {VK::Left, VK::Numpad0 + 4, 'H'});
  SetRow(KeyTable[ibRight], {VK::Right, VK::Numpad0 + 6, 'L'});
  SetRow(KeyTable[ibUp], {VK::Up, VK::Numpad0 + 8, 'K'});
  SetRow(KeyTable[ibDecision], {VK::Space, VK::Return, 0, 'Z'});
  SetRow(KeyTable[ibCancel], {VK::Escape, VK::Numpad0, VK::Insert, 'X', 'C', 'V', 'B', 'N'});
  for (int32_t D = 0; D <= 9; ++D)
    SetRow(KeyTable[ibDigit0 + D], {VK::Numpad0 + D, '0' + D});
  SetRow(KeyTable[ibPlus], {VK::Add});
  SetRow(KeyTable[ibMinus], {VK::Subtract});
  SetRow(KeyTable[ibMultiply], {VK::Multiply});
  SetRow(KeyTable[ibDivide], {VK::Divide});
  SetRow(KeyTable[ibDecimal], {VK::Decimal});
  CalibrateJoystick();
  Platform &P = Platform::Current();
  // Where the key state tells its changes, the timer rests after a sample
  // that saw none since the one before (the first sample after a change
  // may still take a press released meanwhile, the second sees the keys as
  // they are) and a change wakes it; a resting sampler would only have
  // sampled the same buttons again.
  if (P.keys->NotifyChanges([this] {
        Changes.fetch_add(1);
        if (TimerId != 0)
          Platform::Current().timers->Wake(TimerId);
      })) {
    Notified = true;
    TimerId = P.timers->StartScheduled(10, [this] {
      const uint32_t Seen = Changes.load();
      Sample();
      if (Seen == SampledAt)
        return 0u;
      SampledAt = Seen;
      return 1u;
    });
  } else {
    TimerId = P.timers->StartPeriodic(10, [this] { Sample(); });
  }
  if (TimerId == 0) {
    if (Notified)
      P.keys->NotifyChanges(nullptr);
    throw EOutOfResources(STimerNotFound);
  }
}

TMultiInput::~TMultiInput() {
  if (Notified)
    Platform::Current().keys->NotifyChanges(nullptr);
  if (TimerId != 0)
    Platform::Current().timers->StopPeriodic(TimerId);
}

void TMultiInput::CalibrateJoystick() {
  KeyState &K = *Platform::Current().keys;
  NoJoystick = true;
  JoystickCaps Caps;
  if (K.JoystickCount() < 1 || !K.GetJoystickCaps(Caps))
    return;
  // Unsigned arithmetic on the device's values, as the device reports them.
  uint32_t CX = (Caps.XMax + Caps.XMin) / 2, AX = ((Caps.XMax - Caps.XMin) / 2) * 25 / 100;
  uint32_t CY = (Caps.YMax + Caps.YMin) / 2, AY = ((Caps.YMax - Caps.YMin) / 2) * 25 / 100;
  JoyLeft = CX - AX;
  JoyRight = CX + AX;
  JoyUp = CY - AY;
  JoyDown = CY + AY;
  JoystickPos Pos;
  NoJoystick = !K.ReadJoystick(Pos);
}

void TMultiInput::Sample() {
  Platform &P = Platform::Current();
  if (!P.host->IsActive()) {
    SampledButtons.store(0);
    PressedSinceFrame.store(0);
    Buttons = 0;
    Pressed = 0;
    Repeated = 0;
    return;
  }
  KeyState &K = *P.keys;
  uint32_t Old = SampledButtons.load();
  uint32_t New = 0;
  JoystickPos Pos;
  if (!NoJoystick && K.ReadJoystick(Pos)) {
    if (Pos.X < JoyLeft)
      New |= 1u << ibLeft;
    if (Pos.X > JoyRight)
      New |= 1u << ibRight;
    if (Pos.Y < JoyUp)
      New |= 1u << ibUp;
    if (Pos.Y > JoyDown)
      New |= 1u << ibDown;
    if (Pos.Buttons & 1u)
      New |= 1u << ibDecision;
    if (Pos.Buttons & 2u)
      New |= 1u << ibCancel;
    if (Pos.Buttons & 4u)
      New |= 1u << ibDecision;
    if (Pos.Buttons & (8u | 16u | 32u))
      New |= 1u << ibShift;
  }
  // Each key is asked once per sample: asking takes a short press, and a
  // key of two rows (numeric-pad 0 is cancel and digit 0) sets both bits.
  // With Alt held the keyboard gives nothing, so Alt+Enter only switches
  // the screen mode. Its keys are still asked, so that a press made with
  // Alt held is taken now and dropped instead of counting once Alt is let
  // go (the key state keeps no such press once the key is up, so none
  // slips through between two samples either).
  bool AltHeld = K.IsKeyDown(VK::Menu);
  int8_t Seen[256];
  std::memset(Seen, -1, sizeof Seen);
  for (int32_t Row = 0; Row < InputButtonCount; ++Row)
    for (int32_t Code : KeyTable[Row]) {
      if (Code == 0)
        continue;
      bool IsDown;
      if (Code > 0 && Code < 256) {
        if (Seen[Code] < 0)
          Seen[Code] = K.IsKeyDown(Code) ? 1 : 0;
        IsDown = Seen[Code] != 0;
      } else {
        IsDown = K.IsKeyDown(Code);
      }
      if (IsDown && !AltHeld)
        New |= 1u << Row;
    }
  if (K.IsKeyDown(VK::LButton))
    New |= 1u << ibMouseLeft;
  if (K.IsKeyDown(VK::RButton))
    New |= 1u << ibMouseRight;
  if (K.IsKeyDown(VK::Shift))
    New |= 1u << ibShift;
  if (K.IsKeyDown(VK::Control))
    New |= 1u << ibCtrl;
  SampledButtons.store(New);
  PressedSinceFrame.fetch_or(New & ~Old);
}

void TMultiInput::Update() {
  Buttons = SampledButtons.load();
  // One exchange: a press the sampler adds meanwhile stays for the next frame.
  Pressed = PressedSinceFrame.exchange(0);
  RepeatStep();
  DirectionStep();
}

void TMultiInput::Flush() {
  Update();
  Update();
}

void TMultiInput::RepeatStep() {
  uint32_t P = Pressed;
  if (P != 0) {
    RepeatCounter = 1;
    for (int32_t Bit = InputButtonCount - 1; Bit >= 0; --Bit)
      if (P & (1u << Bit)) {
        RepeatButton = Bit;
        break;
      }
  }
  Repeated = 0;
  if (RepeatCounter <= 0)
    return;
  if (!(Buttons & (1u << RepeatButton)))
    return; // the counter keeps its value
  if (RepeatCounter != 1) {
    if (RepeatCounter < 6 * RepeatInterval || RepeatCounter % RepeatInterval != 0) {
      ++RepeatCounter;
      return;
    }
  }
  Repeated = 1u << RepeatButton;
  ++RepeatCounter;
}

void TMultiInput::DirectionStep() {
  uint32_t B = Buttons;
  int32_t Dy = 0, Dx = 0;
  if (B & (1u << ibDown))
    Dy += 1;
  if (B & (1u << ibUp))
    Dy -= 1;
  if (B & (1u << ibLeft))
    Dx -= 1;
  if (B & (1u << ibRight))
    Dx += 1;
  if (Dx != 0 && Dy != 0) {
    // The axis pressed while the other was held wins.
    if (AxisPreference == 0)
      Dy = 0;
    else
      Dx = 0;
  } else if (Dx != 0) {
    AxisPreference = 1;
  } else if (Dy != 0) {
    AxisPreference = 0;
  }
  if (Dy > 0)
    Direction = idDown;
  else if (Dx < 0)
    Direction = idLeft;
  else if (Dx > 0)
    Direction = idRight;
  else if (Dy < 0)
    Direction = idUp;
  else
    Direction = idNone;
}

} // namespace fbw
