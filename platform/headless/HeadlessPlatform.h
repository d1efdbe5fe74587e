// The headless backend: a virtual clock that moves only when the program
// waits, every timer fired from that clock on the main thread, a host that
// keeps what was presented and answers message boxes at once, and key
// state driven by a script of frame-numbered events. A run repeats exactly.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/KeyState.h"
#include "platform/Platform.h"
#include "platform/Timers.h"
#include "platform/headless/HeadlessAudio.h"

namespace fbw {

class HeadlessClock final : public Clock {
public:
  explicit HeadlessClock(uint64_t StartMs = 0) : Now(StartMs) {}
  uint64_t NowMs() override { return Now; }
  // Moves the virtual clock on, firing the timers that fall due on the way.
  void SleepMs(uint32_t Ms) override {
    ++Sleeps;
    AdvanceTo(Now + Ms);
  }
  void AdvanceTo(uint64_t Ms);
  // The virtual date: midnight of 1 January 2026 when the clock started,
  // moved on with it, so a replay's saves carry the same time stamps.
  static constexpr double StartDays = 46023.0;
  double LocalDays() override { return StartDays + static_cast<double>(Now) / 86400000.0; }

  // The timers live here so that they fire exactly in clock order.
  int AddTimer(uint32_t PeriodMs, Timers::Callback Fn, bool Window);
  int AddScheduled(uint32_t PeriodMs, Timers::Scheduled Fn);
  // A scheduled timer's next call moves to its first period after now.
  void WakeTimer(int Id);
  void RemoveTimer(int Id);
  size_t TimerCount() const { return Active.size(); }
  // Calls made by every timer so far (a sleeping timer makes none).
  uint64_t TimerCalls = 0;
  uint64_t Sleeps = 0; // calls of SleepMs


private:
  struct Timer {
    int Id;
    uint32_t Period;
    uint64_t Due; // never, for a scheduled timer waiting to be woken
    Timers::Callback Fn;
    bool Window;
    Timers::Scheduled Sched; // set for a scheduled timer
    uint64_t First = 0;      // its first period, the origin of the others
  };
  static constexpr uint64_t Never = UINT64_MAX;
  uint64_t Now;
  int NextId = 1;
  std::vector<Timer> Active;
};

class HeadlessTimers final : public Timers {
public:
  explicit HeadlessTimers(HeadlessClock &C) : Time(C) {}
  int StartPeriodic(uint32_t PeriodMs, Callback Fn) override;
  void StopPeriodic(int Id) override { Time.RemoveTimer(Id); }
  int StartWindowTimer(uint32_t PeriodMs, Callback Fn) override;
  void StopWindowTimer(int Id) override { Time.RemoveTimer(Id); }
  int StartScheduled(uint32_t PeriodMs, Scheduled Fn) override;
  void Wake(int Id) override { Time.WakeTimer(Id); }
  // A test can make starting timers fail.
  bool Refuse = false;

private:
  HeadlessClock &Time;
};

class HeadlessKeys final : public KeyState {
public:
  bool IsKeyDown(int VirtualKey) override;
  bool IsKeyHeld(int VirtualKey) override { return Held(VirtualKey); }
  int JoystickCount() override { return JoystickPresent ? 1 : 0; }
  bool GetJoystickCaps(JoystickCaps &Caps) override;
  bool ReadJoystick(JoystickPos &Pos) override;

  void Press(int VirtualKey);
  void Release(int VirtualKey);
  // Held now, without consuming a latched press.
  bool Held(int VirtualKey) const;
  void ReleaseAll();

  bool JoystickPresent = false;
  bool JoystickReadable = true;
  JoystickCaps Caps;
  JoystickPos Joystick;

private:
  bool Down[256] = {};
  bool Latched[256] = {};
};

// One line of an input script: the key goes down or up when FRAME frames
// have ended (0: before the first). Key -1 is a close request.
struct ScriptEvent {
  uint64_t Frame = 0;
  int Key = 0;
  bool Down = true;
};
inline constexpr int ScriptCloseKey = -1;

// Parses "FRAME KEY down|up|tap" lines (blank lines and '#' comments are
// skipped); false with Error naming the line when one is malformed.
bool ParseInputScript(const std::string &Text, std::vector<ScriptEvent> &Out, std::string &Error);
// The virtual-key code of a script key name, or 0.
int ScriptKeyCode(const std::string &Name);

class HeadlessHost final : public Host {
public:
  HeadlessHost(HeadlessClock &C, HeadlessKeys &K) : Time(C), Keys(K) {}

  bool Open() override;
  void SetCaption(const std::string &Text) override { Caption = Text; }
  void ShowWindowed(int Width, int Height) override;
  void ShowFullScreen() override;
  void Present(const uint16_t *Pixels, int Width, int Height, int Pitch, const HostRect &Dest) override;
  bool PollEvent(HostEvent &Event) override;
  bool WaitEvent(uint32_t TimeoutMs) override;
  bool SleepsIntoFrameSlot() override { return SleepIntoSlot; }
  void RunWindowTimers() override {}
  bool IsActive() override { return Active; }
  int ColorDepth() override { return Depth; }
  void GetMouse(int &X, int &Y) override {
    X = MouseX;
    Y = MouseY;
  }
  void SetMouse(int X, int Y) override {
    MouseX = X;
    MouseY = Y;
  }
  void ShowCursor(bool Visible) override { CursorVisible = Visible; }
  bool GetScreenSaver() override { return ScreenSaver; }
  void SetScreenSaver(bool Enabled) override { ScreenSaver = Enabled; }
  void MessageBox(const std::string &Caption, const std::string &Text, MessageIcon Icon) override;
  void PostCloseRequest() override { Queue(HostEvent{HostEvent::CloseRequest}); }
  void Close() override { Closed = true; }
  void FrameWaited() override;
  void PaintNotice(const std::string &Text) override;

  // Scripting and inspection.
  void Queue(const HostEvent &E) { Pending.push_back(E); }
  // A key goes down (with its key-down message) or up, as from the keyboard.
  void KeyDown(int VirtualKey);
  void KeyUp(int VirtualKey);
  void SetScript(std::vector<ScriptEvent> Events);
  // After this many frames, a close request (0: never).
  uint64_t FrameLimit = 0;
  // Called with the frame number each time a frame ends, before the script.
  std::function<void(uint64_t Frame)> OnFrame;

  // A test can let the frame wait sleep on into the slot, as the real
  // backend does; WaitEvent calls are counted.
  bool SleepIntoSlot = false;
  uint64_t Waits = 0;
  bool OpenResult = true;
  bool Active = true;
  int Depth = 32;
  bool PrintMessageBoxes = true;
  bool ScreenSaver = true;
  bool CursorVisible = true;
  bool Opened = false, Closed = false, FullScreen = false;
  int WindowWidth = 0, WindowHeight = 0;
  int MouseX = 0, MouseY = 0;
  std::string Caption;
  std::string Notice; // the last notice painted
  // The window's picture of that notice, WindowWidth x WindowHeight (RGB565).
  std::vector<uint16_t> NoticePicture;
  // The services whose glyph font draws the notice (set by CreateHeadlessPlatform).
  Platform *Services = nullptr;
  // Longest virtual wait for one message: nothing can ever arrive in a
  // headless run while it waits, so an endless wait becomes this.
  uint32_t LongestWaitMs = 1000;
  uint64_t Frames = 0;
  uint64_t Presents = 0;
  // The last presented picture (RGB565, tightly packed) and where it went.
  std::vector<uint16_t> LastPicture;
  int PictureWidth = 0, PictureHeight = 0;
  HostRect LastDest;
  struct Box {
    std::string Caption, Text;
    MessageIcon Icon;
  };
  std::vector<Box> MessageBoxes;

private:
  void RunScript();
  HeadlessClock &Time;
  HeadlessKeys &Keys;
  std::deque<HostEvent> Pending;
  std::vector<ScriptEvent> Script;
  size_t ScriptPos = 0;
};

// The clipboard in memory: one block under one format, as the desktop's keeps it.
class HeadlessClipboard final : public Clipboard {
public:
  bool SetData(const std::string &AFormat, const std::vector<uint8_t> &ABytes) override;
  std::optional<std::vector<uint8_t>> GetData(const std::string &AFormat) override;
  // What it holds ("" and nothing: empty); a test may put any block there.
  std::string Format;
  std::vector<uint8_t> Bytes;
  // A test can make the clipboard unusable.
  bool Refuse = false;
};

struct HeadlessConfig {
  std::string Home;        // the user's home (settings under Home/.config)
  std::string ProgramPath; // absolute path the program was started by
  std::vector<std::string> Args;
  uint64_t StartMs = 0;
  std::string AudioOut; // WAV file of everything mixed (and MIDI synthesized); empty: none
  std::string MidiLog;  // one line per MIDI message sent; empty: none
};

// A platform on the headless backend, with typed access to its parts.
struct HeadlessRun {
  std::unique_ptr<Platform> Services;
  HeadlessClock *Clock = nullptr;
  HeadlessTimers *Timers = nullptr;
  HeadlessHost *Host = nullptr;
  HeadlessKeys *Keys = nullptr;
  HeadlessAudioDevice *Audio = nullptr;
  HeadlessMidiOut *Midi = nullptr;
  HeadlessClipboard *Clipboard = nullptr;
};
HeadlessRun CreateHeadlessPlatform(const HeadlessConfig &Config);

// CRC-32 of a picture's RGB565 words, little-endian, rows top to bottom.
uint32_t PictureCrc32(const uint16_t *Pixels, int Width, int Height, int Pitch);
// Writes the picture as an 8-bit RGB PNG; false when the file cannot be written.
bool WritePicturePng(const std::string &Path, const uint16_t *Pixels, int Width, int Height, int Pitch);

} // namespace fbw
