// The file layer as game data uses it: backslashes, letter case,
// Shift-JIS names, climbing names, atomic writes, read-only files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Files.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

using test::HeadlessPlatformTest;

Files &F() {
  return *Platform::Current().files;
}

TEST_F(HeadlessPlatformTest, ResolvesBackslashesAndLetterCase) {
  std::string Real = Env.WriteGameFile("CharSet/Hero.png", "x");
  struct {
    std::string Asked;
    bool Found;
  } Cases[] = {
      {"CharSet/Hero.png", true},    {"CharSet\\Hero.png", true}, {"charset/HERO.PNG", true},
      {"CHARSET\\hero.Png", true},   {"CharSet/Hero.bmp", false}, {"CharSet/Hero.png/x", false},
      {"CharSet//./Hero.png", true}, {"Hero.png", false},
  };
  for (const auto &C : Cases) {
    auto R = F().Resolve(Env.GameDir() + C.Asked);
    EXPECT_EQ(R.has_value(), C.Found) << C.Asked;
    if (C.Found && R) {
      EXPECT_EQ(*R, Real) << C.Asked;
    }
  }
  EXPECT_TRUE(F().FileExists(Env.GameDir() + "charset\\hero.png"));
  EXPECT_FALSE(F().FolderExists(Env.GameDir() + "charset\\hero.png"));
  EXPECT_TRUE(F().FolderExists(Env.GameDir() + "CHARSET"));
  EXPECT_FALSE(F().FileExists(Env.GameDir() + "CHARSET"));
}

TEST_F(HeadlessPlatformTest, RefusesPathsThatClimb) {
  Env.WriteGameFile("Music/Theme.mid", "x");
  EXPECT_FALSE(F().FileExists(Env.GameDir() + "Picture/../Music/Theme.mid"));
  EXPECT_FALSE(F().FileExists(Env.GameDir() + "Picture\\..\\Music\\Theme.mid"));
  EXPECT_FALSE(F().ReadAll(Env.GameDir() + "Music/../Music/Theme.mid").has_value());
  EXPECT_FALSE(F().WriteAtomic(Env.GameDir() + "Music/../x.bin", {1}));
  EXPECT_FALSE(F().CreateFolder(Env.GameDir() + "a/../b"));
}

TEST_F(HeadlessPlatformTest, ShiftJisNamesMatchTheirUtf8FileAndKeepTrailBackslashes) {
  // "テスト" in Shift-JIS is 83 65 83 58 83 67; stored on disk in UTF-8.
  std::string Real = Env.WriteGameFile("Picture/\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.png", "x");
  auto R = F().Resolve(Env.GameDir() + "Picture\\\x83\x65\x83\x58\x83\x67.png");
  ASSERT_TRUE(R.has_value());
  EXPECT_EQ(*R, Real);
  // "ソ" is 83 5C: its trail byte is no separator.
  std::string Raw = "\x83\x5C.wav";
  Env.WriteGameFile("Sound/" + Raw, "y"); // a name stored on disk as it came
  EXPECT_TRUE(F().FileExists(Env.GameDir() + "Sound\\" + Raw));
  // Letter case folds around double-byte characters, not inside them.
  EXPECT_TRUE(F().FileExists(Env.GameDir() + "SOUND/\x83\x5C.WAV"));
}

TEST_F(HeadlessPlatformTest, ReadsWholeFilesAndHeads) {
  Env.WriteGameFile("a.bin", std::string("RIFF\0\1\2", 7));
  auto All = F().ReadAll(Env.GameDir() + "A.BIN");
  ASSERT_TRUE(All.has_value());
  EXPECT_EQ(All->size(), 7u);
  auto Head = F().ReadHead(Env.GameDir() + "a.bin", 4);
  ASSERT_TRUE(Head.has_value());
  EXPECT_EQ(std::string(Head->begin(), Head->end()), "RIFF");
  auto Long = F().ReadHead(Env.GameDir() + "a.bin", 100);
  ASSERT_TRUE(Long.has_value());
  EXPECT_EQ(Long->size(), 7u);
  EXPECT_FALSE(F().ReadAll(Env.GameDir() + "missing.bin").has_value());
  EXPECT_FALSE(F().ReadAll(Env.GameDir()).has_value()); // a folder is no file
}

TEST_F(HeadlessPlatformTest, SpecialFilesAreRefusedWithoutWaitingForThem) {
  // A named pipe with no writer blocks an ordinary open for ever.
  const std::string Fifo = Env.GameDir() + "FBW_RT.vdb";
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0644), 0);
  struct {
    const char *Name;
    std::function<bool(const std::string &)> Probe;
  } Cases[] = {
      {"ReadAll", [](const std::string &P) { return !F().ReadAll(P).has_value(); }},
      {"ReadHead", [](const std::string &P) { return !F().ReadHead(P, 4).has_value(); }},
      {"FileExists", [](const std::string &P) { return !F().FileExists(P); }},
  };
  for (const auto &C : Cases) {
    EXPECT_EQ(test::ExitOfChildWithin(5, [&] { return C.Probe(Fifo); }), 0)
        << C.Name << " on a named pipe (-1: it hung)";
    EXPECT_EQ(test::ExitOfChildWithin(5, [&] { return C.Probe("/dev/null"); }), 0) << C.Name << " on a device";
  }
}

TEST_F(HeadlessPlatformTest, WriteAtomicReplacesTheMatchingFileAndLeavesNoTemporary) {
  Env.WriteGameFile("Save01.vsd", "old");
  ASSERT_TRUE(F().WriteAtomic(Env.GameDir() + "SAVE01.VSD", {'n', 'e', 'w'}));
  EXPECT_EQ(Env.ReadFile(Env.GameDir() + "Save01.vsd"), "new");
  EXPECT_FALSE(Env.Exists(Env.GameDir() + "SAVE01.VSD"));
  ASSERT_TRUE(F().WriteAtomic(Env.GameDir() + "Save02.vsd", {}));
  EXPECT_EQ(Env.ReadFile(Env.GameDir() + "Save02.vsd"), "");
  int Count = 0;
  for (const auto &E : std::filesystem::directory_iterator(Env.GameDir())) {
    (void)E;
    ++Count;
  }
  EXPECT_EQ(Count, 2);
  // No folder to write into: refused, nothing made.
  EXPECT_FALSE(F().WriteAtomic(Env.GameDir() + "NoSuch/Save01.vsd", {1}));
  EXPECT_FALSE(Env.Exists(Env.GameDir() + "NoSuch"));
}

TEST_F(HeadlessPlatformTest, WriteAtomicNeverWritesThroughALinkAndClearsLeftOverTemporaries) {
  const std::string Dir = Env.GameDir();
  const std::string Own = ".tmp" + std::to_string(::getpid());
  // A link planted where the temporary file goes: the file it names stays as it was.
  const std::string Victim = Env.Root() + "/victim.txt";
  Env.WriteFile(Victim, "keep me");
  ASSERT_EQ(::symlink(Victim.c_str(), (Dir + "Save01.vsd" + Own).c_str()), 0);
  // Left-overs of crashed writes: of this file they go, of other files or of
  // a process still running (process 1) they stay.
  struct {
    std::string Name;
    bool Stays;
  } Entries[] = {
      {"Save01.vsd.tmp4194305", false}, {"Save01.vsd.tmp4194305-3", false}, {"Save01.vsd" + Own + "-1", false},
      {"Save01.vsd.tmp1", true},        {"Save02.vsd.tmp4194305", true},    {"Save01.vsd.tmpx", true},
      {"Save01.vsd.tmp", true},         {"Save01.vsd.tmp12-", true},
  };
  for (const auto &E : Entries)
    Env.WriteFile(Dir + E.Name, "old");
  ASSERT_TRUE(F().WriteAtomic(Dir + "Save01.vsd", {'n', 'e', 'w'}));
  EXPECT_EQ(Env.ReadFile(Victim), "keep me");
  struct stat St;
  ASSERT_EQ(::lstat((Dir + "Save01.vsd").c_str(), &St), 0);
  EXPECT_TRUE(S_ISREG(St.st_mode)) << "the slot is a file of its own, not the planted link";
  EXPECT_EQ(Env.ReadFile(Dir + "Save01.vsd"), "new");
  EXPECT_NE(::lstat((Dir + "Save01.vsd" + Own).c_str(), &St), 0) << "the planted link is a left-over too";
  for (const auto &E : Entries)
    EXPECT_EQ(Env.Exists(Dir + E.Name), E.Stays) << E.Name;
}

TEST_F(HeadlessPlatformTest, CreateFolderMakesMissingLevelsAndReusesExistingCase) {
  ASSERT_TRUE(F().CreateFolder(Env.HomeDir() + "/Documents/MyGame/Sub"));
  EXPECT_TRUE(Env.Exists(Env.HomeDir() + "/Documents/MyGame/Sub"));
  ASSERT_TRUE(F().CreateFolder(Env.HomeDir() + "/DOCUMENTS/mygame"));
  EXPECT_FALSE(Env.Exists(Env.HomeDir() + "/DOCUMENTS"));
  Env.WriteGameFile("file", "x");
  EXPECT_FALSE(F().CreateFolder(Env.GameDir() + "file"));
}

TEST_F(HeadlessPlatformTest, ReadOnlyForRootIsNoWriteBitAndForOthersNoWriteAccess) {
  std::string P = Env.WriteGameFile("FBW_RT", "exe");
  const bool Root = ::geteuid() == 0;
  struct {
    mode_t Mode;
    bool ForRoot, ForOwner;
  } Cases[] = {{0755, false, false}, {0555, true, true}, {0444, true, true},
               {0575, false, true},  {0557, false, true}, {0200, false, false}};
  for (const auto &C : Cases) {
    ASSERT_EQ(::chmod(P.c_str(), C.Mode), 0);
    EXPECT_EQ(F().IsReadOnly(P), Root ? C.ForRoot : C.ForOwner) << std::oct << C.Mode;
  }
  EXPECT_FALSE(F().IsReadOnly(Env.GameDir() + "missing"));
}

// A game installed for all users: the program file belongs to root with
// mode 0755, and a player who is not root cannot write it.
TEST_F(HeadlessPlatformTest, ProgramFileOfAnotherOwnerIsReadOnlyForAPlayer) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to act as another user";
  std::string P = Env.WriteGameFile("FBW_RT", "exe");
  ASSERT_EQ(::chmod(P.c_str(), 0755), 0);
  ASSERT_EQ(::chown(P.c_str(), 0, 0), 0);
  // The temporary folder is private; the player must be able to reach the file.
  const std::string Root = Env.GameDir().substr(0, Env.GameDir().size() - std::string("/game/").size());
  ASSERT_EQ(::chmod(Root.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(Env.GameDir().c_str(), 0755), 0);
  EXPECT_FALSE(F().IsReadOnly(P)) << "root may write it";
  const pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
      ::_exit(3);
    ::_exit(F().IsReadOnly(P) ? 0 : 1);
  }
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0) << "1: counted as writable, 3: could not become another user";
}

} // namespace
} // namespace fbw
