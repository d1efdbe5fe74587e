// The flat audio routines the game calls: each forwards to the one audio
// facade and turns every failure into a false result; none raises. File
// names are in the game's code page.
#pragma once
#include <cstdint>

namespace fbw {

bool AudioOpen();
bool AudioClose();
bool AudioOpenMidi();
bool AudioOpenWave();
bool AudioCloseWave();
bool AudioPlayMusic(const char* FileName);
bool AudioFadeInMusic(int32_t Milliseconds);
bool AudioFadeOutMusic(int32_t Milliseconds);
bool AudioSetMusicVolume(int32_t Volume);
bool AudioSetMusicTempo(int32_t Tempo);
bool AudioSetMusicBalance(int32_t Balance);
bool AudioStopMusic();
bool AudioIsMusicPlaying();
bool AudioHasMusicLooped();
bool AudioPlaySound(const char* FileName, int32_t Volume, int32_t Tempo, int32_t Balance);
bool AudioStopSounds();
bool AudioLockSound(const char* FileName);
bool AudioUnlockSound(const char* FileName);
// Frees the locks of slots left empty by a closed and reopened wave player.
bool AudioUnlockEmptySlots();
int32_t AudioGetMusicPosition();

} // namespace fbw
