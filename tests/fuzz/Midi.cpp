// Feeds random bytes to the MIDI file reader and plays what it read for a
// few hundred virtual milliseconds, so the merge, the tick clock, the loop
// wrap and the divisor all see arbitrary songs.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "media/Exceptions.h"
#include "media/MidiPlay.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

struct Env {
  fbw::Platform P;
  fbw::HeadlessClock* Clock;
  std::unique_ptr<fbw::TMidiPlayer> Player;
  Env() {
    auto C = std::make_unique<fbw::HeadlessClock>(0);
    Clock = C.get();
    P.timers = std::make_unique<fbw::HeadlessTimers>(*C);
    P.midi = std::make_unique<fbw::HeadlessMidiOut>(*C, "", nullptr, nullptr);
    P.clock = std::move(C);
    fbw::Platform::Install(&P);
    Player = std::make_unique<fbw::TMidiPlayer>();
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static Env* E = new Env();
  try {
    E->Player->LoadFromBytes(std::vector<uint8_t>(Data, Data + Size), "fuzz.mid");
    E->Player->Play();
    if (Size > 0) E->Player->SetTempo(Data[0] * 40);
    E->Clock->AdvanceTo(E->Clock->NowMs() + 400);
    E->Player->Stop();
  } catch (const fbw::Exception&) {
  }
  return 0;
}
