// The real backend's time, timers and key state: steady-clock time, a
// thread for each periodic timer and main-thread window timers, and key
// and joystick state folded into atomics that any thread may read. Plain
// C++ (no SDL types), so tests can reach them.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/KeyState.h"
#include "platform/Timers.h"

namespace fbw {

class SdlClock final : public Clock {
public:
  uint64_t NowMs() override;
  void SleepMs(uint32_t Ms) override;

private:
  std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
};

class SdlTimers final : public Timers {
public:
  explicit SdlTimers(Clock &C) : Time(C) {}
  ~SdlTimers() override;
  int StartPeriodic(uint32_t PeriodMs, Callback Fn) override;
  void StopPeriodic(int Id) override;
  int StartScheduled(uint32_t PeriodMs, Scheduled Fn) override;
  void Wake(int Id) override;
  int StartWindowTimer(uint32_t PeriodMs, Callback Fn) override;
  void StopWindowTimer(int Id) override;
  // Runs the window timers that are due (main thread).
  void RunDue();
  // Milliseconds until the next window timer is due (capped at Limit).
  uint32_t UntilNextDue(uint32_t Limit);

private:
  struct Periodic {
    int Id;
    std::thread Thread;
    std::mutex M;
    std::condition_variable Cv;
    bool Stop = false;
    bool Woken = false; // a scheduled timer's wake not yet taken
  };
  struct Window {
    int Id;
    uint32_t Period;
    uint64_t Due;
    Callback Fn;
  };
  Clock &Time;
  std::mutex Lock;
  int NextId = 1;
  std::vector<std::unique_ptr<Periodic>> Threads;
  std::vector<std::unique_ptr<Periodic>> Finished; // stopped from their own callback
  std::vector<Window> WindowTimers;
};

// The buttons of a gamepad with a known layout, by position.
enum class PadButton { South, East, West, North, LeftShoulder, RightShoulder, Start, Back, DpadUp, DpadDown,
                       DpadLeft, DpadRight, Other };

// The joystick button (1-based; 0 none) that a gamepad button stands for:
// south and west decide (1 and 3), east and start cancel (2), north and the
// shoulders are Shift (4 to 6); the D-pad gives directions, not buttons.
int JoystickButtonOf(PadButton Button);

class SdlKeys final : public KeyState {
public:
  bool IsKeyDown(int VirtualKey) override;
  bool IsKeyHeld(int VirtualKey) override;
  int JoystickCount() override;
  bool GetJoystickCaps(JoystickCaps &Caps) override;
  bool ReadJoystick(JoystickPos &Pos) override;
  bool NotifyChanges(std::function<void()> Fn) override;

  // Main thread, from the host's event pump. Each tells the change.
  void Press(int VirtualKey);
  void Release(int VirtualKey);
  void ReleaseAll();
  // A joystick came or went; either way every button and direction is let go.
  void SetJoystickPresent(bool Present);
  // The stick: axis 0 x, 1 y, from -32768 to 32767.
  void SetAxis(int Axis, int32_t Value);
  // A raw joystick's button, 0-based.
  void SetButton(int Button, bool Down);
  // A gamepad's button: directions from the D-pad, the rest by the table above.
  void SetPadButton(PadButton Button, bool Down);
  // A raw joystick's hat, as the D-pad.
  void SetHat(bool Up, bool Down, bool Left, bool Right);
  // Tells a change made elsewhere (the window taking the keyboard).
  void Changed() {
    if (OnChange)
      OnChange();
  }

private:
  std::atomic<bool> Down[256] = {};
  std::atomic<bool> Latched[256] = {};
  int Holders[256] = {}; // keys down per code (left and right Shift share one)
  std::atomic<bool> JoyPresent{false};
  std::atomic<uint32_t> JoyX{32767}, JoyY{32767}, JoyButtons{0};
  // D-pad or hat directions held (bits 0 up, 1 down, 2 left, 3 right); they win over the stick.
  std::atomic<uint32_t> Pad{0};
  // Pad buttons held per joystick button, so two pad buttons on one joystick button release together.
  int PadHolders[32] = {};
  std::function<void()> OnChange;
};

} // namespace fbw
