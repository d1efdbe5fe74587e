// Runs the program's entry on the real backend: SDL2 window and input,
// real time, the sound device, the POSIX services over the user's home.
#pragma once
#include <functional>

namespace fbw {

int RunSdl(int Argc, char **Argv, const std::function<int()> &Entry);

} // namespace fbw
