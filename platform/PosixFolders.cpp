// The user's documents and desktop folders as the XDG user-dirs file names
// them ("XDG_DOCUMENTS_DIR="$HOME/Documents""), or the usual folders under
// the home when the file does not say. The desktop falls back to the home
// itself, as the XDG rules do.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/PosixServices.h"

namespace fbw {

namespace {

bool IsFolder(const std::string &P) {
  struct stat St;
  return ::stat(P.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

std::string StripSlash(std::string P) {
  while (P.size() > 1 && P.back() == '/')
    P.pop_back();
  return P;
}

class XdgFolders final : public Folders {
public:
  XdgFolders(std::string AHome, std::string AConfigHome)
      : HomeDir(StripSlash(std::move(AHome))), ConfigHome(StripSlash(std::move(AConfigHome))) {}

  std::string Documents() override {
    std::string P = FromUserDirs("XDG_DOCUMENTS_DIR");
    if (P.empty())
      P = HomeDir + "/Documents";
    return IsFolder(P) ? P : std::string();
  }

  std::string Desktop() override {
    std::string P = FromUserDirs("XDG_DESKTOP_DIR");
    if (P.empty() || !IsFolder(P))
      P = HomeDir + "/Desktop";
    if (!IsFolder(P))
      P = HomeDir;
    return IsFolder(P) ? P : std::string();
  }

  std::string Home() override { return HomeDir; }

private:
  // The value of Name in user-dirs.dirs with $HOME expanded; empty when absent.
  std::string FromUserDirs(const std::string &Name) {
    auto Io = CreatePosixFiles();
    auto Data = Io->ReadAll(ConfigHome + "/user-dirs.dirs");
    if (!Data)
      return {};
    std::string Text(Data->begin(), Data->end());
    size_t I = 0;
    while (I < Text.size()) {
      size_t J = Text.find('\n', I);
      if (J == std::string::npos)
        J = Text.size();
      std::string Line = Text.substr(I, J - I);
      I = J + 1;
      if (Line.rfind(Name + "=", 0) != 0)
        continue;
      std::string V = Line.substr(Name.size() + 1);
      if (V.size() >= 2 && V.front() == '"' && V.back() == '"')
        V = V.substr(1, V.size() - 2);
      if (V.rfind("$HOME", 0) == 0)
        V = HomeDir + V.substr(5);
      if (V.empty() || V[0] != '/')
        return {};
      return StripSlash(V);
    }
    return {};
  }

  std::string HomeDir, ConfigHome;
};

} // namespace

std::unique_ptr<Folders> CreateXdgFolders(const std::string &Home, const std::string &ConfigHome) {
  return std::make_unique<XdgFolders>(Home, ConfigHome);
}

std::string UserHomeFromEnvironment() {
  const char *H = std::getenv("HOME");
  if (H && *H)
    return StripSlash(H);
  if (passwd *Pw = ::getpwuid(::getuid()); Pw && Pw->pw_dir)
    return StripSlash(Pw->pw_dir);
  return "/";
}

std::string ConfigHomeFromEnvironment(const std::string &Home) {
  const char *X = std::getenv("XDG_CONFIG_HOME");
  if (X && *X == '/')
    return StripSlash(X);
  return StripSlash(Home) + "/.config";
}

} // namespace fbw
