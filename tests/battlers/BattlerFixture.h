// A small game for the battler tests: conditions that halve, double, seal,
// confuse and hurt on steps; a physical and a magical attribute; heroes with
// known curves, a class, and a set of weapons and armour that exercise the
// equipment rules. Also a copy of the program's generator formula, so that
// a test predicts each draw from its bound: a draw taken with another bound,
// or in another order, gives another number.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battlers/VGD_BattlerLinks.h"
#include "battlers/VGD_Player.h"
#include "data/VD_Attrib.h"
#include "data/VD_Battle.h"
#include "data/VD_Job.h"
#include "data/VD_Status.h"
#include "data/VD_Vocabulary.h"
#include "media/Random.h"
#include "shell/GameParts.h"
#include "tests/world/WorldFixture.h"

namespace fbw::test {

// Condition ids of the fixture.
enum : int32_t {
  // The ids run from 1 to 12 without a gap, because BuildDataBase sizes DbStates with SetCount(12)
  // and its step-effect loop walks the same range. A new condition needs both raised, and the
  // state sets of 12 on the items and skills if they are to hold it.
  cDeath = 1,
  cWeak = 2,   // halves attack
  cDull = 3,   // halves mind
  cMighty = 4, // doubles attack
  cSage = 5,   // doubles mind
  cTired = 6,  // halves attack too
  cPoison = 7, // hurts HP every 2 steps, drains SP every 3
  cSeal = 8,   // seals attack rate >= 8 and mind rate >= 5; battle only
  cConfuse = 9,
  cFaint = 10, // priority 40: gives way to a priority-50 condition
  cSleep = 11, // no action, recovers by chance
  cStone = 12, // no action, never recovers
};
// Attributes.
enum : int32_t { aSword = 1, aFire = 2, aSpear = 3 };
// Items.
enum : int32_t {
  iSword = 1,
  iGreatsword = 2,
  iLockedGreatsword = 3,
  iShield = 4,
  iMail = 5,
  iCursedHelm = 6,
  iBattleRing = 7,
  iDagger = 8,
  iPotion = 9,
  iBrenRing = 10,
};
// Skills.
enum : int32_t { sFire = 1, sHeal = 2, sBash = 3, sGuard = 4, sTeleport = 5, sRevive = 6, sCheer = 7 };

// The program's generator: seed := seed x 134775813 + 1, draw = (seed x N) >> 32.
class TDrawOracle {
public:
  // Hands the program's generator and this copy the same seed, so that both start at the same
  // point. Making an oracle therefore restarts the program's sequence as well, and must come
  // before the calls whose draws are to be predicted.
  explicit TDrawOracle(uint32_t Seed) : Seed(Seed) { Randomize(Seed); }
  // The draw below N that the program makes next, if it draws in this order.
  int32_t Next(int32_t N) {
    // Unsigned arithmetic wraps modulo 2^32, which the formula relies on. From seed 0 the first
    // step gives 1, the second 134775814.
    Seed = Seed * 134775813u + 1u;
    // The product is widened to 64 bits before the shift, or its upper half, which is the draw,
    // would be lost. For a positive N the result lies in 0 to N - 1: seed 134775814 with N = 100
    // gives 13477581400 >> 32 = 3.
    return static_cast<int32_t>((static_cast<uint64_t>(Seed) * static_cast<uint32_t>(N)) >> 32);
  }
  // The program took exactly the draws predicted so far.
  bool InStep() const { return RandSeed == Seed; }

private:
  // Next moves this copy alone, so it runs ahead of RandSeed until the program has drawn as often.
  // The bound plays no part in the step: InStep compares the number of draws, while a wrong bound
  // can show only in the number drawn.
  uint32_t Seed;
};

// Records the calls the battlers make into the battle scene and the message queue.
class TRecordingBattlerLinks : public TVekgBattlerLinks {
public:
  int32_t BattleCondition() override { return Condition; }
  // Counts the request and leaves the hero as it is, so a test needs no picture files for it.
  void LoadBattlerGraphics(TVekgPlayerItem &) override { ++GraphicsLoads; }
  void QueueMessageLine(const std::string &Line) override { Lines.push_back(Line); }
  int32_t Condition = 0;
  int32_t GraphicsLoads = 0;
  std::vector<std::string> Lines;
};

// A battler with stats set by the test, to reach the base's rules directly.
class TTestBattler : public TVekgUnitItem {
public:
  // The stat fields below have their defaults before this body runs, so they can already be read
  // during Clear. Hp is set after Clear so that the reset cannot undo it; 100 is half of the
  // default MaxHpValue.
  explicit TTestBattler(bool AHero = false) : TVekgUnitItem(1), Hero(AHero) {
    Clear();
    Hp = 100;
  }
  std::string GetName() const override { return "Tester"; }
  int32_t MaxHp() const override { return MaxHpValue; }
  int32_t MaxSp() const override { return MaxSpValue; }
  int32_t BaseAttack() const override { return AttackValue; }
  int32_t BaseDefence() const override { return DefenceValue; }
  int32_t BaseMind() const override { return MindValue; }
  int32_t BaseAgility() const override { return AgilityValue; }
  // The same number as BaseAgility, so no weapon in the hand can change it.
  int32_t HandAgility() const override { return AgilityValue; }
  int32_t AttributeRank(int32_t AttributeId) const override {
    // Ids 1 to 3 map to slots 0 to 2; the check keeps other ids, 0 included, from indexing outside
    // the array and gives them 2, the default of the three slots too.
    return AttributeId >= 1 && AttributeId <= 3 ? Ranks[static_cast<size_t>(AttributeId - 1)] : 2;
  }
  int32_t ConditionRank(int32_t) const override { return 2; }
  bool WeaponHasAttribute(int32_t AttributeId) const override {
    return AttributeId >= 1 && AttributeId <= 3 && Carries[static_cast<size_t>(AttributeId - 1)];
  }
  // No criticals and a hit rate of 100 keep these two out of a test's sums; only the stats that
  // the test sets matter.
  double CriticalChance() const override { return 0; }
  int32_t HitRate() const override { return 100; }
  bool IsSameKind(const TVekgUnitItem &Other) const override { return Other.IsHero() == Hero; }
  bool IsHero() const override { return Hero; }
  bool IsEnemy() const override { return !Hero; }
  void ChooseAction() override {}

  // The one source for IsHero, IsEnemy and IsSameKind, so the first two are always opposites. A
  // test may change it after construction.
  bool Hero;
  int32_t MaxHpValue = 200, MaxSpValue = 50;
  int32_t AttackValue = 200, DefenceValue = 40, MindValue = 80, AgilityValue = 30;
  std::array<int32_t, 3> Ranks{2, 2, 2};
  std::array<bool, 3> Carries{false, false, false};
};

class BattlerTest : public WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Installed after the base's set-up and withdrawn before its tear-down, so calls made within
    // either of those do not reach this recorder.
    SetBattlerLinks(&Links);
    CurrentSceneNumber() = SceneMap;
  }
  void TearDown() override {
    // Links is a member of the fixture and dies with it. Without this reset the program would keep
    // a pointer to a destroyed object into the next test.
    SetBattlerLinks(nullptr);
    // The scene number outlives the test, so one that moved to another scene must not leave it
    // behind.
    CurrentSceneNumber() = SceneMap;
    WorldTest::TearDown();
  }

  // Fills all six parameters for levels 1 to 99 with straight lines, so an expected stat can be
  // worked out by hand. The heroes' (50, 10, 20) gives 60 HP and 22 attack at level 1, and 1040
  // and 218 at level 99.
  static void Curves(TVekHeroTraitsItem &T, int32_t Hp0, int32_t HpStep, int32_t Atk0) {
    for (int32_t L = 1; L <= 99; ++L) {
      T.SetParam(0, L, Hp0 + HpStep * L);
      T.SetParam(1, L, 5 * L);
      T.SetParam(2, L, Atk0 + 2 * L);
      T.SetParam(3, L, 10 + L);
      T.SetParam(4, L, 15 + L);
      T.SetParam(5, L, 12 + L);
    }
  }

  void BuildDataBase() override {
    DbStates->SetCount(12);
    // Gives each row the same plain settings and returns it, so the lines below state only what
    // sets a condition apart. These overrides must follow the call, which would otherwise
    // overwrite them.
    auto State = [](int32_t Id, const char *Name, int32_t Priority) {
      TVekStatusItem *S = DbStates->GetById(Id);
      S->Name = Name;
      S->Priority = Priority;
      S->Persistence = 1;
      S->Restriction = 0;
      S->RecoveryChance = 0;
      S->HitRate = 100;
      S->Color = Id;
      return S;
    };
    State(cDeath, "Dead", 100)->Restriction = 1;
    State(cWeak, "Weak", 50)->AffectsAttack = true;
    DbStates->GetById(cWeak)->StatMode = 0;
    State(cDull, "Dull", 50)->AffectsMind = true;
    DbStates->GetById(cDull)->StatMode = 0;
    State(cMighty, "Mighty", 50)->AffectsAttack = true;
    DbStates->GetById(cMighty)->StatMode = 1;
    State(cSage, "Sage", 50)->AffectsMind = true;
    DbStates->GetById(cSage)->StatMode = 1;
    // Has the same effect as Weak under another id, so that a test can put two halving conditions
    // on one battler.
    State(cTired, "Tired", 50)->AffectsAttack = true;
    DbStates->GetById(cTired)->StatMode = 0;
    // The intervals 2 and 3 share no factor, so the two effects can be told apart: six steps cost
    // 3 x 5 = 15 HP and 2 x 2 = 4 SP.
    TVekStatusItem *Poison = State(cPoison, "Poison", 45);
    Poison->HpEffectMode = 0;
    Poison->HpStepInterval = 2;
    Poison->HpStepPoints = 5;
    Poison->SpEffectMode = 0;
    Poison->SpStepInterval = 3;
    Poison->SpStepPoints = 2;
    TVekStatusItem *Seal = State(cSeal, "Seal", 45);
    Seal->Persistence = 0;
    Seal->LimitAttackSkills = true;
    // The limits split the skills below: Bash with attack influence 10 is over 8, Fire with mind
    // influence 5 sits exactly on its limit, and Heal with 2 stays under it.
    Seal->AttackSkillLimit = 8;
    Seal->LimitMindSkills = true;
    Seal->MindSkillLimit = 5;
    Seal->HitRate = 60;
    TVekStatusItem *Confuse = State(cConfuse, "Confused", 45);
    Confuse->Persistence = 0;
    Confuse->Restriction = 3;
    Confuse->RecoveryChance = 20;
    State(cFaint, "Faint", 40)->HitRate = 80;
    TVekStatusItem *Sleep = State(cSleep, "Asleep", 45);
    Sleep->Restriction = 1;
    Sleep->RecoveryChance = 30;
    // Differs from Sleep in keeping the helper's recovery chance of 0.
    State(cStone, "Stone", 45)->Restriction = 1;
    // Only poison acts on steps: the others take an effect kind that does nothing.
    for (int32_t Id = 1; Id <= 12; ++Id)
      if (Id != cPoison)
        DbStates->GetById(Id)->HpEffectMode = DbStates->GetById(Id)->SpEffectMode = 2;

    DbAttributes->SetCount(3);
    DbAttributes->GetById(aSword)->AttributeKind = 0;
    DbAttributes->GetById(aFire)->AttributeKind = 1;
    DbAttributes->GetById(aFire)->RateE = -100;
    DbAttributes->GetById(aSpear)->AttributeKind = 0;

    DbVocabulary->SetTerm(TVekVocabulary::tmLevel, "Lv");
    DbVocabulary->SetTerm(TVekVocabulary::tmLevelUp, "up!");
    DbVocabulary->SetTerm(TVekVocabulary::tmSkillLearnt, " learned");
    DbVocabulary->SetTerm(TVekVocabulary::tmNormalState, "Normal");
    TVekBattle::SetCommandCount(DbBattle->Commands, 6);

    DbHeroes->SetCount(3);
    const char *Names[3] = {"Alda", "Bren", "Cato"};
    for (int32_t Id = 1; Id <= 3; ++Id) {
      TVekPlayerItem *H = DbHeroes->GetById(Id);
      H->Name = Names[Id - 1];
      H->Title = "Title" + std::to_string(Id);
      H->SheetName = "Walker" + std::to_string(Id);
      H->SheetIndex = Id;
      H->InitialLevel = 1;
      H->FinalLevel = 99;
      H->ExpBase = 300;
      H->ExpExtra = 300;
      H->ExpCorrection = 0;
      H->CriticalHits = true;
      H->CriticalRate = 25;
      // Gives 41 to 43, clear of the items' 11 to 20, so an animation number tells bare hands from
      // a weapon.
      H->UnarmedAnimation = 40 + Id;
      // No hero starts with a class; a test that wants the class's curves or commands must assign
      // one.
      H->ClassId = 0;
      Curves(*H, 50, 10, 20);
      H->InitialEquipment = {};
      ClearBattleCommands(H->BattleCommands);
      H->BattleCommands = {1, 2, 3, -1, -1, -1, -1};
    }
    DbHeroes->GetById(2)->TwoWeapons = true;
    DbHeroes->GetById(1)->SetAttributeRankCount(3);
    DbHeroes->GetById(1)->AttributeRanks.Set(aFire, 1);
    // The table ends at 9, so poison (7) has an entry while conditions 10 to 12 lie past its end.
    DbHeroes->GetById(1)->SetStateRankCount(9);
    DbHeroes->GetById(1)->StateRanks.Set(cPoison, 0);
    // The levels 1, 3 and 5 leave gaps, so a rise from level 1 to 3 reaches Fire but not yet Bash.
    TVekPlayerLearningItem *L1 = DbHeroes->GetById(1)->Learning.GetOrCreate(1);
    L1->Level = 1, L1->SkillId = sHeal;
    TVekPlayerLearningItem *L2 = DbHeroes->GetById(1)->Learning.GetOrCreate(2);
    L2->Level = 3, L2->SkillId = sFire;
    TVekPlayerLearningItem *L3 = DbHeroes->GetById(1)->Learning.GetOrCreate(3);
    L3->Level = 5, L3->SkillId = sBash;

    DbJobs->SetCount(2);
    TVekJobItem *Knight = DbJobs->GetById(1);
    Knight->Name = "Knight";
    Knight->ExpBase = 100;
    Knight->ExpExtra = 0;
    Knight->ExpCorrection = 0;
    // Well above the heroes' own curve: 220 HP at level 1 against 60. The Mage's falls below it
    // with 35, so a change of class can move a stat either way.
    Curves(*Knight, 200, 20, 40);
    Knight->TwoWeapons = false;
    Knight->StrongDefence = true;
    Knight->BattlerAnimationSet = 7;
    Knight->BattleCommands = {1, 4, -1, -1, -1, -1, -1};
    TVekPlayerLearningItem *K1 = Knight->Learning.GetOrCreate(1);
    K1->Level = 1, K1->SkillId = sGuard;
    TVekPlayerLearningItem *K2 = Knight->Learning.GetOrCreate(2);
    // Hero 1 learns the same skill at level 5, so level 4 tells the class's list from the hero's
    // own.
    K2->Level = 4, K2->SkillId = sBash;
    DbJobs->GetById(2)->Name = "Mage";
    Curves(*DbJobs->GetById(2), 30, 5, 5);

    DbItems->SetCount(10);
    auto Item = [](int32_t Id, uint8_t Type) {
      TVekItemItem *I = DbItems->GetById(Id);
      I->ItemType = Type;
      I->HitRate = -1;
      I->BattleAnimation = 10 + Id;
      return I;
    };
    TVekItemItem *Sword = Item(iSword, itWeapon);
    Sword->Attack = 30;
    Sword->CriticalBonus = 5;
    Sword->SetAttributeCount(3);
    Sword->Attributes.Set(aSword, 1);
    Sword->SetStateCount(12);
    Sword->States.Set(cPoison, 1);
    Sword->StateChance = 40;
    Sword->Preemptive = true;
    Item(iGreatsword, itWeapon)->Attack = 60;
    DbItems->GetById(iGreatsword)->TwoHanded = 1;
    TVekItemItem *Locked = Item(iLockedGreatsword, itWeapon);
    Locked->Attack = 70;
    Locked->TwoHanded = 1;
    // The lock is what sets this one apart from the plain greatsword, apart from its attack of 70
    // against 60.
    Locked->TwoHandedLock = true;
    TVekItemItem *Shield = Item(iShield, itShield);
    Shield->Defence = 10;
    // Shield and mail carry a little attack so that a sum shows which pieces were counted: sword,
    // shield and mail add 30 + 3 + 1 = 34.
    Shield->Attack = 3;
    Shield->SetAttributeCount(3);
    Shield->Attributes.Set(aFire, 1);
    TVekItemItem *Mail = Item(iMail, itArmor);
    Mail->Defence = 20;
    Mail->Attack = 1;
    Mail->StateMode = 0;
    Mail->SetStateCount(12);
    Mail->States.Set(cPoison, 1);
    Mail->StateChance = 50;
    TVekItemItem *Helm = Item(iCursedHelm, itHelmet);
    Helm->StateMode = 1;
    Helm->SetStateCount(12);
    Helm->States.Set(cWeak, 1);
    Helm->PreventsCritical = true;
    TVekItemItem *Ring = Item(iBattleRing, itAccessory);
    Ring->StateMode = 1;
    Ring->SetStateCount(12);
    Ring->States.Set(cSeal, 1);
    Ring->HalvesSpCost = true;
    Ring->BlocksTerrainDamage = true;
    TVekItemItem *Dagger = Item(iDagger, itWeapon);
    Dagger->Attack = 10;
    Dagger->HitRate = 80;
    Dagger->AttacksTwice = true;
    Dagger->UsesSkill = true;
    Dagger->SpCostPerAttack = 3;
    Dagger->SetAttributeCount(3);
    Dagger->Attributes.Set(aSpear, 1);
    Item(iPotion, itMedicine);
    TVekItemItem *BrenRing = Item(iBrenRing, itAccessory);
    BrenRing->SetHeroUsableCount(3);
    BrenRing->HeroUsable.Set(1, 0);

    DbSkills->SetCount(7);
    // Zeroes the cost, power, influences and variance, so a skill has only the numbers given to it
    // below. Fire alone gets a variance.
    auto Skill = [](int32_t Id, const char *Name, uint8_t Scope) {
      TVekSkillItem *S = DbSkills->GetById(Id);
      S->Name = Name;
      S->Scope = Scope;
      S->SkillType = 0;
      S->SpCost = 0;
      S->SpPercentMode = 0;
      S->AttackInfluence = 0;
      S->MindInfluence = 0;
      S->Variance = 0;
      S->BasePower = 0;
      return S;
    };
    TVekSkillItem *Fire = Skill(sFire, "Fire", 0);
    Fire->BasePower = 50;
    Fire->MindInfluence = 5;
    Fire->Variance = 4;
    Fire->SpCost = 5;
    Fire->AffectsHp = true;
    Fire->SetAttributeCount(3);
    Fire->Attributes.Set(aFire, 1);
    TVekSkillItem *Heal = Skill(sHeal, "Heal", 3);
    Heal->BasePower = 40;
    Heal->MindInfluence = 2;
    Heal->AffectsHp = true;
    Heal->SpPercentMode = 1;
    Heal->SpPercent = 30;
    TVekSkillItem *Bash = Skill(sBash, "Bash", 0);
    Bash->AttackInfluence = 10;
    Bash->SpCost = 7;
    Bash->AffectsHp = true;
    Bash->SetAttributeCount(3);
    Bash->Attributes.Set(aSword, 1);
    Skill(sGuard, "Guard", 2)->AffectsDefence = true;
    Skill(sTeleport, "Teleport", 2)->SkillType = 1;
    TVekSkillItem *Revive = Skill(sRevive, "Revive", 3);
    Revive->SetStateCount(12);
    Revive->States.Set(cDeath, 1);
    TVekSkillItem *Cheer = Skill(sCheer, "Cheer", 4);
    Cheer->SetStateCount(12);
    Cheer->States.Set(cSeal, 1);

    // Hero 3 exists in the database but is left out of the starting party, for tests that need
    // someone outside it.
    DbSystem->SetPartyMembers({1, 2});
  }

  // Refers to the game's own hero, not a copy, so changes made through it are seen by the code
  // under test. The result is not checked for null; the database holds ids 1 to 3.
  TVekgPlayerItem &Hero(int32_t Id) { return *VekgPlayer->GetById(Id); }

  TRecordingBattlerLinks Links;
};

} // namespace fbw::test
