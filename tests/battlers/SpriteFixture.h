// A small battle for the sprite tests: three heroes with known battle
// positions and one battler animation set whose pose strips come from one
// picture (pose p in row p), a sword, a second sword, a bow and a dagger
// with battler data for every hero, two enemies, and links that record
// every call the hero sprite makes into the battle scene.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battlers/VGD_BattlerLinks.h"
#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/VD_Animation.h"
#include "data/VD_Battle.h"
#include "data/VD_BattleMyCharacter.h"
#include "data/VD_Ground.h"
#include "data/VD_Monster.h"
#include "data/VD_Status.h"
#include "media/NimbraBoard.h"
#include "shell/GameParts.h"
#include "tests/world/WorldFixture.h"

namespace fbw::test {

enum : int32_t { iSword = 1, iSword2 = 2, iBow = 3, iDagger = 4, iAllSword = 5 };
enum : int32_t { cDead = 1, cPoisoned = 2 };

// Every call a hero sprite makes, in order, as text.
class TSpriteLinks : public TVekgBattlerLinks {
public:
  int32_t BattleCondition() override { return Condition; }
  int32_t BackdropKind() override { return Backdrop; }
  int32_t TerrainId() override { return Terrain; }
  bool FirstStrike() override { return First; }
  bool AutoBattle() override { return Auto; }
  int32_t EndMode() override { return Mode; }
  bool EscapeAllowed() override { return Escape; }
  void StrikeTarget(TVekgUnitItem &, TVekgUnitItem &T) override { Calls.push_back("strike " + Who(T)); }
  void HeroStrikeTarget(TVekgUnitItem &, TVekgUnitItem &T) override { Calls.push_back("hand " + Who(T)); }
  bool RetargetIfDead(TVekgUnitItem &) override { return true; }
  void PerformSkill(TVekgUnitItem &) override { Calls.push_back("perform"); }
  void PlaySkillAnimation(TVekgUnitItem &) override { Calls.push_back("skill animation"); }
  bool PlayReflectedAnimation(TVekgUnitItem &) override {
    Calls.push_back("reflect");
    return false;
  }
  void ApplySkillToTargets(TVekgUnitItem &) override { Calls.push_back("apply skill"); }
  void RunBattleEvents(TVekgUnitItem *, int32_t Timing) override {
    Calls.push_back("events " + std::to_string(Timing));
  }
  static std::string Who(const TVekgUnitItem &T) {
    return (T.IsHero() ? "hero " : "enemy ") + std::to_string(T.Id);
  }
  int32_t Count(const std::string &Prefix) const {
    int32_t N = 0;
    for (const std::string &C : Calls)
      N += C.rfind(Prefix, 0) == 0;
    return N;
  }

  int32_t Condition = 0, Backdrop = 0, Terrain = 0, Mode = 0;
  bool First = false, Auto = false, Escape = true;
  std::vector<std::string> Calls;
};

// The 5-6-5 value an opaque, untinted pixel of palette colour (R, G, B) gets.
inline uint16_t Rgb565(int32_t R, int32_t G, int32_t B) {
  return static_cast<uint16_t>(((R / 8) << 11) | ((G / 4) << 5) | (B / 8));
}

// Colour index of pixel (x, y) of the hero art: 0 (transparent) in the
// first 4 columns of a cell, else 1 + 2 x (row x 3 + cell) for the cell's
// left half and one more for its right half.
inline uint8_t HeroArtIndex(int32_t X, int32_t Y) {
  const int32_t Cell = X / 48, InX = X % 48;
  if (InX < 4)
    return 0;
  return static_cast<uint8_t>(1 + 2 * ((Y / 48) * 3 + Cell) + (InX >= 24 ? 1 : 0));
}
// Palette of the fixture's pictures: entry I is (I, 255 - I, 2 x I mod 256).
inline TPaletteEntry ArtColour(int32_t I) { return {uint8_t(I), uint8_t(255 - I), uint8_t((2 * I) & 255), 0}; }
inline uint16_t ArtPixel(int32_t I) {
  const TPaletteEntry E = ArtColour(I);
  return Rgb565(E.Red, E.Green, E.Blue);
}

class SpriteTest : public WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    SetBattlerLinks(&Links);
    CurrentSceneNumber() = SceneBattle;
  }
  void TearDown() override {
    SetBattlerLinks(nullptr);
    CurrentSceneNumber() = SceneMap;
    WorldTest::TearDown();
  }

  // A picture of Width x Height whose pixels are Index (x, y).
  template <class TIndex> void WriteArt(const std::string &RelativePath, int32_t Width, int32_t Height, TIndex Index) {
    TBitmap Picture;
    Picture.SetFormat(8, Width, Height);
    for (int32_t Y = 0; Y < Height; ++Y)
      for (int32_t X = 0; X < Width; ++X)
        Picture.ScanLine(Y)[X] = Index(X, Y);
    for (int I = 0; I < 256; ++I)
      Picture.Palette[static_cast<size_t>(I)] = ArtColour(I);
    TMemoryStream Bytes;
    WriteBmpImage(Picture, Bytes);
    Env.WriteGameFile(RelativePath, std::string(Bytes.Bytes().begin(), Bytes.Bytes().end()));
  }

  void BuildDataBase() override {
    DbStates->SetCount(2);
    DbStates->GetById(cDead)->Name = "Dead";
    DbStates->GetById(cDead)->Priority = 100;
    DbStates->GetById(cDead)->Restriction = 1;
    DbStates->GetById(cPoisoned)->Name = "Poisoned";
    DbStates->GetById(cPoisoned)->Priority = 50;
    DbStates->GetById(cPoisoned)->BattlerPose = 6;
    TVekBattle::SetCommandCount(DbBattle->Commands, 4);
    DbBattle->Commands.GetById(1)->Kind = bckAttack;
    DbBattle->Commands.GetById(2)->Kind = bckSkill;
    DbBattle->Commands.GetById(3)->Kind = bckDefend;
    DbBattle->Commands.GetById(4)->Kind = bckItem;

    DbHeroes->SetCount(3);
    for (int32_t Id = 1; Id <= 3; ++Id) {
      TVekPlayerItem *H = DbHeroes->GetById(Id);
      H->Name = "Hero" + std::to_string(Id);
      H->InitialLevel = 1;
      H->FinalLevel = 99;
      for (int32_t L = 1; L <= 99; ++L) {
        H->SetParam(0, L, 100);
        H->SetParam(1, L, 50);
        H->SetParam(2, L, 20);
        H->SetParam(3, L, 10);
        H->SetParam(4, L, 10);
        H->SetParam(5, L, 10);
      }
      H->BattleX = 210 + 10 * Id;
      H->BattleY = 100 + 20 * Id;
      H->BattlerAnimationSet = 1;
      H->UnarmedAnimation = 0;
    }
    DbHeroes->GetById(2)->TwoWeapons = true;
    DbSystem->SetPartyMembers({1, 2});

    DbBattlerAnimations->SetCount(1);
    TVekAnimation2Item &Set = *DbBattlerAnimations->GetById(1);
    Set.Speed = 20;
    for (int32_t P = 0; P < 12; ++P) {
      Set.Poses().Items(P)->FileName = "Hero";
      Set.Poses().Items(P)->Row = P;
    }
    Set.Weapons().Items(0)->FileName = "Blades";
    Set.Weapons().Items(0)->Row = 0;
    Set.Weapons().Items(1)->FileName = "Blades";
    Set.Weapons().Items(1)->Row = 1;
    WriteArt("BattleCharSet/Hero.bmp", 144, 48 * 12, HeroArtIndex);
    // Weapon rows: 200 + row x 3 + cell on the cell's right half, transparent on its left.
    WriteArt("BattleWeapon/Blades.bmp", 192, 128, [](int32_t X, int32_t Y) {
      return static_cast<uint8_t>(X % 64 < 32 ? 0 : 200 + (Y / 64) * 3 + X / 64);
    });

    DbItems->SetCount(5);
    auto Weapon = [](int32_t Id, int32_t Strip) {
      TVekItemItem *I = DbItems->GetById(Id);
      I->ItemType = itWeapon;
      I->HitRate = -1;
      I->BattleAnimation = 0;
      for (int32_t Hero = 1; Hero <= 3; ++Hero)
        I->BattlerAnimations.GetOrCreate(Hero)->WeaponStrip = Strip;
      return I;
    };
    Weapon(iSword, 0);
    Weapon(iSword2, 0);
    TVekItemItem *Bow = Weapon(iBow, -1);
    for (int32_t Hero = 1; Hero <= 3; ++Hero) {
      TVekCBADataItem *D = Bow->BattlerAnimations.GetById(Hero);
      D->Ranged = true;
      D->ProjectileStrip = 1;
      D->ProjectileSpeed = 0;
    }
    TVekItemItem *Dagger = Weapon(iDagger, 0);
    Dagger->AttacksTwice = true;
    Weapon(iAllSword, 0)->AttacksAll = true;

    DbSkills->SetCount(1);
    DbSkills->GetById(1)->Name = "Spark";
    DbSkills->GetById(1)->SpCost = 5;
    DbSkills->GetById(1)->BattlerAnimations.GetOrCreate(1)->SkillPose = 3;

    DbMonsters->SetCount(2);
    DbMonsters->GetById(1)->Name = "Blob";
    DbMonsters->GetById(1)->MaxHp = 30;
    DbMonsters->GetById(2)->Name = "Wisp";
    DbMonsters->GetById(2)->MaxHp = 30;
    DbMonsters->GetById(2)->Transparent = true;
    DbMonsters->GetById(2)->Flying = true;

    DbTerrains->SetCount(1);
  }

  TVekgPlayerItem &Hero(int32_t Id) { return *VekgPlayer->GetById(Id); }

  // Enemies of monster 1 at these places, alive.
  void MakeTroop(const std::vector<std::pair<int32_t, int32_t>> &Places) {
    VekgMonster->Reset();
    for (size_t I = 0; I < Places.size(); ++I) {
      TVekgMonsterItem &E = *VekgMonster->GetOrCreate(static_cast<int32_t>(I) + 1);
      E.MonsterId = 1;
      E.Hp = 30;
      E.X = Places[I].first;
      E.Y = Places[I].second;
    }
  }

  // The hero set up for an action against enemy 0, standing at its home.
  void PrepareStrike(TVekgPlayerItem &H, int32_t Kind, int32_t Move) {
    H.BattleInit();
    H.HomeX = H.X = 264;
    H.HomeY = H.Y = 110;
    H.TargetX = 240;
    H.TargetY = 110;
    H.TrailX1 = H.TrailX2 = H.TrailX3 = H.HomeX;
    H.TrailY1 = H.TrailY2 = H.TrailY3 = H.HomeY;
    H.Action->Kind = akBasic;
    H.Action->TargetKind = static_cast<uint8_t>(Kind);
    H.Action->TargetIndex = 0;
    H.ActionCategory = akBasic;
    H.MoveKind = Move;
    H.State = bsStepForward;
    H.PoseTimer = 0;
    H.CurrentCommand = 1;
  }

  // Updates until the hero's state is State, at most Limit frames; the frames taken.
  int32_t RunUntil(TVekgPlayerItem &H, uint8_t State, int32_t Limit = 600) {
    for (int32_t F = 1; F <= Limit; ++F) {
      H.UpdateBattler();
      if (VekgPlayer->AnimationRunning || VekgMonster->AnimationRunning) {
        VekgPlayer->AnimationRunning = false;
        VekgMonster->AnimationRunning = false;
      }
      if (H.State == State)
        return F;
    }
    return -1;
  }

  TSpriteLinks Links;
};

} // namespace fbw::test
