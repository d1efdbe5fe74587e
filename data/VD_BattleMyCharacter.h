// The battler animation sets of the database: how a hero looks on the
// side-view battle screen. A set has 32 poses (each a strip of three 48 x 48
// cells of a battle character picture, or a battle animation), 32 weapon
// pictures and the speed of the strike poses.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "data/Catalog.h"

namespace fbw {

// Poses and weapon pictures per set.
inline constexpr int32_t BattlerPoseCount = 32;
inline constexpr int32_t BattlerWeaponCount = 32;

class TVekBattleMyCharacterItem : public TCatalogItem {
public:
  explicit TVekBattleMyCharacterItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  std::string FileName;
  int32_t Row;
  // 0: the pose is the picture strip; any other value: the battle animation AnimationId.
  int32_t PoseKind;
  int32_t AnimationId;
};

// The poses of a set, looked up by their 0-based index.
class TVekBattleMyCharacter : public TCatalogOf<TVekBattleMyCharacterItem> {
public:
  TVekBattleMyCharacter();
};

class TVekCBAWeaponItem : public TCatalogItem {
public:
  explicit TVekCBAWeaponItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  std::string FileName;
  int32_t Row;
};

// The weapon (and projectile) pictures of a set, looked up by their 0-based index.
class TVekCBAWeapon : public TCatalogOf<TVekCBAWeaponItem> {
public:
  TVekCBAWeapon();
};

class TVekAnimation2Item : public TCatalogItem {
public:
  explicit TVekAnimation2Item(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  // The cell (0, 1 or 2) of a strike pose after Timer ticks: Timer div Speed,
  // at most 2. A Speed of 0 or below shows the last cell at once.
  int32_t StrikeCell(int32_t Timer) const;

  // The poses and weapon pictures. A set starts with 32 named poses and 32
  // empty weapon pictures; they are built when first asked for, so a set
  // read without its lists costs no more than the bytes it was read from.
  TVekBattleMyCharacter &Poses() const;
  TVekCBAWeapon &Weapons() const;

  int32_t Speed;

private:
  // Null, or the lists as last built or read; the Pending flags say they
  // still stand for the initial lists (their contents are then stale).
  mutable std::unique_ptr<TVekBattleMyCharacter> PoseList;
  mutable std::unique_ptr<TVekCBAWeapon> WeaponList;
  mutable bool PosesPending = true;
  mutable bool WeaponsPending = true;
};

class TVekAnimation2 : public TCatalogOf<TVekAnimation2Item> {
public:
  TVekAnimation2();
};

} // namespace fbw
