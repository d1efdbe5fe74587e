// The MIDI output rendered by FluidSynth into the mixer, with a General
// MIDI soundfont (Debian's timgm6mb unless a setting names another).
#pragma once
#include <memory>
#include <string>

#include "platform/AudioDevice.h"
#include "platform/MidiOut.h"

namespace fbw {

inline constexpr const char* DefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The settings key that names another soundfont file.
inline constexpr const char* SoundFontSetting = "SoundFont";

// A synthesizer mixed into Device; null when FluidSynth or the soundfont cannot be loaded.
std::unique_ptr<MidiOut> CreateFluidMidiOut(AudioDevice& Device, const std::string& SoundFont);

class Settings;
// The synthesizer with the soundfont the setting names (when it is set and not empty),
// else, or when that file will not load, the default soundfont; null when neither loads.
std::unique_ptr<MidiOut> CreateConfiguredMidiOut(AudioDevice& Device, Settings* UserSettings);

} // namespace fbw
