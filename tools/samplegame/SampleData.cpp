// The sample game's data (see the header).
#include "tools/samplegame/SampleData.h"

#include "data/DataBaseObj.h"
#include "data/VD_ChipSet.h"
#include "data/VD_MapTree.h"
#include "data/VD_Player.h"
#include "data/VD_System.h"
#include "data/VD_Vocabulary.h"
#include "tools/samplegame/SampleArt.h"
#include "tools/samplegame/SampleAudio.h"

namespace fbw::sample {

namespace {

// Fills the database, paints the village and a house interior, and lists the maps in a tree.
// FillSampleDataBase sets its records from small tables, paired with their targets by index or id.
// MakeSampleMaps starts from blank layers and lays tiles over them; a later call replaces what an
// earlier one put in the same cell, so the order of the painting calls is part of the picture.
// FillSampleMapTree comes after that, since it needs the finished list of maps. Music and sounds
// are stored as bare names, which must match the files written to the game folder.
void SetMusic(TVekMusic &M, const char *Name) {
  M.Clear();
  M.FileName = Name;
}

// Cleared first, so nothing set earlier in the slot outlives the new name.
void SetSound(TVekSound &S, const std::string &Name) {
  S.Clear();
  S.FileName = Name;
}

void FillTerms(TVekVocabulary &V) {
  using T = TVekVocabulary;
  // Spaces at the ends belong to the texts: "Found " and " gold." leave room for an amount between
  // them.
  const std::pair<int32_t, const char *> Terms[] = {
      {T::tmFirstStrike, "You strike first!"},
      {T::tmEscapeFailed, "Could not escape!"},
      {T::tmVictory, "Victory!"},
      {T::tmDefeat, "The party has fallen..."},
      {T::tmExpGained, " experience gained."},
      {T::tmGoldFoundBefore, "Found "},
      {T::tmGoldFoundAfter, " gold."},
      {T::tmItemFound, " found!"},
      {T::tmLevelUp, " rose to level "},
      {T::tmSkillLearnt, " learnt!"},
      {T::tmBattleStart, " appears!"},
      {T::tmMiss, "Miss!"},
      {T::tmOwned, "Owned"},
      {T::tmEquipped, "Equipped"},
      {T::tmCurrency, "G"},
      {T::tmFight, "Fight"},
      {T::tmAutoBattle, "Auto"},
      {T::tmEscape, "Escape"},
      {T::tmItems, "Items"},
      {T::tmSkills, "Skills"},
      {T::tmEquipment, "Equip"},
      {T::tmSave, "Save"},
      {T::tmEndGame, "Quit"},
      {T::tmNewGame, "New Game"},
      {T::tmContinue, "Continue"},
      {T::tmShutdown, "Shutdown"},
      {T::tmStatus, "Status"},
      {T::tmRow, "Row"},
      {T::tmOrder, "Order"},
      {T::tmWaitOn, "Wait On"},
      {T::tmWaitOff, "Wait Off"},
      {T::tmLevel, "Level"},
      {T::tmHp, "Health"},
      {T::tmSp, "Spirit"},
      {T::tmNormalState, "Normal"},
      {T::tmExp, "Exp"},
      {T::tmLevelShort, "Lv"},
      {T::tmHpShort, "HP"},
      {T::tmSpShort, "SP"},
      {T::tmSkillCost, "Cost"},
      {T::tmAttack, "Attack"},
      {T::tmDefence, "Defence"},
      {T::tmMind, "Mind"},
      {T::tmAgility, "Agility"},
      {T::tmWeapon, "Weapon"},
      {T::tmShield, "Shield"},
      {T::tmArmour, "Armour"},
      {T::tmHelmet, "Helmet"},
      {T::tmAccessory, "Accessory"},
      {T::tmSavePrompt, "Save to which slot?"},
      {T::tmLoadPrompt, "Load which slot?"},
      {T::tmSlot, "File"},
      {T::tmEndGameQuestion, "Return to the title?"},
      {T::tmYes, "Yes"},
      {T::tmNo, "No"},
  };
  for (const auto &[Id, Text] : Terms)
    V.SetTerm(Id, Text);
}

// Tile-set passability by kind index: 0x0F passable from every side,
// 0 blocked, 0x10 drawn above the characters.
void FillChipSet(TVekChipSetItem &C) {
  C.Name = ChipSetName;
  C.FileName = ChipSetName;
  // The table starts fully open and the loops close single entries. Kinds 0 to 5 are the waters,
  // fountain, fire and flowers, terrain follows from 6, and the plain tiles begin at 18, so tile
  // id 5000 + T has its entry at 18 + T.
  C.LowerPassability.fill(0x0F);
  for (int32_t K : {0, 1, 2, 3, 4})
    C.LowerPassability[size_t(K)] = 0; // water, the fountain and the fire
  for (int32_t T : {ltBrickWall, ltBush, ltRock, ltHouseWall, ltWindowWall, ltCliff})
    C.LowerPassability[size_t(18 + T)] = 0;
  C.LowerPassability[size_t(18 + SampleSkyTile)] = 0; // the edge of the world
  // 0x1F joins 0x0F and 0x10: open from every side and drawn above the characters, as a tree top
  // needs. The roof keeps just 0x10, so it covers and blocks.
  C.UpperPassability.fill(0x1F);
  C.UpperPassability[utRoofLeft] = C.UpperPassability[utRoof] = C.UpperPassability[utRoofRight] = 0x10;
  for (int32_t U : {utSign, utChest, utBarrel, utFence, utLamp})
    C.UpperPassability[size_t(U)] = 0;
}

} // namespace

void FillSampleDataBase(TVekDataBase &D, const std::string &Title) {
  // Lives until the function returns, so the helpers called below also run within it.
  TDataBaseScope Scope(D);
  static const char *const Names[4] = {"Alex", "Brianna", "Cedric", "Dana"};
  static const char *const Titles[4] = {"Swordsman", "Archer", "Scholar", "Healer"};
  // Gives the heroes ids 1 to 4, which the loop's FindById relies on. K counts from 0, so hero 1
  // takes figure and face 0.
  D.Heroes->SetCount(4);
  for (int32_t K = 0; K < 4; ++K) {
    TVekPlayerItem *H = D.Heroes->FindById(K + 1);
    H->Name = Names[K];
    H->Title = Titles[K];
    H->SheetName = HeroSheetName;
    H->SheetIndex = K;
    H->FaceName = FaceSetName;
    H->FaceIndex = K;
    H->InitialLevel = 1;
    H->FinalLevel = 50;
  }
  TVekSystem &S = *D.System;
  S.TitlePicture = TitlePictureName;
  S.GameOverPicture = GameOverPictureName;
  S.SystemGraphic = SystemName;
  S.SystemGraphic2 = System2Name;
  S.BoatSheet = S.ShipSheet = S.AirshipSheet = VehicleSheetName;
  S.BoatIndex = 0, S.ShipIndex = 1, S.AirshipIndex = 2;
  // Dana, hero 4, is in the database but not in this starting party.
  S.SetPartyMembers({1, 2, 3});
  // The first tune in the list is the title music. The names spelled out below must occur in the
  // same list, because a .mid file is written for each tune found there.
  const auto &Tunes = SampleTunes();
  SetMusic(S.TitleMusic, Tunes[0].Name);
  SetMusic(S.BattleMusic, "Battle");
  SetMusic(S.BattleEndMusic, "Victory");
  SetMusic(S.InnMusic, "Inn");
  SetMusic(S.BoatMusic, "Sailing");
  SetMusic(S.ShipMusic, "Sailing");
  SetMusic(S.AirshipMusic, "Flight");
  SetMusic(S.GameOverMusic, "GameOver");
  const auto &Sounds = SampleSoundNames();
  // Paired with the sound names by position, so this order must follow SampleSoundNames, which
  // needs at least twelve entries.
  TVekSound *Slots[12] = {&S.CursorSound,      &S.DecisionSound, &S.CancelSound,      &S.BuzzerSound,
                          &S.BattleStartSound, &S.EscapeSound,   &S.EnemyAttackSound, &S.EnemyDamageSound,
                          &S.HeroDamageSound,  &S.EvasionSound,  &S.EnemyDeathSound,  &S.ItemUseSound};
  for (size_t K = 0; K < 12; ++K)
    SetSound(*Slots[K], Sounds[K]);
  TVekTestPlayerItem *Tester = S.TestParty.GetOrCreate(1);
  Tester->HeroId = 1;
  Tester->Level = 5;
  FillTerms(*D.Vocabulary);
  // Id 1 is the tile set that WriteSampleGame gives to its maps.
  FillChipSet(*D.ChipSets->GetOrCreate(1));
  (void)Title;
}

namespace {

// The first tile id of kinds 0 to 5, in the order of FillChipSet's lower table.
constexpr int32_t WaterA = 0, WaterB = 1000, DeepWater = 2000, FountainKind = 3000, FireKind = 3050,
                  FlowersKind = 3100;
constexpr int32_t TerrainBase = 4000; // kind 6 + k at 4000 + 50 k

} // namespace

// Turns an index of the plain lower tiles into a tile id: index 3 gives 5003, whose passability
// sits at 18 + 3 = 21.
int32_t Lower(int32_t T) {
  return 5000 + T;
}
// The upper tiles have no autotile kinds before them, so tile id 10000 + U has its passability at
// U itself.
int32_t Upper(int32_t U) {
  return 10000 + U;
}

// Sets the pen once, then paints row by row. The pen keeps this kind after the return, so code
// that calls PaintAutotile directly must set its own first. A width or height of 0 paints nothing.
void Paint(TVekMapLayer &L, int32_t X, int32_t Y, int32_t W, int32_t H, int32_t Kind) {
  L.PenTile = Kind;
  for (int32_t J = Y; J < Y + H; ++J)
    for (int32_t I = X; I < X + W; ++I)
      L.PaintAutotile(I, J);
}

// Stores the same id in each cell without touching the pen. This suits tiles that have no shores
// or edges to fit.
void Plain(TVekMapLayer &L, int32_t X, int32_t Y, int32_t W, int32_t H, int32_t Id) {
  for (int32_t J = Y; J < Y + H; ++J)
    for (int32_t I = X; I < X + W; ++I)
      L.SetTile(I, J, Id);
}

// The returned map owns both layers through unique_ptr, so it can be moved but not copied.
TSampleMap MakeBlankMap(int32_t Id, const std::string &Name, int32_t W, int32_t H, int32_t LowerTile) {
  TSampleMap M;
  M.Id = Id;
  M.Name = Name;
  M.Width = W, M.Height = H;
  M.Lower = std::make_unique<TVekMapLayer>(TTileId(LowerTile), nullptr);
  M.Upper = std::make_unique<TVekMapLayer>(TTileId(Upper(utNone)), nullptr);
  // The layers get their size before Fill, so that the fill covers the full W x H cells.
  M.Lower->Resize(W, H);
  M.Upper->Resize(W, H);
  M.Lower->Fill();
  M.Upper->Fill();
  return M;
}

// Takes four rows: two of roof on the upper layer, then two of wall on the lower. With X 3, Y 4
// and W 5 the roof fills rows 4 and 5, and the walls rows 6 and 7.
void House(TSampleMap &M, int32_t X, int32_t Y, int32_t W) {
  Plain(*M.Upper, X, Y, 1, 2, Upper(utRoofLeft));
  Plain(*M.Upper, X + 1, Y, W - 2, 2, Upper(utRoof));
  Plain(*M.Upper, X + W - 1, Y, 1, 2, Upper(utRoofRight));
  Plain(*M.Lower, X, Y + 2, W, 2, Lower(ltHouseWall));
  // Windows and door replace wall tiles, so they come after it. For X 3 and W 5 the windows fall
  // on columns 4 and 6 and the door on 5; a width below 5 would put the door on a window.
  M.Lower->SetTile(X + 1, Y + 3, Lower(ltWindowWall));
  M.Lower->SetTile(X + W - 2, Y + 3, Lower(ltWindowWall));
  M.Lower->SetTile(X + W / 2, Y + 3, Lower(ltDoor));
}

namespace {

// Takes two cells: the blocking bush at Y and the top in the row above, so Y must be at least 1.
void Tree(TSampleMap &M, int32_t X, int32_t Y) {
  M.Lower->SetTile(X, Y, Lower(ltBush));
  M.Upper->SetTile(X, Y - 1, Upper(utTreeTop));
}

} // namespace

namespace {

// Map 2, inside the first house: a wooden floor within brick walls, with
// a barrel, a chest and a lamp; the door at the bottom.
TSampleMap MakeHouseInside() {
  TSampleMap M = MakeBlankMap(2, "House", 12, 9, Lower(ltWoodFloor));
  Plain(*M.Lower, 0, 0, 12, 2, Lower(ltBrickWall));
  Plain(*M.Lower, 0, 0, 1, 9, Lower(ltBrickWall));
  Plain(*M.Lower, 11, 0, 1, 9, Lower(ltBrickWall));
  Plain(*M.Lower, 0, 8, 12, 1, Lower(ltBrickWall));
  // Replaces one tile of the bottom wall, so it must follow the wall.
  M.Lower->SetTile(6, 8, Lower(ltDoor));
  Plain(*M.Lower, 3, 4, 6, 2, Lower(ltStoneFloor));
  M.Upper->SetTile(2, 2, Upper(utBarrel));
  M.Upper->SetTile(9, 2, Upper(utChest));
  M.Upper->SetTile(5, 2, Upper(utLamp));
  return M;
}

} // namespace

std::vector<TSampleMap> MakeSampleMaps() {
  std::vector<TSampleMap> Maps;
  // The id must equal StartMapId, since the tree, the start positions and the village events look
  // for that map.
  TSampleMap M = MakeBlankMap(1, "Village", 30, 22, Lower(ltGrass));
  // The sea along the bottom with deep water, a lake with a shore, and a
  // bridge over the stream between them.
  Paint(*M.Lower, 0, 16, 30, 2, TerrainBase + 50 * 2);
  // Shallow water fills rows 18 to 21; the next call turns rows 20 and 21 into deep water and
  // leaves a shallow strip along the beach.
  Paint(*M.Lower, 0, 18, 30, 4, WaterA);
  Paint(*M.Lower, 0, 20, 30, 2, DeepWater);
  Paint(*M.Lower, 20, 3, 7, 5, WaterA);
  Paint(*M.Lower, 22, 8, 2, 10, WaterA);
  // Covers x 21 to 24 on row 12, over the stream at x 22 and 23. The road painted next reaches x
  // 21 and takes the westernmost cell.
  Plain(*M.Lower, 21, 12, 4, 1, Lower(ltBridge));
  // Terrain patches: a dirt road, a sandy beach, flowers, snow and lava in a corner.
  Paint(*M.Lower, 3, 12, 19, 2, TerrainBase + 50 * 1);
  Paint(*M.Lower, 8, 5, 2, 7, TerrainBase + 50 * 1);
  Paint(*M.Lower, 1, 1, 4, 3, TerrainBase + 50 * 3);
  Paint(*M.Lower, 26, 12, 3, 3, TerrainBase + 50 * 5);
  Paint(*M.Lower, 12, 1, 5, 2, TerrainBase + 50 * 0);
  Plain(*M.Lower, 13, 8, 3, 1, Lower(ltFlowers));
  Plain(*M.Lower, 2, 8, 3, 2, Lower(ltTallGrass));
  // Animated tiles: a fountain in the square, a camp fire and swaying flowers.
  M.Lower->SetTile(14, 10, FountainKind);
  M.Lower->SetTile(5, 14, FireKind);
  Plain(*M.Lower, 16, 8, 3, 1, FlowersKind);
  // Houses, trees, a fence, a sign, a chest and a lamp.
  House(M, 3, 4, 5);
  House(M, 11, 3, 6);
  for (int32_t X : {1, 19, 27, 28})
    Tree(M, X, 11);
  for (int32_t X : {18, 28})
    Tree(M, X, 5);
  Tree(M, 10, 16);
  Plain(*M.Upper, 2, 15, 5, 1, Upper(utFence));
  M.Upper->SetTile(10, 11, Upper(utSign));
  M.Upper->SetTile(17, 10, Upper(utChest));
  M.Upper->SetTile(12, 10, Upper(utLamp));
  M.Upper->SetTile(6, 10, Upper(utBarrel));
  M.Lower->SetTile(25, 9, Lower(ltRock));
  Plain(*M.Lower, 0, 0, 30, 1, Lower(ltCliff));
  // The second kind of water in the lake, and the sky beyond the edge of the world in the corner.
  Paint(*M.Lower, 20, 3, 3, 2, WaterB);
  // Replaces the right end of the cliff row, so it must come after it.
  Plain(*M.Lower, 24, 0, 6, 3, 5000 + SampleSkyTile);
  M.Panorama = PanoramaName;
  M.PanoramaSpeed = -2;
  // Moved, because the layers cannot be copied; M must not be used afterwards.
  Maps.push_back(std::move(M));
  Maps.push_back(MakeHouseInside());
  return Maps;
}

// Item 0 is the root and carries the game's title. DisplayOrder gets the root first, then the maps
// in list order.
void FillSampleMapTree(TVekMapTree &Tree, const std::string &Title, const std::vector<TSampleMap> &Maps) {
  TVekMapTreeItem *Root = Tree.GetOrCreate(0);
  Root->Name = Title;
  Tree.DisplayOrder.push_back(Root);
  for (const TSampleMap &M : Maps) {
    TVekMapTreeItem *Item = Tree.GetOrCreate(M.Id);
    Item->Name = M.Name;
    Item->Kind = 1;
    // The start map hangs directly under the root and sets its own music and permissions.
    if (M.Id == StartMapId) {
      Item->ParentId = 0;
      Item->MusicMode = 2;
      SetMusic(Item->Music, MapMusicName);
      Item->TeleportPermission = Item->EscapePermission = Item->SavePermission = 1;
    } else {
      // The other maps lie inside the start map and take its music and permissions.
      Item->ParentId = StartMapId;
    }
    Tree.DisplayOrder.push_back(Item);
  }
  Tree.SelectedMapId = StartMapId;
  Tree.StartPositions.Set(0, StartMapId, StartX, StartY);
  Tree.StartPositions.Set(1, StartMapId, 21, 7); // the boat on the lake, beside the shore
}

} // namespace fbw::sample
