// The parts of the game the main form creates, resets and frees (see the
// header). A part that is built adds its lines here.
#include "shell/GameParts.h"

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_MapTree.h"
#include "data/VD_Battle.h"
#include "data/VD_Ground.h"
#include "data/VD_Item.h"
#include "data/VD_MapUnit.h"
#include "data/VD_System.h"
#include "battlers/VGD_Player.h"
#include "media/Exceptions.h"
#include "resources/StringTable.h"
#include "world/VGD_PartyInfo.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_Debug.h"
#include "scenes/VS_Field.h"
#include "scenes/VS_GameOver.h"
#include "scenes/VS_Menu.h"
#include "scenes/VS_Name.h"
#include "scenes/VS_SaveFile.h"
#include "scenes/VS_Shop.h"
#include "scenes/VS_Title.h"
#include "shell/VekMessageLinks.h"
#include "shell/VekMessagePool.h"
#include "shell/VekMessageWindow.h"
#include "world/SaveData.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_ScripterLinks.h"
#include "world/VGD_Map.h"
#include "world/VGD_System.h"

namespace fbw {

std::array<std::unique_ptr<TSceneSlot>, SceneCount> GameScenes;
TMainLoopCounters MainLoopCounters;
TVekMapTree *VekMapTree = nullptr;
TVekDataBase *VekDataBase = nullptr;
TVekTitleScene *VekTitleScene = nullptr;
TVekGameOverScene *VekGameOverScene = nullptr;

namespace {
std::unique_ptr<TVekMapTree> OwnedMapTree;
std::unique_ptr<TVekMap> OwnedMap;
std::unique_ptr<TVekDataBase> OwnedDataBase;
std::unique_ptr<TVekgSaveData> OwnedSaveData;
std::unique_ptr<TVekMessagePool> OwnedMessagePool;
std::unique_ptr<TVekMessageWindow> OwnedMessageWindow;
std::unique_ptr<TVekgMessageLinks> OwnedMessageLinks;
std::unique_ptr<TVekgScripterMessageLinks> OwnedScripterMessageLinks;

template <class TScene> TScene *PutScene(TSceneNumber Number) {
  auto Scene = std::make_unique<TScene>();
  TScene *Raw = Scene.get();
  GameScenes[Number] = MakeSceneSlot(std::move(Scene));
  return Raw;
}
} // namespace

// The system state holds them once the runtime-state root exists.
TSceneNumber &CurrentSceneNumber() {
  return VekgSystem ? VekgSystem->SceneNumber : MainLoopCounters.SceneNumber;
}
int32_t &CurrentFrameCount() {
  return VekgSystem ? VekgSystem->FrameCount : MainLoopCounters.FrameCount;
}

void CreateGameParts() {
  // The map tree and the database come before the runtime-state root: its
  // reset reads the database's heroes and starting party.
  // A missing or malformed file raises, and the error box ends the program.
  OwnedMapTree = std::make_unique<TVekMapTree>();
  VekMapTree = OwnedMapTree.get();
  OwnedMap = std::make_unique<TVekMap>();
  VekMap = OwnedMap.get();
  VekMapTree->Load();
  OwnedDataBase = std::make_unique<TVekDataBase>();
  VekDataBase = OwnedDataBase.get();
  VekDataBase->Load();
  OwnedSaveData = std::make_unique<TVekgSaveData>();
  VekgSaveData = OwnedSaveData.get();
  VekgSaveData->MapTree = VekMapTree;
  VekgSaveData->Reset();
  OwnedMessagePool = std::make_unique<TVekMessagePool>();
  VekMessagePool = OwnedMessagePool.get();
  OwnedMessageWindow = std::make_unique<TVekMessageWindow>();
  VekMessageWindow = OwnedMessageWindow.get();
  OwnedMessageLinks = MakeMessageLinks(*VekMessageWindow);
  SetMessageLinks(OwnedMessageLinks.get());
  OwnedScripterMessageLinks = MakeScripterMessageLinks(*VekMessageWindow, *VekMessagePool);
  SetScripterMessageLinks(OwnedScripterMessageLinks.get());
}

void CreateGameScenes() {
  if (!VekDataBase)
    return;
  VekFieldScene = PutScene<TVekFieldScene>(SceneMap);
  // A new game reaches its start map through the map scene's teleport.
  VekgSaveData->StartTeleport = [](int32_t MapId, int32_t X, int32_t Y, int32_t Facing) {
    VekFieldScene->RequestTeleport(MapId, X, Y, Facing);
    VekFieldScene->ExecuteTeleport();
  };
  VekTitleScene = PutScene<TVekTitleScene>(SceneTitle);
  // After a new game has placed the party the map fades in by 3.
  VekTitleScene->FadeInMap = [] { VekFieldScene->FadeIn(3); };
  VekGameOverScene = PutScene<TVekGameOverScene>(SceneGameOver);
  VekMenuScene = PutScene<TVekMenuScene>(1);
  VekBattleScene = PutScene<TVekBattleScene>(SceneBattle);
  VekShopScene = PutScene<TVekShopScene>(3);
  VekNameScene = PutScene<TVekNameScene>(4);
  VekDebugScene = PutScene<TVekDebugScene>(SceneDebug);
  VekSaveFileScene = PutScene<TVekSaveFileScene>(SceneSaveLoad);
  VekSaveFileScene->FadeInMap = [] { VekFieldScene->FadeIn(3); };
  VekTitleScene->SetLoadMode = [] {
    VekSaveFileScene->SaveMode = 0;
    VekSaveFileScene->FromMenu = 0;
  };
}

void ResetGameParts() {
  MainLoopCounters = TMainLoopCounters();
  if (VekgSaveData)
    VekgSaveData->Reset();
  if (VekMessagePool)
    VekMessagePool->Clear();
  if (VekMessageWindow)
    VekMessageWindow->Hide();
}

void DestroyGameParts() {
  // The last scene number and frame count stay readable after the system state is gone.
  if (VekgSystem)
    MainLoopCounters = {VekgSystem->SceneNumber, VekgSystem->FrameCount};
  VekTitleScene = nullptr;
  VekGameOverScene = nullptr;
  VekSaveFileScene = nullptr;
  VekShopScene = nullptr;
  VekNameScene = nullptr;
  VekDebugScene = nullptr;
  VekMenuScene = nullptr;
  VekBattleScene = nullptr;
  VekFieldScene = nullptr;
  VekMap = nullptr;
  OwnedMap.reset();
  VekMapTree = nullptr;
  OwnedMapTree.reset();
  VekDataBase = nullptr;
  OwnedDataBase.reset();
  VekgSaveData = nullptr;
  OwnedSaveData.reset();
  SetScripterMessageLinks(nullptr);
  OwnedScripterMessageLinks.reset();
  VekMessagePool = nullptr;
  OwnedMessagePool.reset();
  SetMessageLinks(nullptr);
  OwnedMessageLinks.reset();
  VekMessageWindow = nullptr;
  OwnedMessageWindow.reset();
}

namespace {

// A command-line word as a decimal integer: an optional sign and digits
// only, within 32 bits; anything else raises.
int32_t DecimalWord(const std::string &Word) {
  size_t I = 0;
  bool Negative = false;
  if (I < Word.size() && (Word[I] == '+' || Word[I] == '-'))
    Negative = Word[I++] == '-';
  if (I == Word.size())
    throw Exception(SMissingMonsterGroup);
  int64_t Value = 0;
  for (; I < Word.size(); ++I) {
    if (Word[I] < '0' || Word[I] > '9')
      throw Exception(SMissingMonsterGroup);
    Value = Value * 10 + (Word[I] - '0');
    if (Value > int64_t{INT32_MAX} + 1)
      throw Exception(SMissingMonsterGroup);
  }
  Value = Negative ? -Value : Value;
  if (Value > INT32_MAX)
    throw Exception(SMissingMonsterGroup);
  return static_cast<int32_t>(Value);
}

std::string CommandWord(size_t N) {
  const auto &Args = Platform::Current().args;
  return N >= 1 && N <= Args.size() ? Args[N - 1] : std::string();
}

} // namespace

void StartBattleTest() {
  CurrentSceneNumber() = SceneBattle;
  TBattleEntry &Entry = BattleLinks().BattleEntry();
  Entry.EscapeAllowed = true;
  // Words 4 to 7: troop, backdrop choice, battle condition, terrain. Any
  // fault among them reads as a troop that does not exist.
  try {
    Entry.TroopId = DecimalWord(CommandWord(4));
    Entry.BackdropKind = DecimalWord(CommandWord(5));
    Entry.Condition = DecimalWord(CommandWord(6));
    Entry.TerrainId = DecimalWord(CommandWord(7));
    if (Entry.BackdropKind == 0 && DbBattle && DbBattle->PlacementMode == 1 && Entry.TerrainId >= 1)
      Entry.BackdropName = DbTerrains->GetById(Entry.TerrainId)->BattleBackground;
    else
      Entry.BackdropName = DbSystem ? DbSystem->TestBackdrop : std::string();
  } catch (const std::exception &) {
    throw Exception(SMissingMonsterGroup);
  }
  if (!VekgPartyInfo || !VekgPlayer || !VekgSystem)
    return;
  while (VekgPartyInfo->GetMemberCount() > 0)
    VekgPartyInfo->RemoveMember(VekgPartyInfo->GetMemberId(0));
  if (DbSystem)
    for (int32_t I = 0; I < DbSystem->TestParty.Count(); ++I) {
      const TVekTestPlayerItem &Test = *DbSystem->TestParty.Items(I);
      VekgPartyInfo->AddMember(Test.HeroId);
      TVekgPlayerItem &Hero = *VekgPlayer->GetById(Test.HeroId);
      Hero.LevelDown(100);
      Hero.LevelUp(Test.Level - 1, false);
      for (int32_t Slot = 0; Slot <= 4; ++Slot)
        Hero.SetEquipmentRaw(Slot, 0);
      for (int32_t Slot = 0; Slot <= 4; ++Slot)
        if (const int32_t Item = Test.GetEquipment(Slot); Hero.CanEquip(Slot, Item))
          Hero.ChangeEquipment(Slot, Item);
      Hero.FullRecovery();
    }
  // The scene number is already the battle's, so the battle's item rules apply.
  if (DbItems)
    for (int32_t Id = 1; Id <= DbItems->Count(); ++Id)
      if (VekgPartyInfo->CanUseItem(Id))
        VekgPartyInfo->AddItem(Id, 99);
  VekgSystem->PlayMusic(VekgSystem->GetBattleMusic(), false);
  VekgSystem->PlaySound(VekgSystem->GetBattleStartSound());
}

} // namespace fbw
