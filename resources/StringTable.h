// The program's string table: messages and terms that are constants of the
// build. Each layer keeps its texts in a block of its own below.
#pragma once

namespace fbw {

// --- engine shell ---
inline constexpr const char* SRuntimePackageMissing =
    "The Fablewright Runtime Package is not present or not registered.";
inline constexpr const char* SRuntimePackageCaption = "Fablewright";

// --- media library: audio ---
inline constexpr const char* SInvalidMidiFile = "Invalid MIDI File";
inline constexpr const char* SNoMidiDevice = "There is no MIDI output device.";
inline constexpr const char* SNoMidiTimer = "The MIDI timer could not be started.";
inline constexpr const char* SInvalidWaveFile = "Invalid wave file";
inline constexpr const char* SUnableToUseDirectSound = "Unable to use DirectSound";
inline constexpr const char* SDirectSoundError = "DirectSound Error\r(%s)";
inline constexpr const char* SAcmError = "ACM Error\r(%s)";
inline constexpr const char* SDirectShowError = "DirectShow Error\r(%s)";
inline constexpr const char* SNoMp3Decoder = "There is no MP3 decoder.";
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";

} // namespace fbw
