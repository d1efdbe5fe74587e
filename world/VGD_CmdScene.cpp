// Commands that hand the game to another scene: the save screen, the menu
// and game over. The battle, the shop and the hero name input join here
// with their scenes.
#include "scenes/VS_Field.h"
#include "scenes/VS_SaveFile.h"
#include "shell/GameParts.h"
#include "world/SaveData.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

using S_ = TVekgBaseScripter;
using F_ = TVekgScriptData;
using L_ = TVekEventScriptLine;

constexpr TSceneNumber SceneMenu = 1;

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
  T.Install(ecOpenSaveMenu, CmdOpenSaveMenu);
  T.Install(ecOpenMenu, CmdOpenMenu);
  T.Install(ecGameOver, CmdGameOver);
}

} // namespace fbw
