// The audio facade through the flat routines: the player chosen by file
// content, the 16 sound slots with their locks, music settings reaching
// the players, and refusals answered with false.
#include "media/AudioSonarel.h"

#include "AudioTestKit.h"
#include "media/MP3Player.h"
#include "media/MidiPlay.h"
#include "media/Sonarel.h"
#include "media/WavePlayer.h"

namespace fbw::test {
namespace {

class AudioSonarelTest : public AudioTest {
protected:
  AudioSonarelTest() {
    EXPECT_TRUE(AudioOpen());
    EXPECT_TRUE(AudioOpenMidi());
    EXPECT_TRUE(AudioOpenWave());
    Midi = MakeMidi(0, 480, {MidiTrack({{0, {0x90, 60, 100}}, {480, {0x80, 60, 0}}})});
    Wave = MakePcmWav(1, 22050, 16, Sine(441, 22050, 8000, 22050));
  }
  ~AudioSonarelTest() override { AudioClose(); }
  TAudioSonarel& A() { return *AudioSonarel; }
  // N distinct one-second sounds in the game folder.
  std::vector<std::string> Sounds(int N) {
    std::vector<std::string> R;
    for (int I = 0; I < N; ++I) R.push_back(Game("se" + std::to_string(I) + ".wav", Wave));
    return R;
  }
  std::string Midi, Wave;
};

TEST_F(AudioSonarelTest, ContentChoosesThePlayerBeforeTheName) {
  EXPECT_TRUE(AudioPlayMusic(Game("song.mp3", Midi).c_str()));
  EXPECT_TRUE(A().Midi()->Playing());
  EXPECT_TRUE(AudioIsMusicPlaying());
  EXPECT_TRUE(AudioPlayMusic(Game("wave.mp3", Wave).c_str()));
  EXPECT_FALSE(A().Midi()->Playing());
  EXPECT_TRUE(A().Wave()->Music().IsPlaying());
  EXPECT_TRUE(AudioPlayMusic(Game("real.MP3", MakeSilentMp3(20)).c_str()));
  EXPECT_FALSE(A().Wave()->Music().IsPlaying());
  ASSERT_NE(A().Mp3(), nullptr);
  EXPECT_TRUE(A().Mp3()->Playing());
  EXPECT_FALSE(AudioPlayMusic(Game("song.ogg", MakeSilentMp3(20)).c_str()));
  EXPECT_FALSE(AudioIsMusicPlaying()); // the failed start still stopped the music before
  // The extension is the text from the name's last dot on.
  const std::pair<const char*, bool> Names[] = {{".mp3", true}, {"a.b.Mp3", true}, {"mp3", false}, {"a.mp3.x", false}};
  for (auto [Name, Plays] : Names) {
    EXPECT_EQ(AudioPlayMusic(Game(Name, MakeSilentMp3(20)).c_str()), Plays) << Name;
    EXPECT_EQ(AudioIsMusicPlaying(), Plays) << Name;
  }
}

TEST_F(AudioSonarelTest, RefusedMusicAnswersFalseAndStopsThePrevious) {
  ASSERT_TRUE(AudioPlayMusic(Game("song.mid", Midi).c_str()));
  std::string BadRiff = Wave;
  BadRiff[20] = 85;
  EXPECT_FALSE(AudioPlayMusic(Game("bad.wav", BadRiff).c_str()));
  EXPECT_FALSE(AudioIsMusicPlaying());
  EXPECT_FALSE(AudioPlayMusic(Game("tiny.mid", "MTh").c_str()));
  EXPECT_FALSE(AudioPlayMusic((Env.GameDir() + "none.mid").c_str()));
  // "(OFF)" is the caller's to test: to the facade it is a file that is not there.
  EXPECT_FALSE(AudioPlayMusic("(OFF)"));
  EXPECT_FALSE(AudioPlayMusic(Game("bad.mid", "MThd" + std::string(4, '\0')).c_str()));
}

TEST_F(AudioSonarelTest, MusicSettingsReachThePlayingPlayer) {
  ASSERT_TRUE(AudioPlayMusic(Game("song.mid", Midi).c_str()));
  EXPECT_TRUE(AudioSetMusicVolume(40));
  EXPECT_TRUE(AudioSetMusicTempo(150));
  EXPECT_TRUE(AudioSetMusicBalance(70));
  auto S = A().Midi()->Inspect();
  EXPECT_EQ(S.Volume, 40);
  EXPECT_EQ(S.TempoPercent, 150);
  EXPECT_EQ(S.Balance, 70);
  EXPECT_EQ(A().Mp3()->GetVolume(), 40); // every player takes the setting
  ASSERT_TRUE(AudioPlayMusic(Game("m.wav", Wave).c_str()));
  EXPECT_TRUE(AudioSetMusicTempo(200));
  EXPECT_TRUE(AudioSetMusicBalance(0));
  for (int I = 0; I < 4; ++I) {
    EXPECT_EQ(A().Wave()->Music().Buffer(I)->Frequency(), 44100u);
    EXPECT_EQ(A().Wave()->Music().Buffer(I)->Pan(), -3000);
  }
  EXPECT_TRUE(AudioFadeOutMusic(0));
  EXPECT_EQ(A().Wave()->Music().Buffer(0)->Volume(), VolumeSilent);
  EXPECT_TRUE(AudioStopMusic());
  EXPECT_FALSE(AudioIsMusicPlaying());
}

TEST_F(AudioSonarelTest, PositionAndLoopedOfEachPlayer) {
  ASSERT_TRUE(AudioPlayMusic(Game("m.wav", Wave).c_str()));
  Run(1500);
  EXPECT_EQ(AudioGetMusicPosition(), 0); // 1.5 s into a 1 s loop: 0.5 s, truncated
  Run(800);
  EXPECT_EQ(AudioGetMusicPosition(), 0);
  EXPECT_FALSE(AudioHasMusicLooped()); // the wave player is not asked
  ASSERT_TRUE(AudioPlayMusic(Game("song.mid", Midi).c_str()));
  Run(141 + 300);
  EXPECT_EQ(AudioGetMusicPosition(), int32_t(A().Midi()->CurrentTick()));
  EXPECT_NEAR(AudioGetMusicPosition(), 288, 2); // ticks: 0.96 a millisecond
  EXPECT_FALSE(AudioHasMusicLooped());
  Run(1000);
  EXPECT_TRUE(AudioHasMusicLooped());
}

TEST_F(AudioSonarelTest, SameSoundReusesItsSlot) {
  auto S = Sounds(2);
  ASSERT_TRUE(AudioPlaySound(S[0].c_str(), 100, 100, 50));
  ASSERT_TRUE(AudioPlaySound(S[0].c_str(), 100, 100, 50));
  EXPECT_EQ(A().FindSlot(S[0]), 0);
  EXPECT_EQ(A().Wave()->Slot(0)->GetNextBuffer(), 2); // the slot's buffers played in turn
  ASSERT_TRUE(AudioPlaySound(S[1].c_str(), 100, 100, 50));
  EXPECT_EQ(A().FindSlot(S[1]), 1);
  EXPECT_TRUE(AudioStopSounds());
  EXPECT_FALSE(A().Wave()->Slot(0)->IsPlaying());
  EXPECT_EQ(A().FindSlot("SE0.WAV"), -1); // names compare byte for byte
}

TEST_F(AudioSonarelTest, SixteenBusySlotsHandOutTheNextInTurn) {
  auto S = Sounds(19);
  ASSERT_TRUE(AudioLockSound(S[0].c_str())); // slot 0 locked
  EXPECT_TRUE(A().IsSlotLocked(0));
  for (int I = 1; I < 16; ++I) ASSERT_TRUE(AudioPlaySound(S[size_t(I)].c_str(), 100, 100, 50));
  EXPECT_EQ(A().GetLastSlot(), 15);
  // Every slot locked or playing: the next takes (LastSlot + 1) mod 16, locked or not.
  ASSERT_TRUE(AudioPlaySound(S[16].c_str(), 100, 100, 50));
  EXPECT_EQ(A().FindSlot(S[16]), 0);
  EXPECT_EQ(A().GetLastSlot(), 0);
  ASSERT_TRUE(AudioPlaySound(S[17].c_str(), 100, 100, 50));
  EXPECT_EQ(A().FindSlot(S[17]), 1);
  Run(1100); // all ended; slot 0 is still locked
  ASSERT_TRUE(AudioPlaySound(S[18].c_str(), 100, 100, 50));
  EXPECT_EQ(A().FindSlot(S[18]), 1);
}

TEST_F(AudioSonarelTest, LocksTakeSlotsAndUnlockFreesTheFirst) {
  auto S = Sounds(1);
  EXPECT_TRUE(AudioUnlockSound(S[0].c_str())); // not locked: still true
  ASSERT_TRUE(AudioLockSound(S[0].c_str()));
  ASSERT_TRUE(AudioLockSound(S[0].c_str())); // loaded again in another slot
  EXPECT_TRUE(A().IsSlotLocked(0));
  EXPECT_TRUE(A().IsSlotLocked(1));
  ASSERT_TRUE(AudioUnlockSound(S[0].c_str()));
  EXPECT_FALSE(A().IsSlotLocked(0));
  EXPECT_TRUE(A().IsSlotLocked(1));
  // Locks survive closing the wave player; the new one starts with them.
  ASSERT_TRUE(AudioCloseWave());
  EXPECT_FALSE(AudioPlaySound(S[0].c_str(), 100, 100, 50));
  EXPECT_TRUE(AudioStopSounds());
  EXPECT_TRUE(AudioLockSound(S[0].c_str())); // no slot to be had: true all the same
  ASSERT_TRUE(AudioOpenWave());
  EXPECT_TRUE(A().IsSlotLocked(1));
  EXPECT_FALSE(A().IsSlotLocked(0));
}

TEST_F(AudioSonarelTest, LocksOfSlotsAReopenedWavePlayerLeftEmptyCanBeFreed) {
  auto S = Sounds(2);
  ASSERT_TRUE(AudioLockSound(S[0].c_str())); // slot 0
  ASSERT_TRUE(AudioCloseWave());
  EXPECT_FALSE(AudioUnlockEmptySlots()); // no wave player: nothing to look at
  ASSERT_TRUE(AudioOpenWave());
  ASSERT_TRUE(AudioLockSound(S[1].c_str())); // slot 1: slot 0 is still locked, and empty
  EXPECT_TRUE(A().IsSlotLocked(0));
  ASSERT_TRUE(AudioUnlockSound(S[0].c_str())); // the name finds it no more
  EXPECT_TRUE(A().IsSlotLocked(0));
  EXPECT_TRUE(AudioUnlockEmptySlots());
  EXPECT_FALSE(A().IsSlotLocked(0));
  EXPECT_TRUE(A().IsSlotLocked(1)); // a locked slot that holds its sound stays locked
}

TEST_F(AudioSonarelTest, AllSlotsLockedTakeTurnsReloadingLockedOnes) {
  auto S = Sounds(17);
  for (int I = 0; I < 16; ++I) ASSERT_TRUE(AudioLockSound(S[size_t(I)].c_str()));
  EXPECT_EQ(A().GetLastSlot(), 15);
  ASSERT_TRUE(AudioLockSound(S[16].c_str()));
  EXPECT_EQ(A().FindSlot(S[16]), 0);
  EXPECT_EQ(A().FindSlot(S[0]), -1);
  ASSERT_TRUE(AudioPlaySound(S[5].c_str(), 100, 100, 50)); // loaded already: plays in its slot
  EXPECT_EQ(A().FindSlot(S[5]), 5);
}

TEST_F(AudioSonarelTest, RefusedSoundsAnswerFalse) {
  std::string Bad = Game("bad.wav", "RIFF1234WAVE");
  EXPECT_FALSE(AudioPlaySound(Bad.c_str(), 100, 100, 50));
  EXPECT_FALSE(AudioPlaySound((Env.GameDir() + "none.wav").c_str(), 100, 100, 50));
  EXPECT_FALSE(AudioLockSound(Bad.c_str()));
}

TEST_F(AudioSonarelTest, RelativeNamesExpandAgainstTheCurrentFolder) {
  const std::pair<const char*, const char*> Cases[] = {
      {"/a/b.wav", "/a/b.wav"},
      {"/a/./b.wav", "/a/b.wav"},
      {"/a//b.wav", "/a/b.wav"},
      {"/a/c/../b.wav", "/a/c/../b.wav"}, // kept, for the file services to refuse
  };
  for (auto [In, Out] : Cases) EXPECT_EQ(ExpandFileName(In), Out) << In;
  std::string E = ExpandFileName("b.wav");
  EXPECT_EQ(E.front(), '/');
  EXPECT_EQ(E.substr(E.size() - 6), "/b.wav");
  EXPECT_EQ(ExpandFileName("./b.wav"), E);
}

TEST_F(AudioSonarelTest, OneFileUnderTwoSpellingsKeepsOneSlot) {
  auto S = Sounds(1);
  std::string Dir = S[0].substr(0, S[0].rfind('/'));
  std::string Other = Dir + "/./" + S[0].substr(S[0].rfind('/') + 1);
  ASSERT_TRUE(AudioPlaySound(S[0].c_str(), 100, 100, 50));
  ASSERT_TRUE(AudioPlaySound(Other.c_str(), 100, 100, 50));
  EXPECT_EQ(A().FindSlot(S[0]), 0);
  EXPECT_EQ(A().Wave()->Slot(1)->GetFileName(), ""); // the second spelling played in slot 0
  EXPECT_EQ(A().Wave()->Slot(0)->GetNextBuffer(), 2);
}

TEST(AudioSonarelNoDevice, RoutinesReportFailureAndNothingBreaks) {
  ScopedHeadlessPlatform Env;
  Env.Services().mp3.reset();
  Env.Services().midi.reset();
  Env.Services().audio.reset();
  ASSERT_TRUE(AudioOpen());
  EXPECT_EQ(AudioSonarel->Mp3(), nullptr);
  EXPECT_FALSE(AudioOpenMidi());
  EXPECT_FALSE(AudioOpenWave());
  std::string Song = Env.WriteGameFile("s.mid", MakeMidi(0, 96, {MidiTrack({{0, {0x90, 60, 1}}})}));
  EXPECT_FALSE(AudioPlayMusic(Song.c_str()));
  EXPECT_FALSE(AudioPlaySound(Song.c_str(), 100, 100, 50));
  EXPECT_TRUE(AudioStopMusic());
  EXPECT_FALSE(AudioIsMusicPlaying());
  EXPECT_EQ(AudioGetMusicPosition(), 0);
  EXPECT_TRUE(AudioClose());
}

} // namespace
} // namespace fbw::test
