// FluidSynth as the MIDI output: messages go straight into the synthesizer
// (its own lock makes that safe from the sequencer's thread) and the mixer
// pulls its rendered samples as a source.
#include "platform/FluidMidiOut.h"
#include "platform/Diagnostics.h"

#include <dlfcn.h>
#include <dlfcn.h>
#include <fluidsynth.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "platform/Settings.h"

namespace fbw {

namespace {

class FluidMidiOut final : public MidiOut, public MixSource {
public:
  FluidMidiOut(AudioDevice& D, fluid_settings_t* S, fluid_synth_t* Sy) : Device(D), Settings(S), Synth(Sy) {
    Left.resize(4096);
    Right.resize(4096);
    Device.AddSource(this);
  }
  ~FluidMidiOut() override {
    Device.RemoveSource(this);
    delete_fluid_synth(Synth);
    delete_fluid_settings(Settings);
  }

  void SendShort(uint32_t M) override {
    int Status = M & 0xF0, Chan = M & 0x0F, D1 = (M >> 8) & 0x7F, D2 = (M >> 16) & 0x7F;
    switch (Status) {
    case 0x80: fluid_synth_noteoff(Synth, Chan, D1); break;
    case 0x90: fluid_synth_noteon(Synth, Chan, D1, D2); break;
    case 0xA0: fluid_synth_key_pressure(Synth, Chan, D1, D2); break;
    case 0xB0: fluid_synth_cc(Synth, Chan, D1, D2); break;
    case 0xC0: fluid_synth_program_change(Synth, Chan, D1); break;
    case 0xD0: fluid_synth_channel_pressure(Synth, Chan, D1); break;
    case 0xE0: fluid_synth_pitch_bend(Synth, Chan, D1 | (D2 << 7)); break;
    default: break; // system messages other than exclusive ones do nothing here
    }
    Messages.fetch_add(1, std::memory_order_release);
    Device.Wake();
  }
  void SendSysEx(const uint8_t* Data, size_t Size) override {
    if (Size < 3 || Data[0] != 0xF0) return;
    size_t Len = Data[Size - 1] == 0xF7 ? Size - 2 : Size - 1;
    fluid_synth_sysex(Synth, reinterpret_cast<const char*>(Data + 1), int(Len), nullptr, nullptr, nullptr, 0);
    Messages.fetch_add(1, std::memory_order_release);
    Device.Wake();
  }
  void Reset() override {
    fluid_synth_system_reset(Synth);
    Messages.fetch_add(1, std::memory_order_release);
    Device.Wake();
  }

  // While no voice sounds and the reverb and chorus have died away below
  // anything a 16-bit sample can show, the synthesizer is not run: it
  // would only render its effects over silence. Any message wakes it; the
  // count of messages is read before rendering and raised after each
  // message is handed over, so a note that comes during a render that
  // found silence is never slept through.
  void Mix(float* Out, uint32_t Frames) override {
    const uint64_t Seen = Messages.load(std::memory_order_acquire);
    if (Asleep && Seen == SleptAt) return;
    Asleep = false;
    bool Quiet = true;
    while (Frames > 0) {
      uint32_t N = Frames < Left.size() ? Frames : uint32_t(Left.size());
      if (fluid_synth_write_float(Synth, int(N), Left.data(), 0, 1, Right.data(), 0, 1) != FLUID_OK) return;
      float Peak = 0;
      for (uint32_t I = 0; I < N; ++I) {
        Out[2 * I] += Left[I];
        Out[2 * I + 1] += Right[I];
        Peak = std::fmax(Peak, std::fmax(std::fabs(Left[I]), std::fabs(Right[I])));
      }
      Quiet = Quiet && Peak < QuietLevel;
      Out += 2 * N;
      Frames -= N;
    }
    if (Quiet && fluid_synth_get_active_voice_count(Synth) == 0) {
      Asleep = true;
      SleptAt = Seen;
    }
  }

  bool Resting() override { return Asleep && Messages.load(std::memory_order_acquire) == SleptAt; }

private:
  // Far below half of a 16-bit sample's step (1 / 65536 of full scale): the
  // effects leave a constant remainder of about 1e-8 forever.
  static constexpr float QuietLevel = 1.0f / (1 << 22);
  AudioDevice& Device;
  fluid_settings_t* Settings;
  fluid_synth_t* Synth;
  std::vector<float> Left, Right;
  // Messages handed to the synthesizer (any thread); the mixing thread's
  // own record of when it stopped rendering.
  std::atomic<uint64_t> Messages{0};
  bool Asleep = false;
  uint64_t SleptAt = 0;
};

// While one lives, glib's warnings and criticals of the default domain are
// dropped. glib comes with FluidSynth; it is reached by name so that no glib
// header is needed, and nothing happens where it is not in the process.
class GlibQuiet {
public:
  GlibQuiet() {
    Set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "g_log_set_handler"));
    Remove = reinterpret_cast<RemoveHandler>(dlsym(RTLD_DEFAULT, "g_log_remove_handler"));
    if (Set && Remove) Id = Set(nullptr, WarningAndCritical, &Drop, nullptr);
  }
  ~GlibQuiet() {
    if (Id) Remove(nullptr, Id);
  }
  GlibQuiet(const GlibQuiet&) = delete;
  GlibQuiet& operator=(const GlibQuiet&) = delete;

private:
  using LogFunc = void (*)(const char*, int, const char*, void*);
  using SetHandler = unsigned (*)(const char*, int, LogFunc, void*);
  using RemoveHandler = void (*)(const char*, unsigned);
  static constexpr int WarningAndCritical = (1 << 3) | (1 << 4); // G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING
  static void Drop(const char*, int, const char*, void*) {}
  SetHandler Set = nullptr;
  RemoveHandler Remove = nullptr;
  unsigned Id = 0;
};

// The synthesizer loads a soundfont's samples in OpenMP tasks, whose idle
// workers spin on every core while the load goes on (and a while after):
// several times the start-up's processor time for little gain in its wall
// time. The load runs on the calling thread alone instead; the library's
// OpenMP runtime, when it has one, is asked for that through its own entry.
int LoadOnOneCore(fluid_synth_t* Synth, const std::string& SoundFont) {
  using SetThreads = void (*)(int);
  using GetThreads = int (*)();
  auto Set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
  auto Get = reinterpret_cast<GetThreads>(dlsym(RTLD_DEFAULT, "omp_get_max_threads"));
  const int Before = Set && Get ? Get() : 0;
  if (Before > 1) Set(1);
  const int Id = fluid_synth_sfload(Synth, SoundFont.c_str(), 1);
  if (Before > 1) Set(Before);
  return Id;
}

} // namespace

std::unique_ptr<MidiOut> CreateFluidMidiOut(AudioDevice& Device, const std::string& SoundFont) {
  // Failures are answered by a null output; the library need not print them.
  fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  fluid_settings_t* S = new_fluid_settings();
  if (!S) return nullptr;
  fluid_settings_setnum(S, "synth.sample-rate", AudioDevice::OutputRate);
  fluid_settings_setint(S, "synth.threadsafe-api", 1);
  fluid_synth_t* Sy = new_fluid_synth(S);
  if (!Sy) {
    delete_fluid_settings(S);
    return nullptr;
  }
  const GlibQuiet Quiet; // a file that is no soundfont makes a library of FluidSynth print criticals
  if (LoadOnOneCore(Sy, SoundFont) == FLUID_FAILED) {
    delete_fluid_synth(Sy);
    delete_fluid_settings(S);
    return nullptr;
  }
  return std::make_unique<FluidMidiOut>(Device, S, Sy);
}

std::unique_ptr<MidiOut> CreateConfiguredMidiOut(AudioDevice& Device, Settings* UserSettings) {
  std::string Font;
  if (UserSettings)
    if (auto V = UserSettings->Get(SoundFontSetting)) Font = *V;
  if (!Font.empty() && Font != DefaultSoundFont) {
    if (auto M = CreateFluidMidiOut(Device, Font)) return M;
    // A soundfont setting that names no usable file still leaves the music audible.
    Diagnose("The soundfont %s could not be loaded; MIDI music plays with %s.", Font.c_str(), DefaultSoundFont);
  }
  auto M = CreateFluidMidiOut(Device, DefaultSoundFont);
  if (!M) Diagnose("The soundfont %s could not be loaded: MIDI music is silent.", DefaultSoundFont);
  return M;
}

} // namespace fbw
