// An MP3 stream over the file's bytes in memory. The decoder always gives
// 16-bit stereo at the file's own rate; the stream resamples it linearly to
// the mixer's rate times the playback rate, so speed and pitch move together.
#include "platform/Mpg123Stream.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

namespace fbw {

namespace {

// Plays MP3 data into the device's mix. The factory decodes a first block to prove the data and
// learn its rate, then passes decoder and block to a new stream, which registers itself as a
// source. Mix pulls frames through Fetch, which refills Block from the decoder, and interpolates
// between the current and the next frame. The control methods and Mix share the stream's state
// under Lock.
float GainOf(int32_t Db) { return Db <= -10000 ? 0.0f : float(std::pow(10.0, Db / 2000.0)); }

// One decoder over the bytes; restarted from the top by making a new one.
class Decoder {
public:
  explicit Decoder(const std::vector<uint8_t>& Bytes) {
    int Err = MPG123_OK;
    H = mpg123_new(nullptr, &Err);
    if (!H) return;
    mpg123_param(H, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // All output formats are cleared and only 16-bit stereo is allowed back, at each rate the
    // library supports. Mono files therefore also arrive as two channels, and a frame is 4 bytes
    // throughout.
    mpg123_format_none(H);
    const long* Rates = nullptr;
    size_t Count = 0;
    mpg123_rates(&Rates, &Count);
    for (size_t I = 0; I < Count; ++I) mpg123_format(H, Rates[I], MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // On failure H goes back to null, which Valid reports and Read treats as the end.
    if (mpg123_open_feed(H) != MPG123_OK || mpg123_feed(H, Bytes.data(), Bytes.size()) != MPG123_OK) {
      mpg123_delete(H);
      H = nullptr;
    }
  }
  ~Decoder() {
    if (H) mpg123_delete(H);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Decodes the next block into Out (stereo frames); 0 at the end of the data.
  size_t Read(int16_t* Out, size_t Frames) {
    if (!H || Ended) return 0;
    // A format change can be reported without any sound, so the read is repeated, with a bound on
    // the tries.
    for (int Tries = 0; Tries < 64; ++Tries) {
      size_t Done = 0;
      int R = mpg123_read(H, reinterpret_cast<unsigned char*>(Out), Frames * 4, &Done);
      if (R == MPG123_NEW_FORMAT) {
        long Rt = 0;
        int Ch = 0, Enc = 0;
        mpg123_getformat(H, &Rt, &Ch, &Enc);
        Rate = uint32_t(Rt);
      }
      // Sound that came along with an end or error status is still delivered; the next call then
      // finds the end.
      if (Done > 0) return Done / 4;
      // The whole file was fed at once, so a request for more data also means the end.
      if (R != MPG123_OK && R != MPG123_NEW_FORMAT) break;
    }
    Ended = true;
    return 0;
  }
  bool Valid() const { return H != nullptr; }
  uint32_t Rate = 0;

private:
  mpg123_handle* H = nullptr;
  bool Ended = false;
};

class Mpg123Stream final : public Mp3Stream, public MixSource {
public:
  Mpg123Stream(AudioDevice& D, std::vector<uint8_t> B, std::unique_ptr<Decoder> Dec, size_t FirstFrames)
      : Device(D), Bytes(std::move(B)), Dec(std::move(Dec)) {
    // Sized here because the factory copies the probed frames in after construction. The stream is
    // still paused then, so Mix returns before it touches Block.
    Block.resize(BlockFrames * 2);
    Primed = FirstFrames;
    Device.AddSource(this);
  }
  // Deregisters before the members Mix uses are destroyed.
  ~Mpg123Stream() override { Device.RemoveSource(this); }

  // Decodes until the format is known; false when the bytes are not MP3.
  static bool Probe(Decoder& Dec, std::vector<int16_t>& Block, size_t& Frames) {
    Block.resize(BlockFrames * 2);
    Frames = Dec.Read(Block.data(), BlockFrames);
    return Frames > 0 && Dec.Rate > 0;
  }

  void Run() override {
    // Sync is called before Lock is taken, here and in the other control methods: Mix takes the
    // same non-recursive lock, so a Sync that led to Mix would deadlock under it.
    Device.Sync();
    std::lock_guard<std::mutex> G(Lock);
    // A stream at its end stays stopped until SetPosition clears AtEnd.
    Running = !AtEnd;
  }
  void Pause() override {
    Device.Sync();
    std::lock_guard<std::mutex> G(Lock);
    Running = false;
  }
  void SetPosition(double Seconds) override {
    Device.Sync();
    // Built before the lock is taken, so Mix is not kept waiting. It starts at the top of the
    // data.
    auto NewDec = std::make_unique<Decoder>(Bytes);
    std::lock_guard<std::mutex> G(Lock);
    uint32_t Rate = Dec->Rate;
    Dec = std::move(NewDec);
    // A new decoder knows no rate until its first read, and Position divides by it.
    Dec->Rate = Rate;
    BlockPos = BlockLen = 0;
    Primed = 0;
    HaveFrames = false;
    Frac = 0;
    Consumed = 0;
    AtEnd = false;
    // Seeking decodes from the top and drops frames: 2.5 s at 44100 Hz skips 110250.
    Skip = Seconds > 0 ? uint64_t(Seconds * Rate) : 0;
  }
  double Position() override {
    Device.Sync();
    std::lock_guard<std::mutex> G(Lock);
    return Dec->Rate ? double(Consumed) / Dec->Rate : 0.0;
  }
  void SetVolume(int32_t Hundredths) override {
    Device.Sync();
    std::lock_guard<std::mutex> G(Lock);
    VolumeDb = std::clamp(Hundredths, -10000, 0);
  }
  void SetBalance(int32_t Hundredths) override {
    Device.Sync();
    std::lock_guard<std::mutex> G(Lock);
    BalanceDb = std::clamp(Hundredths, -10000, 10000);
  }
  void SetRate(double R) override {
    Device.Sync();
    std::lock_guard<std::mutex> G(Lock);
    // Keeps the step in Mix positive and finite.
    PlayRate = std::clamp(R, 0.01, 100.0);
  }
  bool TakeCompletion() override {
    Device.Sync();
    std::lock_guard<std::mutex> G(Lock);
    if (Completions == 0) return false;
    --Completions;
    return true;
  }

  void Mix(float* Out, uint32_t Frames) override {
    std::lock_guard<std::mutex> G(Lock);
    if (!Running) return;
    // Brings 16-bit samples to the range -1 to 1. A volume of -2000 (20 dB down) gives a gain of
    // 0.1; -10000 gives exactly 0.
    const float V = GainOf(VolumeDb) / 32768.0f;
    // Balance only weakens the far side: +2000 takes the left to a tenth and leaves the right
    // alone.
    const float GL = V * (BalanceDb > 0 ? GainOf(-BalanceDb) : 1.0f);
    const float GR = V * (BalanceDb < 0 ? GainOf(BalanceDb) : 1.0f);
    if (!HaveFrames) {
      // Interpolation needs two frames; data too short for that finishes at once.
      if (!Fetch(CurL, CurR) || !Fetch(NextL, NextR)) return Finish();
      HaveFrames = true;
    }
    // Source frames per output frame: a 22050 Hz file at normal speed steps by 0.5 when the output
    // is 44100 Hz.
    const double Step = double(Dec->Rate) * PlayRate / AudioDevice::OutputRate;
    for (uint32_t I = 0; I < Frames; ++I) {
      const float F = float(Frac);
      Out[2 * I] += (CurL + (NextL - CurL) * F) * GL;
      Out[2 * I + 1] += (CurR + (NextR - CurR) * F) * GR;
      Frac += Step;
      // Frac 0.75 plus a step of 0.5 passes one source frame and leaves 0.25; steps above 1 may
      // pass several.
      while (Frac >= 1.0) {
        Frac -= 1.0;
        CurL = NextL;
        CurR = NextR;
        if (!Fetch(NextL, NextR)) return Finish();
      }
    }
  }

private:
  static constexpr size_t BlockFrames = 4096;

  bool Fetch(float& L, float& R) {
    for (;;) {
      if (BlockPos >= BlockLen) {
        // The probed frames already lie in Block and are used once before the decoder is asked for
        // more.
        if (Primed > 0) {
          BlockLen = Primed;
          Primed = 0;
        } else {
          BlockLen = Dec->Read(Block.data(), BlockFrames);
        }
        BlockPos = 0;
        if (BlockLen == 0) return false;
      }
      L = Block[2 * BlockPos];
      R = Block[2 * BlockPos + 1];
      ++BlockPos;
      // Skipped frames count too, so Position includes the part seeked over.
      ++Consumed;
      if (Skip > 0) {
        --Skip;
        continue;
      }
      return true;
    }
  }
  // Called from Mix with Lock held.
  void Finish() {
    Running = false;
    AtEnd = true;
    HaveFrames = false;
    ++Completions;
  }

  AudioDevice& Device;
  std::vector<uint8_t> Bytes;
  std::unique_ptr<Decoder> Dec;
  std::mutex Lock;
  std::vector<int16_t> Block;
  // Counted in stereo frames, not samples.
  size_t BlockPos = 0, BlockLen = 0, Primed = 0;
  uint64_t Consumed = 0, Skip = 0;
  float CurL = 0, CurR = 0, NextL = 0, NextR = 0;
  double Frac = 0, PlayRate = 1.0;
  bool HaveFrames = false, Running = false, AtEnd = false;
  int32_t VolumeDb = 0, BalanceDb = 0;
  int Completions = 0;

  friend class Mpg123Factory;
};

class Mpg123Factory final : public Mp3Factory {
public:
  explicit Mpg123Factory(AudioDevice& D) : Device(D) {}
  Mp3Result Open(std::vector<uint8_t> Bytes, std::unique_ptr<Mp3Stream>& Out) override {
    Out.reset();
    try {
      auto Dec = std::make_unique<Decoder>(Bytes);
      if (!Dec->Valid()) return Mp3Result::Unsupported;
      std::vector<int16_t> First;
      size_t Frames = 0;
      if (!Mpg123Stream::Probe(*Dec, First, Frames)) return Mp3Result::Unsupported;
      // Moving the vector keeps its heap buffer, so the address fed to the decoder stays valid.
      auto S = std::make_unique<Mpg123Stream>(Device, std::move(Bytes), std::move(Dec), Frames);
      std::copy(First.begin(), First.begin() + Frames * 2, S->Block.begin());
      Out = std::move(S);
      return Mp3Result::Ok;
    } catch (const std::bad_alloc&) {
      return Mp3Result::OutOfMemory;
    }
  }

private:
  AudioDevice& Device;
};

} // namespace

std::unique_ptr<Mp3Factory> CreateMpg123Factory(AudioDevice& Device) {
#if MPG123_API_VERSION < 46
  // Older mpg123 needs this call before any decoder is made.
  if (mpg123_init() != MPG123_OK) return nullptr;
#endif
  return std::make_unique<Mpg123Factory>(Device);
}

} // namespace fbw
