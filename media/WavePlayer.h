// The wave player: RIFF WAVE files decoded once into memory (PCM as it is,
// Microsoft ADPCM converted to PCM) and held in four sound buffers that play
// in turn, so one sound can overlap itself up to four times. One music
// buffer plays wave music; the sound slots play effects. Fades step on a
// 50 ms window timer of the game thread. A silent looping buffer keeps the
// sound device busy for the player's whole life.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/Exceptions.h"
#include "media/ObjList.h"
#include "platform/SoundBuffer.h"

namespace fbw {

class AudioDevice;
class TWavePlayer;

// "DirectSound Error\r(NAME)" for a failing device result; the result is kept.
class EDirectSoundError : public Exception {
public:
  using Exception::Exception;
  EDirectSoundError(const std::string& Message, AudioResult R) : Exception(Message), Result(R) {}
  AudioResult Result = AudioResult::Ok;
};
// "ACM Error\r(NAME)" for a failing conversion of compressed wave data.
class EAcmError : public Exception {
public:
  using Exception::Exception;
};
// "Invalid wave file".
class EInvalidWaveFile : public Exception {
public:
  EInvalidWaveFile();
};

// A decoded wave file: the PCM format and its bytes.
struct TDecodedWave {
  PcmFormat Format;
  std::vector<uint8_t> Data;
};
// Reads a RIFF WAVE file from memory: PCM as it is, Microsoft ADPCM decoded.
TDecodedWave DecodeWaveFile(const std::vector<uint8_t>& Bytes);

class TWaveBuffer {
public:
  static constexpr int BufferCount = 4;
  explicit TWaveBuffer(TWavePlayer& Player);
  ~TWaveBuffer();
  TWaveBuffer(const TWaveBuffer&) = delete;
  TWaveBuffer& operator=(const TWaveBuffer&) = delete;

  void Clear();
  void LoadFromFile(const std::string& FileName);
  // The same from bytes already read.
  void LoadFromBytes(const std::vector<uint8_t>& Bytes, const std::string& FileName);
  void Play(int32_t Volume, int32_t Tempo, int32_t Balance, bool Loop);
  void Stop();
  void FadeIn(int32_t Ms);
  void FadeOut(int32_t Ms);
  // Index negative: all four buffers.
  void SetBalance(int32_t Index, int32_t Value);
  void SetVolume(int32_t Index, int32_t Value);
  void SetTempo(int32_t Index, int32_t Value);
  bool IsPlaying();
  double Position();
  void Update();

  const std::string& GetFileName() const { return FileName; }
  int GetNextBuffer() const { return NextBuffer; }
  SoundBuffer* Buffer(int I) const { return Buffers[size_t(I)].get(); }
  int32_t GetFadeLevel(int I) const { return FadeLevel[size_t(I)]; }
  uint32_t GetBaseFrequency() const { return BaseFrequency; }

private:
  void ApplyVolume(int I);
  TWavePlayer& Player;
  std::array<std::unique_ptr<SoundBuffer>, BufferCount> Buffers;
  std::string FileName;
  int NextBuffer = 0;
  PcmFormat Format;
  uint32_t BaseFrequency = 0, BytesPerSecond = 0;
  std::array<int32_t, BufferCount> Balance{}, Volume{}, Tempo{}, FadeTime{}, FadeLevel{};
  std::array<bool, BufferCount> FadingIn{}, FadingOut{};
  std::array<uint64_t, BufferCount> FadeStart{};
};

class TWavePlayer {
public:
  // EDirectSoundError "Unable to use DirectSound" without a sound device.
  TWavePlayer();
  ~TWavePlayer();
  TWavePlayer(const TWavePlayer&) = delete;
  TWavePlayer& operator=(const TWavePlayer&) = delete;

  void SetSlotCount(int32_t Count);
  int32_t SlotCount() const { return Slots.Count(); }
  TWaveBuffer* Slot(int32_t Index) const { return Slots.Items(Index); }
  TWaveBuffer& Music() const { return *FMusic; }
  // Each timer tick: the music buffer, then every slot.
  void Update();

  AudioDevice& Device() const { return *FDevice; }
  uint64_t Now();
  SoundBuffer* KeepAliveBuffer() const { return KeepAlive.get(); }

private:
  AudioDevice* FDevice = nullptr;
  std::unique_ptr<SoundBuffer> KeepAlive;
  std::unique_ptr<TWaveBuffer> FMusic;
  TOwningObjectList<TWaveBuffer> Slots;
  int TimerId = 0;
};

// The device result's constant name, as shown in an error message.
const char* DirectSoundResultName(AudioResult R);

} // namespace fbw
