// The mixer: converts each buffer's data once to 16-bit samples, then
// resamples every playing voice linearly to the output rate with a 32.32
// fixed-point cursor, applies its gains and sums it with the sources.
#include "platform/Mixer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace fbw {

struct SampleData {
  std::vector<int16_t> Samples; // interleaved, Channels per frame
  uint32_t Frames = 0;
  uint16_t Channels = 1;
  uint16_t BlockAlign = 1; // bytes per frame of the data as given
};

struct Mixer::Voice {
  std::shared_ptr<const SampleData> Data;
  uint64_t Cursor = 0; // frames, 32.32 fixed point
  uint32_t Frequency = 0;
  int32_t VolumeDb = 0, PanDb = 0;
  float GainL = 1.0f, GainR = 1.0f;
  bool Playing = false, Loop = false;

  void UpdateGains() {
    auto Lin = [](int32_t Db) { return Db <= VolumeSilent ? 0.0f : float(std::pow(10.0, Db / 2000.0)); };
    float G = Lin(VolumeDb);
    GainL = G * (PanDb > 0 ? Lin(-PanDb) : 1.0f);
    GainR = G * (PanDb < 0 ? Lin(PanDb) : 1.0f);
  }
};

class MixerBuffer : public SoundBuffer {
public:
  MixerBuffer(Mixer& M, std::shared_ptr<const SampleData> Data, uint32_t Frequency) : Owner(M) {
    V.Data = std::move(Data);
    V.Frequency = Frequency;
    std::lock_guard<std::mutex> G(Owner.Lock);
    Owner.Voices.push_back(&V);
  }
  ~MixerBuffer() override {
    Owner.Sync(); // heard up to the moment it is freed
    std::lock_guard<std::mutex> G(Owner.Lock);
    auto& L = Owner.Voices;
    L.erase(std::remove(L.begin(), L.end(), &V), L.end());
  }
  // The duplicate starts with this buffer's volume, pan and frequency, then goes its own way.
  std::unique_ptr<SoundBuffer> Duplicate() override {
    std::shared_ptr<const SampleData> D;
    uint32_t F;
    int32_t Vol, Pan;
    {
      std::lock_guard<std::mutex> G(Owner.Lock);
      D = V.Data;
      F = V.Frequency;
      Vol = V.VolumeDb;
      Pan = V.PanDb;
    }
    auto B = std::make_unique<MixerBuffer>(Owner, std::move(D), F);
    std::lock_guard<std::mutex> G(Owner.Lock);
    B->V.VolumeDb = Vol;
    B->V.PanDb = Pan;
    B->V.UpdateGains();
    return B;
  }
  void SetVolume(int32_t Hundredths) override {
    Owner.Sync();
    {
      std::lock_guard<std::mutex> G(Owner.Lock);
      V.VolumeDb = std::clamp(Hundredths, VolumeSilent, 0);
      V.UpdateGains();
    }
    Owner.Wake();
  }
  void SetPan(int32_t Hundredths) override {
    Owner.Sync();
    {
      std::lock_guard<std::mutex> G(Owner.Lock);
      V.PanDb = std::clamp(Hundredths, PanLeft, PanRight);
      V.UpdateGains();
    }
    Owner.Wake();
  }
  void SetFrequency(uint32_t Hz) override {
    Owner.Sync();
    std::lock_guard<std::mutex> G(Owner.Lock);
    V.Frequency = std::clamp(Hz, FrequencyMin, FrequencyMax);
  }
  void Play(bool Loop) override {
    Owner.Sync();
    {
      std::lock_guard<std::mutex> G(Owner.Lock);
      V.Loop = Loop;
      V.Playing = V.Data->Frames > 0;
    }
    Owner.Wake();
  }
  void Stop() override {
    Owner.Sync();
    std::lock_guard<std::mutex> G(Owner.Lock);
    V.Playing = false;
  }
  void SetPosition(uint32_t Bytes) override {
    Owner.Sync();
    std::lock_guard<std::mutex> G(Owner.Lock);
    uint32_t Frame = std::min(Bytes / V.Data->BlockAlign, V.Data->Frames);
    V.Cursor = uint64_t(Frame) << 32;
  }
  uint32_t Position() override {
    Owner.Sync();
    std::lock_guard<std::mutex> G(Owner.Lock);
    return uint32_t(V.Cursor >> 32) * V.Data->BlockAlign;
  }
  uint32_t Status() override {
    Owner.Sync();
    std::lock_guard<std::mutex> G(Owner.Lock);
    return (V.Playing ? StatusPlaying : 0) | (V.Playing && V.Loop ? StatusLooping : 0);
  }
  int32_t Volume() override {
    std::lock_guard<std::mutex> G(Owner.Lock);
    return V.VolumeDb;
  }
  int32_t Pan() override {
    std::lock_guard<std::mutex> G(Owner.Lock);
    return V.PanDb;
  }
  uint32_t Frequency() override {
    std::lock_guard<std::mutex> G(Owner.Lock);
    return V.Frequency;
  }

private:
  Mixer& Owner;
  Mixer::Voice V;
};

Mixer::Mixer() { Accum.resize(8192); }
Mixer::~Mixer() = default;

AudioResult Mixer::CreateBuffer(const PcmFormat& F, const uint8_t* Data, size_t Bytes,
                                std::unique_ptr<SoundBuffer>& Out) {
  Out.reset();
  if ((F.Channels != 1 && F.Channels != 2) || (F.BitsPerSample != 8 && F.BitsPerSample != 16))
    return AudioResult::BadFormat;
  if (F.BlockAlign != F.Channels * F.BitsPerSample / 8) return AudioResult::BadFormat;
  if (F.SamplesPerSec == 0 || Bytes < F.BlockAlign || !Data) return AudioResult::InvalidParam;
  try {
    auto D = std::make_shared<SampleData>();
    D->Channels = F.Channels;
    D->BlockAlign = F.BlockAlign;
    D->Frames = uint32_t(std::min<size_t>(Bytes / F.BlockAlign, UINT32_MAX / 4));
    size_t N = size_t(D->Frames) * F.Channels;
    D->Samples.resize(N);
    if (F.BitsPerSample == 8) {
      for (size_t I = 0; I < N; ++I) D->Samples[I] = int16_t((int(Data[I]) - 128) << 8);
    } else {
      for (size_t I = 0; I < N; ++I) D->Samples[I] = int16_t(uint16_t(Data[2 * I] | (Data[2 * I + 1] << 8)));
    }
    uint32_t Hz = std::clamp(F.SamplesPerSec, FrequencyMin, FrequencyMax);
    Out = std::make_unique<MixerBuffer>(*this, std::move(D), Hz);
  } catch (const std::bad_alloc&) {
    return AudioResult::OutOfMemory;
  }
  return AudioResult::Ok;
}

void Mixer::AddSource(MixSource* Source) {
  {
    std::lock_guard<std::mutex> G(Lock);
    Sources.push_back(Source);
  }
  Wake();
}

void Mixer::RemoveSource(MixSource* Source) {
  Sync();
  std::lock_guard<std::mutex> G(Lock);
  Sources.erase(std::remove(Sources.begin(), Sources.end(), Source), Sources.end());
}

uint64_t Mixer::FramesRendered() {
  std::lock_guard<std::mutex> G(Lock);
  return Rendered;
}

int Mixer::PlayingVoices() {
  std::lock_guard<std::mutex> G(Lock);
  int N = 0;
  for (auto* V : Voices) N += V->Playing;
  return N;
}

namespace {

// One voice's frames, resampled linearly; the channel count is a template
// argument so the inner loop holds no format test.
template <int Ch>
bool MixFrames(const int16_t* S, uint32_t Count, bool Loop, uint64_t& Cursor, uint64_t Step, float GL, float GR,
               float* Out, uint32_t Frames) {
  const uint64_t End = uint64_t(Count) << 32;
  const uint32_t Last = Count - 1;
  uint64_t C = Cursor;
  for (uint32_t I = 0; I < Frames; ++I) {
    if (C >= End) {
      if (!Loop) {
        Cursor = 0; // a buffer that played to its end rests at its start
        return false;
      }
      C %= End;
    }
    const uint32_t Idx = uint32_t(C >> 32);
    const float Frac = float(uint32_t(C)) * (1.0f / 4294967296.0f);
    const uint32_t Next = Idx < Last ? Idx + 1 : (Loop ? 0 : Idx);
    if constexpr (Ch == 1) {
      const float A = S[Idx], B = S[Next];
      const float X = A + (B - A) * Frac;
      Out[2 * I] += X * GL;
      Out[2 * I + 1] += X * GR;
    } else {
      const float AL = S[2 * Idx], BL = S[2 * Next], AR = S[2 * Idx + 1], BR = S[2 * Next + 1];
      Out[2 * I] += (AL + (BL - AL) * Frac) * GL;
      Out[2 * I + 1] += (AR + (BR - AR) * Frac) * GR;
    }
    C += Step;
  }
  Cursor = C;
  return true;
}

// A voice heard at no gain adds only zeros: its cursor moves on as the
// frame loop above would move it, without the loop. After the check of
// frame i the cursor stands at C + i x Step (reduced modulo the end when
// looping), so the last frame's position tells where the loop ends.
bool SkipFrames(uint32_t Count, bool Loop, uint64_t& Cursor, uint64_t Step, uint32_t Frames) {
  if (Frames == 0) return true;
  const unsigned __int128 End = static_cast<unsigned __int128>(Count) << 32;
  const unsigned __int128 Last = Cursor + static_cast<unsigned __int128>(Step) * (Frames - 1);
  if (!Loop) {
    if (Last >= End) {
      Cursor = 0;
      return false;
    }
    Cursor = static_cast<uint64_t>(Last + Step);
    return true;
  }
  Cursor = static_cast<uint64_t>(Last % End) + Step;
  return true;
}

} // namespace

void Mixer::MixVoice(Voice& V, float* Out, uint32_t Frames) {
  const SampleData& D = *V.Data;
  const uint64_t Step = (uint64_t(V.Frequency) << 32) / OutputRate;
  const float GL = V.GainL * (1.0f / 32768.0f), GR = V.GainR * (1.0f / 32768.0f);
  if (GL == 0.0f && GR == 0.0f && D.Frames > 0) {
    if (!SkipFrames(D.Frames, V.Loop, V.Cursor, Step, Frames)) V.Playing = false;
    return;
  }
  bool Going = D.Channels == 1
                   ? MixFrames<1>(D.Samples.data(), D.Frames, V.Loop, V.Cursor, Step, GL, GR, Out, Frames)
                   : MixFrames<2>(D.Samples.data(), D.Frames, V.Loop, V.Cursor, Step, GL, GR, Out, Frames);
  if (!Going) V.Playing = false;
}

void Mixer::Render(int16_t* Out, uint32_t Frames) {
  std::lock_guard<std::mutex> G(Lock);
  if (Accum.size() < size_t(Frames) * 2) Accum.resize(size_t(Frames) * 2);
  float* A = Accum.data();
  std::fill(A, A + size_t(Frames) * 2, 0.0f);
  bool Still = true; // nothing but silent loops plays
  for (Voice* V : Voices)
    if (V->Playing) {
      Still = Still && V->Loop && V->GainL == 0.0f && V->GainR == 0.0f;
      MixVoice(*V, A, Frames);
    }
  for (MixSource* S : Sources) {
    S->Mix(A, Frames);
    Still = Still && S->Resting();
  }
  Rendered += Frames;
  // Silence (the common case while a game waits) needs no conversion.
  const bool Silent = std::all_of(A, A + size_t(Frames) * 2, [](float X) { return X == 0.0f; });
  Quiet = Still && Silent;
  if (Silent) {
    std::fill(Out, Out + size_t(Frames) * 2, int16_t(0));
    return;
  }
  for (uint32_t I = 0; I < Frames * 2; ++I) {
    float X = A[I] * 32767.0f;
    X = std::clamp(X, -32768.0f, 32767.0f);
    Out[I] = int16_t(std::lrintf(X));
  }
}

bool Mixer::LastBlockQuiet() {
  std::lock_guard<std::mutex> G(Lock);
  return Quiet;
}

void Mixer::SkipSilence(uint64_t Frames) {
  std::lock_guard<std::mutex> G(Lock);
  Rendered += Frames;
  // Only the buffers at the silent volume: one that was just started or
  // made louder (which ends the rest) starts from where it was set.
  for (Voice* V : Voices) {
    if (!V->Playing || V->Data->Frames == 0 || V->GainL != 0.0f || V->GainR != 0.0f) continue;
    const uint64_t Step = (uint64_t(V->Frequency) << 32) / OutputRate;
    for (uint64_t Left = Frames; Left > 0 && V->Playing;) {
      const uint32_t N = uint32_t(std::min<uint64_t>(Left, 1u << 30));
      if (!SkipFrames(V->Data->Frames, V->Loop, V->Cursor, Step, N)) V->Playing = false;
      Left -= N;
    }
  }
}

} // namespace fbw
