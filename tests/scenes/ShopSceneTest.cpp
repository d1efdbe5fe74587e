// The shop scene on the sample game: quantities limited by the gold and by
// the 99 held, selling at half price, the three sets of shop lines with
// the event's branch after the shop, the refusals, and the party's
// equipment arrows.
#include <functional>

#include "battlers/VGD_Player.h"
#include "data/VD_Item.h"
#include "data/VD_MapUnit.h"
#include "platform/KeyState.h"
#include "scenes/VS_Shop.h"
#include "tests/scenes/SampleGameFixture.h"
#include "tools/samplegame/SampleVoyage.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

constexpr TSceneNumber SceneShop = 3;
// Items the tests add to the sample database.
constexpr int32_t TonicId = 13, FreebieId = 14, HerbId = 15;

bool InState(uint8_t S) {
  return VekShopScene && VekShopScene->Shown && VekShopScene->State == S;
}

class ShopSceneTest : public SampleGameTest {
protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    EditDataBase([](TVekDataBase &D) {
      auto Add = [&](int32_t Id, const char *Name, int32_t Price) {
        TVekItemItem &I = static_cast<TVekItemItem &>(*D.Items->GetOrCreate(Id));
        I.Name = Name;
        I.ItemType = itCommon;
        I.Price = Price;
      };
      Add(TonicId, "Tonic", 30);
      Add(FreebieId, "Freebie", 0);
      Add(HerbId, "Herb", 25);
      const char *Keys[3] = {"A", "B", "C"};
      for (int32_t Set = 0; Set < 3; ++Set) {
        TVekVocabularyShop &T = *D.Vocabulary->GetShopTerms(Set);
        const std::string K = Keys[Set];
        T.Greeting = K + " hello", T.GreetingAfterTrade = K + " again", T.ChoiceBuy = K + " buy";
        T.ChoiceSell = K + " sell", T.ChoiceLeave = K + " leave", T.BuyWhich = K + " which";
        T.BuyHowMany = K + " how many", T.AfterBuying = K + " thanks", T.SellWhich = K + " what to sell";
        T.SellHowMany = K + " sell how many", T.AfterSelling = K + " sold";
      }
    });
  }

  // The party holds Held of ItemId and nothing else, and Gold gold.
  static void Holding(int32_t Gold, int32_t ItemId, int32_t Held) {
    while (VekgPartyInfo->GetInventorySize() > 0)
      VekgPartyInfo->RemoveItem(VekgPartyInfo->GetItemId(0), 99);
    VekgPartyInfo->AddItem(ItemId, Held);
    VekgPartyInfo->LoseGold(VekgPartyInfo->GetGold());
    VekgPartyInfo->GainGold(Gold);
  }

  // The shop command run by the map interpreter, with the goods after the
  // two unread parameters; the cases after it set variable 31 to 5
  // (something traded) or 7 (nothing), then variable 32 to 1.
  static void OpenShop(TShopKind Kind, int32_t Set, std::vector<int32_t> Goods) {
    std::vector<int32_t> Params = {Kind, Set, 0, 0};
    Params.insert(Params.end(), Goods.begin(), Goods.end());
    TVekEventScriptList L;
    L.Add(10720, 0, "", Params);
    L.Add(20720, 0, "", {});
    L.Add(10220, 1, "", {0, 31, 0, 0, 0, 5});
    L.Add(20721, 0, "", {});
    L.Add(10220, 1, "", {0, 31, 0, 0, 0, 7});
    L.Add(20722, 0, "", {});
    L.Add(10220, 0, "", {0, 32, 0, 0, 0, 1});
    L.Add(0, 0, "", {});
    VekgScripter->StartScript(0, L);
  }
};

TEST(ShopLimits, QuantitiesFollowTheGoldThePriceAndTheHeldCount) {
  struct {
    int32_t Gold, Price, Held, MostBought;
  } Buying[] = {
      {250, 30, 95, 4},                      // 8 affordable, but 99 - 95 = 4 more can be held
      {250, 30, 0, 8},                       // 250 div 30
      {29, 30, 0, 0},                        // not even one
      {0, 0, 95, 4},                         // a free item: only the held count limits it
      {0, 0, 0, 99},      {100, -5, 10, 89}, // a price below 1 counts as free
      {999999, 1, 0, 99},                    // a full purse never buys past 99
  };
  for (const auto &C : Buying)
    EXPECT_EQ(TVekShopScene::BuyLimit(C.Gold, C.Price, C.Held), C.MostBought)
        << C.Gold << " " << C.Price << " " << C.Held;
  struct {
    int32_t Gold, Price, Held, MostSold;
  } Selling[] = {
      {0, 25, 3, 3},      // 12 each
      {999999, 25, 3, 0}, // at the gold limit nothing more can be paid
      {999976, 25, 3, 1}, // room for 23 gold: one piece of 12
      {999999, 1, 5, 5},  // half of 1 is 0: selling pays nothing and never overflows
  };
  for (const auto &C : Selling)
    EXPECT_EQ(TVekShopScene::SellLimit(C.Gold, C.Price, C.Held), C.MostSold)
        << C.Gold << " " << C.Price << " " << C.Held;
}

TEST_F(ShopSceneTest, BuyingStopsAtTheGoldAndAtNinetyNineHeld) {
  struct {
    int32_t Gold, ItemId, Held, Max, GoldAfter, HeldAfter;
  } Cases[] = {
      {250, TonicId, 95, 4, 250 - 4 * 30, 99}, // up adds 10 but stops at 4
      {250, TonicId, 0, 8, 250 - 8 * 30, 8},
      {0, FreebieId, 95, 4, 0, 99}, // free: 99 - held
  };
  for (const auto &C : Cases) {
    int32_t Max = -1, Quantity = -1, GoldAfter = -1, HeldAfter = -1, StateAfterBuzzer = -1;
    bool Left = false;
    std::vector<TScriptStep> Steps = {
        {[] { return InState(TVekShopScene::ssBuyList); }, [this] { Tap(VK::Return); }},
        {[] { return InState(TVekShopScene::ssBuyQuantity); },
         [&] { Max = VekShopScene->NumberWindow.MaxQuantity, Tap(VK::Up); }},
        {[] { return VekShopScene->NumberWindow.Quantity != 1; },
         [&] { Quantity = VekShopScene->NumberWindow.Quantity, Tap(VK::Return); }},
        {[] { return InState(TVekShopScene::ssBought); },
         [&] {
           GoldAfter = VekgPartyInfo->GetGold();
           HeldAfter = VekgPartyInfo->GetItemCount(C.ItemId);
         }},
        // 99 held: the decision is refused.
        {[] { return InState(TVekShopScene::ssBuyList); }, [this] { Tap(VK::Return); }},
        {nullptr, [] {}},
        {nullptr, [&] { StateAfterBuzzer = VekShopScene->State, Tap(VK::Escape); }},
        // A buy-only shop: cancel on the goods leaves at once.
        {[] { return CurrentSceneNumber() == SceneMap; }, [&] { Left = true; }},
    };
    const size_t Count = Steps.size();
    PlayScript([&] { Holding(C.Gold, C.ItemId, C.Held), OpenShop(1, 0, {C.ItemId}); }, std::move(Steps),
               1400);
    EXPECT_FALSE(EndedByError);
    ASSERT_EQ(StepsDone, Count) << C.Held;
    EXPECT_EQ(Max, C.Max);
    EXPECT_EQ(Quantity, C.Max);
    EXPECT_EQ(GoldAfter, C.GoldAfter);
    EXPECT_EQ(HeldAfter, C.HeldAfter);
    if (C.HeldAfter == 99) {
      EXPECT_EQ(StateAfterBuzzer, TVekShopScene::ssBuyList);
    }
    EXPECT_TRUE(Left);
  }
}

TEST_F(ShopSceneTest, SellingPaysHalfThePriceAndRefusesWhatCannotBeSold) {
  struct {
    int32_t Gold, ItemId, Held;
    bool Sells;
    int32_t GoldAfter;
  } Cases[] = {
      {0, HerbId, 3, true, 36},           // 3 x (25 div 2)
      {0, FreebieId, 3, false, 0},        // price 0: the buzzer
      {999999, HerbId, 3, false, 999999}, // the purse is full: the herbs are kept
  };
  for (const auto &C : Cases) {
    int32_t Max = -1, GoldAfter = -1, HeldAfter = -1;
    uint8_t StateAfterDecision = 255;
    std::vector<TScriptStep> Steps = {
        {[] { return InState(TVekShopScene::ssSellList); }, [this] { Tap(VK::Return); }},
        {nullptr, [] {}},
        {nullptr,
         [&] {
           StateAfterDecision = VekShopScene->State;
           Max = VekShopScene->NumberWindow.MaxQuantity;
           if (C.Sells)
             Tap(VK::Up);
         }},
        {nullptr,
         [&] {
           if (C.Sells)
             Tap(VK::Return);
         }},
        {[&] { return !C.Sells || InState(TVekShopScene::ssSold); },
         [&] { GoldAfter = VekgPartyInfo->GetGold(), HeldAfter = VekgPartyInfo->GetItemCount(C.ItemId); }},
    };
    const size_t Count = Steps.size();
    PlayScript([&] { Holding(C.Gold, C.ItemId, C.Held), OpenShop(2, 0, {}); }, std::move(Steps), 1400);
    EXPECT_FALSE(EndedByError);
    ASSERT_EQ(StepsDone, Count) << C.ItemId;
    if (C.Sells) {
      EXPECT_EQ(StateAfterDecision, TVekShopScene::ssSellQuantity);
      EXPECT_EQ(Max, C.Held);
      EXPECT_EQ(HeldAfter, 0);
    } else {
      EXPECT_EQ(StateAfterDecision, TVekShopScene::ssSellList) << C.ItemId;
      EXPECT_EQ(HeldAfter, C.Held);
    }
    EXPECT_EQ(GoldAfter, C.GoldAfter);
  }
}

TEST_F(ShopSceneTest, TheShopSpeaksWithItsSetAndTheEventTakesItsCase) {
  struct {
    int32_t Set;
    std::string Key;                          // the set that speaks
  } Cases[] = {{2, "C"}, {1, "B"}, {7, "A"}}; // a set the database lacks speaks with the first
  for (const auto &C : Cases) {
    std::vector<std::string> Lines;
    int32_t Case = -1, Gold = -1;
    auto Note = [&] { Lines.push_back(VekShopScene->ShopLine); };
    std::vector<TScriptStep> Steps = {
        {[] { return InState(TVekShopScene::ssMenu); }, [&] { Note(), Tap(VK::Return); }},
        {[] { return InState(TVekShopScene::ssBuyList); }, [&] { Note(), Tap(VK::Return); }},
        {[] { return InState(TVekShopScene::ssBuyQuantity); }, [&] { Note(), Tap(VK::Return); }},
        {[] { return InState(TVekShopScene::ssBought); }, [&] { Note(); }},
        {[] { return InState(TVekShopScene::ssBuyList); }, [&] { Tap(VK::Escape); }},
        {[] { return InState(TVekShopScene::ssMenu); }, [&] { Note(), Tap(VK::Down); }},
        {[] { return VekShopScene->ShopMessageWindow.Index == 1; }, [&] { Tap(VK::Return); }},
        {[] { return InState(TVekShopScene::ssSellList); }, [&] { Note(), Tap(VK::Return); }},
        {[] { return InState(TVekShopScene::ssSellQuantity); }, [&] { Note(), Tap(VK::Return); }},
        {[] { return InState(TVekShopScene::ssSold); }, [&] { Note(); }},
        {[] { return InState(TVekShopScene::ssSellList); }, [&] { Tap(VK::Escape); }},
        {[] { return InState(TVekShopScene::ssMenu); }, [&] { Tap(VK::Escape); }},
        {[] { return CurrentSceneNumber() == SceneMap && VekgSystem->GetVariable(32) == 1; },
         [&] { Case = VekgSystem->GetVariable(31), Gold = VekgPartyInfo->GetGold(); }},
    };
    const size_t Count = Steps.size();
    PlayScript([&] { Holding(250, HerbId, 2), OpenShop(0, C.Set, {TonicId}); }, std::move(Steps), 1600);
    EXPECT_FALSE(EndedByError);
    ASSERT_EQ(StepsDone, Count) << C.Set;
    const std::string &K = C.Key;
    EXPECT_EQ(Lines, (std::vector<std::string>{K + " hello", K + " which", K + " how many", K + " thanks",
                                               K + " again", K + " what to sell", K + " sell how many",
                                               K + " sold"}));
    EXPECT_EQ(Case, 5); // traded: case 0
    // The tonic bought is first in the inventory and sold back for 15.
    EXPECT_EQ(Gold, 250 - 30 + 15);
  }
}

TEST_F(ShopSceneTest, LeavingWithoutATradeKeepsTheBranchAtOne) {
  int32_t Case = -1;
  std::vector<TScriptStep> Steps = {
      {[] { return InState(TVekShopScene::ssMenu); }, [this] { Tap(VK::Escape); }},
      {[] { return CurrentSceneNumber() == SceneMap && VekgSystem->GetVariable(32) == 1; },
       [&] { Case = VekgSystem->GetVariable(31); }},
  };
  PlayScript([] { OpenShop(0, 0, {TonicId}); }, std::move(Steps), 900);
  ASSERT_EQ(StepsDone, 2u);
  EXPECT_EQ(Case, 7);
}

TEST_F(ShopSceneTest, TheTownsShopkeeperSellsMedicineAndEquipment) {
  std::vector<int32_t> Goods;
  std::string Greeting;
  TShopKind Kind = -1;
  std::vector<TScriptStep> Steps = {
      {[] { return InState(TVekShopScene::ssMenu); },
       [&] {
         Goods = VekShopScene->Goods, Greeting = VekShopScene->ShopLine, Kind = VekShopScene->ShopKind;
       }},
  };
  PlayScript(
      [] {
        // The shopkeeper's page as the town's map file holds it.
        TVekMap Town;
        Town.LoadById(sample::TownMapId);
        for (int32_t I = 0; I < Town.Events.Count(); ++I) {
          const auto &E = static_cast<const TVekEventItem &>(*Town.Events.Items(I));
          if (E.Name == "Shopkeeper")
            VekgScripter->StartScript(0, E.Pages.GetById(1)->Commands);
        }
      },
      std::move(Steps), 900);
  ASSERT_EQ(StepsDone, 1u);
  EXPECT_EQ(Kind, 0); // buys and sells
  // Potion, ether, sword, buckler, robe, cap and warding ring.
  EXPECT_EQ(Goods, (std::vector<int32_t>{1, 2, 4, 7, 9, 10, 12}));
  EXPECT_EQ(Greeting, "A hello"); // the first set of terms (this test's own words)
}

TEST_F(ShopSceneTest, EquipmentArrowsCompareWithWhatEachMemberWears) {
  // Sample heroes: 1 wears sword, buckler, leather and cap; 2 (two weapons)
  // longbow, leather and cursed mask; 3 oak staff, robe, cap and warding
  // ring; 4 oak staff, buckler, robe and ring. Item ids: 4 sword, 7 buckler,
  // 9 robe, 10 cap, 12 warding ring (not for hero 1), 1 potion.
  struct {
    int32_t Hero, Item;
    bool CanEquip;
    int32_t Row; // 0 better, 1 equal, 2 worse, 3 worn, -1 none
  } Cases[] = {
      {1, 12, false, -1},                   // the ring is not for hero 1: grey, standing
      {3, 12, true, 3},                     // already worn
      {2, 7, false, -1},                    // no shield for a two-weapon hero
      {1, 4, true, 3},    {2, 10, true, 2}, // cap (defence 2) for the mask (defence 6)
      {4, 10, true, 0},                     // a cap on a bare head
      {3, 4, true, 0},                      // sword (attack 12) for staff (attack 4, mind 6)
      {1, 9, true, 2},                      // robe (defence 3, mind 4) for leather (defence 8)
      {1, 1, true, -1},                     // a potion is no equipment
  };
  bool Checked = false;
  PlayScript(
      [&] {
        Checked = true;
        for (const auto &C : Cases) {
          TVekgPlayerItem &H = *VekgPlayer->GetById(C.Hero);
          const auto Worn = H.Equipment;
          EXPECT_EQ(TVekShopScene::MemberCanEquip(H, *DbItems->GetById(C.Item)), C.CanEquip)
              << C.Hero << " " << C.Item;
          EXPECT_EQ(TVekShopScene::ComparisonRow(H, C.Item), C.Row) << C.Hero << " " << C.Item;
          EXPECT_EQ(H.Equipment, Worn) << "the comparison changed what hero " << C.Hero << " wears";
        }
      },
      {}, 700);
  EXPECT_TRUE(Checked);
}

} // namespace
} // namespace fbw::test
