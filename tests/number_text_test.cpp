#include "engine/number_text.h"

#include <gtest/gtest.h>
#include <string>

namespace quenlor {
namespace {

// Every range of texts of 1 to 20 bytes, with one byte that is not a digit at each position in
// turn: the word-at-a-time test agrees with the byte-at-a-time one, whether the range is read as
// whole words, as a word cut to the range or byte by byte.
TEST(DigitsAt, AgreesWithBytesForEveryRangeAndFault) {
  for (std::size_t size = 1; size <= 20; ++size) {
    for (const char fault : {'/', ':', 'A', ' ', '\x80', '\xFF', '\0'}) {
      for (std::size_t at = 0; at <= size; ++at) {
        std::string text(size, '7');
        if (at < size) text[at] = fault;
        for (std::size_t first = 1; first <= size; ++first) {
          for (std::size_t last = first; last <= size; ++last) {
            SCOPED_TRACE(::testing::Message() << "size " << size << " fault at " << at << " range "
                                              << first << "-" << last);
            EXPECT_EQ(DigitsAt(text, first, last), CharsInRange(text, first, last, '0', '9'));
          }
        }
      }
    }
  }
}

TEST(DigitPairs, TwoDigitsAtATime) {
  const std::uint64_t pairs = DigitPairs(LoadWord("19850615") - kZeroDigits);
  EXPECT_EQ(PairAt(pairs, 0), 19);
  EXPECT_EQ(PairAt(pairs, 1), 85);
  EXPECT_EQ(PairAt(pairs, 2), 6);
  EXPECT_EQ(PairAt(pairs, 3), 15);
}

// Each byte's value lands on its own weight, at the largest values and weights the sum allows.
TEST(WeightedSum, EachValueTimesItsWeight) {
  const std::array<int, 8> weights = {255, 1, 2, 3, 250, 7, 9, 10};
  for (std::size_t at = 0; at < 8; ++at) {
    for (const int value : {1, 9, 35}) {
      SCOPED_TRACE(::testing::Message() << "value " << value << " at byte " << at);
      EXPECT_EQ(WeightedSum(static_cast<std::uint64_t>(value) << (8 * at), weights),
                value * weights[at]);
    }
  }
  EXPECT_EQ(WeightedSum(0x2323232323232323u, {255, 255, 255, 255, 255, 255, 255, 255}),
            8 * 35 * 255);
  EXPECT_EQ(WeightedSum(0x0807060504030201u, {1, 2, 3, 4, 5, 6, 7, 8}), 204);
}

}  // namespace
}  // namespace quenlor
