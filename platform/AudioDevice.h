// The sound device: makes sound buffers and mixes them, together with
// streamed sources (the MIDI synthesizer, MP3 music), into one 44100 Hz
// stereo output. The real backend plays it through SDL; the headless one
// mixes in virtual time and can write it to a WAV file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/SoundBuffer.h"

namespace fbw {

// Something the mixer pulls samples from on its own thread. Mix adds
// Frames stereo frames (left, right interleaved, full scale 1.0) into Out.
// It must not raise and must not take locks the game thread holds long.
class MixSource {
public:
  virtual ~MixSource() = default;
  virtual void Mix(float* Out, uint32_t Frames) = 0;
  // True while the source adds nothing and will add nothing until it calls
  // the device's Wake (called on the mixing thread, after Mix).
  virtual bool Resting() { return false; }
};

class AudioDevice {
public:
  static constexpr uint32_t OutputRate = 44100;

  virtual ~AudioDevice() = default;
  // A buffer holding a copy of Bytes bytes of Format data, stopped at position 0.
  virtual AudioResult CreateBuffer(const PcmFormat& Format, const uint8_t* Data, size_t Bytes,
                                   std::unique_ptr<SoundBuffer>& Out) = 0;
  // Adds a source to the mix. RemoveSource returns once the source is no
  // longer being mixed, so it may then be freed.
  virtual void AddSource(MixSource* Source) = 0;
  virtual void RemoveSource(MixSource* Source) = 0;
  // Brings the mix up to the present (the headless device mixes in virtual
  // time on demand); callers that send timed messages call it first.
  virtual void Sync() {}
  // Something may sound again (a buffer plays or gets louder, a source has
  // work): a device that rests while all is silent mixes again. Any thread.
  virtual void Wake() {}
};

} // namespace fbw
