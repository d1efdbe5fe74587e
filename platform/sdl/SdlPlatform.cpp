// Assembles the real platform. The program path is the path the program
// was started by when it holds a slash (made absolute, links kept, so a
// link to FBW_RT placed in a game folder plays that game), otherwise the
// executable's own path.
#include "platform/sdl/SdlPlatform.h"

#include <unistd.h>

#include <cstdio>

#include "platform/FfmpegMovie.h"
#include "platform/Diagnostics.h"
#include "platform/FreeTypeGlyphRaster.h"
#include "platform/Platform.h"
#include "platform/PosixServices.h"
#include "platform/Settings.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlServices.h"
#include "platform/sdl/SdlSignals.h"

namespace fbw {

namespace {

std::string ProgramPath(const char *Argv0) {
  std::string A = Argv0 ? Argv0 : "";
  if (A.find('/') != std::string::npos)
    return AbsolutePath(A);
  char Buf[4096];
  ssize_t N = ::readlink("/proc/self/exe", Buf, sizeof Buf - 1);
  if (N <= 0)
    return AbsolutePath(A.empty() ? "FBW_RT" : A);
  return std::string(Buf, static_cast<size_t>(N));
}

} // namespace

int RunSdl(int Argc, char **Argv, const std::function<int()> &Entry) {
  SdlSignals Signals;
  SetDiagnosticSink([](const char *Line) { SDL_Log("%s", Line); });
  auto P = std::make_unique<Platform>();
  P->programPath = ProgramPath(Argc > 0 ? Argv[0] : nullptr);
  for (int I = 1; I < Argc; ++I)
    P->args.push_back(Argv[I]);
  std::string Home = UserHomeFromEnvironment();
  std::string ConfigHome = ConfigHomeFromEnvironment(Home);
  auto Clock = std::make_unique<SdlClock>();
  auto Timers = std::make_unique<SdlTimers>(*Clock);
  auto Keys = std::make_unique<SdlKeys>();
  auto Host = std::make_unique<SdlHost>(*Keys, *Timers);
  Host->Services = P.get();
  P->host = std::move(Host);
  P->keys = std::move(Keys);
  P->timers = std::move(Timers);
  P->clock = std::move(Clock);
  P->files = CreatePosixFiles();
  P->settings = CreateFileSettings(ConfigHome);
  P->folders = CreateXdgFolders(Home, ConfigHome);
  P->glyphs = CreateFreeTypeGlyphRaster();
  P->clipboard = std::make_unique<SdlClipboard>();
  // Sound device, MIDI synthesizer and MP3 streams; all null without a sound device.
  AttachSdlSound(*P);
  // Movies play silent without a sound device.
  P->movies = CreateFfmpegMovieFactory(P->audio.get());
  // Seeded from the wall clock: every run plays differently.
  P->randomSeed = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count()) ^
                  static_cast<uint32_t>(::getpid());
  Platform::Install(P.get());
  int Status = 1;
  try {
    Status = Entry();
  } catch (const std::exception &E) {
    std::fprintf(stderr, "FBW_RT: %s\n", E.what());
  } catch (...) {
    std::fprintf(stderr, "FBW_RT: unexpected failure\n");
  }
  Platform::Install(nullptr);
  P.reset();
  SDL_Quit();
  return Status;
}

} // namespace fbw
