// The text dump of a save file shows what each section holds.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "tests/world/WorldFixture.h"
#include "world/SaveDump.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"

namespace fbw::test {
namespace {

using SaveDump = WorldTest;

TEST_F(SaveDump, ShowsTheFieldsOfEverySection) {
  VekgSystem->FrameCount = 4321;
  VekgSystem->SetSwitch(3, 1);
  VekgPartyInfo->GainGold(777);
  VekgTeleport->SetDestination(12, 5, 6, false, 0);
  VekgMap->LoadedMapSaveCounter = 8;
  TMemoryStream File(SaveBytes());
  std::string Out;
  DumpSaveFile(File, Out);
  for (const char *Line :
       {"VekgSaveHeader.LeaderName = \"Alda\"\n", "VekgSystem.FrameCount = 4321\n",
        "VekgSystem.Switches = [0, 0, 1]\n", "VekgPartyInfo.Gold = 777\n", "VekgParty.MapSaveCount = 8\n",
        "VekgTeleport.Count = 2\n", "VekgTeleport[12].X = 5\n", "Section114.Length = "})
    EXPECT_NE(Out.find(Line), std::string::npos) << Line << "\n" << Out.substr(0, 2000);
  // The game in progress keeps its state.
  EXPECT_EQ(VekgPartyInfo->GetGold(), 777);
}

TEST_F(SaveDump, RefusesAFileOfAnotherKind) {
  TMemoryStream File;
  WriteBerString(File, "VekDataBase");
  File.SetPosition(0);
  std::string Out;
  EXPECT_THROW(DumpSaveFile(File, Out), EReadError);
}

// The tool itself, on a save whose system graphic and face files do not
// exist where the dump runs: it shows the file without loading them.
TEST_F(SaveDump, ToolPrintsASaveFile) {
  VekgSystem->SystemGraphicName = "NoSuchSkin";
  VekgSystem->FaceName = "NoSuchFace";
  VekgPartyInfo->GainGold(31);
  std::vector<uint8_t> Bytes = SaveBytes();
  std::string Path = Env.Root() + "/dumped.vsd";
  ScopedHeadlessPlatform::WriteFile(Path, std::string(Bytes.begin(), Bytes.end()));
  std::string Cmd = std::string("'") + FBW_BINARY_DIR + "/tools/fbw-dump' '" + Path + "' 2>&1";
  FILE *P = popen(Cmd.c_str(), "r");
  ASSERT_NE(P, nullptr);
  std::string Out;
  char Buf[4096];
  size_t N;
  while ((N = fread(Buf, 1, sizeof Buf, P)) > 0)
    Out.append(Buf, N);
  int Status = pclose(P);
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0) << Out;
  for (const char *Line :
       {"VekgSystem.SystemGraphicName = \"NoSuchSkin\"\n", "VekgSystem.FaceName = \"NoSuchFace\"\n",
        "VekgPartyInfo.Gold = 31\n", "VekgSaveHeader.LeaderName = \"Alda\"\n"})
    EXPECT_NE(Out.find(Line), std::string::npos) << Line;
}

} // namespace
} // namespace fbw::test
