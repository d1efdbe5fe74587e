// The MP3 player's own logic over a fake stream (settings, fades, the loop
// at the end), and the mpg123 stream on a silent MP3 file our writer makes.
#include "media/MP3Player.h"

#include "AudioTestKit.h"
#include "platform/Mp3Stream.h"

namespace fbw::test {
namespace {

// Tests the player through a fake factory whose streams write what they are told into one shared
// state, which the fixture owns. A test reads that state to see what reached the stream, and
// changes it to stage a finished song or a failing volume call. Run moves time on, which drives
// the fades and the check for a finished song. The last tests use the real decoder instead,
// without the player.
struct FakeState {
  bool Running = false;
  double Pos = 0, Rate = 1;
  // Starts at 1 so a test can tell an untouched stream from one that was set: a balance of 20
  // would not arrive as 1.
  int32_t Volume = 1, Balance = 1;
  int Completions = 0, Opened = 0, Positioned = 0;
  bool FailVolume = false;
};

class FakeStream : public Mp3Stream {
public:
  explicit FakeStream(FakeState& S) : S(S) {}
  void Run() override { S.Running = true; }
  void Pause() override { S.Running = false; }
  void SetPosition(double P) override {
    S.Pos = P;
    ++S.Positioned;
  }
  double Position() override { return S.Pos; }
  void SetVolume(int32_t V) override {
    if (S.FailVolume) throw Exception("volume refused");
    S.Volume = V;
  }
  void SetBalance(int32_t B) override { S.Balance = B; }
  void SetRate(double R) override { S.Rate = R; }
  // Hands out each completion once and stops the stream, so a song that goes on afterwards must
  // have been started again by the player.
  bool TakeCompletion() override {
    if (!S.Completions) return false;
    --S.Completions;
    S.Running = false;
    return true;
  }
  FakeState& S;
};

class FakeFactory : public Mp3Factory {
public:
  explicit FakeFactory(FakeState& S) : S(S) {}
  // Accepts "ID3 fake" and refuses "no sound here" by the first letter. The size is tested first,
  // so empty input is never indexed, and a refusal leaves Out untouched.
  Mp3Result Open(std::vector<uint8_t> Bytes, std::unique_ptr<Mp3Stream>& Out) override {
    if (Bytes.size() < 3 || Bytes[0] != 'I') return Mp3Result::Unsupported;
    ++S.Opened;
    Out = std::make_unique<FakeStream>(S);
    return Mp3Result::Ok;
  }
  FakeState& S;
};

class MP3PlayerTest : public AudioTest {
protected:
  MP3PlayerTest() { Env.Services().mp3 = std::make_unique<FakeFactory>(State); }
  FakeState State;
  std::string Song = Game("a.mp3", "ID3 fake");
};

TEST_F(MP3PlayerTest, StartsSilentUntilAVolumeIsSet) {
  TMP3Player P;
  EXPECT_EQ(P.GetVolume(), 0);
  EXPECT_EQ(P.GetTempo(), 0);
  EXPECT_EQ(P.GetBalance(), 0);
  P.Play(Song);
  EXPECT_TRUE(P.Playing());
  EXPECT_TRUE(State.Running);
  EXPECT_EQ(State.Volume, -10000); // silent from its first sample
  // Brings the fade level to full at once, so the values below depend on the volume alone: 50
  // points under full at 35 each give -1750.
  P.FadeIn(0);
  P.SetVolume(50);
  EXPECT_EQ(State.Volume, -1750);
  P.SetVolume(100);
  EXPECT_EQ(State.Volume, 0);
}

TEST_F(MP3PlayerTest, MappingsOfBalanceAndTempo) {
  TMP3Player P;
  P.Play(Song);
  // Each point off the centre counts 60, so 0 gives (0 - 50) * 60 = -3000, and 130 is held at 100.
  // Tempo is a percentage held between 1 and 10000, hence 0.01 and 100.0.
  const std::pair<int, int32_t> Bal[] = {{0, -3000}, {50, 0}, {100, 3000}, {130, 3000}, {-1, -3000}};
  for (auto [B, V] : Bal) {
    P.SetBalance(B);
    EXPECT_EQ(State.Balance, V) << B;
  }
  const std::pair<int, double> Tmp[] = {{0, 0.01}, {150, 1.5}, {100, 1.0}, {20000, 100.0}};
  for (auto [T, R] : Tmp) {
    P.SetTempo(T);
    EXPECT_DOUBLE_EQ(State.Rate, R) << T;
  }
}

TEST_F(MP3PlayerTest, FadesFollowTheirRules) {
  TMP3Player P;
  P.SetVolume(100);
  P.Play(Song);
  P.FadeIn(1000);
  Run(500);
  EXPECT_EQ(P.GetFadeLevel(), 50);
  P.FadeIn(1000); // ignored while fading in
  EXPECT_EQ(P.GetFadeLevel(), 50);
  P.FadeOut(2000); // jumps to 100, falls over 2 seconds
  EXPECT_EQ(P.GetFadeLevel(), 100);
  Run(1000);
  EXPECT_EQ(P.GetFadeLevel(), 50);
  P.FadeIn(1000); // during a fade-out: from 0
  EXPECT_EQ(P.GetFadeLevel(), 0);
  Run(1000);
  EXPECT_EQ(P.GetFadeLevel(), 100);
  P.FadeOut(0);
  EXPECT_EQ(P.GetFadeLevel(), 0);
  EXPECT_EQ(State.Volume, -10000);
}

TEST_F(MP3PlayerTest, NegativeFadeTimeStaysInRange) {
  TMP3Player P;
  P.SetVolume(100);
  P.Play(Song);
  P.FadeOut(-1);
  Run(100000);
  EXPECT_EQ(State.Volume, 0); // the level climbs past full: held at full
  // The product, 200000000000, does not fit in 32 bits, yet the result must stay at full volume.
  EXPECT_EQ(TMP3Player::VolumeMapping(100, 2000000000), 0);
  EXPECT_EQ(TMP3Player::VolumeMapping(1, 1), -3500);
}

TEST_F(MP3PlayerTest, CompletedSongRestartsAtZeroAndStaysLooped) {
  TMP3Player P;
  P.Play(Song);
  EXPECT_FALSE(P.Looped());
  // A position other than 0 makes the rewind visible; without it the check below would pass even
  // if the player never sought.
  State.Pos = 12.5;
  State.Completions = 1;
  Run(20);
  EXPECT_TRUE(P.Looped());
  EXPECT_EQ(State.Pos, 0.0);
  EXPECT_TRUE(State.Running);
  Run(1000);
  EXPECT_TRUE(P.Looped());
  P.Stop();
  EXPECT_FALSE(P.Looped());
  EXPECT_FALSE(P.Playing());
}

TEST_F(MP3PlayerTest, SettingsSurviveFromOneSongToTheNext) {
  TMP3Player P;
  P.SetVolume(70);
  P.SetBalance(20);
  P.Play(Song);
  P.Stop();
  P.Play(Song);
  EXPECT_EQ(P.GetVolume(), 70);
  EXPECT_EQ(P.GetBalance(), 20);
  EXPECT_EQ(State.Balance, 1); // not applied to the new stream until set again
}

TEST_F(MP3PlayerTest, UnplayableFilesRaiseTheRenderError) {
  TMP3Player P;
  std::string Bad = Game("b.mp3", "no sound here");
  try {
    P.Play(Bad);
    ADD_FAILURE() << "played";
  } catch (const EMP3DirectShowError& E) {
    EXPECT_EQ(E.Message(), "DirectShow Error\r(VFW_E_UNSUPPORTED_STREAM)");
  }
  EXPECT_FALSE(P.Playing());
  EXPECT_THROW(P.Play(Env.GameDir() + "missing.mp3"), EFOpenError);
}

TEST_F(MP3PlayerTest, FailingFadeStepIsCaughtInTheTimer) {
  TMP3Player P;
  P.Play(Song);
  // Set only after Play, so that the song starts normally and the failures fall in the timer's
  // steps.
  State.FailVolume = true;
  Run(200); // four fade steps raise inside the timer: none escapes
  EXPECT_TRUE(P.Playing());
}

// --- the real decoder ---

class Mpg123Test : public AudioTest {};

TEST_F(Mpg123Test, SilentFileDecodesCompletesAndRestarts) {
  std::unique_ptr<Mp3Stream> S;
  std::string F = MakeSilentMp3(40); // 40 x 1152 samples: 1.045 s
  ASSERT_EQ(Env.Services().mp3->Open({F.begin(), F.end()}, S), Mp3Result::Ok);
  S->Run();
  Run(500);
  EXPECT_NEAR(S->Position(), 0.5, 0.03);
  EXPECT_FALSE(S->TakeCompletion());
  Run(700);
  EXPECT_TRUE(S->TakeCompletion());
  EXPECT_FALSE(S->TakeCompletion());
  // The finished stream is rewound and run again at double rate: 400 ms cover 0.8 s of sound, and
  // 200 ms more would reach 1.2 s, past the end at 1.045 s.
  S->SetPosition(0);
  S->SetRate(2.0);
  S->Run();
  Run(400);
  EXPECT_NEAR(S->Position(), 0.8, 0.05);
  Run(200);
  EXPECT_TRUE(S->TakeCompletion());
}

TEST_F(Mpg123Test, RefusesWhatIsNotMp3) {
  std::unique_ptr<Mp3Stream> S;
  // An MPEG audio frame starts with a 0xFF byte, which this text never contains, so no frame can
  // be found however far the decoder searches.
  std::string Text(4000, 'x');
  EXPECT_EQ(Env.Services().mp3->Open({Text.begin(), Text.end()}, S), Mp3Result::Unsupported);
  EXPECT_EQ(S, nullptr);
  EXPECT_EQ(Env.Services().mp3->Open({}, S), Mp3Result::Unsupported);
}

} // namespace
} // namespace fbw::test
