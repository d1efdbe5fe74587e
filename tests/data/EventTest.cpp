/*
 * Feeds hand-written byte sequences to the event script, event page, condition, move route and
 * common event types and checks what they hold afterwards, and in several tests the bytes they
 * write. Records are read as numbered fields, each an id, a length and its bytes, closed by a zero
 * id. Pages and common events carry their commands as a block inside such a field, with the number
 * of bytes to decode in a field of its own. Tests often load into an object already in use, since
 * a load must replace what it held.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "data/Ber.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_Event.h"
#include "data/VD_MoveRoute.h"
#include "media/Exceptions.h"

using namespace fbw;

namespace {

using TBytes = std::vector<uint8_t>;

// Reads into the record as it stands, so a second call on one object shows what a load clears. A
// read error passes through to the caller, which the EXPECT_THROW checks need.
void Load(TCatalogBaseItem& R, TBytes Bytes) {
  TMemoryStream S(std::move(Bytes));
  R.LoadFromStream(S);
}

TBytes Save(TCatalogBaseItem& R) {
  TMemoryStream S;
  R.SaveToStream(S);
  return S.Bytes();
}

// A record field holding a growable block: id, length, bytes.
TBytes Field(uint8_t Id, const TBytes& Payload) {
  // Id and length take one byte each, so a payload must stay below 128 bytes: numbers are stored
  // seven bits to a byte, with the high bit announcing another. Field(52, {7, 0, 0, 0}) gives 52,
  // 4, 7, 0, 0, 0.
  TBytes B = {Id, static_cast<uint8_t>(Payload.size())};
  for (uint8_t X : Payload) B.push_back(X);
  return B;
}

// Adds no end marker. Callers pass {0} as the last part, or leave it out to build a record that
// breaks off.
TBytes Join(std::initializer_list<TBytes> Parts) {
  TBytes Out;
  for (const auto& P : Parts)
    for (uint8_t X : P) Out.push_back(X);
  return Out;
}

} // namespace

TEST(EventScript, LineParamsOutsideRangeAreZero) {
  TVekEventScriptLine L;
  // A count of 2 makes indexes 0 and 1 valid. Writes to 2 and -1 are dropped without growing the
  // list, and reads there give 0.
  L.SetParamCount(2);
  L.SetParam(1, 9);
  L.SetParam(2, 5);
  L.SetParam(-1, 5);
  EXPECT_EQ(L.GetParam(1), 9);
  EXPECT_EQ(L.GetParam(-1), 0);
  EXPECT_EQ(L.GetParam(2), 0);
}

TEST(EventScript, PackedFormRoundTrips) {
  TVekEventScriptList A;
  A.Add(10110, 0, "Hello", {});
  A.Add(10210, 1, "", {1, -1, 300});
  TMemoryStream S;
  A.WriteTo(S);
  // 10110 = 0xCE 0x7E; indent 0; "Hello"; 0 params; then 10210 = 0xCF 0x62, 1, "", 3 params.
  EXPECT_EQ(S.Bytes(), (TBytes{0xCE, 0x7E, 0, 5, 'H', 'e', 'l', 'l', 'o', 0, 0xCF, 0x62, 1, 0, 3, 1, 0x8F,
                               0xFF, 0xFF, 0xFF, 0x7F, 0x82, 0x2C}));
  TVekEventScriptList B;
  B.Assign(A);
  ASSERT_EQ(B.Count(), 2);
  EXPECT_EQ(B.Items(1)->GetParam(1), -1);
  EXPECT_EQ(B.Items(0)->Text, "Hello");
  EXPECT_EQ(B.Items(2), nullptr);
}

TEST(EventScript, MalformedCommandsAreReadErrors) {
  // A command is code, indent, text length, text, parameter count, parameters. The first case
  // announces five parameters and has two bytes left; the second has a count of -1. The third
  // announces nine text bytes and holds one. The last ends on 0x81, whose high bit promises a byte
  // that never comes.
  const std::vector<std::pair<const char*, TBytes>> Cases = {
      {"parameter count beyond the bytes", {1, 0, 0, 5, 1, 2}},
      {"negative parameter count", {1, 0, 0, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"text running past the block", {1, 0, 9, 'a'}},
      {"cut inside a parameter", {1, 0, 0, 1, 0x81}},
  };
  for (const auto& [What, Bytes] : Cases) {
    SCOPED_TRACE(What);
    TVekEventScriptList L;
    TMemoryStream S(Bytes);
    EXPECT_THROW(L.ReadFrom(S), EReadError);
  }
}

TEST(EventScript, ReadingOverHeldCommandsKeepsNothingOfThem) {
  // Each case starts from a list of three commands with text and parameters.
  const struct {
    const char* What;
    TBytes Bytes;
    bool Error;
    // Code, indent, text and parameters of each command afterwards.
    std::vector<std::tuple<int32_t, int32_t, std::string, std::vector<int32_t>>> Lines;
  } Cases[] = {
      {"no bytes: no commands", {}, false, {}},
      {"one command: text and parameters of the old first one gone", {7, 0, 0, 0}, false, {{7, 0, "", {}}}},
      {"more parameters than the old line had",
       {5, 1, 2, 'h', 'i', 4, 1, 2, 3, 4},
       false,
       {{5, 1, "hi", {1, 2, 3, 4}}}},
      {"four commands, one more than held",
       {1, 0, 0, 0, 2, 0, 0, 1, 9, 3, 0, 0, 0, 4, 0, 1, 'z', 0},
       false,
       {{1, 0, "", {}}, {2, 0, "", {9}}, {3, 0, "", {}}, {4, 0, "z", {}}}},
      // A read error leaves the commands decoded whole before it, nothing of the cut one.
      {"the second command's parameter count beyond its bytes", {6, 0, 0, 1, 8, 7, 1, 1, 3, 5}, true, {{6, 0, "", {8}}}},
      {"cut in the first command's text", {6, 0, 3, 'a'}, true, {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    TVekEventScriptList L;
    // The held lines have three, one and seven parameters, so a leftover would show whether the
    // new line is longer or shorter than the old one.
    L.Add(10110, 2, "Old text", {4, 5, 6});
    L.Add(10120, 1, "Second", {1});
    L.Add(10130, 0, "", {1, 2, 3, 4, 5, 6, 7});
    TMemoryStream S(C.Bytes);
    if (C.Error)
      EXPECT_THROW(L.ReadFrom(S), EReadError);
    else
      L.ReadFrom(S);
    // Must stop the test on a mismatch, because the loop uses the list's indexes on the expected
    // lines.
    ASSERT_EQ(L.Count(), static_cast<int32_t>(C.Lines.size()));
    for (int32_t I = 0; I < L.Count(); ++I) {
      const auto& [Code, Indent, Text, Params] = C.Lines[static_cast<size_t>(I)];
      EXPECT_EQ(L.Items(I)->Code, Code);
      EXPECT_EQ(L.Items(I)->Indent, Indent);
      EXPECT_EQ(L.Items(I)->Text, Text);
      EXPECT_EQ(L.Items(I)->Params, Params);
    }
  }
}

TEST(EventPage, AReadErrorLeavesTheClearedPagesCommand) {
  // A page holding two commands reads a record whose last field runs past
  // the end: the fields read before the error stay, and the commands are
  // the one empty command of a cleared page (the stored block is not decoded).
  TVekEventPageItem P(1);
  // Field 51 is the number of command bytes to decode and field 52 the block itself. Eight bytes
  // give two commands of four bytes each.
  Load(P, Join({{51, 1, 8}, Field(52, {7, 0, 0, 0, 8, 0, 0, 0}), {0}}));
  ASSERT_EQ(P.Commands.Count(), 2);
  // Field 2 announces five bytes and only one follows. The error comes after fields 51 and 52 were
  // taken in, but before the commands are decoded.
  EXPECT_THROW(Load(P, Join({{51, 1, 4}, Field(52, {9, 0, 0, 0}), {2, 5, 1}})), EReadError);
  ASSERT_EQ(P.Commands.Count(), 1);
  EXPECT_EQ(P.Commands.Items(0)->Code, 0);
  EXPECT_EQ(P.CommandBytes, (TBytes{9, 0, 0, 0}));
  // The next load decodes as usual.
  Load(P, Join({{51, 1, 4}, Field(52, {9, 0, 0, 0}), {0}}));
  ASSERT_EQ(P.Commands.Count(), 1);
  EXPECT_EQ(P.Commands.Items(0)->Code, 9);
}

TEST(EventPage, ClearedPageHoldsOneEmptyCommand) {
  TVekEventPageItem P(1);
  Load(P, {0});
  // An empty command takes four bytes: zero for code, indent, text length and parameter count.
  EXPECT_EQ(P.CommandBytesCount, 4);
  ASSERT_EQ(P.Commands.Count(), 1);
  EXPECT_EQ(P.Commands.Items(0)->Code, 0);
  EXPECT_EQ(P.Commands.Items(0)->ParamCount(), 0);
  EXPECT_EQ(P.Direction, 2);
  EXPECT_EQ(P.MoveFrequency, 3);
  EXPECT_TRUE(P.MoveRoute.Repeat);
}

TEST(EventPage, DecodesOnlyWhatCountAndBlockBothHold) {
  // Two commands stored, count says 4 bytes (the first command only).
  TBytes Commands = {7, 0, 0, 0, 8, 0, 0, 0};
  // Decoding covers the smaller of count and block: 4 of 8 bytes give the first command, and 20
  // against 8 gives both. With 6, the second command has only its code and indent, so its text
  // length is missing.
  TVekEventPageItem P(1);
  Load(P, Join({{51, 1, 4}, Field(52, Commands), {0}}));
  ASSERT_EQ(P.Commands.Count(), 1);
  EXPECT_EQ(P.Commands.Items(0)->Code, 7);
  // Count says 20 bytes, block holds 8: both commands.
  Load(P, Join({{51, 1, 20}, Field(52, Commands), {0}}));
  EXPECT_EQ(P.Commands.Count(), 2);
  // A command cut by the count is a read error.
  EXPECT_THROW(Load(P, Join({{51, 1, 6}, Field(52, Commands), {0}})), EReadError);
}

TEST(EventPage, WritesItsCommandsAndRoundTrips) {
  TVekEventPageItem P(1);
  // Emptied first, so that the written block holds just the command added next.
  P.Commands.Clear();
  P.Commands.Add(10, 0, "x", {1, 2});
  P.SheetName = "Hero";
  P.Condition.Flags = TVekEventCondition::cfSwitchA;
  P.Condition.SwitchA = 12;
  P.MoveRoute.Add(std::make_unique<TVekMoveRouteItem>());
  TBytes First = Save(P);
  // Saving packs the commands and updates the count: 10, 0, 1, 'x', 2, 1, 2 are seven bytes.
  EXPECT_EQ(P.CommandBytesCount, 7);
  TVekEventPageItem Back(1);
  Load(Back, First);
  ASSERT_EQ(Back.Commands.Count(), 1);
  EXPECT_EQ(Back.Commands.Items(0)->Text, "x");
  EXPECT_EQ(Back.Condition.SwitchA, 12);
  EXPECT_EQ(Back.MoveRoute.Count(), 1);
  // Comparing the bytes also covers written fields that have no check of their own above.
  EXPECT_EQ(Save(Back), First);
}

TEST(EventCondition, HeroDefaultAndComparisons) {
  TVekEventCondition C;
  // Hero 0 does not survive a round trip: its field is left out, and a missing field loads as hero
  // 1.
  C.HeroId = 0;
  TBytes Bytes = Save(C);
  EXPECT_EQ(Bytes, (TBytes{1, 1, 0, 0})); // the flags block is always written, hero 0 is not
  Load(C, Bytes);
  EXPECT_EQ(C.HeroId, 1);
  struct TCase {
    int32_t Compare, Value;
    bool Holds;
  };
  // The argument stands on the left of the comparison and VariableValue, here 5, on the right: 0
  // is equal, 1 at least, 2 at most, 3 greater, 4 less, 5 not equal. The codes outside that range,
  // 6 and -1, hold whatever the value.
  const TCase Cases[] = {{0, 5, true}, {0, 4, false}, {1, 5, true}, {1, 4, false}, {2, 6, false},
                         {2, 5, true}, {3, 5, false}, {3, 6, true}, {4, 4, true}, {4, 5, false},
                         {5, 5, false}, {5, 1, true}, {6, -100, true}, {-1, 0, true}};
  C.VariableValue = 5;
  for (const auto& K : Cases) {
    C.VariableCompare = K.Compare;
    EXPECT_EQ(C.VariableHolds(K.Value), K.Holds) << K.Compare << " " << K.Value;
  }
}

TEST(Event, PagesListAndLookups) {
  TVekEventItem E(3);
  ASSERT_EQ(E.Pages.Count(), 1);
  EXPECT_EQ(E.Pages.Items(0)->Id, 1);
  TVekEvent Events;
  Events.GetOrCreate(3)->X = 4;
  TMemoryStream S;
  Events.SaveToStream(S);
  // Writing leaves the position at the end, so the stream is rewound before it is read.
  S.SetPosition(0);
  TVekEvent Back;
  Back.LoadFromStream(S);
  EXPECT_EQ(Back.GetById(3)->X, 4);
  EXPECT_EQ(Back.GetById(3)->Pages.Count(), 1);
  try {
    Back.GetById(1);
    FAIL();
  } catch (const Exception& X) {
    EXPECT_EQ(X.Message(), "Event script referenced an event that does not exist.");
  }
  try {
    // Indexes start at 0 while page ids start at 1, so index 1 is already past the single page.
    Back.GetById(3)->Pages.GetByIndex(1);
    FAIL();
  } catch (const Exception& X) {
    EXPECT_EQ(X.Message(), "Event script referenced an event page that does not exist.");
  }
}

TEST(MoveRoute, EmptyRecordAndPackedForms) {
  TVekMoveRoute R;
  Load(R, {0});
  EXPECT_EQ(R.Count(), 0);
  EXPECT_TRUE(R.Repeat);
  EXPECT_FALSE(R.Skippable);

  auto Sprite = std::make_unique<TVekMoveRouteItem>();
  Sprite->Code = 34;
  Sprite->SheetIndex = 2;
  R.Add(std::move(Sprite));
  auto Sound = std::make_unique<TVekMoveRouteItem>();
  Sound->Code = 35;
  Sound->SoundName = "a";
  Sound->SoundVolume = 80;
  Sound->SoundTempo = 100;
  Sound->SoundBalance = 50;
  R.Add(std::move(Sound));
  auto Switch = std::make_unique<TVekMoveRouteItem>();
  Switch->Code = 32;
  Switch->IntParam = 7;
  R.Add(std::move(Switch));
  auto Step = std::make_unique<TVekMoveRouteItem>();
  Step->Code = 3;
  R.Add(std::move(Step));
  R.Pack();
  // The code decides which operands follow. 34 takes a text, here of length 0, and an index; 35
  // takes a text and three numbers; 32 takes one number; 3 takes none.
  EXPECT_EQ(R.PackedBytes, (TBytes{34, 0, 2, 35, 1, 'a', 80, 100, 50, 32, 7, 3}));
  TVekMoveRoute Back;
  Back.SetPacked(R.PackedBytes.data(), R.PackedCount);
  ASSERT_EQ(Back.Count(), 4);
  EXPECT_EQ(Back.Items(1)->SoundName, "a");
  EXPECT_EQ(Back.Items(2)->IntParam, 7);
  EXPECT_EQ(Back.Items(4), nullptr);
}

TEST(MoveRoute, SameCommandsComparesCodesOnly) {
  TVekMoveRoute A, B;
  // Each array is a command with one operand followed by 11, which has none. P2 differs from P1
  // only in the operand, P3 in the first code. Passing P1 with length 2 drops the 11, and routes
  // of different lengths are not the same.
  const uint8_t P1[] = {32, 1, 11};
  const uint8_t P2[] = {32, 9, 11};
  const uint8_t P3[] = {33, 1, 11};
  A.SetPacked(P1, 3);
  B.SetPacked(P2, 3);
  EXPECT_TRUE(A.SameCommands(B));
  B.SetPacked(P3, 3);
  EXPECT_FALSE(A.SameCommands(B));
  B.SetPacked(P1, 2);
  EXPECT_FALSE(A.SameCommands(B));
}

TEST(MoveRoute, CutCommandIsAReadError) {
  TVekMoveRoute R;
  // The sound command has its name and volume, but the two numbers after them are missing.
  const uint8_t Cut[] = {35, 1, 'a', 80};
  EXPECT_THROW(R.SetPacked(Cut, 4), EReadError);
  // Decoding stops at the smaller of count and block.
  EXPECT_NO_THROW(Load(R, {11, 1, 9, 12, 2, 12, 13, 0}));
  // Field 11 says nine bytes, but the block in field 12 holds two: 12 and 13, both commands
  // without operands.
  EXPECT_EQ(R.Count(), 2);
}

TEST(CommonEvent, ClearedIsCalledOnly) {
  TVekCommonEventItem C(1);
  // Holds only a name, so the values checked below are those a load gives to absent fields.
  Load(C, {1, 2, 'C', 'E', 0});
  EXPECT_EQ(C.Name, "CE");
  EXPECT_EQ(C.Trigger, 5);
  EXPECT_FALSE(C.StartsByItself());
  EXPECT_EQ(C.SwitchId, 1);
  EXPECT_EQ(C.Commands.Count(), 1);
  // Fields 11, 12 and 13 set the trigger to 4, the switch flag and switch 6. Fields 21 and 22 hold
  // a byte count of 4 and the block 9, 0, 0, 0, and the final 0 ends the record.
  Load(C, {11, 1, 4, 12, 1, 1, 13, 1, 6, 21, 1, 4, 22, 4, 9, 0, 0, 0, 0});
  EXPECT_TRUE(C.StartsByItself());
  EXPECT_TRUE(C.SwitchFlag);
  EXPECT_EQ(C.SwitchId, 6);
  EXPECT_EQ(C.Commands.Items(0)->Code, 9);
  TVekCommonEvent Table;
  EXPECT_THROW(Table.GetByIndex(0), Exception);
  try {
    Table.GetById(2);
  } catch (const Exception& X) {
    EXPECT_EQ(X.Message(), "Event script referenced a common event that does not exist.");
  }
}
