// TNimbraDraw: the display component. It shows the 320 x 240 screen board
// in a window (once or twice its size) or on the whole screen, keeps the
// frame schedule, drives the game by calling OnMain from the application's
// idle step, handles window messages while it waits for the next frame
// (F4 and Alt+Enter switch the screen mode, F5 the zoom, F12 returns to the
// title), and is the application's last-resort exception handler. It also
// stands for the application object: its message loop runs until the
// application is told to terminate.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "media/Exceptions.h"
#include "media/NimbraBoard.h"
#include "platform/Host.h"

namespace fbw {

class Clock;
class KeyState;
class MovieStream;

// A movie could not be played: "DirectShow Error\r(NAME)" with the name of
// the result, or "Unable to use DirectShow" when there is no movie decoder.
class EDirectShowError : public Exception {
public:
  EDirectShowError(const std::string &Message, int32_t AResult) : Exception(Message), Result(AResult) {}
  int32_t Result;
};

enum TScreenMode { smWindow, smFullScreen };

class TNimbraDraw {
public:
  TNimbraDraw();
  ~TNimbraDraw();
  TNimbraDraw(const TNimbraDraw &) = delete;
  TNimbraDraw &operator=(const TNimbraDraw &) = delete;

  // Builds the display (window, screen saver off, the screen mode); once,
  // after the properties are set. An Exception when no display exists.
  void Start();
  // Waits for the next frame slot, handling window messages meanwhile.
  void WaitFrame();
  // Frames the clock is behind the schedule.
  int32_t GetLag();
  // Shows the screen board.
  void Present();
  // Paints the window as a repaint does: the board, or the notice on a
  // display that cannot show it; nothing in full screen.
  void Repaint() { Paint(); }
  // Restarts the schedule now.
  void ResetTiming();
  // Handles pending window messages; ENimbraDrawAbort once the application
  // has been told to terminate.
  void DoEvents();
  // Back to the title: raises ENimbraDrawReset.
  [[noreturn]] void Reset();
  // Plays a movie file in the rectangle Left, Top, Width x Height of the
  // game screen and returns when it has ended (window messages are handled
  // meanwhile, so F12 and a close request end it by their exceptions).
  // Nothing without UseMovie; EDirectShowError when the file is missing.
  void PlayMovie(const std::string &FileName, int32_t Left, int32_t Top, int32_t Width, int32_t Height);
  bool MoviePlaying() const { return Movie != nullptr; }
  // Where the playing movie is shown, in game-screen pixels; all 0 when none plays.
  const HostRect &MovieRect() const { return FMovieRect; }

  // The screen board; after the close hook released it, drawing on it is
  // harmless and presenting does nothing.
  TNimbraBoard &Board() { return ScreenBoard; }
  bool HasBoard() const { return !BoardReleased; }

  int32_t FrameRate() const { return FFrameRate; }
  int32_t MaxLag() const { return FMaxLag; }
  TScreenMode ScreenMode() const { return FScreenMode; }
  bool ScreenZoom() const { return FScreenZoom; }
  bool LowResolution() const { return FLowResolution; }
  bool UseMovie() const { return FUseMovie; }
  void SetFrameRate(int32_t Value);
  void SetMaxLag(int32_t Value);
  void SetScreenMode(TScreenMode Value);
  void SetScreenZoom(bool Value);
  void SetLowResolution(bool Value);
  void SetUseMovie(bool Value);
  // Where the board is stretched to: client pixels in a window, the virtual
  // 640 x 480 screen in full screen.
  const HostRect &Destination() const { return Dest; }

  // The main loop; called from the idle step, again whenever it returned.
  std::function<void()> OnMain;
  std::function<void()> OnModeChange;
  // The form's close query, asked first by the close hook; false refuses.
  std::function<bool()> OnCloseQuery;

  // The application: its title (the caption of the error box), the idle
  // step, the exception handler, termination and the message loop.
  std::string ApplicationTitle;
  void Idle();
  void HandleException(std::exception_ptr E);
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  // Runs the message loop until the application terminates.
  void Run();
  // Closes the form as its close box does: the close query first, then the
  // screen saver setting back, the board released, the application told to
  // terminate. The second and later calls do nothing.
  void CloseForm() { CloseHook(); }
  // True once a failure ended the program through the error box.
  bool EndedByError() const { return FEndedByError; }
  bool InMain() const { return FInMain; }

  // Milliseconds since the component was created (64-bit: never wraps).
  int64_t Now();

private:
  // The lag as GetLag would read it at time T.
  int32_t LagAt(int64_t T) const;
  bool SleepIntoSlot(int64_t &T0);
  void ApplyScreenMode();
  void SizeWindow();
  void SetFullScreenDestination();
  void HandleEvent(const HostEvent &E);
  void KeyDown(int VirtualKey, bool Alt);
  void CloseHook();
  void UpdateCursor();
  void Paint();
  void GameMouse(int &X, int &Y);
  void SetGameMouse(int X, int Y);
  void PauseMovie();
  void ResumeMovie();
  void PresentMovie(bool PictureChanged);

  // The movie being played and its clock.
  MovieStream *Movie = nullptr;
  HostRect FMovieRect;
  bool MoviePaused = false, MovieHasPicture = false;
  int64_t MoviePausedAt = 0, MoviePausedTotal = 0;
  std::vector<uint16_t> MovieScreen;  // the board with the movie's picture over it
  std::vector<uint16_t> MoviePicture; // the picture at the rectangle's size

  Host &Display;
  Clock &Time;
  TNimbraBoard ScreenBoard;
  bool BoardReleased = false;
  bool Started = false;
  TScreenMode FScreenMode = smFullScreen;
  bool FScreenZoom = false;
  bool FLowResolution = true;
  bool FUseMovie = true;
  HostRect Dest;
  bool FInMain = false;
  bool SavedScreenSaver = true;
  bool FTerminated = false;
  bool FEndedByError = false;
  int64_t CreationTime = 0;
  int64_t Base = 0;
  int32_t FramesCounted = 0;
  double Interval = 50.0;
  int32_t FFrameRate = 20;
  int32_t FMaxLag = 4;
};

} // namespace fbw
