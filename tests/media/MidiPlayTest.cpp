// The MIDI sequencer against the recorded MIDI log: start-up messages and
// their times, volume and pan values, loop-point wrapping, the divisor at
// several tempos, and the reader's refusals.
#include "media/MidiPlay.h"

#include "AudioTestKit.h"

namespace fbw::test {
namespace {

std::vector<uint8_t> Bytes(const std::string& S) { return {S.begin(), S.end()}; }

MidiEv On(uint32_t D, int Ch, int Note, int Vel = 100) {
  return {D, {uint8_t(0x90 + Ch), uint8_t(Note), uint8_t(Vel)}};
}
MidiEv Cc(uint32_t D, int Ch, int Ctl, int Val) { return {D, {uint8_t(0xB0 + Ch), uint8_t(Ctl), uint8_t(Val)}}; }
MidiEv Tempo(uint32_t D, uint32_t Us) {
  return {D, {0xFF, 0x51, 0x03, uint8_t(Us >> 16), uint8_t(Us >> 8), uint8_t(Us)}};
}

class MidiPlayTest : public AudioTest {
protected:
  void Load(const std::string& File) { Player->LoadFromBytes(Bytes(File), "song.mid"); }
  // Plays and runs past the start-up (141 ms), returning the time Play was called.
  uint64_t PlayPastStartup() {
    uint64_t T = Now();
    Player->Play();
    Run(141);
    return T;
  }
  std::unique_ptr<TMidiPlayer> Player = std::make_unique<TMidiPlayer>();
};

TEST_F(MidiPlayTest, LoadResetsControllersAndPlayStartsWithTimedSetup) {
  Run(1000);
  Load(MakeMidi(0, 480, {MidiTrack({On(0, 0, 60)})}));
  ASSERT_EQ(Midi->At(1000).size(), 16u);
  EXPECT_EQ(Midi->At(1000)[0], "B0 79 00");
  EXPECT_EQ(Midi->At(1000)[15], "BF 79 00");
  Midi->Lines.clear();
  Player->Play();
  Run(200);
  EXPECT_EQ(Midi->At(1049).size(), 0u);
  EXPECT_EQ(Midi->At(1050), std::vector<std::string>{"F0 7E 7F 09 01 F7"});
  auto Pitch = Midi->At(1100);
  ASSERT_EQ(Pitch.size(), 64u);
  EXPECT_EQ(Pitch[0], "B0 65 00");
  EXPECT_EQ(Pitch[1], "B0 64 00");
  EXPECT_EQ(Pitch[2], "B0 06 02");
  EXPECT_EQ(Pitch[3], "B0 26 00");
  EXPECT_EQ(Pitch[63], "BF 26 00");
  auto Vol = Midi->At(1120);
  ASSERT_EQ(Vol.size(), 16u);
  EXPECT_EQ(Vol[0], "B0 07 64");
  auto Pan = Midi->At(1130);
  ASSERT_EQ(Pan.size(), 16u);
  EXPECT_EQ(Pan[5], "B5 0A 40");
  // The first note plays on the first clocked tick, once the set-up is over.
  EXPECT_EQ(Midi->At(1141), std::vector<std::string>{"90 3C 64"});
  for (uint64_t T = 1131; T < 1141; ++T) EXPECT_TRUE(Midi->At(T).empty()) << T;
}

TEST_F(MidiPlayTest, StopSilencesEveryChannel) {
  Load(MakeMidi(0, 480, {MidiTrack({On(0, 0, 60)})}));
  PlayPastStartup();
  Midi->Lines.clear();
  Player->Stop();
  ASSERT_EQ(Midi->Lines.size(), 32u);
  EXPECT_EQ(Midi->Lines[0].substr(Midi->Lines[0].find(' ') + 1), "B0 40 00");
  EXPECT_EQ(Midi->Lines[1].substr(Midi->Lines[1].find(' ') + 1), "B0 7B 00");
  EXPECT_FALSE(Player->Playing());
  Midi->Lines.clear();
  Player->Stop(); // stopped already: nothing more
  EXPECT_TRUE(Midi->Lines.empty());
}

struct VolumeCase {
  int Volume, Balance, SongVolume, SongPan;
  const char *Vol, *Pan;
};

TEST_F(MidiPlayTest, SongControllersFollowVolumeAndBalance) {
  const VolumeCase Cases[] = {
      {100, 50, 127, 64, "B0 07 7F", "B0 0A 40"}, {50, 50, 127, 64, "B0 07 3F", "B0 0A 40"},
      {0, 0, 127, 64, "B0 07 00", "B0 0A 00"},    {1, 100, 99, 64, "B0 07 00", "B0 0A 7F"},
      {75, 75, 100, 20, "B0 07 4B", "B0 0A 46"},  {200, -5, 80, 127, "B0 07 50", "B0 0A 1B"},
  };
  for (const auto& C : Cases) {
    Load(MakeMidi(0, 480, {MidiTrack({On(0, 0, 60), Cc(480, 0, 7, C.SongVolume), Cc(0, 0, 10, C.SongPan)})}));
    PlayPastStartup();
    Player->SetVolume(C.Volume);
    Player->SetBalance(C.Balance);
    Midi->Lines.clear();
    Run(600);
    EXPECT_EQ(Midi->Matching("B0 07").size(), 1u) << C.Volume;
    auto V = Midi->Matching("B0 07"), P = Midi->Matching("B0 0A");
    ASSERT_FALSE(V.empty());
    ASSERT_FALSE(P.empty());
    EXPECT_EQ(V.back().substr(V.back().find(' ') + 1), C.Vol) << C.Volume;
    EXPECT_EQ(P.back().substr(P.back().find(' ') + 1), C.Pan) << C.Balance;
  }
}

TEST_F(MidiPlayTest, VolumeAndBalanceResendEveryChannel) {
  Load(MakeMidi(0, 480, {MidiTrack({On(0, 0, 60), Cc(0, 3, 7, 90), Cc(0, 3, 10, 30)})}));
  PlayPastStartup();
  Midi->Lines.clear();
  Player->SetVolume(33);
  auto V = Midi->Matching("B");
  ASSERT_EQ(V.size(), 16u);
  EXPECT_EQ(V[0].substr(V[0].find(' ') + 1), "B0 07 21");  // MulDiv(100, 33, 100)
  EXPECT_EQ(V[3].substr(V[3].find(' ') + 1), "B3 07 1E");  // MulDiv(90, 33, 100) = 29.7 -> 30
  Midi->Lines.clear();
  Player->SetBalance(60);
  auto P = Midi->Matching("B");
  ASSERT_EQ(P.size(), 16u);
  EXPECT_EQ(P[0].substr(P[0].find(' ') + 1), "B0 0A 54");  // 64 + 120 - 100
  EXPECT_EQ(P[3].substr(P[3].find(' ') + 1), "B3 0A 32");  // 30 + 20
}

TEST_F(MidiPlayTest, SettingsBeforeTheSetupWaitAndPlayResetsThem) {
  Load(MakeMidi(0, 480, {MidiTrack({On(0, 0, 60)})}));
  Player->SetVolume(10);
  Player->Play(); // resets volume, balance and tempo
  EXPECT_EQ(Player->Inspect().Volume, 100);
  Player->SetVolume(50);
  Player->SetTempo(20000);
  EXPECT_EQ(Player->Inspect().TempoPercent, 10000);
  Player->SetTempo(-3);
  EXPECT_EQ(Player->Inspect().TempoPercent, 1);
  Player->SetVolume(65536 + 40); // compared as a 16-bit value
  EXPECT_EQ(Player->Inspect().Volume, 40);
  EXPECT_TRUE(Midi->Matching("B0 07").empty()); // nothing sent before the set-up's volumes
  Run(130);
  EXPECT_EQ(Midi->Matching("B0 07").size(), 1u);
  EXPECT_NE(Midi->Matching("B0 07")[0].find("B0 07 28"), std::string::npos);
}

struct DivisorCase {
  uint32_t Tempo;
  int Percent;
  uint32_t Quotient, Factor, Divisor;
};

TEST_F(MidiPlayTest, DivisorAtSeveralTempos) {
  const DivisorCase Cases[] = {
      {500000, 100, 62500, 8, 500000},
      {500000, 1, 48828, 1024, 49999872},
      {500000, 150, 47619, 7, 333333},
      {500000, 10000, 5000, 1, 5000},
      {1000, 200, 500, 1, 500},
      {0, 100, 1, 1, 1},                          // would be 0: kept at 1
      {5, 10000, 1, 1, 1},                        // 500 / 10000 is 0: kept at 1
      {16777215, 1, 1638399, 1024, 1677720576},   // quotient wider than 16 bits
  };
  for (const auto& C : Cases) {
    Load(MakeMidi(0, 480, {MidiTrack({Tempo(0, C.Tempo), On(0, 0, 60)})}));
    Player->Play();
    Player->SetTempo(C.Percent);
    auto S = Player->Inspect();
    EXPECT_EQ(S.DivisorQuotient, C.Quotient) << C.Tempo << " " << C.Percent;
    EXPECT_EQ(S.DivisorFactor, C.Factor) << C.Tempo << " " << C.Percent;
    EXPECT_EQ(S.Divisor, C.Divisor) << C.Tempo << " " << C.Percent;
  }
}

TEST_F(MidiPlayTest, TickClockFollowsTempoAndPercent) {
  // 480 ticks a quarter note at 500000 us: 0.96 ticks a millisecond.
  Load(MakeMidi(0, 480, {MidiTrack({On(0, 0, 60), On(100000, 0, 62)})}));
  PlayPastStartup();
  uint32_t T0 = Player->CurrentTick();
  Run(1000);
  EXPECT_EQ(Player->CurrentTick() - T0, 960u);
  Player->SetTempo(200);
  T0 = Player->CurrentTick();
  Run(1000);
  EXPECT_NEAR(double(Player->CurrentTick() - T0), 1920.0, 1.0); // the accumulator carries a part tick
  // A divisor of 1 (tempo 0) runs the clock fast but never divides by zero or wraps the quotient.
  Load(MakeMidi(0, 480, {MidiTrack({Tempo(0, 0), On(0, 0, 60), On(2000000000, 0, 62)})}));
  PlayPastStartup();
  T0 = Player->CurrentTick();
  Run(10);
  EXPECT_EQ(Player->CurrentTick() - T0, 10u * 480000u);
}

TEST_F(MidiPlayTest, TempoEventChangesTheClock) {
  Load(MakeMidi(0, 480, {MidiTrack({On(0, 0, 60), Tempo(0, 250000), On(100000, 0, 62)})}));
  PlayPastStartup();
  EXPECT_EQ(Player->Inspect().Tempo, 250000u);
  uint32_t T0 = Player->CurrentTick();
  Run(1000);
  EXPECT_EQ(Player->CurrentTick() - T0, 1920u);
}

TEST_F(MidiPlayTest, LoopPointWrapsToItsFirstEvent) {
  Load(MakeMidi(1, 480,
                {MidiTrack({On(0, 0, 60), Cc(1920, 0, 111, 0), On(0, 0, 64), On(480, 0, 67)}),
                 MidiTrack({On(1920, 1, 40)})}));
  auto S = Player->Inspect();
  EXPECT_EQ(S.LoopTick, 1920u);
  EXPECT_EQ(S.LoopIndex, 1); // the first event of tick 1920
  EXPECT_EQ(S.EndTick, 2400u);
  PlayPastStartup();
  EXPECT_FALSE(Player->Looped());
  Midi->Lines.clear();
  Run(2600); // 2400 ticks and a little more
  EXPECT_TRUE(Player->Looped());
  EXPECT_TRUE(Player->Playing());
  // After the wrap the song goes on from tick 1920: the loop's notes play again, the first does not.
  auto Notes = Midi->Matching("9");
  ASSERT_GE(Notes.size(), 5u);
  EXPECT_EQ(Midi->Matching("90 3C").size(), 0u);
  EXPECT_GE(Midi->Matching("90 40").size(), 2u);
  EXPECT_GE(Player->CurrentTick(), 1920u);
  EXPECT_LT(Player->CurrentTick(), 2400u);
}

TEST_F(MidiPlayTest, WithoutLoopPointTheSongLoopsFromTheStart) {
  Load(MakeMidi(0, 96, {MidiTrack({On(0, 0, 60), On(96, 0, 62)})}));
  EXPECT_EQ(Player->Inspect().LoopTick, 0u);
  PlayPastStartup();
  Run(1200);
  EXPECT_TRUE(Player->Looped());
  EXPECT_GE(Midi->Matching("90 3C").size(), 3u);
}

TEST_F(MidiPlayTest, LoopPointOnTheLastTickNeverWraps) {
  Load(MakeMidi(0, 96, {MidiTrack({On(0, 0, 60), Cc(96, 0, 111, 0)}, false)}));
  PlayPastStartup();
  Run(2000);
  EXPECT_TRUE(Player->Looped());
  EXPECT_TRUE(Player->Playing());
  EXPECT_EQ(Midi->Matching("90 3C").size(), 1u);
}

TEST_F(MidiPlayTest, LoopWhoseEventsShareOneTickDoesNotHang) {
  // Every event at tick 200 with no loop point: each period wraps at most once.
  Load(MakeMidi(0, 96, {MidiTrack({On(200, 0, 60), On(0, 0, 62)}, false)}));
  PlayPastStartup();
  Run(400);
  EXPECT_TRUE(Player->Looped());
  EXPECT_GE(Midi->Matching("90 3C").size(), 2u);
  EXPECT_LE(Midi->Matching("90 3C").size(), 401u);
}

TEST_F(MidiPlayTest, StartSkipsTheLeadInUpToHalfABeat) {
  Load(MakeMidi(0, 480, {MidiTrack({Cc(0, 0, 7, 100), On(960, 0, 60)})}));
  Player->Play();
  EXPECT_EQ(Player->CurrentTick(), 720u);
  Load(MakeMidi(0, 480, {MidiTrack({Cc(0, 0, 7, 100), On(40000, 0, 60)})}));
  Player->Play();
  EXPECT_EQ(Player->CurrentTick(), 0u); // 39760 read as a 16-bit signed value is negative
}

TEST_F(MidiPlayTest, RunningStatusContinuesAfterAMetaEvent) {
  std::string Body = MidiTrack({On(0, 2, 60), {0, {0xFF, 0x01, 0x02, 'h', 'i'}}, {0, {62, 90}}, {0, {0xC2, 5}}, {0, {7}}});
  Load(MakeMidi(0, 480, {Body}));
  EXPECT_EQ(Player->Inspect().EventCount, 6);
  PlayPastStartup();
  EXPECT_EQ(Midi->Matching("92 3E 5A").size(), 1u);
  EXPECT_EQ(Midi->Matching("C2 07").size(), 1u);
}

TEST_F(MidiPlayTest, SysExEventsAreSentInOrder) {
  Load(MakeMidi(0, 480, {MidiTrack({On(0, 0, 60), {0, {0xF0, 0x04, 0x43, 0x10, 0x4C, 0xF7}}, On(0, 0, 61)})}));
  EXPECT_EQ(Player->Inspect().SysExCount, 2);
  PlayPastStartup();
  Run(5);
  auto S = Midi->Matching("F0 43");
  ASSERT_EQ(S.size(), 1u);
  EXPECT_EQ(S[0].substr(S[0].find(' ') + 1), "F0 43 10 4C F7");
  EXPECT_EQ(Midi->Matching("90 3D").size(), 1u);
}

TEST_F(MidiPlayTest, SysExEndsTheTickAndTheFirstTempoEventSetsTheStartTempo) {
  Load(MakeMidi(0, 480, {MidiTrack({On(0, 0, 60), {0, {0xF0, 0x03, 0x41, 0x10, 0xF7}}, On(0, 0, 61),
                                    Tempo(5000, 250000), Tempo(10, 400000)})}));
  uint64_t T = Now();
  Player->Play();
  EXPECT_EQ(Player->Inspect().Tempo, 250000u); // the first tempo event of the song, late as it is
  Run(142);
  EXPECT_EQ(Midi->At(T + 141), (std::vector<std::string>{"90 3C 64", "F0 41 10 F7"}));
  EXPECT_EQ(Midi->At(T + 142), std::vector<std::string>{"90 3D 64"}); // the rest waits a period
}

TEST_F(MidiPlayTest, FadesStepTheChannelVolumes) {
  Load(MakeMidi(0, 480, {MidiTrack({On(0, 0, 60), On(100000, 0, 61)})}));
  PlayPastStartup();
  Midi->Lines.clear();
  Player->FadeOut(1000);
  Run(1100);
  auto V = Midi->Matching("B0 07");
  ASSERT_GE(V.size(), 10u);
  EXPECT_NE(V.front().find("B0 07 64"), std::string::npos); // starts from the full level
  EXPECT_NE(V.back().find("B0 07 00"), std::string::npos);
  EXPECT_EQ(Player->Inspect().FadeLevel, 0);
  // Half way the level is 50.
  bool Half = false;
  for (auto& L : V)
    if (L.find("B0 07 32") != std::string::npos) Half = true;
  EXPECT_TRUE(Half);
  Player->FadeIn(0);
  EXPECT_EQ(Player->Inspect().FadeLevel, 100);
}

TEST_F(MidiPlayTest, ReaderRefusesBadHeadersWithItsMessage) {
  const std::string Cases[] = {
      "",
      "MThd",
      "MTh" + std::string("d\0\0\0\x07\0\0\0\x01\0\x60", 11),
      MakeMidi(0, 96, {}).replace(0, 4, "RIFF"),
      MakeMidi(0, 96, {MidiTrack({On(0, 0, 60)})}).replace(14, 4, "MTrx"),
      MakeMidi(0, 96, {""}), // a track of length 0: no first delta time
      MakeMidi(0, 96, {MidiTrack({On(0, 0, 60)})}).substr(0, 25), // the track runs past the file
  };
  for (const auto& C : Cases) {
    try {
      Load(C);
      ADD_FAILURE() << "accepted " << C.size() << " bytes";
    } catch (const EInvalidMidiFile& E) {
      EXPECT_EQ(E.Message(), "Invalid MIDI File");
    }
  }
}

TEST_F(MidiPlayTest, FaultsInsideTrackDataLeaveAnEmptySong) {
  const std::string Bodies[] = {
      std::string("\x00\x90\x3C", 3),           // ends in the middle of an event
      std::string("\x00\x3C\x40", 3),           // data byte without a running status
      MidiTrack({Tempo(0, 1).Delta == 0 ? MidiEv{0, {0xFF, 0x51, 0x02, 0x01, 0x02}} : MidiEv{}}),
      std::string("\x00\xFF\x01\x10\x41", 5),   // meta length past the track
  };
  for (const auto& B : Bodies) {
    Load(MakeMidi(0, 96, {B}));
    auto S = Player->Inspect();
    EXPECT_EQ(S.EventCount, 0);
    EXPECT_EQ(S.SysExCount, 0);
    Player->Play();
    EXPECT_FALSE(Player->Playing());
  }
}

TEST_F(MidiPlayTest, MoreThanTheEventLimitLeavesAnEmptySong) {
  std::vector<MidiEv> Evs(100001, MidiEv{0, {0x90, 60, 1}});
  Load(MakeMidi(0, 96, {MidiTrack(Evs, false)}));
  EXPECT_EQ(Player->Inspect().EventCount, 0);
  Evs.resize(99999);
  Load(MakeMidi(0, 96, {MidiTrack(Evs, true)}));
  EXPECT_EQ(Player->Inspect().EventCount, 100000);
}

TEST_F(MidiPlayTest, UnreadableFileStillEndsTheOldSong) {
  Load(MakeMidi(0, 480, {MidiTrack({On(0, 0, 60)})}));
  PlayPastStartup();
  EXPECT_THROW(Player->Load(Env.GameDir() + "missing.mid"), EFOpenError);
  EXPECT_FALSE(Player->Playing());
  EXPECT_EQ(Player->Inspect().EventCount, 0);
  Player->Load(Game("b.mid", MakeMidi(0, 96, {MidiTrack({On(0, 0, 61)})})));
  EXPECT_EQ(Player->Inspect().EventCount, 2);
  EXPECT_EQ(Player->Inspect().FileName, Env.GameDir() + "b.mid");
}

TEST(MidiEventList, BlocksAndBounds) {
  TMidiEventList L;
  for (int I = 0; I < 20001; ++I) {
    auto E = std::make_unique<TMidiEvent>();
    E->Tick = uint32_t(I);
    ASSERT_TRUE(L.Add(std::move(E)));
  }
  EXPECT_EQ(L.Count(), 20001);
  EXPECT_EQ(L.Items(10000)->Tick, 10000u);
  EXPECT_EQ(L.Items(20000)->Tick, 20000u);
  EXPECT_EQ(L.Items(20001), nullptr);
  EXPECT_EQ(L.Items(-1), nullptr);
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
}

TEST(MidiMulDiv, RoundsToNearest) {
  EXPECT_EQ(MulDiv(90, 33, 100), 30);
  EXPECT_EQ(MulDiv(50, 1, 100), 1);  // 0.5 rounds up
  EXPECT_EQ(MulDiv(49, 1, 100), 0);
  EXPECT_EQ(MulDiv(-50, 1, 100), -1);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(MidiPlayerNoDevice, CreateFailsWithoutMidiOutput) {
  ScopedHeadlessPlatform Env;
  Env.Services().midi.reset();
  EXPECT_THROW(TMidiPlayer(), EMidiError);
}

} // namespace
} // namespace fbw::test

// ---- the sleeping timer against a timer that runs every period ----

namespace fbw::test {
namespace {

// Forwards to the headless timers but has no sleeping timers of its own, so
// the player's timer is called every period, as a plain periodic timer.
class EveryPeriodTimers : public Timers {
public:
  explicit EveryPeriodTimers(std::unique_ptr<Timers> T) : Inner(std::move(T)) {}
  int StartPeriodic(uint32_t PeriodMs, Callback Fn) override { return Inner->StartPeriodic(PeriodMs, std::move(Fn)); }
  void StopPeriodic(int Id) override { Inner->StopPeriodic(Id); }
  int StartWindowTimer(uint32_t PeriodMs, Callback Fn) override {
    return Inner->StartWindowTimer(PeriodMs, std::move(Fn));
  }
  void StopWindowTimer(int Id) override { Inner->StopWindowTimer(Id); }

private:
  std::unique_ptr<Timers> Inner;
};

struct SongRun {
  std::vector<std::string> Log;
  std::vector<uint32_t> Ticks; // the song position read at each step
  uint64_t TimerCalls = 0;
};

// A song with tempo changes, a system-exclusive event, a loop point and a
// long rest, played through fades, a tempo change, position reads, a stop
// and a replay; everything the output was sent, with its times.
SongRun PlaySong(bool EveryPeriod) {
  ScopedHeadlessPlatform Env;
  auto M = std::make_unique<RecordingMidi>(Env.Clock());
  RecordingMidi* Midi = M.get();
  Env.Services().midi = std::move(M);
  if (EveryPeriod)
    Env.Services().timers = std::make_unique<EveryPeriodTimers>(std::move(Env.Services().timers));
  SongRun R;
  {
    TMidiPlayer Player;
    const std::string Song = MakeMidi(
        1, 96,
        {MidiTrack({Tempo(0, 600000), On(10, 0, 60), Cc(7, 0, 7, 90), On(50, 0, 62), Tempo(30, 333333),
                    {5, {0xF0, 0x03, 0x41, 0x10, 0xF7}}, On(0, 0, 64), Cc(40, 0, 111, 0), On(13, 0, 65),
                    Cc(61, 0, 10, 20), On(200, 0, 67), On(900, 0, 69)}),
         MidiTrack({On(25, 1, 40), On(77, 1, 41), On(333, 1, 43)})});
    Player.LoadFromBytes(std::vector<uint8_t>(Song.begin(), Song.end()), "song.mid");
    // Reading the position brings the clock up to now; some steps do not.
    auto Run = [&](uint64_t Ms, bool Read = true) {
      Env.Clock().AdvanceTo(Env.Clock().NowMs() + Ms);
      if (Read) R.Ticks.push_back(Player.CurrentTick());
    };
    Run(7);
    Player.Play();
    Run(130);
    Player.FadeIn(500);
    Run(333, false);
    Player.SetTempo(170);
    Run(1250);
    Player.FadeOut(800);
    Run(420);
    Player.SetVolume(60);
    Player.SetBalance(30);
    Run(900, false);
    Player.SetTempo(45);
    Run(2100);
    Player.Stop();
    Run(300);
    Player.Play();
    Run(3000);
    R.TimerCalls = Env.Clock().TimerCalls;
  }
  R.Log = Midi->Lines;
  return R;
}

TEST(MidiTimer, SleepingBetweenPeriodsSendsWhatEveryPeriodSends) {
  const SongRun Sleeping = PlaySong(false), Periodic = PlaySong(true);
  ASSERT_GT(Periodic.Log.size(), 200u);
  const size_t N = std::min(Sleeping.Log.size(), Periodic.Log.size());
  for (size_t I = 0; I < N; ++I)
    ASSERT_EQ(Sleeping.Log[I], Periodic.Log[I]) << "first difference at line " << I;
  EXPECT_EQ(Sleeping.Log.size(), Periodic.Log.size());
  EXPECT_EQ(Sleeping.Ticks, Periodic.Ticks);
  // Every period of the 8.4 s runs the timer in one case, a small part of
  // them in the other.
  EXPECT_GT(Periodic.TimerCalls, 8000u);
  EXPECT_LT(Sleeping.TimerCalls * 4, Periodic.TimerCalls);
}

TEST(MidiTimer, NothingPlayingMeansNoTimerCalls) {
  ScopedHeadlessPlatform Env;
  Env.Services().midi = std::make_unique<RecordingMidi>(Env.Clock());
  TMidiPlayer Player;
  Env.Clock().AdvanceTo(10);
  const uint64_t Calls = Env.Clock().TimerCalls;
  Env.Clock().AdvanceTo(10000);
  EXPECT_EQ(Env.Clock().TimerCalls, Calls);
}

} // namespace
} // namespace fbw::test
