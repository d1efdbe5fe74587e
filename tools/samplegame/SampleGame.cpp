// The sample game folder (see the header).
#include "tools/samplegame/SampleGame.h"

#include <filesystem>
#include <stdexcept>

#include "data/DataBaseObj.h"
#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"
#include "media/Streams.h"
#include "tools/samplegame/SampleArt.h"
#include "tools/samplegame/SampleBoss.h"
#include "tools/samplegame/SampleAudio.h"
#include "tools/samplegame/SampleBattle.h"
#include "tools/samplegame/SampleBattleCommands.h"
#include "tools/samplegame/SampleBattlers.h"
#include "tools/samplegame/SampleCave.h"
#include "tools/samplegame/SampleData.h"
#include "tools/samplegame/SampleEffects.h"
#include "tools/samplegame/SampleEnding.h"
#include "tools/samplegame/SampleEvents.h"
#include "tools/samplegame/SampleHouse.h"
#include "tools/samplegame/SampleHeroes.h"
#include "tools/samplegame/SampleMenu.h"
#include "tools/samplegame/SampleMonsters.h"
#include "tools/samplegame/SampleMovie.h"
#include "tools/samplegame/SampleSparring.h"
#include "tools/samplegame/SampleShop.h"
#include "tools/samplegame/SampleSteward.h"
#include "tools/samplegame/SampleVoyage.h"

namespace fbw::sample {

namespace {

namespace fs = std::filesystem;

// Builds the whole game folder: settings, pictures, music, sounds, movie, database, map tree, maps
// and a link to the player. The small helpers create the folders they write into. WriteSampleGame
// first completes the database and saves it, then gathers the maps, builds the tree from them and
// writes each map with its events. The steps share one database and one list of maps, so each must
// run before whatever reads its result.
void WriteBytes(const fs::path &Path, const std::vector<uint8_t> &Bytes) {
  fs::create_directories(Path.parent_path());
  TMemoryStream S;
  S.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  S.SaveToFile(Path.string());
}

// The braces build the byte vector from the iterator pair, one byte for each char, with no
// terminator or line end added.
void WriteText(const fs::path &Path, const std::string &Text) {
  WriteBytes(Path, {Text.begin(), Text.end()});
}

// Creates the folder as a side effect, so the returned path can be written to at once.
std::string In(const fs::path &Root, const char *Folder, const std::string &Name) {
  fs::create_directories(Root / Folder);
  return (Root / Folder / Name).string();
}

// The folder's "FBW_RT" link to the player, so starting it plays this game.
void LinkProgram(const fs::path &Root, const TSampleGameOptions &Options) {
  if (Options.ProgramPath.empty())
    return;
  const fs::path Link = Root / "FBW_RT";
  std::error_code Ignored;
  // create_symlink throws when the name is taken, so an older link goes first. A failed removal is
  // not reported here but shows up in the next call.
  fs::remove(Link, Ignored);
  // A relative target would be resolved from the link's folder, not from the current one, hence
  // the absolute path.
  fs::create_symlink(fs::absolute(Options.ProgramPath), Link);
}

} // namespace

void WriteSampleGame(const std::string &Folder, const TSampleGameOptions &Options) {
  const fs::path Root(Folder);
  fs::create_directories(Root);
  WriteText(Root / "FBW_RT.ini", "[FBW_RT]\nGameTitle=" + Options.Title + "\nFullPackageFlag=1\n");
  // An empty game gets default data and the link, but no media and no map files.
  if (Options.Empty) {
    TVekDataBase().SaveToFile((Root / DataBaseFileName).string());
    TVekMapTree().SaveToFile((Root / "FBW_RT.vmt").string());
    LinkProgram(Root, Options);
    return;
  }

  // Pictures: some as PNG, some as XYZ, so the game reads both kinds.
  MakeSystemGraphic().SavePng(In(Root, "System", std::string(SystemName) + ".png"));
  MakeSystem2Graphic().SaveXyz(In(Root, "System2", std::string(System2Name) + ".xyz"));
  MakeChipSet().SavePng(In(Root, "ChipSet", std::string(ChipSetName) + ".png"));
  MakeCharSet(false).SavePng(In(Root, "CharSet", std::string(HeroSheetName) + ".png"));
  MakeCharSet(true).SaveXyz(In(Root, "CharSet", std::string(VehicleSheetName) + ".xyz"));
  MakeFaceSet().SaveXyz(In(Root, "FaceSet", std::string(FaceSetName) + ".xyz"));
  MakeTitlePicture(Options.Title).SavePng(In(Root, "Title", std::string(TitlePictureName) + ".png"));
  MakeGameOverPicture().SaveXyz(In(Root, "GameOver", std::string(GameOverPictureName) + ".xyz"));
  MakePanorama().SavePng(In(Root, "Panorama", std::string(PanoramaName) + ".png"));

  for (const TSampleTune &Tune : SampleTunes())
    WriteBytes(Root / "Music" / (std::string(Tune.Name) + ".mid"), MakeMidi(Tune));
  for (const std::string &Name : SampleSoundNames())
    WriteBytes(Root / "Sound" / (Name + ".wav"), MakeSound(Name));

  // A failure throws here, before the database and maps are written; the files made so far stay in
  // the folder.
  if (std::string Error; !WriteSampleMovie(Root.string(), Error))
    throw std::runtime_error("cannot write the sample movie: " + Error);

  TVekDataBase DataBase;
  // Comes first, since the steps below add to its records. Their order matters too:
  // AddSampleEventData makes its potion only if no item exists yet.
  FillSampleDataBase(DataBase, Options.Title);
  AddSampleEffects(Root, DataBase);
  AddSampleTerrains(DataBase);
  AddSampleHeroes(DataBase);
  AddSampleMonsters(Root, DataBase);
  AddSampleBattleData(Root, DataBase);
  AddSampleBattlers(Root, DataBase);
  AddSampleBattleCommands(DataBase);
  AddSampleEventData(DataBase);
  AddSampleStewardData(DataBase);
  AddSampleShopData(DataBase);
  AddSampleDebugNames(DataBase);
  AddSampleMenu(DataBase);
  AddSampleBossPages(DataBase);
  DataBase.SaveToFile((Root / DataBaseFileName).string());
  std::vector<TSampleMap> Maps = MakeSampleMaps();
  // These steps work on the list before the tree is built, because the tree gets one item for each
  // map found in it.
  AddSampleTravels(Maps);
  AddSampleCaveMap(Maps);
  AddSampleMeadow(Maps);
  TVekMapTree Tree;
  FillSampleMapTree(Tree, Options.Title, Maps);
  AddSampleEncounters(Tree);
  Tree.SaveToFile((Root / "FBW_RT.vmt").string());
  for (const TSampleMap &M : Maps) {
    TVekMap Map(M.Id);
    Map.Name = M.Name;
    Map.ChipSetId = 1;
    Map.Width = M.Width, Map.Height = M.Height;
    Map.LowerLayer->Resize(M.Width, M.Height);
    Map.UpperLayer->Resize(M.Width, M.Height);
    // Takes over the painted tiles whole, so both layers must already have the size of the sample
    // map.
    Map.LowerLayer->Tiles() = M.Lower->Tiles();
    Map.UpperLayer->Tiles() = M.Upper->Tiles();
    if (!M.Panorama.empty()) {
      Map.PanoramaEnabled = true;
      Map.PanoramaName = M.Panorama;
      Map.PanoramaLoopHorizontal = Map.PanoramaLoopVertical = true;
      // A speed of 0 leaves the background still; the village's -2 turns the drift on.
      Map.PanoramaAutoScrollHorizontal = M.PanoramaSpeed != 0;
      Map.PanoramaSpeedHorizontal = M.PanoramaSpeed;
    }
    // The event steps run for each map, and those meant for one place compare its id. The database
    // is passed for the id of the burst animation, so that must have been added by now. Later
    // steps number their events from the current count, so reordering the calls changes event ids.
    AddSampleEffectEvents(M.Id, Map, DataBase);
    AddSampleDoors(Map);
    AddSampleMeadowDoors(Map);
    AddSampleTownsfolk(Map);
    AddSampleSteward(Map);
    AddSampleShop(Map);
    AddSampleSparring(Map);
    AddSampleProjectionist(Map);
    AddSampleBoss(Map);
    AddSampleHouseDoors(Map);
    AddSampleCave(Map);
    AddSampleEnding(Map);
    Map.SaveToFile((Root / MapFileName(M.Id)).string());
  }

  LinkProgram(Root, Options);
}

} // namespace fbw::sample
