// TVekMenuScene: scene 1, the in-game menu. A column of the commands the
// database chooses, the gold and the party's status list; from there the
// item, skill, equipment, status and order screens, the save scene, the
// battle time-gauge mode, a member's battle row and the end-game question.
// Every change of screen fades out and in by 20; leaving returns to the map.
#pragma once
#include <cstdint>

#include "scenes/VS_MenuScreens.h"
#include "shell/GameWindows.h"
#include "shell/VS_Base.h"
#include "shell/VekGoldWindow.h"
#include "shell/VekItemWindow.h"
#include "shell/VekSkillWindow.h"

namespace fbw {

// The party's status list: face, name, title, level, condition, HP, SP and experience of each member.
class TVekMenuStatusWindow1 : public TVekWindow {
public:
  void Build();
  void Draw() override;
};

// The target list of an item or a skill, with two header windows.
class TVekMenuStatusWindow2 : public TVekWindow {
public:
  void Build();
  void Refresh() override;
  void Hide() override;
  void Draw() override;

  TVekWindow InfoWindow1;
  TVekWindow InfoWindow2;
};

// The teleport destinations (the escape point is never listed).
class TVekTeleportWindow : public TVekWindow {
public:
  void Build();
  void DrawItem(int32_t AX, int32_t AY, int32_t AIndex) override;
};

// The end-game question with its yes and no choices.
class TVekEndWindow : public TVekWindow {
public:
  void Build();
  void Hide() override;
  void Update() override;
  void Draw() override;

  TVekWindow QuestionWindow;
};

class TVekMenuScene : public TVekScene {
public:
  enum TMenuState : uint8_t {
    msMain, msItems, msItemTarget, msSkills, msSkillTarget, msTeleport, msEquip, msEndGame, msStatus, msOrder
  };

  TVekMenuScene();
  ~TVekMenuScene() override;

  void Reset() override;
  void Draw() override;
  // The per-frame step while the scene number is 1.
  void Update();

  uint8_t State = msMain;
  bool Opened = false;
  TVekWindow CommandWindow;
  TVekGoldWindow GoldWindow;
  TVekMenuStatusWindow1 StatusWindow;
  TVekMenuStatusWindow2 TargetWindow;
  TVekItemWindow ItemWindow;
  TVekSkillWindow SkillWindow;
  TVekTeleportWindow TeleportWindow;
  TVekEquipWindow EquipWindow;
  TVekEndWindow EndWindow;
  int32_t ItemTopRow = 0, ItemIndex = 0;
  int32_t SkillTopRow = 0, SkillIndex = 0;
  int32_t UsedItemId = 0;
  int32_t UsedSkillId = 0;
  TVekStatusViewWindow StatusViewWindow;
  TVekSortWindow SortWindow;

  // The command of kind 1 to 8 on line Line, or 0 (the end-game line, an unknown kind).
  int32_t CommandKind(int32_t Line) const;
  int32_t CommandCount() const;

private:
  void OpenMenu();
  void DrawCommands();
  void LeaveMenu();
  void LeaveMenuFast();
  void ClearScreen();
  // Fades out, clears the screen and takes the new state.
  void BeginState(uint8_t NewState);
  void BackToMain();
  void HideAll();

  void UpdateMain();
  void UpdateEndGame();
  void UpdateEquip();
  void UpdateStatus();
  void UpdateOrder();

  // Item and skill use.
  void OpenItems();
  void OpenSkills();
  void OpenItemTarget();
  void OpenSkillTarget();
  void OpenTeleport();
  void ReturnToItems();
  void ReturnToSkills();
  void SetTargetCursor(bool ForItem);
  void DrawItemHeader();
  void DrawSkillHeader();
  void UpdateItems();
  void UpdateItemTarget();
  void UpdateSkills();
  void UpdateSkillTarget();
  void UpdateTeleport();
  void UseItem();
  void UseSkill();
  void UseFieldSkill();
  void PayFieldSkill();
  void AfterMapTeleport();

  int32_t SelectedMember() const { return StatusWindow.Index; }
};

extern TVekMenuScene *VekMenuScene;

} // namespace fbw
