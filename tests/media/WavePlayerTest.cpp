// The wave player: buffer rotation, value mappings, fades, the file reader
// with its refusals, ADPCM decoding, and levels measured in the mixed output.
#include "media/WavePlayer.h"

#include <cmath>
#include <filesystem>

#include "AudioTestKit.h"
#include "platform/AdpcmDecoder.h"

namespace fbw::test {
namespace {

std::vector<uint8_t> Bytes(const std::string& S) { return {S.begin(), S.end()}; }

// The player is a member, so it is built after the AudioTest base and destroyed before it. Tests
// reach the music buffer through Music() and load it from bytes in memory.
class WavePlayerTest : public AudioTest {
protected:
  std::unique_ptr<TWavePlayer> Player = std::make_unique<TWavePlayer>();
  TWaveBuffer& Music() { return Player->Music(); }
  void LoadMusic(const std::string& File) { Music().LoadFromBytes(Bytes(File), "music.wav"); }
};

TEST_F(WavePlayerTest, KeepAliveBufferLoopsSilently) {
  // This buffer must go on looping with no call to keep it alive, and must add nothing to the mix.
  SoundBuffer* K = Player->KeepAliveBuffer();
  ASSERT_NE(K, nullptr);
  EXPECT_EQ(K->Volume(), VolumeSilent);
  EXPECT_EQ(K->Status(), SoundBuffer::StatusPlaying | SoundBuffer::StatusLooping);
  Run(2000);
  EXPECT_EQ(K->Status(), SoundBuffer::StatusPlaying | SoundBuffer::StatusLooping);
  EXPECT_DOUBLE_EQ(Rms(Frames, 0, 0, FrameAt(2000)), 0.0);
}

struct TempoCase {
  uint32_t Rate;
  int Tempo;
  uint32_t Frequency;
};

TEST_F(WavePlayerTest, TempoSetsTheFrequency) {
  // The frequency is Rate x Tempo / 100, held between 100 and 100000. So 44100 at tempo 300 would
  // be 132300 and becomes 100000, while 8000 at tempo 1 would be 80 and becomes 100.
  const TempoCase Cases[] = {{11025, 100, 11025}, {11025, 200, 22050}, {44100, 300, 100000},
                             {22050, 50, 11025},  {8000, 1, 100},      {8000, 0, 100},
                             {22050, 20000, 100000}};
  for (const auto& C : Cases) {
    Music().LoadFromBytes(Bytes(MakePcmWav(1, C.Rate, 8, std::vector<int>(100, 128))), "m.wav");
    Music().Play(100, C.Tempo, 50, false);
    // Play moves the next index on, so the buffer just started is the one before it. Adding 3
    // modulo 4 steps back without going negative: next 0 gives 3.
    EXPECT_EQ(Music().Buffer((Music().GetNextBuffer() + 3) % 4)->Frequency(), C.Frequency) << C.Rate << " " << C.Tempo;
  }
}

TEST_F(WavePlayerTest, FourBuffersPlayInTurn) {
  // One second of sound, so all four plays, started 10 ms apart, are still running when their
  // status is checked.
  LoadMusic(MakePcmWav(1, 22050, 16, Sine(440, 22050, 8000, 22050)));
  for (int I = 0; I < 4; ++I) {
    EXPECT_EQ(Music().GetNextBuffer(), I);
    Music().Play(100, 100, 50, false);
    Run(10);
  }
  for (int I = 0; I < 4; ++I) EXPECT_TRUE(Music().Buffer(I)->Status() & SoundBuffer::StatusPlaying);
  uint32_t Before = Music().Buffer(0)->Position();
  EXPECT_GT(Before, 0u);
  Music().Play(100, 100, 50, false); // the fifth restarts the first
  EXPECT_EQ(Music().Buffer(0)->Position(), 0u);
  EXPECT_EQ(Music().GetNextBuffer(), 1);
}

TEST_F(WavePlayerTest, DuplicatesShareDataAndKeepTheirOwnSettings) {
  LoadMusic(MakePcmWav(1, 22050, 16, Sine(440, 22050, 8000, 22050)));
  // No time passes between the two plays, so both start together, and at twice the frequency the
  // second must be at exactly twice the position later.
  Music().Play(30, 100, 0, false);
  Music().Play(100, 200, 100, false);
  EXPECT_EQ(Music().Buffer(0)->Pan(), -3000);
  EXPECT_EQ(Music().Buffer(1)->Pan(), 3000);
  EXPECT_EQ(Music().Buffer(0)->Frequency(), 22050u);
  EXPECT_EQ(Music().Buffer(1)->Frequency(), 44100u);
  Run(100);
  EXPECT_EQ(Music().Buffer(1)->Position(), 2 * Music().Buffer(0)->Position());
}

struct VolumeCase {
  int Volume, Fade;
  int32_t Db;
};

TEST_F(WavePlayerTest, VolumeAndFadeLevelMapToHundredthsOfADecibel) {
  // The volume is held to 0..100 and multiplied by the fade level, div 100; the result x 35 - 3500
  // is the value set. Volume 10 at fade 10 gives 1, so -3465. A volume or fade level of 0 gives
  // -10000 instead, but 1 at fade 50 only rounds down to 0 and still gives -3500.
  const VolumeCase Cases[] = {{100, 100, 0}, {50, 100, -1750}, {1, 50, -3500}, {0, 100, -10000},
                              {100, 0, -10000}, {150, 100, 0}, {-5, 100, -10000}, {10, 10, -3465}};
  LoadMusic(MakePcmWav(1, 22050, 16, Sine(440, 22050, 8000, 22050)));
  for (const auto& C : Cases) {
    Music().Play(C.Volume, 100, 50, true);
    int I = (Music().GetNextBuffer() + 3) % 4;
    if (C.Fade != 100) {
      Music().FadeOut(1000);
      // A fade-out of 1000 ms loses one level every 10 ms, so level 10 is reached after 900 ms.
      Run(uint64_t(10 * (100 - C.Fade)));
      Music().Update();
      ASSERT_EQ(Music().GetFadeLevel(I), C.Fade);
    }
    EXPECT_EQ(Music().Buffer(I)->Volume(), C.Db) << C.Volume << " " << C.Fade;
    // Brings the fade level back to full at once, so the next case does not start from this one's.
    Music().FadeIn(0);
  }
}

TEST_F(WavePlayerTest, BalanceMapsToPan) {
  LoadMusic(MakePcmWav(1, 22050, 16, std::vector<int>(100)));
  // Pan is (balance - 50) x 60 with the balance held to 0..100, so 75 gives 1500 and 101 gives the
  // same 3000 as 100.
  const std::pair<int, int32_t> Cases[] = {{0, -3000}, {50, 0}, {100, 3000}, {75, 1500}, {-9, -3000}, {101, 3000}};
  for (auto [B, Pan] : Cases) {
    // Index -1 addresses all four buffers.
    Music().SetBalance(-1, B);
    for (int I = 0; I < 4; ++I) EXPECT_EQ(Music().Buffer(I)->Pan(), Pan) << B;
  }
}

TEST_F(WavePlayerTest, FadesOfZeroActAtOnceAndRepeatsAreIgnored) {
  LoadMusic(MakePcmWav(1, 22050, 16, std::vector<int>(100)));
  Music().FadeIn(0);
  EXPECT_EQ(Music().GetFadeLevel(0), 100);
  Music().FadeOut(0);
  EXPECT_EQ(Music().GetFadeLevel(3), 0);
  // A fade-in starts from level 0 even where the time before left another level, so half of the
  // 1000 ms brings it to 50.
  Music().FadeIn(1000);
  Run(500);
  EXPECT_EQ(Music().GetFadeLevel(0), 50); // stepped by the 50 ms timer
  Music().FadeIn(1000);                   // ignored: a fade-in runs
  EXPECT_EQ(Music().GetFadeLevel(0), 50);
  Music().FadeOut(1000); // from full level
  EXPECT_EQ(Music().GetFadeLevel(0), 100);
  Run(1000);
  EXPECT_EQ(Music().GetFadeLevel(2), 0);
}

TEST_F(WavePlayerTest, ReaderAcceptsOtherChunksAndRefusesBadFiles) {
  LoadMusic(MakePcmWav(2, 22050, 16, std::vector<int>(40), "LIST" + Le32(5) + "INFOx"));
  EXPECT_EQ(Music().GetFileName(), "music.wav");
  const std::string Pcm = MakePcmWav(1, 8000, 8, std::vector<int>(16, 128));
  std::string Mp3Tag = Pcm;
  // Byte 20 is the format tag: 12 bytes of RIFF header and 8 of chunk header come before it.
  Mp3Tag[20] = 85; // MPEG layer 3
  // The data chunk now declares four bytes more than the file holds.
  std::string Truncated = Pcm.substr(0, Pcm.size() - 4);
  // 36 bytes are the 12-byte header, the 8-byte chunk header and the 16-byte format, so the file
  // ends just before its data chunk.
  std::string NoData = Pcm.substr(0, 36);
  std::string NotWave = Pcm;
  NotWave.replace(8, 4, "AVI ");
  std::string ShortFormat = Pcm; // a format chunk of 14 bytes: no room for the bits per sample
  // The declared length and the bytes must shrink together. Removing bytes 34 and 35, the bits per
  // sample, keeps the data chunk where the reader expects it, so only the short format can cause
  // the refusal.
  ShortFormat.replace(16, 4, Le32(14));
  ShortFormat.erase(34, 2);
  // The length 11 is given because the zeros would otherwise end the string; it is one byte short
  // of a RIFF header.
  for (const std::string& C :
       {std::string("RIFF\0\0\0\0WAV", 11), Mp3Tag, Truncated, NoData, NotWave, ShortFormat}) {
    try {
      LoadMusic(C);
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidWaveFile& E) {
      EXPECT_EQ(E.Message(), "Invalid wave file");
    }
    // A refused load leaves the buffer without a file name, even when one was loaded before.
    EXPECT_EQ(Music().GetFileName(), "");
  }
}

TEST_F(WavePlayerTest, FormatsTheDeviceCannotPlayRaiseItsError) {
  try {
    // The file itself is well formed, so the reader lets 12 bits through and the refusal comes
    // from the device, with another exception class than a bad file.
    LoadMusic(MakePcmWav(1, 8000, 12, std::vector<int>(16)));
    ADD_FAILURE() << "accepted";
  } catch (const EDirectSoundError& E) {
    EXPECT_EQ(E.Message(), "DirectSound Error\r(DSERR_BADFORMAT)");
    EXPECT_EQ(E.Result, AudioResult::BadFormat);
  }
  EXPECT_THROW(LoadMusic(MakePcmWav(1, 8000, 16, {})), EDirectSoundError); // no samples at all
}

// With nothing loaded there are no buffers to act on, so the calls must return quietly.
TEST_F(WavePlayerTest, EmptyBufferIgnoresEverything) {
  TWaveBuffer& S = Music();
  S.Play(100, 100, 50, true);
  S.FadeIn(100);
  S.SetVolume(-1, 10);
  EXPECT_FALSE(S.IsPlaying());
  EXPECT_EQ(S.Position(), 0.0);
}

TEST_F(WavePlayerTest, SlotCountGrowsAndShrinks) {
  Player->SetSlotCount(16);
  EXPECT_EQ(Player->SlotCount(), 16);
  // The last slot is filled so that shrinking has to drop a slot in use.
  Player->Slot(15)->LoadFromBytes(Bytes(MakePcmWav(1, 8000, 8, std::vector<int>(16, 128))), "a.wav");
  Player->SetSlotCount(3);
  EXPECT_EQ(Player->SlotCount(), 3);
  // A negative count is taken as 0, after which even index 0 is outside.
  Player->SetSlotCount(-4);
  EXPECT_EQ(Player->SlotCount(), 0);
  EXPECT_THROW(Player->Slot(0), EListError);
}

TEST_F(WavePlayerTest, PositionIsSecondsOfThePlayingBuffer) {
  // 16000 samples at 8000 a second last two seconds; after 2.5 seconds of looping the position is
  // therefore 0.5.
  LoadMusic(MakePcmWav(1, 8000, 8, std::vector<int>(16000, 128)));
  Music().Play(100, 100, 50, true);
  Run(1000);
  EXPECT_NEAR(Music().Position(), 1.0, 0.01);
  Run(1500); // wrapped past the two seconds
  EXPECT_NEAR(Music().Position(), 0.5, 0.01);
  Music().Stop();
  EXPECT_EQ(Music().Position(), 0.0);
}

// --- levels in the mixed output ---

TEST_F(WavePlayerTest, LevelsFollowVolumeBalanceAndTempo) {
  // At 441 Hz, 100 ms hold 44.1 cycles, which gives the 44 crossings expected below, and 88 at
  // double tempo.
  const auto Wave = MakePcmWav(1, 44100, 16, Sine(441, 44100, 16384, 44100));
  LoadMusic(Wave);
  // The RMS of a sine is its peak divided by the square root of 2.
  const double Full = 16384 / std::sqrt(2.0);
  // Gains come from hundredths of a decibel as 10 to the power of value / 2000, so -1750 is about
  // 0.133. Balance only lowers the far side: at 0 the left keeps its full level and the right
  // drops by 30 dB, to about 0.032.
  struct Case {
    int Volume, Balance, Tempo;
    double Left, Right; // gains
    int Crossings;      // over 100 ms
  } Cases[] = {
      {100, 50, 100, 1.0, 1.0, 44},
      {50, 50, 100, std::pow(10, -1750 / 2000.0), std::pow(10, -1750 / 2000.0), 44},
      {100, 0, 100, 1.0, std::pow(10, -3000 / 2000.0), 44},
      {100, 100, 100, std::pow(10, -3000 / 2000.0), 1.0, 44},
      {100, 50, 200, 1.0, 1.0, 88},
      {0, 50, 100, 0.0, 0.0, 0},
  };
  for (const auto& C : Cases) {
    // The last case's buffer loops, and Play would start the next buffer beside it, so without
    // this stop both would be measured.
    Music().Stop();
    Music().Play(C.Volume, C.Tempo, C.Balance, true);
    // Measuring starts 100 frames late to skip the start of the sound. The 200 ms run, 8820
    // frames, covers the 4410 measured after that.
    size_t From = FrameAt(Now()) + 100;
    Run(200);
    size_t To = From + 4410;
    EXPECT_NEAR(Rms(Frames, 0, From, To), Full * C.Left, 60) << C.Volume << " " << C.Balance;
    EXPECT_NEAR(Rms(Frames, 1, From, To), Full * C.Right, 60) << C.Volume << " " << C.Balance;
    if (C.Crossings) {
      EXPECT_NEAR(ZeroCrossings(Frames, 0, From, To), C.Crossings, 1) << C.Tempo;
    }
  }
}

TEST_F(WavePlayerTest, FadeInRisesInTheOutput) {
  LoadMusic(MakePcmWav(1, 44100, 16, Sine(441, 44100, 16384, 44100)));
  Music().Play(100, 100, 50, true);
  Music().FadeIn(1000);
  uint64_t T0 = Now();
  Run(1200);
  const double Full = 16384 / std::sqrt(2.0);
  // Between the steps at 500 and 550 ms the level is 50: ((100 x 50) div 100) x 35 - 3500 = -1750.
  size_t From = FrameAt(T0 + 505), To = FrameAt(T0 + 545);
  // The window lies 5 ms inside a 50 ms step at both ends, so the level is constant throughout it.
  EXPECT_NEAR(Rms(Frames, 0, From, To), Full * std::pow(10, -1750 / 2000.0), 40);
  EXPECT_LT(Rms(Frames, 0, FrameAt(T0 + 5), FrameAt(T0 + 45)), 1.0); // level 0: silence
  EXPECT_NEAR(Rms(Frames, 0, FrameAt(T0 + 1050), FrameAt(T0 + 1150)), Full, 40);
}

TEST_F(WavePlayerTest, EightBitStereoPlaysAtItsOwnRate) {
  // Eight-bit samples are unsigned around 128, so 228 is 100 above silence and becomes 100 x 256
  // in 16 bits. The left side is constant, which makes its RMS the value itself.
  std::vector<int> S;
  for (int I = 0; I < 11025; ++I) {
    S.push_back(128 + 100); // left high
    S.push_back(128);       // right silent
  }
  LoadMusic(MakePcmWav(2, 11025, 8, S));
  Music().Play(100, 100, 50, false);
  Run(500);
  EXPECT_NEAR(Rms(Frames, 0, FrameAt(Now() - 400), FrameAt(Now() - 100)), 100 * 256, 10);
  EXPECT_NEAR(Rms(Frames, 1, FrameAt(Now() - 400), FrameAt(Now() - 100)), 0, 1);
  // 1100 ms have now passed, more than the 11025 sample pairs last at this rate, and the buffer
  // does not loop.
  Run(600); // one second of data: done
  EXPECT_FALSE(Music().IsPlaying());
}

// --- Microsoft ADPCM ---

TEST_F(WavePlayerTest, AdpcmIsDecodedToPcm) {
  auto Source = Sine(300, 22050, 12000, 5000);
  TDecodedWave W = DecodeWaveFile(Bytes(MakeAdpcmWav(22050, Source)));
  EXPECT_EQ(W.Format.Channels, 1);
  EXPECT_EQ(W.Format.BitsPerSample, 16);
  EXPECT_EQ(W.Format.SamplesPerSec, 22050u);
  EXPECT_EQ(W.Format.BlockAlign, 2);
  EXPECT_EQ(W.Format.AvgBytesPerSec, 44100u);
  // Two bytes for each source sample exactly: no padding from a last block may remain.
  ASSERT_EQ(W.Data.size(), Source.size() * 2);
  double Err = 0;
  for (size_t I = 0; I < Source.size(); ++I) {
    // Samples are stored low byte first; the shift binds tighter than the or.
    int16_t V = int16_t(W.Data[2 * I] | W.Data[2 * I + 1] << 8);
    Err += std::abs(V - Source[I]);
  }
  // ADPCM loses detail, so the mean error is bounded: 300 is 2.5 percent of the 12000 peak.
  EXPECT_LT(Err / Source.size(), 300.0);
  LoadMusic(MakeAdpcmWav(22050, Source));
  EXPECT_EQ(Music().GetBaseFrequency(), 22050u);
}

TEST(AdpcmDecoder, OneBlockByHand) {
  // Mono, predictor 0 (256, 0), step 16, history 100 then 200; codes 1 and -1.
  std::string Fmt = Le16(2) + Le16(1) + Le32(8000) + Le32(4000) + Le16(8) + Le16(4) + Le16(32) + Le16(4) + Le16(7);
  // With the pair (256, 0) the prediction is simply the last sample, since 256 stands for a factor
  // of one. That keeps the sums below easy to follow.
  for (int I = 0; I < 7; ++I) Fmt += Le16(256) + Le16(0);
  AdpcmFormat F;
  ASSERT_EQ(ParseAdpcmFormat(reinterpret_cast<const uint8_t*>(Fmt.data()), Fmt.size(), F), AcmResult::Ok);
  // Predictor 0, then 16, 200 and 100, each low byte first: the step, the newer sample and the
  // older one. In the last byte the high half comes first, code 1, then F, which is -1. Output
  // starts with the older sample.
  const uint8_t Block[8] = {0, 16, 0, 200, 0, 100, 0, 0x1F};
  std::vector<uint8_t> Out;
  ASSERT_EQ(DecodeAdpcm(F, Block, 8, Out), AcmResult::Ok);
  ASSERT_EQ(Out.size(), 8u);
  auto At = [&](int I) { return int16_t(Out[size_t(2 * I)] | Out[size_t(2 * I + 1)] << 8); };
  EXPECT_EQ(At(0), 100);
  EXPECT_EQ(At(1), 200);
  EXPECT_EQ(At(2), 216); // 200 + 1 x 16; step stays 16 (230 x 16 >> 8 = 14, at least 16)
  EXPECT_EQ(At(3), 200); // 216 - 16
}

TEST(AdpcmDecoder, HugeStepsStayInRange) {
  // Step 32767 growing threefold with every code 8, then codes 7: the step must not wrap,
  // so the codes 7 drive the samples to the top of the range.
  std::string Fmt = Le16(2) + Le16(1) + Le32(8000) + Le32(4000) + Le16(256) + Le16(4) + Le16(32) + Le16(500) + Le16(7);
  for (int I = 0; I < 7; ++I) Fmt += Le16(256) + Le16(0);
  AdpcmFormat F;
  ASSERT_EQ(ParseAdpcmFormat(reinterpret_cast<const uint8_t*>(Fmt.data()), Fmt.size(), F), AcmResult::Ok);
  // After the 7 header bytes, 249 bytes hold two codes each; with the two samples in the header
  // that makes 500 samples, or 1000 bytes.
  std::vector<uint8_t> Block(256, 0x77);
  const uint8_t Header[7] = {0, 0xFF, 0x7F, 0, 0, 0, 0};
  std::copy(Header, Header + 7, Block.begin());
  std::fill(Block.begin() + 7, Block.begin() + 11, 0x88); // eight codes 8: a 32-bit step would wrap
  std::vector<uint8_t> Out;
  ASSERT_EQ(DecodeAdpcm(F, Block.data(), Block.size(), Out), AcmResult::Ok);
  ASSERT_EQ(Out.size(), 1000u);
  auto At = [&](size_t I) { return int16_t(Out[2 * I] | Out[2 * I + 1] << 8); };
  // Code 8 is -8 as a signed half byte: 0 - 8 x 32767 = -262136, held at the lowest 16-bit value.
  EXPECT_EQ(At(2), -32768);
  EXPECT_EQ(At(9), -32768); // the last code 8
  for (size_t I = 10; I < 500; ++I) ASSERT_EQ(At(I), 32767) << I;
}

TEST_F(WavePlayerTest, BrokenAdpcmFormatsRaiseAcmErrors) {
  std::string W = MakeAdpcmWav(22050, Sine(300, 22050, 12000, 1000));
  std::string BadBits = W;
  // The format content starts at byte 20 and its bits per sample at offset 14 within it.
  BadBits[20 + 14] = 8; // bits per sample 8
  try {
    LoadMusic(BadBits);
    ADD_FAILURE() << "accepted";
  } catch (const EAcmError& E) {
    EXPECT_EQ(E.Message(), "ACM Error\r(ACMERR_NOTPOSSIBLE)");
  }
  std::string BadPredictor = W;
  // Adding 8 skips the chunk's name and length. The first byte of a mono block is its predictor
  // index, for which 0 to 6 are valid here.
  size_t Data = BadPredictor.find("data") + 8;
  BadPredictor[Data] = 9; // only 7 coefficient pairs
  EXPECT_THROW(LoadMusic(BadPredictor), EAcmError);
}

// --- without a device ---

TEST(WavePlayerNoDevice, CreateFailsWithItsMessage) {
  ScopedHeadlessPlatform Env;
  // The device must be gone before the player is made, since it is the constructor that reports it
  // missing.
  Env.Services().audio.reset();
  try {
    TWavePlayer P;
    ADD_FAILURE() << "created";
  } catch (const EDirectSoundError& E) {
    EXPECT_EQ(E.Message(), "Unable to use DirectSound");
  }
}

} // namespace
} // namespace fbw::test

namespace fbw::test {
namespace {

// A device whose buffers can be told they were lost.
struct LosableDevice : AudioDevice {
  // Counts itself in the device's Made whether created or duplicated, so one load of four buffers
  // adds four. It refers to the device, which must therefore outlive it.
  struct Buf : SoundBuffer {
    explicit Buf(LosableDevice& D) : D(D) { ++D.Made; }
    std::unique_ptr<SoundBuffer> Duplicate() override { return std::make_unique<Buf>(D); }
    void SetVolume(int32_t V) override { Vol = V; }
    void SetPan(int32_t) override {}
    void SetFrequency(uint32_t) override {}
    void Play(bool) override {}
    void Stop() override {}
    void SetPosition(uint32_t) override {}
    uint32_t Position() override { return 0; }
    // One switch covers all buffers, so those built while it is on report themselves lost too.
    uint32_t Status() override { return D.Lost ? StatusLost : 0; }
    int32_t Volume() override { return Vol; }
    int32_t Pan() override { return 0; }
    uint32_t Frequency() override { return 0; }
    LosableDevice& D;
    int32_t Vol = 0;
  };
  AudioResult CreateBuffer(const PcmFormat&, const uint8_t*, size_t, std::unique_ptr<SoundBuffer>& Out) override {
    Out = std::make_unique<Buf>(*this);
    return AudioResult::Ok;
  }
  void AddSource(MixSource*) override {}
  void RemoveSource(MixSource*) override {}
  bool Lost = false;
  int Made = 0;
};

TEST(WavePlayerLostBuffers, AreReloadedAndAFailingReloadStaysInTheTimer) {
  ScopedHeadlessPlatform Env;
  auto Dev = std::make_unique<LosableDevice>();
  // Ownership moves to the platform on the next line; the reference keeps the switch and the
  // counter within reach. The player is declared later, so it goes before the platform and its
  // device.
  LosableDevice& D = *Dev;
  Env.Services().audio = std::move(Dev);
  TWavePlayer P;
  std::string Path = Env.WriteGameFile("m.wav", MakePcmWav(1, 8000, 8, std::vector<int>(80, 128)));
  P.Music().LoadFromFile(Path);
  // Taken after the first load, so the difference below counts only the reload.
  int Before = D.Made;
  D.Lost = true;
  // Exactly one timer step. The rebuilt buffers are still marked lost, so a second step would
  // reload them again and raise the count further.
  Env.Clock().AdvanceTo(Env.Clock().NowMs() + 50);
  EXPECT_EQ(D.Made, Before + 4); // the four buffers rebuilt from the file
  std::filesystem::remove(Path);
  // An exception leaving the timer would come out of this call and fail the test.
  Env.Clock().AdvanceTo(Env.Clock().NowMs() + 200); // each step's reload fails, caught in the step
  EXPECT_EQ(P.Music().GetFileName(), "");
  D.Lost = false;
  // Further steps must also pass quietly over the buffer the failed reload left empty.
  Env.Clock().AdvanceTo(Env.Clock().NowMs() + 100);
}

} // namespace
} // namespace fbw::test

namespace fbw::test {
namespace {

TEST_F(WavePlayerTest, NegativeFadeTimesStayInRange) {
  LoadMusic(MakePcmWav(1, 22050, 16, std::vector<int>(100)));
  Music().Play(100, 100, 50, true);
  // A negative time turns the fade's direction round: the level would climb above 100 and is held
  // there, so the volume stays at full.
  Music().FadeOut(-1);
  Run(100000);
  Music().Update();
  EXPECT_EQ(Music().Buffer(0)->Volume(), 0); // clamped at full, no overflow
  // Puts the level at full first, so the silence at the end can only come from the negative
  // fade-in, whose level would sink below 0 and is held at it.
  Music().FadeIn(0);
  Music().FadeIn(-1);
  Run(100000);
  EXPECT_EQ(Music().Buffer(0)->Volume(), VolumeSilent);
}

} // namespace
} // namespace fbw::test
