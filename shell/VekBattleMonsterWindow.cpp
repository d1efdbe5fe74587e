// The enemy target window (see the header). In layout 0 it is the list of
// enemy names beside the status window; in layouts 1 and 2 it lies below
// the screen and only its cursor, shown as the pointer over the enemy,
// matters.
#include "shell/VekBattleMonsterWindow.h"

#include "battlers/VGD_Monster.h"
#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "data/VD_Status.h"
#include "world/SaveData.h"

namespace fbw {

namespace {

// Setup scans the troop and stores the index of each living enemy in ListedEnemies, so a cursor
// row and a troop index are different numbers. Drawing, selection and the condition strip turn the
// row into a troop index through that table, then ask Enemy for the battler. Enemy answers null
// for -1, for an index past the troop and while no troop exists, which is why its callers test the
// result and not the index.
TVekgMonsterItem *Enemy(int32_t TroopIndex) {
  return VekgMonster && TroopIndex >= 0 && TroopIndex < VekgMonster->Count() ? VekgMonster->Items(TroopIndex)
                                                                               : nullptr;
}

} // namespace

void TVekBattleMonsterWindow::Setup() {
  const bool Small = DbBattle && DbBattle->WindowSize == 1;
  if (DbBattle && DbBattle->Layout != 0)
    TVekWindow::Setup(0, 256, 32, 80, false);
  else
    TVekWindow::Setup(0, Small ? 172 : 160, 104, Small ? 68 : 80, false);
  ListedEnemies.fill(-1);
  int32_t Count = 0;
  const int32_t Troop = VekgMonster ? VekgMonster->Count() : 0;
  // With enemies 0 and 2 alive and 1 dead the table becomes 0, 2, -1 and so on with Count 2, so
  // cursor row 1 aims at troop index 2. Enemies beyond the table's ten entries are not listed.
  for (int32_t I = 0; I < Troop && Count < int32_t(ListedEnemies.size()); ++I)
    if (TVekgMonsterItem *M = Enemy(I); M && M->IsAlive()) {
      M->RankDisplayedConditions();
      ListedEnemies[size_t(Count++)] = I;
    }
  ItemCount = Count;
  Refresh();
}

int32_t TVekBattleMonsterWindow::SelectedEnemy() const {
  return Index >= 0 && Index < ItemCount && Index < int32_t(ListedEnemies.size()) ? ListedEnemies[size_t(Index)]
                                                                                    : -1;
}

bool TVekBattleMonsterWindow::SelectedHasConditions() const {
  const TVekgMonsterItem *M = Enemy(SelectedEnemy());
  if (!M)
    return false;
  for (int32_t C : M->DisplayedConditions)
    if (C > 0)
      return true;
  return false;
}

void TVekBattleMonsterWindow::DrawConditionStrip() {
  ConditionStrip.SetupAndRefresh(0, 0, 320, 32, false);
  const TVekgMonsterItem *M = Enemy(SelectedEnemy());
  if (!M)
    return;
  int32_t Written = 0;
  for (size_t I = 0; I < M->DisplayedConditions.size(); ++I) {
    const TVekStatusItem *S =
        M->DisplayedConditions[I] > 0 && DbStates ? DbStates->FindById(M->DisplayedConditions[I]) : nullptr;
    if (!S)
      continue;
    // The column follows the slot I, not Written: slot 2 starts at 54 * 2 + 8 = 116 even when an
    // earlier slot was skipped. Written only decides whether the strip is drawn at all.
    ConditionStrip.DrawText(54 * int32_t(I) + 8, 8, S->Name, TSystemColor(S->Color), true);
    ++Written;
  }
  if (Written > 0)
    ConditionStrip.Draw();
}

void TVekBattleMonsterWindow::DrawItem(int32_t AX, int32_t AY, int32_t AIndex) {
  if (AIndex < 0 || AIndex >= int32_t(ListedEnemies.size()))
    return;
  if (const TVekgMonsterItem *M = Enemy(ListedEnemies[size_t(AIndex)]))
    DrawText(AX, AY, M->GetName(), 0, false);
}

void TVekBattleMonsterWindow::Hide() {
  ConditionStrip.Hide();
  TVekWindow::Hide();
}

} // namespace fbw
