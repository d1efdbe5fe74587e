// Battle animation records and their table: the 20 initial frames, the
// stored bytes kept from a read, and a table that reads into the
// animations it holds (cut to the stored count, never looping on sparse
// ids or a negative count).
#include <gtest/gtest.h>

#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "tests/data/RecordFixture.h"

using namespace fbw;
using namespace fbw::test;

namespace {

TBytes Header() {
  return {11, 'V', 'e', 'k', 'D', 'a', 't', 'a', 'B', 'a', 's', 'e'};
}

TBytes Section(int32_t Id, const TBytes &Body) {
  TMemoryStream S;
  WriteBerInteger(S, Id);
  WriteBerInteger(S, static_cast<int32_t>(Body.size()));
  S.WriteBuffer(Body.data(), static_cast<int64_t>(Body.size()));
  return S.Bytes();
}

TBytes Join(std::initializer_list<TBytes> Parts) {
  TBytes Out;
  for (const auto &P : Parts)
    Out.insert(Out.end(), P.begin(), P.end());
  return Out;
}

std::vector<int32_t> Ids(const TCatalog &L) {
  std::vector<int32_t> Out;
  for (int32_t I = 0; I < L.Count(); ++I)
    Out.push_back(L.Items(I)->Id);
  return Out;
}

// A table body with one animation per (id, name).
TBytes Body(std::initializer_list<std::pair<int32_t, std::string>> Items) {
  TMemoryStream S;
  WriteBerInteger(S, static_cast<int32_t>(Items.size()));
  for (const auto &[Id, Name] : Items) {
    WriteBerInteger(S, Id);
    TBytes R = Record({StrField(1, Name)});
    S.WriteBuffer(R.data(), static_cast<int64_t>(R.size()));
  }
  return S.Bytes();
}

} // namespace

TEST(AnimationRecord, ClearGivesTwentyEmptyFrames) {
  TVekAnimationItem A(1);
  EXPECT_EQ(A.FrameCount(), 20);
  EXPECT_EQ(A.Frames.Items(19)->Id, 20);
  EXPECT_EQ(A.Frames.Items(0)->Cells.Count(), 0);
  EXPECT_EQ(A.Position, 2);
  EXPECT_EQ(A.Scope, 0);
  EXPECT_TRUE(A.Dirty);
  EXPECT_EQ(A.StoredBytes.Size(), 0);
  // Stored without field 12: twenty frames without cells.
  LoadBytes(A, Record({StrField(1, "Slash")}));
  EXPECT_EQ(A.Name, "Slash");
  EXPECT_EQ(A.FrameCount(), 20);
  EXPECT_FALSE(A.Dirty);
}

TEST(AnimationRecord, TimingsCellsAndFramesRoundTrip) {
  TVekAnimationItem A(2);
  A.Name = "Fire";
  A.SheetName = "Flames";
  A.LargeCells = true;
  A.Scope = 1;
  A.Position = 0;
  A.Frames.SetCount(3);
  TVekAnimationCellItem *C = A.Frames.Items(1)->Cells.GetOrCreate(1);
  C->CellIndex = 7;
  C->X = -16;
  C->Zoom = 150;
  C->Transparency = 40;
  C->Visible = false;
  TVekAnimationTimingItem *T = A.Timings.GetOrCreate(1);
  T->Frame = 2;
  T->Sound.FileName = "Fire1";
  T->FlashScope = 2;
  T->FlashGreen = 0;
  T->Shake = 1;
  TBytes B = SaveBytes(A);
  EXPECT_EQ(A.StoredBytes.Bytes(), B);
  TVekAnimationItem Back(2);
  LoadBytes(Back, B);
  EXPECT_EQ(Back.StoredBytes.Bytes(), B);
  EXPECT_TRUE(Back.LargeCells);
  EXPECT_EQ(Back.FrameCount(), 3);
  const TVekAnimationCellItem *D = Back.Frames.Items(1)->Cells.Items(0);
  EXPECT_EQ(D->CellIndex, 7);
  EXPECT_EQ(D->X, -16);
  EXPECT_EQ(D->Zoom, 150);
  EXPECT_FALSE(D->Visible);
  const TVekAnimationTimingItem *U = Back.Timings.Items(0);
  EXPECT_EQ(U->Sound.FileName, "Fire1");
  EXPECT_EQ(U->FlashScope, 2);
  EXPECT_EQ(U->FlashGreen, 0);
  EXPECT_EQ(U->FlashRed, 31);
  EXPECT_EQ(SaveBytes(Back), B);
}

TEST(AnimationRecord, AnItemAlreadyReadSkipsTheNextRecordAndKeepsItsValues) {
  TVekAnimationItem A(1);
  LoadBytes(A, Record({StrField(1, "First")}));
  // The second record is longer than the bytes kept; the stream still ends up after it.
  TBytes Second = Record({StrField(1, "Second record"), StrField(2, "Sheet")});
  TBytes Stream = Second;
  Stream.push_back(0x2A);
  TMemoryStream S(Stream);
  A.LoadFromStream(S);
  EXPECT_EQ(A.Name, "First");
  EXPECT_EQ(S.Position(), static_cast<int64_t>(Second.size()));
}

TEST(AnimationRecord, AChangeAfterLoadingIsWritten) {
  TVekAnimationItem A(1);
  LoadBytes(A, Record({StrField(1, "Old")}));
  A.Name = "New";
  TVekAnimationItem Back(1);
  LoadBytes(Back, SaveBytes(A));
  EXPECT_EQ(Back.Name, "New");
}

TEST(AnimationTable, ReadsIntoTheAnimationsItHolds) {
  struct Case {
    std::vector<int32_t> Held;
    TBytes Stored;
    std::vector<int32_t> Ids;
  } Cases[] = {
      // A count of 0 leaves the table empty.
      {{1}, Body({}), {}},
      {{1, 2, 3}, Body({{2, "b"}}), {1, 2}},
      {{1}, Body({{1, "a"}, {4, "d"}}), {1, 4}},
      // Sparse ids: the cut removes the last items until the count is met.
      {{3, 5, 9}, Body({{1, "a"}}), {1, 3}},
      // A negative count reads nothing and leaves the table empty.
      {{1, 2}, TBytes{0x8F, 0xFF, 0xFF, 0xFF, 0x7F}, {}},
  };
  // The table reads the same from a memory stream and from a view of a
  // file's bytes (how a database load reads it).
  for (bool View : {false, true}) {
    for (const auto &C : Cases) {
      SCOPED_TRACE(View ? "view" : "memory stream");
      TVekAnimation T;
      for (int32_t Id : C.Held)
        T.GetOrCreate(Id);
      if (View) {
        TByteViewStream S(C.Stored.data(), static_cast<int64_t>(C.Stored.size()));
        T.LoadFromStream(S);
      } else {
        LoadBytes(T, C.Stored);
      }
      EXPECT_EQ(Ids(T), C.Ids);
    }
  }
}

TEST(AnimationTable, AnErrorEmptiesTheTable) {
  TBytes Cut = Body({{1, "a"}, {2, "b"}});
  Cut.resize(Cut.size() - 2);
  // An animation held and already read skips its record by the record's
  // fields: a record cut inside them is an error too.
  TBytes CutSkipped = Body({{1, "abc"}});
  CutSkipped.resize(CutSkipped.size() - 3);
  for (bool View : {false, true}) {
    for (const TBytes &Bytes : {Cut, CutSkipped}) {
      SCOPED_TRACE(View ? "view" : "memory stream");
      TVekAnimation T;
      T.SetCount(2);
      LoadBytes(T, Body({{1, "x"}, {2, "y"}}));
      if (View) {
        TByteViewStream S(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        EXPECT_THROW(T.LoadFromStream(S), EReadError);
      } else {
        EXPECT_THROW(LoadBytes(T, Bytes), EReadError);
      }
      EXPECT_EQ(T.Count(), 0);
    }
  }
}

TEST(AnimationTable, LoadItemAndSaveItemReadAndWriteAfresh) {
  TVekAnimation T;
  T.SetCount(1);
  LoadBytes(*T.Items(0), Record({StrField(1, "Kept")}));
  TMemoryStream S(Record({StrField(1, "Fresh")}));
  T.LoadItem(0, S);
  EXPECT_EQ(T.Items(0)->Name, "Fresh");
  EXPECT_TRUE(T.Items(0)->Dirty);
  TMemoryStream Out;
  T.SaveItem(0, Out);
  TVekAnimationItem Expected(1);
  Expected.Name = "Fresh";
  EXPECT_EQ(Out.Bytes(), SaveBytes(Expected));
  EXPECT_TRUE(T.Items(0)->Dirty);
}

TEST(AnimationTable, InTheDataBase) {
  TVekDataBase D;
  // Without section 19 the table keeps its default record 1.
  TMemoryStream Only(Header());
  D.LoadFromStream(Only);
  ASSERT_EQ(DbAnimations->Count(), 1);
  EXPECT_EQ(DbAnimations->GetById(1)->FrameCount(), 20);
  // A section 19 stored twice: the second occurrence changes no animation already read.
  D.Reset();
  TMemoryStream Twice(Join({Header(), Section(19, Body({{1, "One"}, {2, "Two"}})),
                            Section(19, Body({{1, "Other"}, {2, "Others"}}))}));
  D.LoadFromStream(Twice);
  ASSERT_EQ(DbAnimations->Count(), 2);
  EXPECT_EQ(DbAnimations->GetById(1)->Name, "One");
  EXPECT_EQ(DbAnimations->GetByIndex(1)->Name, "Two");
  try {
    DbAnimations->GetByIndex(2);
    FAIL();
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), "Event script referenced a battle animation that does not exist.");
  }
  // Count 0 in the file empties the table.
  D.Reset();
  TMemoryStream Empty(Join({Header(), Section(19, Body({}))}));
  D.LoadFromStream(Empty);
  EXPECT_EQ(DbAnimations->Count(), 0);
}
