// The text dump of a save file shows what each section holds.
#include <gtest/gtest.h>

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
  for (const char* Line : {"VekgSaveHeader.LeaderName = \"Alda\"\n", "VekgSystem.FrameCount = 4321\n",
                           "VekgSystem.Switches = [0, 0, 1]\n", "VekgPartyInfo.Gold = 777\n",
                           "VekgParty.MapSaveCount = 8\n", "VekgTeleport.Count = 2\n", "VekgTeleport[12].X = 5\n",
                           "Section114.Length = "})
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

} // namespace
} // namespace fbw::test
