// Terrain records: field binder, initial values and the special battle condition.
#include "data/VD_Ground.h"

#include "media/Random.h"
#include "resources/StringTable.h"

namespace fbw {

// Ties the stored field ids of a terrain record to its members, gives those members their starting
// values and draws the special battle condition of an encounter. The constructor runs Clear, so a
// record holds usable values before GetField is asked to bind anything. Integers and booleans have
// their starting value in both places, so a change in one needs the same change in the other. An
// id without a case binds nothing.
void TVekGroundItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    V.BindInteger("Damage", &Damage, 0);
    break;
  case 3:
    V.BindInteger("EncounterRate", &EncounterRate, 100);
    break;
  case 4:
    V.BindString("BattleBackground", &BattleBackground, true);
    break;
  case 5:
    V.BindBoolean("BoatPassable", &BoatPassable, false);
    break;
  case 6:
    V.BindBoolean("ShipPassable", &ShipPassable, false);
    break;
  case 7:
    V.BindBoolean("AirshipPassable", &AirshipPassable, true);
    break;
  case 9:
    V.BindBoolean("AirshipLanding", &AirshipLanding, true);
    break;
  case 11:
    // Members bound as blocks pass no starting value here; theirs is set in Clear alone.
    V.BindBlock("BushDepth", &BushDepth);
    break;
  case 15:
    V.BindRecord("Sound", &Sound);
    break;
  case 16:
    V.BindBlock("SoundOnDamageOnly", &SoundOnDamageOnly);
    break;
  case 17:
    V.BindInteger("BackgroundKind", &BackgroundKind, 0);
    break;
  case 21:
    V.BindString("FirstFramePicture", &FirstFramePicture, true);
    break;
  case 22:
    V.BindBlock("FirstFrameScrollH", &FirstFrameScrollH);
    break;
  case 23:
    V.BindBlock("FirstFrameScrollV", &FirstFrameScrollV);
    break;
  case 24:
    V.BindInteger("FirstFrameSpeedH", &FirstFrameSpeedH, 0);
    break;
  case 25:
    V.BindInteger("FirstFrameSpeedV", &FirstFrameSpeedV, 0);
    break;
  case 30:
    V.BindBlock("SecondFrameEnabled", &SecondFrameEnabled);
    break;
  case 31:
    V.BindString("SecondFramePicture", &SecondFramePicture, true);
    break;
  case 32:
    V.BindBlock("SecondFrameScrollH", &SecondFrameScrollH);
    break;
  case 33:
    V.BindBlock("SecondFrameScrollV", &SecondFrameScrollV);
    break;
  case 34:
    V.BindInteger("SecondFrameSpeedH", &SecondFrameSpeedH, 0);
    break;
  case 35:
    V.BindInteger("SecondFrameSpeedV", &SecondFrameSpeedV, 0);
    break;
  case 40:
    V.BindInteger("SpecialFlags", &SpecialFlags, 0);
    break;
  case 41:
    V.BindInteger("InitiativeChance", &InitiativeChance, 15);
    break;
  case 42:
    V.BindInteger("BackAttackChance", &BackAttackChance, 10);
    break;
  case 43:
    V.BindInteger("SurroundChance", &SurroundChance, 10);
    break;
  case 44:
    V.BindInteger("PincerChance", &PincerChance, 5);
    break;
  case 45:
    V.BindInteger("Reserved45", &Reserved45, 0);
    break;
  case 46:
    V.BindInteger("GridTop", &GridTop, 120);
    break;
  case 47:
    V.BindInteger("GridDepth", &GridDepth, 392);
    break;
  case 48:
    V.BindInteger("GridValue", &GridValue, 16000);
    break;
  }
}

// The numeric and boolean members have no initialisers in the class, so a new member must be set
// here or it starts out indeterminate.
void TVekGroundItem::Clear() {
  Name.clear();
  Damage = 0;
  EncounterRate = 100;
  BattleBackground.clear();
  BoatPassable = false;
  ShipPassable = false;
  AirshipPassable = true;
  AirshipLanding = true;
  BushDepth = 0;
  Sound.Clear();
  SoundOnDamageOnly = 0;
  BackgroundKind = 0;
  FirstFramePicture.clear();
  FirstFrameScrollH = 0;
  FirstFrameScrollV = 0;
  FirstFrameSpeedH = 0;
  FirstFrameSpeedV = 0;
  SecondFrameEnabled = 0;
  SecondFramePicture.clear();
  SecondFrameScrollH = 0;
  SecondFrameScrollV = 0;
  SecondFrameSpeedH = 0;
  SecondFrameSpeedV = 0;
  SpecialFlags = 0;
  InitiativeChance = 15;
  BackAttackChance = 10;
  SurroundChance = 10;
  PincerChance = 5;
  Reserved45 = 0;
  GridTop = 120;
  GridDepth = 392;
  GridValue = 16000;
}

// Kinds are tried in order and the first success wins, so a later kind is reached only when the
// earlier allowed ones fail. With all four bits set and the starting chances, an even draw gives
// initiative 15% and back attack 85% of 10%, or 8.5%.
int32_t TVekGroundItem::ChooseBattleCondition() const {
  // The position in this array is also the bit number in SpecialFlags and, plus one, the result,
  // so the order must not change.
  const int32_t Chances[4] = {InitiativeChance, BackAttackChance, SurroundChance, PincerChance};
  for (int32_t Kind = 0; Kind < 4; ++Kind) {
    // A kind this terrain does not allow draws no number.
    if ((SpecialFlags & (1 << Kind)) == 0)
      continue;
    // With SpecialFlags 5, only initiative and surround are tried: draws of 40 and 7 against 15
    // and 10 return 3.
    if (Random(100) < Chances[Kind])
      return Kind + 1;
  }
  // A newly cleared terrain has no bits set and ends here without drawing.
  return 0;
}

TVekGround::TVekGround() : TCatalogOf(SMissingTerrain) {}

} // namespace fbw
