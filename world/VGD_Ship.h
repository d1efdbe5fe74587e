// TVekgShip: one of the three vehicles on the map (kind 1 the boat, 2 the
// ship, 3 the airship), save sections 105 to 107. Each is a map character
// with id 0 that stands where the party left it, follows the party while
// ridden, moves over the terrain its kind allows, animates all the time
// and, for the flying airship, is drawn raised above its shadow. Boarding,
// leaving and the airship's rise and landing are run by the party; the
// party reaches the vehicles through TVekgShipLinks, which the runtime-state
// root installs.
#pragma once
#include <cstdint>
#include <string>

#include "world/VGD_Character.h"
#include "world/VGD_FieldLinks.h"

namespace fbw {

class TVekgParty;

class TVekgShip : public TVekgCharacter {
public:
  explicit TVekgShip(int32_t AKind);

  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  // The character's Clear, then the kind's start position from the map
  // tree, its speed, facing left, the counters 0 and no graphic override.
  void Clear() override;
  // The record, then the graphic taken again.
  void LoadFromStream(TStream &Stream) override;

  std::string GetGraphicName() const;
  int32_t GetGraphicIndex() const;
  // An override equal to the database's sheet and index for the kind is no override.
  void SetGraphic(const std::string &Name, int32_t Index);
  // Takes the vehicle's sprite again.
  void RefreshGraphic();
  // Direction and facing left.
  void ResetFacing();
  // Stands where the party stands, in the same step.
  void FollowParty(TVekgParty &Party);
  // A vehicle standing on the loaded map outside its edges is brought back
  // inside (wrapped on a looping axis, held at the edge on the others).
  void HoldInsideMap();

  bool IsOnScreen() override;
  bool CollidesWith(TVekgCharacter &Other, bool BlocksHeroLayer) override;
  bool CanMove(int32_t FromX, int32_t FromY, int32_t ToX, int32_t ToY, bool HasDeparture = true) override;
  void UpdateAnimation() override;
  void UpdateSelfMovement() override;
  void SetPosition(int32_t AMapId, int32_t AX, int32_t AY) override;
  void Draw(TNimbraBoard &Board) override;

  // The airship carries the party through the air.
  bool IsFlyingAirship() const { return Kind == 3 && Flying; }
  // The flying airship's shadow value and how many pixels its sprite stands
  // above its place: rising from the ground, or landing.
  void FlightOffsets(int32_t &ShadowValue, int32_t &Raise) const;

  int32_t Kind;
  int32_t Ascent = 0;
  int32_t Descent = 0;
  std::string GraphicName;
  int32_t GraphicIndex = 0;

private:
  std::string DatabaseGraphicName() const;
  int32_t DatabaseGraphicIndex() const;
  // The kind given at creation: a damaged saved kind never turns the boat into another vehicle.
  int32_t CreatedKind;
};

// The vehicles as the party and the map see them: the three globals.
class TVekgShipLinks : public TVekgVehicleLinks {
public:
  TVekgCharacter *Vehicle(int32_t Kind) override;
  void FollowParty(int32_t Kind) override;
  int32_t VehicleSpeed(int32_t Kind) override;
  void ResetVehicleFacing(int32_t Kind) override;
  int32_t AirshipAscent() override;
  void SetAirshipAscent(int32_t Value) override;
  int32_t AirshipDescent() override;
  void SetAirshipDescent(int32_t Value) override;
  void MapLoaded() override;
};

// Vehicle 1, 2 or 3; nullptr for any other kind or while no root exists.
TVekgShip *ShipOfKind(int32_t Kind);

} // namespace fbw
