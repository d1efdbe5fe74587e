// The command line of fbw-headless: runs the program's entry on the
// headless backend with a virtual clock, scripted input, per-frame digests
// and captures. Exit status: the program's own (0 normal end, 1 ended
// through its error box), or 2 when the harness itself failed.
#pragma once
#include <functional>

namespace fbw {

int RunHeadless(int Argc, char **Argv, const std::function<int()> &Entry);

} // namespace fbw
