// Microsoft ADPCM to 16-bit PCM: stands for the system's compression manager
// (a format suggestion, an output size, and one whole conversion).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/SoundBuffer.h"

namespace fbw {

enum class AcmResult { Ok, NotPossible, InvalidParam, NoMem };

// The source format: the whole "fmt " chunk of a wave file with format tag 2.
struct AdpcmFormat {
  uint16_t Channels = 0;
  uint32_t SamplesPerSec = 0;
  uint16_t BlockAlign = 0;
  uint16_t BitsPerSample = 0;
  uint16_t SamplesPerBlock = 0;
  std::vector<int16_t> Coef1, Coef2;
};

// Reads the format chunk's bytes; NotPossible when they do not describe usable ADPCM.
AcmResult ParseAdpcmFormat(const uint8_t* Chunk, size_t Size, AdpcmFormat& Out);
// The 16-bit PCM format of the decoded data.
AcmResult SuggestPcmFormat(const AdpcmFormat& Src, PcmFormat& Out);
// Bytes of PCM that Size bytes of ADPCM data decode to.
size_t AdpcmDecodedSize(const AdpcmFormat& Src, size_t Size);
// Decodes the whole data; a final short block is decoded as far as it goes.
AcmResult DecodeAdpcm(const AdpcmFormat& Src, const uint8_t* Data, size_t Size, std::vector<uint8_t>& Out);

// The result's constant name, as an error message shows it.
const char* AcmResultName(AcmResult R);

} // namespace fbw
