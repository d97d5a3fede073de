#include "engine/random.h"

#include "scripted_draws.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quenlor {
namespace {

using testing::ScriptedDraws;

constexpr std::uint32_t kTopDraw = 2147483647;  // 2^31 - 1, the largest raw draw

TEST(RandomDigits, ValuesPaddingAndDraws) {
  struct DigitsCase {
    std::int32_t lo, hi, width;
    std::vector<std::uint32_t> draws;  // all of them must be taken, and no more
    const char* expected;
  };
  const DigitsCase cases[] = {
      // A range of one value only formats it
      {7, 7, 2, {}, "07"},
      {101, 101, 4, {}, "0101"},
      {1987, 1987, 4, {}, "1987"},
      {0, 0, 3, {}, "000"},
      // One draw, taken by its remainder over the range's size
      {0, 999, 3, {0}, "000"},
      {0, 999, 3, {999}, "999"},
      {0, 999, 3, {1000}, "000"},
      {0, 999, 3, {kTopDraw}, "647"},
      {10000000, 29999999, 8, {0}, "10000000"},
      {10000000, 29999999, 8, {19999999}, "29999999"},
      {10000000, 29999999, 8, {20000000u * 106 + 10480517}, "20480517"},
      {100000, 299999, 6, {kTopDraw}, "183647"},
      {0, 999999, 6, {42}, "000042"},
      // A wider width than the range needs still pads
      {5, 6, 4, {1}, "0006"},
  };
  for (const DigitsCase& c : cases) {
    SCOPED_TRACE(c.expected);
    ScriptedDraws draws(c.draws);
    EXPECT_EQ(RandomDigits(c.lo, c.hi, c.width), c.expected);
    EXPECT_EQ(draws.left(), 0u);
  }
}

TEST(RandomBelow, RemainderOfOneDrawAndNoDrawForZero) {
  struct BelowCase {
    std::int32_t n;
    std::vector<std::uint32_t> draws;
    std::int32_t expected;
  };
  const BelowCase cases[] = {
      {0, {}, 0},
      {1, {kTopDraw}, 0},
      {2, {3}, 1},
      {26, {kTopDraw}, 23},
      {26, {26 * 1000 + 10}, 10},
      {3558, {3557}, 3557},
      {2147483647, {kTopDraw}, 0},
      {2147483647, {kTopDraw - 1}, 2147483646},
  };
  for (const BelowCase& c : cases) {
    SCOPED_TRACE(c.n);
    ScriptedDraws draws(c.draws);
    EXPECT_EQ(RandomBelow(c.n), c.expected);
    EXPECT_EQ(draws.left(), 0u);
  }
}

TEST(RandomBelow, ZeroLeavesTheSequenceAlone) {
  SeedRandom(7);
  const std::int32_t first = RandomBelow(1000000);
  const std::int32_t second = RandomBelow(1000000);
  SeedRandom(7);
  EXPECT_EQ(RandomBelow(1000000), first);
  EXPECT_EQ(RandomBelow(0), 0);
  EXPECT_EQ(RandomBelow(1000000), second);
}

std::vector<std::int32_t> Sequence(std::uint32_t seed) {
  SeedRandom(seed);
  std::vector<std::int32_t> values;
  values.reserve(20);
  for (int i = 0; i < 20; ++i) values.push_back(RandomBelow(2147483647));
  return values;
}

TEST(SeedRandom, OneSeedGivesOneSequence) {
  const std::vector<std::int32_t> first = Sequence(1766365200);
  EXPECT_EQ(Sequence(1766365200), first);
  EXPECT_NE(Sequence(1766365201), first);

  // Scripted draws do not disturb the program's own source, which takes over again afterwards.
  SeedRandom(1766365200);
  const std::int32_t head = RandomBelow(2147483647);
  {
    ScriptedDraws draws({5});
    EXPECT_EQ(RandomBelow(2147483647), 5);
  }
  EXPECT_EQ(RandomBelow(2147483647), first[1]);
  EXPECT_EQ(head, first[0]);
}

// Raw draws use all 31 bits: the top and the bottom bit are each set about half of the time.
TEST(SeedRandom, DrawsCoverAllThirtyOneBits) {
  SeedRandom(20251222);
  constexpr int kDraws = 100000;
  int top = 0;
  int bottom = 0;
  for (int i = 0; i < kDraws; ++i) {
    const std::int32_t value = RandomBelow(2147483647);
    top += value >= (1 << 30);
    bottom += value & 1;
  }
  EXPECT_NEAR(top, kDraws / 2.0, kDraws / 50.0);
  EXPECT_NEAR(bottom, kDraws / 2.0, kDraws / 50.0);
}

}  // namespace
}  // namespace quenlor
