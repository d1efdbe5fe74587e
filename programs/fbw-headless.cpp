// fbw-headless: the program on the headless backend (virtual time,
// scripted input, captured output), for tests and outside checks.
#include "platform/headless/Harness.h"
#include "shell/GameMain.h"

int main(int argc, char **argv) {
  return fbw::RunHeadless(argc, argv, fbw::ProgramEntry);
}
