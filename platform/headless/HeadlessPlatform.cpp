// Assembles the headless platform: virtual clock and timers, the recording
// host, scripted keys, and the shared POSIX services over the given home.
#include "platform/headless/HeadlessPlatform.h"

#include "platform/FfmpegMovie.h"
#include "platform/FluidMidiOut.h"
#include "platform/FreeTypeGlyphRaster.h"
#include "platform/Mpg123Stream.h"
#include "platform/PosixServices.h"
#include "platform/Settings.h"

namespace fbw {

HeadlessRun CreateHeadlessPlatform(const HeadlessConfig &Config) {
  HeadlessRun R;
  R.Services = std::make_unique<Platform>();
  Platform &P = *R.Services;
  auto Clock = std::make_unique<HeadlessClock>(Config.StartMs);
  auto Timers = std::make_unique<HeadlessTimers>(*Clock);
  auto Keys = std::make_unique<HeadlessKeys>();
  auto Host = std::make_unique<HeadlessHost>(*Clock, *Keys);
  R.Clock = Clock.get();
  R.Timers = Timers.get();
  R.Keys = Keys.get();
  R.Host = Host.get();
  Host->Services = &P;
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
  // Sound: mixed in virtual time; MIDI is logged, and synthesized only when the mix is written.
  auto Audio = std::make_unique<HeadlessAudioDevice>(*R.Clock, Config.AudioOut);
  std::unique_ptr<MidiOut> Synth;
  if (!Config.AudioOut.empty())
    Synth = CreateConfiguredMidiOut(*Audio, P.settings.get());
  auto Midi = std::make_unique<HeadlessMidiOut>(*R.Clock, Config.MidiLog, Audio.get(), std::move(Synth));
  R.Midi = Midi.get();
  P.midi = std::move(Midi);
  P.mp3 = CreateMpg123Factory(*Audio);
  P.movies = CreateFfmpegMovieFactory(Audio.get());
  R.Audio = Audio.get();
  P.audio = std::move(Audio);
  P.glyphs = CreateFreeTypeGlyphRaster();
  auto Board = std::make_unique<HeadlessClipboard>();
  R.Clipboard = Board.get();
  P.clipboard = std::move(Board);
  P.programPath = Config.ProgramPath;
  P.args = Config.Args;
  return R;
}

} // namespace fbw
