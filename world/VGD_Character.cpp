// The map character base (see the header): its saved fields, stepping with
// collision and passability tests, jumps, the move-route interpreter, the
// walking animation and drawing.
#include "world/VGD_Character.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/DataBaseObj.h"
#include "data/GR_CharSet.h"
#include "data/GR_ChipSet.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_System.h"
#include "media/NimbraSheet.h"
#include "media/Random.h"
#include "world/SaveData.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Position.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

// Moves V by whole turns of Span until it is at least Low, or else until it
// is at most High, as repeated single turns would, in one step.
int32_t WrapInto(int32_t V, int32_t Low, int32_t High, int32_t Span) {
  // Works in 64 bits so that the sums cannot overflow, and rounds the number of turns up. With Low
  // -8, High 327 and Span 320, -30 needs 341 / 320 = 1 turn and gives 290; 700 needs 692 / 320 = 2
  // turns and gives 60. Span must be positive.
  int64_t W = V;
  if (W < Low)
    W += (int64_t{Low} - W + Span - 1) / Span * Span;
  else if (W > High)
    W -= (W - High + Span - 1) / Span * Span;
  return static_cast<int32_t>(W);
}

// Units of a 256-unit step covered per frame, for speeds 1 to 6: speed 1 crosses a cell in 64
// frames, speed 6 in 2.
constexpr std::array<int32_t, 6> StepTable{4, 8, 16, 32, 64, 128};
// Not every entry divides 256: 12 units take 22 frames and overshoot, which UpdateStep cuts off at
// 0.
constexpr std::array<int32_t, 6> JumpTable{8, 12, 16, 24, 32, 64};
// Frames each animation picture is held while walking. Each entry is below its counterpart in
// StandingAnimTable, which the resting rule in UpdateAnimation relies on.
constexpr std::array<int32_t, 6> MovingAnimTable{12, 10, 8, 6, 5, 4};
constexpr std::array<int32_t, 6> StandingAnimTable{16, 12, 10, 8, 7, 6};
constexpr std::array<int32_t, 6> SpinTable{24, 16, 12, 8, 6, 4};
// Standing frames to wait before the next route command, for frequencies 1 to 8; frequency 8 does
// not wait at all.
constexpr std::array<int32_t, 8> StopWaitTable{256, 128, 64, 32, 16, 8, 4, 0};

// Clamping keeps the table index valid for a speed read from a damaged save: 0 counts as 1 and 9
// as 6.
int32_t BySpeed(const std::array<int32_t, 6> &Table, int32_t Speed) {
  return Table[static_cast<size_t>(std::clamp(Speed, 1, 6) - 1)];
}

// A diagonal belongs to one horizontal and one vertical part, so code that tests the parts
// separately handles all eight directions.
bool RightPart(TDirection D) {
  return D == drRight || D == drUpRight || D == drDownRight;
}
bool LeftPart(TDirection D) {
  return D == drLeft || D == drDownLeft || D == drUpLeft;
}
bool UpPart(TDirection D) {
  return D == drUp || D == drUpRight || D == drUpLeft;
}
bool DownPart(TDirection D) {
  return D == drDown || D == drDownRight || D == drDownLeft;
}

int32_t MapWidth() {
  return VekgMap ? VekgMap->GetWidth() : 20;
}
int32_t MapHeight() {
  return VekgMap ? VekgMap->GetHeight() : 15;
}

} // namespace

int32_t StepPerFrame(int32_t Speed) {
  return BySpeed(StepTable, Speed);
}
int32_t JumpPerFrame(int32_t Speed) {
  return BySpeed(JumpTable, Speed);
}
int32_t MovingAnimFrames(int32_t Speed) {
  return BySpeed(MovingAnimTable, Speed);
}
int32_t StandingAnimFrames(int32_t Speed) {
  return BySpeed(StandingAnimTable, Speed);
}
int32_t SpinFrames(int32_t Speed) {
  return BySpeed(SpinTable, Speed);
}
int32_t StopWaitFrames(int32_t Frequency) {
  return StopWaitTable[static_cast<size_t>(std::clamp(Frequency, 1, 8) - 1)];
}

TVekgCharacter::TVekgCharacter(int32_t AId)
    : TCatalogItem(AId), ForcedRoute(std::make_unique<TVekMoveRoute>()) {
  // Clear dereferences ForcedRoute, so the route has to exist already; the initializer list
  // creates it.
  Clear();
}

TVekgCharacter::~TVekgCharacter() = default;

// Binds each saved field id to its member. The ids are part of the save format, so a changed or
// reused id would make existing saves load into the wrong member. SavedFrequency and
// StopAfterCommand are not bound here.
void TVekgCharacter::GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) {
  (void)ForLoad;
  switch (FieldId) {
  case 1:
    V.BindBoolean("Active", &Active, true);
    break;
  case 11:
    // MapId, X, Y and MoveSpeed pass INT32_MAX here, while the other integers pass the value that
    // Clear gives them. Keep those in step when Clear changes.
    V.BindInteger("MapId", &MapId, INT32_MAX);
    break;
  case 12:
    V.BindInteger("X", &X, INT32_MAX);
    break;
  case 13:
    V.BindInteger("Y", &Y, INT32_MAX);
    break;
  case 21:
    V.BindBlock("Direction", &Direction);
    break;
  case 22:
    V.BindBlock("Facing", &Facing);
    break;
  case 23:
    V.BindInteger("AnimFrame", &AnimFrame, 1);
    break;
  case 24:
    V.BindInteger("Transparency", &Transparency, 0);
    break;
  case 31:
    V.BindInteger("StepRemaining", &StepRemaining, 0);
    break;
  case 32:
    V.BindInteger("MoveFrequency", &MoveFrequency, 2);
    break;
  case 33:
    V.BindBlock("Layer", &Layer);
    break;
  case 34:
    V.BindBoolean("OverlapForbidden", &OverlapForbidden, false);
    break;
  case 35:
    V.BindBlock("AnimationType", &AnimationType);
    break;
  case 36:
    V.BindBoolean("FacingLocked", &FacingLocked, false);
    break;
  case 37:
    V.BindInteger("MoveSpeed", &MoveSpeed, INT32_MAX);
    break;
  case 41:
    V.BindRecord("ForcedRoute", ForcedRoute.get());
    break;
  case 42:
    V.BindBoolean("RouteForced", &RouteForced, false);
    break;
  case 43:
    V.BindInteger("RouteIndex", &RouteIndex, 0);
    break;
  case 44:
    V.BindBoolean("RouteCompleted", &RouteCompleted, false);
    break;
  case 46:
    V.BindBoolean("Hidden", &Hidden, false);
    break;
  case 47:
    V.BindBoolean("Through", &Through, false);
    break;
  case 48:
    V.BindBoolean("AnimationPaused", &AnimationPaused, false);
    break;
  case 51:
    V.BindBoolean("EffectiveThrough", &EffectiveThrough, false);
    break;
  case 52:
    V.BindInteger("StopCounter", &StopCounter, 0);
    break;
  case 53:
    V.BindInteger("AnimCounter", &AnimCounter, 0);
    break;
  case 54:
    V.BindInteger("StopWait", &StopWait, 0);
    break;
  case 61:
    V.BindBoolean("Jumping", &Jumping, false);
    break;
  case 62:
    V.BindInteger("JumpStartX", &JumpStartX, 0);
    break;
  case 63:
    V.BindInteger("JumpStartY", &JumpStartY, 0);
    break;
  case 71:
    V.BindBoolean("Busy", &Busy, false);
    break;
  case 72:
    V.BindBoolean("Flying", &Flying, false);
    break;
  case 73:
    V.BindString("SpriteName", &SpriteName, true);
    break;
  case 74:
    V.BindInteger("SpriteIndex", &SpriteIndex, 0);
    break;
  case 75:
    V.BindBoolean("UpdatedThisFrame", &UpdatedThisFrame, false);
    break;
  case 81:
    V.BindInteger("FlashRed", &FlashRed, 100);
    break;
  case 82:
    V.BindInteger("FlashGreen", &FlashGreen, 100);
    break;
  case 83:
    V.BindInteger("FlashBlue", &FlashBlue, 100);
    break;
  case 84:
    V.BindDouble("FlashStrength", &FlashStrength, 0);
    break;
  case 85:
    V.BindInteger("FlashFrames", &FlashFrames, 0);
    break;
  default:
    break;
  }
}

void TVekgCharacter::Clear() {
  Active = true;
  MapId = X = Y = 0;
  Direction = drDown;
  // 2 is down: the four straight directions count clockwise from up at 0, and Facing uses the same
  // numbers.
  Facing = 2;
  AnimFrame = 1;
  Transparency = 0;
  StepRemaining = 0;
  MoveFrequency = 2;
  Layer = 1;
  OverlapForbidden = false;
  AnimationType = 0;
  FacingLocked = false;
  MoveSpeed = 3;
  ForcedRoute->Clear();
  RouteForced = false;
  RouteIndex = 0;
  RouteCompleted = false;
  Hidden = Through = AnimationPaused = EffectiveThrough = false;
  StopCounter = AnimCounter = StopWait = 0;
  Jumping = false;
  JumpStartX = JumpStartY = 0;
  Busy = Flying = false;
  SpriteName.clear();
  SpriteIndex = 0;
  UpdatedThisFrame = false;
  FlashRed = FlashGreen = FlashBlue = 100;
  FlashStrength = 0;
  FlashFrames = 0;
}

// ---- position and sprite ----

void TVekgCharacter::SetPosition(int32_t AMapId, int32_t AX, int32_t AY) {
  MapId = AMapId;
  X = AX;
  Y = AY;
  // Ends a step under way, so the character stands on the new cell at once instead of sliding to
  // it.
  StepRemaining = 0;
  // The map keeps events in a per-cell index that CharacterBlocks reads, so it has to hear of each
  // move, after X and Y are set.
  if (EventSlot >= 0 && VekgMap)
    VekgMap->EventMoved(*this);
}

// An empty name means that the character is drawn as a chipset tile chosen by Index. A named sheet
// is acquired here ahead of the first Draw, which would otherwise acquire it itself.
void TVekgCharacter::SetSprite(const std::string &Name, int32_t Index) {
  if (!Name.empty() && VekgMap)
    if (TVekCharSetGraphic *Cache = VekgMap->CharsetGraphic())
      Cache->Acquire(Name);
  SpriteName = Name;
  SpriteIndex = Index;
}

void TVekgCharacter::Flash(int32_t Red, int32_t Green, int32_t Blue, double Strength, int32_t Frames) {
  FlashRed = Red;
  FlashGreen = Green;
  FlashBlue = Blue;
  FlashStrength = Strength;
  FlashFrames = Frames;
}

void TVekgCharacter::SetHidden(bool Value) {
  Hidden = Value;
  EffectiveThrough = Through;
}

// Changes NX and NY in place, both of them for a diagonal. The result is not wrapped and can be -1
// or the map's width; callers wrap it once the cell has been tested.
void TVekgCharacter::Neighbour(TDirection D, int32_t &NX, int32_t &NY) {
  if (UpPart(D))
    NY = Low32(int64_t{NY} - 1);
  if (DownPart(D))
    NY = Low32(int64_t{NY} + 1);
  if (LeftPart(D))
    NX = Low32(int64_t{NX} - 1);
  if (RightPart(D))
    NX = Low32(int64_t{NX} + 1);
}

// ---- per frame ----

void TVekgCharacter::Update() {
  // At most one update until the flag is cleared. CharacterBlocks can update a character ahead of
  // its turn, and this keeps it from moving twice in the frame.
  if (!Active || UpdatedThisFrame)
    return;
  // Set before any movement: two characters in each other's way update one another through
  // CharacterBlocks, and the flag ends that recursion.
  UpdatedThisFrame = true;
  // A step begun here already advances in this same frame, because StepRemaining is tested again
  // below.
  if (StepRemaining == 0)
    UpdateSelfMovement();
  if (FlashFrames > 0)
    --FlashFrames;
  // Gives a linear fade, since the frame count has already dropped: strength 30 over 3 frames
  // loses 30/3, 20/2 and 10/1, giving 20, 10 and 0. With no frames left, the whole strength goes
  // at once.
  FlashStrength -= FlashStrength / (FlashFrames + 1);
  if (StepRemaining > 0) {
    UpdateStep(Jumping ? JumpPerFrame(MoveSpeed) : StepPerFrame(MoveSpeed));
  } else {
    const bool Interpreting = InterpreterLinks().InterpreterRunning();
    // A forced route keeps counting whatever else runs. Otherwise a busy character does not count,
    // nor does one standing while the interpreter runs, unless the system keeps events moving.
    const bool Counts =
        RouteForced || (!Busy && (!Interpreting || (VekgSystem && VekgSystem->KeepEventsMoving)));
    // The counter saturates instead of overflowing on a character that stands for ages.
    if (Counts) {
      if (StopCounter < INT32_MAX)
        ++StopCounter;
    } else if (StopCounter == 0) {
      // UpdateAnimation takes 0 as walking, so a character whose counter is held still has to
      // leave 0 or it would walk on the spot.
      StopCounter = 1;
    }
  }
  UpdateAnimation();
}

void TVekgCharacter::UpdateStep(int32_t Amount) {
  StepRemaining -= Amount;
  if (StepRemaining <= 0) {
    StepRemaining = 0;
    Jumping = false;
    // The end of a forced route is noticed when its last step lands, not when that step starts.
    // Only a repeating route keeps RouteCompleted set, because cancelling clears it again.
    if (RouteForced && RouteIndex >= ForcedRoute->Count()) {
      RouteCompleted = true;
      RouteIndex = 0;
      if (!ForcedRoute->Repeat)
        CancelForcedRoute();
    }
  }
  // Also reset on the landing frame, so the wait before the next command is counted from the
  // arrival.
  StopCounter = 0;
}

void TVekgCharacter::UpdateAnimation() {
  const int32_t T1 = MovingAnimFrames(MoveSpeed);
  const int32_t T2 = StandingAnimFrames(MoveSpeed);
  switch (AnimationType) {
  // Types 0 and 2 animate only around walking, 1 and 3 also while standing, and 5 spins. Other
  // types leave the counter alone.
  case 0:
  case 2:
    if (Jumping)
      break;
    if (StopCounter == 0)
      ++AnimCounter;
    else if (AnimFrame % 2 == 1) {
      // On a standing frame the counter stops short of the step, so the character rests there.
      if (AnimCounter < T1 - 1)
        ++AnimCounter;
    } else {
      ++AnimCounter;
    }
    break;
  case 1:
  case 3:
    if (!Jumping)
      ++AnimCounter;
    break;
  case 5:
    ++AnimCounter;
    break;
  default:
    break;
  }
  if (AnimationType <= 3) {
    // At speed 3 the limits are 8 walking and 10 standing. Standing on picture 0 or 2 counts to 10
    // and moves on to a resting picture; there types 0 and 2 stop at 7, so the first walking frame
    // reaches 8 and changes the picture at once.
    if ((StopCounter == 0 && AnimCounter >= T1) || (StopCounter > 0 && AnimCounter >= T2)) {
      AnimFrame = (AnimFrame + 1) % 4;
      AnimCounter = 0;
    }
    if (Jumping || AnimationPaused) {
      AnimFrame = 1;
      AnimCounter = 0;
    }
  } else if (AnimationType == 5 && AnimCounter >= SpinFrames(MoveSpeed)) {
    // Turns clockwise a quarter at a time, at speed 3 every 12 frames. Direction is left as it
    // was.
    Facing = static_cast<uint8_t>((Facing + 1) % 4);
    AnimCounter = 0;
  }
}

// ---- stepping ----

void TVekgCharacter::Move(TDirection ADirection) {
  // A step under way is never interrupted. Nothing is returned; a caller that starts from a
  // standing character learns from StepRemaining afterwards whether the step began.
  if (StepRemaining > 0)
    return;
  // Direction and facing change even if the way turns out blocked, so a bumping character still
  // turns; RouteMove undoes that for skippable routes.
  Direction = ADirection;
  UpdateFacing();
  // Values past the eight directions spend the time of one step without changing the cell.
  if (ADirection > 7) {
    StepRemaining = 256;
    return;
  }
  int32_t NX = X, NY = Y;
  Neighbour(ADirection, NX, NY);
  bool Possible;
  if (ADirection <= 3) {
    Possible = CanMove(X, Y, NX, NY);
  } else {
    // The vertical leg first, then the horizontal one.
    Possible =
        (CanMove(X, Y, X, NY) && CanMove(X, NY, NX, NY)) || (CanMove(X, Y, NX, Y) && CanMove(NX, Y, NX, NY));
  }
  if (!Possible)
    return;
  // The cell changes at once and StepRemaining is the distance still to be shown, so the target
  // counts as occupied from the first frame of the step.
  X = VekgMap ? VekgMap->WrapX(NX) : NX;
  Y = VekgMap ? VekgMap->WrapY(NY) : NY;
  StepRemaining = 256;
  if (EventSlot >= 0 && VekgMap)
    VekgMap->EventMoved(*this);
}

// Gives the side of the From cell that a step crosses, as a bit number. A difference beyond one
// cell means the step crosses a looping edge: on a map 20 wide, 19 to 0 is -19, plus 20 makes 1,
// so right. The same cell or a diagonal gives psWhole.
int32_t TVekgCharacter::DirectionBit(int32_t FromX, int32_t FromY, int32_t ToX, int32_t ToY) {
  int64_t DX = int64_t{ToX} - FromX, DY = int64_t{ToY} - FromY;
  const int32_t W = MapWidth(), H = MapHeight();
  if (DX < -1)
    DX += W;
  else if (DX > 1)
    DX -= W;
  if (DY < -1)
    DY += H;
  else if (DY > 1)
    DY -= H;
  if (DX != 0 && DY != 0)
    return psWhole;
  if (DY > 0)
    return psDown;
  if (DY < 0)
    return psUp;
  if (DX > 0)
    return psRight;
  if (DX < 0)
    return psLeft;
  return psWhole;
}

// Tests leaving the old cell, then the characters on the new one, then entering it. Without a
// departure, as in a jump, only the target counts and no side is singled out. Testing characters
// can move them, so a call may have effects even when it returns false.
bool TVekgCharacter::CanMove(int32_t FromX, int32_t FromY, int32_t ToX, int32_t ToY, bool HasDeparture) {
  if (!VekgMap || !VekgMap->IsValid(ToX, ToY))
    return false;
  // Such a character ignores terrain and other characters, but the target must still be a valid
  // map cell.
  if (EffectiveThrough)
    return true;
  bool BlocksHeroLayer = false;
  if (HasDeparture) {
    FromX = VekgMap->WrapX(FromX);
    FromY = VekgMap->WrapY(FromY);
    const int32_t Side = DirectionBit(FromX, FromY, ToX, ToY);
    // A tile-shaped character on layer 0 acts like part of the ground: if its own tile is closed
    // on the side being crossed, it also collides with characters on layer 1.
    if (Layer == 0 && SpriteName.empty() && VekgMap->ChipSet)
      BlocksHeroLayer = !(VekgMap->ChipSet->GetUpperPassability(SpriteIndex + 10000) & (1 << Side));
    if (!VekgMap->IsPassable(FromX, FromY, Side, Id))
      return false;
  }
  ToX = VekgMap->WrapX(ToX);
  ToY = VekgMap->WrapY(ToY);
  if (CharacterBlocks(ToX, ToY, BlocksHeroLayer))
    return false;
  // The new cell is asked about the opposite side: a step to the right enters through its left
  // edge.
  return VekgMap->IsPassable(ToX, ToY, HasDeparture ? DirectionBit(ToX, ToY, FromX, FromY) : psWhole, Id);
}

bool TVekgCharacter::CharacterBlocks(int32_t AX, int32_t AY, bool BlocksHeroLayer) {
  // The characters on the cell, from the map's per-cell index, in CharacterAt's order.
  TVekgMap::TCharactersAt There;
  VekgMap->CharactersAt(AX, AY, There);
  for (int32_t I = 0; I < There.Count; ++I) {
    TVekgCharacter *Other = There.At(I);
    // An Update in an earlier round can have moved characters after the list was taken, so each
    // entry's own position decides.
    if (!Other || Other == this || Other->X != AX || Other->Y != AY)
      continue;
    // A character about to leave the cell takes its step first.
    Other->Update();
    // The position is tested again because the Update just made may have taken the other character
    // off the cell.
    if (Other->X == AX && Other->Y == AY && CollidesWith(*Other, BlocksHeroLayer))
      return true;
  }
  return false;
}

bool TVekgCharacter::CollidesWith(TVekgCharacter &Other, bool BlocksHeroLayer) {
  if (!Active || !Other.Active || Flying || Other.Flying || EffectiveThrough || Other.EffectiveThrough)
    return false;
  // Between two map events, one that forbids overlap is enough to block, whatever their layers.
  if (IsMapEvent() && Other.IsMapEvent() && (OverlapForbidden || Other.OverlapForbidden))
    return true;
  return Layer == Other.Layer || (BlocksHeroLayer && Other.Layer == 1);
}

void TVekgCharacter::UpdateFacing() {
  if (FacingLocked)
    return;
  switch (Direction) {
  case drUp:
  case drRight:
  case drDown:
  case drLeft:
    Facing = Direction;
    break;
  // A diagonal keeps a facing that already matches one of its two parts and reverses an opposite
  // one: going up-right, down becomes up and left becomes right, while up and right stay.
  case drUpRight:
    if (Facing == drDown)
      Facing = drUp;
    else if (Facing == drLeft)
      Facing = drRight;
    break;
  case drDownRight:
    if (Facing == drUp)
      Facing = drDown;
    else if (Facing == drLeft)
      Facing = drRight;
    break;
  case drDownLeft:
    if (Facing == drUp)
      Facing = drDown;
    else if (Facing == drRight)
      Facing = drLeft;
    break;
  case drUpLeft:
    if (Facing == drRight)
      Facing = drLeft;
    else if (Facing == drDown)
      Facing = drUp;
    break;
  default:
    break;
  }
}

// ---- direction helpers ----

void TVekgCharacter::TurnToward(int32_t TX, int32_t TY) {
  // On a looping axis the shorter way round wins: on a map 20 wide, from 1 to 18 the distance 17
  // competes with -3 and 37, so the character turns left. Only Direction changes here, not Facing.
  int64_t DX = int64_t{TX} - X, DY = int64_t{TY} - Y;
  if (VekgMap && VekgMap->LoopsHorizontally()) {
    const int64_t W = VekgMap->GetWidth();
    for (int64_t Alt : {DX - W, DX + W})
      if (std::abs(Alt) < std::abs(DX))
        DX = Alt;
  }
  if (VekgMap && VekgMap->LoopsVertically()) {
    const int64_t H = VekgMap->GetHeight();
    for (int64_t Alt : {DY - H, DY + H})
      if (std::abs(Alt) < std::abs(DY))
        DY = Alt;
  }
  // Equal distances go to the vertical axis, and a target on the same cell gives down.
  if (std::abs(DY) < std::abs(DX))
    Direction = DX < 0 ? drLeft : drRight;
  else
    Direction = DY < 0 ? drUp : drDown;
}

// The table is indexed by the current direction in the order up, right, down, left. A diagonal has
// no entry and becomes down, as in the other two turns.
void TVekgCharacter::TurnRight90() {
  static constexpr TDirection Next[4] = {drRight, drDown, drLeft, drUp};
  Direction = Direction <= 3 ? Next[Direction] : drDown;
}

void TVekgCharacter::TurnLeft90() {
  static constexpr TDirection Next[4] = {drLeft, drUp, drRight, drDown};
  Direction = Direction <= 3 ? Next[Direction] : drDown;
}

void TVekgCharacter::Turn180() {
  static constexpr TDirection Next[4] = {drDown, drLeft, drUp, drRight};
  Direction = Direction <= 3 ? Next[Direction] : drDown;
}

void TVekgCharacter::TurnRandom90() {
  if (Random(2) == 0)
    TurnLeft90();
  else
    TurnRight90();
}

void TVekgCharacter::FaceRandom() {
  Direction = static_cast<TDirection>(Random(4));
}

void TVekgCharacter::FaceHero() {
  if (VekgParty)
    TurnToward(VekgParty->X, VekgParty->Y);
}

// Without a party FaceHero does nothing, and the character turns round from its current direction.
void TVekgCharacter::FaceAwayFromHero() {
  FaceHero();
  Turn180();
}

void TVekgCharacter::Jump(int32_t ToX, int32_t ToY) {
  TurnToward(ToX, ToY);
  // A jump on the spot needs no passability test and keeps its facing.
  if (ToX != X || ToY != Y) {
    if (!FacingLocked)
      Facing = Direction;
    if (!CanMove(X, Y, ToX, ToY, false))
      return;
  }
  const int32_t WX = VekgMap ? VekgMap->WrapX(ToX) : ToX;
  const int32_t WY = VekgMap ? VekgMap->WrapY(ToY) : ToY;
  // Shifts the start by the same whole map as the target, so the arc stays short across a looping
  // edge. On a map 20 wide, from 19 to 21 the target wraps to 1 and the start becomes 1 + 19 - 21
  // = -1.
  JumpStartX = Low32(int64_t{WX} + X - ToX);
  JumpStartY = Low32(int64_t{WY} + Y - ToY);
  Jumping = true;
  StepRemaining = 256;
  X = WX;
  Y = WY;
  if (EventSlot >= 0 && VekgMap)
    VekgMap->EventMoved(*this);
}

// ---- forced routes and the move-route interpreter ----

void TVekgCharacter::ForceMoveRoute(const uint8_t *Commands, int32_t ByteCount, int32_t Frequency,
                                    bool Repeat, bool Skippable) {
  // Only the first of several overlapping forced routes saves the frequency; a later one would
  // save the value its predecessor had forced.
  if (!RouteForced)
    SavedFrequency = MoveFrequency;
  Busy = false;
  RouteIndex = 0;
  RouteForced = true;
  RouteCompleted = false;
  // Above any wait that StopWaitFrames gives, so the first command runs without delay.
  StopCounter = 65535;
  MoveFrequency = Frequency;
  if (MoveFrequency != SavedFrequency)
    StopWait = StopWaitFrames(Frequency);
  ForcedRoute->Repeat = Repeat;
  ForcedRoute->Skippable = Skippable;
  ForcedRoute->SetPacked(Commands, ByteCount);
  // An empty route has no step that could end it, so it is cancelled at once and the frequency
  // comes back.
  if (ForcedRoute->Count() == 0)
    CancelForcedRoute();
}

void TVekgCharacter::CancelForcedRoute() {
  // Frequency and wait are restored only if a route was in force; otherwise the call just clears
  // the flags.
  if (RouteForced) {
    // A save made during a forced route does not hold the frequency from before it; the one in force stays
    // then.
    MoveFrequency = std::clamp(SavedFrequency, 1, 8);
    StopWait = StopWaitFrames(MoveFrequency);
  }
  RouteForced = false;
  RouteCompleted = false;
}

void TVekgCharacter::RunMoveRoute(TVekMoveRoute &Route, int32_t &Index, bool Forced) {
  if (Forced && !RouteForced)
    return;
  if (Route.Count() == 0)
    return;
  // A damaged saved index outside the route is brought to its start or its end, where a full cycle of
  // instant commands comes back to it; anywhere else such a cycle would never end.
  if (Index < 0)
    Index = 0;
  else if (Index > Route.Count())
    Index = Route.Count();
  // Commands that take no time run one after another in the same frame. Coming back to this index
  // means a whole cycle has passed without a step or wait, and the loop has to give way.
  const int32_t Start = Index;
  int32_t Executed = 0;
  for (;;) {
    // Ends the frame's work once a step has begun or a command has asked for a wait longer than
    // the character has stood.
    if (StepRemaining > 0 || StopCounter < StopWait)
      return;
    if (Index >= Route.Count()) {
      if (Forced)
        RouteCompleted = true;
      if (!Route.Repeat) {
        if (Forced)
          CancelForcedRoute();
        return;
      }
      Index = 0;
      // The route ran from its start to its end in this call, so the next cycle waits for the next
      // frame.
      if (Start == 0)
        return;
    }
    // Taken before the command so that RouteMove and RouteJump can put them back when a skippable
    // route passes over a blocked way.
    const TDirection KeptDirection = Direction;
    const uint8_t KeptFacing = Facing;
    const int32_t IterStart = Index;
    RunRouteCommand(Route, Index, Forced, KeptDirection, KeptFacing);
    // A jump that fails on a skippable route can carry the index past the start; more commands than the
    // route holds are then one whole cycle, and the frame ends there instead of never.
    if (++Executed > Route.Count())
      StopAfterCommand = true;
    // An unchanged index means a blocked command on a route that does not skip; it is tried again
    // in a later frame.
    if (Index == IterStart || Index == Start || StopAfterCommand) {
      StopAfterCommand = false;
      return;
    }
  }
}

void TVekgCharacter::RouteMove(TVekMoveRoute &Route, int32_t &Index, TDirection KeptDirection,
                               uint8_t KeptFacing, bool Forward) {
  Move(Direction);
  const bool Began = StepRemaining > 0;
  // A blocked step moves on only in a skippable route; otherwise the index stays on it.
  if (Began || Route.Skippable)
    ++Index;
  if (!Began && Route.Skippable)
    Direction = KeptDirection;
  // A plain step forward keeps the facing even when it succeeds, because it goes the way the
  // character last moved, which can differ from the way it looks.
  if (Forward || (!Began && Route.Skippable))
    Facing = KeptFacing;
  StopWait = StopWaitFrames(MoveFrequency);
}

void TVekgCharacter::RunRouteCommand(TVekMoveRoute &Route, int32_t &Index, bool Forced,
                                     TDirection KeptDirection, uint8_t KeptFacing) {
  (void)Forced;
  const TVekMoveRouteItem *Item = Route.Items(Index);
  const int32_t Code = Item ? Item->Code : -1;
  // Turns start from the visible facing, not from the last movement. Setting Facing directly lets
  // them work even while the facing is locked. Half the usual wait follows: 32 frames at frequency
  // 3.
  auto Turn = [&](auto &&How) {
    Direction = Facing;
    How();
    Facing = Direction;
    ++Index;
    StopWait = StopWaitFrames(MoveFrequency) / 2;
    StopCounter = 0;
  };
  switch (Code) {
  // Codes 0 to 7 are the direction values themselves.
  case 0:
  case 1:
  case 2:
  case 3:
  case 4:
  case 5:
  case 6:
  case 7:
    Direction = static_cast<TDirection>(Code);
    RouteMove(Route, Index, KeptDirection, KeptFacing, false);
    break;
  case 8:
    FaceRandom();
    RouteMove(Route, Index, KeptDirection, KeptFacing, false);
    break;
  case 9:
    FaceHero();
    RouteMove(Route, Index, KeptDirection, KeptFacing, false);
    break;
  case 10:
    FaceAwayFromHero();
    RouteMove(Route, Index, KeptDirection, KeptFacing, false);
    break;
  case 11:
    RouteMove(Route, Index, KeptDirection, KeptFacing, true);
    break;
  case 12:
  case 13:
  case 14:
  case 15:
    Turn([&] { Direction = static_cast<TDirection>(Code - 12); });
    break;
  case 16:
    Turn([&] { TurnRight90(); });
    break;
  case 17:
    Turn([&] { TurnLeft90(); });
    break;
  case 18:
    Turn([&] { Turn180(); });
    break;
  case 19:
    Turn([&] { TurnRandom90(); });
    break;
  case 20:
    Turn([&] { FaceRandom(); });
    break;
  case 21:
    Turn([&] { FaceHero(); });
    break;
  case 22:
    Turn([&] { FaceAwayFromHero(); });
    break;
  case 23:
    ++Index;
    // At frequency 3 this makes 64 / 2 + 20 = 52 standing frames.
    StopWait = StopWaitFrames(MoveFrequency) / 2 + 20;
    StopCounter = 0;
    break;
  case 24:
    RouteJump(Route, Index, KeptDirection, KeptFacing);
    break;
  case 26:
    FacingLocked = true;
    ++Index;
    break;
  case 27:
    // Animation types 2 to 4 keep their facing locked whatever the route says.
    if (AnimationType < 2 || AnimationType > 4)
      FacingLocked = false;
    ++Index;
    break;
  case 28:
    // The limits here and in the next three commands are the ends of the speed and frequency
    // tables.
    if (MoveSpeed < 6)
      ++MoveSpeed;
    ++Index;
    break;
  case 29:
    if (MoveSpeed > 1)
      --MoveSpeed;
    ++Index;
    break;
  case 30:
    if (MoveFrequency < 8)
      ++MoveFrequency;
    ++Index;
    break;
  case 31:
    if (MoveFrequency > 1)
      --MoveFrequency;
    ++Index;
    break;
  case 32:
  case 33:
    if (VekgSystem)
      VekgSystem->SetSwitch(Item->IntParam, Code == 32 ? 1 : 0);
    // Must come before RefreshPages: the index is then at least 1, so a 0 afterwards can only mean
    // that the route was started over. Advancing it later would skip the new route's first
    // command.
    ++Index;
    if (VekgMap)
      VekgMap->RefreshPages();
    // A page change of this very event started its route over.
    if (Index == 0)
      StopAfterCommand = true;
    break;
  case 34:
    SetSprite(Item->SheetName, Item->SheetIndex);
    ++Index;
    break;
  case 35:
    if (VekgSystem) {
      TVekSound Sound;
      Sound.FileName = Item->SoundName;
      Sound.Volume = Item->SoundVolume;
      Sound.Tempo = Item->SoundTempo;
      Sound.Balance = Item->SoundBalance;
      VekgSystem->PlaySound(Sound);
    }
    ++Index;
    break;
  case 36:
  case 37:
    Through = EffectiveThrough = Code == 36;
    ++Index;
    break;
  case 38:
  case 39:
    AnimationPaused = Code == 38;
    ++Index;
    break;
  case 40:
    if (Transparency < 7)
      ++Transparency;
    ++Index;
    break;
  case 41:
    if (Transparency > 0)
      --Transparency;
    ++Index;
    break;
  // Unknown codes, a missing item and a jump end without a beginning are stepped over, so the
  // route cannot stick on them.
  default:
    ++Index;
    break;
  }
}

// Adds up the moves between codes 24 and 25 into one target and jumps there: two steps right and
// one up lead to X + 2, Y - 1. Turns in between steer the later forward moves. Other codes inside
// the jump are read but have no effect.
void TVekgCharacter::RouteJump(TVekMoveRoute &Route, int32_t &Index, TDirection KeptDirection,
                               uint8_t KeptFacing) {
  const int32_t BeginIndex = Index;
  ++Index;
  int32_t TX = X, TY = Y;
  for (;;) {
    if (Index >= Route.Count()) {
      // No end of the jump: the route stops at its end and the jump is not made.
      StopAfterCommand = true;
      return;
    }
    const TVekMoveRouteItem *Item = Route.Items(Index);
    const int32_t Code = Item ? Item->Code : -1;
    ++Index;
    if (Code == 25)
      break;
    if (Code >= 0 && Code <= 11) {
      if (Code <= 7)
        Direction = static_cast<TDirection>(Code);
      else if (Code == 8)
        FaceRandom();
      else if (Code == 9)
        FaceHero();
      else if (Code == 10)
        FaceAwayFromHero();
      // Code 11 arrives here with Direction untouched and goes on the way of the command before
      // it. The target stays unwrapped, since Jump needs the real distance.
      Neighbour(Direction, TX, TY);
    } else if (Code >= 12 && Code <= 15) {
      Direction = static_cast<TDirection>(Code - 12);
    } else if (Code == 16) {
      TurnRight90();
    } else if (Code == 17) {
      TurnLeft90();
    } else if (Code == 18) {
      Turn180();
    } else if (Code == 19) {
      TurnRandom90();
    } else if (Code == 20) {
      FaceRandom();
    } else if (Code == 21) {
      FaceHero();
    } else if (Code == 22) {
      FaceAwayFromHero();
    }
  }
  StopWait = StopWaitFrames(MoveFrequency);
  Jump(TX, TY);
  // Jump returns nothing; the flag shows whether it took place, and the index then already stands
  // behind code 25.
  if (Jumping)
    return;
  if (Route.Skippable) {
    Direction = KeptDirection;
    Facing = KeptFacing;
  } else {
    // Back to code 24, so that the whole jump is tried again later; the unchanged index also ends
    // this frame's loop.
    Index = BeginIndex;
  }
}

// ---- screen position and drawing ----

int32_t TVekgCharacter::ScreenX() const {
  const int32_t DisplayX = VekgMap ? VekgMap->DisplayX : 0;
  const int32_t R = StepRemaining;
  int32_t V;
  if (R > 0 && Jumping) {
    // A cell is 256 units or 16 pixels, and the 8 centres the sprite on it. The weights slide from
    // start to target as R falls from 256 to 0: from 3 to 5 with R 64, (192 * 5 + 64 * 3) / 16 =
    // 72 pixels, or 4.5 cells.
    V = Low32((int64_t{256 - R} * X + int64_t{R} * JumpStartX) / 16 - DisplayX / 16 + 8);
  } else {
    V = Low32(int64_t{X} * 16 - DisplayX / 16 + 8);
    if (R > 0) {
      // X is already the target, so the part still to go is taken back. Both sides round towards
      // the left: with R 100, a step right subtracts 7 and a step left adds 6.
      if (RightPart(Direction))
        V = Low32(int64_t{V} - (int64_t{R} + 15) / 16);
      else if (LeftPart(Direction))
        V = Low32(int64_t{V} + R / 16);
    }
  }
  if (VekgMap && VekgMap->LoopsHorizontally()) {
    const int32_t W = VekgMap->GetWidth() * 16;
    // The range is 16 pixels wider than the map, so a character reaching half a cell over either
    // edge is not thrown to the other side.
    if (W > 0)
      V = WrapInto(V, -8, W + 7, W);
  }
  return V;
}

int32_t TVekgCharacter::ScreenY() const {
  const int32_t DisplayY = VekgMap ? VekgMap->DisplayY : 0;
  const int32_t R = StepRemaining;
  int32_t V;
  if (R > 0 && Jumping) {
    V = Low32((int64_t{256 - R} * Y + int64_t{R} * JumpStartY) / 16 - DisplayY / 16 + 16);
  } else {
    // The 16 puts the position at the bottom edge of the cell, where the feet stand.
    V = Low32(int64_t{Y} * 16 - DisplayY / 16 + 16);
    if (R > 0) {
      if (UpPart(Direction))
        V = Low32(int64_t{V} + R / 16);
      else if (DownPart(Direction))
        V = Low32(int64_t{V} - (int64_t{R} + 15) / 16);
    }
  }
  if (VekgMap && VekgMap->LoopsVertically()) {
    const int32_t H = VekgMap->GetHeight() * 16;
    if (H > 0)
      V = WrapInto(V, 0, H - 1, H);
  }
  return V;
}

int32_t TVekgCharacter::JumpHeight() const {
  if (!Jumping)
    return 0;
  const int64_t A = std::abs(int64_t{StepRemaining} - 128);
  // A parabola over the 256 units of a jump: 0 pixels at both ends, 16 at the middle, and 16 -
  // 4096 / 1024 = 12 when a quarter or three quarters are left.
  return Low32(16 - A * A / 1024);
}

int32_t TVekgCharacter::TerrainId() const {
  if (!VekgMap || !VekgMap->ChipSet)
    return 0;
  const int32_t Tile = VekgMap->LowerTileAt(X, Y);
  // A negative tile number gives terrain 0, the same as having no map or chipset.
  return Tile < 0 ? 0 : VekgMap->ChipSet->GetTerrain(Tile);
}

int32_t TVekgCharacter::BushDepth() const {
  // Only a character on layer 1 that touches the ground sinks into the terrain; an unknown terrain
  // gives 0 as well.
  if (Jumping || Flying || Layer != 1 || !DbTerrains)
    return 0;
  const TVekGroundItem *Terrain = DbTerrains->FindById(TerrainId());
  return Terrain ? Terrain->BushDepth : 0;
}

bool TVekgCharacter::SameTileAs(const TVekgCharacter &Other) const {
  // Both must stand still, because during a step X and Y already name the cell being entered.
  return X == Other.X && Y == Other.Y && StepRemaining == 0 && Other.StepRemaining == 0;
}

bool TVekgCharacter::IsOnScreen() {
  const int32_t SX = ScreenX(), SY = ScreenY();
  // The 320 by 240 screen with a margin of 32 pixels on each side, so a sprite reaching in from
  // outside still counts.
  return SX >= -32 && SX <= 352 && SY >= -32 && SY <= 272;
}

void TVekgCharacter::Draw(TNimbraBoard &Board) {
  if (!Active || !VekgMap)
    return;
  const int32_t ShakeX = ScreenLinks().ShakeX(), ShakeY = ScreenLinks().ShakeY();
  if (SpriteName.empty()) {
    TVekChipSetGraphic *Chips = VekgMap->ChipsetGraphic();
    if (!Chips || !Chips->HasChipSet())
      return;
    Chips->SetFadeLevel(Transparency);
    Chips->DrawTile(Board, Low32(int64_t{ScreenX()} + ShakeX - 8),
                    Low32(int64_t{ScreenY()} + ShakeY - JumpHeight() - 16), 16,
                    SpriteIndex + 10000, VekgSystem ? VekgSystem->FrameCount : 0);
    // The fade level belongs to the shared graphic, so it goes back to 0 or whatever is drawn next
    // would fade too.
    Chips->SetFadeLevel(0);
    return;
  }
  TVekCharSetGraphic *Cache = VekgMap->CharsetGraphic();
  if (!Cache)
    return;
  int32_t Index = Cache->IndexOf(SpriteName);
  // The sheet may not be in the cache yet, for instance when the name came from a save instead of
  // SetSprite.
  if (Index < 0)
    Index = Cache->Acquire(SpriteName);
  TNimbraSheet &Sheet = Cache->GetSheet(Index);
  Sheet.ColorControl1().SetTint(FlashRed, FlashGreen, FlashBlue,
                                static_cast<int32_t>(std::nearbyint(FlashStrength)), true);
  int32_t TR, TG, TB, TS, FR, FG, FB, FL;
  ScreenLinks().ScreenTone(TR, TG, TB, TS, FR, FG, FB, FL);
  Sheet.ColorControl2().SetAll(TR, TG, TB, TS, FR, FG, FB, FL, true);
  Cache->FadeLevel = Transparency;
  const int32_t SX = Low32(int64_t{ScreenX()} + ShakeX);
  const int32_t SY = Low32(int64_t{ScreenY()} + ShakeY - JumpHeight());
  const int32_t Mode = BushDepth();
  Cache->DrawFrame(Board, SX, SY, Index, SpriteIndex, Facing, AnimFrame, Mode);
  // Small looping maps show a character again where the map repeats on the screen.
  const int32_t W = VekgMap->GetWidth(), H = VekgMap->GetHeight();
  const bool CopyX = VekgMap->LoopsHorizontally() && W <= 21;
  const bool CopyY = VekgMap->LoopsVertically() && H <= 16;
  if (CopyX) {
    // The copies lie one map width to the right, one map height below, or both; the diagonal one
    // is needed only when the map loops both ways.
    Cache->DrawFrame(Board, Low32(int64_t{SX} + W * 16), SY, Index, SpriteIndex, Facing, AnimFrame, Mode);
    if (CopyY)
      Cache->DrawFrame(Board, Low32(int64_t{SX} + W * 16), Low32(int64_t{SY} + H * 16), Index, SpriteIndex, Facing, AnimFrame, Mode);
  }
  if (CopyY)
    Cache->DrawFrame(Board, SX, Low32(int64_t{SY} + H * 16), Index, SpriteIndex, Facing, AnimFrame, Mode);
  Cache->FadeLevel = 0;
}

} // namespace fbw
