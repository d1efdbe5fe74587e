/*
 * Checks how catalog records and lists become bytes, are read back, searched, copied and printed.
 * Small record types bind their members by field id in GetField, and Save and Load run them
 * through a memory stream, so tests can compare exact bytes or feed hand-written ones. A record is
 * a run of field id, length and payload closed by a 0; a list is a count followed by the id and
 * record of each item. Broken input, id order, renumbering and the text dump are covered as well.
 */
#include <gtest/gtest.h>

#include "data/Ber.h"
#include "data/Catalog.h"
#include "data/CatalogDump.h"
#include "media/Exceptions.h"

using namespace fbw;

namespace {

using TBytes = std::vector<uint8_t>;

// The id is not one of the bound fields: the owning list writes it, so a leaf saved alone holds at
// most Name and Value.
class TLeaf : public TCatalogItem {
public:
  // Value has no initialiser, so Clear has to run before it is read; inside the constructor the
  // call reaches this class's own Clear.
  explicit TLeaf(int32_t AId) : TCatalogItem(AId) { Clear(); }
  int32_t Value;
  void GetField(int32_t FieldId, TCatalogVarData& V, bool) override {
    // The last argument true leaves an empty string out of the saved bytes; TSample binds Always
    // with false for the opposite.
    if (FieldId == 1) V.BindString("Name", &Name, true);
    if (FieldId == 2) V.BindInteger("Value", &Value, 0);
  }
  void Clear() override {
    Name.clear();
    Value = 7; // initial value differs from the default on purpose
  }
};

class TLeaves : public TCatalogOf<TLeaf> {
public:
  TLeaves() : TCatalogOf("Event script referenced a leaf that does not exist.") {}
};

class TInner : public TCatalogBaseItem {
public:
  TInner() { Clear(); }
  int32_t X;
  void GetField(int32_t FieldId, TCatalogVarData& V, bool) override {
    if (FieldId == 1) V.BindInteger("X", &X, 5);
  }
  // Must match the default 5 in GetField, so that a cleared TInner saves as the end marker alone.
  void Clear() override { X = 5; }
};

// One field of every kind.
class TSample : public TCatalogBaseItem {
public:
  TSample() { Clear(); }
  int32_t Int;
  uint16_t Short;
  bool Flag;
  double Real;
  std::string Text, Always;
  std::array<uint16_t, 2> Fixed;
  uint8_t OneByte;
  int32_t GrowCount;
  std::vector<uint8_t> Grow;
  TInner Inner;
  TLeaves List;

  void GetField(int32_t FieldId, TCatalogVarData& V, bool) override {
    switch (FieldId) {
      case 2: V.BindInteger("Int", &Int, 0); break;
      case 3: V.BindInteger("Short", &Short, 0); break;
      case 4: V.BindBoolean("Flag", &Flag, false); break;
      case 5: V.BindDouble("Real", &Real, 0.0); break;
      case 6: V.BindString("Text", &Text, true); break;
      case 7: V.BindString("Always", &Always, false); break;
      case 8: V.BindBlock("Fixed", &Fixed); break;
      case 9: V.BindBlock("OneByte", &OneByte); break;
      case 10: V.BindInteger("GrowCount", &GrowCount, 0); break;
      // The byte size comes from GrowCount as it stands when the field is bound. It limits what is
      // saved, but a load takes the stored length even where the count asks for more.
      case 11: V.BindGrowableBlock("Grow", &Grow, CountBytes(GrowCount, 2), 2); break;
      case 12: V.BindRecord("Inner", &Inner); break;
      case 13: V.BindList("List", &List); break;
    }
  }
  void Clear() override {
    Int = 0;
    Short = 0;
    Flag = false;
    Real = 0;
    Text.clear();
    Always.clear();
    Fixed = {1, 2};
    OneByte = 9;
    GrowCount = 0;
    Grow.clear();
    Inner.Clear();
    List.Clear();
  }
};

// The bytes every cleared TSample writes: the always-written fields.
const TBytes ClearedSample = {7, 0, 8, 4, 1, 0, 2, 0, 9, 1, 9, 11, 0, 12, 1, 0, 13, 1, 0, 0};

TBytes Save(TCatalogBaseItem& R) {
  TMemoryStream S;
  R.SaveToStream(S);
  return S.Bytes();
}

void Load(TCatalogBaseItem& R, TBytes Bytes) {
  TMemoryStream S(std::move(Bytes));
  R.LoadFromStream(S);
}

std::vector<int32_t> Ids(const TCatalog& L) {
  std::vector<int32_t> Out;
  for (int32_t I = 0; I < L.Count(); ++I) Out.push_back(L.Items(I)->Id);
  return Out;
}

} // namespace

TEST(TaggedRecord, ClearedRecordWritesOnlyAlwaysWrittenFields) {
  TSample R;
  EXPECT_EQ(Save(R), ClearedSample);
  TInner I;
  EXPECT_EQ(Save(I), TBytes{0});
}

TEST(TaggedRecord, IntegerFieldWritesItsByteCountForm) {
  TInner I;
  I.X = 300;
  // Id 1, length 2, then 300 in groups of seven bits, high group first, the top bit set on all but
  // the last byte: 2 * 128 + 44 gives 0x82 0x2C.
  EXPECT_EQ(Save(I), (TBytes{1, 2, 0x82, 0x2C, 0}));
}

TEST(TaggedRecord, EveryKindRoundTrips) {
  TSample R;
  R.Int = -5;
  R.Short = 65535;
  R.Flag = true;
  R.Real = 2.5;
  R.Text = "abc";
  R.Always = "x";
  R.Fixed = {300, 4};
  R.OneByte = 0;
  R.GrowCount = 2;
  R.Grow = {1, 0, 2, 0};
  R.Inner.X = 9;
  R.List.GetOrCreate(4)->Value = 3;
  TBytes First = Save(R);
  TSample Back;
  Load(Back, First);
  EXPECT_EQ(Back.Int, -5);
  EXPECT_EQ(Back.Short, 65535);
  EXPECT_TRUE(Back.Flag);
  EXPECT_EQ(Back.Real, 2.5);
  EXPECT_EQ(Back.Text, "abc");
  EXPECT_EQ(Back.Always, "x");
  EXPECT_EQ(Back.Fixed[0], 300);
  EXPECT_EQ(Back.OneByte, 0);
  EXPECT_EQ(Back.Grow, (TBytes{1, 0, 2, 0}));
  EXPECT_EQ(Back.Inner.X, 9);
  ASSERT_EQ(Back.List.Count(), 1);
  EXPECT_EQ(Back.List.Items(0)->Id, 4);
  EXPECT_EQ(Back.List.Items(0)->Value, 3);
  // Equal bytes also cover what is not compared above, such as Fixed[1] and GrowCount.
  EXPECT_EQ(Save(Back), First);
}

TEST(TaggedRecord, ReaderRules) {
  struct TCase {
    const char* What;
    TBytes Bytes;
    std::function<void(TSample&)> Check;
  };
  // Reading resumes at the end of each payload, whatever the field made of it. In the integer case
  // of length 5, 0x82 0x2C gives 300 and the three bytes left are skipped. In the 16-bit case 0x84
  // 0x80 0x03 is 4 * 16384 + 3 = 65539, whose low 16 bits are 3.
  const TCase Cases[] = {
      {"unknown id skipped, next field read", {99, 2, 0xAA, 0xBB, 2, 1, 5, 0},
       [](TSample& R) { EXPECT_EQ(R.Int, 5); }},
      {"boolean of length 2 skipped", {4, 2, 1, 1, 2, 1, 6, 0},
       [](TSample& R) {
         EXPECT_FALSE(R.Flag);
         EXPECT_EQ(R.Int, 6);
       }},
      {"double of wrong length skipped", {5, 1, 0x40, 0},
       [](TSample& R) { EXPECT_EQ(R.Real, 0.0); }},
      {"fixed block of wrong length keeps Clear value", {8, 2, 0xFF, 0xFF, 9, 1, 3, 0},
       [](TSample& R) {
         EXPECT_EQ(R.Fixed[0], 1);
         EXPECT_EQ(R.OneByte, 3);
       }},
      {"integer read whatever its length", {2, 5, 0x82, 0x2C, 0, 0, 0, 0},
       [](TSample& R) { EXPECT_EQ(R.Int, 300); }},
      // Length 0: the value is read from the payload start, the next field from the same place.
      {"integer payload of length 0", {2, 0, 3, 1, 0x41, 0},
       [](TSample& R) { EXPECT_EQ(R.Int, 3); EXPECT_EQ(R.Short, 0x41); }},
      {"later copy of an id wins", {2, 1, 1, 2, 1, 2, 0},
       [](TSample& R) { EXPECT_EQ(R.Int, 2); }},
      {"16-bit storage keeps low bits", {3, 3, 0x84, 0x80, 0x03, 0},
       [](TSample& R) { EXPECT_EQ(R.Short, 3); }},
      {"growable block takes the stored bytes", {10, 1, 5, 11, 3, 1, 2, 3, 0},
       [](TSample& R) {
         EXPECT_EQ(R.GrowCount, 5);
         EXPECT_EQ(R.Grow, (TBytes{1, 2, 3}));
       }},
      {"growable block of length 0 is empty", {11, 0, 0},
       [](TSample& R) { EXPECT_TRUE(R.Grow.empty()); }},
      {"nested record reads its payload", {12, 4, 1, 1, 8, 0, 2, 1, 4, 0},
       [](TSample& R) {
         EXPECT_EQ(R.Inner.X, 8);
         EXPECT_EQ(R.Int, 4);
       }},
      {"string", {6, 2, 'h', 'i', 0}, [](TSample& R) { EXPECT_EQ(R.Text, "hi"); }},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    TSample R;
    R.Int = 77; // reading starts from Clear
    Load(R, C.Bytes);
    C.Check(R);
  }
}

TEST(TaggedRecord, MalformedStreamsEndInReadErrors) {
  // 0x8F 0xFF 0xFF 0xFF 0x7F sets all 32 bits and reads as -1; 0x81 0x00 is 128 with two bytes
  // left. The nested record's payload is just 1, 1, so its value would have to come from the byte
  // behind it. The nested list claims 127 items with one payload byte left.
  const std::vector<std::pair<const char*, TBytes>> Cases = {
      {"no end marker", {2, 1, 5}},
      {"cut inside a length", {2}},
      {"negative length", {2, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0}},
      {"length beyond the end", {6, 0x81, 0x00, 'a', 0}},
      {"nested record running past its payload", {12, 2, 1, 1, 0}},
      {"nested list count beyond its payload", {13, 2, 0x7F, 0, 0}},
  };
  for (const auto& [What, Bytes] : Cases) {
    SCOPED_TRACE(What);
    TSample R;
    EXPECT_THROW(Load(R, Bytes), EReadError);
  }
}

TEST(TaggedRecord, KeepsWhatWasReadBeforeAnError) {
  TSample R;
  // Int is complete, then id 6 comes without a length. A record keeps what it has read, whereas a
  // list that fails to load is emptied.
  EXPECT_THROW(Load(R, {2, 1, 5, 6}), EReadError);
  EXPECT_EQ(R.Int, 5);
}

TEST(TaggedRecord, AssignCopiesByFieldId) {
  TSample A, B;
  A.Int = 3;
  A.Text = "t";
  A.List.Append();
  B.Short = 9;
  B.Assign(A);
  EXPECT_EQ(B.Int, 3);
  EXPECT_EQ(B.Text, "t");
  // The earlier 9 must not survive, although A's Short is at its default and would be left out of
  // a saved record.
  EXPECT_EQ(B.Short, 0);
  EXPECT_EQ(B.List.Count(), 1);
}

TEST(TaggedRecord, GrowableBlockNeverWritesOutsideItsBytes) {
  TSample R;
  R.GrowCount = 3; // says 6 bytes, holds 2
  R.Grow = {7, 8};
  TBytes Bytes = Save(R);
  TSample Back;
  Load(Back, Bytes);
  EXPECT_EQ(Back.Grow, (TBytes{7, 8}));
  EXPECT_EQ(Back.GrowCount, 3);
  R.Grow = {1, 2, 3, 4, 5, 6, 7, 8};
  Load(Back, Save(R));
  EXPECT_EQ(Back.Grow, (TBytes{1, 2, 3, 4, 5, 6}));
  R.GrowCount = INT32_MAX; // count * 2 overflows 32 bits
  Load(Back, Save(R));
  // Saving is capped by the 8 bytes held, so a huge count writes them all.
  EXPECT_EQ(Back.Grow.size(), 8u);
  R.GrowCount = -4;
  Load(Back, Save(R));
  EXPECT_TRUE(Back.Grow.empty());
}

TEST(TaggedRecord, DefaultsAgainstInitialValues) {
  // Value 0 equals the default, so it is not written and reads back as 7.
  TLeaf L(1);
  L.Value = 0;
  TBytes B = Save(L);
  EXPECT_EQ(B, TBytes{0});
  TLeaf Back(1);
  Load(Back, B);
  EXPECT_EQ(Back.Value, 7);
}

TEST(RecordList, LoadSortsByIdAndRereadsDuplicates) {
  TLeaves L;
  // count 3: id 5 (Value 1), id 3 (Value 2), id 5 again (Value 4)
  TMemoryStream S(TBytes{3, 5, 2, 1, 1, 0, 3, 2, 1, 2, 0, 5, 0});
  L.LoadFromStream(S);
  EXPECT_EQ(Ids(L), (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(L.FindById(3)->Value, 2);
  // The second record for id 5 is a lone end marker, so the 1 read first gives way to the initial
  // 7.
  EXPECT_EQ(L.FindById(5)->Value, 7); // read again from Clear
}

TEST(RecordList, BadCountsAndErrorsEmptyTheList) {
  TLeaves L;
  // Filling the list before each load shows that the load empties it. A count of -1 does so
  // without raising.
  L.SetCount(3);
  TMemoryStream Neg(TBytes{0x8F, 0xFF, 0xFF, 0xFF, 0x7F});
  L.LoadFromStream(Neg);
  EXPECT_EQ(L.Count(), 0);
  L.SetCount(3);
  TMemoryStream Huge(TBytes{0x87, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0});
  EXPECT_THROW(L.LoadFromStream(Huge), EReadError);
  EXPECT_EQ(L.Count(), 0);
  L.SetCount(3);
  // Item 1 is complete and id 2 has no record behind it; the finished item is discarded too.
  TMemoryStream Cut(TBytes{2, 1, 0, 2});
  EXPECT_THROW(L.LoadFromStream(Cut), EReadError);
  EXPECT_EQ(L.Count(), 0);
}

TEST(RecordList, SaveWritesCountThenIdAndRecord) {
  TLeaves L;
  L.GetOrCreate(2)->Value = 0;
  L.GetOrCreate(1)->Name = "a";
  TMemoryStream S;
  L.SaveToStream(S);
  // Item 1 comes first although it was added second. Its Value 7 is written because it differs
  // from the default 0, while item 2, with Value 0 and no name, shrinks to its id and an end
  // marker.
  EXPECT_EQ(S.Bytes(), (TBytes{2, 1, 1, 1, 'a', 2, 1, 7, 0, 2, 0}));
}

TEST(RecordList, Lookups) {
  TLeaves L;
  EXPECT_EQ(L.FindById(1), nullptr);
  L.GetOrCreate(7);
  L.GetOrCreate(2);
  L.GetOrCreate(4);
  EXPECT_EQ(Ids(L), (std::vector<int32_t>{2, 4, 7}));
  EXPECT_EQ(L.FindById(0), nullptr);
  EXPECT_EQ(L.FindById(8), nullptr);
  EXPECT_EQ(L.FindById(3), nullptr);
  EXPECT_EQ(L.FindById(4)->Id, 4);
  EXPECT_EQ(L.GetOrCreate(4), L.FindById(4));
  // An index past the end gives null here but raises in GetByIndex; a negative one raises
  // EListError in both.
  EXPECT_EQ(L.Items(3), nullptr);
  EXPECT_THROW(L.Items(-1), EListError);
  try {
    L.GetById(5);
    FAIL();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Event script referenced a leaf that does not exist.");
  }
  EXPECT_THROW(L.GetByIndex(3), Exception);
  EXPECT_THROW(L.GetByIndex(-1), EListError);
  EXPECT_EQ(L.GetByIndex(0)->Id, 2);
}

TEST(RecordList, GetOrCreateFindsOrInsertsInIdOrder) {
  // In a list 1, 2, 3 an id sits at index id - 1, but that place proves nothing by itself: in {2,
  // 3, 9} index 1 holds 3, and asking for 2 has to find index 0.
  const struct {
    std::vector<int32_t> Held;
    int32_t Id;
    std::vector<int32_t> After;
    bool Existing;
  } Cases[] = {
      {{1, 2, 3}, 2, {1, 2, 3}, true},
      {{1, 3, 4}, 2, {1, 2, 3, 4}, false},
      // The id equals a held item's index + 1 but another id sits there.
      {{2, 3, 9}, 2, {2, 3, 9}, true},
      {{2, 3, 9}, 1, {1, 2, 3, 9}, false},
      {{2, 3, 9}, 3, {2, 3, 9}, true},
      {{2, 3, 9}, 5, {2, 3, 5, 9}, false},
      {{1, 2}, 3, {1, 2, 3}, false},
      {{4}, 0, {0, 4}, false},
      {{4}, -2, {-2, 4}, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Id);
    TLeaves L;
    // The name marks items held beforehand; a newly made item has an empty one, which tells
    // finding from inserting.
    for (int32_t Id : C.Held) L.GetOrCreate(Id)->Name = "held " + std::to_string(Id);
    TLeaf* Item = L.GetOrCreate(C.Id);
    EXPECT_EQ(Item->Id, C.Id);
    EXPECT_EQ(Item->Name, C.Existing ? "held " + std::to_string(C.Id) : "");
    EXPECT_EQ(Ids(L), C.After);
  }
}

TEST(RecordList, AppendDeleteAndSetCount) {
  TLeaves L;
  EXPECT_EQ(L.Append()->Id, 1);
  L.GetOrCreate(7);
  // The new id follows the last id, not the count: 7 leads to 8.
  EXPECT_EQ(L.Append()->Id, 8);

  L.SetCount(4);
  L.FindById(3)->Name = "three";
  // Deleting closes the gap in the ids: the item that was 3 becomes 2, so an id remembered from
  // before may now name another item.
  L.DeleteById(2);
  EXPECT_EQ(Ids(L), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(L.FindById(2)->Name, "three");
  L.DeleteById(9);
  EXPECT_EQ(L.Count(), 3);

  L.SetCount(0);
  EXPECT_EQ(L.Count(), 0);
  L.GetOrCreate(INT32_MAX);
  // The last id is already the largest int32_t, so there is no next one to give.
  EXPECT_THROW(L.Append(), EListError);
}

TEST(RecordList, AssignCopiesItemsById) {
  TLeaves A, B;
  A.GetOrCreate(3)->Value = 11;
  B.SetCount(5);
  B.Assign(A);
  // The id is taken from the source: 3 does not become 1, and B's five former items are gone.
  ASSERT_EQ(Ids(B), (std::vector<int32_t>{3}));
  EXPECT_EQ(B.FindById(3)->Value, 11);
}

// Nothing is timed here; inserting every item at the front would take about N * N / 2 = 20 billion
// moves and show as a very long run.
TEST(RecordList, HostileOrderLoadsInBoundedTime) {
  // 200000 items in descending id order: a sorted insert per item would be quadratic.
  const int32_t N = 200000;
  TMemoryStream S;
  WriteBerInteger(S, N);
  for (int32_t Id = N; Id >= 1; --Id) {
    WriteBerInteger(S, Id);
    S.WriteByte(0);
  }
  S.SetPosition(0);
  TLeaves L;
  L.LoadFromStream(S);
  ASSERT_EQ(L.Count(), N);
  EXPECT_EQ(L.Items(0)->Id, 1);
  EXPECT_EQ(L.Items(N - 1)->Id, N);
}

TEST(CatalogDump, PrintsEveryBoundFieldInIdOrder) {
  TSample R;
  R.Text = "a\"b\x82";
  R.GrowCount = 1;
  // Byte pairs print as numbers, low byte first: 1 + 2 * 256 = 513. The odd last byte prints as
  // +3, and it appears although GrowCount covers only two bytes.
  R.Grow = {1, 2, 3};
  R.List.GetOrCreate(2)->Name = "n";
  std::string Out;
  // Unlike saving, the dump also prints fields equal to their defaults. List items are named by
  // id: the single item at index 0 prints as List[2].
  DumpRecord(R, "S", Out);
  EXPECT_EQ(Out,
            "S.Int = 0\n"
            "S.Short = 0\n"
            "S.Flag = false\n"
            "S.Real = 0\n"
            "S.Text = \"a\\\"b\\x82\"\n"
            "S.Always = \"\"\n"
            "S.Fixed = [1, 2]\n"
            "S.OneByte = 9\n"
            "S.GrowCount = 1\n"
            "S.Grow = [513, +3]\n"
            "S.Inner.X = 5\n"
            "S.List.Count = 1\n"
            "S.List[2].Name = \"n\"\n"
            "S.List[2].Value = 7\n");
}
