// The window the game is shown in and the messages it receives: the
// display component builds on this. Pixels are 320 x 240 RGB565 board rows.
#pragma once
#include <cstdint>
#include <string>

namespace fbw {

struct HostRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// One window message, as the display component needs to see it.
struct HostEvent {
  enum Kind { None, KeyDown, CloseRequest, Activate, Deactivate, Paint, MouseMove };
  Kind Type = None;
  int VirtualKey = 0; // Windows virtual-key code of a KeyDown
  bool Alt = false;   // Alt was held with the key
};

enum class MessageIcon { None, Error };

class Host {
public:
  virtual ~Host() = default;
  // Creates the window (hidden until a mode is shown). False when no display exists.
  virtual bool Open() = 0;
  // Caption text in the game's code page; converted at this edge.
  virtual void SetCaption(const std::string& Text) = 0;
  // Shows the window with a client area of Width x Height pixels.
  virtual void ShowWindowed(int Width, int Height) = 0;
  // Takes the whole desktop; the picture is scaled and letterboxed.
  virtual void ShowFullScreen() = 0;
  // Shows Width x Height RGB565 pixels (Pitch in pixels) stretched to Dest,
  // in client pixels (window) or in a virtual 640 x 480 screen (full screen).
  virtual void Present(const uint16_t* Pixels, int Width, int Height, int Pitch, const HostRect& Dest) = 0;
  // Takes the next pending message; false when there is none.
  virtual bool PollEvent(HostEvent& Event) = 0;
  // Blocks until a message is pending or TimeoutMs passes (headless: moves
  // the virtual clock on to the time-out); true when a message is pending.
  virtual bool WaitEvent(uint32_t TimeoutMs) = 0;
  // The frame wait's sleep until its slot: as WaitEvent, but a backend may
  // leave the window timers that fall due meanwhile to the pump that ends
  // the wait, so that the wait wakes once a frame.
  virtual bool WaitFrameSlot(uint32_t TimeoutMs) { return WaitEvent(TimeoutMs); }
  // Whether the frame wait may let its opening one-millisecond sleep run on
  // into WaitFrameSlot (the real clock: one wake-up a frame instead of two).
  virtual bool SleepsIntoFrameSlot() { return false; }
  // Runs due window timers (called while pumping messages).
  virtual void RunWindowTimers() = 0;
  // Whether the window has the input focus; any thread may ask.
  virtual bool IsActive() = 0;
  // Bits per pixel of the display.
  virtual int ColorDepth() = 0;
  virtual void GetMouse(int& X, int& Y) = 0;
  virtual void SetMouse(int X, int Y) = 0;
  virtual void ShowCursor(bool Visible) = 0;
  virtual bool GetScreenSaver() = 0;
  virtual void SetScreenSaver(bool Enabled) = 0;
  // Modal message box with an OK button; returns when it is answered.
  virtual void MessageBox(const std::string& Caption, const std::string& Text, MessageIcon Icon) = 0;
  // Queues a close request, as from the window's close box.
  virtual void PostCloseRequest() = 0;
  virtual void Close() = 0;
  // Shows only a notice in the window (black, the text centred in white),
  // for a display that cannot show the game.
  virtual void PaintNotice(const std::string& Text) { (void)Text; }
  // Told each time the display's frame wait returns (one game frame ended);
  // the headless host counts frames there, captures and feeds scripted input.
  virtual void FrameWaited() {}
};

} // namespace fbw
