// The real backend's timer threads and key state (no window needed):
// stopping a timer waits for its callback, a timer may stop itself, window
// timers run only when pumped, presses are latched once, left and right
// keys of one code share it, joystick axes map to 0..65535.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/sdl/SdlPadRig.h"
#include "platform/sdl/SdlTimeAndKeys.h"

namespace fbw {
namespace {

TEST(SdlTimersTest, PeriodicTimersRunOnTheirOwnThreadUntilStopped) {
  SdlClock Clock;
  SdlTimers Timers(Clock);
  std::atomic<int> Count{0};
  std::atomic<bool> OtherThread{false};
  auto Main = std::this_thread::get_id();
  int Id = Timers.StartPeriodic(2, [&] {
    OtherThread = std::this_thread::get_id() != Main;
    ++Count;
  });
  ASSERT_NE(Id, 0);
  for (int I = 0; I < 2000 && Count < 3; ++I)
    Clock.SleepMs(1);
  Timers.StopPeriodic(Id);
  int After = Count;
  EXPECT_GE(After, 3);
  EXPECT_TRUE(OtherThread);
  Clock.SleepMs(20);
  EXPECT_EQ(Count, After); // nothing runs once StopPeriodic has returned
  Timers.StopPeriodic(Id); // a second stop is harmless
}

TEST(SdlTimersTest, ATimerMayStopItselfAndTheRestStopWithTheTimers) {
  SdlClock Clock;
  std::atomic<int> Self{0}, Other{0};
  {
    SdlTimers Timers(Clock);
    std::atomic<int> Id{0};
    Id = Timers.StartPeriodic(1, [&] {
      while (Id == 0)
        std::this_thread::yield(); // until the id is known
      if (++Self == 1)
        Timers.StopPeriodic(Id);
    });
    Timers.StartPeriodic(1, [&] { ++Other; });
    for (int I = 0; I < 2000 && (Self < 1 || Other < 2); ++I)
      Clock.SleepMs(1);
  }
  EXPECT_EQ(Self, 1);
  EXPECT_GE(Other, 2);
}

TEST(SdlTimersTest, AScheduledTimerSleepsUntilWokenAndWaitsThePeriodsItAsksFor) {
  SdlClock Clock;
  SdlTimers Timers(Clock);
  std::atomic<int> Count{0};
  std::atomic<int> Wait{0};
  std::atomic<uint64_t> Last{0};
  int Id = Timers.StartScheduled(1, [&] {
    ++Count;
    Last = Clock.NowMs();
    return uint32_t(Wait.load());
  });
  ASSERT_NE(Id, 0);
  for (int I = 0; I < 2000 && Count < 1; ++I)
    Clock.SleepMs(1);
  ASSERT_EQ(Count, 1);
  Clock.SleepMs(30);
  EXPECT_EQ(Count, 1); // asleep: it asked for no further call
  // Woken, it calls again and then every 20 periods.
  Wait = 20;
  const uint64_t Woken = Clock.NowMs();
  Timers.Wake(Id);
  for (int I = 0; I < 2000 && Count < 3; ++I)
    Clock.SleepMs(1);
  Timers.StopPeriodic(Id);
  const int After = Count;
  EXPECT_GE(After, 3);
  EXPECT_GE(Last - Woken, 20u); // the third call came 20 periods after the second
  Clock.SleepMs(30);
  EXPECT_EQ(Count, After); // nothing runs once StopPeriodic has returned
}

TEST(SdlTimersTest, WindowTimersRunOnlyWhenPumped) {
  SdlClock Clock;
  SdlTimers Timers(Clock);
  int Count = 0;
  int Id = Timers.StartWindowTimer(5, [&] { ++Count; });
  EXPECT_LE(Timers.UntilNextDue(100), 5u);
  Clock.SleepMs(30);
  EXPECT_EQ(Count, 0);
  Timers.RunDue();
  EXPECT_EQ(Count, 1); // one call per pump after a stall, no burst
  EXPECT_GT(Timers.UntilNextDue(100), 0u);
  Timers.StopWindowTimer(Id);
  Clock.SleepMs(10);
  Timers.RunDue();
  EXPECT_EQ(Count, 1);
  EXPECT_EQ(Timers.UntilNextDue(100), 100u);
}

TEST(SdlKeysTest, PressesLatchOnceAndSharedCodesWaitForTheLastKey) {
  SdlKeys K;
  K.Press(VK::Return);
  K.Release(VK::Return);
  EXPECT_FALSE(K.IsKeyHeld(VK::Return));
  EXPECT_TRUE(K.IsKeyDown(VK::Return));
  EXPECT_FALSE(K.IsKeyDown(VK::Return));
  // Left and right Shift both give VK::Shift: it is held until both are up.
  K.Press(VK::Shift);
  K.Press(VK::Shift);
  K.Release(VK::Shift);
  EXPECT_TRUE(K.IsKeyHeld(VK::Shift));
  K.Release(VK::Shift);
  EXPECT_FALSE(K.IsKeyHeld(VK::Shift));
  K.Release(VK::Shift); // more releases than presses change nothing
  K.Press(VK::Shift);
  EXPECT_TRUE(K.IsKeyHeld(VK::Shift));
  K.ReleaseAll();
  EXPECT_FALSE(K.IsKeyDown(VK::Shift));
  EXPECT_FALSE(K.IsKeyDown(0));
  EXPECT_FALSE(K.IsKeyDown(300));
}

TEST(SdlKeysTest, JoystickAxesAndButtons) {
  SdlKeys K;
  JoystickPos P;
  JoystickCaps C;
  EXPECT_EQ(K.JoystickCount(), 0);
  EXPECT_FALSE(K.ReadJoystick(P));
  K.SetJoystickPresent(true);
  ASSERT_TRUE(K.GetJoystickCaps(C));
  EXPECT_EQ(C.XMax, 65535u);
  K.SetAxis(0, -32768);
  K.SetAxis(1, 32767);
  K.SetButton(0, true);
  K.SetButton(5, true);
  K.SetButton(0, false);
  K.SetButton(40, true);
  ASSERT_TRUE(K.ReadJoystick(P));
  EXPECT_EQ(P.X, 0u);
  EXPECT_EQ(P.Y, 65535u);
  EXPECT_EQ(P.Buttons, 1u << 5);
}

// A gamepad's buttons by position: south and west decide, east and start
// cancel, north and the shoulders are Shift, on every pad.
TEST(SdlKeysTest, PadButtonsMapToTheJoystickButtonsInOneTable) {
  const struct {
    PadButton Button;
    int Number;
  } Cases[] = {{PadButton::South, 1},        {PadButton::East, 2},          {PadButton::West, 3},
               {PadButton::North, 4},        {PadButton::LeftShoulder, 5}, {PadButton::RightShoulder, 6},
               {PadButton::Start, 2},        {PadButton::Back, 0},          {PadButton::DpadUp, 0},
               {PadButton::Other, 0}};
  for (const auto &C : Cases) {
    EXPECT_EQ(JoystickButtonOf(C.Button), C.Number) << static_cast<int>(C.Button);
    SdlKeys K;
    K.SetJoystickPresent(true);
    K.SetPadButton(C.Button, true);
    JoystickPos P;
    ASSERT_TRUE(K.ReadJoystick(P));
    EXPECT_EQ(P.Buttons, C.Number ? 1u << (C.Number - 1) : 0u) << static_cast<int>(C.Button);
  }
}

TEST(SdlKeysTest, TwoPadButtonsOnOneJoystickButtonReleaseTogether) {
  SdlKeys K;
  JoystickPos P;
  K.SetJoystickPresent(true);
  K.SetPadButton(PadButton::East, true);
  K.SetPadButton(PadButton::Start, true);
  K.SetPadButton(PadButton::East, false);
  ASSERT_TRUE(K.ReadJoystick(P));
  EXPECT_EQ(P.Buttons, 2u) << "start still holds cancel";
  K.SetPadButton(PadButton::Start, false);
  ASSERT_TRUE(K.ReadJoystick(P));
  EXPECT_EQ(P.Buttons, 0u);
}

TEST(SdlKeysTest, DpadAndHatWinOverTheStickAndGoWithThePad) {
  SdlKeys K;
  JoystickPos P;
  K.SetJoystickPresent(true);
  K.SetAxis(0, 32767);
  K.SetAxis(1, -32768);
  K.SetPadButton(PadButton::DpadLeft, true);
  K.SetPadButton(PadButton::DpadDown, true);
  ASSERT_TRUE(K.ReadJoystick(P));
  EXPECT_EQ(P.X, 0u);
  EXPECT_EQ(P.Y, 65535u);
  K.SetPadButton(PadButton::DpadLeft, false);
  K.SetPadButton(PadButton::DpadDown, false);
  ASSERT_TRUE(K.ReadJoystick(P));
  EXPECT_EQ(P.X, 65535u) << "the stick again";
  EXPECT_EQ(P.Y, 0u);
  K.SetHat(true, false, false, true);
  ASSERT_TRUE(K.ReadJoystick(P));
  EXPECT_EQ(P.X, 65535u);
  EXPECT_EQ(P.Y, 0u);
  K.SetPadButton(PadButton::South, true);
  K.SetJoystickPresent(false);
  K.SetJoystickPresent(true);
  ASSERT_TRUE(K.ReadJoystick(P));
  EXPECT_EQ(P.X, 32767u) << "a pad unplugged lets go of everything";
  EXPECT_EQ(P.Y, 32767u);
  EXPECT_EQ(P.Buttons, 0u);
}

// The real host with SDL's virtual pads: plugged in after start-up, read as
// a game controller where SDL knows the layout, unplugged.
TEST(SdlPadTest, APadPluggedInLaterIsReadByPositionAndLetGoWhenUnplugged) {
  SdlPadRig Rig;
  if (!Rig.Opened())
    GTEST_SKIP() << "SDL's dummy video driver is not available";
  JoystickPos P;
  EXPECT_EQ(Rig.Keys().JoystickCount(), 0);
  ASSERT_TRUE(Rig.Plug(true));
  ASSERT_EQ(Rig.Keys().JoystickCount(), 1);
  // SDL's game-controller numbering: 0 A (south), 1 B (east), 3 Y (north), 6 start, 13 D-pad left.
  Rig.Button(0, true);
  Rig.Button(1, true);
  Rig.Pump();
  ASSERT_TRUE(Rig.Keys().ReadJoystick(P));
  EXPECT_EQ(P.Buttons, 3u) << "south decides (button 1), east cancels (button 2)";
  Rig.Button(0, false);
  Rig.Button(1, false);
  Rig.Button(3, true);
  Rig.Pump();
  ASSERT_TRUE(Rig.Keys().ReadJoystick(P));
  EXPECT_EQ(P.Buttons, 8u) << "north is button 4 (Shift)";
  Rig.Button(3, false);
  Rig.Axis(0, 32767);
  Rig.Axis(1, -32768);
  Rig.Pump();
  ASSERT_TRUE(Rig.Keys().ReadJoystick(P));
  EXPECT_EQ(P.X, 65535u) << "left stick right";
  EXPECT_EQ(P.Y, 0u) << "left stick up";
  Rig.Button(13, true);
  Rig.Pump();
  ASSERT_TRUE(Rig.Keys().ReadJoystick(P));
  EXPECT_EQ(P.X, 0u) << "D-pad left wins over the stick";
  Rig.Button(6, true);
  Rig.Pump();
  ASSERT_TRUE(Rig.Keys().ReadJoystick(P));
  EXPECT_EQ(P.Buttons, 2u) << "start cancels";
  Rig.Unplug();
  EXPECT_EQ(Rig.Keys().JoystickCount(), 0);
  EXPECT_FALSE(Rig.Keys().ReadJoystick(P));
}

TEST(SdlPadTest, ARawJoystickGivesItsButtonsAndItsHat) {
  SdlPadRig Rig;
  if (!Rig.Opened())
    GTEST_SKIP() << "SDL's dummy video driver is not available";
  JoystickPos P;
  ASSERT_TRUE(Rig.Plug(false));
  ASSERT_EQ(Rig.Keys().JoystickCount(), 1);
  Rig.Button(1, true);
  Rig.Hat(4 | 8); // down and left
  Rig.Pump();
  ASSERT_TRUE(Rig.Keys().ReadJoystick(P));
  EXPECT_EQ(P.Buttons, 2u);
  EXPECT_EQ(P.X, 0u);
  EXPECT_EQ(P.Y, 65535u);
  Rig.Unplug();
  EXPECT_EQ(Rig.Keys().JoystickCount(), 0);
}

} // namespace
} // namespace fbw
