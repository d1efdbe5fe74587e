// FBW_RT: the player program, on the real backend (SDL2 window and input,
// the sound device, real time).
#include <cstdio>
#include <cstring>

#include "platform/sdl/SdlPlatform.h"
#include "shell/GameMain.h"

namespace {

// Printed for --help or -h instead of starting the game, since any other
// first word would start it in full screen.
const char Usage[] =
    "Usage: FBW_RT [WORD1 [WORD2 [WORD3 [TROOP BACKDROP CONDITION TERRAIN]]]]\n"
    "\n"
    "Plays the game in the folder of the program file (start it through a link placed in a game folder).\n"
    "\n"
    "  WORD1  TestPlay: test play (no logo; F9 debug screen, F10, Ctrl walks through walls)\n"
    "         BattleTest: test battle with the database's test party, then the program ends\n"
    "  WORD2  HideTitle: no title picture or title music\n"
    "  WORD3  Window: play in a window (anything else, or nothing: full screen)\n"
    "  Battle test words: troop id, backdrop kind, battle condition, terrain id (decimal numbers)\n"
    "  Words are compared exactly; use any other word (e.g. x) to leave one out.\n"
    "\n"
    "Keys: arrows move, Enter/Space/Z decide, Escape/X cancel; F4 or Alt+Enter switch window and full\n"
    "screen, F5 the window zoom, F12 returns to the title.\n"
    "\n"
    "Reads, in the game folder: FBW_RT.ini, FBW_RT.vdb, FBW_RT.vmt, Map*.vmu and the asset folders;\n"
    "assets missing there come from the Runtime Package folder (setting RuntimePackagePath, or QPK beside\n"
    "the program file). Settings: $XDG_CONFIG_HOME/Quorvane/FBWKIT.conf (default ~/.config), keys\n"
    "RuntimePackagePath and SoundFont. Saves: Save01.vsd to Save15.vsd in the game folder, or in the\n"
    "documents folder under the game folder's name when the program file cannot be written.\n";

} // namespace

int main(int argc, char **argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(Usage, stdout);
    return 0;
  }
  return fbw::RunSdl(argc, argv, fbw::ProgramEntry);
}
