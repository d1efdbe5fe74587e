// The set of platform services a program was started with. The mains build
// one (real or headless) and install it before any game code runs; game
// code reaches the services only through Platform::Current().
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fbw {

class Clock;
class Timers;
class Host;
class KeyState;
class Settings;
class Folders;
class Files;
class AudioDevice;
class MidiOut;
class Mp3Factory;
class MovieFactory;
class GlyphRaster;
class Clipboard;

struct Platform {
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Timers> timers;
  std::unique_ptr<Host> host;
  std::unique_ptr<KeyState> keys;
  std::unique_ptr<Settings> settings;
  std::unique_ptr<Folders> folders;
  std::unique_ptr<Files> files;
  std::unique_ptr<AudioDevice> audio;   // null: no sound device
  std::unique_ptr<MidiOut> midi;        // null: no MIDI output
  std::unique_ptr<Mp3Factory> mp3;      // null: no MP3 decoder
  std::unique_ptr<MovieFactory> movies; // null: no movie decoder
  std::unique_ptr<GlyphRaster> glyphs;  // null: no font
  std::unique_ptr<Clipboard> clipboard; // null: no clipboard
  std::string programPath;              // absolute path the program was started by
  std::vector<std::string> args;        // command-line words after the program name
  uint32_t randomSeed = 1;              // the seed of the game's random generator

  Platform();
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  static Platform& Current();
  static void Install(Platform* P);
};

} // namespace fbw
