// The battle command window (see the header): the acting hero's battle
// commands in window order, then the row change.
#include "shell/VekCommandWindow2.h"

#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "data/VD_Vocabulary.h"
#include "scenes/VS_Battle.h"
#include "world/SaveData.h"

namespace fbw {

// Turns each row into a command name, and passes input on to the scene. The last row is tested
// first because it is the row change and has no entry among the hero's commands. A missing hero or
// command leaves its row blank.
void TVekCommandWindow2::DrawItem(int32_t AX, int32_t AY, int32_t AIndex) {
  if (AIndex == ItemCount - 1) {
    DrawText(AX, AY, DbVocabulary ? DbVocabulary->Term(TVekVocabulary::tmRow) : std::string(), 0, false);
    return;
  }
  const TVekgPlayerItem *H = HeroId > 0 && VekgPlayer ? VekgPlayer->FindById(HeroId) : nullptr;
  const int32_t Id = H ? H->GetBattleCommand(AIndex) : -1;
  const TVekBattleCMDItem *Command = Id > 0 && DbBattle ? DbBattle->Commands.FindById(Id) : nullptr;
  if (!Command)
    return;
  // Kind 5 is shown in colour 3 while the hero cannot escape, and also when there is no battle
  // scene to ask.
  const bool Refused = Command->Kind == 5 && !(VekBattleScene && VekBattleScene->CanHeroEscape());
  DrawText(AX, AY, Command->Name, Refused ? 3 : 0, false);
}

void TVekCommandWindow2::Update() {
  TVekWindow::Update();
  if (VekBattleScene && VekBattleScene->CommandWindow.get() == this)
    VekBattleScene->UpdateCommandInput();
}

} // namespace fbw
