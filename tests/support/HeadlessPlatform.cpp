// The headless-platform fixture (see the header).
#include "tests/support/HeadlessPlatform.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_MapTree.h"

namespace fbw::test {

namespace fs = std::filesystem;

ScopedHeadlessPlatform::ScopedHeadlessPlatform() {
  std::string Templ = (fs::temp_directory_path() / "fbw-test-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
  // buffer, and Templ then holds the real folder name.
  if (!::mkdtemp(Templ.data()))
    throw std::runtime_error("cannot make a temporary folder");
  RootDir = Templ;
  HomeDirPath = RootDir + "/home";
  GameDirPath = RootDir + "/game/";
  fs::create_directories(HomeDirPath + "/Documents");
  fs::create_directories(HomeDirPath + "/Desktop");
  fs::create_directories(GameDirPath);
  HeadlessConfig Config;
  Config.Home = HomeDirPath;
  Config.ProgramPath = GameDirPath + "FBW_RT";
  Run = CreateHeadlessPlatform(Config);
  Run.Host->PrintMessageBoxes = false;
  Platform::Install(Run.Services.get());
  SavedGameFolder = GameFolder;
  GameFolder = GameDirPath;
}

// Undoes the constructor's global changes first: GameFolder gets its earlier value back and the
// platform is uninstalled before Run gives up the services it owns.
ScopedHeadlessPlatform::~ScopedHeadlessPlatform() {
  GameFolder = SavedGameFolder;
  Platform::Install(nullptr);
  Run.Services.reset();
  // The calls taking Ec report file-system errors without throwing, as a destructor needs. An
  // error ends the loop early, and remove_all is still tried.
  std::error_code Ec;
  // Read-only files inside (a test of the read-only program file) must not stop the clean-up.
  for (auto It = fs::recursive_directory_iterator(RootDir, Ec);
       !Ec && It != fs::recursive_directory_iterator(); It.increment(Ec))
    fs::permissions(It->path(), fs::perms::owner_all, fs::perm_options::add, Ec);
  fs::remove_all(RootDir, Ec);
}

std::string ScopedHeadlessPlatform::WriteGameFile(const std::string &RelativePath, const std::string &Bytes) {
  std::string P = GameDirPath + RelativePath;
  WriteFile(P, Bytes);
  return P;
}

void ScopedHeadlessPlatform::WriteEmptyGame() {
  TVekDataBase().SaveToFile(GameDirPath + "FBW_RT.vdb");
  TVekMapTree().SaveToFile(GameDirPath + "FBW_RT.vmt");
}

void ScopedHeadlessPlatform::WriteFile(const std::string &Path, const std::string &Bytes) {
  fs::path P(Path);
  if (P.has_parent_path())
    fs::create_directories(P.parent_path());
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  // A file that could not be opened leaves the stream failed, so write does nothing and this one
  // check throws for it too.
  if (!Out)
    throw std::runtime_error("cannot write " + Path);
}

// A missing file and an empty one both give "", so a test that must tell them apart needs Exists.
std::string ScopedHeadlessPlatform::ReadFile(const std::string &Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

// True for folders as well as files; stat follows symbolic links, so a dangling link counts as
// absent.
bool ScopedHeadlessPlatform::Exists(const std::string &Path) {
  struct stat St;
  return ::stat(Path.c_str(), &St) == 0;
}

// Returns -2 when fork or waitpid itself fails. Only the exit status comes back: whatever Probe
// changes in memory, including test failures it records, stays in the child. The child leaves
// through _exit, which skips static destructors and does not flush output buffers copied from the
// parent, so nothing is printed twice.
int ExitOfChildWithin(unsigned Seconds, const std::function<bool()> &Probe) {
  const pid_t Child = ::fork();
  if (Child < 0)
    return -2;
  if (Child == 0) {
    ::alarm(Seconds);
    bool Ok = false;
    try {
      Ok = Probe();
    } catch (...) {
    }
    ::_exit(Ok ? 0 : 1);
  }
  int Status = 0;
  if (::waitpid(Child, &Status, 0) != Child)
    return -2;
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

} // namespace fbw::test
