// The shop's three list windows: the goods, the inventory to sell and the
// quantity with its total (see VS_Shop.h).
#include <algorithm>

#include "data/VD_Item.h"
#include "scenes/MenuCommon.h"
#include "scenes/VS_Shop.h"
#include "shell/DisplayAccess.h"
#include "shell/ShellContext.h"

namespace fbw {

using namespace menu;

namespace {

// Ids of zero or less and an unloaded item table both come back as nullptr, so callers test just
// the pointer. SelectedItemId gives 0 for no selection, which falls under the same rule.
const TVekItemItem *Item(int32_t Id) {
  return Id > 0 && DbItems ? DbItems->GetById(Id) : nullptr;
}

} // namespace

// ---- the goods ----

int32_t TVekShopBuyItemWindow::SelectedItemId() const {
  return Index >= 0 && Index < GoodsCount() ? (*Goods)[static_cast<size_t>(Index)] : 0;
}

void TVekShopBuyItemWindow::Refresh() {
  // One place is kept even when there are no goods. DrawItem and SelectedItemId test against
  // GoodsCount() instead of ItemCount, so that place stays blank and yields id 0.
  ItemCount = std::max<int32_t>(1, GoodsCount());
  TVekWindow::Refresh();
}

void TVekShopBuyItemWindow::DrawItem(int32_t AX, int32_t AY, int32_t AIndex) {
  if (AIndex < 0 || AIndex >= GoodsCount())
    return;
  const TVekItemItem *I = Item((*Goods)[static_cast<size_t>(AIndex)]);
  if (!I)
    return;
  const int32_t Gold = VekgPartyInfo ? VekgPartyInfo->GetGold() : 0;
  const int32_t Held = VekgPartyInfo ? VekgPartyInfo->GetItemCount(I->Id) : 0;
  // Colour 3 marks a row that cannot be bought now: at price 100, 99 gold gives 3 and 100 gold
  // gives 0, unless the party already holds MaxItemCount. Without party data gold counts as 0, so
  // anything with a price is marked.
  const TSystemColor Colour = Gold < I->Price || Held >= TVekgPartyInfo::MaxItemCount ? 3 : 0;
  DrawText(AX, AY, I->Name, Colour, false);
  DrawText(AX + 132, AY, Format("%6d", I->Price), Colour, false);
}

// ---- the inventory ----

int32_t TVekShopSellItemWindow::SelectedItemId() const {
  if (!VekgPartyInfo || Index < 0 || Index >= VekgPartyInfo->GetInventorySize())
    return 0;
  return VekgPartyInfo->GetItemId(Index);
}

void TVekShopSellItemWindow::Refresh() {
  ItemCount = VekgPartyInfo ? VekgPartyInfo->GetInventorySize() : 0;
  // After the last piece of the last entry is sold the cursor moves up; an
  // empty inventory keeps it on the first place.
  if (Index >= ItemCount)
    Index = std::max(0, ItemCount - 1);
  // Scrolls up when the corrected cursor lies above the first visible row. With 2 columns, TopRow
  // 3 and Index 5, 5 < 6 moves TopRow to 2. The test of Columns also guards the division.
  if (Columns > 0 && Index < TopRow * Columns)
    TopRow = Index / Columns;
  TVekWindow::Refresh();
}

void TVekShopSellItemWindow::DrawItem(int32_t AX, int32_t AY, int32_t AIndex) {
  if (!VekgPartyInfo || AIndex < 0 || AIndex >= VekgPartyInfo->GetInventorySize())
    return;
  const TVekItemItem *I = Item(VekgPartyInfo->GetItemId(AIndex));
  if (!I)
    return;
  const TSystemColor Colour = I->Price <= 0 ? 3 : 0;
  DrawText(AX, AY, I->Name, Colour, false);
  DrawText(AX + 120, AY, Format(": %2d", VekgPartyInfo->GetItemCountAt(AIndex)), Colour, false);
}

// ---- the quantity ----

int64_t TVekShopItemNumberWindow::UnitPrice() const {
  const TVekItemItem *I = Item(TradeItemId);
  if (!I)
    return 0;
  // Selling pays half, rounded down: a price of 15 brings 7 and a price of 1 brings nothing.
  return Selling ? I->Price / 2 : I->Price;
}

void TVekShopItemNumberWindow::Refresh() {
  TVekWindow::Refresh();
  const TVekItemItem *I = Item(TradeItemId);
  if (!I)
    return;
  DrawCell(0, true);
  DrawText(8, 40, I->Name, 0, true);
  DrawText(140, 40, "x ", 0, true);
  DrawText(158, 40, Format("%2d", Quantity), 0, true);
  const std::string &Currency = Term(TVekVocabulary::tmCurrency);
  // Letters are 6 pixels wide, so the line is laid out backwards from x 176. A one-letter currency
  // stands at 170, and the 8 characters of the total take 48 pixels from 122 up to it. The cap
  // keeps 6 * L small.
  const int32_t L = static_cast<int32_t>(std::min<size_t>(Currency.size(), 1000));
  const long long Total = static_cast<long long>(UnitPrice() * Quantity);
  DrawText(128 - 6 * L, 72, Format("%8lld", Total), 0, true);
  DrawText(176 - 6 * L, 72, Currency, 1, true);
}

void TVekShopItemNumberWindow::Update() {
  TVekWindow::Update();
  const uint32_t Keys = InputRepeated();
  // The four keys add up independently: right with up gives +11, and opposite keys cancel out.
  int32_t Next = Quantity;
  if (Keys & RightBit)
    Next += 1;
  if (Keys & LeftBit)
    Next -= 1;
  if (Keys & UpBit)
    Next += 10;
  if (Keys & DownBit)
    Next -= 10;
  // The lower bound is applied last, so the result is at least 1 even if MaxQuantity is 0. With a
  // maximum of 99, 95 + 10 becomes 99; 5 - 10 becomes 1.
  Next = std::max(1, std::min(Next, MaxQuantity));
  // At a limit the clamped value equals the old one, so a held key neither repeats the sound nor
  // redraws.
  if (Next == Quantity)
    return;
  Quantity = Next;
  ShellContext()->PlayCursorSound();
  Refresh();
}

} // namespace fbw
