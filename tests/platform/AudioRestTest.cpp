// The audio device's rest: the mixer tells when a block was silence that
// stays silence until something wakes it, the buffers at the silent volume
// move on by the time rested as if it had been rendered, and the real
// device's thread stops mixing while it rests and mixes again when a
// buffer plays or a source wakes it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace fbw {
namespace {

// A source that adds nothing and says whether it rests; counts its calls.
class Probe : public MixSource {
public:
  void Mix(float*, uint32_t) override { ++Calls; }
  bool Resting() override { return Rests; }
  std::atomic<bool> Rests{true};
  std::atomic<int> Calls{0};
};

std::unique_ptr<SoundBuffer> Buffer(AudioDevice& D, uint32_t Frames) {
  std::vector<uint8_t> Data(Frames);
  for (size_t I = 0; I < Data.size(); ++I) Data[I] = uint8_t(60 + I % 100);
  std::unique_ptr<SoundBuffer> B;
  EXPECT_EQ(D.CreateBuffer(PcmFormat{1, 22050, 22050, 1, 8}, Data.data(), Data.size(), B), AudioResult::Ok);
  return B;
}

TEST(AudioRest, ABlockIsQuietOnlyWhenNothingButSilentLoopsPlaysAndEverySourceRests) {
  struct Case {
    const char* What;
    bool Loop;
    int32_t Volume;
    bool SourceRests;
    bool Quiet;
  } Cases[] = {
      {"a silent loop, a resting source", true, VolumeSilent, true, true},
      {"a silent one-shot", false, VolumeSilent, true, false},
      {"an audible loop", true, -500, true, false},
      {"a source at work", true, VolumeSilent, false, false},
  };
  for (const Case& C : Cases) {
    HeadlessClock Clock(0);
    HeadlessAudioDevice D(Clock, "");
    Probe P;
    P.Rests = C.SourceRests;
    D.AddSource(&P);
    auto B = Buffer(D, 20000);
    B->SetVolume(C.Volume);
    B->Play(C.Loop);
    std::vector<int16_t> Out(2 * 512);
    D.Render(Out.data(), 512);
    EXPECT_EQ(D.LastBlockQuiet(), C.Quiet) << C.What;
    D.RemoveSource(&P);
  }
}

TEST(AudioRest, SkippedSilenceMovesSilentLoopsAsRenderingDoesAndLeavesAudibleOnesWhereTheyAre) {
  HeadlessClock Clock(0);
  HeadlessAudioDevice D(Clock, "");
  auto Rendered = Buffer(D, 3001), Skipped = Buffer(D, 3001), Loud = Buffer(D, 3001);
  for (auto* B : {Rendered.get(), Skipped.get()}) {
    B->SetVolume(VolumeSilent);
    B->Play(true);
  }
  std::vector<int16_t> Out(2 * 700);
  for (uint64_t Frames : {1u, 699u, 700u, 12345u, 44100u}) {
    Skipped->Stop();
    uint32_t Left = uint32_t(Frames);
    while (Left > 0) {
      const uint32_t N = std::min<uint32_t>(Left, 700);
      D.Render(Out.data(), N);
      Left -= N;
    }
    Skipped->Play(true);
    Rendered->Stop();
    Loud->SetPosition(100);
    Loud->Play(true);
    D.SkipSilence(Frames);
    EXPECT_EQ(Skipped->Position(), Rendered->Position()) << Frames << " frames";
    EXPECT_EQ(Loud->Position(), 100u) << Frames << " frames";
    Loud->Stop();
    Rendered->Play(true);
  }
}

// The real device on SDL's dummy driver, which pulls a block every few
// milliseconds like a sound card.
TEST(AudioRest, TheRealDeviceRestsWhileAllIsSilentAndMixesAgainWhenWoken) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto D = OpenSdlAudioDevice();
  if (!D) GTEST_SKIP() << "no SDL audio";
  Probe P;
  P.Rests = false;
  D->AddSource(&P);
  auto Silent = Buffer(*D, 22050);
  Silent->SetVolume(VolumeSilent);
  Silent->Play(true);
  auto Calls = [&] { return P.Calls.load(); };
  auto WaitFor = [&](int Calls0, int More) {
    for (int I = 0; I < 200 && P.Calls.load() < Calls0 + More; ++I)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return P.Calls.load() >= Calls0 + More;
  };
  // A source at work keeps it mixing.
  ASSERT_TRUE(WaitFor(Calls(), 3));
  // Resting: at most the block under way is mixed, then nothing.
  P.Rests = true;
  auto Settle = [&] {
    for (int I = 0, Last = -1; I < 100 && Calls() != Last; ++I) {
      Last = Calls();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Calls();
  };
  const int Rested = Settle();
  const auto T0 = std::chrono::steady_clock::now();
  const uint32_t At = Silent->Position();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const uint32_t Now = Silent->Position();
  const auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - T0).count();
  EXPECT_EQ(Calls(), Rested);
  // The silent loop has moved on by the time rested (22050 bytes a second;
  // one second loops once), within a block of the clock.
  const int64_t Moved = (int64_t(Now) + 22050 * 4 - At) % 22050, Want = Ms * 22050 / 1000;
  EXPECT_GE(Moved, Want - 300 - 22) << Ms << " ms";
  EXPECT_LE(Moved, Want + 300) << Ms << " ms";
  // A buffer that plays wakes it.
  auto Loud = Buffer(*D, 22050);
  Loud->Play(false);
  EXPECT_TRUE(WaitFor(Rested, 3));
  Loud->Stop();
  // Everything silent again, then a source's wake.
  const int Again = Settle();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Calls(), Again);
  P.Rests = false;
  D->Wake();
  EXPECT_TRUE(WaitFor(Again, 3));
  D->RemoveSource(&P);
}

} // namespace
} // namespace fbw
