// The equipment, status and order screens of the menu: the five slots of a
// hero with a preview of the stats a candidate gives, the hero's status
// page, and the party picked member by member into a new order.
#pragma once
#include <array>
#include <cstdint>

#include "shell/GameWindows.h"
#include "shell/VekHelpWindow.h"

namespace fbw {

class TVekScene;
class TVekgPlayerItem;
class TVekEquipWindow;

// The hero's attack, defence, mind and agility, with the values after a change.
class TVekEquipSubWindow1 : public TVekWindow {
public:
  void Refresh() override;
  void CompareStats();

  TVekEquipWindow *Owner = nullptr;
  int32_t SavedAttack = 0, SavedDefence = 0, SavedMind = 0, SavedAgility = 0;
};

// The five equipment slots and what they hold.
class TVekEquipSubWindow2 : public TVekWindow {
public:
  void Refresh() override;

  TVekEquipWindow *Owner = nullptr;
};

// The candidates for the chosen slot, and the screen around it.
class TVekEquipWindow : public TVekWindow {
public:
  TVekEquipWindow();
  void Build(int32_t Hero);
  void DrawItem(int32_t AX, int32_t AY, int32_t AIndex) override;
  void Refresh() override;
  void Hide() override;
  void Update() override;
  void Draw() override;

  TVekgPlayerItem *Hero() const;
  int32_t CandidateAt(int32_t I) const;

  int32_t ActorId = 0;
  TVekHelpWindow HelpWindow;
  TVekEquipSubWindow1 StatsWindow;
  TVekEquipSubWindow2 SlotsWindow;
  int32_t Slot = 0;
  std::array<int32_t, 5> SavedEquipment{};
  int32_t PreviewIndex = -1;
  // The scene whose fades frame a change of member.
  TVekScene *Scene = nullptr;

private:
  void UpdateHelp();
  void PutBackSaved();
  void RefreshAll();
};

// Draws the slot lines of a hero into a window.
void DrawEquipmentLines(TVekWindow &Window, const TVekgPlayerItem &Hero);

class TVekStatusViewWindow;

class TVekStatusViewHpWindow : public TVekWindow {
public:
  void Refresh() override;
  TVekStatusViewWindow *Owner = nullptr;
};

class TVekStatusViewAbirityWindow : public TVekWindow {
public:
  void Refresh() override;
  TVekStatusViewWindow *Owner = nullptr;
};

class TVekStatusViewEquipWindow : public TVekWindow {
public:
  void Refresh() override;
  TVekStatusViewWindow *Owner = nullptr;
};

// The status page of a hero.
class TVekStatusViewWindow : public TVekWindow {
public:
  TVekStatusViewWindow();
  void Build(int32_t Hero);
  void Hide() override;
  void Update() override;
  void Draw() override;
  TVekgPlayerItem *Hero() const;
  // The row, name, class, title, condition and level of the hero.
  void DrawPage();

  int32_t ActorId = 0;
  TVekStatusViewHpWindow HpWindow;
  TVekStatusViewAbirityWindow AbilityWindow;
  TVekStatusViewEquipWindow EquipPartWindow;
  TVekScene *Scene = nullptr;
};

// The order screen.
class TVekSortWindow : public TVekWindow {
public:
  void Build();
  void Hide() override;
  void Update() override;
  void Draw() override;

  TVekWindow NewOrderWindow;
  TVekWindow ConfirmWindow;
  bool Done = false;
  int32_t PickCount = 0;
  std::array<int32_t, 4> Source{};
  std::array<int32_t, 4> NewOrder{};
  std::array<int32_t, 4> PickedFrom{};

private:
  void Restart();
  void RefreshLists();
  void DrawNames();
};

// The member after (Step 1) or before (Step -1) hero Hero in party order, wrapping.
int32_t NextMemberId(int32_t Hero, int32_t Step);

} // namespace fbw
