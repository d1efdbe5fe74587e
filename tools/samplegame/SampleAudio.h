// The sample game's music and sounds, made by our own code: Standard MIDI
// Files (format 0, a loop start marked by controller 111) composed from a
// few bars of melody over a chord progression, and 16-bit PCM wave sound
// effects synthesised from tones, sweeps and noise.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fbw::sample {

// The musics the sample game names; the first is the title tune.
struct TSampleTune {
  const char *Name;
  int32_t Tempo;     // quarter notes a minute
  int32_t Program;   // the melody's General MIDI program
  int32_t Transpose; // semitones
  bool Minor;
  bool Loop;          // marks the loop start after the first bar
  const char *Melody; // scale steps 1 to 7, '-' holds, '.' rests, '+'/'_' an octave up/down; one eighth each
};
const std::vector<TSampleTune> &SampleTunes();
std::vector<uint8_t> MakeMidi(const TSampleTune &Tune);

// The sounds the sample game names, in the system record's order.
const std::vector<std::string> &SampleSoundNames();
std::vector<uint8_t> MakeSound(const std::string &Name);

// A 16-bit mono PCM wave file of the samples.
std::vector<uint8_t> WaveFile(const std::vector<int16_t> &Samples, int32_t Rate);

} // namespace fbw::sample
