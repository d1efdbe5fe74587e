// Test media made by our own writers: WAV files (PCM and Microsoft ADPCM),
// Standard MIDI Files from event lists, and level measurements of mixed
// output.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fbw::test {

// A RIFF WAVE file of PCM samples (8-bit: 0..255 values; 16-bit: signed).
std::string MakePcmWav(uint16_t Channels, uint32_t Rate, uint16_t Bits, const std::vector<int>& Samples,
                       const std::string& ChunksBeforeData = "");
// A sine of Frequency Hz, Amplitude (16-bit full scale 32767), Frames long, mono.
std::vector<int> Sine(double Frequency, uint32_t Rate, int Amplitude, uint32_t Frames);
// Microsoft ADPCM wave file of mono 16-bit samples, encoded by our own encoder.
std::string MakeAdpcmWav(uint32_t Rate, const std::vector<int>& Samples, uint16_t BlockAlign = 256);

// One MIDI event for a track: delta time and bytes (status included, or running status).
struct MidiEv {
  uint32_t Delta;
  std::vector<uint8_t> Bytes;
};
// A track chunk's body: the events, then an end-of-track meta event.
std::string MidiTrack(const std::vector<MidiEv>& Events, bool EndOfTrack = true);
// A whole file: "MThd" with format, division, then one "MTrk" per body.
std::string MakeMidi(uint16_t Format, uint16_t Division, const std::vector<std::string>& TrackBodies);

// Root mean square of one channel (0 left, 1 right) of interleaved stereo, over [From, To) frames.
double Rms(const std::vector<int16_t>& Stereo, int Channel, size_t From, size_t To);
// Upward zero crossings of one channel over [From, To) frames.
int ZeroCrossings(const std::vector<int16_t>& Stereo, int Channel, size_t From, size_t To);

std::string Le16(uint32_t V);
std::string Le32(uint32_t V);

} // namespace fbw::test

namespace fbw::test {
// An MPEG-1 layer III file of our own: Frames frames of 1152 silent samples,
// 44100 Hz mono at 128 kbit/s (every frame's side information zero).
std::string MakeSilentMp3(int Frames);
} // namespace fbw::test
