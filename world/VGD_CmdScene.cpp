// Commands that hand the game to another scene: the battle, the shop, the
// hero name input, the save screen, the menu and game over.
#include "data/DataBaseObj.h"
#include "data/VD_Ground.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_Field.h"
#include "scenes/VS_Name.h"
#include "scenes/VS_SaveFile.h"
#include "scenes/VS_Shop.h"
#include "shell/GameParts.h"
#include "shell/VekMessageWindow.h"
#include "world/SaveData.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Party.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

using S_ = TVekgBaseScripter;
using F_ = TVekgScriptData;
using L_ = TVekEventScriptLine;

constexpr TSceneNumber SceneMenu = 1, SceneShop = 3, SceneName = 4;

// The shop scene is filled before the scene number changes, so its stock, message set and result
// target are in place by then. Without a shop scene the number still changes.
void CmdOpenShop(S_ &S, F_ &F, const L_ &L) {
  if (VekgSystem)
    VekgSystem->FaceShown = true;
  if (VekShopScene) {
    VekShopScene->ShopKind = L.GetParam(0);
    VekShopScene->MessageSet = L.GetParam(1);
    VekShopScene->ResultTarget = S.BranchTarget(F, L.Indent);
    // The goods follow the two unread parameters 2 and 3.
    VekShopScene->Goods.clear();
    // With seven parameters the goods are parameters 4, 5 and 6; with four or fewer the list stays
    // empty. Without the clear, the goods of an earlier shop would stay in front.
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
    // The cast keeps the low byte alone, so 256 counts as 0.
    VekNameScene->ShowCurrentName = static_cast<uint8_t>(L.GetParam(2));
  }
  if (VekMessageWindow)
    VekMessageWindow->Hide();
  CurrentSceneNumber() = SceneName;
}

// The battle entry is shared, so its fields must be filled before StartBattle runs at the end.
void CmdStartBattle(S_ &S, F_ &F, const L_ &L) {
  TBattleEntry &B = BattleLinks().BattleEntry();
  // Commands with six parameters or fewer have no condition and get 0.
  const int32_t Condition = L.ParamCount() > 6 ? L.GetParam(6) : 0;
  B.Condition = Condition;
  // One test covers both parameters 7 and 8: a command with at most seven parameters gets kind 1
  // and terrain 1.
  const bool Placed = L.ParamCount() > 7;
  const int32_t Kind = Placed ? L.GetParam(7) : 1;
  const int32_t Terrain = Placed ? L.GetParam(8) : 1;
  // Parameter 0 tells how parameter 1 is read; with 1 the troop id comes from the variable that
  // parameter 1 names.
  B.TroopId = S_::Value(L.GetParam(0), L.GetParam(1));
  switch (L.GetParam(2)) {
  case 0:
    // The map's choice, as for a random encounter.
    if (VekgSystem && !VekgSystem->BattleBackground.empty()) {
      B.BackdropName = VekgSystem->BattleBackground;
      B.TerrainId = 0;
    } else {
      // With no background set for the map, the terrain under the party decides. A terrain without
      // a record gives an empty name but still passes on its id.
      const int32_t Under = VekgParty ? VekgParty->TerrainId() : 0;
      const TVekGroundItem *Record = DbTerrains ? DbTerrains->FindById(Under) : nullptr;
      B.BackdropName = Record ? Record->BattleBackground : std::string();
      B.TerrainId = Under;
    }
    break;
  case 1:
    B.BackdropName = L.Text;
    B.BackdropKind = Kind;
    B.TerrainId = 0;
    break;
  case 2:
    B.BackdropName = DbTerrains->GetById(Terrain)->BattleBackground;
    B.TerrainId = Terrain;
    break;
  default:
    break;
  }
  // Parameter 3 is read twice: any value above 0 allows escape, but only 1 also sets
  // EscapeEndsFrame below. A value of 2 therefore allows escape and leaves that flag false.
  B.EscapeAllowed = L.GetParam(3) > 0;
  B.DefeatAllowed = L.GetParam(4) > 0;
  B.FirstStrike = (L.GetParam(5) & 0xFF) != 0;
  B.StartedByEvent = 1;
  // The branches are ensured before a target among them is asked for; for indent 2 the call passes
  // 3.
  F.EnsureBranches(L.Indent + 1);
  B.ResultTarget = S.BranchTarget(F, L.Indent);
  if (VekFieldScene)
    VekFieldScene->StartBattle();
  else
    CurrentSceneNumber() = SceneBattle;
  // A condition rolled from the terrain gives way to the command's.
  B.Condition = Condition;
  S.EscapeEndsFrame = L.GetParam(3) == 1;
}

// Both fields are written at each opening, so values left from an earlier use of the save scene do
// not carry over.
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
  // The music is chosen and started while the game is still in the scene it leaves.
  VekgSystem->PlayMusic(VekgSystem->GetGameOverMusic(), false);
  // The scene the game is in fades out: the battle's or the map's.
  if (CurrentSceneNumber() == SceneBattle) {
    if (VekBattleScene)
      VekBattleScene->FadeOut(3);
  } else if (VekFieldScene) {
    VekFieldScene->FadeOut(3);
  }
  // This comes last because the choice of fade above reads the number of the scene being left.
  CurrentSceneNumber() = SceneGameOver;
}

} // namespace

// InstallCommands calls this; a handler added above also needs its own line here to enter the
// table.
void InstallSceneCommands(TCommandTable &T) {
  T.Install(ecStartBattle, CmdStartBattle);
  T.Install(ecOpenShop, CmdOpenShop);
  T.Install(ecInputHeroName, CmdInputHeroName);
  T.Install(ecOpenSaveMenu, CmdOpenSaveMenu);
  T.Install(ecOpenMenu, CmdOpenMenu);
  T.Install(ecGameOver, CmdGameOver);
}

} // namespace fbw
