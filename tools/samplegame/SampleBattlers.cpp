// The sample game's heroes on the battle screen (see the header).
#include "tools/samplegame/SampleBattlers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/DataBaseObj.h"
#include "data/VD_BattleMyCharacter.h"
#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "tools/samplegame/SamplePainter.h"

namespace fbw::sample {

namespace {

namespace fs = std::filesystem;

constexpr int32_t HeroCount = 4;
constexpr int32_t PoseRows = 12;
constexpr const char *WeaponPicture = "Arms";
// Rows of the weapon picture.
enum : int32_t { wSword = 0, wBow = 1, wArrow = 2, wStaff = 3, WeaponRows = 4 };
// The weapons of the hero records (their ids in the item table).
enum : int32_t { iBronzeSword = 4, iLongbow = 5, iOakStaff = 6 };

// Palette entries of the battle pictures; 0 is transparent.
enum : uint8_t {
  cOutline = 1,
  cSkin = 2,
  cHair = 3,
  cBody = 4,
  cBodyDark = 5,
  cLegs = 6,
  cMetal = 7,
  cMetalDark = 8,
  cWood = 9,
  cGold = 10,
  cFlask = 11,
  cWhite = 12,
};

struct TLook {
  uint32_t Hair, Body, BodyDark;
};

// The knight, the archer, the mage and the priest.
constexpr TLook Looks[HeroCount] = {
    {0xA04020, 0x3060C0, 0x203880},
    {0x604020, 0x409040, 0x286028},
    {0xE0E0E0, 0x7040A0, 0x482870},
    {0xE0C060, 0xE8E8F0, 0xA0A0B8},
};

void SetBattlePalette(TSamplePainter &P, const TLook &L) {
  auto Rgb = [&](uint8_t Index, uint32_t C) {
    P.SetColor(Index, uint8_t(C >> 16), uint8_t(C >> 8), uint8_t(C));
  };
  P.SetColor(0, 0, 0, 0);
  Rgb(cOutline, 0x181018);
  Rgb(cSkin, 0xF0C8A0);
  Rgb(cHair, L.Hair);
  Rgb(cBody, L.Body);
  Rgb(cBodyDark, L.BodyDark);
  Rgb(cLegs, 0x403830);
  Rgb(cMetal, 0xD8E0E8);
  Rgb(cMetalDark, 0x788090);
  Rgb(cWood, 0x906030);
  Rgb(cGold, 0xF8D040);
  Rgb(cFlask, 0x40A0F0);
  Rgb(cWhite, 0xFFFFFF);
}

// A line of Thickness pixels from (X0, Y0) to (X1, Y1).
void Line(TSamplePainter &P, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, uint8_t Index, int32_t Thickness = 2) {
  const int32_t Steps = std::max({std::abs(X1 - X0), std::abs(Y1 - Y0), 1});
  for (int32_t I = 0; I <= Steps; ++I) {
    const int32_t X = X0 + (X1 - X0) * I / Steps, Y = Y0 + (Y1 - Y0) * I / Steps;
    P.Fill(X, Y, Thickness, Thickness, Index);
  }
}

// The end of an arm of Length pixels from (X, Y) at Degrees (0 ahead, that is
// to the left where the enemies stand; 90 straight up).
void Reach(int32_t X, int32_t Y, double Degrees, int32_t Length, int32_t &EX, int32_t &EY) {
  const double A = Degrees * 3.14159265358979 / 180;
  EX = X - static_cast<int32_t>(std::lround(std::cos(A) * Length));
  EY = Y - static_cast<int32_t>(std::lround(std::sin(A) * Length));
}

// How one cell of a pose holds the figure.
struct TStance {
  int32_t Lift = 0;      // rows the whole figure rises
  int32_t Lean = 0;      // columns the upper body leans back (to the right)
  int32_t Crouch = 0;    // rows the legs give
  double FrontArm = -70; // the arm nearer the enemies
  double BackArm = -100;
  int32_t Stride = 0;    // legs apart
  bool Lying = false;
  bool Slumped = false;
};

TStance StanceOf(int32_t Pose, int32_t Cell) {
  static constexpr double Swing[3] = {110, 40, -25};
  TStance S;
  switch (Pose) {
  case 0: // idle: breathing
    S.Lift = Cell == 1 ? 1 : 0;
    break;
  case 1: // strike with the front hand
    S.FrontArm = Swing[Cell];
    S.Lean = Cell == 0 ? 2 : -1;
    S.Stride = 3;
    break;
  case 2: // strike with the other hand
    S.BackArm = Swing[Cell];
    S.Lean = Cell == 0 ? 2 : -1;
    S.Stride = 3;
    break;
  case 3: // casting: both arms rise
    S.FrontArm = 60 + 15 * Cell;
    S.BackArm = 100 + 10 * Cell;
    S.Lift = Cell;
    break;
  case 4:
    S.Lying = true;
    break;
  case 5: // hit: thrown back
    S.Lean = 4 + Cell;
    S.FrontArm = 20;
    S.BackArm = -150;
    break;
  case 6:
    S.Slumped = true;
    S.Lean = Cell == 1 ? 1 : 0;
    break;
  case 7: // defending: crouched, arm before the body
    S.Crouch = 3 + Cell;
    S.FrontArm = 10;
    break;
  case 8: // walking towards the enemies
  case 9: // walking back
    S.Stride = Cell == 1 ? 0 : 4;
    S.FrontArm = Cell == 0 ? -50 : -90;
    S.BackArm = Cell == 0 ? -120 : -80;
    break;
  case 10: // victory: a fist raised, a little hop
    S.FrontArm = 90;
    S.Lift = Cell == 1 ? 3 : 0;
    break;
  case 11: // holding out an item
    S.FrontArm = 0;
    break;
  default:
    break;
  }
  return S;
}

// One 48 x 48 cell of a hero with its top-left at (OX, OY); the hero faces left.
void DrawHero(TSamplePainter &P, int32_t OX, int32_t OY, int32_t Pose, int32_t Cell, int32_t Hero) {
  const TStance S = StanceOf(Pose, Cell);
  if (S.Lying) {
    // Fallen on its back along the ground, head towards the enemies.
    P.Fill(OX + 14, OY + 36, 22, 7, cBody);
    P.Fill(OX + 14, OY + 41, 22, 2, cBodyDark);
    P.Fill(OX + 36, OY + 38, 9, 4, cLegs);
    P.Disc(OX + 10, OY + 38, 5, cSkin);
    P.Fill(OX + 5, OY + 33, 8, 3, cHair);
    return;
  }
  const int32_t CX = OX + 24, Ground = OY + 46;
  const int32_t HipY = Ground - 12 + S.Crouch - S.Lift;
  const int32_t ShoulderY = HipY - 13 + (S.Slumped ? 4 : 0);
  const int32_t BodyX = CX - 6 + S.Lean;
  // Legs.
  const int32_t LegLength = std::max(4, Ground - HipY - S.Lift);
  P.Fill(CX - 5 - S.Stride, HipY, 4, LegLength, cLegs);
  P.Fill(CX + 1 + S.Stride, HipY, 4, LegLength, cLegs);
  P.Fill(CX - 7 - S.Stride, HipY + LegLength - 2, 5, 2, cOutline);
  P.Fill(CX + S.Stride, HipY + LegLength - 2, 5, 2, cOutline);
  // Back arm behind the body.
  int32_t EX, EY;
  Reach(BodyX + 10, ShoulderY + 2, S.BackArm, 11, EX, EY);
  Line(P, BodyX + 10, ShoulderY + 2, EX, EY, cBodyDark, 3);
  P.Fill(EX, EY, 3, 3, cSkin);
  // Body, with a belt.
  P.Fill(BodyX, ShoulderY, 12, HipY - ShoulderY + 2, cBody);
  P.Fill(BodyX, HipY - 2, 12, 2, cBodyDark);
  if (Hero == 3)
    P.Fill(BodyX - 1, HipY - 1, 14, 6, cBody); // the mage's robe
  // Head, hair and the eye on the side of the enemies.
  const int32_t HeadX = BodyX + 5, HeadY = ShoulderY - 6 + (S.Slumped ? 2 : 0);
  P.Disc(HeadX, HeadY, 6, cSkin);
  P.Fill(HeadX - 5, HeadY - 7, 11, 4, cHair);
  P.Fill(HeadX + 2, HeadY - 4, 4, 6, cHair);
  P.Put(HeadX - 3, HeadY - 1, cOutline);
  if (S.Slumped)
    P.Fill(HeadX - 4, HeadY + 1, 3, 1, cOutline);
  // Front arm.
  Reach(BodyX + 2, ShoulderY + 2, S.FrontArm, 11, EX, EY);
  Line(P, BodyX + 2, ShoulderY + 2, EX, EY, cBody, 3);
  P.Fill(EX, EY, 3, 3, cSkin);
  if (Pose == 3)
    for (int32_t K = 0; K <= Cell; ++K)
      P.Put(EX - 2 - 3 * K, EY - 3 - 2 * K, cGold);
  if (Pose == 11)
    P.Disc(EX - 1, EY - 2, 2, cFlask);
  if (Pose == 7)
    P.Fill(BodyX - 4, ShoulderY + 2, 3, 12, cMetalDark);
}

TSamplePainter MakeHeroSheet(int32_t Hero) {
  TSamplePainter P(144, 48 * PoseRows);
  SetBattlePalette(P, Looks[Hero - 1]);
  for (int32_t Pose = 0; Pose < PoseRows; ++Pose)
    for (int32_t Cell = 0; Cell < 3; ++Cell)
      DrawHero(P, 48 * Cell, 48 * Pose, Pose, Cell, Hero);
  return P;
}

// The weapon strips: 64 x 64 cells whose centre is the hero's centre; the
// hero's front hand is near (22, 30).
TSamplePainter MakeWeaponSheet() {
  TSamplePainter P(192, 64 * WeaponRows);
  SetBattlePalette(P, Looks[0]);
  static constexpr double Swing[3] = {110, 40, -25};
  for (int32_t Cell = 0; Cell < 3; ++Cell) {
    const int32_t OX = 64 * Cell;
    // The sword swings with the arm.
    int32_t EX, EY, GX, GY;
    const int32_t HX = OX + 22, HY = 64 * wSword + 26;
    Reach(HX, HY, Swing[Cell], 22, EX, EY);
    Reach(HX, HY, Swing[Cell], 4, GX, GY);
    Line(P, GX, GY, EX, EY, cMetal, 2);
    Line(P, HX, HY, GX, GY, cGold, 3);
    // The bow is drawn back further in each cell.
    const int32_t BY = 64 * wBow + 32, Draw = 2 * Cell;
    for (int32_t Y = -14; Y <= 14; ++Y) {
      const int32_t Bend = 6 - (Y * Y) / 36;
      P.Fill(OX + 14 - Bend, BY + Y, 2, 1, cWood);
    }
    Line(P, OX + 14, BY - 14, OX + 18 + Draw, BY, cWhite, 1);
    Line(P, OX + 18 + Draw, BY, OX + 14, BY + 14, cWhite, 1);
    // The arrow in flight, centred, its fletching fluttering.
    const int32_t AY = 64 * wArrow + 32;
    Line(P, OX + 20, AY, OX + 44, AY, cWood, 1);
    P.Fill(OX + 18, AY - 1, 3, 3, cMetal);
    P.Put(OX + 17, AY, cMetal);
    P.Fill(OX + 42, AY - 2 + (Cell == 1 ? 1 : 0), 3, 1, cWhite);
    P.Fill(OX + 42, AY + 2 - (Cell == 2 ? 1 : 0), 3, 1, cWhite);
    // The staff: raised, lowered, brought down with a glint.
    const int32_t SX = OX + 22, SY = 64 * wStaff + 30;
    Reach(SX, SY, Swing[Cell] + 10, 18, EX, EY);
    Reach(SX, SY, Swing[Cell] + 190, 6, GX, GY);
    Line(P, GX, GY, EX, EY, cWood, 2);
    P.Disc(EX, EY, 3, Cell == 2 ? cGold : cFlask);
  }
  return P;
}

void SetData(TVekCBAData &List, int32_t Strip, int32_t Move, int32_t Afterimage) {
  for (int32_t Hero = 1; Hero <= HeroCount; ++Hero) {
    TVekCBADataItem &D = *List.GetOrCreate(Hero);
    D.WeaponDisplay = 0;
    D.WeaponStrip = Strip;
    D.MoveKind = Move;
    D.Afterimage = Afterimage;
  }
}

} // namespace

void AddSampleBattlers(const fs::path &Root, TVekDataBase &D) {
  TDataBaseScope Scope(D);
  fs::create_directories(Root / "BattleCharSet");
  fs::create_directories(Root / "BattleWeapon");
  for (int32_t Hero = 1; Hero <= HeroCount; ++Hero)
    MakeHeroSheet(Hero).SavePng((Root / "BattleCharSet" / ("Hero" + std::to_string(Hero) + ".png")).string());
  MakeWeaponSheet().SavePng((Root / "BattleWeapon" / (std::string(WeaponPicture) + ".png")).string());

  // One battler animation set per hero (and its class), the poses in the rows of its picture.
  D.BattlerAnimations->SetCount(HeroCount);
  for (int32_t Hero = 1; Hero <= HeroCount; ++Hero) {
    TVekAnimation2Item &Set = *D.BattlerAnimations->GetById(Hero);
    Set.Name = "Hero " + std::to_string(Hero);
    Set.Speed = Hero == 2 ? 14 : 20;
    for (int32_t Pose = 0; Pose < PoseRows; ++Pose) {
      TVekBattleMyCharacterItem &Item = *Set.Poses().Items(Pose);
      Item.FileName = "Hero" + std::to_string(Hero);
      Item.Row = Pose;
    }
    for (int32_t Row = 0; Row < WeaponRows; ++Row) {
      TVekCBAWeaponItem &W = *Set.Weapons().Items(Row);
      W.FileName = WeaponPicture;
      W.Row = Row;
    }
    D.Heroes->GetById(Hero)->BattlerAnimationSet = Hero;
    if (TVekJobItem *Class = D.Jobs->FindById(Hero))
      Class->BattlerAnimationSet = Hero;
  }

  // The weapons: the sword steps forward, the staff jumps with afterimages,
  // the bow shoots arrows from where the archer stands.
  if (TVekItemItem *Sword = D.Items->FindById(iBronzeSword))
    SetData(Sword->BattlerAnimations, wSword, 1, 0);
  if (TVekItemItem *Staff = D.Items->FindById(iOakStaff))
    SetData(Staff->BattlerAnimations, wStaff, 2, 1);
  if (TVekItemItem *Bow = D.Items->FindById(iLongbow)) {
    SetData(Bow->BattlerAnimations, wBow, 0, 0);
    for (int32_t Hero = 1; Hero <= HeroCount; ++Hero) {
      TVekCBADataItem &Data = *Bow->BattlerAnimations.GetById(Hero);
      Data.Ranged = true;
      Data.ProjectileStrip = wArrow;
      Data.ProjectileSpeed = 0;
    }
  }
  // Skills are cast in place in the skill pose; the first skill (a blade
  // art) runs to its target leaving afterimages.
  for (int32_t K = 0; K < D.Skills->Count(); ++K) {
    TVekSkillItem &Skill = *D.Skills->Items(K);
    SetData(Skill.BattlerAnimations, -1, K == 0 ? 3 : 0, K == 0 ? 1 : 0);
    for (int32_t Hero = 1; Hero <= HeroCount; ++Hero)
      Skill.BattlerAnimations.GetById(Hero)->SkillPose = 3;
  }
}

} // namespace fbw::sample
