// TVekgParty: the party as one character on the map (id 0), save section
// 104. It reads the player's direction and decision keys, walks, starts
// map events by touch and by the decision key, rolls random encounters and
// starts them, applies terrain damage and footstep sounds, boards and
// leaves the vehicles, keeps the view following it with a camera that
// event commands can pan, raises the menu request on the cancel key, and
// on a map change loads the new map and applies the map tree's music,
// permissions and battle background.
#pragma once
#include <cstdint>

#include "world/VGD_Character.h"

namespace fbw {

// 0 on foot, 1 boat, 2 ship, 3 airship.
using TVehicleKind = int32_t;

class TVekgParty : public TVekgCharacter {
public:
  TVekgParty();
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  void Clear() override;
  // The record, then the party's map file is loaded afresh.
  void LoadFromStream(TStream &Stream) override;
  // Stores the current map file's and the database's save counters first.
  void SaveToStream(TStream &Stream) override;

  bool CollidesWith(TVekgCharacter &Other, bool BlocksHeroLayer) override;
  bool CanMove(int32_t FromX, int32_t FromY, int32_t ToX, int32_t ToY, bool HasDeparture = true) override;
  void Move(TDirection ADirection) override;
  void UpdateStep(int32_t Amount) override;
  void UpdateSelfMovement() override;
  void SetSprite(const std::string &Name, int32_t Index) override;
  void SetPosition(int32_t AMapId, int32_t AX, int32_t AY) override;
  void Update() override;
  void Draw(TNimbraBoard &Board) override;

  void ResetAnimation();
  // Takes the leader's walking graphic again.
  void RefreshSprite();
  bool BoardOrLeaveVehicle();
  // Leaves any vehicle at once.
  void LeaveVehicle();
  bool TouchHere(int32_t Trigger, bool ByKey);
  bool TouchFront(int32_t Trigger, bool ByKey);
  void PanScreen(int32_t ADirection, int32_t Tiles, int32_t Speed);
  void ResetPan(int32_t Speed);
  int32_t PanFramesLeft() const;
  void SetCameraX(int32_t V) { CameraX = CameraTargetX = V; }
  void SetCameraY(int32_t V) { CameraY = CameraTargetY = V; }
  // The encounter roll after a step, and the start of a rolled encounter.
  void TestEncounter();
  void StartEncounter();
  // The airship rises or lands in this frame.
  bool AirshipLandingStep();
  bool CanAirshipLand();

  void SetDirection(uint8_t ADirection) { Direction = ADirection; }
  void SetFacing(uint8_t AFacing) { Facing = AFacing; }
  bool IsFlying() const { return Flying; }
  // The saved map events and map interpreter belong to the map file now loaded.
  bool SavedMapIsCurrent() const;
  // The saved common events belong to the database now loaded.
  bool SavedDatabaseIsCurrent() const;

  bool Boarding = false;
  bool Aboard = false;
  TVehicleKind VehicleKind = 0;
  bool Leaving = false;
  int32_t SavedSpeed = 4;
  bool MenuRequested = false;
  bool CameraFollows = true;
  int32_t CameraX = 2304, CameraY = 1792;
  int32_t CameraTargetX = 2304, CameraTargetY = 1792;
  int32_t PanSpeed = 16;
  int32_t EncounterCounter = 0;
  bool EncounterPending = false;
  int32_t MapSaveCount = 0;
  int32_t DatabaseSaveCount = 0;

private:
  void ApplyMapTree();
  // Raises the missing-map error for a map the game does not have.
  static void RequireMap(int32_t AMapId);
  // A cell outside the loaded map: wrapped on a looping axis, held at the edge on the others.
  void HoldInsideMap(int32_t &AX, int32_t &AY) const;
  void StepEffects();
};

} // namespace fbw
