// fbw-headless as outside checks use it: its options, the input file, the
// digest and capture output, message boxes on standard error and the exit
// status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>

#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

struct Result {
  int Status = -1;
  std::string Out, Err;
};

class HarnessTest : public test::HeadlessPlatformTest {
protected:
  void SetUp() override {
    Env.WriteGameFile("FBW_RT.ini", "[FBW_RT]\nFullPackageFlag=1\n");
    Env.WriteEmptyGame();
  }
  Result Run(const std::string &Args, const std::string &Prefix = "") {
    std::string ErrFile = Env.Root() + "/stderr.txt";
    std::string Cmd = Prefix + std::string(FBW_BINARY_DIR) + "/programs/fbw-headless " + Args + " 2>" + ErrFile;
    Result R;
    FILE *P = ::popen(Cmd.c_str(), "r");
    if (!P)
      return R;
    char Buf[4096];
    size_t N;
    while ((N = std::fread(Buf, 1, sizeof Buf, P)) > 0)
      R.Out.append(Buf, N);
    int W = ::pclose(P);
    R.Status = WIFEXITED(W) ? WEXITSTATUS(W) : -1;
    R.Err = Env.ReadFile(ErrFile);
    return R;
  }
  std::string Game() { return "--game " + Env.GameDir() + " --home " + Env.HomeDir(); }
  static int Lines(const std::string &S) { return static_cast<int>(std::count(S.begin(), S.end(), '\n')); }
};

TEST_F(HarnessTest, RunsTheGivenFramesAndEndsNormally) {
  Result R = Run(Game() + " --frames 600");
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_EQ(R.Out, "");
  EXPECT_EQ(R.Err, "");
}

TEST_F(HarnessTest, AHomeThatDoesNotExistIsMade) {
  const std::string Home = Env.Root() + "/new/home";
  Result R = Run("--game " + Env.GameDir() + " --home " + Home + " --frames 5");
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_TRUE(Env.Exists(Home));
  // A home that cannot be made (a file stands in its way) is the harness's own failure.
  Env.WriteGameFile("blocker", "x");
  R = Run("--game " + Env.GameDir() + " --home " + Env.GameDir() + "blocker/home --frames 5");
  EXPECT_EQ(R.Status, 2);
}

TEST_F(HarnessTest, ZeroFramesClosesBeforeTheFirstFrame) {
  Result R = Run("--frames 0 --digest " + Game(), "timeout 20 ");
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_EQ(R.Out, "");
  EXPECT_EQ(R.Err, "");
}

TEST_F(HarnessTest, WithoutThePackageOnlyTheBoxIsPrintedAndTheStatusIs0) {
  Env.WriteGameFile("FBW_RT.ini", "[FBW_RT]\nGameTitle=x\n");
  Result R = Run(Game() + " --frames 600 --digest");
  EXPECT_EQ(R.Status, 0);
  EXPECT_EQ(R.Err,
            "MESSAGEBOX Fablewright: The Fablewright Runtime Package is not present or not registered.\n");
  EXPECT_EQ(R.Out, ""); // no frame ever ran
}

TEST_F(HarnessTest, AFailureEndsThroughTheErrorBoxWithStatus1) {
  // A game whose map tree or database cannot be read ends through the error
  // box before any frame runs: a folder without them holds no game.
  struct {
    const char *Remove, *File, *Bytes, *Says;
  } Cases[] = {
      {nullptr, "FBW_RT.vdb", "\x05Other", "shigunichi"},    // a wrong header string
      {nullptr, "FBW_RT.vmt", "\x05Other", "shigunichi"},
      {nullptr, "FBW_RT.vdb", "not a database", "Stream read error"}, // cut short
      {"FBW_RT.vdb", nullptr, nullptr, "FBW_RT.vdb"},
      {"FBW_RT.vmt", nullptr, nullptr, "FBW_RT.vmt"},
  };
  for (const auto &C : Cases) {
    Env.WriteEmptyGame();
    Env.WriteGameFile("FBW_RT.ini", "[FBW_RT]\nFullPackageFlag=1\nGameTitle=Broken Game\n");
    if (C.Remove)
      std::filesystem::remove(Env.GameDir() + C.Remove);
    if (C.File)
      Env.WriteGameFile(C.File, C.Bytes);
    Result R = Run(Game() + " --frames 100 --digest");
    const std::string Label = C.Remove ? std::string("without ") + C.Remove : std::string("bad ") + C.File;
    EXPECT_EQ(R.Status, 1) << Label;
    EXPECT_EQ(R.Err.rfind("MESSAGEBOX Broken Game: ", 0), 0u) << Label << ": " << R.Err;
    EXPECT_NE(R.Err.find(C.Says), std::string::npos) << Label << ": " << R.Err;
    EXPECT_EQ(R.Out, "") << Label;
  }
}

TEST_F(HarnessTest, ANamedPipeInPlaceOfAGameFileEndsThroughTheErrorBox) {
  // Without a writer a named pipe would hold an ordinary open for ever; the
  // game file it stands for cannot be opened, and the game ends with that.
  struct {
    const char *File, *Says;
    int Status;
  } Cases[] = {
      {"FBW_RT.vdb", "Cannot open file", 1},
      {"FBW_RT.vmt", "Cannot open file", 1},
      // A settings file that cannot be read sets nothing: no package flag.
      {"FBW_RT.ini", "Runtime Package is not present", 0},
  };
  for (const auto &C : Cases) {
    Env.WriteEmptyGame();
    Env.WriteGameFile("FBW_RT.ini", "[FBW_RT]\nFullPackageFlag=1\nGameTitle=Piped Game\n");
    const std::string Path = Env.GameDir() + C.File;
    std::filesystem::remove(Path);
    ASSERT_EQ(::mkfifo(Path.c_str(), 0644), 0) << C.File;
    Result R = Run(Game() + " --frames 100", "timeout 20 ");
    EXPECT_EQ(R.Status, C.Status) << C.File << " (124: it hung): " << R.Err;
    EXPECT_NE(R.Err.find(C.Says), std::string::npos) << C.File << ": " << R.Err;
    std::filesystem::remove(Path);
  }
}

TEST_F(HarnessTest, DigestHasOneLineAFrameAndRepeatsExactly) {
  Result A = Run(Game() + " --frames 30 --digest --seed 7");
  Result B = Run(Game() + " --frames 30 --digest --seed 7");
  ASSERT_EQ(A.Status, 0) << A.Err;
  EXPECT_EQ(Lines(A.Out), 30);
  EXPECT_TRUE(std::regex_search(A.Out, std::regex("^frame 1 crc32 [0-9A-F]{8}\n")));
  EXPECT_TRUE(std::regex_search(A.Out, std::regex("\nframe 30 crc32 [0-9A-F]{8}\n$")));
  EXPECT_EQ(A.Out, B.Out);
}

TEST_F(HarnessTest, InputFileCloseEndsTheRunAndBadLinesFailTheHarness) {
  std::string In = Env.Root() + "/input.txt";
  Env.WriteFile(In, "# keys\n2 Enter tap\n3 F5 down\n4 F5 up\n10 close\n");
  Result R = Run(Game() + " --digest --input " + In);
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_EQ(Lines(R.Out), 10);
  Env.WriteFile(In, "2 Enter push\n");
  R = Run(Game() + " --frames 5 --input " + In);
  EXPECT_EQ(R.Status, 2);
  EXPECT_NE(R.Err.find("input line 1"), std::string::npos) << R.Err;
}

TEST_F(HarnessTest, CaptureWritesThePictureOfThatFrame) {
  std::string A = Env.Root() + "/a.png", B = Env.Root() + "/b.png";
  Result R = Run(Game() + " --frames 20 --capture 5:" + A + " --capture 20:" + B);
  EXPECT_EQ(R.Status, 0) << R.Err;
  std::string Png = Env.ReadFile(A);
  ASSERT_GT(Png.size(), 24u);
  EXPECT_EQ(Png.substr(1, 3), "PNG");
  EXPECT_TRUE(Env.Exists(B));
  // A frame the run never reaches is a failure of the harness.
  R = Run(Game() + " --frames 5 --capture 9:" + Env.Root() + "/c.png");
  EXPECT_EQ(R.Status, 2);
}

// The section ids of a save file, in file order; empty when it is not one.
std::vector<int32_t> SaveSections(const std::string &Bytes) {
  std::vector<int32_t> Ids;
  const std::string Header = "VekSaveData";
  if (Bytes.size() < Header.size() + 1 || Bytes[0] != static_cast<char>(Header.size()) ||
      Bytes.compare(1, Header.size(), Header) != 0)
    return Ids;
  size_t At = Header.size() + 1;
  auto Ber = [&](int64_t &Out) {
    Out = 0;
    while (At < Bytes.size()) {
      const uint8_t B = static_cast<uint8_t>(Bytes[At++]);
      Out = (Out << 7) | (B & 0x7F);
      if (!(B & 0x80))
        return true;
    }
    return false;
  };
  int64_t Id, Length;
  while (At < Bytes.size() && Ber(Id) && Ber(Length)) {
    Ids.push_back(static_cast<int32_t>(Id));
    At += static_cast<size_t>(Length);
  }
  return At == Bytes.size() ? Ids : std::vector<int32_t>{};
}

TEST_F(HarnessTest, SaveStateWritesASaveFileAtTheEndOfThatFrameAndTouchesNoSlot) {
  std::string A = Env.Root() + "/a.vsd", B = Env.Root() + "/b.vsd";
  Result R = Run(Game() + " --frames 30 --save-state 10:" + A + " --save-state 30:" + B);
  EXPECT_EQ(R.Status, 0) << R.Err;
  // The header string, then the fifteen sections 100 to 114 in order.
  std::vector<int32_t> Want;
  for (int32_t Id = 100; Id <= 114; ++Id)
    Want.push_back(Id);
  EXPECT_EQ(SaveSections(Env.ReadFile(A)), Want);
  EXPECT_EQ(SaveSections(Env.ReadFile(B)), Want);
  for (const char *Slot : {"Save01.vsd", "Save15.vsd"})
    EXPECT_FALSE(Env.Exists(Env.GameDir() + "/" + Slot)) << Slot;
  // A frame the run never reaches, or a file that cannot be written, fails the harness.
  R = Run(Game() + " --frames 5 --save-state 9:" + Env.Root() + "/c.vsd");
  EXPECT_EQ(R.Status, 2);
  R = Run(Game() + " --frames 5 --save-state 3:/nonexistent/dir/c.vsd");
  EXPECT_EQ(R.Status, 2);
  EXPECT_NE(R.Err.find("/nonexistent/dir/c.vsd"), std::string::npos) << R.Err;
}

TEST_F(HarnessTest, BadCommandLinesFailWithStatus2) {
  struct {
    std::string Args;
  } Cases[] = {{"--frames 5"},
               {Game() + " --frames x"},
               {Game() + " --frames"},
               {Game() + " --seed 4294967296"},
               {Game() + " --capture 5"},
               {Game() + " --save-state 5"},
               {Game() + " --save-state x:f.vsd"},
               {Game() + " --bogus"},
               {Game() + " --input /nonexistent/input.txt"},
               {"--game /nonexistent/folder --frames 1"},
               {Game() + " --audio-out /nonexistent/dir/a.wav --frames 1"}};
  for (const auto &C : Cases) {
    Result R = Run(C.Args);
    EXPECT_EQ(R.Status, 2) << C.Args;
    EXPECT_NE(R.Err.find("usage:"), std::string::npos) << C.Args;
  }
}

TEST_F(HarnessTest, HomeHoldsTheSettingsAndWordsReachTheProgram) {
  Env.WriteGameFile("FBW_RT.ini", "");
  std::filesystem::create_directories(Env.GameDir() + "QPK");
  Result R = Run(Game() + " --frames 3 -- x x Window");
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_NE(Env.ReadFile(Env.HomeDir() + "/.config/Quorvane/FBWKIT.conf").find("RuntimePackagePath="),
            std::string::npos);
}

} // namespace
} // namespace fbw
