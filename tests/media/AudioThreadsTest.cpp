// The players with real threads: the MIDI timer on a thread of its own and
// the mixer pulled by another, while the game thread changes settings,
// replays, reloads and frees. Run under ThreadSanitizer this shows that
// everything shared is under the players' and the mixer's locks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "AudioMedia.h"
#include "media/MidiPlay.h"
#include "media/WavePlayer.h"
#include "platform/Clock.h"
#include "platform/Mixer.h"
#include "platform/MidiOut.h"
#include "platform/Platform.h"
#include "platform/Timers.h"

namespace fbw::test {
namespace {

// Monotonic time with an arbitrary start, so only differences between two readings mean anything.
class SteadyClock : public Clock {
public:
  uint64_t NowMs() override {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  void SleepMs(uint32_t Ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(Ms)); }
};

// Periodic timers on threads; window timers are run by the test's own pump.
class ThreadTimers : public Timers {
public:
  // Every thread is joined before the map goes, since destroying a joinable std::thread ends the
  // process.
  ~ThreadTimers() override {
    for (auto& [Id, T] : Threads) Stop(*T);
  }
  // The first call comes at once, later ones after PeriodMs plus the callback's own running time.
  // The thread keeps a raw Entry pointer, which stays valid when the unique_ptr moves into the map
  // because the Entry itself does not move.
  int StartPeriodic(uint32_t PeriodMs, Callback Fn) override {
    auto T = std::make_unique<Entry>();
    T->Thread = std::thread([E = T.get(), PeriodMs, Fn] {
      while (!E->Quit.load()) {
        Fn();
        std::this_thread::sleep_for(std::chrono::milliseconds(PeriodMs));
      }
    });
    Threads[++Next] = std::move(T);
    return Next;
  }
  // Joins before erasing, so Fn is no longer running when this returns. The caller must therefore
  // not hold a lock that Fn waits for, nor call this from Fn itself. An unknown id is ignored.
  void StopPeriodic(int Id) override {
    auto It = Threads.find(Id);
    if (It == Threads.end()) return;
    Stop(*It->second);
    Threads.erase(It);
  }
  // The period is ignored: the callback runs once in each Pump, on the thread that calls it.
  int StartWindowTimer(uint32_t, Callback Fn) override {
    Window[++Next] = std::move(Fn);
    return Next;
  }
  void StopWindowTimer(int Id) override { Window.erase(Id); }
  void Pump() {
    for (auto& [Id, Fn] : Window) Fn();
  }

private:
  struct Entry {
    std::thread Thread;
    // Atomic because the stopping thread writes it while the timer thread polls it.
    std::atomic<bool> Quit{false};
  };
  static void Stop(Entry& E) {
    E.Quit = true;
    if (E.Thread.joinable()) E.Thread.join();
  }
  std::map<int, std::unique_ptr<Entry>> Threads;
  std::map<int, Callback> Window;
  // Shared by both maps, so ids never coincide between them; the first one given is 1.
  int Next = 0;
};

// The counters are atomic since messages can arrive from the timer thread as well as from the
// test's own.
class CountingMidi : public MidiOut {
public:
  void SendShort(uint32_t) override { ++Shorts; }
  void SendSysEx(const uint8_t*, size_t) override { ++SysEx; }
  void Reset() override {}
  std::atomic<int> Shorts{0}, SysEx{0};
};

TEST(AudioThreads, PlayersSurviveAGameThreadThatNeverWaits) {
  Platform P;
  P.clock = std::make_unique<SteadyClock>();
  // The plain references taken here and below stay usable after ownership passes to P, as moving a
  // unique_ptr leaves its object in place.
  auto T = std::make_unique<ThreadTimers>();
  ThreadTimers& Tm = *T;
  P.timers = std::move(T);
  auto M = std::make_unique<CountingMidi>();
  CountingMidi& Midi = *M;
  P.midi = std::move(M);
  auto Mx = std::make_unique<Mixer>();
  Mixer& Mix = *Mx;
  P.audio = std::move(Mx);
  Platform::Install(&P);

  std::atomic<bool> Quit{false};
  // Asks for 256 stereo frames about every half millisecond, far faster than playback at 44100 Hz,
  // where they last 5.8 ms.
  std::thread Puller([&] {
    std::vector<int16_t> Out(2 * 256);
    while (!Quit.load()) {
      Mix.Render(Out.data(), 256);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  {
    // Six ticks in all, with a system exclusive message and a tempo change to 4096 microseconds a
    // quarter note, so the song's end is reached many times within the run.
    auto Song = MakeMidi(0, 24, {MidiTrack({{0, {0x90, 60, 100}}, {0, {0xF0, 0x03, 0x41, 0x10, 0xF7}},
                                            {2, {0xB0, 7, 90}}, {2, {0xFF, 0x51, 3, 0, 0x10, 0}},
                                            {2, {0x80, 60, 0}}})});
    std::vector<uint8_t> SongBytes(Song.begin(), Song.end());
    auto Sound = MakePcmWav(1, 22050, 16, Sine(441, 22050, 8000, 2205));
    std::vector<uint8_t> SoundBytes(Sound.begin(), Sound.end());
    // Both players end with this block, while the mixer thread still renders and the platform is
    // still installed, so their teardown runs against live threads too.
    TMidiPlayer Player;
    TWavePlayer Wave;
    Wave.SetSlotCount(4);
    Player.LoadFromBytes(SongBytes, "a.mid");
    Player.Play();
    auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    // The intervals 7, 11, 97 and 389 share no factor, so the calls meet in shifting combinations:
    // both fades fall in one round only every 77 rounds.
    for (int I = 0; std::chrono::steady_clock::now() < End; ++I) {
      Player.SetVolume(I % 101);
      Player.SetBalance(I % 100);
      Player.SetTempo(50 + I % 400);
      if (I % 7 == 0) Player.FadeOut(100);
      if (I % 11 == 0) Player.FadeIn(50);
      if (I % 97 == 0) Player.Play();
      if (I % 389 == 0) Player.LoadFromBytes(SongBytes, "a.mid");
      if (I % 389 == 1) Player.Play();
      TWaveBuffer* S = Wave.Slot(I % 4);
      // 53 mod 4 is 1, so successive loads go to slots 0, 1, 2, 3 in turn. Until round 53 slot 1
      // is played with nothing loaded.
      if (I % 53 == 0) S->LoadFromBytes(SoundBytes, "s.wav");
      S->Play(80, 100 + I % 50, I % 100, false);
      (void)Player.CurrentTick();
      (void)Player.Looped();
      (void)S->IsPlaying();
      if (I % 20 == 0) Tm.Pump();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Shows that the MIDI timer really ran; otherwise the test passes by finishing without a crash
    // or deadlock.
    EXPECT_GT(Midi.Shorts.load(), 100);
  }
  // The mixer belongs to P, so its thread must have stopped before P is taken down.
  Quit = true;
  Puller.join();
  Platform::Install(nullptr);
}

} // namespace
} // namespace fbw::test
