// The item window (see the header).
#include "shell/VekItemWindow.h"

#include <cstdio>

#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "shell/GameParts.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"

namespace fbw {

namespace {

// Setup picks the geometry and the item source, then the small lookups below choose between hero
// and party by ActorId each time a row is drawn or the cursor is read. Ids, counts and usability
// must come from the same source, so a change to one lookup belongs in all three. The help line
// follows the cursor through UpdateHelp, and the help window is drawn and hidden along with the
// list.
constexpr TSceneNumber SceneMenu = 1;

TVekgPlayerItem *Hero(int32_t Id) {
  return Id > 0 && VekgPlayer ? VekgPlayer->FindById(Id) : nullptr;
}

} // namespace

void TVekItemWindow::Setup(int32_t AActorId) {
  ActorId = AActorId;
  Columns = 2;
  HelpWindow.Setup(0, 0, 320, 32, false);
  if (CurrentSceneNumber() == SceneMenu) {
    TVekWindow::Setup(0, 32, 320, 208, false);
    ItemTotal = VekgPartyInfo ? VekgPartyInfo->GetInventorySize() : 0;
  } else {
    // Both sizes end on the same line: with Top 160, 160 + 80 and 172 + 68 are both 240.
    const int32_t Top = DbBattle && DbBattle->Layout == 2 ? 64 : 160;
    if (DbBattle && DbBattle->WindowSize != 0)
      TVekWindow::Setup(0, Top + 12, 320, 68, false);
    else
      TVekWindow::Setup(0, Top, 320, 80, false);
    ItemTotal = 0;
    if (TVekgPlayerItem *H = Hero(ActorId)) {
      // The hero's list is built before its count is read; later lookups by row use that same
      // list.
      H->BuildBattleItemList();
      ItemTotal = H->BattleItemCount;
    }
  }
  ItemCount = ItemTotal;
  SetActive(true);
  Refresh();
  UpdateHelp();
}

// A row outside the list gives id 0, which UpdateHelp treats as no item.
int32_t TVekItemWindow::ItemIdAt(int32_t I) const {
  if (I < 0 || I >= ItemTotal)
    return 0;
  if (ActorId > 0) {
    TVekgPlayerItem *H = Hero(ActorId);
    return H ? H->BattleItemId(I) : 0;
  }
  return VekgPartyInfo ? VekgPartyInfo->GetItemId(I) : 0;
}

int32_t TVekItemWindow::CountAt(int32_t I) const {
  if (ActorId > 0) {
    TVekgPlayerItem *H = Hero(ActorId);
    return H ? H->BattleItemCountAt(I) : 0;
  }
  return VekgPartyInfo ? VekgPartyInfo->GetItemCountAt(I) : 0;
}

bool TVekItemWindow::UsableNow(int32_t ItemId) const {
  if (ActorId > 0) {
    TVekgPlayerItem *H = Hero(ActorId);
    return H && H->CanUseItem(ItemId);
  }
  return VekgPartyInfo && VekgPartyInfo->CanUseItem(ItemId);
}

void TVekItemWindow::DrawItem(int32_t AX, int32_t AY, int32_t AIndex) {
  if (AIndex >= ItemTotal)
    return;
  const int32_t Id = ItemIdAt(AIndex);
  const TVekItemItem *Item = DbItems ? DbItems->FindById(Id) : nullptr;
  if (!Item)
    return;
  // An item that cannot be used now stays in the list and is drawn in colour 3, its count
  // included.
  const TSystemColor Colour = UsableNow(Id) ? 0 : 3;
  DrawText(AX, AY, Item->Name, Colour, false);
  char Count[16];
  std::snprintf(Count, sizeof Count, ": %2d", CountAt(AIndex));
  DrawText(AX + 120, AY, Count, Colour, false);
}

int32_t TVekItemWindow::SelectedItemId() const {
  return ItemIdAt(Index);
}

void TVekItemWindow::UpdateHelp() {
  const int32_t Id = Index < ItemCount ? SelectedItemId() : 0;
  const TVekItemItem *Item = Id > 0 && DbItems ? DbItems->FindById(Id) : nullptr;
  // An empty list or unknown item sends an empty string, which wipes the previous description.
  HelpWindow.SetText(Item ? Item->Description : std::string());
}

void TVekItemWindow::Update() {
  TVekWindow::Update();
  // Running this every frame is cheap, since SetText returns early when the text has not changed.
  if (IsReady())
    UpdateHelp();
}

void TVekItemWindow::Draw() {
  TVekWindow::Draw();
  HelpWindow.Draw();
}

void TVekItemWindow::Hide() {
  HelpWindow.Hide();
  TVekWindow::Hide();
}

} // namespace fbw
