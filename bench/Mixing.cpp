// The mixer's cost for real-time playback at 44100 Hz: 16 playing sounds
// (resampled, each its own rate), MIDI rendered by FluidSynth and MP3 music
// decoded by mpg123, mixed in 512-frame blocks. The "core_%" counter is the
// share of one core that real-time playback of that mix takes.
//
// The latency benchmark opens the real SDL audio device with a given block
// size and measures from a sound's play call to the block that carries its
// first sample; "latency_ms" adds the block's own play-out time, which is
// when that sample is heard.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/FluidMidiOut.h"
#include "platform/Mixer.h"
#include "platform/Mpg123Stream.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace fbw {
namespace {

constexpr uint32_t Block = 512;

std::vector<uint8_t> Sine16(double F, uint32_t Rate, uint32_t Frames) {
  std::vector<uint8_t> D(Frames * 2);
  for (uint32_t I = 0; I < Frames; ++I) {
    int16_t V = int16_t(8000 * std::sin(2 * M_PI * F * I / Rate));
    D[2 * I] = uint8_t(V);
    D[2 * I + 1] = uint8_t(uint16_t(V) >> 8);
  }
  return D;
}

std::vector<uint8_t> SilentMp3(int Frames) {
  std::vector<uint8_t> F;
  for (int I = 0; I < Frames; ++I) {
    std::vector<uint8_t> Fr(417, 0);
    Fr[0] = 0xFF, Fr[1] = 0xFB, Fr[2] = 0x90, Fr[3] = 0xC0;
    F.insert(F.end(), Fr.begin(), Fr.end());
  }
  return F;
}

struct Scene {
  Mixer Mix;
  std::vector<std::unique_ptr<SoundBuffer>> Sounds;
  std::unique_ptr<MidiOut> Midi;
  std::unique_ptr<Mp3Factory> Mp3;
  std::unique_ptr<Mp3Stream> Music;

  Scene(int SoundCount, bool WithMidi, bool WithMp3) {
    for (int I = 0; I < SoundCount; ++I) {
      uint32_t Rate = I % 2 ? 22050 : 44100;
      auto D = Sine16(200 + 50 * I, Rate, Rate);
      std::unique_ptr<SoundBuffer> B;
      Mix.CreateBuffer(PcmFormat{1, Rate, Rate * 2, 2, 16}, D.data(), D.size(), B);
      B->SetFrequency(Rate + 1000 * uint32_t(I)); // every voice resampled
      B->SetPan(-3000 + 400 * I);
      B->SetVolume(-500);
      B->Play(true);
      Sounds.push_back(std::move(B));
    }
    if (WithMidi) {
      Midi = CreateFluidMidiOut(Mix, DefaultSoundFont);
      if (Midi)
        for (int C = 0; C < 8; ++C) {
          Midi->SendShort(uint32_t(0xC0 + C) | uint32_t(C * 8) << 8);
          for (int N = 0; N < 3; ++N) Midi->SendShort(uint32_t(0x90 + C) | uint32_t(48 + 4 * N + C) << 8 | 100u << 16);
        }
    }
    if (WithMp3) {
      Mp3 = CreateMpg123Factory(Mix);
      if (Mp3 && Mp3->Open(SilentMp3(4000), Music) == Mp3Result::Ok) Music->Run();
    }
  }
};

void Report(benchmark::State& State) {
  // Seconds of sound mixed per second of work, as the share of one core.
  double Audio = double(State.iterations()) * Block / 44100.0;
  State.counters["core_%"] =
      benchmark::Counter(Audio / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Mix(benchmark::State& State) {
  Scene S(int(State.range(0)), State.range(1) != 0, State.range(2) != 0);
  if (State.range(1) && !S.Midi) State.SkipWithError("no soundfont");
  std::vector<int16_t> Out(Block * 2);
  for (auto _ : State) {
    S.Mix.Render(Out.data(), Block);
    benchmark::DoNotOptimize(Out.data());
  }
  Report(State);
}
BENCHMARK(BM_Mix)
    ->ArgNames({"sounds", "midi", "mp3"})
    ->Args({16, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({16, 1, 1})
    ->UseRealTime();

// Notes the moment the mix first carries a sound: it runs after every voice
// has been mixed into the block.
class Probe : public MixSource {
public:
  void Mix(float* Out, uint32_t Frames) override {
    if (Seen.load() || !Armed.load()) return;
    for (uint32_t I = 0; I < Frames; ++I)
      if (Out[2 * I] != 0.0f) {
        At = std::chrono::steady_clock::now();
        Seen.store(true);
        return;
      }
  }
  std::atomic<bool> Armed{false}, Seen{false};
  std::chrono::steady_clock::time_point At;
};

void BM_PlayToFirstSample(benchmark::State& State) {
  const uint32_t Frames = uint32_t(State.range(0));
  auto Dev = OpenSdlAudioDevice(Frames);
  if (!Dev) {
    setenv("SDL_AUDIODRIVER", "dummy", 1); // no sound card here: the timing-true dummy device
    Dev = OpenSdlAudioDevice(Frames);
  }
  if (!Dev) {
    State.SkipWithError("no audio device");
    return;
  }
  Probe P;
  Dev->AddSource(&P);
  auto D = Sine16(441, 44100, 4410);
  std::unique_ptr<SoundBuffer> B;
  Dev->CreateBuffer(PcmFormat{1, 44100, 88200, 2, 16}, D.data() + 2, D.size() - 2, B);
  double Total = 0;
  for (auto _ : State) {
    B->Stop();
    B->SetPosition(0);
    P.Seen = false;
    P.Armed = true;
    auto T0 = std::chrono::steady_clock::now();
    B->Play(false);
    while (!P.Seen.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    P.Armed = false;
    Total += std::chrono::duration<double, std::milli>(P.At - T0).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(7)); // start the next one anywhere in a block
  }
  Dev->RemoveSource(&P);
  double Wait = Total / double(State.iterations());
  State.counters["wait_ms"] = Wait;
  State.counters["latency_ms"] = Wait + 1000.0 * Frames / 44100.0;
}
BENCHMARK(BM_PlayToFirstSample)->ArgName("frames")->Arg(256)->Arg(512)->Arg(1024)->Arg(2048)->Iterations(40)
    ->UseRealTime();

} // namespace
} // namespace fbw
