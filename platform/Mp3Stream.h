// MP3 music decoded into the mixer. A stream is one opened file: it plays
// while running, reports each time it reaches the end (and then holds
// there), and takes volume, balance and playback rate.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace fbw {

class Mp3Stream {
public:
  virtual ~Mp3Stream() = default;
  virtual void Run() = 0;
  virtual void Pause() = 0;
  virtual void SetPosition(double Seconds) = 0;
  virtual double Position() = 0;
  // Attenuation in hundredths of a decibel, -10000 (silence) to 0.
  virtual void SetVolume(int32_t Hundredths) = 0;
  // -10000 (left only) to +10000 (right only).
  virtual void SetBalance(int32_t Hundredths) = 0;
  // Playback speed, 1.0 normal; speed and pitch change together.
  virtual void SetRate(double Rate) = 0;
  // True once for every time the stream reached its end.
  virtual bool TakeCompletion() = 0;
};

enum class Mp3Result { Ok, Unsupported, OutOfMemory };

class Mp3Factory {
public:
  virtual ~Mp3Factory() = default;
  // A paused stream at position 0 over the file's bytes, or the reason none could be made.
  virtual Mp3Result Open(std::vector<uint8_t> Bytes, std::unique_ptr<Mp3Stream>& Out) = 0;
};

} // namespace fbw
