// FBW_RT: the player program, on the real backend (SDL2 window and input,
// the sound device, real time).
#include "platform/sdl/SdlPlatform.h"
#include "shell/GameMain.h"

int main(int argc, char **argv) {
  return fbw::RunSdl(argc, argv, fbw::ProgramEntry);
}
