// The real backend's services over SDL2: steady-clock time, timer threads
// for the periodic timers and main-thread window timers, key state folded
// into atomics that any thread may read, and the window with its renderer
// (a 320 x 240 RGB565 streaming texture, scaled, letterboxed in full
// screen on a virtual 640 x 480 screen).
#pragma once
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/Host.h"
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
  explicit SdlTimers(Clock& C) : Time(C) {}
  ~SdlTimers() override;
  int StartPeriodic(uint32_t PeriodMs, Callback Fn) override;
  void StopPeriodic(int Id) override;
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
  };
  struct Window {
    int Id;
    uint32_t Period;
    uint64_t Due;
    Callback Fn;
  };
  Clock& Time;
  std::mutex Lock;
  int NextId = 1;
  std::vector<std::unique_ptr<Periodic>> Threads;
  std::vector<std::unique_ptr<Periodic>> Finished; // stopped from their own callback
  std::vector<Window> WindowTimers;
};

class SdlKeys final : public KeyState {
public:
  bool IsKeyDown(int VirtualKey) override;
  bool IsKeyHeld(int VirtualKey) override;
  int JoystickCount() override;
  bool GetJoystickCaps(JoystickCaps& Caps) override;
  bool ReadJoystick(JoystickPos& Pos) override;

  // Main thread, from the host's event pump.
  void Press(int VirtualKey);
  void Release(int VirtualKey);
  void ReleaseAll();
  void SetJoystickPresent(bool Present);
  void SetAxis(int Axis, int32_t Value);
  void SetButton(int Button, bool Down);

private:
  std::atomic<bool> Down[256] = {};
  std::atomic<bool> Latched[256] = {};
  int Holders[256] = {}; // keys down per code (left and right Shift share one)
  std::atomic<bool> JoyPresent{false};
  std::atomic<uint32_t> JoyX{32767}, JoyY{32767}, JoyButtons{0};
};

class SdlHost final : public Host {
public:
  SdlHost(SdlKeys& K, SdlTimers& T) : Keys(K), Timers(T) {}
  ~SdlHost() override;
  bool Open() override;
  void SetCaption(const std::string& Text) override;
  void ShowWindowed(int Width, int Height) override;
  void ShowFullScreen() override;
  void Present(const uint16_t* Pixels, int Width, int Height, int Pitch, const HostRect& Dest) override;
  bool PollEvent(HostEvent& Event) override;
  bool WaitEvent(uint32_t TimeoutMs) override;
  void RunWindowTimers() override { Timers.RunDue(); }
  bool IsActive() override { return Active.load(); }
  int ColorDepth() override;
  void GetMouse(int& X, int& Y) override;
  void SetMouse(int X, int Y) override;
  void ShowCursor(bool Visible) override;
  bool GetScreenSaver() override;
  void SetScreenSaver(bool Enabled) override;
  void MessageBox(const std::string& Caption, const std::string& Text, MessageIcon Icon) override;
  void PostCloseRequest() override;
  void Close() override;
  void PaintNotice(const std::string& Text) override;

private:
  void Translate(const SDL_Event& E);
  void Pump();
  SdlKeys& Keys;
  SdlTimers& Timers;
  bool VideoUp = false;
  SDL_Window* Win = nullptr;
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;
  int TextureW = 0, TextureH = 0;
  SDL_Joystick* Joystick = nullptr;
  bool FullScreen = false;
  // The picture last shown; an unchanged frame is not drawn again.
  std::vector<uint16_t> Shown;
  HostRect ShownDest;
  bool Dirty = true;
  std::atomic<bool> Active{true};
  std::deque<HostEvent> Pending;
};

// The virtual-key code of an SDL scancode, or 0.
int VirtualKeyOf(SDL_Scancode Code);

} // namespace fbw
