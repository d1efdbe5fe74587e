// Files on POSIX. Paths built by the game join folders with '/', but names
// that come from game data may carry backslashes and differ in letter case
// from the files on disk, and Shift-JIS names may be stored on disk in
// UTF-8. Resolve walks a path one component at a time and finds each one
// exactly, then case-insensitively, then in its UTF-8 form.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/PosixServices.h"
#include "platform/TextCodec.h"

namespace fbw {

namespace {

bool IsLeadByte(unsigned char C) {
  return IsShiftJisLeadByte(C);
}
std::string SjisToUtf8(const std::string &S) {
  return ShiftJisToUtf8(S);
}

char FoldAscii(char C) {
  return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

// Case-insensitive for single-byte letters only: with Sjis set, the trail
// byte of a double-byte character is compared exactly.
bool NameEquals(const std::string &A, const std::string &B, bool Sjis) {
  if (A.size() != B.size())
    return false;
  for (size_t I = 0; I < A.size(); ++I) {
    if (Sjis && IsLeadByte(static_cast<unsigned char>(A[I])) && I + 1 < A.size()) {
      if (A[I] != B[I] || A[I + 1] != B[I + 1])
        return false;
      ++I;
      continue;
    }
    if (FoldAscii(A[I]) != FoldAscii(B[I]))
      return false;
  }
  return true;
}

struct SplitPath {
  bool Absolute = false;
  std::vector<std::string> Parts;
  bool Climbs = false; // a ".." component: refused
};

// Splits on '/' and on single-byte backslashes (a Shift-JIS trail byte 0x5C
// belongs to its character).
SplitPath Split(const std::string &Path) {
  SplitPath R;
  R.Absolute = !Path.empty() && (Path[0] == '/' || Path[0] == '\\');
  std::string Cur;
  auto Flush = [&] {
    if (Cur == "..")
      R.Climbs = true;
    else if (!Cur.empty() && Cur != ".")
      R.Parts.push_back(Cur);
    Cur.clear();
  };
  for (size_t I = 0; I < Path.size(); ++I) {
    unsigned char C = static_cast<unsigned char>(Path[I]);
    if (IsLeadByte(C) && I + 1 < Path.size()) {
      Cur += Path[I];
      Cur += Path[I + 1];
      ++I;
    } else if (C == '/' || C == '\\') {
      Flush();
    } else {
      Cur += Path[I];
    }
  }
  Flush();
  return R;
}

bool StatOk(const std::string &P, struct stat &St) {
  return ::stat(P.c_str(), &St) == 0;
}

std::string Join(const std::string &Folder, const std::string &Name) {
  if (Folder.empty())
    return Name;
  if (Folder.back() == '/')
    return Folder + Name;
  return Folder + "/" + Name;
}

// Finds Name inside Folder: exactly, as UTF-8, then case-insensitively.
std::optional<std::string> FindEntry(const std::string &Folder, const std::string &Name) {
  struct stat St;
  std::string Exact = Join(Folder, Name);
  if (StatOk(Exact, St))
    return Exact;
  bool Utf8 = IsValidUtf8(Name);
  std::string Converted = Utf8 ? std::string() : SjisToUtf8(Name);
  if (!Converted.empty() && StatOk(Join(Folder, Converted), St))
    return Join(Folder, Converted);
  DIR *D = ::opendir(Folder.empty() ? "." : Folder.c_str());
  if (!D)
    return std::nullopt;
  std::vector<std::string> Hits;
  while (dirent *E = ::readdir(D)) {
    std::string N = E->d_name;
    if (N == "." || N == "..")
      continue;
    if (NameEquals(N, Name, !Utf8) || (!Converted.empty() && NameEquals(N, Converted, false)))
      Hits.push_back(N);
  }
  ::closedir(D);
  if (Hits.empty())
    return std::nullopt;
  std::sort(Hits.begin(), Hits.end()); // several case variants: the same choice every run
  return Join(Folder, Hits.front());
}

// The on-disk name to create for a new entry: UTF-8 stays, Shift-JIS is converted.
std::string DiskName(const std::string &Name) {
  if (IsValidUtf8(Name))
    return Name;
  std::string C = SjisToUtf8(Name);
  return C.empty() ? Name : C;
}

// Temporary files of a write are named after their target: the target's
// name, this mark, the writer's process id and, when that name is taken,
// "-" and a number.
constexpr const char *TempMark = ".tmp";

bool SyncFolder(const std::string &Folder) {
  int Fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0)
    return false;
  const bool Ok = ::fsync(Fd) == 0 || errno == EINVAL; // a folder that cannot be synced has nothing to sync
  ::close(Fd);
  return Ok;
}

// The writer's process id of Name when it is a temporary file of Target's, else -1.
long TempOwner(const std::string &Name, const std::string &Target) {
  const std::string Prefix = Target + TempMark;
  if (Name.size() <= Prefix.size() || Name.compare(0, Prefix.size(), Prefix) != 0)
    return -1;
  long Pid = 0;
  size_t I = Prefix.size();
  for (; I < Name.size() && Name[I] >= '0' && Name[I] <= '9'; ++I) {
    Pid = Pid * 10 + (Name[I] - '0');
    if (Pid > 1L << 30)
      return -1;
  }
  if (I == Prefix.size())
    return -1;
  if (I < Name.size()) {
    if (Name[I] != '-' || I + 1 == Name.size())
      return -1;
    for (++I; I < Name.size(); ++I)
      if (Name[I] < '0' || Name[I] > '9')
        return -1;
  }
  return Pid;
}

// Removes the temporary files that earlier writes of Target left behind
// when they were cut short (a crash, a power cut), except those of another
// process still running, which may be writing one now.
void RemoveLeftOvers(const std::string &Folder, const std::string &Target) {
  DIR *D = ::opendir(Folder.c_str());
  if (!D)
    return;
  std::vector<std::string> Stale;
  while (dirent *E = ::readdir(D)) {
    const long Pid = TempOwner(E->d_name, Target);
    if (Pid < 0)
      continue;
    if (Pid != ::getpid() && Pid > 0 && (::kill(static_cast<pid_t>(Pid), 0) == 0 || errno == EPERM))
      continue;
    Stale.push_back(Join(Folder, E->d_name));
  }
  ::closedir(D);
  for (const std::string &P : Stale)
    ::unlink(P.c_str());
}

// Opens a regular file for reading; -1 for anything else. The open itself
// does not block: a named pipe (or a device) where a data file should be
// would otherwise wait for a writer for ever before its kind could be seen.
int OpenRegularForReading(const std::string &Path) {
  int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (Fd < 0)
    return -1;
  struct stat St;
  if (::fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
    ::close(Fd);
    errno = EINVAL;
    return -1;
  }
  // Reads of a regular file never block; the flag is dropped all the same.
  int Flags = ::fcntl(Fd, F_GETFL);
  if (Flags >= 0)
    ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK);
  return Fd;
}

class PosixFiles final : public Files {
public:
  std::optional<std::string> Resolve(const std::string &Path) override {
    SplitPath S = Split(Path);
    if (S.Climbs || Path.empty())
      return std::nullopt;
    std::string Cur = S.Absolute ? "/" : "";
    for (size_t I = 0; I < S.Parts.size(); ++I) {
      auto Next = FindEntry(Cur, S.Parts[I]);
      if (!Next)
        return std::nullopt;
      if (I + 1 < S.Parts.size()) {
        struct stat St;
        if (!StatOk(*Next, St) || !S_ISDIR(St.st_mode))
          return std::nullopt;
      }
      Cur = *Next;
    }
    if (Cur.empty())
      Cur = ".";
    return Cur;
  }

  bool FileExists(const std::string &Path) override {
    auto R = Resolve(Path);
    struct stat St;
    return R && StatOk(*R, St) && S_ISREG(St.st_mode);
  }

  bool FolderExists(const std::string &Path) override {
    auto R = Resolve(Path);
    struct stat St;
    return R && StatOk(*R, St) && S_ISDIR(St.st_mode);
  }

  std::optional<std::vector<uint8_t>> ReadAll(const std::string &Path) override {
    auto R = Resolve(Path);
    if (!R)
      return std::nullopt;
    int Fd = OpenRegularForReading(*R);
    if (Fd < 0)
      return std::nullopt;
    struct stat St;
    if (::fstat(Fd, &St) != 0) {
      ::close(Fd);
      return std::nullopt;
    }
    // Read straight into the result, sized by the file and grown should
    // the file grow while it is read.
    std::vector<uint8_t> Data(static_cast<size_t>(St.st_size) + 1);
    size_t Used = 0;
    for (;;) {
      if (Used == Data.size())
        Data.resize(Data.size() * 2);
      ssize_t N = ::read(Fd, Data.data() + Used, Data.size() - Used);
      if (N < 0) {
        if (errno == EINTR)
          continue;
        ::close(Fd);
        return std::nullopt;
      }
      if (N == 0)
        break;
      Used += static_cast<size_t>(N);
    }
    ::close(Fd);
    Data.resize(Used);
    return Data;
  }

  std::optional<FileInfo> Info(const std::string &Path) override {
    auto R = Resolve(Path);
    struct stat St;
    if (!R || !StatOk(*R, St) || !S_ISREG(St.st_mode))
      return std::nullopt;
    return FileInfo{static_cast<int64_t>(St.st_size),
                    static_cast<int64_t>(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec};
  }

  std::optional<std::vector<uint8_t>> ReadHead(const std::string &Path, size_t MaxBytes) override {
    auto R = Resolve(Path);
    if (!R)
      return std::nullopt;
    int Fd = OpenRegularForReading(*R);
    if (Fd < 0)
      return std::nullopt;
    std::vector<uint8_t> Data(MaxBytes);
    size_t Got = 0;
    while (Got < MaxBytes) {
      ssize_t N = ::read(Fd, Data.data() + Got, MaxBytes - Got);
      if (N < 0 && errno == EINTR)
        continue;
      if (N <= 0)
        break;
      Got += static_cast<size_t>(N);
    }
    ::close(Fd);
    Data.resize(Got);
    return Data;
  }

  bool WriteAtomic(const std::string &Path, const std::vector<uint8_t> &Data) override {
    auto Target = TargetPath(Path);
    if (!Target)
      return false;
    // The new file is made under a name of its own, exclusively and never
    // through a link, so nothing planted under that name is written to.
    std::string Temp;
    int Fd = -1;
    const std::string Stem = *Target + TempMark + std::to_string(::getpid());
    for (int Try = 0; Try < 100 && Fd < 0; ++Try) {
      Temp = Try == 0 ? Stem : Stem + "-" + std::to_string(Try);
      Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (Fd < 0 && errno != EEXIST)
        return false;
    }
    if (Fd < 0)
      return false;
    size_t Done = 0;
    while (Done < Data.size()) {
      ssize_t N = ::write(Fd, Data.data() + Done, Data.size() - Done);
      if (N < 0) {
        if (errno == EINTR)
          continue;
        ::close(Fd);
        ::unlink(Temp.c_str());
        return false;
      }
      Done += static_cast<size_t>(N);
    }
    if (::fsync(Fd) != 0 || ::close(Fd) != 0) {
      ::unlink(Temp.c_str());
      return false;
    }
    if (::rename(Temp.c_str(), Target->c_str()) != 0) {
      ::unlink(Temp.c_str());
      return false;
    }
    // The new name itself is made durable: without it a power cut could
    // leave the folder naming the old file, or none.
    const size_t Slash = Target->rfind('/');
    const std::string Folder = Slash == std::string::npos ? "." : Slash == 0 ? "/" : Target->substr(0, Slash);
    const bool Synced = SyncFolder(Folder);
    RemoveLeftOvers(Folder, Slash == std::string::npos ? *Target : Target->substr(Slash + 1));
    return Synced;
  }

  bool IsReadOnly(const std::string &Path) override {
    auto R = Resolve(Path);
    struct stat St;
    if (!R || !StatOk(*R, St))
      return false;
    // Root may write anything, so for root only the permission bits tell
    // whether the file is meant to be read-only; anyone else asks whether
    // they themselves can write it (a game installed for all users).
    if (::geteuid() == 0)
      return (St.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return ::access(R->c_str(), W_OK) != 0;
  }

  bool CreateFolder(const std::string &Path) override {
    SplitPath S = Split(Path);
    if (S.Climbs || S.Parts.empty())
      return false;
    std::string Cur = S.Absolute ? "/" : "";
    for (const std::string &Part : S.Parts) {
      auto Next = FindEntry(Cur, Part);
      if (!Next) {
        std::string Made = Join(Cur, DiskName(Part));
        if (::mkdir(Made.c_str(), 0755) != 0 && errno != EEXIST)
          return false;
        Next = Made;
      }
      struct stat St;
      if (!StatOk(*Next, St) || !S_ISDIR(St.st_mode))
        return false;
      Cur = *Next;
    }
    return true;
  }

private:
  // The existing file that Path names, or a new name in its existing folder.
  std::optional<std::string> TargetPath(const std::string &Path) {
    SplitPath S = Split(Path);
    if (S.Climbs || S.Parts.empty())
      return std::nullopt;
    std::string Name = S.Parts.back();
    S.Parts.pop_back();
    std::string Folder = S.Absolute ? "/" : "";
    for (const std::string &Part : S.Parts) {
      auto Next = FindEntry(Folder, Part);
      struct stat St;
      if (!Next || !StatOk(*Next, St) || !S_ISDIR(St.st_mode))
        return std::nullopt;
      Folder = *Next;
    }
    if (auto Existing = FindEntry(Folder, Name)) {
      struct stat St;
      if (StatOk(*Existing, St) && S_ISDIR(St.st_mode))
        return std::nullopt;
      return Existing;
    }
    return Join(Folder.empty() ? "." : Folder, DiskName(Name));
  }
};

} // namespace

std::unique_ptr<Files> CreatePosixFiles() {
  return std::make_unique<PosixFiles>();
}

std::string AbsolutePath(const std::string &Path) {
  std::string Full = Path;
  if (Full.empty() || Full[0] != '/') {
    char Buf[4096];
    std::string Cwd = ::getcwd(Buf, sizeof Buf) ? Buf : "/";
    Full = Cwd + "/" + Full;
  }
  std::vector<std::string> Parts;
  size_t I = 0;
  while (I <= Full.size()) {
    size_t J = Full.find('/', I);
    if (J == std::string::npos)
      J = Full.size();
    std::string P = Full.substr(I, J - I);
    if (P == "..") {
      if (!Parts.empty())
        Parts.pop_back();
    } else if (!P.empty() && P != ".") {
      Parts.push_back(P);
    }
    I = J + 1;
  }
  std::string R;
  for (const auto &P : Parts)
    R += "/" + P;
  return R.empty() ? "/" : R;
}

} // namespace fbw
