// The sample game's enemies (see the header).
#include "tools/samplegame/SampleMonsters.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "data/VD_Attrib.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "tools/samplegame/SamplePainter.h"

namespace fbw::sample {

namespace {

namespace fs = std::filesystem;

constexpr const char *SlimePicture = "Slime";
constexpr const char *BatPicture = "Bat";
constexpr const char *OgrePicture = "Ogre";

// A green dome with a shine and two eyes; index 0 is transparent.
TSamplePainter MakeSlime() {
  TSamplePainter P(48, 40);
  P.SetColor(0, 0, 0, 0);
  P.SetRamp(1, 6, 0x90F070, 0x207018);
  P.SetColor(7, 255, 255, 255);
  P.SetColor(8, 16, 24, 16);
  for (int32_t Y = 0; Y < 40; ++Y)
    for (int32_t X = 0; X < 48; ++X) {
      // The upper half of an ellipse 44 wide and 34 high, resting on row 38.
      const int32_t DX = X - 24, DY = Y - 38;
      if (DY <= 0 && DX * DX * 34 * 34 + DY * DY * 22 * 22 <= 22 * 22 * 34 * 34)
        P.Put(X, Y, static_cast<uint8_t>(1 + std::min(5, Y / 7)));
    }
  P.Disc(15, 16, 3, 7);
  P.Disc(18, 24, 3, 8);
  P.Disc(30, 24, 3, 8);
  P.Put(17, 23, 7);
  P.Put(29, 23, 7);
  return P;
}

// A purple body between two pointed wings, with red eyes.
TSamplePainter MakeBat() {
  TSamplePainter P(56, 32);
  P.SetColor(0, 0, 0, 0);
  P.SetColor(1, 70, 40, 90);
  P.SetColor(2, 110, 70, 140);
  P.SetColor(3, 230, 40, 40);
  P.SetColor(4, 240, 240, 240);
  for (int32_t X = 0; X < 28; ++X) {
    // Each wing rises from the body to its tip and has a scalloped lower edge.
    const int32_t Top = 4 + X / 3;
    const int32_t Bottom = 20 - (X % 7) / 2 - X / 6;
    for (int32_t Y = Top; Y <= Bottom; ++Y) {
      P.Put(27 - X, Y, 1);
      P.Put(28 + X, Y, 1);
    }
  }
  P.Disc(28, 16, 8, 2);
  P.Fill(22, 6, 3, 5, 2);
  P.Fill(31, 6, 3, 5, 2);
  P.Put(25, 14, 3), P.Put(26, 14, 3);
  P.Put(30, 14, 3), P.Put(31, 14, 3);
  P.Put(26, 20, 4), P.Put(30, 20, 4);
  return P;
}

// A hulking brown figure with horns, arms and a club.
TSamplePainter MakeOgre() {
  TSamplePainter P(96, 104);
  P.SetColor(0, 0, 0, 0);
  P.SetRamp(1, 4, 0xC08050, 0x704020);
  P.SetColor(5, 240, 230, 200);
  P.SetColor(6, 20, 10, 10);
  P.SetColor(7, 110, 80, 50);
  P.SetColor(8, 60, 40, 30);
  P.Disc(48, 62, 28, 2);   // body
  P.Fill(30, 82, 14, 20, 3); // legs
  P.Fill(52, 82, 14, 20, 3);
  P.Disc(48, 26, 16, 1); // head
  for (int32_t K = 0; K < 8; ++K) {
    P.Fill(34 - K / 2, 12 - K, 3, 2, 5); // horns
    P.Fill(59 + K / 2, 12 - K, 3, 2, 5);
  }
  P.Fill(40, 22, 5, 4, 6); // eyes and mouth
  P.Fill(52, 22, 5, 4, 6);
  P.Fill(42, 32, 12, 3, 6);
  P.Fill(44, 32, 2, 2, 5);
  P.Fill(50, 32, 2, 2, 5);
  P.Disc(18, 58, 8, 2); // arms
  P.Disc(78, 58, 8, 2);
  P.Fill(12, 60, 10, 18, 3);
  P.Fill(74, 60, 10, 18, 3);
  P.Fill(84, 40, 8, 44, 7); // club
  P.Disc(88, 40, 7, 8);
  P.Fill(22, 74, 52, 8, 4); // belt
  return P;
}

int32_t AnimationIdNamed(const TVekDataBase &D, const std::string &Name) {
  for (int32_t I = 0; I < D.Animations->Count(); ++I)
    if (D.Animations->Items(I)->Name == Name)
      return D.Animations->Items(I)->Id;
  return 0;
}

TVekSkillItem &NewSkill(TVekDataBase &D, const char *Name, uint8_t Scope, int32_t Cost, const char *Message) {
  TVekSkillItem &S = *D.Skills->Append();
  S.Name = Name;
  S.Scope = Scope;
  S.SpCost = Cost;
  S.UseMessage1 = Message;
  S.BattleAnimation = AnimationIdNamed(D, "Burst");
  S.SetAttributeCount(D.Attributes->Count());
  S.SetStateCount(D.States->Count());
  return S;
}

struct TSampleSkills {
  int32_t Spit = 0, Mend = 0, Screech = 0, Quake = 0;
};

TSampleSkills AddMonsterSkills(TVekDataBase &D) {
  TSampleSkills Ids;
  TVekSkillItem &Spit = NewSkill(D, "Goo Spit", 0, 3, " spits goo!");
  Spit.AttackInfluence = 8, Spit.MindInfluence = 0, Spit.BasePower = 6, Spit.Variance = 3, Spit.AffectsHp = true;
  Ids.Spit = Spit.Id;
  TVekSkillItem &Mend = NewSkill(D, "Mend", 2, 4, " mends itself!");
  Mend.MindInfluence = 2, Mend.BasePower = 25, Mend.AffectsHp = true;
  Ids.Mend = Mend.Id;
  TVekSkillItem &Screech = NewSkill(D, "Screech", 1, 5, " screeches!");
  Screech.MindInfluence = 3, Screech.BasePower = 8, Screech.Variance = 2, Screech.AffectsHp = true;
  Ids.Screech = Screech.Id;
  TVekSkillItem &Quake = NewSkill(D, "Quake", 1, 10, " shakes the ground!");
  Quake.AttackInfluence = 6, Quake.MindInfluence = 0, Quake.BasePower = 20, Quake.Variance = 4, Quake.AffectsHp = true;
  Ids.Quake = Quake.Id;
  return Ids;
}

// One action pattern; the condition and its bounds follow.
struct TPattern {
  uint8_t Kind;
  int32_t What; // the basic action, the skill id or the monster id
  int32_t Rating;
  uint8_t Condition = 0;
  int32_t A = 0, B = 0;
};

enum : uint8_t { pkBasic = 0, pkSkill = 1, pkTransform = 2 };
enum : int32_t { baAttack = 0, baDoubleAttack = 1, baDefend = 2, baChargeUp = 4 };
enum : uint8_t { pcAlways = 0, pcTurn = 2, pcLiving = 3, pcHp = 4, pcSp = 5, pcFatigue = 7 };

struct TMonsterStats {
  int32_t Hp, Sp, Attack, Defence, Mind, Agility, Exp, Gold;
};

TVekMonsterItem &NewMonster(TVekDataBase &D, int32_t Id, const char *Name, const char *Picture, int32_t Hue,
                            const TMonsterStats &S, std::initializer_list<TPattern> Patterns) {
  TVekMonsterItem &M = *D.Monsters->GetOrCreate(Id);
  M.Name = Name;
  M.PictureName = Picture;
  M.Hue = Hue;
  M.MaxHp = S.Hp, M.MaxSp = S.Sp;
  M.Attack = S.Attack, M.Defence = S.Defence, M.Mind = S.Mind, M.Agility = S.Agility;
  M.Exp = S.Exp, M.Gold = S.Gold;
  M.SetStateRankCount(D.States->Count());
  M.SetAttributeRankCount(D.Attributes->Count());
  M.Actions.Clear();
  for (const TPattern &P : Patterns) {
    TVekMonsterActItem &A = *M.Actions.Append();
    A.ActionKind = P.Kind;
    if (P.Kind == pkBasic)
      A.BasicAction = static_cast<uint8_t>(P.What);
    else if (P.Kind == pkSkill)
      A.SkillId = P.What;
    else
      A.TransformId = P.What;
    A.Rating = P.Rating;
    A.ConditionKind = P.Condition;
    A.ConditionA = P.A, A.ConditionB = P.B;
  }
  return M;
}

void AddMonsters(TVekDataBase &D, const TSampleSkills &K) {
  // The slime attacks, spits or braces itself, and mends itself once it
  // is down to half its hit points.
  TVekMonsterItem &Slime = NewMonster(D, SlimeMonster, "Slime", SlimePicture, 0, {28, 12, 11, 8, 6, 6, 4, 6},
                                      {{pkBasic, baAttack, 50},
                                       {pkSkill, K.Spit, 46},
                                       {pkBasic, baDefend, 42},
                                       {pkSkill, K.Mend, 60, pcHp, 0, 50}});
  Slime.DropItem = 1, Slime.DropRate = 20; // a potion
  // The bat strikes twice on every other turn and screeches at a fresh party.
  TVekMonsterItem &Bat = NewMonster(D, BatMonster, "Bat", BatPicture, 0, {20, 10, 13, 5, 8, 16, 5, 4},
                                    {{pkBasic, baAttack, 50},
                                     {pkBasic, baDoubleAttack, 52, pcTurn, 2, 1},
                                     {pkSkill, K.Screech, 45, pcFatigue, 0, 30}});
  Bat.Flying = true;
  Bat.MissesOften = true;
  // The ogre quakes every third turn, charges up, charges up harder once it
  // stands alone, and turns into its enraged form when badly hurt.
  TVekMonsterItem &Ogre = NewMonster(D, OgreMonster, "Ogre", OgrePicture, 0, {100, 60, 24, 8, 12, 10, 90, 150},
                                     {{pkBasic, baAttack, 50},
                                      {pkSkill, K.Quake, 55, pcTurn, 3, 2},
                                      {pkBasic, baChargeUp, 44},
                                      {pkBasic, baChargeUp, 58, pcLiving, 1, 1},
                                      {pkTransform, EnragedOgreMonster, 80, pcHp, 0, 35}});
  Ogre.CriticalHits = true, Ogre.CriticalRate = 12;
  // The enraged ogre hits twice and quakes while its skill points last.
  TVekMonsterItem &Enraged =
      NewMonster(D, EnragedOgreMonster, "Enraged Ogre", OgrePicture, 150, {100, 40, 26, 8, 12, 14, 150, 250},
                 {{pkBasic, baAttack, 50}, {pkBasic, baDoubleAttack, 50}, {pkSkill, K.Quake, 47, pcSp, 25, 100}});
  Enraged.CriticalHits = true, Enraged.CriticalRate = 10;
}

void AddTroop(TVekDataBase &D, int32_t Id, const char *Name,
              std::initializer_list<std::pair<int32_t, std::pair<int32_t, int32_t>>> Members) {
  TVekMonGroupItem &T = *D.MonsterGroups->GetOrCreate(Id);
  T.Name = Name;
  T.Members.Clear();
  for (const auto &[MonsterId, Place] : Members) {
    TVekMonGroupMonsterItem &M = *T.Members.Append();
    M.MonsterId = MonsterId;
    M.X = Place.first;
    M.Y = Place.second;
  }
}

} // namespace

void AddSampleMonsters(const fs::path &Root, TVekDataBase &D) {
  TDataBaseScope Scope(D);
  fs::create_directories(Root / "Monster");
  MakeSlime().SavePng((Root / "Monster" / (std::string(SlimePicture) + ".png")).string());
  MakeBat().SaveXyz((Root / "Monster" / (std::string(BatPicture) + ".xyz")).string());
  MakeOgre().SavePng((Root / "Monster" / (std::string(OgrePicture) + ".png")).string());

  AddMonsters(D, AddMonsterSkills(D));
  // Each member's centre is placed so that its whole picture (a bat's bobbing
  // too) stays between the line window at the top and the battle windows
  // from y 160 down, and left of the heroes standing from x 232 on.
  AddTroop(D, SlimesTroop, "Slimes", {{SlimeMonster, {80, 115}}, {SlimeMonster, {150, 135}}});
  AddTroop(D, BatsTroop, "Bats", {{BatMonster, {70, 70}}, {BatMonster, {155, 95}}, {BatMonster, {95, 135}}});
  AddTroop(D, SlimeAndBatsTroop, "Slime and Bats",
           {{SlimeMonster, {110, 135}}, {BatMonster, {60, 75}}, {BatMonster, {165, 85}}});
  AddTroop(D, BossTroop, "Boss", {{OgreMonster, {116, 104}}, {SlimeMonster, {36, 135}}, {SlimeMonster, {196, 135}}});
}

} // namespace fbw::sample
