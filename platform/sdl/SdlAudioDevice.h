// The real sound device: our mixer played through one SDL audio stream.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/Mixer.h"

namespace fbw {

// Default block of the audio stream: 1024 frames, 23.2 ms at 44100 Hz. A
// block a sound card pulls costs the audio thread one wake-up; this size
// halves them against 512 frames while what is played still follows the
// game within two blocks (46 ms).
inline constexpr uint32_t DefaultAudioBufferFrames = 1024;

// The opened device, playing; null when there is no sound device.
std::unique_ptr<Mixer> OpenSdlAudioDevice(uint32_t BufferFrames = DefaultAudioBufferFrames);

struct Platform;
// Gives P its sound services: the device, the FluidSynth MIDI output (soundfont from
// the setting, else the default) and MP3 streams. Without a sound device all three
// stay null, and the audio routines answer false.
void AttachSdlSound(Platform& P);

} // namespace fbw
