// TVekSkillWindow: a two-column list of a hero's skills with its help
// window, and a status line of the hero (in the menu) or an SP window (in
// the battle).
#pragma once
#include <cstdint>
#include <vector>

#include "shell/VekHelpWindow.h"

namespace fbw {

class TVekSkillWindow : public TVekWindow {
public:
  // CommandId: the battle command the list is opened by; -1 in the menu.
  void Setup(int32_t AActorId, int32_t CommandId);
  void DrawItem(int32_t AX, int32_t AY, int32_t AIndex) override;
  void Update() override;
  void Draw() override;
  void Hide() override;
  void UpdateHelp();
  int32_t SkillIdAt(int32_t I) const;
  int32_t SelectedSkillId() const { return SkillIdAt(Index); }
  void SelectSkill(int32_t SkillId);

  uint32_t ActorId = 0;
  TVekHelpWindow HelpWindow;
  TVekWindow StatusLine;
  std::vector<int32_t> SkillList;
  bool Filtered = false;
  TVekWindow SpWindow;

private:
  // In battle, a skill-subset command shows only the skills of its type.
  void FilterBySubset(int32_t CommandId);
};

} // namespace fbw
