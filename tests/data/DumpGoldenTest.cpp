// fbw-dump against committed golden text. FBW_UPDATE_GOLDEN=1 rewrites the
// golden files from the current output.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/data/DataFixtures.h"

using namespace fbw;
namespace fs = std::filesystem;

namespace {

struct TRun {
  int Status;
  std::string Output;
};

// Runs a shell command line, gathering its status and everything it prints.
TRun RunCommand(const std::string& Cmd) {
  FILE* P = popen(Cmd.c_str(), "r");
  TRun R{-1, ""};
  if (!P) return R;
  char Buf[4096];
  size_t N;
  while ((N = fread(Buf, 1, sizeof Buf, P)) > 0) R.Output.append(Buf, N);
  int S = pclose(P);
  R.Status = WIFEXITED(S) ? WEXITSTATUS(S) : -1;
  return R;
}

TRun RunDump(const fs::path& File) {
  return RunCommand(std::string("'") + FBW_BINARY_DIR + "/tools/fbw-dump' '" + File.string() + "' 2>&1");
}

// The folder of this run's fixture files, removed when the tests end.
const fs::path& TempDir() {
  struct TDir {
    fs::path Path = fs::temp_directory_path() / ("fbw-dump-test-" + std::to_string(getpid()));
    TDir() { fs::create_directories(Path); }
    ~TDir() {
      std::error_code E;
      fs::remove_all(Path, E);
    }
  };
  static const TDir Dir;
  return Dir.Path;
}

fs::path WriteTemp(const std::string& Name, const std::vector<uint8_t>& Bytes) {
  const fs::path& Dir = TempDir();
  fs::path P = Dir / Name;
  std::ofstream(P, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()),
                                           static_cast<std::streamsize>(Bytes.size()));
  return P;
}

void ExpectGolden(const std::string& GoldenName, const std::vector<uint8_t>& File) {
  TRun R = RunDump(WriteTemp(GoldenName + ".bin", File));
  ASSERT_EQ(R.Status, 0) << R.Output;
  fs::path Golden = fs::path(FBW_SOURCE_DIR) / "tests/data/golden" / (GoldenName + ".txt");
  if (std::getenv("FBW_UPDATE_GOLDEN")) std::ofstream(Golden, std::ios::binary) << R.Output;
  std::ifstream In(Golden, std::ios::binary);
  ASSERT_TRUE(In) << "missing " << Golden;
  std::stringstream Want;
  Want << In.rdbuf();
  EXPECT_EQ(R.Output, Want.str());
}

} // namespace

TEST(FbwDump, SmallDataBaseMatchesGolden) {
  TVekDataBase D;
  fixtures::FillSmallDataBase(D);
  ExpectGolden("database-small", fixtures::SaveDataBase(D));
}

TEST(FbwDump, HeaderOnlyDataBaseShowsTheResetTables) {
  ExpectGolden("database-header-only", {11, 'V', 'e', 'k', 'D', 'a', 't', 'a', 'B', 'a', 's', 'e'});
}

TEST(FbwDump, BadFilesExitWithTheirMessage) {
  TVekDataBase D;
  fixtures::FillSmallDataBase(D);
  std::vector<uint8_t> Cut = fixtures::SaveDataBase(D);
  Cut.resize(Cut.size() - 3);
  TRun R = RunDump(WriteTemp("cut.vdb", Cut));
  EXPECT_EQ(R.Status, 1);
  EXPECT_EQ(R.Output, "Stream read error\n");
  R = RunDump(WriteTemp("empty.vdb", {}));
  EXPECT_EQ(R.Status, 1);
  EXPECT_EQ(R.Output, "Stream read error\n");
  R = RunDump(WriteTemp("other.vdb", {3, 'a', 'b', 'c'}));
  EXPECT_EQ(R.Status, 1);
  EXPECT_NE(R.Output.find("not a data file"), std::string::npos);
  R = RunDump(fs::temp_directory_path() / "fbw-no-such-file");
  EXPECT_EQ(R.Status, 1);
}

namespace {

// Runs a shell command line that feeds fbw-dump (named $DUMP in it).
TRun RunDumpPipe(const std::string& Line) {
  return RunCommand(std::string("DUMP='") + FBW_BINARY_DIR + "/tools/fbw-dump'; " + Line + " 2>&1");
}

} // namespace

// A pipe or a named pipe delivers the file in pieces, with the writer
// pausing between them; the dump reads on to the end and prints what the
// file itself gives.
TEST(FbwDump, PipesAreReadToTheirEnd) {
  TVekDataBase D;
  fixtures::FillSmallDataBase(D);
  const std::string File = WriteTemp("piped.vdb", fixtures::SaveDataBase(D)).string();
  const TRun Direct = RunDump(File);
  ASSERT_EQ(Direct.Status, 0) << Direct.Output;
  const std::string Pieces = "{ head -c 5 '" + File + "'; sleep 0.2; head -c 300 '" + File +
                             "' | tail -c +6; sleep 0.2; tail -c +301 '" + File + "'; }";
  const std::string Fifo = (TempDir() / "fifo").string();
  struct Case {
    const char* What;
    std::string Line;
  } Cases[] = {
      {"cat into standard input", "cat '" + File + "' | \"$DUMP\" -"},
      {"pieces into standard input", Pieces + " | \"$DUMP\" -"},
      {"redirected standard input", "\"$DUMP\" - < '" + File + "'"},
      {"pieces into a named pipe",
       "rm -f '" + Fifo + "'; mkfifo '" + Fifo + "' && { " + Pieces + " > '" + Fifo + "' & \"$DUMP\" '" + Fifo +
           "'; S=$?; wait; rm -f '" + Fifo + "'; exit $S; }"},
  };
  for (const Case& C : Cases) {
    const TRun R = RunDumpPipe(C.Line);
    EXPECT_EQ(R.Status, 0) << C.What << ": " << R.Output;
    EXPECT_EQ(R.Output, Direct.Output) << C.What;
  }
  // An empty pipe holds no header; a folder cannot be read.
  TRun R = RunDumpPipe(": | \"$DUMP\" -");
  EXPECT_EQ(R.Status, 1);
  EXPECT_EQ(R.Output, "Stream read error\n");
  R = RunDump(TempDir());
  EXPECT_EQ(R.Status, 1);
  EXPECT_NE(R.Output.find("Cannot read file"), std::string::npos) << R.Output;
}
