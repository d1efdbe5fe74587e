// Our own mixer: the sound buffers and the streamed sources summed into
// 44100 Hz stereo 16-bit frames. Both backends use it; they differ only in
// who pulls the frames (the SDL audio callback, or the virtual clock).
// Everything the mixing walks is guarded by one lock, held briefly by the
// game thread and for one block by the puller.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/AudioDevice.h"

namespace fbw {

class Mixer : public AudioDevice {
public:
  Mixer();
  ~Mixer() override;

  AudioResult CreateBuffer(const PcmFormat& Format, const uint8_t* Data, size_t Bytes,
                           std::unique_ptr<SoundBuffer>& Out) override;
  void AddSource(MixSource* Source) override;
  void RemoveSource(MixSource* Source) override;

  // Mixes the next Frames stereo frames into Out (interleaved, 16-bit).
  void Render(int16_t* Out, uint32_t Frames);
  // Frames rendered since the mixer was made.
  uint64_t FramesRendered();
  // Number of voices playing now (for tests and benchmarks).
  int PlayingVoices();
  // Whether the last block was silence that stays so until Wake: nothing
  // plays but looping buffers at the silent volume, and every source rests.
  bool LastBlockQuiet();
  // Moves the buffers at the silent volume on by Frames as rendering would,
  // for a device that rested instead of rendering.
  void SkipSilence(uint64_t Frames);

  struct Voice;

private:
  friend class MixerBuffer;
  void MixVoice(Voice& V, float* Out, uint32_t Frames);

  std::mutex Lock;
  std::vector<Voice*> Voices;
  std::vector<MixSource*> Sources;
  std::vector<float> Accum;
  uint64_t Rendered = 0;
  bool Quiet = false;
};

} // namespace fbw
