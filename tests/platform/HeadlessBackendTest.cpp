// The headless backend's promises: the virtual clock moves only when the
// program waits, timers fire from it in order, scripted input arrives at
// frame boundaries, presents and message boxes are recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/Clock.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

using test::HeadlessPlatformTest;

// Most tests drive the services of one headless environment, where clock, timers, keys and host
// work on shared state. Sleeping on the clock runs the timers that fall due on the way. Open and
// each FrameWaited apply the script's events for the current frame, changing the key state and
// queuing messages that PollEvent then drains one by one. The script parser, the key names and the
// picture functions are tested on their own, without that loop.
TEST_F(HeadlessPlatformTest, TimersFireFromTheVirtualClockInOrder) {
  HeadlessClock &C = Env.Clock();
  std::vector<std::pair<uint64_t, char>> Log;
  // Each callback logs the time it sees, which shows that the clock stands at the timer's due time
  // while it runs, not at the end of the sleep.
  int A = Env.Timers().StartPeriodic(10, [&] { Log.push_back({C.NowMs(), 'a'}); });
  int B = Env.Timers().StartWindowTimer(25, [&] { Log.push_back({C.NowMs(), 'b'}); });
  ASSERT_NE(A, 0);
  ASSERT_NE(B, 0);
  EXPECT_TRUE(Log.empty());
  // At 50 both timers are due, and the periodic one started first fires first.
  C.SleepMs(50);
  std::vector<std::pair<uint64_t, char>> Want = {{10, 'a'}, {20, 'a'}, {25, 'b'}, {30, 'a'},
                                                 {40, 'a'}, {50, 'a'}, {50, 'b'}};
  EXPECT_EQ(Log, Want);
  EXPECT_EQ(C.NowMs(), 50u);
  // Stopping one timer must not shift the other: it last fired at 50 and goes on at 75 and 100.
  Env.Timers().StopPeriodic(A);
  Log.clear();
  C.SleepMs(50);
  Want = {{75, 'b'}, {100, 'b'}};
  EXPECT_EQ(Log, Want);
}

TEST_F(HeadlessPlatformTest, ATimerMayStopItselfAndStartOthers) {
  int Self = 0, Count = 0, Other = 0;
  // Self is captured by reference because the id is known only once StartPeriodic returns. That is
  // early enough, since no timer fires until the clock moves.
  Self = Env.Timers().StartPeriodic(5, [&] {
    ++Count;
    // The callback goes on using its captures after stopping itself, so the timer service has to
    // keep it alive until it returns.
    Env.Timers().StopPeriodic(Self);
    Env.Timers().StartPeriodic(7, [&] { ++Other; });
  });
  Env.Clock().SleepMs(20);
  EXPECT_EQ(Count, 1);
  // The second timer starts at 5 with a period of 7, and its third turn at 26 lies beyond the 20
  // ms slept.
  EXPECT_EQ(Other, 2); // at 12 and 19
  Env.Timers().Refuse = true;
  // Zero is the answer for a timer that could not be started, so no running timer may have it as
  // its id.
  EXPECT_EQ(Env.Timers().StartPeriodic(10, [] {}), 0);
}

TEST_F(HeadlessPlatformTest, KeyPressReleasedBeforeAnyoneAskedIsSeenOnce) {
  HeadlessKeys &K = Env.Keys();
  K.Press(VK::Return);
  K.Release(VK::Return);
  // The first question uses up the remembered press. A press and release between two samples would
  // be lost without it.
  EXPECT_TRUE(K.IsKeyDown(VK::Return));
  EXPECT_FALSE(K.IsKeyDown(VK::Return));
  K.Press('Z');
  EXPECT_TRUE(K.IsKeyDown('Z'));
  EXPECT_TRUE(K.IsKeyDown('Z'));
  K.Release('Z');
  // The press was already seen while Z was held, so nothing is left over to report after the
  // release.
  EXPECT_FALSE(K.IsKeyDown('Z'));
  // Codes outside the key table count as up.
  EXPECT_FALSE(K.IsKeyDown(-1));
  EXPECT_FALSE(K.IsKeyDown(999));
}

TEST(InputScriptTest, ParsesEveryFormAndNamesTheBadLine) {
  std::vector<ScriptEvent> E;
  std::string Err;
  ASSERT_TRUE(ParseInputScript(
      "# start\n0 Enter down\n\n3 Num7 tap\r\n5 close\n6 Enter up\n9 MouseLeft down\n", E, Err))
      << Err;
  // Comments and blank lines give no event, while a tap gives two: Num7 goes down at frame 3 and
  // up at frame 4. With the four other lines that makes six.
  ASSERT_EQ(E.size(), 6u);
  EXPECT_EQ(E[0].Key, VK::Return);
  EXPECT_TRUE(E[0].Down);
  EXPECT_EQ(E[1].Key, VK::Numpad0 + 7);
  EXPECT_EQ(E[1].Frame, 3u);
  EXPECT_EQ(E[2].Frame, 4u);
  EXPECT_FALSE(E[2].Down);
  EXPECT_EQ(E[3].Key, ScriptCloseKey);
  EXPECT_EQ(E[5].Key, VK::LButton);
  const char *Bad[] = {"x Enter down",       "1 Enter",       "1 Foo down", "1 Enter press",
                       "1 Enter down extra", "-1 Enter down", "1 close now", "1 close tap extra"};
  for (const char *B : Bad) {
    std::vector<ScriptEvent> Out;
    std::string Why;
    EXPECT_FALSE(ParseInputScript(std::string("0 Up down\n") + B + "\n", Out, Why)) << B;
    EXPECT_NE(Why.find("line 2"), std::string::npos) << Why;
  }
}

// A close request has no release, so a tap gives one event where a key's gives two, and "up" is
// accepted but gives none. The lines also show that the last one needs no line break.
TEST(InputScriptTest, CloseAloneOrWithAnActionWord) {
  struct {
    const char *Line;
    size_t Events;
  } Cases[] = {{"7 close", 1}, {"7 close down", 1}, {"7 close tap", 1}, {"7 close up", 0}};
  for (const auto &C : Cases) {
    std::vector<ScriptEvent> E;
    std::string Err;
    ASSERT_TRUE(ParseInputScript(C.Line, E, Err)) << C.Line << ": " << Err;
    ASSERT_EQ(E.size(), C.Events) << C.Line;
    for (const ScriptEvent &Ev : E) {
      EXPECT_EQ(Ev.Key, ScriptCloseKey) << C.Line;
      EXPECT_EQ(Ev.Frame, 7u) << C.Line;
    }
  }
}

// Names are case-sensitive, and 0 means unknown. The digits of the main row and those of the
// number pad have separate codes.
TEST(InputScriptTest, KeyNamesOfTheContract) {
  struct {
    const char *Name;
    int Code;
  } Cases[] = {{"Down", VK::Down},
               {"Left", VK::Left},
               {"Right", VK::Right},
               {"Up", VK::Up},
               {"Space", VK::Space},
               {"Escape", VK::Escape},
               {"X", 'X'},
               {"C", 'C'},
               {"Shift", VK::Shift},
               {"Ctrl", VK::Control},
               {"Alt", VK::Menu},
               {"F4", VK::F4},
               {"F5", VK::F5},
               {"F8", VK::F8},
               {"F9", VK::F9},
               {"F10", VK::F10},
               {"F12", VK::F12},
               {"0", '0'},
               {"9", '9'},
               {"Num0", VK::Numpad0},
               {"Add", VK::Add},
               {"Subtract", VK::Subtract},
               {"Multiply", VK::Multiply},
               {"Divide", VK::Divide},
               {"Decimal", VK::Decimal},
               {"MouseRight", VK::RButton},
               {"enter", 0},
               {"Num10", 0},
               {"F1", 0}};
  for (const auto &C : Cases)
    EXPECT_EQ(ScriptKeyCode(C.Name), C.Code) << C.Name;
}

TEST_F(HeadlessPlatformTest, ScriptArrivesAtFrameBoundariesWithKeyMessages) {
  HeadlessHost &H = Env.Host();
  H.SetScript(
      {{0, VK::Menu, true}, {0, VK::Return, true}, {2, VK::Return, false}, {3, ScriptCloseKey, true}});
  // Opening the host already delivers the events of frame 0, before any frame has been waited for.
  ASSERT_TRUE(H.Open());
  HostEvent E;
  ASSERT_TRUE(H.PollEvent(E));
  EXPECT_EQ(E.Type, HostEvent::KeyDown);
  EXPECT_EQ(E.VirtualKey, VK::Menu);
  ASSERT_TRUE(H.PollEvent(E));
  EXPECT_EQ(E.VirtualKey, VK::Return);
  // The message carries the state of Alt at that moment, which is why the script's order within a
  // frame matters.
  EXPECT_TRUE(E.Alt);
  EXPECT_FALSE(H.PollEvent(E));
  H.FrameWaited();
  EXPECT_TRUE(Env.Keys().Held(VK::Return));
  H.FrameWaited();
  EXPECT_FALSE(Env.Keys().Held(VK::Return));
  // Frame 2 let go of Enter, which changed the key state but queued no message.
  EXPECT_FALSE(H.PollEvent(E));
  H.FrameWaited();
  ASSERT_TRUE(H.PollEvent(E));
  EXPECT_EQ(E.Type, HostEvent::CloseRequest);
  EXPECT_EQ(H.Frames, 3u);
}

TEST_F(HeadlessPlatformTest, FrameLimitPostsOneCloseRequestAndWaitEventMovesTheClock) {
  HeadlessHost &H = Env.Host();
  H.FrameLimit = 2;
  std::vector<uint64_t> Seen;
  H.OnFrame = [&](uint64_t F) { Seen.push_back(F); };
  ASSERT_TRUE(H.Open());
  HostEvent E;
  H.FrameWaited();
  EXPECT_FALSE(H.PollEvent(E));
  // With nothing queued the wait runs its full time, and the virtual clock moves by those 30 ms.
  H.WaitEvent(30);
  EXPECT_EQ(Env.Clock().NowMs(), 30u);
  H.FrameWaited();
  H.WaitEvent(30); // a message is pending: no time passes
  EXPECT_EQ(Env.Clock().NowMs(), 30u);
  ASSERT_TRUE(H.PollEvent(E));
  EXPECT_EQ(E.Type, HostEvent::CloseRequest);
  // The limit of 2 is now passed, yet the request is not repeated.
  H.FrameWaited();
  EXPECT_FALSE(H.PollEvent(E));
  EXPECT_EQ(Seen, (std::vector<uint64_t>{1, 2, 3}));
}

// The date moves with the virtual clock from midnight of 1 January 2026
// (days since 30 December 1899); the wall clock's keeps its milliseconds.
TEST_F(HeadlessPlatformTest, TheLocalDateIsTheVirtualClocksAndTheWallClockKeepsMilliseconds) {
  HeadlessClock &C = Env.Clock();
  // Taking off the time already on the clock gives the date at its zero, whatever the fixture has
  // run before.
  const double Start = C.LocalDays() - static_cast<double>(C.NowMs()) / 86400000.0;
  EXPECT_DOUBLE_EQ(Start, 46023.0);
  C.AdvanceTo(C.NowMs() + 43200000); // half a day
  // The second term is the time that was on the clock before the half day was added.
  EXPECT_NEAR(C.LocalDays() - Start, 0.5 + static_cast<double>(C.NowMs() - 43200000) / 86400000.0, 1e-9);

  // Within one second of the whole-second reading, and not always on a whole second.
  std::time_t Seconds = std::time(nullptr);
  std::tm Local{};
  localtime_r(&Seconds, &Local);
  // 25569 is the number of days from 30 December 1899 to 1 January 1970. The offset turns UTC
  // seconds into local ones.
  const double Whole = 25569.0 + static_cast<double>(Seconds + Local.tm_gmtoff) / 86400.0;
  // Two seconds of leeway cover the cut-off fraction and the time between the two readings.
  EXPECT_NEAR(WallClockLocalDays(), Whole, 2.0 / 86400.0);
  bool Fraction = false;
  // A single reading may happen to fall on a whole second, so several are tried.
  for (int I = 0; I < 20 && !Fraction; ++I) {
    const double Ms = WallClockLocalDays() * 86400000.0;
    // Rounding first removes the floating-point error of the conversion from days, which would
    // otherwise pass for a fraction.
    Fraction = std::fmod(std::round(Ms), 1000.0) != 0.0;
  }
  EXPECT_TRUE(Fraction) << "the stamps keep the milliseconds";
}

TEST_F(HeadlessPlatformTest, PresentKeepsTheLastPictureAndMessageBoxesAreRecorded) {
  HeadlessHost &H = Env.Host();
  std::vector<uint16_t> Pix(4 * 3, 0);
  // Rows are four pixels apart though only two are shown, so this is row 2, column 1. The stored
  // picture drops the padding: six pixels, with this one at index 5.
  Pix[4 * 2 + 1] = 0xF800;
  H.Present(Pix.data(), 2, 3, 4, HostRect{0, 0, 640, 480});
  EXPECT_EQ(H.Presents, 1u);
  ASSERT_EQ(H.LastPicture.size(), 6u);
  EXPECT_EQ(H.LastPicture[2 * 2 + 1], 0xF800);
  EXPECT_EQ(H.LastDest.Right, 640);
  H.MessageBox("Fablewright", "text", MessageIcon::Error);
  ASSERT_EQ(H.MessageBoxes.size(), 1u);
  EXPECT_EQ(H.MessageBoxes[0].Caption, "Fablewright");
}

TEST(PictureFilesTest, CrcCoversEveryPixelAndPngIsWellFormed) {
  std::vector<uint16_t> A(320 * 240, 0), B = A;
  // Only the very last pixel differs, so a checksum that stopped short of it would give equal
  // results.
  B[320 * 239 + 319] = 1;
  EXPECT_NE(PictureCrc32(A.data(), 320, 240, 320), PictureCrc32(B.data(), 320, 240, 320));
  // CRC-32 of the bytes 00 F8 (one red pixel, little-endian).
  uint16_t Red = 0xF800;
  EXPECT_EQ(PictureCrc32(&Red, 1, 1, 1), 0xF2BF68D1u);
  test::ScopedHeadlessPlatform Env;
  std::string P = Env.Root() + "/shot.png";
  ASSERT_TRUE(WritePicturePng(P, B.data(), 320, 240, 320));
  std::string Bytes = Env.ReadFile(P);
  // A PNG signature takes 8 bytes and the IHDR chunk 25: length, type, 13 bytes of data and a
  // checksum. The type thus starts at 12, and the bit depth follows width and height at 24.
  ASSERT_GT(Bytes.size(), 33u);
  EXPECT_EQ(Bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(Bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(static_cast<unsigned char>(Bytes[24]), 8u); // bit depth
  EXPECT_EQ(static_cast<unsigned char>(Bytes[25]), 2u); // RGB
  // A file that cannot be created is reported by the return value.
  EXPECT_FALSE(WritePicturePng(Env.Root() + "/no/such/dir/x.png", B.data(), 320, 240, 320));
}

} // namespace
} // namespace fbw
