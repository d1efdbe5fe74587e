// Copy and paste of tagged records and record lists over the headless
// clipboard: the blob's bytes, round trips of a record and of a list, the
// 5000-id limit, and blobs that are refused (short, damaged, absent).
#include <gtest/gtest.h>

#include "data/Catalog.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

using TBytes = std::vector<uint8_t>;

class TNote : public TCatalogItem {
public:
  // Value has no initializer, so this Clear() is what gives it a defined 0.
  explicit TNote(int32_t AId) : TCatalogItem(AId) { Clear(); }
  int32_t Value;
  // Ties a field id to the variable that loading and saving work on; ids other than 1 and 2 bind
  // nothing.
  void GetField(int32_t FieldId, TCatalogVarData &V, bool) override {
    if (FieldId == 1)
      V.BindString("Name", &Name, true);
    if (FieldId == 2)
      V.BindInteger("Value", &Value, 0);
  }
  void Clear() override {
    Name.clear();
    Value = 0;
  }
};

class TNotes : public TCatalogOf<TNote> {};

const std::string Format = "FBWKIT Note";

class CatalogClipboardTest : public test::HeadlessPlatformTest {
protected:
  // The cast is unchecked: it holds only while the fixture installs a HeadlessClipboard as the
  // clipboard service.
  HeadlessClipboard &Board() { return *static_cast<HeadlessClipboard *>(Env.Services().clipboard.get()); }
  // A list of the given ids, each with Value = id x 100.
  static void Fill(TNotes &L, std::initializer_list<int32_t> Ids) {
    for (int32_t Id : Ids)
      L.GetOrCreate(Id)->Value = Id * 100;
  }
};

// Both header numbers take four bytes, low byte first, and the byte count leaves the header out.
// 300 = 2 * 128 + 44 becomes 82 2C. The empty name and the id leave no bytes.
TEST_F(CatalogClipboardTest, ARecordIsCopiedAsABlobOfOneRecord) {
  TNote N(1);
  N.Value = 300;
  N.CopyToClipboard(Format);
  EXPECT_EQ(Board().Format, Format);
  // Byte count 5, record count 1, then field 2 = 300 (02 02 82 2C) and the end marker.
  EXPECT_EQ(Board().Bytes, (TBytes{5, 0, 0, 0, 1, 0, 0, 0, 0x02, 0x02, 0x82, 0x2C, 0x00}));
}

TEST_F(CatalogClipboardTest, ARecordRoundTrips) {
  TNote From(1), To(9);
  From.Name = "Lantern";
  From.Value = -70000;
  From.CopyToClipboard(Format);
  To.Value = 5;
  EXPECT_TRUE(To.PasteFromClipboard(Format));
  EXPECT_EQ(To.Name, "Lantern");
  EXPECT_EQ(To.Value, -70000);
  // The blob carries no id, so the record pasted over keeps its own.
  EXPECT_EQ(To.Id, 9);
}

TEST_F(CatalogClipboardTest, APasteIsRefusedAndChangesNothingWithoutAWholeBlob) {
  struct {
    const char *Why;
    std::string Format;
    TBytes Bytes;
  } Cases[] = {
      {"another format", "Other", {2, 0, 0, 0, 1, 0, 0, 0, 0x02, 0x01, 0x05, 0x00}},
      {"empty clipboard", "", {}},
      {"shorter than its header", Format, {5, 0, 0, 0, 1, 0}},
      {"shorter than its byte count", Format, {9, 0, 0, 0, 1, 0, 0, 0, 0x02, 0x01, 0x05, 0x00}},
      {"no record in it", Format, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"a record cut short", Format, {3, 0, 0, 0, 1, 0, 0, 0, 0x02, 0x02, 0x82}},
      {"a negative record count", Format, {4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0x05, 0x00}},
  };
  // Each blob is tried on a record and on a list, and both must stay as they were. In the record
  // cut short the byte count of 3 is right, so the damage shows only while the field is being
  // read, after the header has been accepted.
  for (const auto &C : Cases) {
    Board().Format = C.Format;
    Board().Bytes = C.Bytes;
    TNote N(1);
    N.Name = "Kept";
    N.Value = 42;
    EXPECT_FALSE(N.PasteFromClipboard(Format)) << C.Why;
    EXPECT_EQ(N.Name, "Kept") << C.Why;
    EXPECT_EQ(N.Value, 42) << C.Why;
    TNotes L;
    Fill(L, {1, 2});
    EXPECT_EQ(L.PasteFromClipboard(Format, 0), 0) << C.Why;
    ASSERT_EQ(L.Count(), 2) << C.Why;
    EXPECT_EQ(L.FindById(1)->Value, 100) << C.Why;
  }
}

TEST_F(CatalogClipboardTest, ListRecordsAreCopiedWithoutTheirIdsAndPastedFromTheIndex) {
  TNotes From;
  Fill(From, {1, 2, 3, 4});
  From.CopyToClipboard(Format, 1, 2); // the records of ids 2 and 3
  // Byte count 10, record count 2, 02 02 81 48 00 (200) and 02 02 82 2C 00 (300).
  EXPECT_EQ(Board().Bytes,
            (TBytes{10, 0, 0, 0, 2, 0, 0, 0, 0x02, 0x02, 0x81, 0x48, 0x00, 0x02, 0x02, 0x82, 0x2C, 0x00}));
  TNotes To;
  Fill(To, {1, 2, 3});
  // Id 3 already exists, so its 300 is overwritten by 200, while id 4 is created.
  EXPECT_EQ(To.PasteFromClipboard(Format, 2), 2); // ids 3 and 4
  ASSERT_EQ(To.Count(), 4);
  struct {
    int32_t Id, Value;
  } Want[] = {{1, 100}, {2, 200}, {3, 200}, {4, 300}};
  for (const auto &W : Want)
    EXPECT_EQ(To.FindById(W.Id)->Value, W.Value) << W.Id;
}

TEST_F(CatalogClipboardTest, ListPastesStopAtId5000) {
  TNotes From;
  Fill(From, {1, 2, 3});
  From.CopyToClipboard(Format, 0, 3);
  struct {
    int32_t Index, Pasted, LastId;
  } Cases[] = {{4996, 3, 4999}, {4997, 3, 5000}, {4998, 2, 5000}, {4999, 1, 5000}, {5000, 0, 0}};
  // A paste starts at id Index + 1 and takes min(3, 5000 - Index) records: 4998 leaves room for
  // ids 4999 and 5000, 5000 for none.
  for (const auto &C : Cases) {
    TNotes To;
    EXPECT_EQ(To.PasteFromClipboard(Format, C.Index), C.Pasted) << C.Index;
    ASSERT_EQ(To.Count(), C.Pasted) << C.Index;
    if (C.Pasted > 0) {
      EXPECT_EQ(To.Items(0)->Id, C.Index + 1);
      EXPECT_EQ(To.Items(C.Pasted - 1)->Id, C.LastId);
      EXPECT_EQ(To.Items(0)->Value, 100);
    }
  }
}

// Copying and pasting read the index differently. Copying takes a position in the list, so 0 finds
// the record of id 7; pasting takes id - 1, so 2 means id 3 although the list holds just two
// records.
TEST_F(CatalogClipboardTest, APasteIntoAListWithGapsFillsTheRecordOfEachId) {
  TNotes From;
  Fill(From, {7});
  From.CopyToClipboard(Format, 0, 1);
  TNotes To;
  Fill(To, {1, 5});
  EXPECT_EQ(To.PasteFromClipboard(Format, 2), 1); // id 3, made between 1 and 5
  ASSERT_EQ(To.Count(), 3);
  EXPECT_EQ(To.FindById(3)->Value, 700);
  EXPECT_EQ(To.FindById(5)->Value, 500);
}

TEST_F(CatalogClipboardTest, ACopyRangeTakesOnlyTheRecordsThatExist) {
  TNotes From;
  Fill(From, {1, 2, 3});
  struct {
    int32_t Index, Count, Copied;
  } Cases[] = {{2, 10, 1}, {3, 1, 0}, {0, 0, 0}, {1, -4, 0}, {0, 2147483647, 3}};
  for (const auto &C : Cases) {
    From.CopyToClipboard(Format, C.Index, C.Count);
    ASSERT_GE(Board().Bytes.size(), 8u);
    // Byte 4 is the low byte of the record count, enough for counts this small. A range that
    // selects nothing still puts a header on the clipboard.
    EXPECT_EQ(Board().Bytes[4], C.Copied) << C.Index << " " << C.Count;
  }
  // A range that runs too far is shortened, but a negative start raises.
  EXPECT_THROW(From.CopyToClipboard(Format, -1, 1), EListError);
}

TEST_F(CatalogClipboardTest, AClipboardThatCannotBeUsedPastesNothing) {
  TNote N(1);
  N.Value = 3;
  N.CopyToClipboard(Format);
  // Set after the copy, so a valid blob is already there; the failure is reported as false or 0,
  // not raised.
  Board().Refuse = true;
  EXPECT_FALSE(N.PasteFromClipboard(Format));
  TNotes L;
  EXPECT_EQ(L.PasteFromClipboard(Format, 0), 0);
}

} // namespace
} // namespace fbw
