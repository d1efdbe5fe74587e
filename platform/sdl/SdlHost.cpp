// The window on SDL2. In a window the game's 320 x 240 board is stretched
// to the destination in client pixels by our own loop into the window's
// surface, which the display takes without any GL (on X11 through shared
// memory); only the rows that changed are sent. In full screen (the
// desktop's own resolution), and in a window without a usable surface, it
// goes into a streaming RGB565 texture that the renderer stretches: in full
// screen the virtual 640 x 480 screen at a whole multiple, centred on black.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/Diagnostics.h"
#include "platform/NoticePicture.h"
#include "platform/TextCodec.h"
#include "platform/sdl/SdlServices.h"
#include "platform/sdl/SdlSignals.h"

namespace fbw {

namespace {

// Our message texts separate their parts with a carriage return.
std::string BoxText(const std::string &S) {
  std::string R = DisplayText(S);
  for (char &C : R)
    if (C == '\r')
      C = '\n';
  return R;
}

} // namespace

SdlHost::~SdlHost() {
  if (Texture)
    SDL_DestroyTexture(Texture);
  if (Renderer)
    SDL_DestroyRenderer(Renderer);
  DisplayWait.Detach();
  if (Win)
    SDL_DestroyWindow(Win);
  ClosePad();
  if (VideoUp)
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS);
}

bool SdlHost::Open() {
  Unsent = true;
  if (Win)
    return true;
  // The screen saver stays as the user had it until the display turns it off.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // The window surface is the display's own memory, never a texture of a
  // GL renderer behind it (which would cost the GL work it is there to save).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return false;
  VideoUp = true;
  // Pads present now are announced as added, like those plugged in later.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  Win = SDL_CreateWindow(" ", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_HIDDEN);
  if (!Win)
    return false;
  Renderer = SDL_CreateRenderer(Win, -1, 0);
  if (!Renderer)
    Renderer = SDL_CreateRenderer(Win, -1, SDL_RENDERER_SOFTWARE);
  if (!Renderer)
    return false;
  DisplayWait.Attach(Win);
  Active.store(true);
  return true;
}

void SdlHost::SetCaption(const std::string &Text) {
  Unsent = true;
  if (Win)
    SDL_SetWindowTitle(Win, DisplayText(Text).c_str());
}

void SdlHost::ShowWindowed(int Width, int Height) {
  Unsent = true;
  if (!Win)
    return;
  if (FullScreen)
    SDL_SetWindowFullscreen(Win, 0);
  FullScreen = false;
  SurfaceFailed = false;
  SDL_SetWindowSize(Win, Width, Height);
  SDL_SetWindowPosition(Win, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  SDL_ShowWindow(Win);
  Dirty = true;
}

void SdlHost::ShowFullScreen() {
  Unsent = true;
  if (!Win)
    return;
  SDL_ShowWindow(Win);
  // Without a window manager nobody else resizes the window to the
  // display, so it is placed over the display first; a window manager
  // then makes it full screen on top of that.
  const int Index = SDL_GetWindowDisplayIndex(Win);
  SDL_Rect Bounds;
  if (SDL_GetDisplayBounds(Index < 0 ? 0 : Index, &Bounds) == 0) {
    SDL_SetWindowPosition(Win, Bounds.x, Bounds.y);
    SDL_SetWindowSize(Win, Bounds.w, Bounds.h);
  }
  SDL_SetWindowFullscreen(Win, SDL_WINDOW_FULLSCREEN_DESKTOP);
  FullScreen = true;
  Dirty = true;
}

SDL_Rect SdlHost::Placement(const HostRect &Dest, int Width, int Height) {
  SDL_Rect D{Dest.Left, Dest.Top, Dest.Right - Dest.Left, Dest.Bottom - Dest.Top};
  if (!FullScreen)
    return D;
  // Full screen: the game's virtual 640 x 480 screen is shown at the
  // largest whole multiple of 320 x 240 that fits the output, so pixels stay
  // square; the picture is centred on black.
  int W = 0, H = 0;
  if (SDL_GetRendererOutputSize(Renderer, &W, &H) != 0 || W <= 0 || H <= 0)
    return D;
  const int Screen = std::max(1, std::min(W / 320, H / 240));
  const int Scale = std::max(1, Screen * D.w / 2 / std::max(1, Width));
  SDL_Rect R;
  R.w = Width * Scale;
  R.h = Height * Scale;
  R.x = (W - R.w) / 2;
  R.y = (H - R.h) / 2;
  return R;
}

void SdlHost::Present(const uint16_t *Pixels, int Width, int Height, int Pitch, const HostRect &Dest) {
  if (!Renderer || !Pixels || Width <= 0 || Height <= 0)
    return;
  // The game presents every frame, mostly the same picture: drawing it
  // again would only cost processor time while the game waits. Of a changed
  // picture only the band of rows from the first to the last that changed
  // is drawn again.
  const size_t Count = static_cast<size_t>(Width) * static_cast<size_t>(Height);
  const bool Kept = !Dirty && Shown.size() == Count && ShownW == Width && ShownDest.Left == Dest.Left &&
                    ShownDest.Top == Dest.Top && ShownDest.Right == Dest.Right &&
                    ShownDest.Bottom == Dest.Bottom;
  auto RowSame = [&](int Y) {
    return std::memcmp(Shown.data() + static_cast<size_t>(Y) * static_cast<size_t>(Width),
                       Pixels + static_cast<size_t>(Y) * static_cast<size_t>(Pitch),
                       static_cast<size_t>(Width) * 2) == 0;
  };
  int Top = 0, Bottom = Height;
  if (Kept) {
    while (Top < Height && RowSame(Top))
      ++Top;
    if (Top == Height)
      return;
    while (Bottom - 1 > Top && RowSame(Bottom - 1))
      --Bottom;
  }
  Shown.resize(Count);
  for (int Y = Top; Y < Bottom; ++Y)
    std::memcpy(Shown.data() + static_cast<size_t>(Y) * static_cast<size_t>(Width),
                Pixels + static_cast<size_t>(Y) * static_cast<size_t>(Pitch), static_cast<size_t>(Width) * 2);
  ShownW = Width;
  ShownDest = Dest;
  Dirty = false;
  Unsent = true;
  const SDL_Rect D = Placement(Dest, Width, Height);
  ShownPlace = D;
  if (!FullScreen && PresentToSurface(Pixels, Width, Height, Pitch, &D, Top, Bottom, !Kept))
    return;
  if (!Texture || TextureW != Width || TextureH != Height) {
    if (Texture)
      SDL_DestroyTexture(Texture);
    Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, Width, Height);
    if (!Texture) {
      Dirty = true;
      return;
    }
    TextureW = Width;
    TextureH = Height;
  }
  SurfaceHeld = nullptr;
  SDL_UpdateTexture(Texture, nullptr, Pixels, Pitch * 2);
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  SDL_RenderClear(Renderer);
  SDL_RenderCopy(Renderer, Texture, nullptr, &D);
  SDL_RenderPresent(Renderer);
}

bool SdlHost::PresentToSurface(const uint16_t *Pixels, int Width, int Height, int Pitch,
                               const SDL_Rect *Place, int Top, int Bottom, bool Whole) {
  if (SurfaceFailed || !Win)
    return false;
  SDL_Surface *S = SDL_GetWindowSurface(Win);
  if (S && S->format && S->format->format != StretchFormat) {
    const SDL_PixelFormat &F = *S->format;
    StretchFormat = Stretch.SetFormat(F.BytesPerPixel, F.Rmask, F.Gmask, F.Bmask, F.Amask)
                        ? F.format
                        : static_cast<uint32_t>(SDL_PIXELFORMAT_UNKNOWN);
  }
  if (!S || !S->format || StretchFormat == SDL_PIXELFORMAT_UNKNOWN ||
      (SDL_MUSTLOCK(S) && SDL_LockSurface(S) != 0)) {
    SurfaceFailed = true;
    SurfaceHeld = nullptr;
    return false;
  }
  if (S != SurfaceHeld || S->w != SurfaceW || S->h != SurfaceH)
    Whole = true;
  const StretchRect To =
      Place ? StretchRect{Place->x, Place->y, Place->w, Place->h} : StretchRect{0, 0, S->w, S->h};
  const StretchRect R = Stretch.Draw(Pixels, Width, Height, Pitch, Top, Bottom,
                                     static_cast<uint8_t *>(S->pixels), S->w, S->h, S->pitch, To, Whole);
  if (SDL_MUSTLOCK(S))
    SDL_UnlockSurface(S);
  if (R.W > 0 && R.H > 0) {
    const SDL_Rect U{R.X, R.Y, R.W, R.H};
    if (SDL_UpdateWindowSurfaceRects(Win, &U, 1) != 0) {
      SurfaceFailed = true;
      SurfaceHeld = nullptr;
      return false;
    }
  }
  SurfaceHeld = S;
  SurfaceW = S->w;
  SurfaceH = S->h;
  return true;
}

void SdlHost::PaintNotice(const std::string &Text) {
  Unsent = true;
  // The notice is drawn into the window itself; the caption keeps the game's title.
  if (!Renderer)
    return;
  std::vector<uint16_t> Pixels =
      RenderNotice(Services ? Services->glyphs.get() : nullptr, Text, WindowW, WindowH);
  Dirty = true;
  if (!FullScreen && PresentToSurface(Pixels.data(), WindowW, WindowH, WindowW, nullptr, 0, WindowH, true))
    return;
  SurfaceHeld = nullptr;
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  SDL_RenderClear(Renderer);
  if (SDL_Texture *T =
          SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STATIC, WindowW, WindowH)) {
    SDL_UpdateTexture(T, nullptr, Pixels.data(), WindowW * 2);
    SDL_RenderCopy(Renderer, T, nullptr, nullptr);
    SDL_DestroyTexture(T);
  }
  SDL_RenderPresent(Renderer);
}

void SdlHost::Translate(const SDL_Event &E) {
  HostEvent H;
  switch (E.type) {
  case SDL_QUIT:
    H.Type = HostEvent::CloseRequest;
    break;
  case SDL_KEYDOWN: {
    int Vk = VirtualKeyOf(E.key.keysym.scancode);
    if (Vk == 0)
      return;
    if (!E.key.repeat)
      Keys.Press(Vk);
    H.Type = HostEvent::KeyDown;
    H.VirtualKey = Vk;
    H.Alt = (E.key.keysym.mod & KMOD_ALT) != 0 || Keys.IsKeyHeld(VK::Menu);
    break;
  }
  case SDL_KEYUP: {
    int Vk = VirtualKeyOf(E.key.keysym.scancode);
    if (Vk != 0)
      Keys.Release(Vk);
    return;
  }
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    int Vk = E.button.button == SDL_BUTTON_LEFT    ? VK::LButton
             : E.button.button == SDL_BUTTON_RIGHT ? VK::RButton
                                                   : 0;
    if (Vk == 0)
      return;
    if (E.type == SDL_MOUSEBUTTONDOWN)
      Keys.Press(Vk);
    else
      Keys.Release(Vk);
    return;
  }
  case SDL_MOUSEMOTION:
    if (!Pending.empty() && Pending.back().Type == HostEvent::MouseMove)
      return;
    H.Type = HostEvent::MouseMove;
    break;
  case SDL_WINDOWEVENT:
    switch (E.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Active.store(true);
      Keys.Changed();
      H.Type = HostEvent::Activate;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Active.store(false);
      Keys.ReleaseAll(); // keys let go in another window must not stick
      H.Type = HostEvent::Deactivate;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      Dirty = true;
      H.Type = HostEvent::Paint;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
      Dirty = true;
      return;
    default:
      return;
    }
    break;
  // A pad with a known layout speaks through its game-controller events;
  // the joystick events of the same device are then left alone.
  case SDL_JOYAXISMOTION:
    if (!Controller && E.jaxis.which == PadId)
      Keys.SetAxis(E.jaxis.axis, E.jaxis.value);
    return;
  case SDL_JOYBUTTONDOWN:
  case SDL_JOYBUTTONUP:
    if (!Controller && E.jbutton.which == PadId)
      Keys.SetButton(E.jbutton.button, E.type == SDL_JOYBUTTONDOWN);
    return;
  case SDL_JOYHATMOTION:
    if (!Controller && E.jhat.which == PadId && E.jhat.hat == 0)
      Keys.SetHat(E.jhat.value & SDL_HAT_UP, E.jhat.value & SDL_HAT_DOWN, E.jhat.value & SDL_HAT_LEFT,
                  E.jhat.value & SDL_HAT_RIGHT);
    return;
  case SDL_CONTROLLERAXISMOTION:
    if (Controller && E.caxis.which == PadId &&
        (E.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || E.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY))
      Keys.SetAxis(E.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1, E.caxis.value);
    return;
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP:
    if (Controller && E.cbutton.which == PadId)
      Keys.SetPadButton(PadButtonOf(E.cbutton.button), E.type == SDL_CONTROLLERBUTTONDOWN);
    return;
  case SDL_JOYDEVICEADDED:
    if (!Joystick)
      OpenPad(E.jdevice.which);
    return;
  case SDL_JOYDEVICEREMOVED:
    if (Joystick && E.jdevice.which == PadId) {
      ClosePad();
      // Another pad still plugged in takes over.
      for (int I = 0; !Joystick && I < SDL_NumJoysticks(); ++I)
        OpenPad(I);
    }
    return;
  default:
    return;
  }
  Pending.push_back(H);
}

void SdlHost::OpenPad(int Index) {
  if (SDL_IsGameController(Index)) {
    Controller = SDL_GameControllerOpen(Index);
    Joystick = Controller ? SDL_GameControllerGetJoystick(Controller) : nullptr;
  } else {
    Joystick = SDL_JoystickOpen(Index);
  }
  if (!Joystick) {
    const char *Name = SDL_JoystickNameForIndex(Index);
    Diagnose("Joystick %s could not be opened: %s", Name ? Name : "(unnamed)", SDL_GetError());
    Controller = nullptr;
    return;
  }
  PadId = SDL_JoystickInstanceID(Joystick);
  Keys.SetJoystickPresent(true);
}

void SdlHost::ClosePad() {
  if (Controller)
    SDL_GameControllerClose(Controller);
  else if (Joystick)
    SDL_JoystickClose(Joystick);
  Controller = nullptr;
  Joystick = nullptr;
  PadId = -1;
  Keys.SetJoystickPresent(false); // a pad that goes lets go of its buttons
}

PadButton PadButtonOf(uint8_t Button) {
  switch (Button) {
  case SDL_CONTROLLER_BUTTON_A:
    return PadButton::South;
  case SDL_CONTROLLER_BUTTON_B:
    return PadButton::East;
  case SDL_CONTROLLER_BUTTON_X:
    return PadButton::West;
  case SDL_CONTROLLER_BUTTON_Y:
    return PadButton::North;
  case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    return PadButton::LeftShoulder;
  case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
    return PadButton::RightShoulder;
  case SDL_CONTROLLER_BUTTON_START:
    return PadButton::Start;
  case SDL_CONTROLLER_BUTTON_BACK:
    return PadButton::Back;
  case SDL_CONTROLLER_BUTTON_DPAD_UP:
    return PadButton::DpadUp;
  case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    return PadButton::DpadDown;
  case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    return PadButton::DpadLeft;
  case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    return PadButton::DpadRight;
  default:
    return PadButton::Other;
  }
}

// One read of the display connection, then the events it brought (each
// SDL_PollEvent would read the connection again). Right after a wait that
// found the connection quiet there is nothing to read on it, and SDL's own
// pump would only look for pads coming and going: that is done a few times
// a second while no pad is open (an open pad is read at every pump).
void SdlHost::Pump() {
  TakeSignals();
  if (!VideoUp)
    return;
  const bool Quiet = ConnectionQuiet;
  ConnectionQuiet = false;
  const uint64_t Now = SDL_GetTicks64();
  if (Quiet && !Joystick && Now - LastFullPump < PadLookMs) {
    Drain();
    return;
  }
  LastFullPump = Now;
  Unsent = true; // what SDL answered to the events read
  SDL_PumpEvents();
  Drain();
}

void SdlHost::Drain() {
  SDL_Event E;
  while (SDL_PeepEvents(&E, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    Translate(E);
}

bool SdlHost::PollEvent(HostEvent &Event) {
  // The display is read only once the messages already taken are handled.
  if (Pending.empty())
    Pump();
  if (Pending.empty())
    return false;
  Event = Pending.front();
  Pending.pop_front();
  return true;
}

bool SdlHost::WaitEvent(uint32_t TimeoutMs) {
  return Wait(Timers.UntilNextDue(TimeoutMs));
}

// Window timers falling due before the slot run at the frame's own pump,
// which comes within one frame: a timer shorter than a frame then runs once
// a frame, as window timers under a busy message loop do.
bool SdlHost::WaitFrameSlot(uint32_t TimeoutMs) {
  return Wait(TimeoutMs);
}

// A SIGINT or SIGTERM since the last look asks to close, as the close box does.
void SdlHost::TakeSignals() {
  if (const uint32_t N = SdlSignals::Count(); N != SignalsSeen) {
    SignalsSeen = N;
    Pending.push_back(HostEvent{HostEvent::CloseRequest});
  }
}

bool SdlHost::Wait(uint32_t T) {
  TakeSignals();
  if (!Pending.empty())
    return true;
  if (!VideoUp) {
    SDL_Delay(T);
    return false;
  }
  // Events SDL already holds (another thread's, or the last pump's) come
  // first; then one wait on the display connection, and one pump when it
  // brought something. A timeout reads nothing: the frame's next pump does.
  if (DisplayWait.Usable()) {
    Drain();
    if (Pending.empty()) {
      const bool Flush = Unsent;
      Unsent = false;
      if (DisplayWait.Wait(T, Flush)) {
        Unsent = true;
        SDL_PumpEvents();
        Drain();
      } else {
        ConnectionQuiet = true;
      }
    }
    TakeSignals();
    return !Pending.empty();
  }
  // One wait, which reads the display first and returns at once when an
  // event is there; then whatever else came with it.
  SDL_Event E;
  if (SDL_WaitEventTimeout(&E, static_cast<int>(T))) {
    Translate(E);
    Drain();
  }
  return !Pending.empty();
}

int SdlHost::ColorDepth() {
  SDL_DisplayMode M;
  int Index = Win ? SDL_GetWindowDisplayIndex(Win) : 0;
  if (SDL_GetDesktopDisplayMode(Index < 0 ? 0 : Index, &M) != 0)
    return 32;
  int Bits = static_cast<int>(SDL_BITSPERPIXEL(M.format));
  return Bits > 0 ? Bits : 32;
}

void SdlHost::GetMouse(int &X, int &Y) {
  X = Y = 0;
  if (!Win)
    return;
  SDL_GetMouseState(&X, &Y);
  if (FullScreen && ShownPlace.w > 0 && ShownPlace.h > 0) {
    // Back from the output into the virtual screen of the picture's destination.
    const HostRect &V = ShownDest;
    X = V.Left + (X - ShownPlace.x) * (V.Right - V.Left) / ShownPlace.w;
    Y = V.Top + (Y - ShownPlace.y) * (V.Bottom - V.Top) / ShownPlace.h;
  }
}

void SdlHost::SetMouse(int X, int Y) {
  Unsent = true;
  // Only a pointer over the window is moved: one elsewhere on the desktop stays put.
  if (!Win || SDL_GetMouseFocus() != Win)
    return;
  if (FullScreen && ShownDest.Right > ShownDest.Left && ShownDest.Bottom > ShownDest.Top) {
    const HostRect &V = ShownDest;
    X = ShownPlace.x + (X - V.Left) * ShownPlace.w / (V.Right - V.Left);
    Y = ShownPlace.y + (Y - V.Top) * ShownPlace.h / (V.Bottom - V.Top);
  }
  SDL_WarpMouseInWindow(Win, X, Y);
}

void SdlHost::ShowCursor(bool Visible) {
  Unsent = true;
  if (VideoUp)
    SDL_ShowCursor(Visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlHost::GetScreenSaver() {
  return VideoUp ? SDL_IsScreenSaverEnabled() == SDL_TRUE : true;
}

void SdlHost::SetScreenSaver(bool Enabled) {
  Unsent = true;
  if (!VideoUp)
    return;
  if (Enabled)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

void SdlHost::MessageBox(const std::string &Caption, const std::string &Text, MessageIcon Icon) {
  Unsent = true;
  std::string C = DisplayText(Caption), T = BoxText(Text);
  // No icon flag at all for a box without one (the missing-package box).
  Uint32 Flags = Icon == MessageIcon::Error ? SDL_MESSAGEBOX_ERROR : 0;
  SDL_Window *Owner = Win && (SDL_GetWindowFlags(Win) & SDL_WINDOW_SHOWN) ? Win : nullptr;
  // After a SIGINT or SIGTERM the program is ending: a box counts as answered.
  const uint32_t Before = SdlSignals::Count();
  if (Before != 0)
    return;
  SdlSignals::BoxOpened();
  const bool Shown = SDL_ShowSimpleMessageBox(Flags, C.c_str(), T.c_str(), Owner) == 0;
  SdlSignals::BoxClosed();
  if (!Shown && SdlSignals::Count() == Before) {
    // No display to show it on: the terminal still learns why.
    std::fprintf(stderr, "%s: %s\n", C.c_str(), T.c_str());
  }
}

void SdlHost::PostCloseRequest() {
  if (!VideoUp) {
    Pending.push_back(HostEvent{HostEvent::CloseRequest});
    return;
  }
  SDL_Event E{};
  E.type = SDL_QUIT;
  SDL_PushEvent(&E);
}

void SdlHost::Close() {
  Unsent = true;
  if (Win)
    SDL_HideWindow(Win);
}

} // namespace fbw
