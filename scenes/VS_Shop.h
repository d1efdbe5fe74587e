// TVekShopScene: scene 3, a shop an event opens. The player buys goods from
// a list, sells items from the inventory and picks quantities in a number
// window; for each party member the shop shows whether a piece of
// equipment fits and whether it is better, equal or worse than what the
// member wears. The shop speaks with one of the database's three sets of
// shop terms and tells the event, through its branch byte, whether
// anything was traded (1 from the start, 0 once something was).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/GameWindows.h"
#include "shell/VS_Base.h"
#include "shell/VekGoldWindow.h"
#include "shell/VekHelpWindow.h"
#include "world/VGD_ScripterBranch.h"

namespace fbw {

struct TVekVocabularyShop;
class TVekItemItem;
class TVekgPlayerItem;

// 0 buy and sell, 1 buy only, 2 sell only.
using TShopKind = int32_t;

// The goods with their prices; grey what the party cannot buy now.
class TVekShopBuyItemWindow : public TVekWindow {
public:
  void DrawItem(int32_t AX, int32_t AY, int32_t AIndex) override;
  void Refresh() override;
  // The item id under the cursor; 0 for none.
  int32_t SelectedItemId() const;

  // The scene's goods list.
  const std::vector<int32_t> *Goods = nullptr;

private:
  int32_t GoodsCount() const { return Goods ? static_cast<int32_t>(Goods->size()) : 0; }
};

// The inventory in two columns with the held counts; grey what cannot be sold.
class TVekShopSellItemWindow : public TVekWindow {
public:
  void DrawItem(int32_t AX, int32_t AY, int32_t AIndex) override;
  void Refresh() override;
  int32_t SelectedItemId() const;
};

// The quantity of a trade with its total; the cursor frames the quantity.
class TVekShopItemNumberWindow : public TVekWindow {
public:
  void Refresh() override;
  void Update() override;
  // The price of one piece in this trade: the price, or half of it when selling.
  int64_t UnitPrice() const;

  int32_t TradeItemId = 0;
  int32_t Quantity = 0;
  int32_t MaxQuantity = 0;
  uint8_t Selling = 0;
};

class TVekShopScene : public TVekScene {
public:
  enum TShopState : uint8_t {
    ssMenu,
    ssBuyList,
    ssBuyQuantity,
    ssBought,
    ssSellList,
    ssSellQuantity,
    ssSold
  };

  TVekShopScene();
  ~TVekShopScene() override;

  void Reset() override;
  void Draw() override;
  // The per-frame step while the scene number is 3.
  void Update();

  // How many pieces of an item at Price the party can buy with Gold while
  // holding Held: at most 99 held, and a price below 1 costs nothing.
  static int32_t BuyLimit(int32_t Gold, int32_t Price, int32_t Held);
  // How many of Held pieces at Price the party can sell while its gold
  // (Gold) stays within the gold limit.
  static int32_t SellLimit(int32_t Gold, int32_t Price, int32_t Held);
  // Whether a member may wear the item: usable by the member (by class or
  // by hero, as the database says), and no shield for a two-weapon member.
  static bool MemberCanEquip(const TVekgPlayerItem &H, const TVekItemItem &I);
  // The arrow row of a member for a piece of equipment: 0 better, 1 equal,
  // 2 worse, 3 already worn; -1 for no arrow (not equipment, or not for
  // the member). What the member wears is the same afterwards.
  static int32_t ComparisonRow(TVekgPlayerItem &H, int32_t ItemId);
  // The shop's line in the message window now.
  std::string ShopLine;

  uint8_t State = ssMenu;
  bool Shown = false;
  TVekWindow BlankWindow;
  TVekWindow ShopMessageWindow;
  TVekHelpWindow HelpWindow;
  TVekShopBuyItemWindow BuyWindow;
  TVekShopSellItemWindow SellWindow;
  TVekShopItemNumberWindow NumberWindow;
  TVekWindow PartyWindow;
  TVekWindow PossessionWindow;
  TVekGoldWindow GoldWindow;
  // Entry fields, filled by the shop command before it writes scene number 3.
  TShopKind ShopKind = 0;
  int32_t MessageSet = 0;
  TVekgBranchTarget ResultTarget;
  std::vector<int32_t> Goods;
  int32_t MessageTimer = 0;
  int32_t SoldItemId = 0;
  int32_t TextLeft = 8;
  int32_t TextLimit = 50;

private:
  void Build();
  void Leave();
  const TVekVocabularyShop *Terms() const;
  // Writes one of the shop's lines into the message window.
  void ShowLine(const std::string &Text);
  void Say(std::string TVekVocabularyShop::*Line);
  void ShowMenu(bool Greeting);
  void ShowBuyList();
  void ShowSellList();
  void ShowItemInfo(int32_t ItemId);
  void StartQuantity(int32_t ItemId, bool Selling);
  // The purchase or the sale of the number window's quantity.
  void Trade();
  void CancelList();
  void DrawParty(int32_t ItemId);
  void WriteResult(uint8_t Value);

  void UpdateMenu();
  void UpdateBuyList();
  void UpdateQuantity();
  void UpdateMessage();
  void UpdateSellList();

  int32_t LastBuyIndex = -1;
  int32_t LastSellIndex = -1;
};

extern TVekShopScene *VekShopScene;

} // namespace fbw
