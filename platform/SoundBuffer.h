// One sound held in memory and played by the mixer, with the controls the
// wave player needs: volume in hundredths of a decibel down to silence, pan,
// frequency, play once or looped, stop, play cursor and status. Duplicates
// share the sample data and keep their own cursor and settings.
#pragma once
#include <cstdint>
#include <memory>

namespace fbw {

// The layout of PCM sample data: 8-bit unsigned or 16-bit signed, one or two channels.
struct PcmFormat {
  uint16_t Channels = 0;
  uint32_t SamplesPerSec = 0;
  uint32_t AvgBytesPerSec = 0;
  uint16_t BlockAlign = 0;
  uint16_t BitsPerSample = 0;
};

// Why a device call failed.
enum class AudioResult { Ok, BadFormat, InvalidParam, OutOfMemory };

constexpr int32_t VolumeSilent = -10000; // hundredths of a decibel
constexpr int32_t PanLeft = -10000, PanRight = 10000;
constexpr uint32_t FrequencyMin = 100, FrequencyMax = 100000;

class SoundBuffer {
public:
  // Status bits.
  static constexpr uint32_t StatusPlaying = 1, StatusLost = 2, StatusLooping = 4;

  virtual ~SoundBuffer() = default;
  // A buffer over the same data with its own cursor and settings; null when none can be made.
  virtual std::unique_ptr<SoundBuffer> Duplicate() = 0;
  // Attenuation, -10000 (silence) to 0 (full); values outside are clamped.
  virtual void SetVolume(int32_t Hundredths) = 0;
  // -10000 (left only) to +10000 (right only), 0 centre: the far side is attenuated.
  virtual void SetPan(int32_t Hundredths) = 0;
  // Samples per second the data is played at, clamped to 100..100000.
  virtual void SetFrequency(uint32_t Hz) = 0;
  // Plays from the cursor; Loop wraps at the end instead of stopping.
  virtual void Play(bool Loop) = 0;
  virtual void Stop() = 0;
  // Play cursor in bytes of the data.
  virtual void SetPosition(uint32_t Bytes) = 0;
  virtual uint32_t Position() = 0;
  virtual uint32_t Status() = 0;
  virtual int32_t Volume() = 0;
  virtual int32_t Pan() = 0;
  virtual uint32_t Frequency() = 0;
};

} // namespace fbw
