// A small battle for the tests of the battle's actions: two heroes with
// flat stats, a troop built straight from three monsters, a handful of
// conditions (death, poison, sleep that breaks on damage, blink, reflect,
// blind), weapons and armour with battle flags, skills and items. The
// battle scene object is made over it and its methods are called directly,
// with the generator seeded so that each draw is known beforehand.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/VD_Animation.h"
#include "data/VD_Attrib.h"
#include "data/VD_Battle.h"
#include "data/VD_Monster.h"
#include "data/VD_Status.h"
#include "data/VD_Vocabulary.h"
#include "media/NimbraDraw.h"
#include "media/Random.h"
#include "scenes/VS_Battle.h"
#include "shell/GameMain.h"
#include "shell/GameParts.h"
#include "tests/battlers/BattlerFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Scripter.h"

namespace fbw::test::battle {

enum : int32_t { cDeath = 1, cPoison = 2, cSleep = 3, cBlink = 4, cReflect = 5, cBlind = 6 };
enum : int32_t { aBlade = 1 };
enum : int32_t { mSlime = 1, mRogue = 2, mGiant = 3 };
enum : int32_t {
  iSword = 1,     // poison 40 % on the hit
  iCureBlade = 2, // cures poison 70 % on the hit
  iSharpEye = 3,  // ignores evasion, hit rate 80
  iGuardMail = 4, // raises evasion, prevents criticals, resists poison 50 %
  iPotion = 5,    // 10 % + 20 HP
  iPhoenix = 6,   // only the fallen: lifts death, 30 HP
  iEther = 7,     // 10 SP
  iLever = 8,     // switch 7
  iWand = 9,      // skill item: Fire, with the item's own line
  iOrb = 10,      // skill item: Fire, shown as the skill
  iGiantCleaver = 11, // carries the blade attribute, whose rate is huge
  iAntidote = 12, // cures poison, only Alda may use it
  iBlindRing = 13, // keeps blindness on its wearer
};
enum : int32_t {
  sFire = 1,    // one enemy, 60 HP, 10 SP
  sStorm = 2,   // all enemies, 40 HP, 20 % of the maximum SP
  sHeal = 3,    // one ally, 80 HP
  sLife = 4,    // one ally, lifts death, 50 HP
  sRaise = 5,   // one ally, lifts death, 20 % of the maximum HP
  sVenom = 6,   // one enemy, inflicts poison
  sPurge = 7,   // one enemy, condition-reverse: cures poison
  sDrain = 8,   // one enemy, absorbs 100 HP
  sSiphon = 9,  // one enemy, absorbs 30 SP
  sQuake = 10,  // one enemy, evaded by agility (failure kind 3), 50 HP
  sBell = 11,   // switch 9
};
inline constexpr int32_t HeroMaxHp = 500;
inline constexpr int32_t HeroMaxSp = 100;

// The first seed from 1 whose next draws satisfy Want; the generator is seeded with it.
inline uint32_t SeedWhere(const std::function<bool(TDrawOracle &)> &Want) {
  for (uint32_t Seed = 1; Seed < 2000000; ++Seed) {
    TDrawOracle O(Seed);
    if (Want(O)) {
      Randomize(Seed);
      return Seed;
    }
  }
  ADD_FAILURE() << "no seed gives the draws asked for";
  return 0;
}

class BattleActionTest : public WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The line and animation waits run whole frames on the game's display.
    Display = std::make_unique<TNimbraDraw>();
    Display->SetFrameRate(60);
    Display->SetMaxLag(20);
    Display->SetScreenMode(smWindow);
    Display->Start();
    GameDisplay = Display.get();
    CurrentSceneNumber() = SceneBattle;
    Scene = std::make_unique<TVekBattleScene>();
    Scene->Condition = bcNormal;
    BuildTroop({mSlime, mRogue, mSlime});
    for (int32_t I = 0; I < 2; ++I) {
      TVekgPlayerItem &H = Hero(I);
      H.FullRecovery();
      H.Action->Reset();
      H.Row = 0;
      H.State = 0;
      H.HomeX = H.X = 240 + 10 * I;
      H.HomeY = H.Y = 100 + 40 * I;
      H.Facing = 0;
    }
  }
  void TearDown() override {
    Scene.reset();
    GameDisplay = nullptr;
    Display.reset();
    CurrentSceneNumber() = SceneMap;
    WorldTest::TearDown();
  }

  // The enemies, in troop order, fresh and placed from the left.
  void BuildTroop(const std::vector<int32_t> &Monsters) {
    VekgMonster->Clear();
    for (size_t I = 0; I < Monsters.size(); ++I) {
      TVekgMonsterItem &E = *VekgMonster->GetOrCreate(static_cast<int32_t>(I) + 1);
      E.SetMonster(Monsters[I]);
      E.X = 40 + 30 * static_cast<int32_t>(I);
      E.Y = 120;
      E.Action->Reset();
    }
  }

  void BuildDataBase() override {
    WorldTest::BuildDataBase();
    DbStates->SetCount(6);
    auto State = [](int32_t Id, const char *Name, int32_t Priority) {
      TVekStatusItem *S = DbStates->GetById(Id);
      S->Name = Name;
      S->Priority = Priority;
      S->Persistence = 0;
      S->Restriction = 0;
      S->HitRate = 100;
      S->HpEffectMode = S->SpEffectMode = 2;
      return S;
    };
    State(cDeath, "Dead", 100)->Restriction = 1;
    State(cPoison, "Poison", 50);
    TVekStatusItem *Sleep = State(cSleep, "Asleep", 60);
    Sleep->Restriction = 1;
    Sleep->RecoveryChance = 30;
    Sleep->DamageRecovery = 100;
    State(cBlink, "Blink", 50)->AvoidsAttacks = true;
    State(cReflect, "Reflect", 50)->ReflectsSkills = true;
    State(cBlind, "Blind", 50)->HitRate = 50;

    DbAttributes->SetCount(1);
    TVekAttribItem *Blade = DbAttributes->GetById(aBlade);
    Blade->AttributeKind = 0;
    Blade->RateA = Blade->RateB = Blade->RateC = Blade->RateD = Blade->RateE = 2000000000;

    DbAnimations->SetCount(3);

    DbVocabulary->SetTerm(TVekVocabulary::tmMiss, "Miss!");
    DbVocabulary->SetTerm(TVekVocabulary::tmEscapeFailed, "No escape");

    for (int32_t Id = 1; Id <= 3; ++Id) {
      TVekPlayerItem *H = DbHeroes->GetById(Id);
      H->InitialLevel = 1;
      H->CriticalHits = false;
      for (int32_t L = 1; L <= 99; ++L) {
        H->SetParam(0, L, HeroMaxHp);
        H->SetParam(1, L, HeroMaxSp);
        H->SetParam(2, L, 100);
        H->SetParam(3, L, 40);
        H->SetParam(4, L, 50);
        H->SetParam(5, L, 50);
      }
      H->InitialEquipment = {};
      H->SetStateRankCount(6);
      for (int32_t C = 1; C <= 6; ++C)
        H->StateRanks.Set(C, 0);
    }

    DbMonsters->SetCount(3);
    auto Monster = [](int32_t Id, const char *Name, int32_t Hp, int32_t Attack) {
      TVekMonsterItem *M = DbMonsters->GetById(Id);
      M->Name = Name;
      M->MaxHp = Hp;
      M->MaxSp = 50;
      M->Attack = Attack;
      M->Defence = 40;
      M->Mind = 30;
      M->Agility = 50;
      M->CriticalHits = false;
      M->MissesOften = false;
      return M;
    };
    // Attack 40 against a defence of 40: a strike's damage base is 10.
    Monster(mSlime, "Slime", 300, 40);
    TVekMonsterItem *Rogue = Monster(mRogue, "Rogue", 300, 40);
    Rogue->CriticalHits = true;
    Rogue->CriticalRate = 4;
    Monster(mGiant, "Giant", 99999, 8000);

    DbItems->SetCount(13);
    auto Item = [](int32_t Id, const char *Name, uint8_t Type) {
      TVekItemItem *I = DbItems->GetById(Id);
      I->Name = Name;
      I->ItemType = Type;
      I->Uses = 1;
      return I;
    };
    TVekItemItem *Sword = Item(iSword, "Sword", itWeapon);
    Sword->SetStateCount(6);
    Sword->States.Set(cPoison, 1);
    Sword->StateChance = 40;
    Sword->StateMode = 0;
    TVekItemItem *Cure = Item(iCureBlade, "Cure Blade", itWeapon);
    Cure->SetStateCount(6);
    Cure->States.Set(cPoison, 1);
    Cure->StateChance = 70;
    Cure->StateMode = 1;
    TVekItemItem *Eye = Item(iSharpEye, "Sharp Eye", itWeapon);
    Eye->IgnoresEvasion = true;
    Eye->HitRate = 80;
    TVekItemItem *Mail = Item(iGuardMail, "Guard Mail", itArmor);
    Mail->RaisesEvasion = true;
    Mail->PreventsCritical = true;
    Mail->SetStateCount(6);
    Mail->States.Set(cPoison, 1);
    Mail->StateChance = 50;
    Mail->StateMode = 0;
    TVekItemItem *Potion = Item(iPotion, "Potion", itMedicine);
    Potion->HpPercent = 10;
    Potion->HpPoints = 20;
    TVekItemItem *Phoenix = Item(iPhoenix, "Phoenix", itMedicine);
    Phoenix->DeadOnly = true;
    Phoenix->HpPoints = 30;
    Phoenix->SetStateCount(6);
    Phoenix->States.Set(cDeath, 1);
    Item(iEther, "Ether", itMedicine)->SpPoints = 10;
    Item(iLever, "Lever", itSwitchItem)->SwitchId = 7;
    TVekItemItem *Wand = Item(iWand, "Wand", itSkillItem);
    Wand->SkillId = sFire;
    TVekItemItem *Orb = Item(iOrb, "Orb", itSkillItem);
    Orb->SkillId = sFire;
    Orb->HideItemName = 1;
    TVekItemItem *Cleaver = Item(iGiantCleaver, "Cleaver", itWeapon);
    Cleaver->SetAttributeCount(1);
    Cleaver->Attributes.Set(aBlade, 1);
    TVekItemItem *Antidote = Item(iAntidote, "Antidote", itMedicine);
    Antidote->SetStateCount(6);
    Antidote->States.Set(cPoison, 1);
    Antidote->SetHeroUsableCount(3);
    Antidote->HeroUsable.Set(2, 0);
    TVekItemItem *BlindRing = Item(iBlindRing, "Blind Ring", itAccessory);
    BlindRing->SetStateCount(6);
    BlindRing->States.Set(cBlind, 1);
    BlindRing->StateMode = 1;

    DbSkills->SetCount(11);
    auto Skill = [](int32_t Id, const char *Name, uint8_t Scope, int32_t Power) {
      TVekSkillItem *S = DbSkills->GetById(Id);
      S->Name = Name;
      S->Scope = Scope;
      S->SkillType = 0;
      S->BasePower = Power;
      S->AttackInfluence = 0;
      S->MindInfluence = 0;
      S->Variance = 0;
      S->SpCost = 0;
      S->SuccessRate = 100;
      S->BattleAnimation = 2;
      return S;
    };
    TVekSkillItem *Fire = Skill(sFire, "Fire", 0, 60);
    Fire->AffectsHp = true;
    Fire->SpCost = 10;
    TVekSkillItem *Storm = Skill(sStorm, "Storm", 1, 40);
    Storm->AffectsHp = true;
    Storm->SpPercentMode = 1;
    Storm->SpPercent = 20;
    Skill(sHeal, "Heal", 3, 80)->AffectsHp = true;
    TVekSkillItem *Life = Skill(sLife, "Life", 3, 50);
    Life->AffectsHp = true;
    Life->SetStateCount(6);
    Life->States.Set(cDeath, 1);
    TVekSkillItem *Raise = Skill(sRaise, "Raise", 3, 20);
    Raise->SetStateCount(6);
    Raise->States.Set(cDeath, 1);
    TVekSkillItem *Venom = Skill(sVenom, "Venom", 0, 0);
    Venom->SetStateCount(6);
    Venom->States.Set(cPoison, 1);
    TVekSkillItem *Purge = Skill(sPurge, "Purge", 0, 0);
    Purge->SetStateCount(6);
    Purge->States.Set(cPoison, 1);
    Purge->ReverseStates = 1;
    TVekSkillItem *Drain = Skill(sDrain, "Drain", 0, 100);
    Drain->AffectsHp = true;
    Drain->Absorb = true;
    TVekSkillItem *Siphon = Skill(sSiphon, "Siphon", 0, 30);
    Siphon->AffectsSp = true;
    Siphon->Absorb = true;
    TVekSkillItem *Quake = Skill(sQuake, "Quake", 0, 50);
    Quake->AffectsHp = true;
    Quake->FailureKind = 3;
    TVekSkillItem *Bell = Skill(sBell, "Bell", 4, 0);
    Bell->SkillType = 3;
    Bell->SwitchId = 9;
    Bell->UsableInBattle = true;
  }

  // The heroes' sprites stand still, as while a battle event waits, so that
  // a test sees the state an action gives them before their own steps run
  // through the action's line and animation waits.
  static void HoldSprites() { VekgBattleScripter->WaitCount = 100000; }

  TVekgPlayerItem &Hero(int32_t PartyIndex) { return *VekgPartyInfo->GetMember(PartyIndex); }
  TVekgMonsterItem &Enemy(int32_t TroopIndex) { return *VekgMonster->Items(TroopIndex); }

  std::unique_ptr<TNimbraDraw> Display;
  std::unique_ptr<TVekBattleScene> Scene;
};

} // namespace fbw::test::battle
