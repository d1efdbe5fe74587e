// The hero records of a game in progress, one per database hero: save
// section 108. So far only what the runtime-state root, the save header and
// the party records need: name, level, hit and skill points, face,
// equipment and class, taken from the database hero on reset, with every
// other saved field kept as read. Growth, conditions and the battle answers
// belong to the hero records' own unit.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "world/VGD_KeptFields.h"

namespace fbw {

class TVekPlayerItem;

// A hero's name or title of this one byte stands for the database's.
inline constexpr char DatabaseNameMark = '\001';

class TVekgPlayerItem : public TCatalogItem {
public:
  explicit TVekgPlayerItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  // Reset from the database hero.
  void Clear() override;

  // The hero's name; "\001" stands for the database name.
  std::string GetName() const;
  std::string GetFaceName() const;
  int32_t GetFaceIndex() const;
  int32_t GetLevel() const { return Level; }
  int32_t GetHp() const { return Hp; }
  int32_t GetSp() const { return Sp; }
  int32_t GetMaxHp() const;
  int32_t GetMaxSp() const;
  int32_t GetAgility() const;
  // Item id in equipment slot 0 to 4; 0 outside.
  int32_t GetEquipment(int32_t Slot) const;
  int32_t GetClassId() const { return CurrentClass; }
  // No condition that forbids action is held.
  bool CanAct() const { return true; }

  std::string FaceName;
  int32_t FaceIndex = 0;
  int32_t Level = 1;
  std::array<uint16_t, 5> Equipment{};
  int32_t Hp = 0;
  int32_t Sp = 0;
  int32_t CurrentClass = -1;

private:
  const TVekPlayerItem *DbHero() const;
  TVekgKeptFields Kept;
};

class TVekgPlayer : public TCatalogOf<TVekgPlayerItem> {
public:
  TVekgPlayer();
  // One cleared record per database hero.
  void Reset();
  // The saved list; then a fresh record for each database hero the save lacks.
  void LoadFromStream(TStream &Stream) override;
};

} // namespace fbw
