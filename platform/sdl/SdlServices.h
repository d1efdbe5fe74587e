// The real backend's window over SDL2: in a window the picture is stretched
// into the window's own surface; in full screen (and where a window has no
// usable surface) its renderer shows it (a 320 x 240 RGB565 streaming
// texture, scaled; in full screen a virtual 640 x 480 screen at a whole
// multiple, centred). Also the key codes of SDL's scancodes.
#pragma once
#include <SDL.h>

#include <atomic>
#include <deque>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Host.h"
#include "platform/Platform.h"
#include "platform/sdl/Rgb565Stretch.h"
#include "platform/sdl/SdlDisplayWait.h"
#include "platform/sdl/SdlTimeAndKeys.h"

namespace fbw {

class SdlHost final : public Host {
public:
  SdlHost(SdlKeys &K, SdlTimers &T) : Keys(K), Timers(T) {}
  ~SdlHost() override;
  bool Open() override;
  void SetCaption(const std::string &Text) override;
  void ShowWindowed(int Width, int Height) override;
  void ShowFullScreen() override;
  void Present(const uint16_t *Pixels, int Width, int Height, int Pitch, const HostRect &Dest) override;
  bool PollEvent(HostEvent &Event) override;
  bool WaitEvent(uint32_t TimeoutMs) override;
  bool WaitFrameSlot(uint32_t TimeoutMs) override;
  bool SleepsIntoFrameSlot() override { return true; }
  void RunWindowTimers() override { Timers.RunDue(); }
  bool IsActive() override { return Active.load(); }
  int ColorDepth() override;
  void GetMouse(int &X, int &Y) override;
  void SetMouse(int X, int Y) override;
  void ShowCursor(bool Visible) override;
  bool GetScreenSaver() override;
  void SetScreenSaver(bool Enabled) override;
  void MessageBox(const std::string &Caption, const std::string &Text, MessageIcon Icon) override;
  void PostCloseRequest() override;
  void Close() override;
  void PaintNotice(const std::string &Text) override;
  // The services whose glyph font draws the notice.
  Platform *Services = nullptr;

private:
  friend class SdlWindowRig; // reads back what the window shows
  void Translate(const SDL_Event &E);
  // Where a picture of Width x Height for Dest goes in the window.
  SDL_Rect Placement(const HostRect &Dest, int Width, int Height);
  // Shows source rows [Top, Bottom) of the picture (all with Whole) through
  // the window surface, stretched to Place (null: the whole surface); false
  // when the window has no surface this can draw into.
  bool PresentToSurface(const uint16_t *Pixels, int Width, int Height, int Pitch, const SDL_Rect *Place,
                        int Top, int Bottom, bool Whole);
  void Pump();
  // The events SDL already holds, without reading the display again.
  void Drain();
  // Waits up to T ms for an event.
  bool Wait(uint32_t T);
  void TakeSignals();
  SdlKeys &Keys;
  SdlTimers &Timers;
  bool VideoUp = false;
  SDL_Window *Win = nullptr;
  SdlDisplayWait DisplayWait;
  SDL_Renderer *Renderer = nullptr;
  SDL_Texture *Texture = nullptr;
  int TextureW = 0, TextureH = 0;
  // The one pad read: a game controller where SDL knows its layout, a raw joystick otherwise.
  void OpenPad(int Index);
  void ClosePad();
  SDL_GameController *Controller = nullptr;
  SDL_Joystick *Joystick = nullptr;
  SDL_JoystickID PadId = -1;
  bool FullScreen = false;
  int WindowW = 640, WindowH = 480;
  // The picture last shown; an unchanged frame is not drawn again.
  std::vector<uint16_t> Shown;
  int ShownW = 0;
  HostRect ShownDest;
  SDL_Rect ShownPlace{0, 0, 0, 0};
  bool Dirty = true;
  // The window surface's stretch, set for the surface's pixel format.
  Rgb565Stretch Stretch;
  uint32_t StretchFormat = SDL_PIXELFORMAT_UNKNOWN;
  // No usable window surface in this mode: the renderer shows the window too.
  bool SurfaceFailed = false;
  // The surface that holds the last picture whole; any other (the window
  // changed size, the renderer drew over it) is drawn whole.
  SDL_Surface *SurfaceHeld = nullptr;
  int SurfaceW = 0, SurfaceH = 0;
  std::atomic<bool> Active{true};
  std::deque<HostEvent> Pending;
  uint32_t SignalsSeen = 0;
  // The last wait on the display connection timed out with nothing to read
  // and nothing has been pumped since.
  bool ConnectionQuiet = false;
  uint64_t LastFullPump = 0; // SDL ticks of the last SDL_PumpEvents
  // Something since the last wait may have left requests unsent (every
  // SDL call that talks to the display sets it; a full pump sends them too).
  bool Unsent = true;
  static constexpr uint64_t PadLookMs = 250;
};

// The desktop's clipboard, which holds text only: a block goes there as text
// under a line naming its format. The video subsystem is started for it when
// the window has not started it.
class SdlClipboard final : public Clipboard {
public:
  ~SdlClipboard() override;
  bool SetData(const std::string &Format, const std::vector<uint8_t> &Bytes) override;
  std::optional<std::vector<uint8_t>> GetData(const std::string &Format) override;

private:
  bool Ready();
  bool Tried = false, VideoUp = false;
};

// The virtual-key code of an SDL scancode, or 0.
int VirtualKeyOf(SDL_Scancode Code);
// Our name of a game controller's button.
PadButton PadButtonOf(uint8_t ControllerButton);

} // namespace fbw
