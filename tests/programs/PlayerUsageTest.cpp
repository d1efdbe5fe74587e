// FBW_RT's --help and -h: the usage is printed and the program ends at once,
// without opening a window (any other first word would start full screen).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace fbw {
namespace {

struct Result {
  int Status = -1;
  std::string Out;
};

Result RunPlayer(const std::string &Args) {
  // No display: a window that opened would fail, so the test also shows none is opened.
  std::string Cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none timeout 20 " +
                    std::string(FBW_BINARY_DIR) + "/programs/FBW_RT " + Args + " 2>&1";
  Result R;
  FILE *P = ::popen(Cmd.c_str(), "r");
  if (!P)
    return R;
  char Buf[4096];
  size_t N;
  while ((N = std::fread(Buf, 1, sizeof Buf, P)) > 0)
    R.Out.append(Buf, N);
  const int W = ::pclose(P);
  R.Status = WIFEXITED(W) ? WEXITSTATUS(W) : -1;
  return R;
}

TEST(PlayerUsage, HelpWordsPrintTheUsageAndExit0) {
  for (const char *Word : {"--help", "-h"}) {
    Result R = RunPlayer(Word);
    EXPECT_EQ(R.Status, 0) << Word << "\n" << R.Out;
    EXPECT_EQ(R.Out.rfind("Usage: FBW_RT", 0), 0u) << Word << "\n" << R.Out;
    for (const char *Named : {"TestPlay", "BattleTest", "HideTitle", "Window", "FBW_RT.ini", "RuntimePackagePath"})
      EXPECT_NE(R.Out.find(Named), std::string::npos) << Word << " names " << Named;
  }
}

TEST(PlayerUsage, HelpAsALaterWordIsAnOrdinaryWord) {
  // Only the first word asks for the usage; as word 2 it is just "not HideTitle".
  Result R = RunPlayer("x --help");
  EXPECT_EQ(R.Out.find("Usage: FBW_RT"), std::string::npos) << R.Out;
}

} // namespace
} // namespace fbw
