// Byte streams under every reader and writer of the program: data files,
// save files and pictures are read from memory streams filled from a file,
// and written to memory streams that are stored to a file in one piece.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fbw {

enum class SeekOrigin { Begin, Current, End };

class TStream {
public:
  virtual ~TStream() = default;
  // Reads up to Count bytes; returns how many were read.
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  // Writes Count bytes; returns how many were written.
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  virtual int64_t Seek(int64_t Offset, SeekOrigin Origin) = 0;
  virtual int64_t Size() = 0;

  int64_t Position() { return Seek(0, SeekOrigin::Current); }
  void SetPosition(int64_t Pos) { Seek(Pos, SeekOrigin::Begin); }
  // Exactly Count bytes or EReadError "Stream read error".
  void ReadBuffer(void* Buffer, int64_t Count);
  // Exactly Count bytes or EWriteError "Stream write error.".
  void WriteBuffer(const void* Buffer, int64_t Count);
  uint8_t ReadByte();
  void WriteByte(uint8_t B);
};

class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> Bytes) : Data(std::move(Bytes)) {}
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, SeekOrigin Origin) override;
  int64_t Size() override { return static_cast<int64_t>(Data.size()); }
  void Clear() {
    Data.clear();
    Pos = 0;
  }
  // Replaces the contents with the file's bytes; EFOpenError when it cannot be read.
  void LoadFromFile(const std::string& Path);
  // Stores the contents atomically; EFOpenError when the file cannot be written.
  void SaveToFile(const std::string& Path) const;
  const std::vector<uint8_t>& Bytes() const { return Data; }
  std::vector<uint8_t>& Bytes() { return Data; }

private:
  std::vector<uint8_t> Data;
  int64_t Pos = 0;
};

} // namespace fbw
