// fbw-dump FILE: prints a data file of the game as text, one line per field,
// "path.field = value", in a stable order (tables by section id, items by
// id, fields by field id). The file's kind comes from its header string.
// A file that cannot be read ends with its error's message and status 1.
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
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
    std::fprintf(stderr, "usage: fbw-dump FILE\n");
    return 2;
  }
  std::ifstream In(Argv[1], std::ios::binary);
  if (!In) {
    std::fprintf(stderr, "Cannot open file \"%s\".\n", Argv[1]);
    return 1;
  }
  std::vector<uint8_t> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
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
