// The harness's sound outputs end to end: a headless platform made with an
// --audio-out file and a --midi-log file, music and a sound played through
// the flat routines, then both files read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "AudioMedia.h"
#include "media/Sonarel.h"
#include "platform/FluidMidiOut.h"
#include "platform/headless/HeadlessPlatform.h"

namespace fbw::test {
namespace {

std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& Path, const std::string& Bytes) { std::ofstream(Path, std::ios::binary) << Bytes; }

TEST(AudioHarness, MidiLogAndAudioOutRecordARun) {
  if (!std::filesystem::exists(DefaultSoundFont)) GTEST_SKIP() << "no soundfont installed";
  auto Dir = std::filesystem::temp_directory_path() / ("fbw-harness-audio-" + std::to_string(::getpid()));
  std::filesystem::create_directories(Dir / "home");
  std::string Wav = (Dir / "out.wav").string(), Log = (Dir / "midi.log").string();
  std::string Song = (Dir / "song.mid").string(), Sound = (Dir / "se.wav").string();
  WriteAll(Song, MakeMidi(0, 480, {MidiTrack({{0, {0xC0, 0}}, {0, {0x90, 60, 120}}, {960, {0x80, 60, 0}}})}));
  WriteAll(Sound, MakePcmWav(1, 22050, 16, Sine(441, 22050, 12000, 11025)));
  {
    HeadlessConfig C;
    C.Home = (Dir / "home").string();
    C.AudioOut = Wav;
    C.MidiLog = Log;
    HeadlessRun Run = CreateHeadlessPlatform(C);
    Platform::Install(Run.Services.get());
    ASSERT_TRUE(AudioOpen());
    ASSERT_TRUE(AudioOpenMidi());
    ASSERT_TRUE(AudioOpenWave());
    Run.Clock->AdvanceTo(1000);
    ASSERT_TRUE(AudioPlayMusic(Song.c_str()));
    Run.Clock->AdvanceTo(2000);
    ASSERT_TRUE(AudioPlaySound(Sound.c_str(), 100, 100, 0));
    Run.Clock->AdvanceTo(3000);
    ASSERT_TRUE(AudioClose());
    Platform::Install(nullptr);
  }
  std::string L = ReadAll(Log);
  EXPECT_NE(L.find("1000 B0 79 00\n"), std::string::npos);
  EXPECT_NE(L.find("1050 F0 7E 7F 09 01 F7\n"), std::string::npos);
  EXPECT_NE(L.find("1120 B0 07 64\n"), std::string::npos);
  EXPECT_NE(L.find("1141 C0 00\n1141 90 3C 78\n"), std::string::npos);
  EXPECT_NE(L.find(" RESET\n"), std::string::npos); // the player's end resets the output

  std::string W = ReadAll(Wav);
  ASSERT_EQ(W.size(), 44u + 3000u * 441u / 10u * 4u);
  auto Peak = [&](int Ch, size_t FromMs, size_t ToMs) {
    int P = 0;
    for (size_t F = FromMs * 441 / 10; F < ToMs * 441 / 10; ++F) {
      size_t At = 44 + F * 4 + size_t(Ch) * 2;
      P = std::max(P, std::abs(int(int16_t(uint8_t(W[At]) | uint8_t(W[At + 1]) << 8))));
    }
    return P;
  };
  EXPECT_EQ(Peak(0, 0, 1000), 0);      // nothing before the music
  EXPECT_GT(Peak(0, 1150, 1900), 500); // the synthesized note
  // The sound panned hard left: louder on the left than anything the note leaves on the right.
  EXPECT_GT(Peak(0, 2050, 2400), 11000);
  std::filesystem::remove_all(Dir);
}

} // namespace
} // namespace fbw::test
