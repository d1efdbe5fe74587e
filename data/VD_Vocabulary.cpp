/*
 * Keeps the game's terms and finds each one by its field id. Storage is the one place that turns
 * an id into a string and its field name; GetField, Term and SetTerm all go through it, so
 * loading, reading and changing agree on which ids exist. Single terms lie in an array indexed by
 * id, while shop and inn dialogue lies in sets of its own, reached by id or as a whole set.
 */
#include "data/VD_Vocabulary.h"

namespace fbw {

namespace {

// Term returns a reference, so its answer for an unknown id has to be an object that outlives the
// call.
const std::string Empty;

// Covers the single terms only; Storage deals with ids 11 to 35 and the dialogue sets before it
// asks here. Null, as for id 3, means that the id is no term.
const char* TermName(int32_t Id) {
  switch (Id) {
    case 2: return "FirstStrike";
    case 4: return "EscapeFailed";
    case 5: return "Victory";
    case 6: return "Defeat";
    case 7: return "ExpGained";
    case 8: return "GoldFoundBefore";
    case 9: return "GoldFoundAfter";
    case 10: return "ItemFound";
    case 36: return "LevelUp";
    case 37: return "SkillLearnt";
    case 38: return "BattleStart";
    case 39: return "Miss";
    case 92: return "Owned";
    case 93: return "Equipped";
    case 95: return "Currency";
    case 101: return "Fight";
    case 102: return "AutoBattle";
    case 103: return "Escape";
    case 104: return "Reserved104";
    case 105: return "Reserved105";
    case 106: return "Items";
    case 107: return "Skills";
    case 108: return "Equipment";
    case 110: return "Save";
    case 112: return "EndGame";
    case 114: return "NewGame";
    case 115: return "Continue";
    case 117: return "Shutdown";
    case 118: return "Status";
    case 119: return "Row";
    case 120: return "Order";
    case 121: return "WaitOn";
    case 122: return "WaitOff";
    case 123: return "Level";
    case 124: return "Hp";
    case 125: return "Sp";
    case 126: return "NormalState";
    case 127: return "Exp";
    case 128: return "LevelShort";
    case 129: return "HpShort";
    case 130: return "SpShort";
    case 131: return "SkillCost";
    case 132: return "Attack";
    case 133: return "Defence";
    case 134: return "Mind";
    case 135: return "Agility";
    case 136: return "Weapon";
    case 137: return "Shield";
    case 138: return "Armour";
    case 139: return "Helmet";
    case 140: return "Accessory";
    case 146: return "SavePrompt";
    case 147: return "LoadPrompt";
    case 148: return "Slot";
    case 151: return "EndGameQuestion";
    case 152: return "Yes";
    case 153: return "No";
  }
  return nullptr;
}

// Names of the reserved terms 11 to 35 and of the set fields, for text dumps.
const char* const ReservedNames[] = {
    "Reserved11", "Reserved12", "Reserved13", "Reserved14", "Reserved15", "Reserved16", "Reserved17",
    "Reserved18", "Reserved19", "Reserved20", "Reserved21", "Reserved22", "Reserved23", "Reserved24",
    "Reserved25", "Reserved26", "Reserved27", "Reserved28", "Reserved29", "Reserved30", "Reserved31",
    "Reserved32", "Reserved33", "Reserved34", "Reserved35"};
// The order within a row has to match the array in TVekVocabularyShop::Field, since Storage uses
// one offset for both.
const char* const ShopNames[3][11] = {
    {"Shop0.Greeting", "Shop0.GreetingAfterTrade", "Shop0.ChoiceBuy", "Shop0.ChoiceSell", "Shop0.ChoiceLeave",
     "Shop0.BuyWhich", "Shop0.BuyHowMany", "Shop0.AfterBuying", "Shop0.SellWhich", "Shop0.SellHowMany",
     "Shop0.AfterSelling"},
    {"Shop1.Greeting", "Shop1.GreetingAfterTrade", "Shop1.ChoiceBuy", "Shop1.ChoiceSell", "Shop1.ChoiceLeave",
     "Shop1.BuyWhich", "Shop1.BuyHowMany", "Shop1.AfterBuying", "Shop1.SellWhich", "Shop1.SellHowMany",
     "Shop1.AfterSelling"},
    {"Shop2.Greeting", "Shop2.GreetingAfterTrade", "Shop2.ChoiceBuy", "Shop2.ChoiceSell", "Shop2.ChoiceLeave",
     "Shop2.BuyWhich", "Shop2.BuyHowMany", "Shop2.AfterBuying", "Shop2.SellWhich", "Shop2.SellHowMany",
     "Shop2.AfterSelling"}};
const char* const InnNames[2][5] = {
    {"Inn0.PriceStart", "Inn0.PriceEnd", "Inn0.Extra", "Inn0.ChoiceStay", "Inn0.ChoiceCancel"},
    {"Inn1.PriceStart", "Inn1.PriceEnd", "Inn1.Extra", "Inn1.ChoiceStay", "Inn1.ChoiceCancel"}};

} // namespace

// N counts from 1 in the order of the record's fields, so 6 is BuyWhich. The addresses are those
// of this object's own strings, and writing through the result changes the set.
std::string* TVekVocabularyShop::Field(int32_t N) {
  std::string* const F[11] = {&Greeting,   &GreetingAfterTrade, &ChoiceBuy,  &ChoiceSell,
                              &ChoiceLeave, &BuyWhich,           &BuyHowMany, &AfterBuying,
                              &SellWhich,   &SellHowMany,        &AfterSelling};
  return N >= 1 && N <= 11 ? F[N - 1] : nullptr;
}

std::string* TVekVocabularyInn::Field(int32_t N) {
  std::string* const F[5] = {&PriceStart, &PriceEnd, &Extra, &ChoiceStay, &ChoiceCancel};
  return N >= 1 && N <= 5 ? F[N - 1] : nullptr;
}

TVekVocabulary::TVekVocabulary() {
  // The sets have to exist before Clear, which writes through these pointers.
  for (auto& S : Shops) S = std::make_unique<TVekVocabularyShop>();
  for (auto& I : Inns) I = std::make_unique<TVekVocabularyInn>();
  Clear();
}

std::string* TVekVocabulary::Storage(int32_t Id, const char** Name) {
  for (int K = 0; K < 3; ++K) {
    // The bases are 41, 54 and 67. A set fills 11 of its 13 ids, so 52 and 53 belong to none. Id
    // 59 is in set 1 at offset 5, which gives the name "Shop1.BuyWhich" and Field(6).
    int32_t Base = 41 + 13 * K;
    if (Id >= Base && Id <= Base + 10) {
      *Name = ShopNames[K][Id - Base];
      return Shops[static_cast<size_t>(K)]->Field(Id - Base + 1);
    }
  }
  for (int K = 0; K < 2; ++K) {
    // The bases are 80 and 85, with no gap between the sets. Id 87 is offset 2 of set 1:
    // "Inn1.Extra" and Field(3).
    int32_t Base = 80 + 5 * K;
    if (Id >= Base && Id <= Base + 4) {
      *Name = InnNames[K][Id - Base];
      return Inns[static_cast<size_t>(K)]->Field(Id - Base + 1);
    }
  }
  if (Id >= 11 && Id <= 35) {
    *Name = ReservedNames[Id - 11];
    // The names are counted from 11, but Terms is indexed by the id itself.
    return &Terms[static_cast<size_t>(Id)];
  }
  if (const char* N = TermName(Id)) {
    *Name = N;
    // The highest id TermName knows is 153, the last index of Terms; a higher one needs LastTermId
    // raised as well.
    return &Terms[static_cast<size_t>(Id)];
  }
  return nullptr;
}

void TVekVocabulary::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  const char* Name = nullptr;
  // Deliberately every term is written, also when empty, as the editor writes them.
  if (std::string* S = Storage(FieldId, &Name)) V.BindString(Name, S, false);
}

void TVekVocabulary::Clear() {
  for (auto& T : Terms) T.clear();
  // New contents are assigned into the existing sets, so pointers from GetShopTerms and
  // GetInnTerms stay valid after a Clear.
  for (auto& S : Shops) *S = TVekVocabularyShop{};
  for (auto& I : Inns) *I = TVekVocabularyInn{};
}

const std::string& TVekVocabulary::Term(int32_t Id) const {
  const char* Name = nullptr;
  // Storage is not const because it hands out a writable string, but it changes nothing itself. It
  // writes the name through its second argument, so a real pointer is passed although the name is
  // not used here.
  const std::string* S = const_cast<TVekVocabulary*>(this)->Storage(Id, &Name);
  return S ? *S : Empty;
}

// Text for an id that is no term is dropped without notice.
void TVekVocabulary::SetTerm(int32_t Id, const std::string& Text) {
  const char* Name = nullptr;
  if (std::string* S = Storage(Id, &Name)) *S = Text;
}

// The set still belongs to the record: changes made through the pointer change the terms, and the
// caller must not delete it.
TVekVocabularyShop* TVekVocabulary::GetShopTerms(int32_t Kind) {
  return Kind >= 0 && Kind < 3 ? Shops[static_cast<size_t>(Kind)].get() : nullptr;
}

TVekVocabularyInn* TVekVocabulary::GetInnTerms(int32_t Kind) {
  return Kind >= 0 && Kind < 2 ? Inns[static_cast<size_t>(Kind)].get() : nullptr;
}

} // namespace fbw
