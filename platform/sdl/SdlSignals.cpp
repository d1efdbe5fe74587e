// The handler only counts the signal and wakes the watcher thread, which may
// then do what a handler may not: find the process that shows the message
// box (SDL shows it in a child of ours) and end it.
#include "platform/sdl/SdlSignals.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace fbw {

namespace {

std::atomic<uint32_t> Signals{0};
std::atomic<bool> BoxIsOpen{false};
int WakeRead = -1, WakeWrite = -1;

void OnSignal(int) {
  const int Saved = errno;
  Signals.fetch_add(1);
  const char Byte = 's';
  [[maybe_unused]] ssize_t N = ::write(WakeWrite, &Byte, 1);
  errno = Saved;
}

// Ends every child process of ours: the only ones are message boxes.
void EndChildren() {
  const pid_t Self = ::getpid();
  DIR *D = ::opendir("/proc");
  if (!D)
    return;
  while (dirent *E = ::readdir(D)) {
    char *End = nullptr;
    const long Pid = std::strtol(E->d_name, &End, 10);
    if (Pid <= 0 || *End != '\0')
      continue;
    char Path[64], Stat[512];
    std::snprintf(Path, sizeof Path, "/proc/%ld/stat", Pid);
    const int Fd = ::open(Path, O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
      continue;
    const ssize_t N = ::read(Fd, Stat, sizeof Stat - 1);
    ::close(Fd);
    if (N <= 0)
      continue;
    Stat[N] = '\0';
    // pid (comm) state ppid ...: the name may hold spaces and brackets.
    const char *Close = std::strrchr(Stat, ')');
    long Parent = 0;
    if (Close && std::sscanf(Close + 1, " %*c %ld", &Parent) == 1 && Parent == Self)
      ::kill(static_cast<pid_t>(Pid), SIGKILL); // it shares our handlers: only SIGKILL ends it
  }
  ::closedir(D);
}

void Watch() {
  for (;;) {
    char Byte = 0;
    const ssize_t N = ::read(WakeRead, &Byte, 1);
    if (N < 0 && errno == EINTR)
      continue;
    if (N <= 0 || Byte == 'q')
      return;
    // The box may be between its opening and its process starting: keep
    // trying while it is open.
    while (BoxIsOpen.load()) {
      EndChildren();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
}

std::thread Watcher;

} // namespace

SdlSignals::SdlSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  int Fds[2];
  if (::pipe2(Fds, O_CLOEXEC) != 0)
    return;
  WakeRead = Fds[0];
  WakeWrite = Fds[1];
  Watcher = std::thread(Watch);
  struct sigaction A;
  std::memset(&A, 0, sizeof A);
  A.sa_handler = OnSignal;
  sigemptyset(&A.sa_mask);
  A.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &A, nullptr);
  ::sigaction(SIGTERM, &A, nullptr);
}

SdlSignals::~SdlSignals() {
  if (WakeWrite < 0)
    return;
  struct sigaction A;
  std::memset(&A, 0, sizeof A);
  A.sa_handler = SIG_DFL;
  sigemptyset(&A.sa_mask);
  ::sigaction(SIGINT, &A, nullptr);
  ::sigaction(SIGTERM, &A, nullptr);
  const char Byte = 'q';
  [[maybe_unused]] ssize_t N = ::write(WakeWrite, &Byte, 1);
  if (Watcher.joinable())
    Watcher.join();
  ::close(WakeRead);
  ::close(WakeWrite);
  WakeRead = WakeWrite = -1;
}

uint32_t SdlSignals::Count() {
  return Signals.load();
}

void SdlSignals::BoxOpened() {
  BoxIsOpen.store(true);
}

void SdlSignals::BoxClosed() {
  BoxIsOpen.store(false);
}

} // namespace fbw
