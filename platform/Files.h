// File and folder queries on paths built by the game. A single-byte
// backslash is a separator (never a Shift-JIS trail byte); names match
// case-insensitively; Shift-JIS names are tried as stored and as UTF-8.
// A path with a ".." component is refused (it names nothing), so a name
// from game data can never climb out of the folder it is looked up in.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fbw {

class Files {
public:
  virtual ~Files() = default;
  // The real path of an existing file or folder, or nothing.
  virtual std::optional<std::string> Resolve(const std::string& Path) = 0;
  virtual bool FileExists(const std::string& Path) = 0;
  virtual bool FolderExists(const std::string& Path) = 0;
  // Reads a whole file; nothing when it cannot be opened.
  virtual std::optional<std::vector<uint8_t>> ReadAll(const std::string& Path) = 0;
  // Writes Data to a new file beside Path (made exclusively, never through
  // a link), flushes it, renames it over Path and syncs the folder, so the
  // old file survives any failure and the new one a power cut. A success
  // removes the temporary files that earlier, cut-short writes of Path left.
  // False on failure.
  virtual bool WriteAtomic(const std::string& Path, const std::vector<uint8_t>& Data) = 0;
  // True when the file carries no write permission for anyone.
  virtual bool IsReadOnly(const std::string& Path) = 0;
  virtual bool CreateFolder(const std::string& Path) = 0;
  // A file's byte size and modification time.
  struct FileInfo {
    int64_t Size = 0;
    int64_t ModifiedNs = 0; // nanoseconds since 1970; 0 when unknown
  };
  // Size and time of an existing file, or nothing. Backends without file
  // times give the size of what ReadAll reads and time 0.
  virtual std::optional<FileInfo> Info(const std::string& Path) {
    auto All = ReadAll(Path);
    if (!All) return std::nullopt;
    return FileInfo{static_cast<int64_t>(All->size()), 0};
  }
  // The first MaxBytes bytes (fewer when the file is shorter); nothing when
  // it cannot be opened.
  virtual std::optional<std::vector<uint8_t>> ReadHead(const std::string& Path, size_t MaxBytes) {
    auto All = ReadAll(Path);
    if (All && All->size() > MaxBytes) All->resize(MaxBytes);
    return All;
  }
};

} // namespace fbw
