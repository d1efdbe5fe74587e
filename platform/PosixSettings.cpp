// The per-user settings file: stands for the registry key of the runtime
// package and the profile entries. One "Key=Value" a line; a backslash,
// a line break and a carriage return in a value are escaped. The file is
// read again on every Get (another program may have changed it) and
// replaced in one piece on every Set.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <map>

#include "platform/PosixServices.h"

namespace fbw {

namespace {

std::string Escape(const std::string &S) {
  std::string R;
  for (char C : S) {
    if (C == '\\')
      R += "\\\\";
    else if (C == '\n')
      R += "\\n";
    else if (C == '\r')
      R += "\\r";
    else
      R += C;
  }
  return R;
}

std::string Unescape(const std::string &S) {
  std::string R;
  for (size_t I = 0; I < S.size(); ++I) {
    if (S[I] == '\\' && I + 1 < S.size()) {
      char N = S[++I];
      R += N == 'n' ? '\n' : N == 'r' ? '\r' : N;
    } else {
      R += S[I];
    }
  }
  return R;
}

class FileSettings final : public Settings {
public:
  explicit FileSettings(std::string ConfigHome)
      : Folder(ConfigHome + "/Quorvane"), Path(Folder + "/FBWKIT.conf"), Io(CreatePosixFiles()) {}

  std::optional<std::string> Get(const std::string &Key) override {
    auto All = Load();
    auto It = All.find(Key);
    if (It == All.end())
      return std::nullopt;
    return It->second;
  }

  void Set(const std::string &Key, const std::string &Value) override {
    auto All = Load();
    All[Key] = Value;
    std::string Text;
    for (const auto &[K, V] : All)
      Text += Escape(K) + "=" + Escape(V) + "\n";
    // A settings file that cannot be written only loses the remembered value.
    if (!Io->CreateFolder(Folder))
      return;
    Io->WriteAtomic(Path, std::vector<uint8_t>(Text.begin(), Text.end()));
  }

private:
  std::map<std::string, std::string> Load() {
    std::map<std::string, std::string> All;
    auto Data = Io->ReadAll(Path);
    if (!Data)
      return All;
    std::string Text(Data->begin(), Data->end());
    size_t I = 0;
    while (I < Text.size()) {
      size_t J = Text.find('\n', I);
      if (J == std::string::npos)
        J = Text.size();
      std::string Line = Text.substr(I, J - I);
      I = J + 1;
      // The first '=' not escaped splits key from value.
      size_t Eq = std::string::npos;
      for (size_t K = 0; K < Line.size(); ++K) {
        if (Line[K] == '\\')
          ++K;
        else if (Line[K] == '=') {
          Eq = K;
          break;
        }
      }
      if (Eq == std::string::npos)
        continue;
      All[Unescape(Line.substr(0, Eq))] = Unescape(Line.substr(Eq + 1));
    }
    return All;
  }

  std::string Folder, Path;
  std::unique_ptr<Files> Io;
};

} // namespace

std::unique_ptr<Settings> CreateFileSettings(const std::string &ConfigHome) {
  return std::make_unique<FileSettings>(ConfigHome);
}

} // namespace fbw
