// The headless sound services: the MIDI log's line format, the WAV file of
// the mix in virtual time, the mixer's buffers, and FluidSynth rendering.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/FluidMidiOut.h"
#include "platform/Settings.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessPlatform.h"

namespace fbw {
namespace {

// The tests share a HeadlessClock that moves only when a test calls AdvanceTo, so each expected
// frame count follows from milliseconds times 44.1. A HeadlessAudioDevice turns that time into
// 16-bit stereo, which a test reads from the WAV file, from the vector set as Capture, or from a
// direct Render call. With Capture the order is to advance the clock, call Sync, then read the
// vector or send the next MIDI message. Tests that read a file back first close the writer by
// leaving an inner scope.
std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

std::string TempPath(const std::string& Name) {
  return (std::filesystem::temp_directory_path() / ("fbw-audio-" + std::to_string(::getpid()) + "-" + Name)).string();
}

// Each char goes through uint8_t first, because a signed char of 0x80 or more would otherwise
// spread its sign over the higher bytes. The caller must make sure that P + 3 lies inside the
// string.
uint32_t Le32At(const std::string& S, size_t P) {
  return uint32_t(uint8_t(S[P])) | uint32_t(uint8_t(S[P + 1])) << 8 | uint32_t(uint8_t(S[P + 2])) << 16 |
         uint32_t(uint8_t(S[P + 3])) << 24;
}

TEST(HeadlessMidiLog, OneLinePerMessageInHex) {
  std::string Path = TempPath("midi.log");
  {
    // The clock starts at 1250 so the first log lines show that the stamp is the clock's own time,
    // not a count from the log's opening.
    HeadlessClock C(1250);
    HeadlessMidiOut M(C, Path, nullptr, nullptr);
    // A short message is packed with its status in the lowest byte: 0x643C90 goes out as 90, 3C,
    // 64.
    M.SendShort(0x643C90);
    M.SendShort(0x05C2); // program change: one data byte
    C.AdvanceTo(1300);
    const uint8_t Gm[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    M.SendSysEx(Gm, sizeof Gm);
    C.AdvanceTo(1400);
    M.Reset();
  }
  EXPECT_EQ(ReadAll(Path), "1250 90 3C 64\n1250 C2 05\n1300 F0 7E 7F 09 01 F7\n1400 RESET\n");
  std::filesystem::remove(Path);
}

TEST(HeadlessAudioOut, WavFileHoldsTheMixInVirtualTime) {
  std::string Path = TempPath("mix.wav");
  {
    HeadlessClock C(0);
    HeadlessAudioDevice D(C, Path);
    ASSERT_TRUE(D.Good());
    std::vector<uint8_t> Square(2000);
    // Eight-bit samples rest at 128, so 56 and 200 swing 72 to either side. The wave starts on 56,
    // so it is already away from silence in its first frames.
    for (size_t I = 0; I < Square.size(); ++I) Square[I] = (I / 50) % 2 ? 200 : 56;
    std::unique_ptr<SoundBuffer> B;
    // The format's fields are channels, frames a second, bytes a second, bytes a frame and bits a
    // sample.
    ASSERT_EQ(D.CreateBuffer(PcmFormat{1, 44100, 44100, 1, 8}, Square.data(), Square.size(), B), AudioResult::Ok);
    C.AdvanceTo(500);
    // The 2000 frames last about 45 ms, so the buffer must loop to fill the half second up to 1000
    // ms.
    B->Play(true);
    C.AdvanceTo(1000);
  }
  std::string W = ReadAll(Path);
  ASSERT_GE(W.size(), 44u);
  EXPECT_EQ(W.substr(0, 4), "RIFF");
  EXPECT_EQ(W.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le32At(W, 24), 44100u);
  EXPECT_EQ(W.substr(36, 4), "data");
  // One second is 44100 frames of two 16-bit channels, 176400 bytes after the 44-byte header.
  EXPECT_EQ(Le32At(W, 40), 44100u * 4);
  EXPECT_EQ(W.size(), 44u + 44100u * 4);
  auto Sample = [&](size_t Frame, int Ch) {
    // A frame takes four bytes, left channel first. Frame 22049 thus starts at byte 44 + 88196 =
    // 88240.
    size_t P = 44 + Frame * 4 + size_t(Ch) * 2;
    return int16_t(uint8_t(W[P]) | uint8_t(W[P + 1]) << 8);
  };
  // Playing starts at 500 * 44.1 = frame 22050, which makes 22049 the last silent one.
  EXPECT_EQ(Sample(22049, 0), 0);       // silence before the play call at 500 ms
  EXPECT_NE(Sample(22050 + 10, 0), 0);  // the sound from its first sample on
  // A mono buffer with its pan untouched reaches both channels equally.
  EXPECT_EQ(Sample(22050 + 10, 0), Sample(22050 + 10, 1));
  std::filesystem::remove(Path);
}

TEST(Mixer, BuffersRefuseFormatsTheyCannotPlay) {
  HeadlessClock C(0);
  HeadlessAudioDevice D(C, "");
  std::unique_ptr<SoundBuffer> B;
  uint8_t Data[16] = {};
  // The refusals in turn: three channels, 24 bits a sample, a 16-bit mono frame said to be one
  // byte long, and no data at all. None of them may leave a buffer behind in B.
  EXPECT_EQ(D.CreateBuffer(PcmFormat{3, 8000, 24000, 3, 8}, Data, 16, B), AudioResult::BadFormat);
  EXPECT_EQ(D.CreateBuffer(PcmFormat{1, 8000, 8000, 1, 24}, Data, 16, B), AudioResult::BadFormat);
  EXPECT_EQ(D.CreateBuffer(PcmFormat{1, 8000, 16000, 1, 16}, Data, 16, B), AudioResult::BadFormat);
  EXPECT_EQ(D.CreateBuffer(PcmFormat{1, 8000, 8000, 1, 8}, Data, 0, B), AudioResult::InvalidParam);
  EXPECT_EQ(B, nullptr);
  ASSERT_EQ(D.CreateBuffer(PcmFormat{2, 8000, 32000, 4, 16}, Data, 16, B), AudioResult::Ok);
  // Volume and frequency are clamped to their limits rather than refused.
  B->SetVolume(-20000);
  EXPECT_EQ(B->Volume(), VolumeSilent);
  B->SetFrequency(1);
  EXPECT_EQ(B->Frequency(), FrequencyMin);
  B->SetFrequency(500000);
  EXPECT_EQ(B->Frequency(), FrequencyMax);
  // A frame here is four bytes, so byte 9 falls inside the third frame and is rounded down to its
  // start at 8.
  B->SetPosition(9);
  EXPECT_EQ(B->Position(), 8u); // whole frames
  B->SetPan(-2500);
  // The original stands at byte 8 by now, so the zero below shows that the play position is not
  // among the settings taken over.
  auto Dup = B->Duplicate();
  ASSERT_NE(Dup, nullptr);
  EXPECT_EQ(Dup->Position(), 0u);
  // A duplicate starts with the original's settings and then keeps its own.
  EXPECT_EQ(Dup->Frequency(), FrequencyMax);
  EXPECT_EQ(Dup->Volume(), VolumeSilent);
  EXPECT_EQ(Dup->Pan(), -2500);
  Dup->SetVolume(-100);
  Dup->SetPan(700);
  EXPECT_EQ(B->Volume(), VolumeSilent);
  EXPECT_EQ(B->Pan(), -2500);
}

TEST(Mixer, DuplicateOfASilencedBufferStartsSilent) {
  HeadlessClock C(0);
  HeadlessAudioDevice D(C, "");
  std::vector<int16_t> Out;
  D.Capture = &Out;
  // A constant 200 is well off the midpoint of 128, so a duplicate playing at any ordinary volume
  // would show up in every frame. The 4410 frames last 100 ms, twice the time checked.
  std::vector<uint8_t> Data(4410, 200);
  std::unique_ptr<SoundBuffer> B;
  ASSERT_EQ(D.CreateBuffer(PcmFormat{1, 44100, 44100, 1, 8}, Data.data(), Data.size(), B), AudioResult::Ok);
  B->SetVolume(VolumeSilent);
  auto Dup = B->Duplicate();
  Dup->Play(false);
  C.AdvanceTo(50);
  D.Sync();
  ASSERT_GE(Out.size(), 2u * 2205);
  for (size_t I = 0; I < 2 * 2205; ++I) ASSERT_EQ(Out[I], 0) << I;
}

TEST(Mixer, OneShotStopsAtItsEndAndRestsAtItsStart) {
  HeadlessClock C(0);
  HeadlessAudioDevice D(C, "");
  // 441 frames last 10 ms. At 5 ms the cursor is at 220.5, read as 220, and at 11 ms the sound is
  // over.
  std::vector<uint8_t> Data(441, 200);
  std::unique_ptr<SoundBuffer> B;
  ASSERT_EQ(D.CreateBuffer(PcmFormat{1, 44100, 44100, 1, 8}, Data.data(), Data.size(), B), AudioResult::Ok);
  B->Play(false);
  C.AdvanceTo(5);
  EXPECT_EQ(B->Status(), SoundBuffer::StatusPlaying);
  EXPECT_EQ(B->Position(), 220u);
  C.AdvanceTo(11);
  EXPECT_EQ(B->Status(), 0u);
  EXPECT_EQ(B->Position(), 0u);
}

// A buffer at the silent volume adds nothing to the mix, yet plays on
// exactly as a barely audible one does: the same play cursor after every
// block, the same end of a one-shot, the same wrap of a loop, at any
// frequency and block size.
TEST(Mixer, ASilentBufferKeepsItsPlaceAsAnAudibleOneDoes) {
  // The two-byte loop at 100000 Hz moves about 2.27 source frames for each output frame, more than
  // its whole length, so one step can wrap more than once.
  struct Case {
    uint32_t Bytes, Frequency, Block;
    bool Loop;
    uint8_t Channels;
  } Cases[] = {
      {441, 44100, 100, false, 1},   {441, 44100, 441, false, 1}, {441, 44100, 100, true, 1},
      {1000, 22050, 333, true, 2},   {1000, 11025, 512, false, 2}, {2, 100000, 512, true, 1},
      {3, 100000, 7, false, 1},      {22050, 22050, 512, true, 2}, {997, 31337, 64, true, 1},
      {441, 44100, 59, false, 1}, // the one-shot ends on the last frame of a block
  };
  for (const Case& K : Cases) {
    HeadlessClock C(0);
    HeadlessAudioDevice D(C, "");
    std::vector<int16_t> Out;
    D.Capture = &Out;
    std::vector<uint8_t> Data(K.Bytes);
    for (size_t I = 0; I < Data.size(); ++I) Data[I] = uint8_t(I * 37 + 11);
    // Samples are 8-bit, so a frame has as many bytes as channels.
    const PcmFormat F{K.Channels, K.Frequency, K.Frequency * K.Channels, K.Channels, 8};
    std::unique_ptr<SoundBuffer> Silent, Faint;
    ASSERT_EQ(D.CreateBuffer(F, Data.data(), Data.size(), Silent), AudioResult::Ok);
    ASSERT_EQ(D.CreateBuffer(F, Data.data(), Data.size(), Faint), AudioResult::Ok);
    Silent->SetVolume(VolumeSilent);
    // One step above silent is the quietest volume that still counts as audible, so this buffer
    // serves as the reference for the silent one.
    Faint->SetVolume(VolumeSilent + 1);
    // Starting a third of the way in tests an offset cursor. For 1000 stereo bytes, 333 is not a
    // whole frame and becomes 332.
    Silent->SetPosition(K.Bytes / 3);
    Faint->SetPosition(K.Bytes / 3);
    Silent->Play(K.Loop);
    Faint->Play(K.Loop);
    const std::string Name = std::to_string(K.Bytes) + " bytes at " + std::to_string(K.Frequency);
    for (int Step = 0; Step < 40; ++Step) {
      // Render is called directly, not through the clock, so the test picks the block size. The
      // temporary vector lives until the call returns.
      D.Render(std::vector<int16_t>(size_t(K.Block) * 2).data(), K.Block);
      ASSERT_EQ(Silent->Position(), Faint->Position()) << Name << ", block " << Step;
      ASSERT_EQ(Silent->Status(), Faint->Status()) << Name << ", block " << Step;
    }
    // The faint one is below half a 16-bit step: the mix is silence.
    std::vector<int16_t> Mixed(size_t(K.Block) * 2, 1);
    // Mixed is filled with ones, so the zeros below must have been written by Render.
    D.Render(Mixed.data(), K.Block);
    for (int16_t S : Mixed) ASSERT_EQ(S, 0) << Name;
  }
}

TEST(FluidMidi, RendersANoteFromTheDefaultSoundFont) {
  if (!std::filesystem::exists(DefaultSoundFont)) GTEST_SKIP() << "no soundfont installed";
  HeadlessClock C(0);
  HeadlessAudioDevice D(C, "");
  std::vector<int16_t> Out;
  D.Capture = &Out;
  auto M = CreateFluidMidiOut(D, DefaultSoundFont);
  ASSERT_NE(M, nullptr);
  C.AdvanceTo(100);
  // Rendering up to 100 ms before the note is sent keeps it out of the first 4410 frames.
  D.Sync();
  M->SendShort(0x7F3C90);
  C.AdvanceTo(600);
  D.Sync();
  double Before = 0, After = 0;
  for (size_t I = 0; I < 4410; ++I) Before += std::abs(Out[2 * I]);
  for (size_t I = 4410 + 2000; I < 4410 + 12000; ++I) After += std::abs(Out[2 * I]);
  EXPECT_EQ(Before, 0.0);
  EXPECT_GT(After / 10000, 100.0);
  EXPECT_EQ(CreateFluidMidiOut(D, "/nonexistent.sf2"), nullptr);
}

// Once a note and its echo have died away the synthesizer rests; a note
// sent then sounds from its first block, as loud as the same note at first.
TEST(FluidMidi, ANoteAfterALongSilenceSoundsAtOnce) {
  if (!std::filesystem::exists(DefaultSoundFont)) GTEST_SKIP() << "no soundfont installed";
  HeadlessClock C(0);
  HeadlessAudioDevice D(C, "");
  std::vector<int16_t> Out;
  D.Capture = &Out;
  auto M = CreateFluidMidiOut(D, DefaultSoundFont);
  ASSERT_NE(M, nullptr);
  auto Peak = [&](size_t FromMs, size_t ToMs) {
    int P = 0;
    // Multiplying before dividing keeps the 44.1 exact: 130 ms gives 5733 frames. The doubling
    // comes last, so the range starts on a left sample and covers both channels.
    for (size_t I = FromMs * 441 / 10 * 2; I < ToMs * 441 / 10 * 2 && I < Out.size(); ++I)
      P = std::max(P, std::abs(int(Out[I])));
    return P;
  };
  C.AdvanceTo(100);
  D.Sync();
  M->SendShort(0x7F3C90);
  C.AdvanceTo(400);
  D.Sync();
  // Status 80 releases the key 3C that was struck at 100 ms.
  M->SendShort(0x003C80);
  C.AdvanceTo(8100);
  D.Sync();
  M->SendShort(0x7F3C90);
  C.AdvanceTo(8400);
  D.Sync();
  const int First = Peak(100, 130);
  // The first peak needs real strength, or the ten percent band below would mean little.
  EXPECT_GT(First, 500);
  EXPECT_EQ(Peak(7000, 8100), 0); // the echo has died away
  const int Again = Peak(8100, 8130);
  EXPECT_GT(Again, First * 9 / 10);
  EXPECT_LT(Again, First * 11 / 10);
}

// Answers for the sound font key alone. An empty Value stands for a setting that was never made,
// and writes are dropped.
struct OneSetting : Settings {
  std::optional<std::string> Value;
  std::optional<std::string> Get(const std::string& Key) override {
    return Key == SoundFontSetting ? Value : std::nullopt;
  }
  void Set(const std::string&, const std::string&) override {}
};

TEST(FluidMidi, SoundFontSettingFallsBackToTheDefault) {
  if (!std::filesystem::exists(DefaultSoundFont)) GTEST_SKIP() << "no soundfont installed";
  HeadlessClock C(0);
  HeadlessAudioDevice D(C, "");
  std::string Copy = TempPath("other.sf2");
  std::filesystem::copy_file(DefaultSoundFont, Copy, std::filesystem::copy_options::overwrite_existing);
  std::string NotAFont = TempPath("not.sf2");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // loop opens the file.
  std::ofstream(NotAFont) << "not a soundfont";
  // In turn: unset, empty, a usable font elsewhere, a path with no file, and a file that exists
  // but does not load as a font. Each must still give a working output.
  const std::optional<std::string> Cases[] = {std::nullopt, std::string(), Copy, std::string("/nonexistent.sf2"),
                                              NotAFont};
  for (const auto& V : Cases) {
    OneSetting S;
    S.Value = V;
    EXPECT_NE(CreateConfiguredMidiOut(D, &S), nullptr) << V.value_or("(unset)");
  }
  // A null settings pointer is allowed too.
  EXPECT_NE(CreateConfiguredMidiOut(D, nullptr), nullptr);
  std::filesystem::remove(Copy);
  std::filesystem::remove(NotAFont);
}

} // namespace
} // namespace fbw
