// The flat audio routines without a facade, and the facade's life.
#include "media/Sonarel.h"

#include <gtest/gtest.h>

namespace fbw {
namespace {

TEST(Sonarel, EveryRoutineFailsBeforeOpen) {
  // Closes a facade that an earlier test may have left open; either result is fine here. The last
  // line then checks that closing without one reports false.
  AudioClose();
  EXPECT_FALSE(AudioOpenMidi());
  EXPECT_FALSE(AudioOpenWave());
  EXPECT_FALSE(AudioCloseWave());
  EXPECT_FALSE(AudioPlayMusic("a.mid"));
  EXPECT_FALSE(AudioFadeInMusic(100));
  EXPECT_FALSE(AudioFadeOutMusic(100));
  EXPECT_FALSE(AudioSetMusicVolume(100));
  EXPECT_FALSE(AudioSetMusicTempo(100));
  EXPECT_FALSE(AudioSetMusicBalance(50));
  EXPECT_FALSE(AudioStopMusic());
  EXPECT_FALSE(AudioIsMusicPlaying());
  EXPECT_FALSE(AudioHasMusicLooped());
  EXPECT_FALSE(AudioPlaySound("a.wav", 100, 100, 50));
  EXPECT_FALSE(AudioStopSounds());
  EXPECT_FALSE(AudioLockSound("a.wav"));
  EXPECT_FALSE(AudioUnlockSound("a.wav"));
  // The position is a number, so its answer without a facade is 0.
  EXPECT_EQ(AudioGetMusicPosition(), 0);
  EXPECT_FALSE(AudioClose());
}

// Opens are not counted: the refused second call leaves the first facade working, and a single
// close ends it.
TEST(Sonarel, OpenTwiceKeepsTheFirstFacade) {
  ASSERT_TRUE(AudioOpen());
  EXPECT_FALSE(AudioOpen());
  EXPECT_TRUE(AudioStopMusic());
  EXPECT_TRUE(AudioClose());
  EXPECT_FALSE(AudioClose());
}

} // namespace
} // namespace fbw
