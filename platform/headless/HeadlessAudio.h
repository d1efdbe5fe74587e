// The headless sound services: a mixer pulled by the virtual clock (it mixes
// up to the present whenever anyone touches it, and at its end), which can
// write everything it plays to a WAV file, and a MIDI output that logs every
// message with its virtual millisecond and can pass it on to a synthesizer.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Mixer.h"
#include "platform/MidiOut.h"

namespace fbw {

class HeadlessAudioDevice final : public Mixer {
public:
  // WavPath empty: the mix is made (cursors move in virtual time) and dropped.
  HeadlessAudioDevice(Clock& C, const std::string& WavPath);
  ~HeadlessAudioDevice() override;
  void Sync() override;
  // False when the WAV file could not be created.
  bool Good() const { return WavPath.empty() || File != nullptr; }
  // When set, every mixed frame is also appended here (tests measure it).
  std::vector<int16_t>* Capture = nullptr;

private:
  void FinishFile();
  Clock& Time;
  std::string WavPath;
  std::FILE* File = nullptr;
  uint64_t DataBytes = 0;
  bool Syncing = false;
  uint64_t Start = 0; // frames owed before the device existed
  int16_t Block[2 * 1024];
};

class HeadlessMidiOut final : public MidiOut {
public:
  // LogPath empty: no log. Device (may be null) is brought up to the present
  // before each message; Synth (may be null) plays the messages.
  HeadlessMidiOut(Clock& C, const std::string& LogPath, AudioDevice* Device, std::unique_ptr<MidiOut> Synth);
  ~HeadlessMidiOut() override;
  void SendShort(uint32_t Message) override;
  void SendSysEx(const uint8_t* Data, size_t Size) override;
  void Reset() override;
  bool Good() const { return LogPath.empty() || Log != nullptr; }

private:
  Clock& Time;
  std::string LogPath;
  std::FILE* Log = nullptr;
  AudioDevice* Device;
  std::unique_ptr<MidiOut> Synth;
};

} // namespace fbw
