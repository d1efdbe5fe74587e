// TVekItemWindow: a two-column item list with its help window: the party's
// inventory in the menu, or a hero's battle items.
#pragma once
#include <cstdint>

#include "shell/VekHelpWindow.h"

namespace fbw {

class TVekItemWindow : public TVekWindow {
public:
  // ActorId 0 or less lists the party inventory, else that hero's battle items.
  void Setup(int32_t AActorId);
  void DrawItem(int32_t AX, int32_t AY, int32_t AIndex) override;
  void Update() override;
  void Draw() override;
  void Hide() override;
  void UpdateHelp();
  // The item id under the cursor; 0 when out of range.
  int32_t SelectedItemId() const;
  bool IsValidSelection(int32_t ItemId) const { return ItemId > 0 && Index < ItemTotal; }

  int32_t ActorId = 0;
  TVekHelpWindow HelpWindow;
  int32_t ItemTotal = 0;

private:
  int32_t ItemIdAt(int32_t I) const;
  int32_t CountAt(int32_t I) const;
  bool UsableNow(int32_t ItemId) const;
};

} // namespace fbw
