// The troop table of the database: the groups of monsters a battle is
// fought against, with their members, the terrains they appear on and
// their battle event pages with the pages' trigger conditions.
#pragma once
#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_ByteArray.h"
#include "data/VD_Event.h"

namespace fbw {

// Condition bits of a battle event page's trigger.
enum TBattleEventTriggerFlag : uint16_t {
  btSwitchA = 0x0001,
  btSwitchB = 0x0002,
  btVariable = 0x0004,
  btTurn = 0x0008,
  btFatigue = 0x0010,
  btEnemyHp = 0x0020,
  btHeroHp = 0x0040,
  btEnemyTurn = 0x0080,
  btHeroTurn = 0x0100,
  btHeroCommand = 0x0200,
};

// The conditions of a battle event page; a page without flags never starts.
class TVekBattleEventTrigger : public TCatalogBaseItem {
public:
  TVekBattleEventTrigger() { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  uint16_t Flags;
  int32_t SwitchA;
  int32_t SwitchB;
  int32_t VariableId;
  int32_t VariableValue;
  int32_t TurnA;
  int32_t TurnB;
  int32_t FatigueMin;
  int32_t FatigueMax;
  int32_t EnemyIndex;
  int32_t EnemyHpMin;
  int32_t EnemyHpMax;
  int32_t HeroId;
  int32_t HeroHpMin;
  int32_t HeroHpMax;
  int32_t TurnEnemyIndex;
  int32_t TurnEnemyA;
  int32_t TurnEnemyB;
  int32_t TurnHeroId;
  int32_t TurnHeroA;
  int32_t TurnHeroB;
  int32_t CommandHeroId;
  int32_t CommandId;
};

// One battle event page: its trigger and its packed command list.
class TVekBattleEventPageItem : public TVekBaseEventPageItem {
public:
  explicit TVekBattleEventPageItem(int32_t AId) : TVekBaseEventPageItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  TVekBattleEventTrigger Trigger;
};

// A troop's pages; a missing page is nil, never an error.
class TVekBattleEventPage : public TCatalogOf<TVekBattleEventPageItem> {};

// One troop member; its Name is not stored.
class TVekMonGroupMonsterItem : public TCatalogItem {
public:
  explicit TVekMonGroupMonsterItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  int32_t MonsterId;
  int32_t X;
  int32_t Y;
  bool Hidden;
};

class TVekMonGroupMonster : public TCatalogOf<TVekMonGroupMonsterItem> {};

class TVekMonGroupItem : public TCatalogItem {
public:
  explicit TVekMonGroupItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;
  // The one battle event page its Clear makes, and the terrain flags.
  static int64_t InitialHeapBytes() { return TVekBattleEventPage().ItemFootprint() + CatalogItemOverhead; }
  void SaveToStream(TStream &Stream) override;

  // Whether the troop is met on a terrain of a 1-based id; 1 when the array does not hold it.
  int32_t GetTerrainFlag(int32_t TerrainId) const { return Terrains.Get(TerrainId, 1); }
  void SetTerrainCount(int32_t N) { Terrains.SetCount(N, 1); }

  TVekMonGroupMonster Members;
  int32_t AutoArrange;
  TVekByteArray Terrains;
  bool RandomAppearance;
  TVekBattleEventPage EventPages;
};

class TVekMonGroup : public TCatalogOf<TVekMonGroupItem> {
public:
  TVekMonGroup();
};

} // namespace fbw
