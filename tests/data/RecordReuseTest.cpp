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

TEST(RecordReuse, SetCountKeepsNoValueOfTheItemsItRefills) {
  TVekDataBase D;
  ScribbleList(*D.BattlerAnimations, 0);
  D.BattlerAnimations->SetCount(2);
  TVekDataBase New;
  New.BattlerAnimations->SetCount(2);
  EXPECT_EQ(SaveBytes(*D.BattlerAnimations), SaveBytes(*New.BattlerAnimations));
}

} // namespace
