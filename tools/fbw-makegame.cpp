// fbw-makegame: writes the sample game folder, made by our own code and
// written with the game's own writers.
// Usage: fbw-makegame FOLDER [--title TEXT] [--program PATH] [--empty]
//   --empty         only the INI file, an empty database and an empty map tree
//   --program PATH  the player program the folder's "FBW_RT" link points to
//                   (default: the FBW_RT built beside this tool, when it exists)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "media/Exceptions.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tools/samplegame/SampleGame.h"

int main(int argc, char **argv) {
  namespace fs = std::filesystem;
  std::string Folder;
  fbw::sample::TSampleGameOptions Options;
  bool ProgramGiven = false;
  for (int I = 1; I < argc; ++I) {
    const std::string A = argv[I];
    if ((A == "--title" || A == "--program") && I + 1 < argc) {
      (A == "--title" ? Options.Title : Options.ProgramPath) = argv[++I];
      ProgramGiven = ProgramGiven || A == "--program";
    } else if (A == "--empty") {
      Options.Empty = true;
    } else if (!A.empty() && A[0] != '-' && Folder.empty()) {
      Folder = A;
    } else {
      Folder.clear();
      break;
    }
  }
  if (Folder.empty()) {
    std::fprintf(stderr, "usage: fbw-makegame FOLDER [--title TEXT] [--program PATH] [--empty]\n");
    return 2;
  }
  if (!ProgramGiven) {
    std::error_code E;
    const fs::path Self = fs::canonical("/proc/self/exe", E);
    const fs::path Beside = Self.parent_path().parent_path() / "programs" / "FBW_RT";
    if (!E && fs::exists(Beside))
      Options.ProgramPath = Beside.string();
  }
  // The game's writers reach files through the platform: a headless one
  // over a home of its own (nothing is written there).
  fbw::HeadlessConfig Config;
  Config.Home = "/nonexistent-fbw-makegame-home";
  fbw::HeadlessRun Run = fbw::CreateHeadlessPlatform(Config);
  fbw::Platform::Install(Run.Services.get());
  struct TUninstall {
    ~TUninstall() { fbw::Platform::Install(nullptr); }
  } Uninstall;
  try {
    fbw::sample::WriteSampleGame(Folder, Options);
  } catch (const fbw::Exception &E) {
    std::fprintf(stderr, "fbw-makegame: %s\n", E.Message().c_str());
    return 1;
  } catch (const std::exception &E) {
    std::fprintf(stderr, "fbw-makegame: %s\n", E.what());
    return 1;
  }
  return 0;
}
