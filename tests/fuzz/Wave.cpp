// Feeds random bytes to the wave file reader (PCM and ADPCM) and, when they
// read, through a sound buffer of the headless mixer for a few milliseconds.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "media/Exceptions.h"
#include "media/WavePlayer.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

struct Env {
  fbw::Platform P;
  fbw::HeadlessClock* Clock;
  std::unique_ptr<fbw::TWavePlayer> Player;
  Env() {
    auto C = std::make_unique<fbw::HeadlessClock>(0);
    Clock = C.get();
    P.timers = std::make_unique<fbw::HeadlessTimers>(*C);
    P.audio = std::make_unique<fbw::HeadlessAudioDevice>(*C, "");
    P.clock = std::move(C);
    fbw::Platform::Install(&P);
    Player = std::make_unique<fbw::TWavePlayer>();
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static Env* E = new Env();
  try {
    fbw::TWaveBuffer& M = E->Player->Music();
    M.LoadFromBytes(std::vector<uint8_t>(Data, Data + Size), "fuzz.wav");
    M.Play(100, Size % 300, 50, Size % 2 == 0);
    E->Clock->AdvanceTo(E->Clock->NowMs() + 20);
    E->P.audio->Sync();
    (void)M.Position();
    M.Stop();
  } catch (const fbw::Exception&) {
  }
  return 0;
}
