// Commands that hand the game to another scene: the shop, the hero name
// input, the save screen, the menu and game over. The battle joins here
// with its scene.
#include "scenes/VS_Field.h"
#include "scenes/VS_Name.h"
#include "scenes/VS_SaveFile.h"
#include "scenes/VS_Shop.h"
#include "shell/GameParts.h"
#include "shell/VekMessageWindow.h"
#include "world/SaveData.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

using S_ = TVekgBaseScripter;
using F_ = TVekgScriptData;
using L_ = TVekEventScriptLine;

constexpr TSceneNumber SceneMenu = 1, SceneShop = 3, SceneName = 4;

void CmdOpenShop(S_ &S, F_ &F, const L_ &L) {
  if (VekgSystem)
    VekgSystem->FaceShown = true;
  if (VekShopScene) {
    VekShopScene->ShopKind = L.GetParam(0);
    VekShopScene->MessageSet = L.GetParam(1);
    VekShopScene->ResultTarget = S.BranchTarget(F, L.Indent);
    // The goods follow the two unread parameters 2 and 3.
    VekShopScene->Goods.clear();
    for (int32_t I = 4; I < L.ParamCount(); ++I)
      VekShopScene->Goods.push_back(L.GetParam(I));
  }
  if (VekMessageWindow)
    VekMessageWindow->Hide();
  CurrentSceneNumber() = SceneShop;
}

void CmdInputHeroName(S_ &, F_ &, const L_ &L) {
  if (VekNameScene) {
    VekNameScene->HeroId = L.GetParam(0);
    VekNameScene->LetterPage = L.GetParam(1);
    VekNameScene->ShowCurrentName = static_cast<uint8_t>(L.GetParam(2));
  }
  if (VekMessageWindow)
    VekMessageWindow->Hide();
  CurrentSceneNumber() = SceneName;
}

void CmdOpenSaveMenu(S_ &, F_ &, const L_ &) {
  if (VekSaveFileScene) {
    VekSaveFileScene->SaveMode = 1;
    VekSaveFileScene->FromMenu = 0;
  }
  CurrentSceneNumber() = SceneSaveLoad;
}

void CmdOpenMenu(S_ &, F_ &, const L_ &) {
  CurrentSceneNumber() = SceneMenu;
}

void CmdGameOver(S_ &, F_ &, const L_ &) {
  VekgSystem->PlayMusic(VekgSystem->GetGameOverMusic(), false);
  // The battle scene fades itself once it exists; on the map the map scene fades.
  if (CurrentSceneNumber() != SceneBattle && VekFieldScene)
    VekFieldScene->FadeOut(3);
  CurrentSceneNumber() = SceneGameOver;
}

} // namespace

void InstallSceneCommands(TCommandTable &T) {
  T.Install(ecOpenShop, CmdOpenShop);
  T.Install(ecInputHeroName, CmdInputHeroName);
  T.Install(ecOpenSaveMenu, CmdOpenSaveMenu);
  T.Install(ecOpenMenu, CmdOpenMenu);
  T.Install(ecGameOver, CmdGameOver);
}

} // namespace fbw
