// Microsoft ADPCM: each block starts with, per channel, a predictor index,
// the step, and two history samples (the older one is the first output);
// then 4-bit codes, high nibble first, channels interleaved.
#include "platform/AdpcmDecoder.h"

#include <algorithm>
#include <new>

namespace fbw {

namespace {

// The largest step kept, so the step of a hostile file never wraps (real files stay far below).
constexpr int64_t MaxDelta = 0x7FFFFFFF / 768;

constexpr int Adaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};

uint16_t Le16(const uint8_t* P) { return uint16_t(P[0] | P[1] << 8); }
uint32_t Le32(const uint8_t* P) { return uint32_t(Le16(P)) | uint32_t(Le16(P + 2)) << 16; }

size_t HeaderBytes(const AdpcmFormat& F) { return size_t(7) * F.Channels; }

// Output frames of one block of N bytes (N at least the header).
size_t FramesOfBlock(const AdpcmFormat& F, size_t N) {
  size_t Codes = (N - HeaderBytes(F)) * 2 / F.Channels;
  return std::min<size_t>(2 + Codes, F.SamplesPerBlock);
}

} // namespace

AcmResult ParseAdpcmFormat(const uint8_t* C, size_t Size, AdpcmFormat& Out) {
  if (Size < 22) return AcmResult::NotPossible;
  Out.Channels = Le16(C + 2);
  Out.SamplesPerSec = Le32(C + 4);
  Out.BlockAlign = Le16(C + 12);
  Out.BitsPerSample = Le16(C + 14);
  uint16_t Extra = Le16(C + 16);
  Out.SamplesPerBlock = Le16(C + 18);
  uint16_t NumCoef = Le16(C + 20);
  if (Out.Channels < 1 || Out.Channels > 2 || Out.BitsPerSample != 4 || Out.SamplesPerSec == 0)
    return AcmResult::NotPossible;
  if (Out.BlockAlign <= HeaderBytes(Out) || Out.SamplesPerBlock < 2 || NumCoef < 1 || NumCoef > 256)
    return AcmResult::NotPossible;
  if (Extra < 4 + 4 * size_t(NumCoef) || Size < 22 + 4 * size_t(NumCoef)) return AcmResult::NotPossible;
  Out.Coef1.resize(NumCoef);
  Out.Coef2.resize(NumCoef);
  for (size_t I = 0; I < NumCoef; ++I) {
    Out.Coef1[I] = int16_t(Le16(C + 22 + 4 * I));
    Out.Coef2[I] = int16_t(Le16(C + 24 + 4 * I));
  }
  return AcmResult::Ok;
}

AcmResult SuggestPcmFormat(const AdpcmFormat& Src, PcmFormat& Out) {
  if (Src.Channels < 1 || Src.Channels > 2) return AcmResult::NotPossible;
  Out.Channels = Src.Channels;
  Out.SamplesPerSec = Src.SamplesPerSec;
  Out.BitsPerSample = 16;
  Out.BlockAlign = uint16_t(2 * Src.Channels);
  Out.AvgBytesPerSec = Src.SamplesPerSec * Out.BlockAlign;
  return AcmResult::Ok;
}

size_t AdpcmDecodedSize(const AdpcmFormat& F, size_t Size) {
  size_t Whole = Size / F.BlockAlign, Rest = Size % F.BlockAlign;
  size_t Frames = Whole * FramesOfBlock(F, F.BlockAlign);
  if (Rest > HeaderBytes(F)) Frames += FramesOfBlock(F, Rest);
  return Frames * 2 * F.Channels;
}

AcmResult DecodeAdpcm(const AdpcmFormat& F, const uint8_t* Data, size_t Size, std::vector<uint8_t>& Out) {
  try {
    Out.assign(AdpcmDecodedSize(F, Size), 0);
  } catch (const std::bad_alloc&) {
    return AcmResult::NoMem;
  }
  const int Ch = F.Channels;
  uint8_t* W = Out.data();
  auto Put = [&W](int V) {
    W[0] = uint8_t(V);
    W[1] = uint8_t(uint16_t(V) >> 8);
    W += 2;
  };
  for (size_t Off = 0; Off < Size; Off += F.BlockAlign) {
    size_t N = std::min<size_t>(F.BlockAlign, Size - Off);
    if (N <= HeaderBytes(F)) break;
    const uint8_t* B = Data + Off;
    int C1[2], C2[2], Delta[2], S1[2], S2[2];
    for (int C = 0; C < Ch; ++C) {
      uint8_t Pred = B[C];
      if (Pred >= F.Coef1.size()) return AcmResult::InvalidParam;
      C1[C] = F.Coef1[Pred];
      C2[C] = F.Coef2[Pred];
      Delta[C] = int16_t(Le16(B + Ch + 2 * C));
      S1[C] = int16_t(Le16(B + 3 * Ch + 2 * C));
      S2[C] = int16_t(Le16(B + 5 * Ch + 2 * C));
    }
    size_t Frames = FramesOfBlock(F, N);
    for (int C = 0; C < Ch; ++C) Put(S2[C]);
    for (int C = 0; C < Ch; ++C) Put(S1[C]);
    const uint8_t* Codes = B + HeaderBytes(F);
    size_t Nibbles = (Frames - 2) * size_t(Ch);
    for (size_t I = 0; I < Nibbles; ++I) {
      int C = Ch == 2 ? int(I & 1) : 0;
      int Code = (I & 1) ? Codes[I / 2] & 0x0F : Codes[I / 2] >> 4;
      int Signed = Code >= 8 ? Code - 16 : Code;
      // 64-bit sums: the coefficients and the step of a hostile file would overflow 32 bits.
      int64_t Pred = (int64_t(S1[C]) * C1[C] + int64_t(S2[C]) * C2[C]) >> 8;
      int V = int(std::clamp<int64_t>(Pred + int64_t(Signed) * Delta[C], -32768, 32767));
      S2[C] = S1[C];
      S1[C] = V;
      // The step grows threefold at most per code and is held at MaxDelta.
      Delta[C] = int(std::clamp<int64_t>((int64_t(Adaptation[Code]) * Delta[C]) >> 8, 16, MaxDelta));
      Put(V);
    }
  }
  return AcmResult::Ok;
}

const char* AcmResultName(AcmResult R) {
  switch (R) {
  case AcmResult::Ok: return "MMSYSERR_NOERROR";
  case AcmResult::NotPossible: return "ACMERR_NOTPOSSIBLE";
  case AcmResult::InvalidParam: return "MMSYSERR_INVALPARAM";
  case AcmResult::NoMem: return "MMSYSERR_NOMEM";
  }
  return "MMSYSERR_ERROR";
}

} // namespace fbw
