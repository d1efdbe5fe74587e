// The display component (see the header). The frame schedule is computed
// from a base time and a count of frames since it, re-anchored every whole
// second, so the fractional interval never accumulates; it is restarted
// when the clock runs more than MaxLag frames behind or one wait took more
// than two intervals, so the game never races to catch up.
#include "media/NimbraDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "media/Exceptions.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/KeyState.h"
#include "platform/MovieStream.h"
#include "platform/Platform.h"
#include "resources/StringTable.h"

namespace fbw {

namespace {

// The result a movie file that cannot be found gives, and its name.
constexpr int32_t MovieNotFound = int32_t(0x80040216u);
constexpr int32_t GeneralFailure = int32_t(0x80004005u);
// A movie rectangle wider or taller than this shows no picture (its sound
// still plays): the picture is scaled to the whole rectangle before it is
// clipped to the screen, and a rectangle from game data may be any size.
constexpr int64_t LargestMovieSide = 4096;

std::string DirectShowText(const char *Name) {
  char Buf[160];
  std::snprintf(Buf, sizeof Buf, SDirectShowError, Name);
  return Buf;
}

int32_t ClampToInt32(int64_t V) {
  return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

} // namespace

TNimbraDraw::TNimbraDraw() : Display(*Platform::Current().host), Time(*Platform::Current().clock) {
  CreationTime = static_cast<int64_t>(Time.NowMs());
  // Until the game names itself, the application is titled by its program
  // file's name without extension (the caption of an early error box).
  const std::string &Program = Platform::Current().programPath;
  std::string Name = Program.substr(Program.rfind('/') + 1);
  size_t Dot = Name.rfind('.');
  ApplicationTitle = Dot == std::string::npos ? Name : Name.substr(0, Dot);
  ScreenBoard.SetSize(320, 240);
}

TNimbraDraw::~TNimbraDraw() = default;

int64_t TNimbraDraw::Now() {
  return static_cast<int64_t>(Time.NowMs()) - CreationTime;
}

void TNimbraDraw::Start() {
  if (Started)
    return;
  if (!Display.Open())
    throw Exception(SDisplayUnavailable);
  SavedScreenSaver = Display.GetScreenSaver();
  Display.SetScreenSaver(false);
  Started = true;
  ApplyScreenMode();
  int X = 0, Y = 0;
  Display.GetMouse(X, Y);
  Display.SetMouse(X, Y);
}

void TNimbraDraw::ApplyScreenMode() {
  Display.ShowCursor(false);
  if (FScreenMode == smFullScreen) {
    Display.ShowFullScreen();
    SetFullScreenDestination();
  } else {
    SizeWindow();
  }
  if (OnModeChange)
    OnModeChange();
  UpdateCursor();
}

void TNimbraDraw::SetFullScreenDestination() {
  // The full screen is a virtual 640 x 480 screen, scaled and letterboxed
  // onto the desktop; the low resolution fills it as a 320 x 240 mode would.
  if (FLowResolution || FScreenZoom)
    Dest = HostRect{0, 0, 640, 480};
  else
    Dest = HostRect{160, 120, 480, 360};
}

void TNimbraDraw::SizeWindow() {
  Dest = FScreenZoom ? HostRect{0, 0, 640, 480} : HostRect{0, 0, 320, 240};
  Display.ShowWindowed(Dest.Right, Dest.Bottom);
}

void TNimbraDraw::SetFrameRate(int32_t Value) {
  if (Value <= 0)
    return;
  FFrameRate = Value;
  Interval = 1000.0 / Value;
}

void TNimbraDraw::SetMaxLag(int32_t Value) {
  FMaxLag = Value < 2 ? 1 : Value;
}

void TNimbraDraw::SetScreenMode(TScreenMode Value) {
  if (Value == FScreenMode)
    return;
  if (!Started) {
    FScreenMode = Value;
    return;
  }
  int X = 0, Y = 0;
  GameMouse(X, Y);
  FScreenMode = Value;
  ApplyScreenMode();
  SetGameMouse(X, Y);
  ResetTiming();
}

void TNimbraDraw::SetScreenZoom(bool Value) {
  if (Value == FScreenZoom)
    return;
  FScreenZoom = Value;
  if (!Started)
    return;
  if (FScreenMode == smFullScreen)
    SetFullScreenDestination();
  else
    SizeWindow();
  ResetTiming();
}

void TNimbraDraw::SetLowResolution(bool Value) {
  if (Value == FLowResolution)
    return;
  FLowResolution = Value;
  if (Started && FScreenMode == smFullScreen)
    ApplyScreenMode();
}

void TNimbraDraw::SetUseMovie(bool Value) {
  FUseMovie = Value;
}

void TNimbraDraw::GameMouse(int &X, int &Y) {
  Display.GetMouse(X, Y);
  if (FScreenMode == smWindow)
    return;
  if (FLowResolution || FScreenZoom) {
    X /= 2;
    Y /= 2;
  } else {
    X -= 160;
    Y -= 120;
  }
}

void TNimbraDraw::SetGameMouse(int X, int Y) {
  if (FScreenMode == smFullScreen) {
    if (FLowResolution || FScreenZoom) {
      X *= 2;
      Y *= 2;
    } else {
      X += 160;
      Y += 120;
    }
  }
  Display.SetMouse(X, Y);
}

void TNimbraDraw::ResetTiming() {
  Base = Now();
  FramesCounted = 0;
}

int32_t TNimbraDraw::GetLag() {
  return LagAt(Now());
}

int32_t TNimbraDraw::LagAt(int64_t T) const {
  double Lag = (static_cast<double>(T - Base) - FramesCounted * Interval) / Interval;
  // Rounded to the nearest, halves to even (the default rounding mode).
  double R = std::nearbyint(Lag);
  return static_cast<int32_t>(std::clamp(R, -2147483648.0, 2147483647.0));
}

// On a display that allows it, the millisecond's sleep that opens the frame
// wait runs on into the wait for the slot, so a waiting game wakes once a
// frame. Taken only where the plain sleep would end with the schedule kept
// and the slot still ahead: the frame then goes on as after a sleep of
// exactly one millisecond whose messages (if any came) are handled next.
bool TNimbraDraw::SleepIntoSlot(int64_t &T0) {
  if (!Display.SleepsIntoFrameSlot())
    return false;
  const int64_t N0 = Now();
  const int64_t Woken = N0 + 1;
  const double Slot = static_cast<double>(Base) + FramesCounted * Interval;
  if (LagAt(Woken) > FMaxLag || Slot < static_cast<double>(Woken))
    return false;
  const int64_t Due = static_cast<int64_t>(std::floor(Slot)) + 1;
  Display.WaitFrameSlot(static_cast<uint32_t>(std::clamp<int64_t>(Due - N0, 1, 1000)));
  while (Now() < Woken)
    Time.SleepMs(1); // a message within the millisecond waits for its end
  T0 = Woken;
  return true;
}

void TNimbraDraw::WaitFrame() {
  for (;;) {
    int64_t T0 = 0;
    if (!SleepIntoSlot(T0)) {
      Time.SleepMs(1);
      if (GetLag() > FMaxLag)
        ResetTiming();
      T0 = Now();
    }
    for (;;) {
      DoEvents();
      double Slot = static_cast<double>(Base) + FramesCounted * Interval;
      int64_t N = Now();
      if (static_cast<double>(N) > Slot)
        break;
      // Mended: sleep until the slot or the next message instead of polling
      // the clock, so a waiting game uses almost no processor time.
      int64_t Due = static_cast<int64_t>(std::floor(Slot)) + 1;
      Display.WaitFrameSlot(static_cast<uint32_t>(std::clamp<int64_t>(Due - N, 1, 1000)));
    }
    ++FramesCounted;
    if (FramesCounted >= FFrameRate) {
      Base += 1000;
      FramesCounted = 0;
    }
    if (static_cast<double>(Now()) > static_cast<double>(T0) + 2 * Interval)
      ResetTiming();
    // Full screen is always a 16-bit display.
    int Depth = FScreenMode == smFullScreen ? 16 : Display.ColorDepth();
    if (Depth >= 16 && Display.IsActive()) {
      Display.FrameWaited();
      return;
    }
    // The game stands still until a message comes (window timers still run).
    while (!Display.WaitEvent(100))
      Display.RunWindowTimers();
    ResetTiming();
  }
}

void TNimbraDraw::DoEvents() {
  Display.RunWindowTimers();
  HostEvent E;
  while (Display.PollEvent(E)) {
    try {
      HandleEvent(E);
    } catch (const ENimbraDrawReset &) {
      throw;
    } catch (...) {
      // A failure inside a message handler goes to the exception handler
      // and the pump goes on, as the application's message loop does.
      HandleException(std::current_exception());
    }
  }
  if (FTerminated)
    throw ENimbraDrawAbort();
}

void TNimbraDraw::Reset() {
  throw ENimbraDrawReset();
}

void TNimbraDraw::HandleEvent(const HostEvent &E) {
  switch (E.Type) {
  case HostEvent::KeyDown:
    KeyDown(E.VirtualKey, E.Alt);
    break;
  case HostEvent::CloseRequest:
    CloseHook();
    break;
  case HostEvent::Deactivate:
    // A movie stands still, sound and picture, while another window is active.
    if (Movie)
      PauseMovie();
    UpdateCursor();
    break;
  case HostEvent::Activate:
  case HostEvent::MouseMove:
    UpdateCursor();
    break;
  case HostEvent::Paint:
    Paint();
    break;
  case HostEvent::None:
    break;
  }
}

void TNimbraDraw::KeyDown(int VirtualKey, bool Alt) {
  if (!FInMain)
    return;
  auto Toggle = [this] { SetScreenMode(FScreenMode == smFullScreen ? smWindow : smFullScreen); };
  if (VirtualKey == VK::F4 && !Alt)
    Toggle();
  if (VirtualKey == VK::Return && Alt)
    Toggle();
  if (VirtualKey == VK::F5)
    SetScreenZoom(!FScreenZoom);
  if (VirtualKey == VK::F12)
    Reset();
}

void TNimbraDraw::UpdateCursor() {
  Display.ShowCursor(!Display.IsActive());
}

void TNimbraDraw::Paint() {
  if (FScreenMode != smWindow || BoardReleased)
    return;
  if (Display.ColorDepth() < 16)
    Display.PaintNotice(SPressF4);
  else
    Present();
}

void TNimbraDraw::Present() {
  if (BoardReleased || !Started)
    return;
  if (FScreenMode == smWindow && Display.ColorDepth() <= 15)
    return;
  ScreenBoard.StretchTo(Display, Dest);
}

void TNimbraDraw::PlayMovie(const std::string &FileName, int32_t Left, int32_t Top, int32_t Width,
                            int32_t Height) {
  if (!FUseMovie || Movie)
    return;
  Platform &P = Platform::Current();
  if (!P.movies)
    throw EDirectShowError(SUnableToUseDirectShow, GeneralFailure);
  std::unique_ptr<MovieStream> Stream;
  std::optional<std::string> Real = P.files ? P.files->Resolve(FileName) : std::nullopt;
  MovieResult R = Real && P.files->FileExists(*Real) ? P.movies->Open(*Real, Stream) : MovieResult::NotFound;
  if (R == MovieResult::NotFound)
    throw EDirectShowError(DirectShowText("VFW_E_NOT_FOUND"), MovieNotFound);
  if (R == MovieResult::OutOfMemory)
    throw EOutOfMemory();
  // Mended: a movie that cannot be decoded plays nothing and the game goes on.
  if (R != MovieResult::Ok || !Stream)
    return;

  FMovieRect = HostRect{Left, Top, ClampToInt32(int64_t{Left} + Width), ClampToInt32(int64_t{Top} + Height)};
  Movie = Stream.get();
  MoviePaused = false;
  MoviePausedTotal = 0;
  MovieHasPicture = false;
  // At the end, also when an exception ends the movie (F12, a close request):
  // the movie stops, the board is shown again and the schedule restarts.
  struct Finish {
    TNimbraDraw &D;
    ~Finish() {
      D.Movie->Pause();
      D.Movie = nullptr;
      D.FMovieRect = HostRect{};
      D.MovieScreen.clear();
      D.MoviePicture.clear();
      D.Present();
      D.ResetTiming();
    }
  } Guard{*this};

  Stream->Run();
  const int64_t Start = Now();
  for (;;) {
    if (!Display.IsActive())
      PauseMovie();
    else if (MoviePaused)
      ResumeMovie();
    if (!MoviePaused) {
      int64_t T = Now() - Start - MoviePausedTotal;
      bool Changed = Stream->Advance(T);
      PresentMovie(Changed);
      if (Stream->Ended(T))
        break;
    }
    WaitFrame();
  }
}

void TNimbraDraw::PauseMovie() {
  if (!Movie || MoviePaused)
    return;
  Movie->Pause();
  MoviePaused = true;
  MoviePausedAt = Now();
}

void TNimbraDraw::ResumeMovie() {
  if (!Movie || !MoviePaused)
    return;
  MoviePausedTotal += Now() - MoviePausedAt;
  MoviePaused = false;
  Movie->Run();
}

void TNimbraDraw::PresentMovie(bool PictureChanged) {
  if (BoardReleased || !Started)
    return;
  if (FScreenMode == smWindow && Display.ColorDepth() <= 15)
    return;
  const int32_t W = ScreenBoard.Width(), H = ScreenBoard.Height();
  MovieScreen.assign(ScreenBoard.Bits(), ScreenBoard.Bits() + static_cast<size_t>(W) * static_cast<size_t>(H));
  int64_t MW = int64_t{FMovieRect.Right} - FMovieRect.Left, MH = int64_t{FMovieRect.Bottom} - FMovieRect.Top;
  if (MW > 0 && MH > 0 && MW <= LargestMovieSide && MH <= LargestMovieSide) {
    size_t Count = static_cast<size_t>(MW) * static_cast<size_t>(MH);
    if (PictureChanged || MoviePicture.size() != Count) {
      MoviePicture.resize(Count);
      MovieHasPicture = Movie->DrawPicture(MoviePicture.data(), static_cast<int>(MW), static_cast<int>(MH),
                                           static_cast<int>(MW));
    }
    int64_t X0 = std::max<int64_t>(FMovieRect.Left, 0), X1 = std::min<int64_t>(FMovieRect.Right, W);
    int64_t Y0 = std::max<int64_t>(FMovieRect.Top, 0), Y1 = std::min<int64_t>(FMovieRect.Bottom, H);
    if (MovieHasPicture && X0 < X1)
      for (int64_t Y = Y0; Y < Y1; ++Y) {
        const uint16_t *S = MoviePicture.data() + static_cast<size_t>(Y - FMovieRect.Top) * static_cast<size_t>(MW) +
                            static_cast<size_t>(X0 - FMovieRect.Left);
        std::copy(S, S + (X1 - X0), MovieScreen.data() + static_cast<size_t>(Y * W + X0));
      }
  }
  Display.Present(MovieScreen.data(), W, H, W, Dest);
}

void TNimbraDraw::CloseHook() {
  if (BoardReleased)
    return; // the second and later close requests do nothing
  if (OnCloseQuery && !OnCloseQuery())
    return;
  Display.SetScreenSaver(SavedScreenSaver);
  BoardReleased = true;
  // The form closes and the application is told to terminate.
  Display.Close();
  Terminate();
}

void TNimbraDraw::Idle() {
  if (FInMain)
    return;
  FInMain = true;
  struct Clear {
    bool &Flag;
    ~Clear() { Flag = false; }
  } Guard{FInMain};
  try {
    if (OnMain)
      OnMain();
    WaitFrame();
  } catch (const ENimbraDrawReset &) {
    // Back to the title: the next idle step enters the main loop afresh.
  }
}

void TNimbraDraw::HandleException(std::exception_ptr E) {
  std::string Text;
  try {
    std::rethrow_exception(E);
  } catch (const ENimbraDrawReset &) {
    throw ENimbraDrawReset();
  } catch (const ENimbraDrawAbort &) {
    return;
  } catch (const EAbort &) {
    return; // silent failures never reach the handler
  } catch (const std::bad_alloc &) {
    Text = EOutOfMemory().Message();
  } catch (const Exception &X) {
    Text = X.Message();
  } catch (const std::exception &X) {
    Text = X.what();
  } catch (...) {
    Text = SUnknownFailure;
  }
  if (FScreenMode == smFullScreen) {
    try {
      SetScreenMode(smWindow);
    } catch (...) {
      // The box matters more than the mode switch.
    }
  }
  Display.MessageBox(ApplicationTitle, Text, MessageIcon::Error);
  FEndedByError = true;
  Terminate();
}

void TNimbraDraw::Run() {
  while (!FTerminated) {
    try {
      DoEvents();
      Idle();
    } catch (const ENimbraDrawAbort &) {
    } catch (const ENimbraDrawReset &) {
    } catch (...) {
      try {
        HandleException(std::current_exception());
      } catch (const ENimbraDrawReset &) {
      }
    }
  }
}

} // namespace fbw
