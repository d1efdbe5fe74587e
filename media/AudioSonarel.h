// The one audio facade: owns the MIDI, wave and MP3 players, chooses the
// player of a music file by its content, routes every music setting to all
// players and hands out the 16 sound slots. Every operation answers false
// on failure instead of raising, so a failed music or sound stays silent.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fbw {

class TMidiPlayer;
class TWavePlayer;
class TMP3Player;

class TAudioSonarel {
public:
  TAudioSonarel();
  ~TAudioSonarel();
  TAudioSonarel(const TAudioSonarel&) = delete;
  TAudioSonarel& operator=(const TAudioSonarel&) = delete;

  bool OpenMidi();
  bool OpenWave();
  bool CloseMidi();
  bool CloseWave();
  bool PlayMusic(const std::string& FileName);
  bool StopMusic();
  bool FadeInMusic(int32_t Ms);
  bool FadeOutMusic(int32_t Ms);
  bool SetMusicVolume(int32_t Value);
  bool SetMusicTempo(int32_t Value);
  bool SetMusicBalance(int32_t Value);
  bool IsMusicPlaying();
  bool HasMusicLooped();
  int32_t FindSlot(const std::string& FileName);
  int32_t FindLockedSlot(const std::string& FileName);
  int32_t FreeSlot();
  bool PlaySound(const std::string& FileName, int32_t Volume, int32_t Tempo, int32_t Balance);
  bool StopSounds();
  bool LockSound(const std::string& FileName);
  bool UnlockSound(const std::string& FileName);
  // Unlocks every locked slot that holds no sound: the wave player that
  // loaded it was closed and a new one opened, so no name finds it again.
  bool UnlockEmptySlots();
  int32_t GetMusicPosition();

  // Read access for tests and the harness.
  TMidiPlayer* Midi() const { return MidiPlayer.get(); }
  TWavePlayer* Wave() const { return WavePlayer.get(); }
  TMP3Player* Mp3() const { return Mp3Player.get(); }
  bool IsSlotLocked(int32_t Slot) const { return Slot >= 0 && Slot < 16 && SlotLocked[Slot]; }
  int32_t GetLastSlot() const { return LastSlot; }

  static constexpr int32_t SlotCount = 16;

private:
  std::unique_ptr<TMidiPlayer> MidiPlayer;
  std::unique_ptr<TWavePlayer> WavePlayer;
  std::unique_ptr<TMP3Player> Mp3Player;
  std::array<bool, 16> SlotLocked{};
  int32_t LastSlot = 0;
};

// The facade of the running program, or none before AudioOpen.
extern std::unique_ptr<TAudioSonarel> AudioSonarel;

// The name expanded to an absolute path against the current folder.
std::string ExpandFileName(const std::string& FileName);
// The whole file, through the platform's file service when there is one
// (names match as the game's names do); EFOpenError when it cannot be read.
std::vector<uint8_t> ReadAudioFile(const std::string& FileName);

} // namespace fbw
