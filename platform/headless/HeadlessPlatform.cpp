// Assembles the headless platform: virtual clock and timers, the recording
// host, scripted keys, and the shared POSIX services over the given home.
#include "platform/headless/HeadlessPlatform.h"

#include "platform/PosixServices.h"

namespace fbw {

HeadlessRun CreateHeadlessPlatform(const HeadlessConfig& Config) {
  HeadlessRun R;
  R.Services = std::make_unique<Platform>();
  Platform& P = *R.Services;
  auto Clock = std::make_unique<HeadlessClock>(Config.StartMs);
  auto Timers = std::make_unique<HeadlessTimers>(*Clock);
  auto Keys = std::make_unique<HeadlessKeys>();
  auto Host = std::make_unique<HeadlessHost>(*Clock, *Keys);
  R.Clock = Clock.get();
  R.Timers = Timers.get();
  R.Keys = Keys.get();
  R.Host = Host.get();
  P.clock = std::move(Clock);
  P.timers = std::move(Timers);
  P.keys = std::move(Keys);
  P.host = std::move(Host);
  std::string Home = AbsolutePath(Config.Home.empty() ? UserHomeFromEnvironment() : Config.Home);
  // The harness's home stands for the whole user: its settings live in it.
  std::string ConfigHome = Home + "/.config";
  P.files = CreatePosixFiles();
  P.settings = CreateFileSettings(ConfigHome);
  P.folders = CreateXdgFolders(Home, ConfigHome);
  P.programPath = Config.ProgramPath;
  P.args = Config.Args;
  return R;
}

} // namespace fbw
