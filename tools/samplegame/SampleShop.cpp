// The sample game's shop and its naming (see the header).
#include "tools/samplegame/SampleShop.h"

#include <string>
#include <utility>
#include <vector>

#include "data/DataBaseObj.h"
#include "data/VD_Event.h"
#include "data/VD_MapUnit.h"
#include "data/VD_Switch.h"
#include "data/VD_Variable.h"
#include "data/VD_Vocabulary.h"
#include "tools/samplegame/SampleBoss.h"
#include "tools/samplegame/SampleData.h"
#include "tools/samplegame/SampleVoyage.h"

namespace fbw::sample {

namespace {

// Command codes for the pages built here. The second argument of Add is the nesting level:
// commands at level 1 belong to the level 0 marker above them, and cEnd closes a list.
enum : int32_t {
  cShowMessage = 10110,
  cSwitches = 10210,
  cOpenShop = 10720, // kind, term set, two unread, then the goods
  cShopTraded = 20720,
  cShopNothing = 20721,
  cShopEnd = 20722,
  cInputHeroName = 10740, // hero, first letter page, show the current name
  cEnd = 0,
};

// Potion, ether, bronze sword, buckler, robe, cap and warding ring: the
// equipment shows each member's arrows, and the ring is not for the first hero.
const std::vector<int32_t> Goods = {1, 2, 4, 7, 9, 10, 12};

// The event takes the id after the current count, which is a new one as long as the map's ids run
// from 1 without gaps; otherwise GetOrCreate could hand back an existing event and this would
// overwrite it.
void AddShopkeeper(TVekMap &Map) {
  TVekEventItem &Keeper = *Map.Events.GetOrCreate(Map.Events.Count() + 1);
  Keeper.Name = "Shopkeeper";
  Keeper.X = ShopkeeperX;
  Keeper.Y = ShopkeeperY;
  Keeper.Pages.Clear();
  TVekEventPageItem &Page = *Keeper.Pages.GetOrCreate(1);
  TVekEventScriptList &C = Page.Commands;
  C.Clear();
  // Kind 0, term set 0 and the two unread values, with the goods from the fifth place on. Term set
  // 0 is the one AddSampleShopData fills, so the two must change together.
  std::vector<int32_t> Params = {0, 0, 0, 0};
  Params.insert(Params.end(), Goods.begin(), Goods.end());
  C.Add(cOpenShop, 0, "", Params);
  // The two markers head the replies to a visit with a trade and to one without; each message sits
  // one level deeper, under its own marker, and cShopEnd closes both.
  C.Add(cShopTraded, 0, "", {});
  C.Add(cShowMessage, 1, "Thank you kindly! Come again.", {});
  C.Add(cShopNothing, 0, "", {});
  C.Add(cShowMessage, 1, "Just looking? Suit yourself.", {});
  C.Add(cShopEnd, 0, "", {});
  C.Add(cEnd, 0, "", {});
  Page.SheetName = HeroSheetName;
  Page.SheetIndex = 6;
  Page.Direction = 2;
  Page.Layer = 1;
  // Started by the decision key, like the herald's second page.
  Page.Trigger = 0;
}

// Two pages make the question come up once. The first runs by itself, asks for the name and turns
// on HeroNamedSwitch; the second needs that switch and then takes over. Without the switch the
// autorun page would stay active and ask again.
void AddHerald(TVekMap &Map) {
  TVekEventItem &Herald = *Map.Events.GetOrCreate(Map.Events.Count() + 1);
  Herald.Name = "Herald";
  Herald.X = HeraldX;
  Herald.Y = HeraldY;
  Herald.Pages.Clear();
  TVekEventPageItem &Ask = *Herald.Pages.GetOrCreate(1);
  Ask.Trigger = 3; // autorun
  Ask.Layer = 0;
  Ask.Commands.Clear();
  Ask.Commands.Add(cInputHeroName, 0, "", {1, 0, 0});
  // Turns on the single switch HeroNamedSwitch. It comes after the name input, so the page changes
  // only when the naming is done.
  Ask.Commands.Add(cSwitches, 0, "", {0, HeroNamedSwitch, 0, 0});
  Ask.Commands.Add(cEnd, 0, "", {});
  // Once named: started by the decision key, with nothing to say.
  TVekEventPageItem &Quiet = *Herald.Pages.GetOrCreate(2);
  // The flag puts the switch condition into use, and SwitchA says which switch it tests; both are
  // needed.
  Quiet.Condition.Flags = TVekEventCondition::cfSwitchA;
  Quiet.Condition.SwitchA = HeroNamedSwitch;
  Quiet.Trigger = 0;
  Quiet.Layer = 0;
}

} // namespace

// Fills the terms that the shopkeeper's command refers to by number 0. The vocabulary must already
// exist in D, as its pointer is used unchecked.
void AddSampleShopData(TVekDataBase &D) {
  TVekVocabularyShop &T = *D.Vocabulary->GetShopTerms(0);
  T.Greeting = "Welcome! What can I do for you?";
  T.GreetingAfterTrade = "Anything else?";
  T.ChoiceBuy = "Buy";
  T.ChoiceSell = "Sell";
  T.ChoiceLeave = "Leave";
  T.BuyWhich = "What would you like?";
  T.BuyHowMany = "How many?";
  T.AfterBuying = "Thank you!";
  T.SellWhich = "What will you sell?";
  T.SellHowMany = "How many?";
  T.AfterSelling = "A fine deal.";
}

void AddSampleDebugNames(TVekDataBase &D) {
  // The lists get their size first, because the results of GetById below are used without a null
  // test; an id added to the tables must fit within these counts.
  D.Switches->SetCount(50);
  D.Variables->SetCount(30);
  const std::pair<int32_t, const char *> Switches[] = {
      {11, "Likes the village"}, {12, "Dislikes the village"},
      {13, "Chest opened"},      {14, "Sign read"},
      {21, "Steward done"},      {22, "Steward 2"},
      {23, "Steward 3"},         {24, "Steward 4"},
      {25, "Steward 5"},         {HeroNamedSwitch, "Hero named"},
      {BossRoarSwitch, "Ogre roared"}, {BossHealSwitch, "Ogre healed"},
      {BossBeatenSwitch, "Ogre beaten"},
  };
  for (const auto &[Id, Name] : Switches)
    D.Switches->GetById(Id)->Name = Name;
  const std::pair<int32_t, const char *> Variables[] = {{3, "Fortune"}, {5, "Seconds"}};
  for (const auto &[Id, Name] : Variables)
    D.Variables->GetById(Id)->Name = Name;
  // Numbers the names from 1: variable 21 becomes "Steward 1" and variable 30 "Steward 10".
  for (int32_t Id = 21; Id <= 30; ++Id)
    D.Variables->GetById(Id)->Name = "Steward " + std::to_string(Id - 20);
}

// To be called once for each map: every call on the town or the start map appends another event,
// as the new id follows the count.
void AddSampleShop(TVekMap &Map) {
  if (Map.Id == TownMapId)
    AddShopkeeper(Map);
  else if (Map.Id == StartMapId)
    AddHerald(Map);
}

} // namespace fbw::sample
