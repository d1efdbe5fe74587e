// fbw-dump FILE: prints a data file of the game as text, one line per field,
// "path.field = value", in a stable order (tables by section id, items by
// id, fields by field id). The file's kind comes from its header string.
// FILE "-" is the standard input; a pipe or a named pipe is read to its end.
// A file that cannot be read ends with its error's message and status 1.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/Ber.h"
#include "data/CatalogDump.h"
#include "data/DataBaseObj.h"
#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"
#include "media/Exceptions.h"
#include "platform/headless/HeadlessPlatform.h"
#include "world/SaveData.h"
#include "world/SaveDump.h"

using namespace fbw;

namespace {

void DumpDataBase(TMemoryStream& Stream, std::string& Out) {
  TVekDataBase DataBase;
  DataBase.LoadFromStream(Stream);
  for (const auto& S : DataBase.Sections()) {
    if (S.List) DumpList(*S.List, S.Global, Out);
    if (S.Record) DumpRecord(*S.Record, S.Global, Out);
  }
}

// A save file's sections build the runtime state, which needs a platform:
// a headless one over a home of its own (nothing is written there).
void DumpSaves(TMemoryStream& Stream, std::string& Out) {
  HeadlessConfig Config;
  Config.Home = "/nonexistent-fbw-dump-home";
  HeadlessRun Run = CreateHeadlessPlatform(Config);
  Platform::Install(Run.Services.get());
  try {
    DumpSaveFile(Stream, Out);
  } catch (...) {
    Platform::Install(nullptr);
    throw;
  }
  Platform::Install(nullptr);
}

// Reads the descriptor to its end: a pipe hands its bytes over in pieces as
// the writer makes them, so only a read of 0 bytes ends the input.
bool ReadToEnd(int Fd, std::vector<uint8_t>& Bytes) {
  uint8_t Buffer[65536];
  for (;;) {
    const ssize_t N = ::read(Fd, Buffer, sizeof Buffer);
    if (N == 0) return true;
    if (N < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    Bytes.insert(Bytes.end(), Buffer, Buffer + N);
  }
}

// ---- file kinds: one line per kind, by the header string its file starts with ----
struct TFileKind {
  const char* Header;
  std::function<void(TMemoryStream&, std::string&)> Dump;
};
const TFileKind FileKinds[] = {
    {DataBaseHeader, DumpDataBase},
    {"VekMapTree", DumpMapTreeFile},
    {MapUnitHeader, DumpMapUnitFile},
    {SaveFileHeader, DumpSaves},
};
// ---- end of file kinds ----

} // namespace

int main(int Argc, char** Argv) {
  if (Argc != 2) {
    std::fprintf(stderr, "usage: fbw-dump FILE (- for the standard input)\n");
    return 2;
  }
  const bool FromStdin = std::strcmp(Argv[1], "-") == 0;
  const int Fd = FromStdin ? STDIN_FILENO : ::open(Argv[1], O_RDONLY | O_CLOEXEC);
  if (Fd < 0) {
    std::fprintf(stderr, "Cannot open file \"%s\".\n", Argv[1]);
    return 1;
  }
  std::vector<uint8_t> Bytes;
  const bool Read = ReadToEnd(Fd, Bytes);
  const int ReadError = errno;
  if (!FromStdin) ::close(Fd);
  if (!Read) {
    std::fprintf(stderr, "Cannot read file \"%s\": %s.\n", Argv[1], std::strerror(ReadError));
    return 1;
  }
  try {
    TMemoryStream Stream(std::move(Bytes));
    std::string Header;
    ReadBerString(Stream, Header);
    for (const auto& K : FileKinds) {
      if (Header != K.Header) continue;
      Stream.SetPosition(0);
      std::string Out;
      K.Dump(Stream, Out);
      std::fwrite(Out.data(), 1, Out.size(), stdout);
      return 0;
    }
    std::fprintf(stderr, "%s: not a data file of the game (header %s).\n", Argv[1], DumpQuote(Header).c_str());
    return 1;
  } catch (const Exception& E) {
    std::fprintf(stderr, "%s\n", E.Message().c_str());
    return 1;
  }
}
