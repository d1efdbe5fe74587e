// Lists whose items are cleared and refilled in place when they load or
// change count: a cleared item must be exactly a new one, and a list loaded
// over the items it holds must read what a new list reads.
#include <gtest/gtest.h>

#include <cstring>

#include "DataFixtures.h"
#include "RecordFixture.h"
#include "data/Catalog.h"

using namespace fbw;
using fbw::test::SaveBytes;
using fbw::test::TBytes;

namespace {

// Gives every bound field of a record a value other than its initial one,
// nested records and lists included (lists get three items each).
void Scribble(TCatalogBaseItem& R, int Depth);

void ScribbleList(TCatalog& L, int Depth) {
  L.SetCount(3);
  for (int32_t I = 0; I < L.Count(); ++I) {
    L.Items(I)->Name = "Item " + std::to_string(I);
    Scribble(*L.Items(I), Depth + 1);
  }
}

void Scribble(TCatalogBaseItem& R, int Depth) {
  if (Depth > 4) return;
  for (int32_t Id = 1; Id <= 999; ++Id) {
    TCatalogVarData V;
    R.GetField(Id, V, false);
    switch (V.Kind) {
      case fkInteger: TCatalogBaseItem::SetIntegerField(V, V.DefaultInteger == 3 ? 4 : 3); break;
      case fkBoolean: *static_cast<bool*>(V.Data) = V.DefaultByte == 0; break;
      case fkDouble: *static_cast<double*>(V.Data) = V.DefaultDouble + 1.5; break;
      case fkString: *static_cast<std::string*>(V.Data) = "scribbled"; break;
      case fkBlock: std::memset(V.Data, 0x03, static_cast<size_t>(V.Size)); break;
      case fkGrowableBlock: static_cast<std::vector<uint8_t>*>(V.Data)->assign(6, 0x03); break;
      case fkList: ScribbleList(*static_cast<TCatalog*>(V.Data), Depth); break;
      case fkRecord: Scribble(*static_cast<TCatalogBaseItem*>(V.Data), Depth + 1); break;
      case fkNone: break;
    }
  }
}

TEST(RecordReuse, EveryTableThatRefillsItsItemsClearsThemToNew) {
  TVekDataBase D;
  int Tables = 0;
  for (const auto& S : D.Sections()) {
    if (!S.List || !S.List->ClearsToNew()) continue;
    ++Tables;
    ScribbleList(*S.List, 0);
    for (int32_t I = 0; I < S.List->Count(); ++I) {
      TCatalogItem* Item = S.List->Items(I);
      const auto New = S.List->CreateItem(Item->Id);
      Item->Clear();
      EXPECT_EQ(SaveBytes(*Item), SaveBytes(*New)) << S.Global << " id " << Item->Id;
    }
  }
  EXPECT_GT(Tables, 10);
}

TEST(RecordReuse, ADataBaseLoadedOverAnotherReadsWhatANewOneReads) {
  TVekDataBase Full;
  for (const auto& S : Full.Sections())
    if (S.List) ScribbleList(*S.List, 0);
  const auto FullBytes = fixtures::SaveDataBase(Full);
  TVekDataBase Small;
  fixtures::FillSmallDataBase(Small);
  const auto SmallBytes = fixtures::SaveDataBase(Small);

  // Over itself (every item refilled), then a smaller file over the larger
  // one (most items refilled, the rest dropped), then back again.
  TVekDataBase D;
  for (const auto* Bytes : {&FullBytes, &FullBytes, &SmallBytes, &FullBytes}) {
    TMemoryStream S(*Bytes);
    D.LoadFromStream(S);
    TVekDataBase New;
    TMemoryStream T(*Bytes);
    New.LoadFromStream(T);
    EXPECT_EQ(fixtures::SaveDataBase(D), fixtures::SaveDataBase(New));
  }
}

// A list item that clears to new, so its list refills the items it holds.
class TRefilled : public TCatalogItem {
public:
  explicit TRefilled(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData& V, bool) override {
    if (FieldId == 1) V.BindString("Name", &Name, true);
  }
  void Clear() override { Name.clear(); }
};

class TRefilledList : public TCatalogOf<TRefilled> {};

TEST(RecordReuse, AListReadOverItsItemsHoldsWhatTheFileHolds) {
  using Stored = std::vector<std::pair<int32_t, std::string>>;
  const struct {
    const char* What;
    Stored File;
    // Ids and names afterwards, in list order.
    Stored After;
  } Cases[] = {
      {"the same ids", {{1, "a"}, {2, ""}, {3, "c"}, {4, "d"}}, {{1, "a"}, {2, ""}, {3, "c"}, {4, "d"}}},
      {"fewer ids: the rest dropped", {{2, "b"}}, {{2, "b"}}},
      {"none", {}, {}},
      {"a new id first", {{0, "z"}, {1, "a"}}, {{0, "z"}, {1, "a"}}},
      {"a new id between held ones", {{1, "a"}, {2, "b"}, {7, "g"}, {8, "h"}},
       {{1, "a"}, {2, "b"}, {7, "g"}, {8, "h"}}},
      {"held ids skipped, then one past them", {{3, "c"}, {9, "i"}}, {{3, "c"}, {9, "i"}}},
      {"new ids after a gap in the held ones", {{2, "b"}, {4, "d"}, {5, "e"}, {6, "f"}, {10, "j"}},
       {{2, "b"}, {4, "d"}, {5, "e"}, {6, "f"}, {10, "j"}}},
      // Out of order and twice: sorted, the later record kept.
      {"descending", {{4, "d"}, {3, "c"}, {1, "a"}}, {{1, "a"}, {3, "c"}, {4, "d"}}},
      {"ascending, then back", {{1, "a"}, {2, "b"}, {3, "c"}, {2, "B"}, {0, "z"}},
       {{0, "z"}, {1, "a"}, {2, "B"}, {3, "c"}}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    // Held: ids 1 to 4, and 6, each named.
    TRefilledList L;
    for (int32_t Id : {1, 2, 3, 4, 6}) L.GetOrCreate(Id)->Name = "held " + std::to_string(Id);
    TMemoryStream S;
    WriteBerInteger(S, static_cast<int32_t>(C.File.size()));
    for (const auto& [Id, Name] : C.File) {
      WriteBerInteger(S, Id);
      TRefilled R(Id);
      R.Name = Name;
      R.SaveToStream(S);
    }
    S.SetPosition(0);
    L.LoadFromStream(S);
    Stored After;
    for (int32_t I = 0; I < L.Count(); ++I) After.emplace_back(L.Items(I)->Id, L.Items(I)->Name);
    EXPECT_EQ(After, C.After);
  }
  // A record cut short after two items were refilled empties the list.
  TRefilledList L;
  L.SetCount(4);
  TMemoryStream Cut(TBytes{3, 1, 0, 2, 0, 3, 1, 5, 'x'});
  EXPECT_THROW(L.LoadFromStream(Cut), EReadError);
  EXPECT_EQ(L.Count(), 0);
}

TEST(RecordReuse, SetCountKeepsNoValueOfTheItemsItRefills) {
  TVekDataBase D;
  ScribbleList(*D.BattlerAnimations, 0);
  D.BattlerAnimations->SetCount(2);
  TVekDataBase New;
  New.BattlerAnimations->SetCount(2);
  EXPECT_EQ(SaveBytes(*D.BattlerAnimations), SaveBytes(*New.BattlerAnimations));
}

} // namespace
