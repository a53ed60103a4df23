#include "platform/random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

std::vector<int> draws(uint64_t seed, int lo, int hi, int count) {
  rt::SeededRandom random(seed);
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(random.uniformInt(lo, hi));
  return out;
}

// A seed picks the same numbers with every standard library (its autoplay plays the same game
// on every platform): these are the draws on all of them.
TEST(SeededRandom, DrawsTheSameNumbersEverywhere) {
  struct Case {
    uint64_t seed;
    int lo, hi;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {1, 0, 9, {8, 2, 0, 6, 4, 9, 8, 5}},
      {7, 1, 3, {1, 1, 1, 1, 2, 1, 1, 2}},
      {2026, -5, 5, {3, 4, -2, 0, -3, 0, -4, -3}},
      {1,
       INT_MIN,
       INT_MAX,
       {996700008, -1558644146, -85572198, -113917810, 1828480824, 965961801, 291230132,
        -1678685431}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    EXPECT_EQ(draws(c.seed, c.lo, c.hi, 8), c.expected);
  }
}

TEST(SeededRandom, StaysWithinItsBounds) {
  rt::SeededRandom random(3);
  for (int i = 0; i < 1000; ++i) {
    int v = random.uniformInt(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
  }
  EXPECT_EQ(random.uniformInt(4, 4), 4);
  EXPECT_EQ(random.uniformInt(9, 1), 9);  // an empty range gives its low end
}

}  // namespace
