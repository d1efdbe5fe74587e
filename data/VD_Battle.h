// Battle settings of the database (layout, battle commands, what a lost
// random encounter leads to, how battlers are placed), the per-hero battler
// data that every item and skill carries, and the placement functions that
// give the screen position of every hero and monster when a battle starts.
#pragma once
#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace fbw {

// How one hero moves and looks while attacking with an item or using a
// skill; the entry's id is the hero's id.
class TVekCBADataItem : public TCatalogItem {
public:
  explicit TVekCBADataItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  int32_t Reserved2;
  int32_t WeaponDisplay;
  int32_t WeaponStrip;
  int32_t MoveKind;
  int32_t Afterimage;
  int32_t HitCount;
  bool Ranged;
  int32_t ProjectileStrip;
  int32_t ProjectileSpeed;
  int32_t AnimationId;
  int32_t SkillPose;
};

class TVekCBAData : public TCatalogOf<TVekCBADataItem> {
public:
  TVekCBAData();
};

// What choosing a battle command does; values above 6 act as special.
enum TBattleCommandKind : int32_t {
  bckAttack = 0,
  bckSkill = 1,
  bckSkillSubset = 2,
  bckDefend = 3,
  bckItem = 4,
  bckEscape = 5,
  bckSpecial = 6,
};

class TVekBattleCMDItem : public TCatalogItem {
public:
  explicit TVekBattleCMDItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  int32_t Kind;
};

class TVekBattleCMD : public TCatalogOf<TVekBattleCMDItem> {
public:
  TVekBattleCMD();
};

// The battle settings: one record.
class TVekBattle : public TCatalogBaseItem {
public:
  TVekBattle() { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  // Empties the command list and creates the commands 1 to N in their initial state.
  static void SetCommandCount(TVekBattleCMD &List, int32_t N);

  // Screen coordinates of a battler when a battle starts. Condition is the
  // battle condition (0 normal, 1 initiative, 2 back attack, 3 surround,
  // 4 pincer), Count the battlers on that side, Index the battler's place,
  // RowShift 24 for a hero in the front row and 0 in the back row,
  // HalfWidth half the monster picture's width. TerrainId 1 or more takes
  // the battlefield from that terrain (its lookup raises when it is
  // missing), otherwise from BackdropKind.
  static int32_t HeroBattlerX(int32_t Condition, int32_t BackdropKind, int32_t TerrainId, int32_t Count,
                              int32_t Index, int32_t RowShift);
  static int32_t HeroBattlerY(int32_t Condition, int32_t BackdropKind, int32_t TerrainId, int32_t Count,
                              int32_t Index);
  static int32_t MonsterBattlerX(int32_t Condition, int32_t BackdropKind, int32_t TerrainId, int32_t Count,
                                 int32_t Index, int32_t HalfWidth);
  static int32_t MonsterBattlerY(int32_t Condition, int32_t BackdropKind, int32_t TerrainId, int32_t Count,
                                 int32_t Index);
  // The facing of a monster: 1 for initiative, back attack and surround,
  // alternating by place under a pincer, 0 otherwise.
  static int32_t BattlerSide(int32_t Condition, int32_t Index);

  int32_t PlacementMode;
  int32_t ContinueAfterDefeat;
  int32_t Reserved6;
  int32_t Layout;
  bool Reserved9;
  TVekBattleCMD Commands;
  int32_t DefeatCommonEvent;
  int32_t WindowSize;
  bool TranslucentWindows;
  bool DefeatTeleport;
  int32_t DefeatMapId;
  int32_t DefeatX;
  int32_t DefeatY;
  int32_t DefeatFacing;
};

} // namespace fbw
