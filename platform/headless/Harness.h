// The command line of fbw-headless: runs the program's entry on the
// headless backend with a virtual clock, scripted input, per-frame digests
// and captures. Exit status: the program's own (0 normal end, 1 ended
// through its error box), or 2 when the harness itself failed.
#pragma once
#include <functional>
#include <string>

namespace fbw {

// Writes the program's whole runtime state to a file as a save file would
// hold it; false when there is none to write or the file cannot be written.
using SaveStateWriter = std::function<bool(const std::string &File)>;

// SaveState serves --save-state; without one the option is refused.
int RunHeadless(int Argc, char **Argv, const std::function<int()> &Entry, const SaveStateWriter &SaveState = {});

} // namespace fbw
