// The SDL audio stream: 44100 Hz stereo 16-bit; its callback only mixes.
// The audio subsystem is started here and stopped with the device, so the
// device works with or without the SDL window.
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/Diagnostics.h"

#include <SDL.h>
#include <dlfcn.h>

#include "platform/FluidMidiOut.h"
#include "platform/Mpg123Stream.h"
#include "platform/Platform.h"
#include "platform/Settings.h"

namespace fbw {

namespace {

class SdlAudioDevice final : public Mixer {
public:
  ~SdlAudioDevice() override {
    if (Id) SDL_CloseAudioDevice(Id);
    if (Started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(uint32_t Frames) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Started = true;
    SDL_AudioSpec Want{}, Have{};
    Want.freq = int(OutputRate);
    Want.format = AUDIO_S16SYS;
    Want.channels = 2;
    Want.samples = Uint16(Frames);
    Want.callback = &SdlAudioDevice::Callback;
    Want.userdata = this;
    Id = SDL_OpenAudioDevice(nullptr, 0, &Want, &Have, 0);
    if (Id == 0) return false;
    SDL_PauseAudioDevice(Id, 0);
    return true;
  }

private:
  // ALSA prints every failure of its configuration (no sound card) on the
  // terminal; SDL reports the failure itself. ALSA is reached by name, so
  // nothing happens where it is not installed.
  static void QuietAlsa() {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    void* Lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!Lib) return;
    if (auto Set = reinterpret_cast<SetErrorHandler>(dlsym(Lib, "snd_lib_error_set_handler"))) Set(&Silent);
  }
  static void Silent(const char*, int, const char*, int, const char*, ...) {}

  static void Callback(void* User, Uint8* Stream, int Len) {
    // Nothing may cross the audio callback: a failing mix plays silence.
    try {
      static_cast<SdlAudioDevice*>(User)->Render(reinterpret_cast<int16_t*>(Stream), uint32_t(Len) / 4);
    } catch (...) {
      SDL_memset(Stream, 0, size_t(Len));
    }
  }

  SDL_AudioDeviceID Id = 0;
  bool Started = false;
};

} // namespace

std::unique_ptr<Mixer> OpenSdlAudioDevice(uint32_t BufferFrames) {
  auto D = std::make_unique<SdlAudioDevice>();
  if (!D->Open(BufferFrames)) return nullptr;
  return D;
}

void AttachSdlSound(Platform& P) {
  auto Dev = OpenSdlAudioDevice();
  if (!Dev) {
    Diagnose("No audio device (%s): the game runs silent.", SDL_GetError());
    return;
  }
  P.midi = CreateConfiguredMidiOut(*Dev, P.settings.get());
  P.mp3 = CreateMpg123Factory(*Dev);
  P.audio = std::move(Dev);
}

} // namespace fbw
