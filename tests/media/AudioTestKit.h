// A headless platform for the audio tests: the MIDI output replaced by one
// that records each message as a log line ("MS B1 B2 ..."), the mixer's
// frames kept in memory for level measurements.
#pragma once
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AudioMedia.h"
#include "platform/MidiOut.h"
#include "platform/AudioDevice.h"
#include "platform/Mp3Stream.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw::test {

class RecordingMidi : public MidiOut {
public:
  explicit RecordingMidi(Clock& C) : Time(C) {}
  void SendShort(uint32_t M) override {
    uint8_t S = uint8_t(M);
    int N = (S >= 0xC0 && S <= 0xDF) ? 2 : 3;
    std::ostringstream O;
    O << Time.NowMs();
    for (int I = 0; I < N; ++I) O << ' ' << Hex((M >> (8 * I)) & 0xFF);
    Lines.push_back(O.str());
  }
  void SendSysEx(const uint8_t* D, size_t Size) override {
    std::ostringstream O;
    O << Time.NowMs();
    for (size_t I = 0; I < Size; ++I) O << ' ' << Hex(D[I]);
    Lines.push_back(O.str());
  }
  void Reset() override { Lines.push_back(std::to_string(Time.NowMs()) + " RESET"); }
  static std::string Hex(unsigned V) {
    const char* D = "0123456789ABCDEF";
    return {D[(V >> 4) & 15], D[V & 15]};
  }
  // Lines logged at exactly Ms.
  std::vector<std::string> At(uint64_t Ms) const {
    std::vector<std::string> R;
    std::string P = std::to_string(Ms) + " ";
    for (auto& L : Lines)
      if (L.rfind(P, 0) == 0) R.push_back(L.substr(P.size()));
    return R;
  }
  // Lines whose bytes start with Prefix (e.g. "B0 07"), with their times.
  std::vector<std::string> Matching(const std::string& Prefix) const {
    std::vector<std::string> R;
    for (auto& L : Lines) {
      auto Sp = L.find(' ');
      if (L.compare(Sp + 1, Prefix.size(), Prefix) == 0) R.push_back(L);
    }
    return R;
  }
  std::vector<std::string> Lines;

private:
  Clock& Time;
};

class AudioTest : public ::testing::Test {
protected:
  AudioTest() {
    auto M = std::make_unique<RecordingMidi>(Env.Clock());
    Midi = M.get();
    Env.Services().midi = std::move(M);
    Env.Services().audio.get();
    HeadlessAudio()->Capture = &Frames;
  }
  HeadlessAudioDevice* HeadlessAudio() { return static_cast<HeadlessAudioDevice*>(Env.Services().audio.get()); }
  // Runs the virtual clock on by Ms and mixes up to then.
  void Run(uint64_t Ms) {
    Env.Clock().AdvanceTo(Env.Clock().NowMs() + Ms);
    Env.Services().audio->Sync();
  }
  uint64_t Now() { return Env.Clock().NowMs(); }
  // The frame index at a virtual time.
  static size_t FrameAt(uint64_t Ms) { return size_t(Ms * 44100 / 1000); }
  std::string Game(const std::string& Name, const std::string& Bytes) { return Env.WriteGameFile(Name, Bytes); }

  ScopedHeadlessPlatform Env;
  RecordingMidi* Midi = nullptr;
  std::vector<int16_t> Frames;
};

} // namespace fbw::test
