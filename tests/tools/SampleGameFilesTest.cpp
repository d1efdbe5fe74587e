// fbw-makegame's sample game folder read back with the game's own readers:
// every asset the database and the map tree name exists and loads (8-bit
// pictures of the sizes their users expect, MIDI songs with their loop
// marks and wave sounds are checked in SampleGameAudioTest), the tile set has its water, animated and terrain
// autotiles, the start map's start cell can be walked on, and two runs
// write the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/GR_ChipSet.h"
#include "data/VD_ChipSet.h"
#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"
#include "data/VD_Player.h"
#include "data/VD_System.h"
#include "data/VD_Vocabulary.h"
#include "media/BmpImage.h"
#include "media/NimbraSheet.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw::test {
namespace {

namespace fs = std::filesystem;

// Each test starts with its own run of the generator, so the folder is filled before a body loads
// the database, the map tree or a picture from it.
class SampleGameFiles : public HeadlessPlatformTest {
protected:
  // An ASSERT in SetUp makes googletest skip the test body, so no test reads a folder that a
  // failed run left behind.
  void SetUp() override { ASSERT_EQ(Make(Env.GameDir()), 0); }
  // Gives back the raw status of std::system, which is 0 when the shell found the tool and the
  // tool exited with 0. Both output streams are discarded, so a failure here shows just that
  // number; run the tool by hand to see its message.
  static int Make(const std::string &Folder) {
    return std::system(
        (std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame " + Folder + " >/dev/null 2>&1").c_str());
  }
};

TEST_F(SampleGameFiles, TheIniNamesTheGameAndTheLinkPlaysIt) {
  const std::string Ini = Env.ReadFile(Env.GameDir() + "FBW_RT.ini");
  EXPECT_NE(Ini.find("[FBW_RT]"), std::string::npos);
  EXPECT_NE(Ini.find("GameTitle=Sample Quest"), std::string::npos);
  EXPECT_NE(Ini.find("FullPackageFlag=1"), std::string::npos);
  // is_symlink looks at the link itself, so a plain copy of the program fails. canonical resolves
  // both sides, so the comparison holds even if the build folder is itself reached through a link.
  const fs::path Link = Env.GameDir() + "FBW_RT";
  ASSERT_TRUE(fs::is_symlink(Link));
  EXPECT_EQ(fs::canonical(Link), fs::canonical(std::string(FBW_BINARY_DIR) + "/programs/FBW_RT"));
  // access follows the link, so this asks whether the program behind it can be executed.
  EXPECT_EQ(::access(Link.c_str(), X_OK), 0);
  // No usage error without a folder.
  EXPECT_NE(std::system((std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame >/dev/null 2>&1").c_str()), 0);
}

// The names come from the loaded database and the sizes are fixed here: renaming a sample picture
// needs no change to this test, resizing one does. Heroes 1 and 4 and tile set 1 must be in the
// database, because the table reads their names directly.
TEST_F(SampleGameFiles, EveryPictureTheGameNamesLoadsAt8BitsAndItsSize) {
  TVekDataBase D;
  D.Load();
  struct {
    std::string Name, Folder;
    int32_t Width, Height;
  } Cases[] = {
      {D.System->SystemGraphic, "System", 160, 80},
      {D.System->SystemGraphic2, "System2", 80, 96},
      {D.System->TitlePicture, "Title", 320, 240},
      {D.System->GameOverPicture, "GameOver", 320, 240},
      {D.System->BoatSheet, "CharSet", 288, 256},
      {D.System->AirshipSheet, "CharSet", 288, 256},
      {D.Heroes->FindById(1)->SheetName, "CharSet", 288, 256},
      {D.Heroes->FindById(4)->FaceName, "FaceSet", 192, 192},
      {D.ChipSets->FindById(1)->FileName, "ChipSet", 480, 256},
  };
  for (const auto &C : Cases) {
    // The name and the path are ASSERTs because the load below needs a real file. Checking the
    // name first tells an unset database field from a file that is not in the folder.
    ASSERT_FALSE(C.Name.empty()) << C.Folder;
    const std::string Path = FindAsset(C.Name, C.Folder, ImageExtensions);
    ASSERT_FALSE(Path.empty()) << C.Folder << "/" << C.Name;
    TBitmap B;
    LoadImageFile(B, Path);
    EXPECT_EQ(B.BitsPerPixel(), 8) << Path;
    EXPECT_EQ(B.Width(), C.Width) << Path;
    EXPECT_EQ(B.Height(), C.Height) << Path;
  }
  // Both picture formats are in use.
  EXPECT_TRUE(Env.Exists(Env.GameDir() + "Title/Title.png"));
  EXPECT_TRUE(Env.Exists(Env.GameDir() + "GameOver/GameOver.xyz"));
}

TEST_F(SampleGameFiles, EveryMusicAndSoundTheGameNamesExists) {
  TVekDataBase D;
  D.Load();
  TVekMapTree Tree;
  Tree.Load();
  const TVekSystem &S = *D.System;
  // The pointers lead into D and Tree, which must stay alive until the loop ends. The list is
  // written by hand, so a music field added to the system is checked here once it is listed.
  const TVekMusic *Musics[] = {&S.TitleMusic,   &S.BattleMusic,   &S.BattleEndMusic,
                               &S.InnMusic,     &S.BoatMusic,     &S.ShipMusic,
                               &S.AirshipMusic, &S.GameOverMusic, &Tree.GetById(1)->Music};
  // These are EXPECTs, so one run reports all the missing songs instead of stopping at the first.
  for (const TVekMusic *M : Musics) {
    EXPECT_NE(M->FileName, "");
    EXPECT_NE(FindAsset(M->FileName, "Music", MusicExtensions), "") << M->FileName;
  }
  const TVekSound *Sounds[] = {&S.CursorSound,      &S.DecisionSound,    &S.CancelSound,
                               &S.BuzzerSound,      &S.BattleStartSound, &S.EscapeSound,
                               &S.EnemyAttackSound, &S.EnemyDamageSound, &S.HeroDamageSound,
                               &S.EvasionSound,     &S.EnemyDeathSound,  &S.ItemUseSound};
  for (const TVekSound *Sound : Sounds) {
    EXPECT_NE(Sound->FileName, "");
    EXPECT_NE(FindAsset(Sound->FileName, "Sound", SoundExtensions), "") << Sound->FileName;
  }
}

TEST_F(SampleGameFiles, TheDataNameAPartyTheTermsAndAWalkableStart) {
  TVekDataBase D;
  D.Load();
  EXPECT_EQ(D.System->PartyCount, 3);
  // Party places count from 0, while the value found there is a hero id that FindById takes.
  for (int32_t K = 0; K < 3; ++K)
    EXPECT_FALSE(D.Heroes->FindById(D.System->GetPartyMember(K))->Name.empty());
  for (int32_t Term : {TVekVocabulary::tmNewGame, TVekVocabulary::tmContinue, TVekVocabulary::tmShutdown,
                       TVekVocabulary::tmCurrency, TVekVocabulary::tmYes, TVekVocabulary::tmNo})
    EXPECT_FALSE(D.Vocabulary->Term(Term).empty()) << Term;
  TVekMapTree Tree;
  Tree.Load();
  const int32_t MapId = Tree.StartPositions.GetMapId(0);
  // The cell and the tile set below are read from this map, so another map id ends the test here.
  ASSERT_EQ(MapId, 1);
  TVekMap Map;
  Map.LoadById(MapId);
  const int32_t X = Tree.StartPositions.GetX(0), Y = Tree.StartPositions.GetY(0);
  const TVekChipSetItem &Tiles = *D.ChipSets->FindById(Map.ChipSetId);
  // All four low bits must be set and higher bits are masked off: 0x1F passes, 0x0E does not. Both
  // layers are asked, since an upper tile can close a cell whose lower tile is open.
  EXPECT_EQ(Tiles.GetLowerPassability(Map.LowerLayer->GetTile(X, Y)) & 0x0F, 0x0F);
  EXPECT_EQ(Tiles.GetUpperPassability(Map.UpperLayer->GetTile(X, Y)) & 0x0F, 0x0F);
  // The start map shows water, animated tiles, terrain autotiles, plain tiles and upper tiles.
  bool Water = false, Animated = false, Terrain = false, Plain = false, Upper = false;
  // A tile sets at most one of the flags: 3050 sets Animated, 4000 sets Terrain, and 10000 or more
  // sets none of the four.
  for (TTileId T : Map.LowerLayer->Tiles()) {
    Water |= T < 3000;
    Animated |= T >= 3000 && T < 4000;
    Terrain |= T >= 4000 && T < 5000;
    Plain |= T >= 5000 && T < 10000;
  }
  // The comparison is strict, so an upper layer filled with tile 10000 alone does not count.
  for (TTileId T : Map.UpperLayer->Tiles())
    Upper |= T > 10000;
  EXPECT_TRUE(Water && Animated && Terrain && Plain && Upper);
}

TEST_F(SampleGameFiles, TheTileSetHasSolidWaterAnimatedAndTerrainKinds) {
  TVekDataBase D;
  D.Load();
  TVekChipSetGraphic Graphic;
  // The graphic must be given the tile set before it can answer for single tiles.
  Graphic.SetChipSet(*D.ChipSets->FindById(1));
  // Water A, B and deep water; the three animated kinds; the twelve terrain kinds.
  for (int32_t Id : {0, 1000, 2000, 3000, 3050, 3100})
    EXPECT_TRUE(Graphic.IsOpaque(Id)) << Id;
  // Terrain kinds lie 50 ids apart, so K = 11 asks for tile 4550. The first id stands for its
  // whole kind.
  for (int32_t K = 0; K < 12; ++K)
    EXPECT_TRUE(Graphic.IsOpaque(4000 + 50 * K)) << K;
}

TEST_F(SampleGameFiles, TwoRunsWriteTheSameBytes) {
  // SetUp made the first run; this second one goes to another folder, so a path written into a
  // compared file would show up as a difference.
  const std::string Other = Env.Root() + "/again/";
  ASSERT_EQ(Make(Other), 0);
  for (const char *F :
       {"FBW_RT.vdb", "FBW_RT.vmt", "Map0001.vmu", "Map0002.vmu", "System/System.png", "ChipSet/World.png",
        "CharSet/Heroes.png", "Music/Title.mid", "Sound/Decision.wav", "FaceSet/Faces.xyz"}) {
    const std::string A = Env.ReadFile(Env.GameDir() + F);
    // Two empty reads would be equal, so without this check the comparison could pass with no
    // bytes compared.
    EXPECT_FALSE(A.empty()) << F;
    EXPECT_EQ(A, Env.ReadFile(Other + F)) << F;
  }
}

} // namespace
} // namespace fbw::test
