// The text form of a clipboard block, as the desktop's clipboard (text
// only) carries it: a line naming the format, then base64.
#include <gtest/gtest.h>

#include "platform/ClipboardText.h"

namespace fbw {
namespace {

TEST(ClipboardText, KnownBase64Forms) {
  struct {
    std::string Bytes, Text;
  } Cases[] = {{"", "FBW_RT clipboard: F\n"},
               {"M", "FBW_RT clipboard: F\nTQ==\n"},
               {"Ma", "FBW_RT clipboard: F\nTWE=\n"},
               {"Man", "FBW_RT clipboard: F\nTWFu\n"}};
  for (const auto &C : Cases) {
    std::vector<uint8_t> B(C.Bytes.begin(), C.Bytes.end());
    EXPECT_EQ(ClipboardToText("F", B), C.Text);
    EXPECT_EQ(ClipboardFromText("F", C.Text), B);
  }
}

TEST(ClipboardText, EveryByteAndLengthRoundTrips) {
  for (size_t N : {0u, 1u, 2u, 3u, 56u, 57u, 58u, 300u}) {
    std::vector<uint8_t> B(N);
    for (size_t I = 0; I < N; ++I)
      B[I] = static_cast<uint8_t>(I * 37 + 11);
    std::string T = ClipboardToText("FBWKIT Item", B);
    for (size_t P = T.find('\n') + 1; P < T.size();) { // lines of at most 76 characters
      size_t E = T.find('\n', P);
      EXPECT_LE(E - P, 76u);
      P = E + 1;
    }
    EXPECT_EQ(ClipboardFromText("FBWKIT Item", T), B) << N;
  }
}

TEST(ClipboardText, OtherTextsGiveNothing) {
  std::string Good = ClipboardToText("FBWKIT Item", {1, 2, 3});
  EXPECT_FALSE(ClipboardFromText("FBWKIT Skill", Good));
  EXPECT_FALSE(ClipboardFromText("FBWKIT Item", "hello"));
  EXPECT_FALSE(ClipboardFromText("FBWKIT Item", "FBW_RT clipboard: FBWKIT Item\nAQ*D\n"));
  EXPECT_FALSE(ClipboardFromText("FBWKIT Item", "FBW_RT clipboard: FBWKIT Item\nAQ==AQ==\n"));
  // Line breaks of another system are taken as well.
  EXPECT_EQ(ClipboardFromText("FBWKIT Item", "FBW_RT clipboard: FBWKIT Item\r\nAQID\r\n"),
            (std::vector<uint8_t>{1, 2, 3}));
}

} // namespace
} // namespace fbw
