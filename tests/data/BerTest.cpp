#include <gtest/gtest.h>

#include <functional>

#include "data/Ber.h"
#include "media/Exceptions.h"

using namespace fbw;

namespace {

std::vector<uint8_t> Written(int32_t Value, bool WithCount = false) {
  TMemoryStream S;
  WriteBerInteger(S, Value, WithCount);
  return S.Bytes();
}

// Reads one integer with the stream reader and with the in-place reader of a
// view (the one loading uses); both must agree and stop after the same byte.
int32_t ReadFrom(std::vector<uint8_t> Bytes) {
  TByteViewStream View(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  const int32_t FromView = ReadBerInteger(View);
  TMemoryStream S(Bytes);
  const int32_t FromStream = ReadBerInteger(S);
  EXPECT_EQ(FromView, FromStream);
  EXPECT_EQ(View.Here(), S.Position());
  return FromStream;
}

struct TBerCase {
  int32_t Value;
  std::vector<uint8_t> Bytes;
};

} // namespace

TEST(BerInteger, WritesTheFewestGroupsAndReadsThemBack) {
  const TBerCase Cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x81, 0x00}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x81, 0x80, 0x00}},
      {2097151, {0xFF, 0xFF, 0x7F}},
      {268435455, {0xFF, 0xFF, 0xFF, 0x7F}},
      {268435456, {0x81, 0x80, 0x80, 0x80, 0x00}},
      {-1, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
      {INT32_MIN, {0x88, 0x80, 0x80, 0x80, 0x00}},
      {INT32_MAX, {0x87, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Value);
    EXPECT_EQ(Written(C.Value), C.Bytes);
    EXPECT_EQ(ReadFrom(C.Bytes), C.Value);
    EXPECT_EQ(BerIntegerSize(C.Value), static_cast<int>(C.Bytes.size()));
  }
}

TEST(BerInteger, ByteCountFormPrefixesTheLength) {
  EXPECT_EQ(Written(300, true), (std::vector<uint8_t>{0x02, 0x82, 0x2C}));
  EXPECT_EQ(Written(-1, true), (std::vector<uint8_t>{0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST(BerInteger, GroupsBeyond32BitsShiftOut) {
  EXPECT_EQ(ReadFrom({0x81, 0x80, 0x80, 0x80, 0x80, 0x00}), 0);
  // A long run of continuation bytes keeps only the low bits of the last groups.
  EXPECT_EQ(ReadFrom({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), static_cast<int32_t>(0xFFFFFFFFu << 7 | 1));
}

TEST(BerInteger, EndOfStreamIsAReadError) {
  TMemoryStream Empty;
  EXPECT_THROW(ReadBerInteger(Empty), EReadError);
  TMemoryStream Cut(std::vector<uint8_t>{0x81, 0x80});
  try {
    ReadBerInteger(Cut);
    FAIL();
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), "Stream read error");
  }
  // The in-place reader of a view: at its end, and cut after a continuation byte.
  const std::vector<uint8_t> Bytes = {0x05, 0x81, 0x80};
  TByteViewStream AtEnd(Bytes.data(), 0);
  EXPECT_THROW(ReadBerInteger(AtEnd), EReadError);
  TByteViewStream CutView(Bytes.data(), 3);
  EXPECT_EQ(ReadBerInteger(CutView), 5);
  EXPECT_THROW(ReadBerInteger(CutView), EReadError);
}

TEST(BerWriters, ARefusedWriteIsTheWriteError) {
  // A read-only view refuses every byte written to it.
  const uint8_t Bytes[1] = {0};
  const std::function<void(TStream&)> Writers[] = {
      [](TStream& S) { WriteBerInteger(S, 300); },
      [](TStream& S) { WriteBerInteger(S, 5, true); },
      [](TStream& S) { WriteBerString(S, "abc"); },
  };
  for (const auto& Write : Writers) {
    TByteViewStream Refusing(Bytes, 1);
    try {
      Write(Refusing);
      FAIL();
    } catch (const EWriteError& E) {
      EXPECT_EQ(E.Message(), "Stream write error.");
    }
  }
}

TEST(BerString, StoresCountThenBytes) {
  TMemoryStream S;
  WriteBerString(S, "abc");
  WriteBerString(S, "");
  EXPECT_EQ(S.Bytes(), (std::vector<uint8_t>{0x03, 'a', 'b', 'c', 0x00}));
  S.SetPosition(0);
  std::string T = "old";
  ReadBerString(S, T);
  EXPECT_EQ(T, "abc");
  ReadBerString(S, T);
  EXPECT_EQ(T, "");
}

TEST(BerString, BadCountsAreReadErrorsBeforeAllocating) {
  const std::vector<std::vector<uint8_t>> Cases = {
      {0x04, 'a', 'b', 'c'},              // one byte short
      {0x8F, 0xFF, 0xFF, 0xFF, 0x7F},     // -1
      {0x88, 0x80, 0x80, 0x80, 0x00},     // 2^31 reads negative
      {0x87, 0xFF, 0xFF, 0xFF, 0x7F, 'x'}, // huge count, one byte there
  };
  for (const auto& Bytes : Cases) {
    TMemoryStream S(Bytes);
    std::string T;
    EXPECT_THROW(ReadBerString(S, T), EReadError);
    EXPECT_LE(T.capacity(), 64u);
  }
}
