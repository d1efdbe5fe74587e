/*
 * Turns partial reads and writes into all-or-error calls and implements the stream held in memory.
 * The exact-count helpers of the base class go through the virtual Read and Write, so they work
 * for every stream class. The memory stream keeps one position shared by reading, writing and
 * seeking.
 */
#include "media/Streams.h"

#include <algorithm>
#include <cstring>

#include "media/Exceptions.h"
#include "platform/Files.h"
#include "platform/Platform.h"

namespace fbw {

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error.");
}

uint8_t TStream::ReadByte() {
  uint8_t B = 0;
  ReadBuffer(&B, 1);
  return B;
}

void TStream::WriteByte(uint8_t B) { WriteBuffer(&B, 1); }

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0 || Pos >= Size()) return 0;
  // With 10 bytes and the position at 8, a request for 4 copies 2.
  int64_t N = std::min(Count, Size() - Pos);
  std::memcpy(Buffer, Data.data() + Pos, static_cast<size_t>(N));
  Pos += N;
  return N;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  // Writing past the end fills the gap with zeros; writing inside overwrites.
  if (Pos + Count > Size()) Data.resize(static_cast<size_t>(Pos + Count));
  std::memcpy(Data.data() + Pos, Buffer, static_cast<size_t>(Count));
  Pos += Count;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, SeekOrigin Origin) {
  int64_t Base = Origin == SeekOrigin::Begin ? 0 : Origin == SeekOrigin::Current ? Pos : Size();
  // Clamped at the start only; the position may lie beyond the end.
  Pos = std::max<int64_t>(0, Base + Offset);
  return Pos;
}

void TMemoryStream::LoadFromFile(const std::string& Path) {
  auto Bytes = Platform::Current().files->ReadAll(Path);
  if (!Bytes) throw EFOpenError("Cannot open file \"" + Path + "\".");
  Data = std::move(*Bytes);
  Pos = 0;
}

void TMemoryStream::SaveToFile(const std::string& Path) const {
  if (!Platform::Current().files->WriteAtomic(Path, Data))
    throw EFOpenError("Cannot create file \"" + Path + "\".");
}

} // namespace fbw
