// Alt+Enter switches the screen mode and never presses the decision key,
// on both backends' key state, wherever the input sampler's samples fall
// between the four key events: Alt down, Enter down, Enter up, Alt up. With
// Alt let go before Enter, Enter still held then counts as the keyboard's
// held keys do once Alt is up, and only then: when a sample has seen Alt
// held and a later one sees Enter held without it (a press of Alt taken by
// no sample still counts as held for the next one).
#include <gtest/gtest.h>

#include <memory>

#include "media/MultiInput.h"
#include "media/NimbraDraw.h"
#include "platform/sdl/SdlTimeAndKeys.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

constexpr uint32_t Decision = 1u << ibDecision;

struct KeyStep {
  int Vk;
  bool Down;
};
const KeyStep AltEnter[] = {{VK::Menu, true}, {VK::Return, true}, {VK::Return, false}, {VK::Menu, false}};
const KeyStep AltLetGoFirst[] = {
    {VK::Menu, true}, {VK::Return, true}, {VK::Menu, false}, {VK::Return, false}};

enum class Backend { Headless, Sdl };

class AltEnterTest : public test::HeadlessPlatformTest {
protected:
  void Use(Backend B) {
    if (B == Backend::Sdl) {
      auto K = std::make_unique<SdlKeys>();
      Sdl = K.get();
      Saved = std::move(Env.Services().keys);
      Env.Services().keys = std::move(K);
    }
    In = std::make_unique<TMultiInput>();
  }
  // Back to the headless keys, all up.
  void Done() {
    In.reset();
    if (Sdl) {
      Env.Services().keys = std::move(Saved);
      Sdl = nullptr;
    }
    Env.Keys().ReleaseAll();
  }
  void TearDown() override { Done(); }
  void Apply(const KeyStep &S) {
    if (Sdl)
      S.Down ? Sdl->Press(S.Vk) : Sdl->Release(S.Vk);
    else
      S.Down ? Env.Keys().Press(S.Vk) : Env.Keys().Release(S.Vk);
  }
  // The decision bits seen in the held and the pressed masks of every frame.
  uint32_t Frame() {
    In->Update();
    return (In->Buttons | In->Pressed) & Decision;
  }
  SdlKeys *Sdl = nullptr;
  std::unique_ptr<KeyState> Saved;
  std::unique_ptr<TMultiInput> In;
};

TEST_F(AltEnterTest, EnterWithAltNeverPressesDecisionWhereverTheSamplesFall) {
  struct {
    const char *Name;
    const KeyStep *Steps;
    bool (*Decides)(unsigned Samples);
  } Orders[] = {{"Alt down, Enter down, Enter up, Alt up", AltEnter, [](unsigned) { return false; }},
                {"Alt down, Enter down, Alt up, Enter up", AltLetGoFirst,
                 [](unsigned S) { return (S & 3u) != 0 && (S & 4u) != 0; }}};
  for (Backend B : {Backend::Headless, Backend::Sdl})
    for (const auto &O : Orders)
      // Bit i of Samples: the sampler runs (and a frame latches) after step i.
      for (unsigned Samples = 0; Samples < 16; ++Samples) {
        Use(B);
        uint32_t Seen = 0;
        for (int I = 0; I < 4; ++I) {
          Apply(O.Steps[I]);
          if (Samples & (1u << I)) {
            In->Sample();
            Seen |= Frame();
          }
        }
        for (int I = 0; I < 3; ++I) {
          In->Sample();
          Seen |= Frame();
        }
        uint32_t Want = O.Decides(Samples) ? Decision : 0u;
        EXPECT_EQ(Seen, Want) << (B == Backend::Sdl ? "SDL keys, " : "headless keys, ") << O.Name
                              << ", samples after steps " << Samples;
        Done();
      }
}

TEST_F(AltEnterTest, EnterAloneStillDecidesAndAShortPressIsNotLost) {
  for (Backend B : {Backend::Headless, Backend::Sdl}) {
    Use(B);
    Apply({VK::Return, true});
    Apply({VK::Return, false});
    In->Sample();
    In->Update();
    EXPECT_EQ(In->Pressed & Decision, Decision) << static_cast<int>(B);
    // Enter pressed once Alt is up again decides as usual.
    Apply({VK::Menu, true});
    Apply({VK::Return, true});
    In->Sample();
    Apply({VK::Return, false});
    Apply({VK::Menu, false});
    In->Sample();
    In->Update();
    EXPECT_EQ(In->Pressed & Decision, 0u);
    Apply({VK::Return, true});
    In->Sample();
    In->Update();
    EXPECT_EQ(In->Pressed & Decision, Decision) << static_cast<int>(B);
    Done();
  }
}

// The whole player's view: in the game's main loop, Alt+Enter switches the
// window to full screen and the frames after it see no decision press.
TEST_F(AltEnterTest, TheMainLoopSwitchesTheScreenAndSeesNoDecision) {
  Use(Backend::Headless);
  TNimbraDraw D;
  D.SetFrameRate(60);
  D.SetScreenMode(smWindow);
  D.Start();
  uint32_t Seen = 0;
  int Step = 0;
  D.OnMain = [&] {
    for (int F = 0; F < 12; ++F) {
      In->Update();
      Seen |= (In->Buttons | In->Pressed) & Decision;
      if (F % 2 == 0 && Step < 4) {
        const KeyStep &S = AltEnter[Step++];
        S.Down ? Env.Host().KeyDown(S.Vk) : Env.Host().KeyUp(S.Vk);
      }
      D.WaitFrame();
    }
  };
  D.Idle();
  EXPECT_EQ(D.ScreenMode(), smFullScreen);
  EXPECT_EQ(Seen, 0u);
}

} // namespace
} // namespace fbw
