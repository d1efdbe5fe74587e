// The flat audio routines: each forwards to the global facade. Without a
// facade a routine answers false (0 for the position); the facade itself
// never raises, and a last catch here keeps any stray failure from reaching
// the game.
#include "media/Sonarel.h"

#include <string>

#include "media/AudioSonarel.h"

namespace fbw {

namespace {

// Runs F on the facade and passes its answer through. False can therefore mean that there is no
// facade, that the call threw, or that the facade itself answered false; callers cannot tell these
// apart. Only exceptions derived from std::exception are caught.
template <typename Fn> bool WithFacade(Fn&& F) {
  if (!AudioSonarel) return false;
  try {
    return F(*AudioSonarel);
  } catch (const std::exception&) {
    return false;
  }
}

// Building a std::string from a null pointer is undefined, so null becomes an empty name here.
std::string Name(const char* FileName) { return FileName ? std::string(FileName) : std::string(); }

} // namespace

// A second open answers false and leaves the running facade alone. The global is assigned only
// after the constructor has finished, so a failed open leaves it null and a later call can try
// again.
bool AudioOpen() {
  if (AudioSonarel) return false;
  try {
    AudioSonarel = std::make_unique<TAudioSonarel>();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Destroys the facade; from then on the other routines answer false or 0 until AudioOpen succeeds
// again.
bool AudioClose() {
  if (!AudioSonarel) return false;
  AudioSonarel.reset();
  return true;
}

bool AudioOpenMidi() {
  return WithFacade([](TAudioSonarel& A) { return A.OpenMidi(); });
}
bool AudioOpenWave() {
  return WithFacade([](TAudioSonarel& A) { return A.OpenWave(); });
}
bool AudioCloseWave() {
  return WithFacade([](TAudioSonarel& A) { return A.CloseWave(); });
}
// Name is called inside the lambda, so a failure while copying the file name is also caught by
// WithFacade.
bool AudioPlayMusic(const char* FileName) {
  return WithFacade([&](TAudioSonarel& A) { return A.PlayMusic(Name(FileName)); });
}
bool AudioFadeInMusic(int32_t Milliseconds) {
  return WithFacade([&](TAudioSonarel& A) { return A.FadeInMusic(Milliseconds); });
}
bool AudioFadeOutMusic(int32_t Milliseconds) {
  return WithFacade([&](TAudioSonarel& A) { return A.FadeOutMusic(Milliseconds); });
}
bool AudioSetMusicVolume(int32_t Volume) {
  return WithFacade([&](TAudioSonarel& A) { return A.SetMusicVolume(Volume); });
}
bool AudioSetMusicTempo(int32_t Tempo) {
  return WithFacade([&](TAudioSonarel& A) { return A.SetMusicTempo(Tempo); });
}
bool AudioSetMusicBalance(int32_t Balance) {
  return WithFacade([&](TAudioSonarel& A) { return A.SetMusicBalance(Balance); });
}
bool AudioStopMusic() {
  return WithFacade([](TAudioSonarel& A) { return A.StopMusic(); });
}
bool AudioIsMusicPlaying() {
  return WithFacade([](TAudioSonarel& A) { return A.IsMusicPlaying(); });
}
bool AudioHasMusicLooped() {
  return WithFacade([](TAudioSonarel& A) { return A.HasMusicLooped(); });
}
bool AudioPlaySound(const char* FileName, int32_t Volume, int32_t Tempo, int32_t Balance) {
  return WithFacade([&](TAudioSonarel& A) { return A.PlaySound(Name(FileName), Volume, Tempo, Balance); });
}
bool AudioStopSounds() {
  return WithFacade([](TAudioSonarel& A) { return A.StopSounds(); });
}
bool AudioLockSound(const char* FileName) {
  return WithFacade([&](TAudioSonarel& A) { return A.LockSound(Name(FileName)); });
}
bool AudioUnlockSound(const char* FileName) {
  return WithFacade([&](TAudioSonarel& A) { return A.UnlockSound(Name(FileName)); });
}
bool AudioUnlockEmptySlots() {
  return WithFacade([](TAudioSonarel& A) { return A.UnlockEmptySlots(); });
}
// Has its own check and catch because WithFacade returns bool, which would reduce every position
// to 0 or 1.
int32_t AudioGetMusicPosition() {
  if (!AudioSonarel) return 0;
  try {
    return AudioSonarel->GetMusicPosition();
  } catch (const std::exception&) {
    return 0;
  }
}

} // namespace fbw
