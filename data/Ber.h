// The two encodings under every number and string of the data files and of
// the packed command streams: variable-length integers (7-bit groups, most
// significant first, bit 7 set on every byte but the last) and strings
// prefixed by their byte count.
#pragma once
#include <cstdint>
#include <string>

#include "media/Streams.h"

namespace fbw {

// Reads one variable-length integer; groups that do not fit shift out of the
// top, so only the low 32 bits survive. EReadError at the stream's end.
int32_t ReadBerInteger(TStream& Stream);

// Writes Value's 32 bits as unsigned in the fewest groups (1 to 5 bytes).
// WithByteCount first writes one byte holding the number of bytes that follow.
void WriteBerInteger(TStream& Stream, int32_t Value, bool WithByteCount = false);

// The number of bytes WriteBerInteger writes for Value (without the count byte).
int BerIntegerSize(int32_t Value);

// Replaces Text with the stored string. A count that is negative or larger
// than the bytes left raises EReadError before anything is allocated.
void ReadBerString(TStream& Stream, std::string& Text);

void WriteBerString(TStream& Stream, const std::string& Text);

// Bytes between the stream's position and its end (0 past the end).
int64_t BytesLeft(TStream& Stream);

// The read error every malformed data file ends in.
[[noreturn]] void RaiseStreamReadError();

// A read-only stream over bytes owned elsewhere: the payload of a nested
// record or list, read in place without a copy.
class TByteViewStream : public TStream {
public:
  TByteViewStream(const uint8_t* AData, int64_t ASize) : Data(AData), Length(ASize) {}
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t Offset, SeekOrigin Origin) override;
  int64_t Size() override { return Length; }
  const uint8_t* Bytes() const { return Data; }

private:
  const uint8_t* Data;
  int64_t Length;
  int64_t Pos = 0;
};

} // namespace fbw
