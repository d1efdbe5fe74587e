// Map characters, the party and the map record from any saved bytes: the
// record round trip, then (for a character that read) a few seconds of
// frames on no map, so the move-route interpreter, the animation and the
// screen position run on whatever state a damaged save holds. The first
// byte picks the record class; the rest is its tagged form.
#include <memory>

#include "tests/fuzz/RecordRoundTrip.h"
#include "world/VGD_Character.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"

namespace {

class TFuzzCharacter : public fbw::TVekgCharacter {
public:
  using TVekgCharacter::TVekgCharacter;
  void UpdateSelfMovement() override {
    if (RouteForced)
      RunMoveRoute(*ForcedRoute, RouteIndex, true);
  }
};

void Run(TFuzzCharacter &C) {
  for (int Frame = 0; Frame < 200; ++Frame) {
    C.UpdatedThisFrame = false;
    C.Update();
    (void)C.ScreenX();
    (void)C.ScreenY();
    (void)C.JumpHeight();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  using namespace fbw;
  if (Size == 0)
    return 0;
  const uint8_t *D = Data + 1;
  const size_t N = Size - 1;
  switch (Data[0] % 3) {
  case 0: {
    fuzz::RecordRoundTrip<TFuzzCharacter>(D, N, [] { return std::make_unique<TFuzzCharacter>(1); });
    TFuzzCharacter C(1);
    TMemoryStream In(std::vector<uint8_t>(D, D + N));
    try {
      C.LoadFromStream(In);
    } catch (const Exception &) {
      return 0;
    }
    Run(C);
    return 0;
  }
  case 1:
    return fuzz::RecordRoundTrip<TVekgParty>(D, N, [] { return std::make_unique<TVekgParty>(); });
  default:
    return fuzz::RecordRoundTrip<TVekgMap>(D, N, [] { return std::make_unique<TVekgMap>(); });
  }
}
