// The database's terms: the words and messages the game's screens show
// (battle messages, menu and title commands, status labels, equipment slot
// names, save-screen prompts, the currency word) and the shop and inn
// dialogue sets. Every term is a string field of one record, read by id.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/Catalog.h"

namespace fbw {

// One shop's dialogue: record fields base+0 to base+10 (base 41, 54 or 67).
struct TVekVocabularyShop {
  std::string Greeting, GreetingAfterTrade, ChoiceBuy, ChoiceSell, ChoiceLeave, BuyWhich, BuyHowMany, AfterBuying,
      SellWhich, SellHowMany, AfterSelling;
  std::string* Field(int32_t N); // N 1 to 11
};

// One inn's dialogue: record fields base+0 to base+4 (base 80 or 85).
struct TVekVocabularyInn {
  std::string PriceStart, PriceEnd, Extra, ChoiceStay, ChoiceCancel;
  std::string* Field(int32_t N); // N 1 to 5
};

class TVekVocabulary : public TCatalogBaseItem {
public:
  // Field ids of the terms the game shows.
  enum : int32_t {
    tmFirstStrike = 2, tmEscapeFailed = 4, tmVictory = 5, tmDefeat = 6, tmExpGained = 7, tmGoldFoundBefore = 8,
    tmGoldFoundAfter = 9, tmItemFound = 10, tmLevelUp = 36, tmSkillLearnt = 37, tmBattleStart = 38, tmMiss = 39,
    tmOwned = 92, tmEquipped = 93, tmCurrency = 95, tmFight = 101, tmAutoBattle = 102, tmEscape = 103,
    tmItems = 106, tmSkills = 107, tmEquipment = 108, tmSave = 110, tmEndGame = 112, tmNewGame = 114,
    tmContinue = 115, tmShutdown = 117, tmStatus = 118, tmRow = 119, tmOrder = 120, tmWaitOn = 121,
    tmWaitOff = 122, tmLevel = 123, tmHp = 124, tmSp = 125, tmNormalState = 126, tmExp = 127, tmLevelShort = 128,
    tmHpShort = 129, tmSpShort = 130, tmSkillCost = 131, tmAttack = 132, tmDefence = 133, tmMind = 134,
    tmAgility = 135, tmWeapon = 136, tmShield = 137, tmArmour = 138, tmHelmet = 139, tmAccessory = 140,
    tmSavePrompt = 146, tmLoadPrompt = 147, tmSlot = 148, tmEndGameQuestion = 151, tmYes = 152, tmNo = 153,
  };
  static constexpr int32_t LastTermId = 153;

  TVekVocabulary();
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  void Clear() override;

  // The term of a field id; the empty string for an id that is no term.
  const std::string& Term(int32_t Id) const;
  void SetTerm(int32_t Id, const std::string& Text);
  // Shop set 0 to 2, inn set 0 or 1; nil for any other kind.
  TVekVocabularyShop* GetShopTerms(int32_t Kind);
  TVekVocabularyInn* GetInnTerms(int32_t Kind);

private:
  // The storage of a field id and its name, or nil when the id is no term.
  std::string* Storage(int32_t Id, const char** Name);

  std::array<std::string, LastTermId + 1> Terms;
  std::array<std::unique_ptr<TVekVocabularyShop>, 3> Shops;
  std::array<std::unique_ptr<TVekVocabularyInn>, 2> Inns;
};

} // namespace fbw
