// The owning list frees what it holds, once, in index order.
#include "media/ObjList.h"

#include <gtest/gtest.h>

namespace fbw {
namespace {

// Writes its Id to the log when destroyed, which makes the order and number of frees visible. It
// keeps a reference, so the log must outlive the list; the tests declare the log first for that
// reason.
struct Noted {
  Noted(std::vector<int>& Log, int Id) : Log(Log), Id(Id) {}
  ~Noted() { Log.push_back(Id); }
  std::vector<int>& Log;
  int Id;
};

TEST(OwningObjectList, ClearFreesEachItemOnceInIndexOrder) {
  std::vector<int> Freed;
  {
    TOwningObjectList<Noted> L;
    L.Clear(); // empty: nothing
    for (int I = 0; I < 3; ++I) EXPECT_EQ(L.Add(std::make_unique<Noted>(Freed, I)), I);
    EXPECT_EQ(L.Count(), 3);
    EXPECT_EQ(L.Items(2)->Id, 2);
    L.Clear();
    // A second call finds an empty list; an item freed twice would appear twice in the log.
    L.Clear();
    EXPECT_EQ(Freed, (std::vector<int>{0, 1, 2}));
    L.Add(std::make_unique<Noted>(Freed, 7));
  }
  EXPECT_EQ(Freed, (std::vector<int>{0, 1, 2, 7})); // destroying clears
}

TEST(OwningObjectList, IndexOutsideRaisesTheListError) {
  TOwningObjectList<int> L;
  L.Add(std::make_unique<int>(5));
  try {
    // With one item, index 1 is the first one outside.
    L.Items(1);
    ADD_FAILURE() << "no error";
  } catch (const EListError& E) {
    EXPECT_EQ(E.Message(), "List index out of bounds (1)");
  }
  EXPECT_THROW(L.Items(-1), EListError);
}

TEST(OwningObjectList, TruncateFreesTheTail) {
  std::vector<int> Freed;
  TOwningObjectList<Noted> L;
  for (int I = 0; I < 4; ++I) L.Add(std::make_unique<Noted>(Freed, I));
  L.Truncate(2);
  // Items from index 2 on are freed in rising order, and those before it stay alive.
  EXPECT_EQ(Freed, (std::vector<int>{2, 3}));
  EXPECT_EQ(L.Count(), 2);
}

} // namespace
} // namespace fbw
