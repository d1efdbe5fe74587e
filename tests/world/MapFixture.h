// A small map world for the map and character tests: a headless platform, a
// database with one tile set (every cell open by default), a map object of
// any size in memory, a runtime-state root, and a test map character whose
// own movement is only its forced route. Cells are blocked by painting the
// blocking lower tile; events are added straight into the map's list.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/DataBaseObj.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_MapUnit.h"
#include "data/VD_MoveRoute.h"
#include "media/BmpImage.h"
#include "media/Streams.h"
#include "shell/GameParts.h"
#include "tests/support/HeadlessPlatform.h"
#include "world/SaveData.h"
#include "world/VGD_Character.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_System.h"

namespace fbw::test {

// A map event without pages: it moves only by its forced route.
class TTestCharacter : public TVekgCharacter {
public:
  using TVekgCharacter::TVekgCharacter;
  using TVekgCharacter::Neighbour;
  void UpdateSelfMovement() override {
    if (RouteForced)
      RunMoveRoute(*ForcedRoute, RouteIndex, true);
  }
};

// A scene slot that does nothing: the map's requests for the menu and battles need their scenes to exist.
class TEmptyScene : public TSceneSlot {
public:
  void Reset() override {}
  void Update() override {}
  void Draw() override {}
};

// Packed bytes of a route of plain commands.
inline std::vector<uint8_t> RouteBytes(const std::vector<int32_t> &Codes) {
  TVekMoveRoute Route;
  for (int32_t Code : Codes) {
    auto Item = std::make_unique<TVekMoveRouteItem>();
    Item->Code = Code;
    Route.Add(std::move(Item));
  }
  Route.Pack();
  return std::vector<uint8_t>(Route.PackedBytes.begin(), Route.PackedBytes.begin() + Route.PackedCount);
}

inline void Force(TVekgCharacter &C, const std::vector<int32_t> &Codes, int32_t Frequency, bool Repeat,
                  bool Skippable) {
  const std::vector<uint8_t> Bytes = RouteBytes(Codes);
  C.ForceMoveRoute(Bytes.data(), static_cast<int32_t>(Bytes.size()), Frequency, Repeat, Skippable);
}

class MapWorldTest : public ::testing::Test {
protected:
  static constexpr int32_t OpenTile = 5000;    // plain lower tile, every side open
  static constexpr int32_t BlockedTile = 5001; // plain lower tile, no side open

  void SetUp() override {
    DataBase = std::make_unique<TVekDataBase>();
    DbChipSets->SetCount(1);
    ChipSet = DbChipSets->GetById(1);
    ChipSet->LowerPassability.fill(0x0F);
    ChipSet->LowerPassability[TVekChipSetItem::TileIndex(BlockedTile)] = 0;
    // Upper tile 10000 lets every side through and hands the decision to the lower layer.
    ChipSet->UpperPassability.fill(0x1F);
    DbTerrains->SetCount(2);
    Root = std::make_unique<TVekgSaveData>();
    Root->Reset();
    VekgSaveData = Root.get();
    Map = std::make_unique<TVekMap>();
    VekMap = Map.get();
    Resize(20, 15, 0);
    VekgMap->ChipSet = ChipSet;
    GameScenes[1] = std::make_unique<TEmptyScene>();
    GameScenes[2] = std::make_unique<TEmptyScene>();
  }
  void TearDown() override {
    ClearAllLinks();
    GameScenes[1].reset();
    GameScenes[2].reset();
    VekMap = nullptr;
    VekgSaveData = nullptr;
    Root.reset();
    Map.reset();
    DataBase.reset();
  }

  void Resize(int32_t W, int32_t H, uint8_t ScrollType) {
    Map->Width = W;
    Map->Height = H;
    Map->LowerLayer->Resize(W, H);
    Map->UpperLayer->Resize(W, H);
    Map->SetScrollType(ScrollType);
    for (auto &T : Map->LowerLayer->Tiles())
      T = OpenTile;
  }
  void Block(int32_t X, int32_t Y) { Map->LowerLayer->SetTile(X, Y, BlockedTile); }
  // A character sheet "CharSet/Name.bmp" whose every pixel is white colour 5.
  void WriteWhiteSheet(const std::string &Name) {
    TBitmap Picture;
    Picture.SetFormat(8, 288, 256);
    for (int32_t Y = 0; Y < 256; ++Y)
      for (int32_t X = 0; X < 288; ++X)
        Picture.ScanLine(Y)[X] = 5;
    Picture.Palette[5] = {255, 255, 255, 0};
    TMemoryStream Bytes;
    WriteBmpImage(Picture, Bytes);
    Env.WriteGameFile("CharSet/" + Name + ".bmp", std::string(Bytes.Bytes().begin(), Bytes.Bytes().end()));
  }

  TTestCharacter &AddEvent(int32_t Id, int32_t X, int32_t Y) {
    auto E = std::make_unique<TTestCharacter>(Id);
    E->SetPosition(0, X, Y);
    TTestCharacter &Ref = *E;
    VekgMap->EventList.push_back(std::move(E));
    return Ref;
  }

  // One frame of the map characters, as the map scene runs them.
  void Frame() {
    for (int32_t I = 0; I < VekgMap->CharacterCount(); ++I)
      VekgMap->CharacterAt(I)->UpdatedThisFrame = false;
    for (int32_t I = 0; I < VekgMap->CharacterCount(); ++I)
      VekgMap->CharacterAt(I)->Update();
  }

  ScopedHeadlessPlatform Env;
  std::unique_ptr<TVekDataBase> DataBase;
  std::unique_ptr<TVekgSaveData> Root;
  std::unique_ptr<TVekMap> Map;
  TVekChipSetItem *ChipSet = nullptr;
};

} // namespace fbw::test
