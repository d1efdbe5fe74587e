// fbw-headless: the program on the headless backend (virtual time,
// scripted input, captured output), for tests and outside checks.
#include <string>

#include "media/Exceptions.h"
#include "platform/headless/Harness.h"
#include "shell/GameMain.h"
#include "world/SaveData.h"

namespace {

// --save-state: the runtime state as a save to a slot would write it now.
bool WriteState(const std::string &File) {
  if (!fbw::VekgSaveData)
    return false;
  try {
    fbw::VekgSaveData->SaveToFile(File);
    return true;
  } catch (const fbw::Exception &) {
    return false;
  }
}

} // namespace

int main(int argc, char **argv) {
  return fbw::RunHeadless(argc, argv, fbw::ProgramEntry, WriteState);
}
