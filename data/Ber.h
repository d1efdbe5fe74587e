// The two encodings under every number and string of the data files and of
// the packed command streams: variable-length integers (7-bit groups, most
// significant first, bit 7 set on every byte but the last) and strings
// prefixed by their byte count.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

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

// The memory the records read from one file may take: a fixed multiple of
// the file's size plus a constant. A list charges what its records will take
// before it builds them, so a count of records far larger than their bytes
// (a record may be stored in two bytes) is a read error instead of gigabytes.
class TLoadBudget {
public:
  // Bytes of records a byte of the file may stand for, and the constant.
  static constexpr int64_t BytesPerByte = 64;
  static constexpr int64_t FixedBytes = int64_t{16} << 20;

  explicit TLoadBudget(int64_t FileBytes) : Left(BytesPerByte * std::max<int64_t>(0, FileBytes) + FixedBytes) {}
  // Takes Count x Each bytes, or raises the stream read error when they are not left.
  void Charge(int64_t Count, int64_t Each) {
    if (Count <= 0) return;
    if (Each > 0 && Count > Left / Each) RaiseStreamReadError();
    Left -= Count * Each;
  }

private:
  int64_t Left;
};

// A read-only stream over bytes owned elsewhere: the payload of a nested
// record or list, read in place without a copy. The decoders read it through
// the inline overloads below, which skip the virtual stream calls. A view
// made for a file carries the file's load budget; the views of its nested
// payloads share it.
class TByteViewStream final : public TStream {
public:
  TByteViewStream(const uint8_t* AData, int64_t ASize, TLoadBudget* ABudget = nullptr)
      : Data(AData), Length(ASize), Budget(ABudget) {}
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t Offset, SeekOrigin Origin) override;
  int64_t Size() override { return Length; }
  const uint8_t* Bytes() const { return Data; }

  int64_t Here() const { return Pos; }
  bool AtEnd() const { return Pos >= Length; }
  void MoveTo(int64_t P) { Pos = P < 0 ? 0 : P; }
  int64_t Left() const { return Pos < Length ? Length - Pos : 0; }
  uint8_t NextByte() {
    if (Pos >= Length) RaiseStreamReadError();
    return Data[Pos++];
  }
  // The byte at the position without moving, or -1 at the end.
  int PeekByte() const { return Pos < Length ? Data[Pos] : -1; }
  // Exactly Count bytes or the stream read error.
  void Take(void* Buffer, int64_t Count);
  // The budget of the file being read; none for bytes that are no file's.
  TLoadBudget* LoadBudget() const { return Budget; }

private:
  const uint8_t* Data;
  int64_t Length;
  int64_t Pos = 0;
  TLoadBudget* Budget;
};

// Charges Count records of Each bytes to the budget of the file Stream reads
// (nothing when Stream reads no file through a view).
inline void ChargeRecords(TStream& Stream, int64_t Count, int64_t Each) {
  if (auto* V = dynamic_cast<TByteViewStream*>(&Stream))
    if (V->LoadBudget()) V->LoadBudget()->Charge(Count, Each);
}

// The one decoder of a variable-length integer, over any source of bytes
// (NextByte raises at the source's end); both readers use it.
template <class TNextByte>
inline int32_t DecodeBerInteger(TNextByte NextByte) {
  uint32_t Result = 0;
  uint8_t B = 0;
  do {
    B = NextByte();
    Result = (Result << 7) | (B & 0x7Fu);
  } while (B & 0x80u);
  return static_cast<int32_t>(Result);
}

inline int32_t ReadBerInteger(TByteViewStream& Stream) {
  // Most field ids, lengths and small values take one byte.
  if (const int B = Stream.PeekByte(); B >= 0 && B < 0x80) {
    Stream.MoveTo(Stream.Here() + 1);
    return B;
  }
  return DecodeBerInteger([&Stream] { return Stream.NextByte(); });
}

void ReadBerString(TByteViewStream& Stream, std::string& Text);

// Runs Read on a view of Stream from its position to its end (Stream itself
// when it is a view, else over a memory stream's bytes, else over a copy),
// then moves Stream to where the view ended, also when Read raises.
template <class TRead>
void ReadThroughView(TStream& Stream, TRead Read) {
  // The view class is final, so comparing the exact type is enough (and far
  // cheaper than a cast that searches the class tree, once per record).
  if (typeid(Stream) == typeid(TByteViewStream)) {
    Read(static_cast<TByteViewStream&>(Stream));
    return;
  }
  int64_t Start = Stream.Position();
  std::vector<uint8_t> Copy;
  const uint8_t* Base = nullptr;
  int64_t Length = BytesLeft(Stream);
  if (auto* M = dynamic_cast<TMemoryStream*>(&Stream)) {
    Base = M->Bytes().data() + (Length > 0 ? Start : 0);
  } else {
    Copy.resize(static_cast<size_t>(Length));
    Stream.ReadBuffer(Copy.data(), Length);
    Base = Copy.data();
  }
  // A stream that is no view is a file's bytes: its records get a budget of their own.
  TLoadBudget Budget(Length);
  TByteViewStream View(Base, Length, &Budget);
  try {
    Read(View);
  } catch (...) {
    Stream.SetPosition(Start + View.Here());
    throw;
  }
  Stream.SetPosition(Start + View.Here());
}

} // namespace fbw
