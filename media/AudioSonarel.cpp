// The audio facade. This first form has no players yet: every routine that
// needs one answers false, the others succeed with nothing to do.
#include "media/AudioSonarel.h"

#include <filesystem>

#include "media/MP3Player.h"
#include "media/MidiPlay.h"
#include "media/WavePlayer.h"

namespace fbw {

std::unique_ptr<TAudioSonarel> AudioSonarel;

std::string ExpandFileName(const std::string& FileName) {
  if (FileName.empty() || FileName[0] == '/') return FileName;
  std::error_code Ec;
  auto Cwd = std::filesystem::current_path(Ec);
  if (Ec) return FileName;
  return (Cwd / FileName).string();
}

TAudioSonarel::TAudioSonarel() = default;
TAudioSonarel::~TAudioSonarel() = default;

bool TAudioSonarel::OpenMidi() { return false; }
bool TAudioSonarel::OpenWave() { return false; }
bool TAudioSonarel::CloseMidi() { return true; }
bool TAudioSonarel::CloseWave() { return true; }
bool TAudioSonarel::PlayMusic(const std::string&) { return false; }
bool TAudioSonarel::StopMusic() { return true; }
bool TAudioSonarel::FadeInMusic(int32_t) { return true; }
bool TAudioSonarel::FadeOutMusic(int32_t) { return true; }
bool TAudioSonarel::SetMusicVolume(int32_t) { return true; }
bool TAudioSonarel::SetMusicTempo(int32_t) { return true; }
bool TAudioSonarel::SetMusicBalance(int32_t) { return true; }
bool TAudioSonarel::IsMusicPlaying() { return false; }
bool TAudioSonarel::HasMusicLooped() { return false; }
int32_t TAudioSonarel::FindSlot(const std::string&) { return -1; }
int32_t TAudioSonarel::FindLockedSlot(const std::string&) { return -1; }
int32_t TAudioSonarel::FreeSlot() { return -1; }
bool TAudioSonarel::PlaySound(const std::string&, int32_t, int32_t, int32_t) { return false; }
bool TAudioSonarel::StopSounds() { return true; }
bool TAudioSonarel::LockSound(const std::string&) { return true; }
bool TAudioSonarel::UnlockSound(const std::string&) { return true; }
int32_t TAudioSonarel::GetMusicPosition() { return 0; }

} // namespace fbw
