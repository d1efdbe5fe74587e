// Writers of test WAV and MIDI files, and the small MS ADPCM encoder.
#include "AudioMedia.h"

#include <algorithm>
#include <cmath>

namespace fbw::test {

// Only the low 16 bits are written, so a negative value cast through int16_t keeps its two's
// complement form: -256 is 0xFF00 and becomes the bytes 00 FF.
std::string Le16(uint32_t V) { return {char(V & 0xFF), char((V >> 8) & 0xFF)}; }
std::string Le32(uint32_t V) { return Le16(V & 0xFFFF) + Le16(V >> 16); }
static std::string Be32(uint32_t V) { return {char(V >> 24), char((V >> 16) & 0xFF), char((V >> 8) & 0xFF), char(V & 0xFF)}; }
static std::string Be16(uint32_t V) { return {char((V >> 8) & 0xFF), char(V & 0xFF)}; }

// Before goes in as raw bytes between the two chunks, so it must already hold complete chunks with
// their own ids and sizes. The outer size counts from "WAVE" on, without the 8 bytes of "RIFF" and
// the size itself.
static std::string Riff(const std::string& Fmt, const std::string& Data, const std::string& Before) {
  std::string Body = "WAVE";
  Body += "fmt " + Le32(uint32_t(Fmt.size())) + Fmt;
  Body += Before;
  Body += "data" + Le32(uint32_t(Data.size())) + Data;
  return "RIFF" + Le32(uint32_t(Body.size())) + Body;
}

std::string MakePcmWav(uint16_t Channels, uint32_t Rate, uint16_t Bits, const std::vector<int>& Samples,
                       const std::string& Before) {
  uint16_t Align = uint16_t(Channels * Bits / 8);
  std::string Fmt = Le16(1) + Le16(Channels) + Le32(Rate) + Le32(Rate * Align) + Le16(Align) + Le16(Bits);
  std::string Data;
  for (int S : Samples) Data += Bits == 8 ? std::string(1, char(S)) : Le16(uint16_t(int16_t(S)));
  return Riff(Fmt, Data, Before);
}

std::vector<int> Sine(double F, uint32_t Rate, int A, uint32_t Frames) {
  std::vector<int> S(Frames);
  for (uint32_t I = 0; I < Frames; ++I) S[I] = int(std::lround(A * std::sin(2 * M_PI * F * I / Rate)));
  return S;
}

std::string MakeAdpcmWav(uint32_t Rate, const std::vector<int>& Samples, uint16_t BlockAlign) {
  static const int Coef1[7] = {256, 512, 0, 192, 240, 460, 392};
  static const int Coef2[7] = {0, -256, 0, 64, 0, -208, -232};
  static const int Adapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
  // Seven header bytes carry two samples and every further byte two more: a block of 256 bytes
  // holds (256 - 7) x 2 + 2 = 500.
  const uint16_t PerBlock = uint16_t((BlockAlign - 7) * 2 + 2);
  // The extension size of 32 covers the samples per block (2 bytes), the pair count (2) and seven
  // coefficient pairs (28).
  std::string Fmt = Le16(2) + Le16(1) + Le32(Rate) + Le32(Rate * BlockAlign / PerBlock) + Le16(BlockAlign) + Le16(4) +
                    Le16(32) + Le16(PerBlock) + Le16(7);
  for (int I = 0; I < 7; ++I) Fmt += Le16(uint16_t(int16_t(Coef1[I]))) + Le16(uint16_t(int16_t(Coef2[I])));
  std::string Data;
  // A block header needs two samples, so a single one left over at the end is dropped.
  for (size_t Off = 0; Off + 2 <= Samples.size(); Off += PerBlock) {
    size_t N = std::min<size_t>(PerBlock, Samples.size() - Off);
    // S2 is the earlier sample, yet the header stores S1 before it.
    int S2 = Samples[Off], S1 = Samples[Off + 1], Delta = 16;
    std::string B;
    B += char(1); // predictor 1: 2 x s1 - s2
    B += Le16(uint16_t(int16_t(Delta))) + Le16(uint16_t(int16_t(S1))) + Le16(uint16_t(int16_t(S2)));
    int Nibble = -1;
    for (size_t I = 2; I < N; ++I) {
      int Pred = (S1 * Coef1[1] + S2 * Coef2[1]) >> 8;
      int Code = std::clamp(int(std::lround(double(Samples[Off + I] - Pred) / Delta)), -8, 7);
      // Prediction goes on from the decoded value, not from the input, so that encoder and decoder
      // stay in step and rounding errors do not pile up.
      int V = std::clamp(Pred + Code * Delta, -32768, 32767);
      S2 = S1;
      S1 = V;
      // Code & 15 turns -1 into index 15. From Delta 16, code 7 gives 614 x 16 >> 8 = 38; the
      // floor of 16 keeps the division above from reaching zero.
      Delta = std::max(16, (Adapt[Code & 15] * Delta) >> 8);
      if (Nibble < 0) Nibble = (Code & 15) << 4;
      else {
        B += char(Nibble | (Code & 15));
        Nibble = -1;
      }
    }
    // An odd count of codes leaves the last byte's low nibble zero.
    if (Nibble >= 0) B += char(Nibble);
    Data += B;
  }
  return Riff(Fmt, Data, "");
}

std::string MidiTrack(const std::vector<MidiEv>& Events, bool EndOfTrack) {
  std::string T;
  // Seven bits a byte, highest group first, with the top bit set on all but the last: 480 becomes
  // 83 60.
  auto Var = [&T](uint32_t V) {
    std::string R(1, char(V & 0x7F));
    while (V >>= 7) R.insert(R.begin(), char((V & 0x7F) | 0x80));
    T += R;
  };
  for (auto& E : Events) {
    Var(E.Delta);
    T.append(E.Bytes.begin(), E.Bytes.end());
  }
  if (EndOfTrack) {
    Var(0);
    // The explicit length keeps the closing zero byte, which would otherwise end the literal.
    T += std::string("\xFF\x2F\x00", 3);
  }
  return T;
}

std::string MakeMidi(uint16_t Format, uint16_t Division, const std::vector<std::string>& Bodies) {
  std::string F = "MThd" + Be32(6) + Be16(Format) + Be16(uint16_t(Bodies.size())) + Be16(Division);
  for (auto& B : Bodies) F += "MTrk" + Be32(uint32_t(B.size())) + B;
  return F;
}

double Rms(const std::vector<int16_t>& S, int Ch, size_t From, size_t To) {
  double Sum = 0;
  size_t N = 0;
  // N counts the frames really read, so a range past the end averages over what exists and an
  // empty one gives 0.
  for (size_t I = From; I < To && 2 * I + 1 < S.size(); ++I, ++N) Sum += double(S[2 * I + Ch]) * S[2 * I + Ch];
  return N ? std::sqrt(Sum / N) : 0.0;
}

int ZeroCrossings(const std::vector<int16_t>& S, int Ch, size_t From, size_t To) {
  int N = 0;
  // Starts one frame in because each frame is compared with the one before it; a full cycle counts
  // once.
  for (size_t I = From + 1; I < To && 2 * I + 1 < S.size(); ++I)
    if (S[2 * (I - 1) + Ch] < 0 && S[2 * I + Ch] >= 0) ++N;
  return N;
}

} // namespace fbw::test

namespace fbw::test {

std::string MakeSilentMp3(int Frames) {
  // 144 x 128000 / 44100 = 417 bytes a frame without padding.
  std::string Frame(417, '\0');
  // Frame sync, MPEG-1 layer III without checksum, 128 kbit/s at 44100 Hz unpadded, mono. These
  // fields imply the 417-byte length, at which a reader looks for the next header.
  Frame[0] = char(0xFF);
  Frame[1] = char(0xFB);
  Frame[2] = char(0x90);
  Frame[3] = char(0xC0);
  std::string F;
  for (int I = 0; I < Frames; ++I) F += Frame;
  return F;
}

} // namespace fbw::test
