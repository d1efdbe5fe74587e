// The skill window (see the header).
#include "shell/VekSkillWindow.h"

#include <cstdio>

#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "data/VD_Skill.h"
#include "data/VD_Vocabulary.h"
#include "shell/GameParts.h"
#include "world/SaveData.h"

namespace fbw {

namespace {

// Lists one hero's skills with a help line above, plus the hero's status in the menu or an SP
// readout in battle. Setup stores the hero's id, places the windows by scene and battle layout,
// and sets ItemCount, which FilterBySubset may then narrow. Rows, help text and the selected id
// all go through SkillIdAt, so the full and the filtered list share one path. The hero is looked
// up again by id each time, and a missing hero gives an empty list.
constexpr TSceneNumber SceneMenu = 1;

const std::string &Term(int32_t Id) {
  static const std::string None;
  return DbVocabulary ? DbVocabulary->Term(Id) : None;
}

TVekgPlayerItem *Hero(uint32_t Id) {
  return Id > 0 && VekgPlayer ? VekgPlayer->FindById(static_cast<int32_t>(Id)) : nullptr;
}

} // namespace

void TVekSkillWindow::Setup(int32_t AActorId, int32_t CommandId) {
  ActorId = static_cast<uint32_t>(AActorId);
  // An earlier battle filter must go first: while Filtered stays set, SkillIdAt reads SkillList
  // and not the hero's own skills.
  SkillList.clear();
  Filtered = false;
  Columns = 2;
  HelpWindow.Setup(0, 0, 320, 32, false);
  TVekgPlayerItem *H = Hero(ActorId);
  char Text[32];
  // This also runs in the menu when the layout is 0; the scene test in Draw keeps the SP window
  // off the menu screen.
  if (DbBattle && DbBattle->Layout == 0 && H) {
    std::snprintf(Text, sizeof Text, "%3d/%3d", H->Sp, H->MaxSp());
    if (DbBattle->WindowSize != 0) {
      SpWindow.Setup(260, 154, 60, 20, false);
      SpWindow.DrawText(8, 2, Text, 0, true);
    } else {
      SpWindow.Setup(260, 136, 60, 32, false);
      SpWindow.DrawText(8, 8, Text, 0, true);
    }
  }
  if (CurrentSceneNumber() == SceneMenu) {
    StatusLine.Setup(0, 32, 320, 32, false);
    TVekWindow::Setup(0, 64, 320, 176, false);
    if (H) {
      StatusLine.DrawText(8, 8, H->GetName(), 0, true);
      StatusLine.DrawText(88, 8, Term(TVekVocabulary::tmLevelShort), 1, true);
      std::snprintf(Text, sizeof Text, "%2d", H->GetLevel());
      StatusLine.DrawText(100, 8, Text, 0, true);
      StatusLine.DrawText(132, 8, H->StrongestConditionName(),
                          static_cast<TSystemColor>(H->StrongestConditionColour()), true);
      StatusLine.DrawText(186, 8, Term(TVekVocabulary::tmHpShort), 1, true);
      StatusLine.DrawText(258, 8, Term(TVekVocabulary::tmSpShort), 1, true);
      // Current and maximum are separate pieces so that each has its own colour. They join up at 6
      // pixels a character: four digits from 198 end at 222, where the slash starts, and three
      // from 270 end at 288.
      std::snprintf(Text, sizeof Text, "%4d", H->Hp);
      StatusLine.DrawText(198, 8, Text, static_cast<TSystemColor>(H->HpColour()), true);
      std::snprintf(Text, sizeof Text, "%3d", H->Sp);
      StatusLine.DrawText(270, 8, Text, static_cast<TSystemColor>(H->SpColour()), true);
      std::snprintf(Text, sizeof Text, "/%4d", H->MaxHp());
      StatusLine.DrawText(222, 8, Text, 0, true);
      std::snprintf(Text, sizeof Text, "/%3d", H->MaxSp());
      StatusLine.DrawText(288, 8, Text, 0, true);
    }
    ItemCount = H ? H->SkillCount : 0;
  } else {
    // With WindowSize set the list starts 12 lower and is 12 shorter, so its bottom edge stays
    // put: 160 + 80 and 172 + 68 both give 240.
    const int32_t Top = DbBattle && DbBattle->Layout == 2 ? 64 : 160;
    if (DbBattle && DbBattle->WindowSize != 0)
      TVekWindow::Setup(0, Top + 12, 320, 68, false);
    else
      TVekWindow::Setup(0, Top, 320, 80, false);
    ItemCount = H ? H->SkillCount : 0;
    FilterBySubset(CommandId);
  }
  SetActive(true);
  Refresh();
  UpdateHelp();
}

void TVekSkillWindow::FilterBySubset(int32_t CommandId) {
  // A skill-subset command lists the skills of its own type: the k-th such
  // command of the battle settings shows the skills of type k + 4.
  const TVekBattleCMDItem *Command = CommandId > 0 && DbBattle ? DbBattle->Commands.FindById(CommandId) : nullptr;
  if (!Command || Command->Kind != 2)
    return;
  // For commands of kinds 0, 2, 1, 2 opened by the last one, K ends at 1 and the skills of type 5
  // are listed.
  int32_t K = 0;
  for (int32_t I = 0; I < DbBattle->Commands.Count(); ++I) {
    const TVekBattleCMDItem *C = DbBattle->Commands.Items(I);
    if (C == Command)
      break;
    if (C->Kind == 2)
      ++K;
  }
  // Set before the hero test, so a subset with no hero or no match stays empty instead of falling
  // back to the full list.
  Filtered = true;
  if (TVekgPlayerItem *H = Hero(ActorId))
    for (int32_t I = 0; I < H->SkillCount; ++I) {
      const int32_t Id = H->GetSkill(I);
      const TVekSkillItem *Skill = Id > 0 && DbSkills ? DbSkills->FindById(Id) : nullptr;
      if (Skill && Skill->SkillType > 3 && Skill->SkillType == K + 4)
        SkillList.push_back(Id);
    }
  ItemCount = static_cast<int32_t>(SkillList.size());
}

int32_t TVekSkillWindow::SkillIdAt(int32_t I) const {
  if (Filtered)
    return I >= 0 && I < static_cast<int32_t>(SkillList.size()) ? SkillList[static_cast<size_t>(I)] : 0;
  TVekgPlayerItem *H = Hero(ActorId);
  return H && I >= 0 && I < H->SkillCount ? H->GetSkill(I) : 0;
}

void TVekSkillWindow::DrawItem(int32_t AX, int32_t AY, int32_t AIndex) {
  TVekgPlayerItem *H = Hero(ActorId);
  const int32_t Id = SkillIdAt(AIndex);
  const TVekSkillItem *Skill = Id > 0 && DbSkills ? DbSkills->FindById(Id) : nullptr;
  if (!H || !Skill)
    return;
  const TSystemColor Colour = H->CanUseSkill(Id) ? 0 : 3;
  DrawText(AX, AY, Skill->Name, Colour, false);
  char Cost[16];
  std::snprintf(Cost, sizeof Cost, "-%3d", H->SkillSpCost(Id));
  DrawText(AX + 120, AY, Cost, Colour, false);
}

void TVekSkillWindow::UpdateHelp() {
  const int32_t Id = Index < ItemCount ? SelectedSkillId() : 0;
  const TVekSkillItem *Skill = Id > 0 && DbSkills ? DbSkills->FindById(Id) : nullptr;
  HelpWindow.SetText(Skill ? Skill->Description : std::string());
}

void TVekSkillWindow::Update() {
  TVekWindow::Update();
  if (IsReady())
    UpdateHelp();
}

void TVekSkillWindow::Draw() {
  TVekWindow::Draw();
  HelpWindow.Draw();
  StatusLine.Draw();
  // Drawn last because it overlaps the top of the list, by 8 rows (136 + 32 over 160) or by 2 (154
  // + 20 over 172).
  if (CurrentSceneNumber() == SceneBattle && DbBattle && DbBattle->Layout == 0)
    SpWindow.Draw();
}

void TVekSkillWindow::Hide() {
  HelpWindow.Hide();
  StatusLine.Hide();
  SpWindow.Hide();
  TVekWindow::Hide();
}

void TVekSkillWindow::SelectSkill(int32_t SkillId) {
  TVekgPlayerItem *H = Hero(ActorId);
  if (!H)
    return;
  // The loop runs on after a match, so of two equal ids the last is selected; an id the hero lacks
  // leaves the cursor alone.
  for (int32_t I = 0; I < H->SkillCount; ++I)
    if (H->GetSkill(I) == SkillId)
      SetIndex(I);
}

} // namespace fbw
