// The shop scene: building the shop, its main menu, buying, selling and the
// party's sprites with the equipment comparison (see the header). The
// three list windows are in VS_ShopWindows.cpp.
#include "scenes/VS_Shop.h"

#include <algorithm>

#include "data/GR_CharSet.h"
#include "data/VD_Item.h"
#include "scenes/MenuCommon.h"
#include "shell/DisplayAccess.h"
#include "shell/GR_System.h"
#include "shell/GameParts.h"
#include "shell/ShellContext.h"
#include "world/FaceCell.h"
#include "world/VGD_Map.h"

namespace fbw {

using namespace menu;

// Runs a shop as a small state machine: Update builds it on the first call and then hands each
// frame to the handler of the current State. A list handler checks the chosen item and passes it
// to StartQuantity, the number window holds the trade while it is open, and Trade moves gold and
// items before a timed message leads back to the list. The Show methods set State together with
// the texts and windows that belong to it, so a state should be entered through them. Every exit
// passes through Leave, which resets the scene and returns to the map.
TVekShopScene *VekShopScene = nullptr;

namespace {

const TVekItemItem *Item(int32_t Id) {
  // A miss raises the item table's error, as every lookup of the game does.
  return Id > 0 && DbItems ? DbItems->GetById(Id) : nullptr;
}

int32_t Held(int32_t ItemId) {
  return VekgPartyInfo ? VekgPartyInfo->GetItemCount(ItemId) : 0;
}

int32_t Gold() {
  return VekgPartyInfo ? VekgPartyInfo->GetGold() : 0;
}

// The first Limit bytes of Text, never ending inside a double-byte character.
std::string Cut(const std::string &Text, int32_t Limit) {
  size_t End = 0;
  while (End < Text.size()) {
    // A double-byte character counts as a unit of two. With a limit of 5 and three such
    // characters, End goes to 2 and 4, and the third would reach 6, so 4 bytes are kept. A lead
    // byte at the very end of the text counts as one.
    const size_t Width =
        GlyphRaster::IsLeadByte(static_cast<uint8_t>(Text[End])) && End + 1 < Text.size() ? 2 : 1;
    if (End + Width > static_cast<size_t>(std::max(0, Limit)))
      break;
    End += Width;
  }
  return Text.substr(0, End);
}

} // namespace

TVekShopScene::TVekShopScene() {
  // The window keeps a pointer to the scene's own vector, so goods filled in later show up without
  // setting it again.
  BuyWindow.Goods = &Goods;
  Reset();
}

TVekShopScene::~TVekShopScene() = default;

// The entry fields ShopKind, MessageSet, ResultTarget and Goods are not cleared here.
void TVekShopScene::Reset() {
  TVekScene::Reset();
  Shown = false;
  BlankWindow.Hide();
  ShopMessageWindow.Hide();
  HelpWindow.Hide();
  BuyWindow.Hide();
  SellWindow.Hide();
  NumberWindow.Hide();
  PartyWindow.Hide();
  PossessionWindow.Hide();
  GoldWindow.Hide();
}

// The smaller of what the gold pays for and what still fits. With 250 gold, a price of 30 and 95
// held, 250 / 30 = 8 are affordable but only 99 - 95 = 4 fit, so the limit is 4.
int32_t TVekShopScene::BuyLimit(int32_t Gold, int32_t Price, int32_t Held) {
  // A free item is limited by the count held alone, never divided by.
  const int32_t Affordable = Price < 1 ? TVekgPartyInfo::MaxItemCount : std::max(0, Gold) / Price;
  return std::max(0, std::min(Affordable, TVekgPartyInfo::MaxItemCount - Held));
}

int32_t TVekShopScene::SellLimit(int32_t Gold, int32_t Price, int32_t Held) {
  // Half the price, rounded down: a price of 25 pays 12 a piece. With 20 gold of room left, 20 /
  // 12 = 1 piece can be sold, however many are held.
  const int32_t Each = Price / 2;
  if (Each < 1)
    return std::max(0, Held);
  // A sale stops where the purse is full, so no piece goes without its pay.
  const int32_t Room = std::max(0, TVekgPartyInfo::MaxGold - Gold) / Each;
  return std::max(0, std::min(Held, Room));
}

// Returns null when there is no vocabulary, so callers test the result.
const TVekVocabularyShop *TVekShopScene::Terms() const {
  if (!DbVocabulary)
    return nullptr;
  // A term set the database does not have speaks with the first set.
  if (const TVekVocabularyShop *Set = DbVocabulary->GetShopTerms(MessageSet))
    return Set;
  return DbVocabulary->GetShopTerms(0);
}

void TVekShopScene::WriteResult(uint8_t Value) {
  ResultTarget.Write(Value);
}

// ---- building and leaving ----

void TVekShopScene::Build() {
  // A kind the command cannot name opens the whole shop, so there is always a way out.
  if (ShopKind < 0 || ShopKind > 2)
    ShopKind = 0;
  ScreenBoard().Clear();
  BlankWindow.Setup(0, 32, 320, 128, false);
  ShopMessageWindow.Setup(0, 160, 320, 80, false);
  HelpWindow.Setup(0, 0, 320, 32, false);
  BuyWindow.Setup(0, 32, 184, 128, false);
  SellWindow.Columns = 2;
  SellWindow.Setup(0, 32, 320, 128, false);
  NumberWindow.Setup(0, 32, 184, 128, false);
  NumberWindow.SetActive(true);
  NumberWindow.ItemLeft = 158;
  NumberWindow.ItemTop = 40;
  NumberWindow.ItemWidth = 12;
  NumberWindow.ItemCount = 1;
  NumberWindow.TradeItemId = 0;
  PartyWindow.Setup(184, 32, 136, 48, false);
  PossessionWindow.Setup(184, 80, 136, 48, false);
  GoldWindow.SetupAndRefresh(184, 128, 136, 32, false);

  const bool Face = VekgSystem && VekgSystem->IsFaceShown();
  // A face on the left pushes the text to 80. A face on either side shortens lines to 38 bytes,
  // against 50 without one. Both values have to be set before the first Show call below, which
  // draws with them.
  const bool FaceLeft = Face && !VekgSystem->FaceRight;
  TextLeft = FaceLeft ? 80 : 8;
  TextLimit = Face ? 38 : 50;
  Shown = true;
  LastBuyIndex = LastSellIndex = -1;

  // Shops that only buy or only sell start in their list and never enter the menu state.
  switch (ShopKind) {
  case 1:
    ShowBuyList();
    break;
  case 2:
    ShowSellList();
    break;
  default:
    ShowMenu(true);
    break;
  }
  // Recorded as no trade from the start; the first Trade changes it to 0, and nothing sets it back
  // during the visit.
  WriteResult(1);

  // Loads the members' sprites before the fade-in. DrawParty still acquires one that is not in the
  // cache.
  if (TVekCharSetGraphic *Cache = VekgMap ? VekgMap->CharsetGraphic() : nullptr)
    for (int32_t M = 0; M < MemberCount(); ++M)
      if (TVekgPlayerItem *H = Member(M))
        Cache->Acquire(H->GetCharSetName());
  FadeIn(20);
}

void TVekShopScene::Leave() {
  FadeOut(20);
  ScreenBoard().Clear();
  PresentScreen();
  // Clears Shown as well, so the next Update in this scene builds the shop anew.
  Reset();
  CurrentSceneNumber() = SceneMap;
}

// ---- lines and the item info ----

void TVekShopScene::ShowLine(const std::string &Text) {
  ShopLine = Cut(Text, TextLimit);
  // The window is refreshed before the line is drawn, so further text, such as the menu's choices,
  // has to be drawn after this call.
  ShopMessageWindow.Refresh();
  ShopMessageWindow.DrawText(TextLeft, 8, ShopLine, 0, true);
}

// Takes a pointer to the term's field, so the line comes from whichever set Terms picks. Without
// terms the line is empty and the shop goes on.
void TVekShopScene::Say(std::string TVekVocabularyShop::*Line) {
  const TVekVocabularyShop *T = Terms();
  ShowLine(T ? T->*Line : std::string());
}

// Greeting is true only when the shop opens. Returning from a list uses the other line, even if
// nothing was traded.
void TVekShopScene::ShowMenu(bool Greeting) {
  State = ssMenu;
  HelpWindow.SetText("");
  Say(Greeting ? &TVekVocabularyShop::Greeting : &TVekVocabularyShop::GreetingAfterTrade);
  const TVekVocabularyShop *T = Terms();
  if (T) {
    // The two leading blanks count towards the limit, so with a face shown 36 bytes remain for the
    // choice itself.
    ShopMessageWindow.DrawText(TextLeft, 24, Cut("  " + T->ChoiceBuy, TextLimit), 0, true);
    ShopMessageWindow.DrawText(TextLeft, 40, Cut("  " + T->ChoiceSell, TextLimit), 0, true);
    ShopMessageWindow.DrawText(TextLeft, 56, Cut("  " + T->ChoiceLeave, TextLimit), 0, true);
  }
  const bool Face = VekgSystem && VekgSystem->IsFaceShown();
  ShopMessageWindow.ItemLeft = TextLeft + 6;
  ShopMessageWindow.ItemWidth = Face ? 220 : 292;
  // Three cursor rows from 24 match the choices drawn at 24, 40 and 56; UpdateMenu reads the index
  // in that order.
  ShopMessageWindow.ItemTop = 24;
  ShopMessageWindow.ItemCount = 3;
  ShopMessageWindow.SetActive(true);
}

// With no item under the cursor the description is cleared and both counts show 0.
void TVekShopScene::ShowItemInfo(int32_t ItemId) {
  const TVekItemItem *I = Item(ItemId);
  HelpWindow.SetText(I ? I->Description : std::string());
  PossessionWindow.Refresh();
  PossessionWindow.DrawText(8, 8, Term(TVekVocabulary::tmOwned), 1, true);
  PossessionWindow.DrawText(8, 24, Term(TVekVocabulary::tmEquipped), 1, true);
  const int32_t Worn = I && VekgPartyInfo ? VekgPartyInfo->GetEquippedCount(ItemId) : 0;
  PossessionWindow.DrawText(116, 8, Format("%2d", I ? Held(ItemId) : 0), 0, true);
  PossessionWindow.DrawText(116, 24, Format("%2d", Worn), 0, true);
}

// ---- buying and selling ----

void TVekShopScene::ShowBuyList() {
  State = ssBuyList;
  Say(&TVekVocabularyShop::BuyWhich);
  BuyWindow.Refresh();
  BuyWindow.SetActive(true);
  // Remembers the row whose info is shown next, so UpdateBuyList redraws the info only when the
  // cursor moves off it.
  LastBuyIndex = BuyWindow.Index;
  ShowItemInfo(BuyWindow.SelectedItemId());
}

void TVekShopScene::ShowSellList() {
  State = ssSellList;
  Say(&TVekVocabularyShop::SellWhich);
  SellWindow.Refresh();
  SellWindow.SetActive(true);
  LastSellIndex = SellWindow.Index;
  ShowItemInfo(SellWindow.SelectedItemId());
}

// ItemId must name an existing item with a limit of at least 1, because the quantity starts at 1.
// Both list handlers check this before calling.
void TVekShopScene::StartQuantity(int32_t ItemId, bool Selling) {
  State = Selling ? ssSellQuantity : ssBuyQuantity;
  Say(Selling ? &TVekVocabularyShop::SellHowMany : &TVekVocabularyShop::BuyHowMany);
  NumberWindow.Selling = Selling ? 1 : 0;
  NumberWindow.TradeItemId = ItemId;
  NumberWindow.Quantity = 1;
  const int32_t Price = Item(ItemId)->Price;
  NumberWindow.MaxQuantity =
      Selling ? SellLimit(Gold(), Price, Held(ItemId)) : BuyLimit(Gold(), Price, Held(ItemId));
  NumberWindow.Refresh();
  // Trade clears the window's TradeItemId, but the party comparison still needs the sold item
  // while the message is shown, so it is kept separately.
  if (Selling)
    SoldItemId = ItemId;
}

void TVekShopScene::Trade() {
  // Copied first, because TradeItemId is cleared below while the id is still needed for the item
  // info.
  const int32_t Id = NumberWindow.TradeItemId;
  const bool Selling = NumberWindow.Selling != 0;
  // In 64 bits: a dear item traded by the dozen never wraps the total.
  const int64_t Total =
      std::clamp<int64_t>(NumberWindow.UnitPrice() * NumberWindow.Quantity, 0, TVekgPartyInfo::MaxGold);
  if (VekgPartyInfo) {
    if (Selling) {
      VekgPartyInfo->GainGold(static_cast<int32_t>(Total));
      VekgPartyInfo->RemoveItem(Id, NumberWindow.Quantity);
    } else {
      VekgPartyInfo->LoseGold(static_cast<int32_t>(Total));
      VekgPartyInfo->AddItem(Id, NumberWindow.Quantity);
    }
  }
  State = Selling ? ssSold : ssBought;
  Say(Selling ? &TVekVocabularyShop::AfterSelling : &TVekVocabularyShop::AfterBuying);
  // The gold, the item info and the list are redrawn after the goods have moved, so they show the
  // new counts.
  GoldWindow.Refresh();
  WriteResult(0);
  ShowItemInfo(Id);
  if (Selling)
    SellWindow.Refresh();
  else
    BuyWindow.Refresh();
  NumberWindow.TradeItemId = 0;
  NumberWindow.Refresh();
  // UpdateMessage counts this down once per call and returns to the list on the 30th.
  MessageTimer = 30;
}

// ---- each frame ----

void TVekShopScene::Update() {
  if (!Shown) {
    Build();
    // The building call reads no keys; input starts with the next Update.
    return;
  }
  switch (State) {
  case ssMenu:
    UpdateMenu();
    break;
  case ssBuyList:
    UpdateBuyList();
    break;
  case ssBuyQuantity:
  case ssSellQuantity:
    UpdateQuantity();
    break;
  case ssBought:
  case ssSold:
    UpdateMessage();
    break;
  case ssSellList:
    UpdateSellList();
    break;
  default:
    break;
  }
}

void TVekShopScene::UpdateMenu() {
  // The window is updated before the keys are read, so a decision in the same frame uses the row
  // the cursor has just reached.
  ShopMessageWindow.Update();
  const uint32_t Keys = Pressed();
  if (Keys & DecisionBit) {
    Decision();
    switch (ShopMessageWindow.Index) {
    case 0:
      ShowBuyList();
      break;
    case 1:
      ShowSellList();
      break;
    default:
      Leave();
      break;
    }
  } else if (Keys & CancelBit) {
    menu::Cancel();
    Leave();
  }
}

void TVekShopScene::UpdateBuyList() {
  BuyWindow.Update();
  if (BuyWindow.Index != LastBuyIndex) {
    LastBuyIndex = BuyWindow.Index;
    ShowItemInfo(BuyWindow.SelectedItemId());
  }
  const uint32_t Keys = Pressed();
  if (Keys & DecisionBit) {
    const int32_t Id = BuyWindow.SelectedItemId();
    // The id is tested first because Item gives null for 0. Together the tests ensure that
    // BuyLimit is at least 1: 100 gold, a price of 100 and 98 held allow exactly one piece.
    if (Id > 0 && Gold() >= Item(Id)->Price && Held(Id) < TVekgPartyInfo::MaxItemCount) {
      Decision();
      StartQuantity(Id, false);
    } else {
      Buzzer();
    }
  } else if (Keys & CancelBit) {
    CancelList();
  }
}

void TVekShopScene::CancelList() {
  menu::Cancel();
  // A shop that only buys or only sells has no menu to go back to.
  if (ShopKind != 0)
    Leave();
  else
    ShowMenu(false);
}

void TVekShopScene::UpdateSellList() {
  SellWindow.Update();
  if (SellWindow.Index != LastSellIndex) {
    LastSellIndex = SellWindow.Index;
    ShowItemInfo(SellWindow.SelectedItemId());
  }
  const uint32_t Keys = Pressed();
  if (Keys & DecisionBit) {
    const int32_t Id = SellWindow.SelectedItemId();
    // An item priced 0 cannot be sold. SellLimit also turns the sale away when the gold limit has
    // no room for the pay of a single piece.
    if (Id > 0 && Item(Id)->Price != 0 && SellLimit(Gold(), Item(Id)->Price, Held(Id)) > 0) {
      Decision();
      StartQuantity(Id, true);
    } else {
      Buzzer();
    }
  } else if (Keys & CancelBit) {
    CancelList();
  }
}

void TVekShopScene::UpdateQuantity() {
  NumberWindow.Update();
  const bool Selling = State == ssSellQuantity;
  const uint32_t Keys = Pressed();
  if (Keys & DecisionBit) {
    Decision();
    Trade();
  } else if (Keys & CancelBit) {
    menu::Cancel();
    // Drops the pending trade before going back to the list it came from; no gold or item has
    // moved yet.
    NumberWindow.TradeItemId = 0;
    NumberWindow.Refresh();
    if (Selling)
      ShowSellList();
    else
      ShowBuyList();
  }
}

void TVekShopScene::UpdateMessage() {
  // No keys are read here, so the message stays for its full time.
  if (--MessageTimer > 0)
    return;
  if (State == ssSold)
    ShowSellList();
  else
    ShowBuyList();
}

// ---- drawing ----

void TVekShopScene::Draw() {
  if (!Shown)
    return;
  HelpWindow.Draw();
  if (State == ssMenu) {
    BlankWindow.Draw();
    ShopMessageWindow.Draw();
  } else {
    ShopMessageWindow.Draw();
    switch (State) {
    case ssBuyList:
      BuyWindow.Draw();
      break;
    case ssSellList:
      SellWindow.Draw();
      break;
    // Covers both quantity states and both messages after a trade.
    default:
      NumberWindow.Draw();
      break;
    }
    // The sell list is 320 wide and fills the area of these three windows, so they are left out
    // while it is open.
    if (State != ssSellList) {
      PartyWindow.Draw();
      PossessionWindow.Draw();
      GoldWindow.Draw();
      DrawParty(State == ssSellQuantity || State == ssSold ? SoldItemId : BuyWindow.SelectedItemId());
    }
  }
  // Drawn last, so the face lies over the message window, in the space that TextLeft and TextLimit
  // keep free.
  if (VekgSystem && VekgSystem->IsFaceShown())
    DrawFaceSheet(VekgSystem->GetFaceSheet(), VekgSystem->FaceRight ? 256 : 16, 176);
}

bool TVekShopScene::MemberCanEquip(const TVekgPlayerItem &H, const TVekItemItem &I) {
  const bool Usable = DbSystem && DbSystem->UsabilityByClass != 0 ? I.GetClassUsable(H.ClassId() + 1) != 0
                                                                  : I.GetHeroUsable(H.Id) != 0;
  // A two-weapon member uses the shield slot for a second weapon, as ComparisonRow does below.
  return Usable && !(I.ItemType == itShield && H.TwoWeapons);
}

int32_t TVekShopScene::ComparisonRow(TVekgPlayerItem &H, int32_t ItemId) {
  const TVekItemItem *I = Item(ItemId);
  const int32_t Slot = I ? I->EquipSlot() : -1;
  if (!I || Slot < 0 || !MemberCanEquip(H, *I))
    return -1;
  // This value stays only if the stat sum does not change. From a sum of 120, trying the item on
  // for 134 gives row 0, 110 gives row 2, and 120 gives 1, or 3 if it is already worn.
  int32_t Row = H.IsEquipped(ItemId) ? 3 : 1;
  // The comparison tries the item on and puts back exactly what was worn.
  const auto Worn = H.Equipment;
  const int32_t Before = H.EffectiveStatSum();
  H.SetEquipmentRaw(Slot, ItemId);
  const int32_t After = H.EffectiveStatSum();
  // Put back before the second trial, so that one measures the shield slot alone. It also matters
  // because drawing calls this every frame on the real member.
  H.Equipment = Worn;
  if (After > Before)
    Row = 0;
  else if (After < Before)
    Row = 2;
  // A weapon may also go into the second hand, and this trial can only improve the row. From 120,
  // a sum of 112 in the weapon slot gives row 2, but 125 in the shield slot turns it into 0.
  if (I->IsWeapon() && H.TwoWeapons) {
    H.SetEquipmentRaw(esShield, ItemId);
    if (H.EffectiveStatSum() > Before)
      Row = 0;
    H.Equipment = Worn;
  }
  return Row;
}

void TVekShopScene::DrawParty(int32_t ItemId) {
  TVekCharSetGraphic *Cache = VekgMap ? VekgMap->CharsetGraphic() : nullptr;
  if (!Cache || !VekgSystem)
    return;
  const TVekItemItem *I = Item(ItemId);
  const int32_t Frame = VekgSystem->FrameCount;
  // The walk advances every 12 frames and repeats after 48; frame 30 gives step 2.
  const int32_t Walk = (Frame / 12) % 4;
  TVekSystemGraphic *Graphic = ShellContext()->SystemGraphic();
  for (int32_t M = 0; M < MemberCount(); ++M) {
    TVekgPlayerItem *H = Member(M);
    if (!H)
      continue;
    // Without a selected item nobody is greyed. A member who cannot use the item is greyed and
    // stands still on frame 1.
    const bool CanEquip = !I || MemberCanEquip(*H, *I);
    int32_t Index = Cache->IndexOf(H->GetCharSetName());
    if (Index < 0)
      Index = Cache->Acquire(H->GetCharSetName());
    // Greyed and FadeLevel are settings of the shared sprite cache, not of one draw. They are set
    // for each member and cleared afterwards, or later users of the cache would draw with them.
    Cache->Greyed = !CanEquip;
    Cache->FadeLevel = H->GetCharSetFlags();
    Cache->DrawFrame(ScreenBoard(), 200 + 32 * M, 68, Index, H->GetCharSetIndex(), 2, CanEquip ? Walk : 1, 0);
    Cache->FadeLevel = 0;
    const int32_t Row = ComparisonRow(*H, ItemId);
    // A row of -1 means no arrow. Otherwise the row picks the kind of arrow, and its animation
    // steps every 8 frames.
    if (Row >= 0 && Graphic)
      Graphic->DrawIcon(208 + 32 * M, 60, Row, (Frame / 8) % 4);
  }
  Cache->Greyed = false;
}

} // namespace fbw
