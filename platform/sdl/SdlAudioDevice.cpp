// The SDL audio stream: 44100 Hz stereo 16-bit; its callback only mixes.
// The audio subsystem is started here and stopped with the device, so the
// device works with or without the SDL window.
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/Diagnostics.h"

#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/FluidMidiOut.h"
#include "platform/Mpg123Stream.h"
#include "platform/Platform.h"
#include "platform/Settings.h"

namespace fbw {

namespace {

// While everything is silent and stays so until something wakes it (see
// Mixer::LastBlockQuiet), the audio thread rests inside the callback instead
// of mixing silence a hundred times a second; the device plays the last
// (silent) block out and then underruns, which sounds the same. The silent
// loops are moved on by the time rested, when it ends or when a buffer is
// asked where it stands.
class SdlAudioDevice final : public Mixer {
public:
  ~SdlAudioDevice() override {
    {
      std::lock_guard<std::mutex> G(RestLock);
      Closing = true;
    }
    RestCv.notify_all();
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

  void Wake() override {
    {
      std::lock_guard<std::mutex> G(RestLock);
      Woken = true;
    }
    RestCv.notify_all();
  }
  void Sync() override { SkipSilence(RestedFrames()); }

private:
  using Clock = std::chrono::steady_clock;

  // Frames of the rest not yet passed to the buffers.
  uint64_t RestedFrames() {
    std::lock_guard<std::mutex> G(RestLock);
    if (!Resting) return 0;
    const auto Ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - RestFrom).count();
    const uint64_t Total = uint64_t(Ns < 0 ? 0 : Ns) * OutputRate / 1000000000u;
    const uint64_t New = Total > RestCounted ? Total - RestCounted : 0;
    RestCounted += New;
    return New;
  }

  void Pull(int16_t* Out, uint32_t Frames) {
    {
      std::lock_guard<std::mutex> G(RestLock);
      Woken = false; // a wake from here on ends the rest at once
    }
    Render(Out, Frames);
    if (!LastBlockQuiet()) return;
    {
      std::unique_lock<std::mutex> L(RestLock);
      RestFrom = Clock::now();
      RestCounted = 0;
      Resting = true;
      RestCv.wait(L, [this] { return Woken || Closing; });
    }
    SkipSilence(RestedFrames());
    std::lock_guard<std::mutex> G(RestLock);
    Resting = false;
  }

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
      static_cast<SdlAudioDevice*>(User)->Pull(reinterpret_cast<int16_t*>(Stream), uint32_t(Len) / 4);
    } catch (...) {
      SDL_memset(Stream, 0, size_t(Len));
    }
  }

  SDL_AudioDeviceID Id = 0;
  bool Started = false;
  std::mutex RestLock;
  std::condition_variable RestCv;
  bool Woken = false, Closing = false, Resting = false;
  Clock::time_point RestFrom;
  uint64_t RestCounted = 0; // frames of this rest already passed on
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
