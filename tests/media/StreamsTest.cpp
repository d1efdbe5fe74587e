/*
 * Checks that a memory stream gives back written bytes from a chosen position and throws at its
 * end, and that the random generator's seed and draws follow exact arithmetic.
 */
#include <gtest/gtest.h>

#include "media/Exceptions.h"
#include "media/Random.h"
#include "media/Streams.h"

using namespace fbw;

TEST(MemoryStream, ReadsWhatWasWrittenAndRefusesShortReads) {
  TMemoryStream S;
  const uint8_t In[3] = {1, 2, 3};
  S.WriteBuffer(In, 3);
  S.SetPosition(1);
  uint8_t Out[2] = {};
  S.ReadBuffer(Out, 2);
  EXPECT_EQ(Out[0], 2);
  EXPECT_EQ(Out[1], 3);
  EXPECT_THROW(S.ReadByte(), EReadError);
}

TEST(Random, FollowsTheLinearCongruence) {
  Randomize(1);
  // seed 1 -> 134775814; draw below 100 = (134775814 * 100) >> 32 = 3
  EXPECT_EQ(Random(100), 3);
  EXPECT_EQ(RandSeed, 134775814u);
  Randomize(0);
  // A range of 0 is allowed and gives 0.
  EXPECT_EQ(Random(0), 0);
}
