// Battle settings, battle commands, per-hero battler data and the
// placement of battlers at the start of a battle.
#include "data/VD_Battle.h"

#include <algorithm>
#include <cmath>

#include "data/DataBaseObj.h"
#include "data/VD_Ground.h"
#include "resources/StringTable.h"

namespace fbw {

namespace {

// Rows are the number of battlers on the side (1 to 8), columns their place.
constexpr double PositionFractions[8][8] = {
    {0.5},
    {0, 1},
    {0, 0.5, 1},
    {0, 0.33, 0.66, 1},
    {0, 0.25, 0.5, 0.75, 1},
    {0, 0, 0.5, 0.5, 1, 1},
    {0, 0.25, 0.33, 0.5, 0.66, 0.75, 1},
    {0, 0, 0.33, 0.33, 0.66, 0.66, 1, 1},
};
// Places do not run from top to bottom: of three monsters the second stands lowest and the third
// between the others. Places beyond a row's count are filled with zero and are kept out of reach
// by ClampPlace.
constexpr double MonsterDepthFractions[8][8] = {
    {0.5},
    {0, 1},
    {0, 1, 0.5},
    {0, 0.75, 0.25, 1},
    {0, 0.5, 1, 0.25, 0.75},
    {0, 0.4, 0.8, 0.2, 0.6, 1},
    {0, 0.33, 0.66, 1, 0.25, 0.5, 1},
    {0, 0.28, 0.56, 0.84, 0.14, 0.42, 0.7, 0.98},
};
constexpr double FlankFractions[8][8] = {
    {0.5},
    {0.5, 0.5},
    {0, 0.5, 1},
    {0, 0, 1, 1},
    {0, 0.33, 0.5, 0.66, 1},
    {0, 0, 0.5, 0.5, 1, 1},
    {0, 0.25, 0.33, 0.5, 0.66, 0.75, 1},
    {0, 0, 0.33, 0.33, 0.66, 0.66, 1, 1},
};
// Pixels added to BaseX, which split a larger group into columns: of four monsters, places 0 and 1
// stand 48 further in than places 2 and 3.
constexpr int32_t MonsterXOffsets[8][8] = {
    {0},
    {24, 0},
    {48, 48, 0},
    {48, 48, 0, 0},
    {56, 56, 56, 8, 8},
    {56, 56, 56, 8, 8, 0},
    {64, 64, 64, 64, 16, 16, 16},
    {64, 64, 64, 64, 16, 16, 16, 16},
};
constexpr int32_t CentreSides[8] = {-1, 1, -1, 1, -1, 1, -1, 1};
// Only the sign matters here: the X methods mirror a place with 1 to the right of the screen and
// leave one with -1 on the left.
constexpr int32_t FlankSides[8] = {1, -1, 1, -1, 1, -1, 1, -1};

// Wrapping 32-bit sum: positions built from data never overflow into undefined behaviour.
int32_t Add32(int32_t A, int32_t B) {
  return static_cast<int32_t>(static_cast<uint32_t>(A) + static_cast<uint32_t>(B));
}
int32_t Sub32(int32_t A, int32_t B) {
  return static_cast<int32_t>(static_cast<uint32_t>(A) - static_cast<uint32_t>(B));
}

// The grid a battle's positions are computed from.
struct TBattlefield {
  // Thousandths of a pixel: 16000 spreads a side over 16 pixels across.
  int32_t Value; // thousandths
  int32_t Top;
  int32_t Depth; // thousandths of a radian
};

TBattlefield GetBattlefield(int32_t BackdropKind, int32_t TerrainId) {
  // A terrain id of 1 or more overrides BackdropKind; the fixed grids below serve only when there
  // is no terrain.
  if (TerrainId >= 1) {
    if (!DbTerrains)
      throw Exception(SMissingTerrain);
    const TVekGroundItem *T = DbTerrains->GetById(TerrainId);
    return {T->GridValue, T->GridTop, T->GridDepth};
  }
  if (BackdropKind == 2)
    return {24000, 132, 196};
  return {16000, 112, 392};
}

// The tables hold eight rows of eight places; a larger side (a troop may
// hold more than eight members) or a place beyond its side is clamped to them.
struct TPlace {
  size_t Row;
  size_t Column;
};

TPlace ClampPlace(int32_t Count, int32_t Index) {
  // The count is clamped first because the index limit depends on it. Count 10 with index 9 gives
  // row 7, column 7, so the battlers past the eighth share the last place; a count of 0 uses the
  // row for one battler.
  int32_t C = std::clamp(Count, 1, 8);
  int32_t I = std::clamp(Index, 0, C - 1);
  return {static_cast<size_t>(C - 1), static_cast<size_t>(I)};
}

// The fraction is taken from 1, so the first place lies furthest in: with Value 16000 and two
// battlers the results are 16 and 0.
int32_t BaseX(const TBattlefield &F, TPlace P) {
  long double X = static_cast<long double>(F.Value) / 1000.0L * (1.0L - PositionFractions[P.Row][P.Column]);
  return static_cast<int32_t>(std::trunc(X));
}

// The depth angle becomes a height of sin(angle) times 120 pixels. For Depth 392 and Top 112,
// fraction 1 gives 112 + 45 = 157, the fraction of a pixel being cut off.
int32_t DepthY(const TBattlefield &F, double Fraction) {
  long double Y = std::sin(static_cast<long double>(F.Depth) / 1000.0L) * 120.0L * Fraction;
  return Add32(F.Top, static_cast<int32_t>(std::trunc(Y)));
}

} // namespace

// X is worked out as a margin from the left edge, then mirrored by taking it from 320 where the
// hero belongs on the right. One hero on the default grid has X0 = 8, so with no RowShift he
// stands at 288, and under condition 2 at 56.
int32_t TVekBattle::HeroBattlerX(int32_t Condition, int32_t BackdropKind, int32_t TerrainId, int32_t Count,
                                 int32_t Index, int32_t RowShift) {
  TBattlefield F = GetBattlefield(BackdropKind, TerrainId);
  TPlace P = ClampPlace(Count, Index);
  int32_t X0 = BaseX(F, P);
  switch (Condition) {
  case 2:
    return Sub32(Add32(X0, 48), RowShift);
  // Heroes alternate between the two flanks by place, even ones on the right. RowShift is added on
  // the left and subtracted on the right, so it moves both towards the middle.
  case 3:
    if (FlankSides[P.Column] < 0)
      return Add32(Add32(X0, 24), RowShift);
    return Sub32(320, Add32(Add32(X0, 24), RowShift));
  // All heroes share one column here, as X0 is not used; only their Y tells them apart.
  case 4:
    return Sub32(172, RowShift);
  default:
    return Sub32(320, Add32(Add32(X0, 24), RowShift));
  }
}

int32_t TVekBattle::HeroBattlerY(int32_t Condition, int32_t BackdropKind, int32_t TerrainId, int32_t Count,
                                 int32_t Index) {
  TBattlefield F = GetBattlefield(BackdropKind, TerrainId);
  TPlace P = ClampPlace(Count, Index);
  // The flank table gives neighbours in the order equal heights where it can: of four heroes,
  // places 0 and 1 are both at the top, and HeroBattlerX puts them on opposite sides.
  if (Condition == 3)
    return DepthY(F, FlankFractions[P.Row][P.Column]);
  return DepthY(F, PositionFractions[P.Row][P.Column]);
}

// HalfWidth is added to the margin before any mirroring, so wide and narrow monsters keep the same
// gap to their edge of the screen. One monster of half width 24 stands at 8 + 0 + 24 = 32, or at
// 288 under condition 2.
int32_t TVekBattle::MonsterBattlerX(int32_t Condition, int32_t BackdropKind, int32_t TerrainId, int32_t Count,
                                    int32_t Index, int32_t HalfWidth) {
  TBattlefield F = GetBattlefield(BackdropKind, TerrainId);
  TPlace P = ClampPlace(Count, Index);
  int32_t X0 = BaseX(F, P);
  int32_t O = MonsterXOffsets[P.Row][P.Column];
  switch (Condition) {
  case 2:
    return Sub32(320, Add32(Add32(X0, O), HalfWidth));
  case 3:
    // Alternates between 144 and 176, 16 pixels either side of the middle, whatever the grid or
    // the width.
    return CentreSides[P.Column] * 16 + 160;
  case 4:
    if (FlankSides[P.Column] < 0)
      return Add32(Add32(X0, 16), HalfWidth);
    return Sub32(320, Add32(Add32(X0, 16), HalfWidth));
  default:
    return Add32(Add32(X0, O), HalfWidth);
  }
}

int32_t TVekBattle::MonsterBattlerY(int32_t Condition, int32_t BackdropKind, int32_t TerrainId, int32_t Count,
                                    int32_t Index) {
  TBattlefield F = GetBattlefield(BackdropKind, TerrainId);
  TPlace P = ClampPlace(Count, Index);
  // Deliberately kept: only a terrain's pincer spreads the monsters along
  // the flanks; without a terrain the pincer keeps the usual depths, which
  // the troops of stored games are arranged for.
  if (TerrainId >= 1 && Condition == 4)
    return DepthY(F, FlankFractions[P.Row][P.Column]);
  return DepthY(F, MonsterDepthFractions[P.Row][P.Column]);
}

int32_t TVekBattle::BattlerSide(int32_t Condition, int32_t Index) {
  if (Condition == 1 || Condition == 2 || Condition == 3)
    return 1;
  // Even places give 1 and odd ones 0, matching the right and left flanks chosen by FlankSides.
  // The sum is made in 64 bits so that the largest index cannot overflow.
  if (Condition == 4)
    return static_cast<int32_t>((static_cast<int64_t>(Index) + 1) % 2);
  return 0;
}

// Name has no id here, although Clear empties it. AnimationId and SkillPose start at 1 and 3
// rather than 0, and Clear must set the same values.
void TVekCBADataItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 2:
    V.BindInteger("Reserved2", &Reserved2, 0);
    break;
  case 3:
    V.BindInteger("WeaponDisplay", &WeaponDisplay, 0);
    break;
  case 4:
    V.BindInteger("WeaponStrip", &WeaponStrip, 0);
    break;
  case 5:
    V.BindInteger("MoveKind", &MoveKind, 0);
    break;
  case 6:
    V.BindInteger("Afterimage", &Afterimage, 0);
    break;
  case 7:
    V.BindInteger("HitCount", &HitCount, 0);
    break;
  case 8:
    V.BindBoolean("Ranged", &Ranged, false);
    break;
  case 9:
    V.BindInteger("ProjectileStrip", &ProjectileStrip, 0);
    break;
  case 12:
    V.BindInteger("ProjectileSpeed", &ProjectileSpeed, 0);
    break;
  case 13:
    V.BindInteger("AnimationId", &AnimationId, 1);
    break;
  case 14:
    V.BindInteger("SkillPose", &SkillPose, 3);
    break;
  }
}

void TVekCBADataItem::Clear() {
  Name.clear();
  Reserved2 = 0;
  WeaponDisplay = 0;
  WeaponStrip = 0;
  MoveKind = 0;
  Afterimage = 0;
  HitCount = 0;
  Ranged = false;
  ProjectileStrip = 0;
  ProjectileSpeed = 0;
  AnimationId = 1;
  SkillPose = 3;
}

TVekCBAData::TVekCBAData() : TCatalogOf(SMissingBattlerData) {}

void TVekBattleCMDItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, false);
    break;
  case 2:
    V.BindInteger("Kind", &Kind, 0);
    break;
  }
}

void TVekBattleCMDItem::Clear() {
  Name.clear();
  Kind = bckAttack;
}

TVekBattleCMD::TVekBattleCMD() : TCatalogOf(SMissingBattleCommand) {}

void TVekBattle::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 2:
    V.BindInteger("PlacementMode", &PlacementMode, 0);
    break;
  // Ids 4 and 15 are one field: written under both, the later id wins on reading.
  case 4:
    V.BindInteger("ContinueAfterDefeat", &ContinueAfterDefeat, 0);
    break;
  case 6:
    V.BindInteger("Reserved6", &Reserved6, 0);
    break;
  case 7:
    V.BindInteger("Layout", &Layout, 0);
    break;
  case 9:
    V.BindBoolean("Reserved9", &Reserved9, true);
    break;
  case 10:
    V.BindList("Commands", &Commands);
    break;
  case 15:
    V.BindInteger("ContinueAfterDefeat", &ContinueAfterDefeat, 0);
    break;
  case 16:
    V.BindInteger("DefeatCommonEvent", &DefeatCommonEvent, 1);
    break;
  case 20:
    V.BindInteger("WindowSize", &WindowSize, 0);
    break;
  case 24:
    V.BindBoolean("TranslucentWindows", &TranslucentWindows, false);
    break;
  case 25:
    V.BindBoolean("DefeatTeleport", &DefeatTeleport, false);
    break;
  case 26:
    V.BindInteger("DefeatMapId", &DefeatMapId, 1);
    break;
  case 27:
    V.BindInteger("DefeatX", &DefeatX, 0);
    break;
  case 28:
    V.BindInteger("DefeatY", &DefeatY, 0);
    break;
  case 29:
    V.BindInteger("DefeatFacing", &DefeatFacing, 0);
    break;
  }
}

void TVekBattle::Clear() {
  // The commands are reset by count, to one, while the plain fields below take the defaults that
  // GetField passes for them.
  SetCommandCount(Commands, 1);
  PlacementMode = 0;
  ContinueAfterDefeat = 0;
  Reserved6 = 0;
  Layout = 0;
  Reserved9 = true;
  DefeatCommonEvent = 1;
  WindowSize = 0;
  TranslucentWindows = false;
  DefeatTeleport = false;
  DefeatMapId = 1;
  DefeatX = 0;
  DefeatY = 0;
  DefeatFacing = 0;
}

// Works on the list it is given, not on Commands, so a caller can size a separate command list the
// same way.
void TVekBattle::SetCommandCount(TVekBattleCMD &List, int32_t N) {
  List.SetCount(N);
}

} // namespace fbw
