// The command vocabulary and its table: every code the interpreter knows,
// the guards that hold message and scene commands back, and the codes no
// group has filled yet.
#include <gtest/gtest.h>

#include <set>

#include "world/VGD_CommandTable.h"

namespace fbw {
namespace {

// The codes of the vocabulary whose handlers have not landed yet, by the
// group that fills them. This list is the one place that says what is
// missing; take your codes out when your group installs them.
const std::vector<int32_t> UnfilledCodes = {
};

TEST(CommandTable, UnfilledCodesAreExactlyTheListedOnes) {
  std::set<int32_t> Expected(UnfilledCodes.begin(), UnfilledCodes.end());
  EXPECT_EQ(Expected.size(), UnfilledCodes.size()) << "a code is listed twice";
  const std::vector<int32_t> Actual = CommandTable().UnfilledCodes();
  EXPECT_EQ(std::set<int32_t>(Actual.begin(), Actual.end()), Expected);
}

TEST(CommandTable, HoldsTheWholeVocabularyOnce) {
  const auto &Entries = CommandTable().Entries();
  // 114 commands beside the end of a list.
  EXPECT_EQ(Entries.size(), 115u);
  std::set<int32_t> Codes;
  for (const TCommandEntry &E : Entries)
    EXPECT_TRUE(Codes.insert(E.Code).second) << E.Code;
  EXPECT_EQ(CommandTable().Find(10220)->Name, std::string("CmdControlVariables"));
  EXPECT_EQ(CommandTable().Find(12330)->Name, std::string("CmdCallEvent"));
}

TEST(CommandTable, CodesOutsideTheVocabularyAreNotInTheTable) {
  for (int32_t Code : {20110, 22410, 1, 10111, 20141, 99999, -1})
    EXPECT_EQ(CommandTable().Find(Code), nullptr) << Code;
}

TEST(CommandTable, GuardsHoldTheListedCommands) {
  const std::set<int32_t> MessageGuard = {10110, 10120, 10130, 10140, 10150};
  const std::set<int32_t> VisibleGuard = {10710, 10720, 10740, 10810, 10830, 11010, 11020, 11110,
                                          11120, 11130, 11560, 11910, 11950, 12420, 12510};
  for (const TCommandEntry &E : CommandTable().Entries()) {
    const TCommandGuard Want = MessageGuard.count(E.Code)   ? TCommandGuard::Message
                               : VisibleGuard.count(E.Code) ? TCommandGuard::WhileVisible
                                                            : TCommandGuard::None;
    EXPECT_EQ(E.Guard, Want) << E.Code;
  }
}

} // namespace
} // namespace fbw
