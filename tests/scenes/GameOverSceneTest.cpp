// The game-over scene on the sample game: its picture fades in by 1, a key
// pressed while it fades is dropped, decision or cancel afterwards fades
// out by 1 with the music playing on, and the reset returns to the title
// (without the logo, which a run shows once).
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "platform/KeyState.h"
#include "tests/scenes/SampleGameFixture.h"

namespace fbw::test {
namespace {

class GameOverSceneTest : public SampleGameTest {
protected:
  // Opens the game over from a ready title as the map would: the screen black, then scene 7.
  void OpenFromTitle(const TFrameRecord &R) {
    if (!R.TitleReady || Opened)
      return;
    GameDisplay->Board().Brightness = 0;
    CurrentSceneNumber() = SceneGameOver;
    Opened = R.Frame;
  }
  uint64_t Opened = 0;
};

TEST_F(GameOverSceneTest, AKeyDuringTheFadeInIsDroppedAndOneAfterItReturnsToTheTitle) {
  struct {
    std::vector<std::string> Words;
    int Key;
  } Cases[] = {{{"x", "x", "Window"}, VK::Return}, {{"TestPlay", "x", "Window"}, VK::Escape}};
  for (const auto &C : Cases) {
    Opened = 0;
    uint64_t Shown = 0, Left = 0;
    std::vector<uint16_t> Picture;
    Step = [&](const TFrameRecord &R) {
      OpenFromTitle(R);
      if (!Opened || R.Scene != SceneGameOver)
        return;
      if (R.Frame == Opened + 30)
        Tap(C.Key); // while it fades in
      if (R.Brightness == 100 && !Shown)
        Shown = R.Frame;
      if (Shown && R.Frame == Shown + 5)
        Picture = Env.Host().LastPicture;
      if (Shown && R.Frame == Shown + 10)
        Tap(C.Key), Left = R.Frame;
    };
    Run(C.Words, 900);
    ASSERT_NE(Opened, 0u);
    ASSERT_NE(Shown, 0u);
    // The fade-in by 1 takes 100 frames and the press inside it changed nothing.
    EXPECT_EQ(Shown - Opened, 100u);
    TNimbraSheet Sheet;
    Sheet.SetSize(320, 240);
    Sheet.LoadFromFile(Env.GameDir() + "GameOver/GameOver.xyz", true);
    TNimbraBoard Board;
    Board.SetSize(320, 240);
    Board.Draw(0, 0, Sheet, Sheet.BoundsRect());
    ASSERT_EQ(Picture.size(), 320u * 240u);
    EXPECT_TRUE(std::equal(Picture.begin(), Picture.end(), Board.Bits()));
    // The fade-out by 1 with the title's music playing on, then the reset's black frames and a new title.
    const uint64_t Out = FirstFrame([](const TFrameRecord &R) { return R.Brightness < 100; }, Left);
    ASSERT_NE(Out, 0u);
    EXPECT_EQ(At(Out).Brightness, 99);
    EXPECT_EQ(At(Out + 99).Brightness, 0);
    EXPECT_EQ(At(Out + 99).Scene, SceneGameOver);
    EXPECT_TRUE(At(Out + 99).MusicPlaying);
    EXPECT_FALSE(At(Out + 101).MusicPlaying);
    const uint64_t Title = FirstFrame([](const TFrameRecord &R) { return R.TitleShown; }, Out + 100);
    ASSERT_NE(Title, 0u);
    EXPECT_EQ(Title, Out + 99 + 20 + 1);
    EXPECT_EQ(At(Title).Scene, SceneTitle);
    EXPECT_FALSE(At(Title).ShowLogo);
    // A fresh title without the logo: the slow fade-in and the opening window.
    EXPECT_EQ(FirstFrame([](const TFrameRecord &R) { return R.TitleReady; }, Title) - Title, 34u + 1u + 6u);
    EXPECT_TRUE(Env.Host().MessageBoxes.empty());
  }
}

} // namespace
} // namespace fbw::test
