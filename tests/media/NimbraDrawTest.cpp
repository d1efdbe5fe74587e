// The display component on the headless backend: the frame schedule on
// the virtual clock, standstill while inactive or on a low colour depth,
// the keys it handles, the close hook and the exception handler.
#include <gtest/gtest.h>

#include "media/Exceptions.h"
#include "media/NimbraDraw.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

class NimbraDrawTest : public test::HeadlessPlatformTest {
protected:
  void StartWindowed() {
    D.SetFrameRate(60);
    D.SetMaxLag(20);
    D.SetScreenMode(smWindow);
    D.SetScreenZoom(true);
    D.Start();
  }
  uint64_t Now() { return Env.Clock().NowMs(); }
  HostEvent Key(int Vk, bool Alt = false) {
    HostEvent E;
    E.Type = HostEvent::KeyDown;
    E.VirtualKey = Vk;
    E.Alt = Alt;
    return E;
  }
  // Runs Body as the main loop once (inside the idle step, as the game runs).
  void InMain(std::function<void()> Body) {
    D.OnMain = std::move(Body);
    D.Idle();
  }
  TNimbraDraw D;
};

TEST_F(NimbraDrawTest, DefaultsAndSetterLimits) {
  TNimbraDraw Fresh;
  EXPECT_EQ(Fresh.FrameRate(), 20);
  EXPECT_EQ(Fresh.MaxLag(), 4);
  EXPECT_EQ(Fresh.ScreenMode(), smFullScreen);
  EXPECT_FALSE(Fresh.ScreenZoom());
  EXPECT_TRUE(Fresh.LowResolution());
  EXPECT_EQ(Fresh.Board().Width(), 320);
  EXPECT_EQ(Fresh.Board().Height(), 240);
  struct {
    int32_t Set, Want;
  } Lags[] = {{0, 1}, {1, 1}, {-7, 1}, {2, 2}, {20, 20}};
  for (const auto &C : Lags) {
    Fresh.SetMaxLag(C.Set);
    EXPECT_EQ(Fresh.MaxLag(), C.Want) << C.Set;
  }
  Fresh.SetFrameRate(60);
  Fresh.SetFrameRate(0);
  Fresh.SetFrameRate(-3);
  EXPECT_EQ(Fresh.FrameRate(), 60);
}

TEST_F(NimbraDrawTest, FramesFollowTheScheduleAndReanchorEverySecond) {
  StartWindowed();
  std::vector<uint64_t> Ends;
  for (int I = 0; I < 181; ++I) {
    D.WaitFrame();
    Ends.push_back(Now());
  }
  // Frame k ends just after base + (k - 1) x 1000/60 ms; 60 frames move the base by exactly 1000.
  struct {
    size_t Frame;
    uint64_t At;
  } Cases[] = {{1, 1},     {2, 17},    {3, 34},     {4, 51},    {60, 984},
               {61, 1001}, {62, 1017}, {121, 2001}, {181, 3001}};
  for (const auto &C : Cases)
    EXPECT_EQ(Ends[C.Frame - 1], C.At) << "frame " << C.Frame;
  EXPECT_EQ(Env.Host().Frames, 181u);
  EXPECT_LE(D.GetLag(), 0);
}

TEST_F(NimbraDrawTest, ALongStallRestartsTheScheduleInsteadOfRacing) {
  StartWindowed();
  for (int I = 0; I < 5; ++I)
    D.WaitFrame();
  Env.Clock().SleepMs(5000);
  EXPECT_GT(D.GetLag(), 20);
  D.WaitFrame();
  EXPECT_LE(D.GetLag(), 0);
  uint64_t After = Now();
  for (int I = 0; I < 6; ++I)
    D.WaitFrame();
  // Six more frames take six intervals: nothing is caught up.
  EXPECT_GE(Now() - After, 99u);
  EXPECT_LE(Now() - After, 101u);
}

// A display that lets the opening millisecond's sleep run on into the wait
// for the slot ends every frame at the same moment, with the same lag and
// the same restarts of the schedule, and waits once a frame instead of
// sleeping and then waiting.
TEST_F(NimbraDrawTest, SleepingOnIntoTheSlotKeepsEveryFrameAndWaitsOnceAFrame) {
  struct Run {
    std::vector<uint64_t> Ends;
    std::vector<int32_t> Lags;
    uint64_t Sleeps = 0, Waits = 0, SteadySleeps = 0, SteadyWaits = 0;
  };
  auto Play = [this](bool Merged) {
    Run R;
    Env.Host().SleepIntoSlot = Merged;
    const uint64_t Sleeps0 = Env.Clock().Sleeps, Waits0 = Env.Host().Waits;
    auto Frame = [&] {
      D.WaitFrame();
      R.Ends.push_back(Now());
      R.Lags.push_back(D.GetLag());
    };
    for (int I = 0; I < 2; ++I)
      Frame();
    const uint64_t S1 = Env.Clock().Sleeps, W1 = Env.Host().Waits;
    for (int I = 0; I < 120; ++I)
      Frame();
    R.SteadySleeps = Env.Clock().Sleeps - S1;
    R.SteadyWaits = Env.Host().Waits - W1;
    Env.Clock().SleepMs(200); // within MaxLag: worked off
    for (int I = 0; I < 14; ++I)
      Frame();
    Env.Clock().SleepMs(5000); // beyond it: the schedule restarts
    for (int I = 0; I < 8; ++I)
      Frame();
    Env.Clock().SleepMs(16); // just short of the next slot
    for (int I = 0; I < 3; ++I)
      Frame();
    R.Sleeps = Env.Clock().Sleeps - Sleeps0;
    R.Waits = Env.Host().Waits - Waits0;
    return R;
  };
  StartWindowed();
  const uint64_t Start = Now();
  Run Plain = Play(false);
  // The second run starts on the same footing: a fresh schedule at the same
  // offset into a millisecond.
  Env.Clock().AdvanceTo(Now() + 100000 - (Now() - Start) % 100000);
  D.ResetTiming();
  const uint64_t Offset = Now() - Start;
  Run Merged = Play(true);
  ASSERT_EQ(Plain.Ends.size(), Merged.Ends.size());
  for (size_t I = 0; I < Plain.Ends.size(); ++I) {
    EXPECT_EQ(Merged.Ends[I] - Offset, Plain.Ends[I]) << "frame " << I;
    EXPECT_EQ(Merged.Lags[I], Plain.Lags[I]) << "frame " << I;
  }
  // Frames 1 and 2 after a fresh schedule end 1 and 17 ms after it.
  EXPECT_EQ(Plain.Ends[0] - Start, 1u);
  EXPECT_EQ(Plain.Ends[1] - Start, 17u);
  EXPECT_EQ(Plain.SteadySleeps, 120u);
  EXPECT_EQ(Plain.SteadyWaits, 120u);
  EXPECT_EQ(Merged.SteadySleeps, 0u);
  EXPECT_EQ(Merged.SteadyWaits, 120u);
  EXPECT_LT(Merged.Sleeps, Plain.Sleeps);
}

TEST_F(NimbraDrawTest, LagBelowMaxLagIsKeptAndWorkedOff) {
  StartWindowed();
  D.WaitFrame();
  Env.Clock().SleepMs(200); // twelve frames behind, within MaxLag
  EXPECT_EQ(D.GetLag(), 11);
  uint64_t Before = Now();
  for (int I = 0; I < 12; ++I)
    D.WaitFrame();
  EXPECT_LE(Now() - Before, 13u); // the missed slots pass at once
  EXPECT_LE(D.GetLag(), 0);
}

TEST_F(NimbraDrawTest, AnInactiveApplicationStandsStillAndResumesWithAFreshSchedule) {
  StartWindowed();
  D.WaitFrame();
  Env.Host().Active = false;
  Env.Timers().StartWindowTimer(500, [this] {
    if (!Env.Host().Active) {
      Env.Host().Active = true;
      Env.Host().Queue(HostEvent{HostEvent::Activate});
    }
  });
  uint64_t Frames = Env.Host().Frames;
  D.WaitFrame();
  EXPECT_GE(Now(), 500u);
  EXPECT_EQ(Env.Host().Frames, Frames + 1);
  uint64_t Resumed = Now();
  D.WaitFrame();
  EXPECT_GE(Now() - Resumed, 16u);
  EXPECT_LE(Now() - Resumed, 18u);
}

TEST_F(NimbraDrawTest, LowColourDepthShowsTheNoticeAndF4SwitchesToFullScreenWhereTheGameRuns) {
  Env.Host().Depth = 8;
  StartWindowed();
  D.Present();
  EXPECT_EQ(Env.Host().Presents, 0u); // a window on 8 bits shows no picture
  Env.Host().Queue(HostEvent{HostEvent::Paint});
  Env.Timers().StartWindowTimer(300, [this] { Env.Host().Queue(Key(VK::F4)); });
  InMain([this] { D.WaitFrame(); });
  EXPECT_EQ(Env.Host().Notice, "Press F4 key to change to full screen.");
  EXPECT_EQ(D.ScreenMode(), smFullScreen);
  EXPECT_TRUE(Env.Host().FullScreen);
  EXPECT_GE(Now(), 300u);
  D.Present();
  EXPECT_GT(Env.Host().Presents, 0u);
}

TEST_F(NimbraDrawTest, ModeAndZoomKeysActOnlyInsideTheMainLoop) {
  StartWindowed();
  EXPECT_EQ(Env.Host().WindowWidth, 640);
  Env.Host().Queue(Key(VK::F5));
  D.WaitFrame(); // outside the main loop: ignored
  EXPECT_TRUE(D.ScreenZoom());
  struct {
    HostEvent Event;
    TScreenMode Mode;
    bool Zoom;
  } Steps[] = {
      {Key(VK::F5), smWindow, false},          {Key(VK::F5), smWindow, true},
      {Key(VK::F4), smFullScreen, true},       {Key(VK::F4, true), smFullScreen, true},
      {Key(VK::Return, true), smWindow, true}, {Key(VK::Return), smWindow, true},
  };
  for (const auto &S : Steps) {
    Env.Host().Queue(S.Event);
    InMain([this] { D.WaitFrame(); });
    EXPECT_EQ(D.ScreenMode(), S.Mode) << S.Event.VirtualKey << " " << S.Event.Alt;
    EXPECT_EQ(D.ScreenZoom(), S.Zoom) << S.Event.VirtualKey;
  }
  D.SetScreenZoom(false);
  EXPECT_EQ(Env.Host().WindowWidth, 320);
  EXPECT_EQ(Env.Host().WindowHeight, 240);
}

TEST_F(NimbraDrawTest, DestinationPerModeAndTheMouseKeepsItsGamePosition) {
  StartWindowed();
  EXPECT_EQ(D.Destination().Right, 640);
  Env.Host().SetMouse(100, 50);
  D.SetScreenMode(smFullScreen);
  EXPECT_EQ(Env.Host().MouseX, 200); // a 320 x 240 picture filling the 640 x 480 screen
  EXPECT_EQ(Env.Host().MouseY, 100);
  D.SetLowResolution(false);
  D.SetScreenZoom(false);
  HostRect R = D.Destination();
  EXPECT_EQ(R.Left, 160);
  EXPECT_EQ(R.Top, 120);
  EXPECT_EQ(R.Right, 480);
  EXPECT_EQ(R.Bottom, 360);
  Env.Host().SetMouse(260, 170);
  D.SetScreenMode(smWindow);
  EXPECT_EQ(Env.Host().MouseX, 100);
  EXPECT_EQ(Env.Host().MouseY, 50);
}

TEST_F(NimbraDrawTest, F12UnwindsTheMainLoopAndTheIdleStepSwallowsIt) {
  StartWindowed();
  int Entries = 0, Frames = 0;
  D.OnMain = [&] {
    ++Entries;
    for (;;) {
      D.WaitFrame();
      if (++Frames == 3)
        Env.Host().Queue(Key(VK::F12));
    }
  };
  D.Idle();
  EXPECT_EQ(Entries, 1);
  EXPECT_FALSE(D.InMain());
  EXPECT_FALSE(D.Terminated());
  EXPECT_THROW(D.Reset(), ENimbraDrawReset);
}

TEST_F(NimbraDrawTest, CloseHookAsksFirstAndRunsOnce) {
  StartWindowed();
  EXPECT_FALSE(Env.Host().ScreenSaver); // off while the game runs
  int Asked = 0;
  bool Allow = false;
  D.OnCloseQuery = [&] {
    ++Asked;
    return Allow;
  };
  D.CloseForm();
  EXPECT_EQ(Asked, 1);
  EXPECT_TRUE(D.HasBoard());
  EXPECT_FALSE(D.Terminated());
  Allow = true;
  Env.Host().Queue(HostEvent{HostEvent::CloseRequest});
  EXPECT_THROW(D.DoEvents(), ENimbraDrawAbort);
  EXPECT_EQ(Asked, 2);
  EXPECT_TRUE(D.Terminated());
  EXPECT_FALSE(D.HasBoard());
  EXPECT_TRUE(Env.Host().ScreenSaver);
  EXPECT_TRUE(Env.Host().Closed);
  uint64_t Presents = Env.Host().Presents;
  D.Present();
  EXPECT_EQ(Env.Host().Presents, Presents);
  D.CloseForm(); // the board is gone: nothing at all
  EXPECT_EQ(Asked, 2);
}

TEST_F(NimbraDrawTest, ExceptionHandlerShowsTheBoxInAWindowAndTerminates) {
  D.SetScreenMode(smFullScreen);
  D.Start();
  D.ApplicationTitle = "My Game";
  struct {
    std::function<void()> Throw;
    const char *Text; // nullptr: no box, no end
  } Cases[] = {
      {[] { throw Exception("Event script referenced a monster that does not exist."); },
       "Event script referenced a monster that does not exist."},
      {[] { throw std::bad_alloc(); }, "Insufficient memory."},
      {[] { throw EOutOfMemory(); }, "Insufficient memory."},
      {[] { throw EAbort(); }, nullptr},
      {[] { throw ENimbraDrawAbort(); }, nullptr},
  };
  for (const auto &C : Cases) {
    TNimbraDraw Each;
    Each.SetScreenMode(smFullScreen);
    Each.Start();
    Each.ApplicationTitle = "My Game";
    Env.Host().MessageBoxes.clear();
    try {
      C.Throw();
    } catch (...) {
      Each.HandleException(std::current_exception());
    }
    if (!C.Text) {
      EXPECT_TRUE(Env.Host().MessageBoxes.empty());
      EXPECT_FALSE(Each.Terminated());
      continue;
    }
    ASSERT_EQ(Env.Host().MessageBoxes.size(), 1u) << C.Text;
    EXPECT_EQ(Env.Host().MessageBoxes[0].Caption, "My Game");
    EXPECT_EQ(Env.Host().MessageBoxes[0].Text, C.Text);
    EXPECT_EQ(Env.Host().MessageBoxes[0].Icon, MessageIcon::Error);
    EXPECT_EQ(Each.ScreenMode(), smWindow);
    EXPECT_TRUE(Each.Terminated());
    EXPECT_TRUE(Each.EndedByError());
  }
  try {
    throw ENimbraDrawReset();
  } catch (...) {
    EXPECT_THROW(D.HandleException(std::current_exception()), ENimbraDrawReset);
  }
}

TEST_F(NimbraDrawTest, TheMessageLoopEndsThroughTheErrorBoxOrTheCloseBox) {
  StartWindowed();
  int Entries = 0;
  D.OnMain = [&] {
    if (++Entries == 3)
      throw Exception("broken");
    throw ENimbraDrawReset();
  };
  D.Run();
  EXPECT_EQ(Entries, 3);
  EXPECT_TRUE(D.EndedByError());

  TNimbraDraw Second;
  Second.SetScreenMode(smWindow);
  Second.Start();
  Env.Host().FrameLimit = Env.Host().Frames + 10;
  Second.OnMain = [&] {
    for (;;)
      Second.WaitFrame();
  };
  Second.Run();
  EXPECT_TRUE(Second.Terminated());
  EXPECT_FALSE(Second.EndedByError());
}

TEST_F(NimbraDrawTest, AFailureInsideAMessageHandlerGoesToTheHandlerAndEndsTheProgram) {
  StartWindowed();
  D.ApplicationTitle = "T";
  D.OnCloseQuery = []() -> bool { throw Exception("close failed"); };
  Env.Host().Queue(HostEvent{HostEvent::CloseRequest});
  int Frames = 0;
  // The pump goes on after the box; the terminated application then ends the main loop silently.
  EXPECT_THROW(InMain([&] {
                 for (;;) {
                   D.WaitFrame();
                   ++Frames;
                 }
               }),
               ENimbraDrawAbort);
  EXPECT_EQ(Frames, 0);
  ASSERT_EQ(Env.Host().MessageBoxes.size(), 1u);
  EXPECT_EQ(Env.Host().MessageBoxes[0].Text, "close failed");
  EXPECT_TRUE(D.Terminated());
  EXPECT_TRUE(D.EndedByError());
}

TEST_F(NimbraDrawTest, NoDisplayIsAnError) {
  Env.Host().OpenResult = false;
  EXPECT_THROW(D.Start(), Exception);
}

} // namespace
} // namespace fbw
