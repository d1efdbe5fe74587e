// Runs a shell command for the tests that drive the built programs, and
// gathers what it prints on standard output.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace fbw::test {

// The command's exit status (-1 when it could not run or did not exit);
// its standard output is appended to Out when given.
inline int RunShell(const std::string &Command, std::string *Out = nullptr) {
  FILE *P = ::popen(Command.c_str(), "r");
  if (!P)
    return -1;
  char Buf[4096];
  size_t N;
  while ((N = std::fread(Buf, 1, sizeof Buf, P)) > 0)
    if (Out)
      Out->append(Buf, N);
  const int W = ::pclose(P);
  return WIFEXITED(W) ? WEXITSTATUS(W) : -1;
}

} // namespace fbw::test
