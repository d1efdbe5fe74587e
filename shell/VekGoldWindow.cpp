// The gold window (see the header).
#include "shell/VekGoldWindow.h"

#include <cstdio>

#include "data/DataBaseObj.h"
#include "data/VD_Vocabulary.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"

namespace fbw {

void TVekGoldWindow::Refresh() {
  TVekWindow::Refresh();
  if (!IsReady())
    return;
  const std::string &Currency = DbVocabulary ? DbVocabulary->Term(TVekVocabulary::tmCurrency) : std::string();
  const int32_t L = static_cast<int32_t>(Currency.size());
  char Amount[16];
  std::snprintf(Amount, sizeof Amount, "%6d", VekgPartyInfo ? VekgPartyInfo->GetGold() : 0);
  DrawText(Width - 6 * L - 44, 8, Amount, 0, true);
  DrawText(Width - 6 * L - 8, 8, Currency, 1, true);
}

void TVekGoldWindow::Update() {
  const bool WasReady = IsReady();
  TVekWindow::Update();
  // A window that has just been hidden has nothing left to redraw.
  if (IsReady() != WasReady && IsVisible())
    Refresh();
}

} // namespace fbw
