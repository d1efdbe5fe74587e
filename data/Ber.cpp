/*
 * Encodes and decodes variable-length integers and count-prefixed strings, and gives the byte view
 * its copying reads and its seeking. A string's count goes through the integer routines and is
 * checked against the bytes left before the text changes. When a view runs short, Take raises
 * while Read returns a smaller count.
 */
#include "data/Ber.h"

#include <algorithm>
#include <cstring>

#include "media/Exceptions.h"

namespace fbw {

void RaiseStreamReadError() { throw EReadError("Stream read error"); }

int64_t BytesLeft(TStream& Stream) {
  int64_t Left = Stream.Size() - Stream.Position();
  return Left > 0 ? Left : 0;
}

int32_t ReadBerInteger(TStream& Stream) {
  return DecodeBerInteger([&Stream] { return Stream.ReadByte(); });
}

// A negative Value has its top bit set as unsigned, so it takes five bytes.
int BerIntegerSize(int32_t Value) {
  uint32_t V = static_cast<uint32_t>(Value);
  if (V < (1u << 7)) return 1;
  if (V < (1u << 14)) return 2;
  if (V < (1u << 21)) return 3;
  if (V < (1u << 28)) return 4;
  return 5;
}

void WriteBerInteger(TStream& Stream, int32_t Value, bool WithByteCount) {
  uint32_t V = static_cast<uint32_t>(Value);
  int N = BerIntegerSize(Value);
  uint8_t Buf[6];
  int P = 0;
  if (WithByteCount) Buf[P++] = static_cast<uint8_t>(N);
  // Value 300 gives N = 2: this loop stores 0x82 and the line after it 0x2C.
  for (int K = N - 1; K >= 1; --K) Buf[P++] = static_cast<uint8_t>(((V >> (7 * K)) & 0x7Fu) | 0x80u);
  Buf[P++] = static_cast<uint8_t>(V & 0x7Fu);
  Stream.WriteBuffer(Buf, P);
}

void ReadBerString(TStream& Stream, std::string& Text) {
  int32_t Count = ReadBerInteger(Stream);
  if (Count < 0 || Count > BytesLeft(Stream)) RaiseStreamReadError();
  Text.resize(static_cast<size_t>(Count));
  if (Count > 0) Stream.ReadBuffer(Text.data(), Count);
}

void WriteBerString(TStream& Stream, const std::string& Text) {
  WriteBerInteger(Stream, static_cast<int32_t>(Text.size()));
  Stream.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
}

int64_t TByteViewStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0 || Pos >= Length) return 0;
  int64_t N = std::min(Count, Length - Pos);
  std::memcpy(Buffer, Data + Pos, static_cast<size_t>(N));
  Pos += N;
  return N;
}

void TByteViewStream::Take(void* Buffer, int64_t Count) {
  if (Count <= 0) return;
  if (Count > Left()) {
    // Moving to the end first matters to ReadThroughView, which copies the view's position to the
    // outer stream even when the read raises.
    Pos = Length;
    RaiseStreamReadError();
  }
  std::memcpy(Buffer, Data + Pos, static_cast<size_t>(Count));
  Pos += Count;
}

void ReadBerString(TByteViewStream& Stream, std::string& Text) {
  int32_t Count = ReadBerInteger(Stream);
  if (Count < 0 || Count > Stream.Left()) RaiseStreamReadError();
  Text.assign(reinterpret_cast<const char*>(Stream.Bytes() + Stream.Here()), static_cast<size_t>(Count));
  // The text was copied straight from the view's bytes, so the position must be advanced by hand.
  Stream.MoveTo(Stream.Here() + Count);
}

int64_t TByteViewStream::Seek(int64_t Offset, SeekOrigin Origin) {
  int64_t Base = Origin == SeekOrigin::Begin ? 0 : Origin == SeekOrigin::Current ? Pos : Length;
  // Only the low side is clamped; past the end, Left gives 0 and Read returns 0.
  Pos = std::max<int64_t>(0, Base + Offset);
  return Pos;
}

} // namespace fbw
