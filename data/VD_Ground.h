// The terrain table of the database. Every tile of a tile set names a
// terrain; the terrain under the party decides step damage, the encounter
// rate, the footstep sound, which vehicles pass, the battle background, the
// chances of special battle conditions and the battle position grid.
#pragma once
#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_System.h"

namespace fbw {

class TVekGroundItem : public TCatalogItem {
public:
  explicit TVekGroundItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  // The special battle condition of a random encounter on this terrain:
  // initiative (1), back attack (2), surround (3) and pincer (4) are tried
  // in that order, each when its bit of SpecialFlags is set and a draw below
  // 100 is less than its chance; 0 (normal) when none is taken.
  int32_t ChooseBattleCondition() const;

  int32_t Damage;
  int32_t EncounterRate;
  std::string BattleBackground;
  bool BoatPassable;
  bool ShipPassable;
  bool AirshipPassable;
  bool AirshipLanding;
  uint8_t BushDepth;
  TVekSound Sound;
  uint8_t SoundOnDamageOnly;
  int32_t BackgroundKind;
  std::string FirstFramePicture;
  uint8_t FirstFrameScrollH;
  uint8_t FirstFrameScrollV;
  int32_t FirstFrameSpeedH;
  int32_t FirstFrameSpeedV;
  uint8_t SecondFrameEnabled;
  std::string SecondFramePicture;
  uint8_t SecondFrameScrollH;
  uint8_t SecondFrameScrollV;
  int32_t SecondFrameSpeedH;
  int32_t SecondFrameSpeedV;
  int32_t SpecialFlags;
  int32_t InitiativeChance;
  int32_t BackAttackChance;
  int32_t SurroundChance;
  int32_t PincerChance;
  int32_t Reserved45;
  int32_t GridTop;
  int32_t GridDepth;
  int32_t GridValue;
};

class TVekGround : public TCatalogOf<TVekGroundItem> {
public:
  TVekGround();
};

} // namespace fbw
