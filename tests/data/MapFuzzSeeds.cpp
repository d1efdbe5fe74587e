// The fuzz targets' seed files for the map tree and map files, written by
// our own writers. FBW_UPDATE_CORPUS=1 writes them into the corpus folders;
// otherwise the test checks that each committed seed still reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"

namespace fbw {
namespace {

// Each kind adds to the one before: 0 has only the root, 1 adds a map, an area and start
// positions, and 2 adds two maps that are each other's parent.
std::vector<uint8_t> TreeSeed(int Kind) {
  TVekMapTree Tree;
  Tree.GetOrCreate(0)->Name = "Project";
  if (Kind >= 1) {
    TVekMapTreeItem* A = Tree.GetOrCreate(1);
    A->MusicMode = 2;
    A->SavePermission = 1;
    A->Encounters.GetOrCreate(1)->MonsterGroupId = 2;
    TVekMapTreeItem* B = Tree.GetOrCreate(2);
    B->ParentId = 1;
    B->Kind = 2;
    B->AreaRect = {1, 1, 4, 4};
    Tree.DisplayOrder = {Tree.GetById(0), A, B};
    Tree.StartPositions.Set(0, 1, 2, 3);
    Tree.StartPositions.Set(3, 2, 1, 1);
  }
  if (Kind >= 2) {
    Tree.GetOrCreate(3)->ParentId = 4;
    Tree.GetOrCreate(4)->ParentId = 3; // a cycle
  }
  TMemoryStream S;
  Tree.SaveTree(S);
  return S.Bytes();
}

std::vector<uint8_t> MapSeed(int Kind) {
  TVekMap Map;
  // The sizes are 20 by 15, 9 by 7 and 1 by 2.
  const int32_t W = Kind == 0 ? 20 : (Kind == 1 ? 9 : 1), H = Kind == 0 ? 15 : (Kind == 1 ? 7 : 2);
  Map.Width = W;
  Map.Height = H;
  Map.LowerLayer->Resize(W, H);
  Map.UpperLayer->Resize(W, H);
  const int32_t Ids[] = {0, 1046, 2750, 3050, 4000, 4046, 4550, 5000, 5143, 10000, 10143, 5144, 20000};
  int N = 0;
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      // Lower tiles cycle through the 13 ids, so the two cells of kind 2 get just 0 and 1046. N
      // has already moved on when the upper layer uses it: that layer starts at 10001 and wraps
      // within 10000 to 10143.
      Map.LowerLayer->SetTile(X, Y, Ids[N++ % 13]);
      Map.UpperLayer->SetTile(X, Y, 10000 + N % 144);
    }
  Map.ScrollType = static_cast<uint8_t>(Kind);
  Map.UseGenerator = Kind != 0;
  Map.GeneratorMode = Kind;
  Map.GeneratorTallWalls = Kind != 1;
  Map.GeneratorPassageWidth = Kind == 2;
  // The first six entries run from 4000 to 4250 in steps of 50, the other twelve from 10006 to
  // 10017.
  for (size_t I = 0; I < 18; ++I) Map.GeneratorTiles[I] = static_cast<uint16_t>(I < 6 ? 4000 + 50 * I : 10000 + I);
  TVekEventItem* E = Map.Events.GetOrCreate(1);
  // The last column, which is column 0 in the map of width 1.
  E->X = W - 1;
  E->Y = 0;
  E->Pages.GetById(1)->SheetName = "Hero";
  TMemoryStream S;
  Map.SaveUnit(S);
  return S.Bytes();
}

TEST(MapFuzzSeeds, CommittedSeedsRead) {
  const std::string Root = std::string(FBW_SOURCE_DIR) + "/tests/fuzz/corpus/";
  // Only the variable's presence counts, so even FBW_UPDATE_CORPUS=0 rewrites the seeds.
  const bool Update = std::getenv("FBW_UPDATE_CORPUS") != nullptr;
  for (int Kind = 0; Kind < 3; ++Kind) {
    const std::string TreePath = Root + "MapTree/seed" + std::to_string(Kind) + ".vmt";
    const std::string MapPath = Root + "MapUnit/seed" + std::to_string(Kind) + ".vmu";
    if (Update) {
      const auto T = TreeSeed(Kind), M = MapSeed(Kind);
      std::ofstream(TreePath, std::ios::binary).write(reinterpret_cast<const char*>(T.data()), T.size());
      std::ofstream(MapPath, std::ios::binary).write(reinterpret_cast<const char*>(M.data()), M.size());
    }
    // Runs after an update too, so freshly written seeds are read back from disk in the same run.
    std::ifstream TIn(TreePath, std::ios::binary), MIn(MapPath, std::ios::binary);
    ASSERT_TRUE(TIn && MIn) << Kind;
    TMemoryStream T(std::vector<uint8_t>(std::istreambuf_iterator<char>(TIn), {}));
    TMemoryStream M(std::vector<uint8_t>(std::istreambuf_iterator<char>(MIn), {}));
    TVekMapTree Tree;
    // Checks only that loading raises nothing, and this includes the parent cycle of kind 2.
    EXPECT_NO_THROW(Tree.LoadTree(T)) << Kind;
    TVekMap Map;
    EXPECT_NO_THROW(Map.LoadUnit(M)) << Kind;
  }
}

} // namespace
} // namespace fbw
