// fbw-makegame's music and sounds read back with the game's own readers:
// every song in the sample game's "Music" folder is a MIDI song the player
// loads, the looping ones with their loop start after the first bar, and
// every file in "Sound" a 16-bit mono wave.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "media/MidiPlay.h"
#include "media/WavePlayer.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw::test {
namespace {

namespace fs = std::filesystem;

class SampleGameAudio : public HeadlessPlatformTest {
protected:
  void SetUp() override {
    ASSERT_EQ(std::system(
                  (std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame " + Env.GameDir() + " >/dev/null 2>&1")
                      .c_str()),
              0);
  }
};

TEST_F(SampleGameAudio, EverySongLoadsWithItsLoopStart) {
  const std::set<std::string> Looping = {"Title", "Field", "Battle", "Sailing", "Flight"};
  const std::set<std::string> Once = {"Victory", "Inn", "GameOver"};
  TMidiPlayer Player;
  size_t Songs = 0;
  for (const auto &E : fs::directory_iterator(Env.GameDir() + "Music")) {
    const std::string Name = E.path().stem().string();
    ASSERT_TRUE(Looping.count(Name) || Once.count(Name)) << Name;
    Player.Load(E.path().string());
    const TMidiPlayer::Snapshot Song = Player.Inspect();
    EXPECT_GT(Song.EventCount, 50) << Name;
    EXPECT_EQ(Song.Division, 96) << Name;
    EXPECT_EQ(Song.LoopTick, Looping.count(Name) ? 384u : 0u) << Name;
    ++Songs;
  }
  EXPECT_EQ(Songs, Looping.size() + Once.size());
}

TEST_F(SampleGameAudio, EverySoundIsA16BitMonoWave) {
  size_t Sounds = 0;
  for (const auto &E : fs::directory_iterator(Env.GameDir() + "Sound")) {
    const std::string Bytes = Env.ReadFile(E.path().string());
    const TDecodedWave W = DecodeWaveFile(std::vector<uint8_t>(Bytes.begin(), Bytes.end()));
    EXPECT_EQ(W.Format.Channels, 1) << E.path();
    EXPECT_EQ(W.Format.BitsPerSample, 16) << E.path();
    EXPECT_EQ(W.Format.SamplesPerSec, 22050u) << E.path();
    EXPECT_GT(W.Data.size(), 1000u) << E.path();
    ++Sounds;
  }
  EXPECT_EQ(Sounds, 12u);
}

} // namespace
} // namespace fbw::test
