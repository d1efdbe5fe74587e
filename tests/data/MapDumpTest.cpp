// Text dumps of the map tree and of a map file, compared with committed
// golden text, and the dump tool on them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"

namespace fbw {
namespace {

// With FBW_UPDATE_GOLDEN set to any value, the text is written and nothing is compared, so such a
// run proves nothing about the dump. A failed ASSERT leaves only this helper, and the calling test
// goes on.
void CompareGolden(const std::string& Name, const std::string& Text) {
  const std::string Path = std::string(FBW_SOURCE_DIR) + "/tests/data/golden/" + Name;
  if (std::getenv("FBW_UPDATE_GOLDEN")) {
    std::ofstream(Path) << Text;
    return;
  }
  std::ifstream In(Path);
  ASSERT_TRUE(In) << "missing golden " << Path << " (FBW_UPDATE_GOLDEN=1 writes it)";
  std::stringstream Golden;
  Golden << In.rdbuf();
  EXPECT_EQ(Text, Golden.str()) << Name;
}

// Any change to these values changes the dump and needs new golden text. The same holds for
// WriteMap.
void WriteTree(TStream& S) {
  TVekMapTree Tree;
  Tree.GetOrCreate(0)->Name = "Project";
  TVekMapTreeItem* Town = Tree.GetOrCreate(1);
  Town->Name = "Town";
  Town->MusicMode = 2;
  Town->Music.FileName = "Town";
  Town->Encounters.GetOrCreate(1)->MonsterGroupId = 3;
  TVekMapTreeItem* Area = Tree.GetOrCreate(2);
  Area->ParentId = 1;
  Area->Kind = 2;
  Area->AreaRect = {1, 2, 3, 4};
  // Holds pointers to the tree's own records. The order is ids 0, 2, 1, so a dump sorted by id
  // would differ from one in display order.
  Tree.DisplayOrder = {Tree.GetById(0), Area, Town};
  Tree.SelectedMapId = 1;
  Tree.StartPositions.Set(0, 1, 5, 6);
  Tree.SaveTree(S);
}

void WriteMap(TStream& S) {
  TVekMap Map;
  Map.Width = 3;
  Map.Height = 2;
  // Both layers are sized to match Width and Height before tiles are set.
  Map.LowerLayer->Resize(3, 2);
  Map.UpperLayer->Resize(3, 2);
  Map.LowerLayer->SetTile(1, 1, 4046);
  Map.UpperLayer->SetTile(2, 0, 10005);
  Map.ScrollType = 2;
  Map.PanoramaName = "Sky";
  Map.GeneratorTiles[3] = 5003;
  TVekEventItem* E = Map.Events.GetOrCreate(1);
  E->X = 2;
  // Page 1 exists as soon as the event is created, so it needs no adding.
  E->Pages.GetById(1)->SheetName = "Hero";
  Map.SaveUnit(S);
}

TEST(MapDump, TreeAndMapMatchGoldenText) {
  TMemoryStream Tree;
  WriteTree(Tree);
  Tree.SetPosition(0);
  std::string TreeText;
  DumpMapTreeFile(Tree, TreeText);
  CompareGolden("maptree-dump.txt", TreeText);

  TMemoryStream Map;
  WriteMap(Map);
  Map.SetPosition(0);
  std::string MapText;
  DumpMapUnitFile(Map, MapText);
  CompareGolden("map-dump.txt", MapText);
}

// Reads standard output to its end before closing, so the command cannot block on a full pipe.
// Status receives the wait status of pclose, not the plain exit code.
std::string RunCommand(const std::string& Command, int& Status) {
  std::string Out;
  FILE* P = popen(Command.c_str(), "r");
  char Buf[4096];
  size_t N;
  while ((N = fread(Buf, 1, sizeof Buf, P)) > 0) Out.append(Buf, N);
  Status = pclose(P);
  return Out;
}

TEST(MapDump, TheToolPrintsMapFilesAndRefusesBrokenOnes) {
  const std::string Dir = testing::TempDir();
  const std::string Tool = std::string(FBW_BINARY_DIR) + "/tools/fbw-dump";
  TMemoryStream Map;
  WriteMap(Map);
  const std::string Good = Dir + "dump-good.vmu", Bad = Dir + "dump-bad.vmu";
  // The temporary stream is destroyed at the end of the statement, which closes the file before
  // the tool opens it.
  std::ofstream(Good, std::ios::binary).write(reinterpret_cast<const char*>(Map.Bytes().data()),
                                               static_cast<std::streamsize>(Map.Bytes().size()));
  // Dropping the last three bytes leaves a file that starts correctly but breaks off before its
  // end.
  std::ofstream(Bad, std::ios::binary).write(reinterpret_cast<const char*>(Map.Bytes().data()),
                                              static_cast<std::streamsize>(Map.Bytes().size() - 3));
  int Status = 0;
  const std::string Text = RunCommand(Tool + " " + Good, Status);
  EXPECT_EQ(Status, 0);
  Map.SetPosition(0);
  std::string Expect;
  DumpMapUnitFile(Map, Expect);
  EXPECT_EQ(Text, Expect);
  RunCommand(Tool + " " + Bad + " 2>/dev/null", Status);
  // WEXITSTATUS takes the exit code out of the wait status; comparing Status itself with 1 would
  // be wrong.
  EXPECT_EQ(WEXITSTATUS(Status), 1);
}

} // namespace
} // namespace fbw
