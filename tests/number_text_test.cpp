#include "engine/number_text.h"

#include <array>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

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

// A word of eight bytes, `byte` at lane `lane` and `fill` at every other, the first byte lowest,
// built byte by byte.
std::uint64_t WordWith(int lane, unsigned char byte, unsigned char fill) {
  std::uint64_t word = 0;
  for (int i = 7; i >= 0; --i) word = word << 8 | (i == lane ? byte : fill);
  return word;
}

// Every byte value at every lane, read by a machine of either byte order: the word holds the
// first byte lowest. The word a big-endian machine loads has the first byte highest.
TEST(FirstByteLowest, EveryByteAtEveryLaneInBothByteOrders) {
  for (int lane = 0; lane < 8; ++lane) {
    for (int value = 0; value < 256; ++value) {
      const auto byte = static_cast<unsigned char>(value);
      const std::uint64_t expected = WordWith(lane, byte, 0x5A);
      std::uint64_t big_endian_load = 0;
      for (int i = 0; i < 8; ++i) {
        big_endian_load = big_endian_load << 8 | (i == lane ? byte : 0x5A);
      }
      ASSERT_EQ(FirstByteLowest<std::endian::little>(expected), expected) << lane << " " << value;
      ASSERT_EQ(FirstByteLowest<std::endian::big>(big_endian_load), expected)
          << lane << " " << value;
      // And the machine's own load of the bytes in memory.
      char bytes[8];
      for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(i == lane ? byte : 0x5A);
      ASSERT_EQ(LoadWord(bytes), expected) << lane << " " << value;
      char stored[8];
      StoreWord(stored, expected);
      ASSERT_EQ(std::string_view(stored, 8), std::string_view(bytes, 8));
    }
  }
}

// Every byte value at every lane among digits and among other bytes: the word's test of digits
// agrees with testing each byte, and never flags a byte below the one that is no digit.
TEST(NonDigitBits, EveryByteAtEveryLane) {
  for (const unsigned char fill : {'0', '9', '5'}) {
    for (int lane = 0; lane < 8; ++lane) {
      for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        const std::uint64_t flags = NonDigitBits(WordWith(lane, byte, fill));
        const bool digit = IsDigit(static_cast<char>(byte));
        ASSERT_EQ(AllDigits(WordWith(lane, byte, fill)), digit) << lane << " " << value;
        ASSERT_EQ((flags >> (8 * lane + 7) & 1) == 0, digit) << lane << " " << value;
        // Bytes below the odd one are never flagged: a carry runs upwards only.
        ASSERT_EQ(flags & ((std::uint64_t{1} << (8 * lane)) - 1), 0u) << lane << " " << value;
      }
    }
  }
}

// Every pair of digit values at every pair of lanes reads as its two-digit number.
TEST(DigitPairs, EveryPairAtEveryPlace) {
  for (int k = 0; k < 4; ++k) {
    for (int tens = 0; tens <= 9; ++tens) {
      for (int units = 0; units <= 9; ++units) {
        std::uint64_t values = WordWith(2 * k, static_cast<unsigned char>(tens), 3);
        values = (values & ~(std::uint64_t{0xFF} << (16 * k + 8))) |
                 static_cast<std::uint64_t>(units) << (16 * k + 8);
        ASSERT_EQ(PairAt(DigitPairs(values), k), 10 * tens + units) << k;
        for (int other = 0; other < 4; ++other) {
          if (other != k) {
            ASSERT_EQ(PairAt(DigitPairs(values), other), 33);
          }
        }
      }
    }
  }
}

// Every value a check sum may weigh (0 to 35) at every lane, among others of every size, is
// weighted as the byte-by-byte sum weighs it.
TEST(WeightedSum, EveryValueAtEveryLaneAsByteByByte) {
  const std::array<int, 8> weights = {7, 9, 10, 5, 8, 4, 2, 1};
  for (const unsigned char fill : {0, 1, 9, 35}) {
    for (int lane = 0; lane < 8; ++lane) {
      for (int value = 0; value <= 35; ++value) {
        const std::uint64_t word = WordWith(lane, static_cast<unsigned char>(value), fill);
        int expected = 0;
        for (int i = 0; i < 8; ++i) {
          expected +=
              weights[static_cast<std::size_t>(i)] * static_cast<int>(word >> (8 * i) & 0xFF);
        }
        ASSERT_EQ(WeightedSum(word, weights), expected) << lane << " " << value;
      }
    }
  }
}

// The weights of a word cut from a rule's table: the lanes of the range, zeros around them.
TEST(LaneWeights, TheRangeOfTheTableAndZerosAround) {
  constexpr std::array<int, 12> table = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};
  EXPECT_EQ(LaneWeights(table, 0), (std::array<int, 8>{2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(LaneWeights(table, 4, 8), (std::array<int, 8>{0, 0, 0, 0, 2, 3, 4, 5}));
  EXPECT_EQ(LaneWeights(table, 7), (std::array<int, 8>{9, 2, 3, 4, 5, 0, 0, 0}));
  EXPECT_EQ((WeightsFrom<8, 4>(table)), (std::array<int, 4>{2, 3, 4, 5}));
}

}  // namespace
}  // namespace quenlor
