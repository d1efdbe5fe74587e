// The real backend's timer threads and key state (no window needed):
// stopping a timer waits for its callback, a timer may stop itself, window
// timers run only when pumped, presses are latched once, left and right
// keys of one code share it, joystick axes map to 0..65535.
#include <gtest/gtest.h>

#include <atomic>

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

} // namespace
} // namespace fbw
