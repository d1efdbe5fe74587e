// The input sampler on the virtual clock: samples every 10 ms, presses
// latched per frame, the Alt rule, key repeat, direction, inactivity and
// the joystick.
#include <gtest/gtest.h>

#include "media/MultiInput.h"
#include "resources/StringTable.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

// Drives an input sampler on a simulated platform where the tests press keys, move a joystick and
// advance the clock by hand. Sleeping on that clock lets the sampler's timer take samples, and
// Update then latches what they gathered, so a test changes the keys first, runs a frame next and
// reads the masks last. Button masks are compared whole, so an extra bit fails a test just as a
// missing one does. The final test swaps in a key state that reports its changes and counts how
// often the sampler asks it about keys.
constexpr uint32_t Bit(int32_t B) {
  // B must lie in 0 to 31; a shift by 32 or more is undefined.
  return 1u << B;
}

// The sampler is held by pointer so that a test can destroy it and build another after changing
// the joystick or the timers. As a member of the derived class it is destroyed before the
// inherited environment it runs on.
class MultiInputTest : public test::HeadlessPlatformTest {
protected:
  // One game frame: about 17 ms of samples, then the latch.
  void Frame() {
    // The sleep must come before Update, or there would be no new sample to latch. With samples 10
    // ms apart, 17 ms holds one or two: the first frame covers the one at 10 ms, the second those
    // at 20 and 30 ms.
    Env.Clock().SleepMs(17);
    In->Update();
  }
  void SetUp() override { In = std::make_unique<TMultiInput>(); }
  std::unique_ptr<TMultiInput> In;
};

TEST_F(MultiInputTest, DefaultKeyTable) {
  struct {
    int32_t Row;
    std::vector<int32_t> Keys;
  } Rows[] = {
      {ibDown, {VK::Down, VK::Numpad0 + 2, 'J', 0, 0, 0, 0, 0}},
      {ibDecision, {VK::Space, VK::Return, 0, 'Z', 0, 0, 0, 0}},
      {ibCancel, {VK::Escape, VK::Numpad0, VK::Insert, 'X', 'C', 'V', 'B', 'N'}},
      {ibMouseLeft, {0, 0, 0, 0, 0, 0, 0, 0}},
      {ibDigit0, {VK::Numpad0, '0', 0, 0, 0, 0, 0, 0}},
      {ibDigit9, {VK::Numpad0 + 9, '9', 0, 0, 0, 0, 0, 0}},
      {ibDecimal, {VK::Decimal, 0, 0, 0, 0, 0, 0, 0}},
  };
  // Slots are compared one by one, so a key's place in its row counts, and so do the zeros between
  // keys, as in the decision row.
  for (const auto &R : Rows)
    for (int I = 0; I < 8; ++I)
      EXPECT_EQ(In->KeyTable[R.Row][I], R.Keys[static_cast<size_t>(I)]) << R.Row << " " << I;
  EXPECT_EQ(In->RepeatInterval, 4);
}

TEST_F(MultiInputTest, EveryKeyOfTheTableSetsItsBit) {
  struct {
    int Vk;
    uint32_t Mask;
  } Cases[] = {{VK::Left, Bit(ibLeft)},
               {'L', Bit(ibRight)},
               {'K', Bit(ibUp)},
               {VK::Return, Bit(ibDecision)},
               {'B', Bit(ibCancel)},
               {VK::Numpad0, Bit(ibCancel) | Bit(ibDigit0)},
               {'7', Bit(ibDigit0 + 7)},
               {VK::Add, Bit(ibPlus)},
               {VK::Divide, Bit(ibDivide)},
               {VK::LButton, Bit(ibMouseLeft)},
               {VK::RButton, Bit(ibMouseRight)},
               {VK::Control, Bit(ibCtrl)},
               {'Q', 0}};
  // Keys are pressed one at a time so that each mask belongs to one key. 'Q' is in no row and must
  // give 0.
  for (const auto &C : Cases) {
    Env.Keys().Press(C.Vk);
    Frame();
    EXPECT_EQ(static_cast<uint32_t>(In->Buttons), C.Mask) << C.Vk;
    EXPECT_EQ(static_cast<uint32_t>(In->Pressed), C.Mask) << C.Vk;
    // The release gets a frame of its own; otherwise this key would still be held when the next
    // case compares the whole of Buttons.
    Env.Keys().Release(C.Vk);
    Frame();
  }
}

TEST_F(MultiInputTest, APressBetweenFramesIsPressedButNotHeld) {
  Env.Keys().Press('Z');
  // One sample sees the key down before it is released, and the sample in the following frame sees
  // it up. Pressed keeps the first finding while Buttons shows the later state.
  Env.Clock().SleepMs(10);
  Env.Keys().Release('Z');
  Frame();
  EXPECT_EQ(static_cast<uint32_t>(In->Pressed), Bit(ibDecision));
  EXPECT_EQ(static_cast<uint32_t>(In->Buttons), 0u);
  // A second frame without any key change shows that the latch was emptied, so a press is reported
  // in one frame only.
  Frame();
  EXPECT_EQ(static_cast<uint32_t>(In->Pressed), 0u);
  // Even down and up again before any sample: the press still counts once.
  Env.Keys().Press('X');
  // The clock does not move between press and release, so no sample can find the key down; the
  // press has to be remembered until the next sample asks.
  Env.Keys().Release('X');
  Frame();
  EXPECT_EQ(static_cast<uint32_t>(In->Pressed), Bit(ibCancel));
}

TEST_F(MultiInputTest, AShortPressOfAKeyInTwoRowsSetsBothBits) {
  // Numeric-pad 0 is both cancel and digit 0: a press released before the
  // next sample must still count for every row that holds the key.
  struct {
    int Vk;
    uint32_t Mask;
  } Cases[] = {{VK::Numpad0, Bit(ibCancel) | Bit(ibDigit0)},
               {VK::Numpad0 + 2, Bit(ibDown) | Bit(ibDigit0 + 2)},
               {VK::Numpad0 + 8, Bit(ibUp) | Bit(ibDigit0 + 8)}};
  for (const auto &C : Cases) {
    Env.Keys().Press(C.Vk);
    Env.Keys().Release(C.Vk);
    Frame();
    EXPECT_EQ(static_cast<uint32_t>(In->Pressed), C.Mask) << C.Vk;
    // Buttons is read one frame after the press was reported, when the released key must have left
    // the mask.
    Frame();
    EXPECT_EQ(static_cast<uint32_t>(In->Buttons), 0u) << C.Vk;
  }
}

TEST_F(MultiInputTest, WithAltHeldTheKeyboardGivesNothingButMouseShiftAndCtrlDo) {
  Env.Keys().Press(VK::Menu);
  for (int Vk :
       {int(VK::Return), int('Z'), int(VK::Down), int(VK::LButton), int(VK::Shift), int(VK::Control)})
    Env.Keys().Press(Vk);
  Frame();
  EXPECT_EQ(static_cast<uint32_t>(In->Buttons), Bit(ibMouseLeft) | Bit(ibShift) | Bit(ibCtrl));
  // Keys that Alt had masked now count as newly pressed. Return and 'Z' share the decision bit,
  // while the mouse button, Shift and Ctrl were already reported as held and so are not pressed
  // again.
  Env.Keys().Release(VK::Menu);
  Frame();
  EXPECT_EQ(static_cast<uint32_t>(In->Pressed), Bit(ibDecision) | Bit(ibDown));
}

TEST_F(MultiInputTest, DirectionPrefersTheAxisPressedLast) {
  struct Step {
    // Down and Up list the keys to press and to release in the step, not directions.
    std::vector<int> Down, Up;
    TInputDirection Want;
  };
  // Keys stay held from one step to the next. Right then Up gives up, and releasing Up falls back
  // to right. Later, with Up and Right held, adding Left cancels the horizontal axis, so up wins;
  // once Up is released nothing is left, because Left and Right still cancel.
  std::vector<Step> Steps = {
      {{VK::Right}, {}, idRight}, {{VK::Up}, {}, idUp},   {{}, {VK::Up}, idRight},
      {{}, {VK::Right}, idNone},  {{VK::Up}, {}, idUp},   {{VK::Right}, {}, idRight},
      {{VK::Left}, {}, idUp},     {{}, {VK::Up}, idNone}, {{VK::Down}, {VK::Left, VK::Right}, idDown},
      {{VK::Up}, {}, idNone},
  };
  for (size_t I = 0; I < Steps.size(); ++I) {
    for (int K : Steps[I].Down)
      Env.Keys().Press(K);
    for (int K : Steps[I].Up)
      Env.Keys().Release(K);
    Frame();
    EXPECT_EQ(In->Direction, Steps[I].Want) << "step " << I;
  }
}

TEST_F(MultiInputTest, AHeldKeyRepeatsOnFrames0_23_27_31AndASecondKeyTakesOver) {
  Env.Keys().Press(VK::Down);
  std::vector<int> Repeats;
  // The press itself counts as frame 0, the first repeat follows 23 frames later and the others
  // come every 4 frames, which is RepeatInterval: 23, 27, 31, 35, 39.
  for (int F = 0; F < 40; ++F) {
    Frame();
    if (In->Repeated == Bit(ibDown))
      Repeats.push_back(F);
    else
      EXPECT_EQ(static_cast<uint32_t>(In->Repeated), 0u) << F;
  }
  EXPECT_EQ(Repeats, (std::vector<int>{0, 23, 27, 31, 35, 39}));
  // Down is still held here, yet the newer key takes the repeat at once and alone.
  Env.Keys().Press(VK::Up);
  Frame();
  EXPECT_EQ(static_cast<uint32_t>(In->Repeated), Bit(ibUp));
  Frame();
  EXPECT_EQ(static_cast<uint32_t>(In->Repeated), 0u);
  // Released, the repeat stops; held again it starts from its own press.
  Env.Keys().Release(VK::Up);
  Frame();
  EXPECT_EQ(static_cast<uint32_t>(In->Repeated), 0u);
  // Several presses in one frame: the highest bit repeats.
  Env.Keys().Release(VK::Down);
  Frame();
  // The decision key goes down first and Left second, so the result cannot be explained by the
  // order of the presses.
  Env.Keys().Press('Z');
  Env.Keys().Press(VK::Left);
  Frame();
  EXPECT_EQ(static_cast<uint32_t>(In->Repeated), Bit(ibDecision));
}

TEST_F(MultiInputTest, FlushForgetsEarlierPresses) {
  Env.Keys().Press(VK::Space);
  // 20 ms without Update lets the samples record the press before Flush discards it. The key stays
  // down, so the next frame reports it as held but not as pressed.
  Env.Clock().SleepMs(20);
  In->Flush();
  EXPECT_EQ(static_cast<uint32_t>(In->Pressed), 0u);
  Frame();
  EXPECT_EQ(static_cast<uint32_t>(In->Pressed), 0u);
  EXPECT_EQ(static_cast<uint32_t>(In->Buttons), Bit(ibDecision));
}

TEST_F(MultiInputTest, InactiveClearsEverythingWithin10msAndHeldKeysPressAgainOnReturn) {
  Env.Keys().Press(VK::Return);
  Frame();
  ASSERT_EQ(static_cast<uint32_t>(In->Buttons), Bit(ibDecision));
  Env.Host().Active = false;
  // Update is not called before the checks, so the sample taken in these 10 ms must itself clear
  // all three masks.
  Env.Clock().SleepMs(10);
  EXPECT_EQ(static_cast<uint32_t>(In->Buttons), 0u);
  EXPECT_EQ(static_cast<uint32_t>(In->Pressed), 0u);
  EXPECT_EQ(static_cast<uint32_t>(In->Repeated), 0u);
  // Return is still down on the simulated keyboard, but it stays unreported until the host is
  // active again.
  Frame();
  EXPECT_EQ(static_cast<uint32_t>(In->Buttons), 0u);
  Env.Host().Active = true;
  Frame();
  EXPECT_EQ(static_cast<uint32_t>(In->Pressed), Bit(ibDecision));
}

TEST_F(MultiInputTest, JoystickDeadZoneAndButtons) {
  // The old sampler goes first, and the joystick is set up before the new one is built, since
  // NoJoystick and the limits are read straight after construction.
  In.reset();
  HeadlessKeys &K = Env.Keys();
  K.JoystickPresent = true;
  K.Caps = JoystickCaps{0, 65535, 0, 65535};
  In = std::make_unique<TMultiInput>();
  EXPECT_FALSE(In->NoJoystick);
  EXPECT_EQ(In->JoyLeft, 32767u - 8191u);
  EXPECT_EQ(In->JoyRight, 32767u + 8191u);
  // The centre 32767 less or plus 8191 gives the limits 24576 and 40958, which still count as
  // centred; one step beyond, 24575 is left and 40959 is right. Buttons 1 and 4 both give
  // decision, and 64 gives nothing.
  struct {
    uint32_t X, Y, Buttons, Want;
  } Cases[] = {
      {32767, 32767, 0, 0},
      {24576, 40958, 0, 0}, // on the limits: still centred
      {24575, 32767, 0, Bit(ibLeft)},
      {40959, 32767, 0, Bit(ibRight)},
      {32767, 0, 0, Bit(ibUp)},
      {65535, 65535, 0, Bit(ibRight) | Bit(ibDown)},
      {32767, 32767, 1, Bit(ibDecision)},
      {32767, 32767, 2, Bit(ibCancel)},
      {32767, 32767, 4, Bit(ibDecision)},
      {32767, 32767, 8 | 32, Bit(ibShift)},
      {32767, 32767, 64, 0},
  };
  for (const auto &C : Cases) {
    K.Joystick = JoystickPos{C.X, C.Y, C.Buttons};
    Frame();
    EXPECT_EQ(static_cast<uint32_t>(In->Buttons), C.Want) << C.X << "," << C.Y << " " << C.Buttons;
  }
  // A joystick that cannot be read counts as none.
  In.reset();
  // The joystick stays present, so it is the failed read alone that makes the new sampler report
  // none.
  K.JoystickReadable = false;
  In = std::make_unique<TMultiInput>();
  EXPECT_TRUE(In->NoJoystick);
}

TEST_F(MultiInputTest, NoTimerIsAnErrorAndDestroyingStopsTheTimer) {
  // Counted while the fixture's sampler is alive, so destroying it must lower the count by exactly
  // one.
  size_t Timers = Env.Clock().TimerCount();
  In.reset();
  EXPECT_EQ(Env.Clock().TimerCount(), Timers - 1);
  Env.Timers().Refuse = true;
  try {
    // The constructor has to throw; reaching the next line means that a sampler was built without
    // a timer.
    TMultiInput Broken;
    FAIL() << "no error";
  } catch (const EOutOfResources &E) {
    EXPECT_EQ(E.Message(), STimerNotFound);
  }
}


// Key state that tells its changes (as the real one does), over the
// headless keys, counting the samples' questions.
class TellingKeys final : public KeyState {
public:
  explicit TellingKeys(HeadlessKeys &K) : Inner(K) {}
  // Only this question is counted, so an unchanged Asked means that no sample polled the keys.
  bool IsKeyDown(int Vk) override {
    ++Asked;
    return Inner.IsKeyDown(Vk);
  }
  bool IsKeyHeld(int Vk) override { return Inner.IsKeyHeld(Vk); }
  int JoystickCount() override { return Inner.JoystickCount(); }
  bool GetJoystickCaps(JoystickCaps &Caps) override { return Inner.GetJoystickCaps(Caps); }
  bool ReadJoystick(JoystickPos &Pos) override { return Inner.ReadJoystick(Pos); }
  // Returning true tells the caller that changes will be reported. An empty function replaces the
  // stored one and so ends the calls.
  bool NotifyChanges(std::function<void()> Fn) override {
    Tell = std::move(Fn);
    return true;
  }
  // The inner state changes before Tell runs, so a callback that reads the keys finds the new
  // state.
  void Press(int Vk) {
    Inner.Press(Vk);
    if (Tell)
      Tell();
  }
  void Release(int Vk) {
    Inner.Release(Vk);
    if (Tell)
      Tell();
  }
  // Held by reference, so the wrapped keys must outlive this object.
  HeadlessKeys &Inner;
  std::function<void()> Tell;
  int Asked = 0;
};

// With a key state that tells its changes the sampler rests after two
// samples that saw nothing new, and a change brings it back within one
// period: presses, short presses and releases come through as before.
TEST(MultiInputResting, RestsWhileNothingChangesAndWakesOnAChange) {
  test::ScopedHeadlessPlatform Env;
  auto Original = std::move(Env.Services().keys);
  auto Owned = std::make_unique<TellingKeys>(Env.Keys());
  // The reference is taken before ownership moves to the services, because Owned is empty
  // afterwards.
  TellingKeys &Keys = *Owned;
  Env.Services().keys = std::move(Owned);
  {
    TMultiInput In;
    auto Frame = [&] {
      Env.Clock().SleepMs(17);
      In.Update();
    };
    Frame();
    Frame();
    // Two frames hold the samples at 10, 20 and 30 ms, enough for the sampler to come to rest. The
    // ten frames that follow would hold 17 more samples if it kept going.
    const int Before = Keys.Asked;
    for (int I = 0; I < 10; ++I)
      Frame();
    EXPECT_EQ(Keys.Asked, Before); // resting: nobody asks
    Keys.Press('Z');
    Frame();
    EXPECT_EQ(static_cast<uint32_t>(In.Buttons), Bit(ibDecision));
    EXPECT_EQ(static_cast<uint32_t>(In.Pressed), Bit(ibDecision));
    Frame();
    EXPECT_EQ(static_cast<uint32_t>(In.Buttons), Bit(ibDecision)); // held
    Keys.Release('Z');
    Frame();
    EXPECT_EQ(static_cast<uint32_t>(In.Buttons), 0u);
    // Down and up again before any sample: counted once, then not stuck.
    Keys.Press('X');
    Keys.Release('X');
    Frame();
    EXPECT_EQ(static_cast<uint32_t>(In.Pressed), Bit(ibCancel));
    Frame();
    EXPECT_EQ(static_cast<uint32_t>(In.Buttons), 0u);
    EXPECT_EQ(static_cast<uint32_t>(In.Pressed), 0u);
  }
  EXPECT_FALSE(Keys.Tell); // the sampler's end stops the calls
  // This assignment destroys the TellingKeys object, so Keys must not be used after it.
  Env.Services().keys = std::move(Original);
}

} // namespace
} // namespace fbw
