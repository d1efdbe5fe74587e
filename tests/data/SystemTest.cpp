/*
 * Feeds hand-written tagged bytes to the system, music, sound, test party and vocabulary records
 * and checks what their accessors return and what they write back. Load and Save wrap a memory
 * stream around one record. A field is its id, the length of its data and the data, and a 0 ends
 * the record, so {26, 1, 3, 0} stores 3 in field 26. Saving a system record raises its
 * SaveCounter, so a test that compares the bytes of two saves has to set the counter back first.
 */
#include <gtest/gtest.h>

#include "data/Ber.h"
#include "data/VD_System.h"
#include "data/VD_Vocabulary.h"

using namespace fbw;

namespace {

using TBytes = std::vector<uint8_t>;

void Load(TCatalogBaseItem& R, TBytes Bytes) {
  TMemoryStream S(std::move(Bytes));
  R.LoadFromStream(S);
}

TBytes Save(TCatalogBaseItem& R) {
  TMemoryStream S;
  R.SaveToStream(S);
  return S.Bytes();
}

} // namespace

TEST(MusicAndSound, ClearedWritesOnlyTheFileName) {
  TVekMusic M;
  // Field 1, length 5, the five characters and the end marker. The other fields still hold their
  // initial values and are left out.
  EXPECT_EQ(Save(M), (TBytes{1, 5, '(', 'O', 'F', 'F', ')', 0}));
  TVekSound S;
  EXPECT_EQ(S.FileName, "(OFF)");
  EXPECT_EQ(S.Volume, 100);
  EXPECT_EQ(S.Balance, 50);
}

TEST(MusicAndSound, EqualsComparesBytesAndNumbers) {
  TVekMusic A, B;
  A.FileName = "Town";
  B.FileName = "town";
  EXPECT_FALSE(A.Equals(B));
  B.FileName = "Town";
  EXPECT_TRUE(A.Equals(B));
  B.Tempo = 99;
  EXPECT_FALSE(A.Equals(B));
  TVekSound C, D;
  C.FileName = "Bell";
  D.Assign(C);
  EXPECT_TRUE(D.Equals(C));
  // Assign from another class does nothing.
  A.Assign(C);
  EXPECT_EQ(A.FileName, "Town");
}

TEST(SystemRecord, PartyAndMenuAccessorsStayInsideCountAndBlock) {
  TVekSystem S;
  EXPECT_EQ(S.GetPartyMember(0), 1);
  EXPECT_EQ(S.GetPartyMember(1), 0);
  EXPECT_EQ(S.GetPartyMember(-1), 0);
  // Field 26 says 3 commands, field 27 is missing: the block keeps its one entry.
  Load(S, {26, 1, 3, 0});
  EXPECT_EQ(S.MenuCommandCount, 3);
  EXPECT_EQ(S.GetMenuCommand(1), 0);
  S.SetMenuCommands({1, 2, 4});
  EXPECT_EQ(S.GetMenuCommand(2), 4);
  EXPECT_EQ(S.GetMenuCommand(3), 0);
  // A count above the stored bytes: entries beyond the block read 0.
  Load(S, {21, 1, 4, 22, 4, 7, 0, 8, 0, 0});
  EXPECT_EQ(S.GetPartyMember(1), 8);
  EXPECT_EQ(S.GetPartyMember(2), 0);
}

TEST(SystemRecord, TestPartyEquipmentKeepsLow16Bits) {
  TVekTestPlayerItem P(1);
  // Field 11 holds 5 * 65536 + 3, field 12 is missing.
  Load(P, {11, 3, 0x94, 0x80, 0x03, 0});
  EXPECT_EQ(P.GetEquipment(0), 3);
  EXPECT_EQ(P.GetEquipment(1), 0);
  EXPECT_EQ(P.GetEquipment(5), 0);
  EXPECT_EQ(P.GetEquipment(-1), 0);
}

TEST(SystemRecord, SaveCountsWritesAndRoundTrips) {
  TVekSystem S;
  S.TitlePicture = "Title1";
  S.SetPartyMembers({3, 1});
  S.BattleMusic.FileName = "Battle";
  S.TeleportEraseTransition = 7;
  S.TestParty.GetOrCreate(2)->Level = 40;
  S.MirrorAnimations = true;
  TBytes First = Save(S);
  // The counter goes up before it is written, not after: the loaded copy below also reads 1.
  EXPECT_EQ(S.SaveCounter, 1);
  TVekSystem Back;
  Load(Back, First);
  EXPECT_EQ(Back.SaveCounter, 1);
  EXPECT_EQ(Back.TitlePicture, "Title1");
  EXPECT_EQ(Back.GetPartyMember(0), 3);
  EXPECT_EQ(Back.BattleMusic.FileName, "Battle");
  EXPECT_EQ(Back.TitleMusic.FileName, "(OFF)");
  EXPECT_EQ(Back.TeleportEraseTransition, 7);
  EXPECT_EQ(Back.TestParty.FindById(2)->Level, 40);
  EXPECT_TRUE(Back.MirrorAnimations);
  // Back loaded 1 and would write 2. From 0 its save writes 1 again and gives the same bytes as
  // the first.
  Back.SaveCounter = 0;
  EXPECT_EQ(Save(Back), First);
}

TEST(SystemRecord, AssignCopiesWithoutCountingAWrite) {
  TVekSystem A, B;
  A.SaveCounter = 5;
  A.ShipSheet = "Ship";
  A.SetMenuCommands({5, 6});
  B.Assign(A);
  EXPECT_EQ(A.SaveCounter, 5);
  EXPECT_EQ(B.SaveCounter, 5);
  EXPECT_EQ(B.ShipSheet, "Ship");
  EXPECT_EQ(B.GetMenuCommand(1), 6);
}

TEST(SystemRecord, ClearKeepsReserved96) {
  TVekSystem S;
  Load(S, {96, 1, 9, 0});
  EXPECT_EQ(S.Reserved96, 9);
  // Clear leaves this one field alone, so a record that is cleared and used again still carries
  // the value loaded earlier.
  S.Clear();
  EXPECT_EQ(S.Reserved96, 9);
}

TEST(Vocabulary, TermsAndSets) {
  TVekVocabulary V;
  // A set number out of range gives a null pointer instead of an exception, so callers have to
  // check the result.
  EXPECT_EQ(V.GetShopTerms(3), nullptr);
  EXPECT_EQ(V.GetShopTerms(-1), nullptr);
  EXPECT_EQ(V.GetInnTerms(2), nullptr);
  // Shop set 1's fields lie at 54 to 64; inn set 1's at 85 to 89.
  Load(V, {95, 1, 'G', 54, 2, 'h', 'i', 64, 1, 'x', 89, 1, 'c', 38, 1, 'B', 3, 1, 'z', 0});
  EXPECT_EQ(V.Term(TVekVocabulary::tmCurrency), "G");
  EXPECT_EQ(V.Term(TVekVocabulary::tmBattleStart), "B");
  EXPECT_EQ(V.Term(3), ""); // not a term: skipped
  EXPECT_EQ(V.GetShopTerms(1)->Greeting, "hi");
  EXPECT_EQ(V.GetShopTerms(1)->AfterSelling, "x");
  EXPECT_EQ(V.GetInnTerms(1)->ChoiceCancel, "c");
  // Every term is written, also when empty; a round trip keeps the bytes.
  TBytes Bytes = Save(V);
  TVekVocabulary Back;
  Load(Back, Bytes);
  EXPECT_EQ(Save(Back), Bytes);
  TVekVocabulary Empty;
  // An empty term takes an id and a length of 0, two bytes for the lower ids: 250 + 19 + 1 = 270
  // in all.
  TBytes EmptyBytes = Save(Empty);
  EXPECT_EQ(EmptyBytes.size(), 2u * 125u + 19u + 1u); // 125 terms, ids above 127 take two bytes, end marker
}
