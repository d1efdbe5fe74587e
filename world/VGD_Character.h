// TVekgCharacter: the base of every character on the map (the party, the
// map events, the vehicles). It holds a tile position and the step or jump
// in progress in 1/256 tile, the move direction and the sprite facing,
// speed and frequency, layer, sprite, flash and transparency, and a forced
// move route. It steps one tile at a time with collision and passability
// tests, jumps, runs move routes, animates its walking frames and draws
// itself onto the screen board.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/Catalog.h"
#include "data/VD_MoveRoute.h"

namespace fbw {

class TNimbraBoard;

// 0 up, 1 right, 2 down, 3 left, 4 up-right, 5 down-right, 6 down-left, 7 up-left.
using TDirection = uint8_t;
inline constexpr TDirection drUp = 0, drRight = 1, drDown = 2, drLeft = 3, drUpRight = 4, drDownRight = 5,
                            drDownLeft = 6, drUpLeft = 7;
// 0 below the hero, 1 with the hero, 2 above the hero.
using TCharacterLayer = uint8_t;

// The timing tables by speed 1 to 6 and frequency 1 to 8 (out-of-range
// values are clamped into the tables).
int32_t StepPerFrame(int32_t Speed);
int32_t JumpPerFrame(int32_t Speed);
int32_t MovingAnimFrames(int32_t Speed);
int32_t StandingAnimFrames(int32_t Speed);
int32_t SpinFrames(int32_t Speed);
int32_t StopWaitFrames(int32_t Frequency);

class TVekgCharacter : public TCatalogItem {
public:
  explicit TVekgCharacter(int32_t AId);
  ~TVekgCharacter() override;

  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  void Clear() override;

  // What kind of map character this is; the map events answer their page.
  virtual bool IsMapEvent() const { return Id > 0; }
  virtual bool HasPage() const { return false; }
  virtual int32_t PageTrigger() const { return -1; }
  virtual void StartByTouch(bool ByKey) { (void)ByKey; }
  // What the map interpreter asks of a map event: it was started and its
  // script has not been taken yet (the interpreter clears it when it pushes
  // the script), it was started with the decision key, and its active page
  // (0 without one).
  virtual bool ScriptStarted() const { return false; }
  virtual void SetScriptStarted(bool Value) { (void)Value; }
  virtual bool ScriptStartedByKey() const { return false; }
  virtual int32_t CurrentPageId() const { return 0; }

  virtual bool IsOnScreen();
  virtual bool CollidesWith(TVekgCharacter &Other, bool BlocksHeroLayer);
  virtual bool CanMove(int32_t FromX, int32_t FromY, int32_t ToX, int32_t ToY, bool HasDeparture = true);
  virtual void Move(TDirection ADirection);
  virtual void UpdateStep(int32_t Amount);
  virtual void UpdateAnimation();
  // The character's own movement in a frame with no step in progress.
  virtual void UpdateSelfMovement() = 0;
  virtual void UpdateFacing();
  virtual void SetSprite(const std::string &Name, int32_t Index);
  virtual void SetPosition(int32_t AMapId, int32_t AX, int32_t AY);
  virtual void Update();
  virtual void Draw(TNimbraBoard &Board);

  void Flash(int32_t Red, int32_t Green, int32_t Blue, double Strength, int32_t Frames);
  void ForceMoveRoute(const uint8_t *Commands, int32_t ByteCount, int32_t Frequency, bool Repeat,
                      bool Skippable);
  void CancelForcedRoute();
  // The move-route interpreter over Route from Index.
  void RunMoveRoute(TVekMoveRoute &Route, int32_t &Index, bool Forced);

  void TurnToward(int32_t TX, int32_t TY);
  void TurnLeft90();
  void TurnRight90();
  void Turn180();
  void TurnRandom90();
  void FaceRandom();
  void FaceHero();
  void FaceAwayFromHero();
  void Jump(int32_t ToX, int32_t ToY);

  int32_t ScreenX() const;
  int32_t ScreenY() const;
  int32_t JumpHeight() const;
  int32_t BushDepth() const;
  int32_t TerrainId() const;
  bool SameTileAs(const TVekgCharacter &Other) const;
  static int32_t DirectionBit(int32_t FromX, int32_t FromY, int32_t ToX, int32_t ToY);
  void SetHidden(bool Value);
  // No step or jump in progress.
  bool IsStanding() const { return StepRemaining <= 0; }

  bool Active = true;
  int32_t MapId = 0;
  int32_t X = 0;
  int32_t Y = 0;
  TDirection Direction = drDown;
  uint8_t Facing = 2;
  int32_t AnimFrame = 1;
  int32_t Transparency = 0;
  int32_t StepRemaining = 0;
  int32_t MoveFrequency = 2;
  int32_t SavedFrequency = 2;
  TCharacterLayer Layer = 1;
  bool OverlapForbidden = false;
  uint8_t AnimationType = 0;
  bool FacingLocked = false;
  int32_t MoveSpeed = 3;
  std::unique_ptr<TVekMoveRoute> ForcedRoute;
  bool RouteForced = false;
  int32_t RouteIndex = 0;
  bool RouteCompleted = false;
  bool Hidden = false;
  bool Through = false;
  bool AnimationPaused = false;
  bool EffectiveThrough = false;
  int32_t StopCounter = 0;
  int32_t AnimCounter = 0;
  int32_t StopWait = 0;
  bool Jumping = false;
  int32_t JumpStartX = 0;
  int32_t JumpStartY = 0;
  bool Busy = false;
  bool Flying = false;
  std::string SpriteName;
  int32_t SpriteIndex = 0;
  bool UpdatedThisFrame = false;
  // A map event's place in the map's event list, as the map's per-cell
  // index filed it (-1 for the party and the vehicles); not saved.
  int32_t EventSlot = -1;
  int32_t FlashRed = 100, FlashGreen = 100, FlashBlue = 100;
  double FlashStrength = 0;
  int32_t FlashFrames = 0;

protected:
  // The neighbour of a cell in a straight or diagonal direction (not wrapped).
  static void Neighbour(TDirection D, int32_t &NX, int32_t &NY);
  // Some map character standing on the (wrapped) cell, updated first for
  // this frame, still stands there and collides with this one.
  bool CharacterBlocks(int32_t AX, int32_t AY, bool BlocksHeroLayer);

private:
  // Set by a route command that ends this frame's run of the route.
  bool StopAfterCommand = false;
  void RunRouteCommand(TVekMoveRoute &Route, int32_t &Index, bool Forced, TDirection KeptDirection,
                       uint8_t KeptFacing);
  void RouteMove(TVekMoveRoute &Route, int32_t &Index, TDirection KeptDirection, uint8_t KeptFacing,
                 bool Forward);
  void RouteJump(TVekMoveRoute &Route, int32_t &Index, TDirection KeptDirection, uint8_t KeptFacing);
};

} // namespace fbw
