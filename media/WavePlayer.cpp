// The wave player and its buffers. Files are decoded once; each of a
// buffer's four device buffers (a created one and its duplicates, sharing
// the data) keeps its own volume, balance, tempo and fade.
#include "media/WavePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "media/AudioSonarel.h"
#include "platform/AdpcmDecoder.h"
#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Timers.h"
#include "resources/StringTable.h"

namespace fbw {

namespace {

std::string Format1(const char* Fmt, const char* Arg) {
  char Buf[160];
  std::snprintf(Buf, sizeof Buf, Fmt, Arg);
  return Buf;
}

// Running out of memory gets its own exception type, so handlers can tell it from other device
// errors.
[[noreturn]] void RaiseDevice(AudioResult R) {
  if (R == AudioResult::OutOfMemory) throw EOutOfMemory();
  throw EDirectSoundError(Format1(SDirectSoundError, DirectSoundResultName(R)), R);
}

void CheckAcm(AcmResult R) {
  if (R == AcmResult::Ok) return;
  if (R == AcmResult::NoMem) throw EOutOfMemory();
  throw EAcmError(Format1(SAcmError, AcmResultName(R)));
}

// A bounded reader: any read past the end of the file is an invalid wave file.
struct WaveReader {
  const std::vector<uint8_t>& B;
  size_t Pos = 0;
  // The returned pointer points into B and is good only while those bytes live. Pos never exceeds
  // the size, so the subtraction cannot wrap, whereas Pos + N could for a huge stored size.
  const uint8_t* Take(size_t N) {
    if (B.size() - Pos < N) throw EInvalidWaveFile();
    const uint8_t* P = B.data() + Pos;
    Pos += N;
    return P;
  }
  uint32_t Le32() {
    const uint8_t* P = Take(4);
    return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
  }
  // Skips chunks by their stored size until Id; returns its size. Deliberate: no pad byte is
  // skipped after an odd-sized chunk, as the files made for the game expect.
  uint32_t FindChunk(const char* Id) {
    // Each round moves at least 8 bytes forward, so the search ends with a match or with Take's
    // exception at the end of the file. Chunks passed over are not looked at again.
    for (;;) {
      const uint8_t* H = Take(4);
      uint32_t Size = Le32();
      if (std::equal(H, H + 4, Id)) return Size;
      Take(Size);
    }
  }
};

uint16_t Le16(const uint8_t* P) { return uint16_t(P[0] | P[1] << 8); }
uint32_t Le32(const uint8_t* P) { return uint32_t(Le16(P)) | uint32_t(Le16(P + 2)) << 16; }

// Combines volume V and fade level F, both normally 0 to 100, into a device level. 100 and 100
// give 10000 / 100 * 35 - 3500 = 0, full volume; 50 and 100 give -1750. The division drops its
// remainder, so products from 1 to 99 give -3500, and zero is mapped to VolumeSilent instead.
int32_t VolumeMapping(int32_t V, int32_t F) {
  int64_t P = int64_t(V) * F; // 64-bit: a fade with a negative time can push the level far
  if (P == 0) return VolumeSilent;
  return int32_t(std::clamp<int64_t>((P / 100) * 35 - 3500, INT32_MIN, INT32_MAX));
}

} // namespace

EInvalidWaveFile::EInvalidWaveFile() : Exception(SInvalidWaveFile) {}

const char* DirectSoundResultName(AudioResult R) {
  switch (R) {
  case AudioResult::Ok: return "DS_OK";
  case AudioResult::BadFormat: return "DSERR_BADFORMAT";
  case AudioResult::InvalidParam: return "DSERR_INVALIDPARAM";
  case AudioResult::OutOfMemory: return "DSERR_OUTOFMEMORY";
  }
  return "DSERR_GENERIC";
}

TDecodedWave DecodeWaveFile(const std::vector<uint8_t>& Bytes) {
  WaveReader R{Bytes};
  // The size stored in bytes 4 to 7 is not checked; the bounds come from the real length of the
  // data.
  const uint8_t* Head = R.Take(12);
  if (!std::equal(Head, Head + 4, "RIFF") || !std::equal(Head + 8, Head + 12, "WAVE")) throw EInvalidWaveFile();
  uint32_t FmtSize = R.FindChunk("fmt ");
  const uint8_t* Fmt = R.Take(FmtSize);
  // A format chunk too short for the PCM fields is refused rather than read beyond its end.
  if (FmtSize < 16) throw EInvalidWaveFile();
  uint16_t Tag = Le16(Fmt);
  if (Tag != 1 && Tag != 2) throw EInvalidWaveFile();
  // The search goes on from the end of the format chunk, so a data chunk placed before it is not
  // found and the file is refused.
  uint32_t DataSize = R.FindChunk("data");
  const uint8_t* Data = R.Take(DataSize);

  TDecodedWave W;
  if (Tag == 1) {
    W.Format.Channels = Le16(Fmt + 2);
    W.Format.SamplesPerSec = Le32(Fmt + 4);
    W.Format.AvgBytesPerSec = Le32(Fmt + 8);
    W.Format.BlockAlign = Le16(Fmt + 12);
    W.Format.BitsPerSample = Le16(Fmt + 14);
    W.Data.assign(Data, Data + DataSize);
  } else {
    AdpcmFormat Src;
    CheckAcm(ParseAdpcmFormat(Fmt, FmtSize, Src));
    CheckAcm(SuggestPcmFormat(Src, W.Format));
    CheckAcm(DecodeAdpcm(Src, Data, DataSize, W.Data));
  }
  return W;
}

// --- the buffer ---

TWaveBuffer::TWaveBuffer(TWavePlayer& P) : Player(P) {}

TWaveBuffer::~TWaveBuffer() { Clear(); }

void TWaveBuffer::Clear() {
  Stop();
  for (auto& B : Buffers) B.reset();
  FileName.clear();
}

// The old sound is dropped before the file is read, so a failed load leaves the buffer empty. Name
// must not refer to this object's FileName, which Clear empties.
void TWaveBuffer::LoadFromFile(const std::string& Name) {
  Clear();
  std::vector<uint8_t> Bytes = ReadAudioFile(Name);
  LoadFromBytes(Bytes, Name);
}

void TWaveBuffer::LoadFromBytes(const std::vector<uint8_t>& Bytes, const std::string& Name) {
  Clear();
  TDecodedWave W = DecodeWaveFile(Bytes);
  Format = W.Format;
  AudioDevice& Dev = Player.Device();
  for (int I = 0; I < BufferCount; ++I) {
    if (I > 0) {
      // If the device cannot duplicate the previous buffer, this one is created with its own copy
      // of the samples.
      auto D = Buffers[size_t(I - 1)]->Duplicate();
      if (D) {
        Buffers[size_t(I)] = std::move(D);
        continue;
      }
    }
    AudioResult R = Dev.CreateBuffer(Format, W.Data.data(), W.Data.size(), Buffers[size_t(I)]);
    if (R != AudioResult::Ok) {
      // No partly filled set is kept: the other methods take Buffers[0] as the sign that a sound
      // is loaded.
      for (auto& B : Buffers) B.reset();
      RaiseDevice(R);
    }
    Balance[size_t(I)] = 50;
    Volume[size_t(I)] = 100;
    Tempo[size_t(I)] = 100;
  }
  BaseFrequency = Format.SamplesPerSec;
  BytesPerSecond = Format.AvgBytesPerSec;
  FileName = Name;
}

// Uses the four buffers in turn: a fifth call comes back to the first one and cuts off whatever it
// still plays. Without a loaded sound it does nothing and the turn does not advance.
void TWaveBuffer::Play(int32_t Vol, int32_t Tmp, int32_t Bal, bool Loop) {
  const int I = NextBuffer;
  SoundBuffer* B = Buffers[size_t(I)].get();
  if (!B) return;
  // The fade state is reset before SetVolume, which multiplies by FadeLevel; otherwise the sound
  // would start at the level an earlier fade left.
  FadingIn[size_t(I)] = FadingOut[size_t(I)] = false;
  FadeTime[size_t(I)] = 0;
  FadeLevel[size_t(I)] = 100;
  SetVolume(I, Vol);
  SetTempo(I, Tmp);
  SetBalance(I, Bal);
  B->Stop();
  B->SetPosition(0);
  B->Play(Loop);
  NextBuffer = (I + 1) % BufferCount;
}

void TWaveBuffer::Stop() {
  for (auto& B : Buffers)
    if (B) B->Stop();
}

// Does nothing while the first buffer is already fading in, so repeated calls do not restart the
// fade. A time of 0 jumps straight to level 100 and leaves the flag off, which also keeps Update
// from dividing by zero.
void TWaveBuffer::FadeIn(int32_t Ms) {
  if (!Buffers[0] || FadingIn[0]) return;
  uint64_t T = Player.Now();
  for (size_t I = 0; I < BufferCount; ++I) {
    FadingIn[I] = Ms != 0;
    FadingOut[I] = false;
    FadeTime[I] = Ms;
    FadeLevel[I] = Ms == 0 ? 100 : 0;
    FadeStart[I] = T;
  }
  Update();
}

// Mirrors FadeIn, going from 100 down to 0. Reaching 0 only silences the buffers; they keep
// playing until Stop is called.
void TWaveBuffer::FadeOut(int32_t Ms) {
  if (!Buffers[0] || FadingOut[0]) return;
  uint64_t T = Player.Now();
  for (size_t I = 0; I < BufferCount; ++I) {
    FadingIn[I] = false;
    FadingOut[I] = Ms != 0;
    FadeTime[I] = Ms;
    FadeLevel[I] = Ms == 0 ? 0 : 100;
    FadeStart[I] = T;
  }
  Update();
}

void TWaveBuffer::SetBalance(int32_t Index, int32_t Value) {
  if (!Buffers[0]) return;
  for (int I = 0; I < BufferCount; ++I) {
    if (Index >= 0 && I != Index) continue;
    Balance[size_t(I)] = std::clamp(Value, 0, 100);
    // Maps 0 to -3000, 50 to 0 (centre) and 100 to 3000.
    if (Buffers[size_t(I)]) Buffers[size_t(I)]->SetPan(Balance[size_t(I)] * 60 - 3000);
  }
}

void TWaveBuffer::SetVolume(int32_t Index, int32_t Value) {
  if (!Buffers[0]) return;
  for (int I = 0; I < BufferCount; ++I) {
    if (Index >= 0 && I != Index) continue;
    Volume[size_t(I)] = std::clamp(Value, 0, 100);
    // Applied at once as well as on the next fade step, so a sound never starts at the volume
    // its buffer had the time before.
    ApplyVolume(I);
  }
}

void TWaveBuffer::SetTempo(int32_t Index, int32_t Value) {
  if (!Buffers[0]) return;
  for (int I = 0; I < BufferCount; ++I) {
    if (Index >= 0 && I != Index) continue;
    Tempo[size_t(I)] = std::clamp(Value, 1, 10000);
    // Tempo is a percentage of the file's own rate: 150 at 22050 Hz gives 33075. The product is
    // taken on 64 bits because a tempo of 10000 with a high rate can exceed 32.
    uint64_t F = uint64_t(Tempo[size_t(I)]) * BaseFrequency / 100;
    if (Buffers[size_t(I)])
      Buffers[size_t(I)]->SetFrequency(uint32_t(std::clamp<uint64_t>(F, FrequencyMin, FrequencyMax)));
  }
}

bool TWaveBuffer::IsPlaying() {
  for (auto& B : Buffers)
    if (B && (B->Status() & SoundBuffer::StatusPlaying)) return true;
  return false;
}

// Seconds into the first buffer found playing, which need not be the one started last.
double TWaveBuffer::Position() {
  for (auto& B : Buffers)
    if (B && (B->Status() & SoundBuffer::StatusPlaying))
      return BytesPerSecond ? double(B->Position()) / BytesPerSecond : 0.0;
  return 0.0;
}

void TWaveBuffer::ApplyVolume(int I) {
  if (Buffers[size_t(I)]) Buffers[size_t(I)]->SetVolume(VolumeMapping(Volume[size_t(I)], FadeLevel[size_t(I)]));
}

void TWaveBuffer::Update() {
  uint64_t T = Player.Now();
  for (size_t I = 0; I < BufferCount; ++I) {
    SoundBuffer* B = Buffers[I].get();
    if (!B) continue;
    // The signed difference makes a start time later than now a negative span rather than a huge
    // one.
    double Elapsed = double(int64_t(T - FadeStart[I]));
    if (FadingIn[I]) {
      // 500 ms into a 2000 ms fade gives 25 here and 75 in the fade-out below.
      double L = std::nearbyint(Elapsed * 100.0 / FadeTime[I]);
      if (L >= 100) {
        L = 100;
        FadingIn[I] = false;
      }
      // Bounded before the cast, since converting a double outside the int32_t range is undefined;
      // the upper side is already held at 100.
      FadeLevel[I] = int32_t(std::max(L, -1e9));
    }
    if (FadingOut[I]) {
      double L = 100.0 - std::nearbyint(Elapsed * 100.0 / FadeTime[I]);
      if (L <= 0) {
        L = 0;
        FadingOut[I] = false;
      }
      FadeLevel[I] = int32_t(std::min(L, 1e9));
    }
    ApplyVolume(int(I));
    if (B->Status() == SoundBuffer::StatusLost) {
      // A copy is needed because LoadFromFile clears FileName. The reload also replaces the
      // buffers this loop walks, hence the return. It reads by name, even if the sound came from
      // LoadFromBytes.
      std::string Name = FileName;
      LoadFromFile(Name); // rebuilds all four buffers
      return;
    }
  }
}

// --- the player ---

TWavePlayer::TWavePlayer() {
  Platform* P = nullptr;
  try {
    P = &Platform::Current();
  } catch (const std::exception&) {
  }
  if (!P || !P->audio) throw EDirectSoundError(SUnableToUseDirectSound);
  // Not owned: the platform's audio device must outlive the player and its buffers.
  FDevice = P->audio.get();
  // Half a second of 8-bit stereo silence at 22050 Hz, looping unheard.
  std::vector<uint8_t> Silence(22050, 0x80);
  PcmFormat F{2, 22050, 44100, 2, 8};
  AudioResult R = FDevice->CreateBuffer(F, Silence.data(), Silence.size(), KeepAlive);
  if (R != AudioResult::Ok) RaiseDevice(R);
  KeepAlive->SetVolume(VolumeSilent);
  KeepAlive->Play(true);
  // Must exist before the timer starts, because Update uses FMusic without a check.
  FMusic = std::make_unique<TWaveBuffer>(*this);
  if (P->timers) {
    // A failing fade step is dropped here rather than ending the game.
    TimerId = P->timers->StartWindowTimer(50, [this] {
      try {
        Update();
      } catch (const std::exception&) {
      }
    });
  }
}

// The timer is stopped first because its callback holds this and would reach freed buffers. The
// silent buffer goes last, so the device stays busy until the others are gone.
TWavePlayer::~TWavePlayer() {
  if (TimerId) {
    try {
      Platform::Current().timers->StopWindowTimer(TimerId);
    } catch (const std::exception&) {
    }
  }
  FMusic.reset();
  Slots.Clear();
  KeepAlive.reset();
}

// Without a clock the time stays at 0, so a timed fade never advances from its starting level.
uint64_t TWavePlayer::Now() {
  auto& P = Platform::Current();
  return P.clock ? P.clock->NowMs() : 0;
}

// Slots below the new count keep their loaded sounds; pointers obtained from Slot for removed ones
// become invalid.
void TWavePlayer::SetSlotCount(int32_t Count) {
  if (Count < 0) Count = 0;
  // Growing appends empty slots; shrinking frees the slots beyond the count.
  Slots.Truncate(Count);
  while (Slots.Count() < Count) Slots.Add(std::make_unique<TWaveBuffer>(*this));
}

// An exception from one buffer skips those after it for this tick; the next tick starts again with
// the music.
void TWavePlayer::Update() {
  FMusic->Update();
  for (int32_t I = 0; I < Slots.Count(); ++I) Slots.Items(I)->Update();
}

} // namespace fbw
