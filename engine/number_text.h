// Reading an identity-card number by position, and writing the pieces every verdict shares.
// Positions are counted from 1, as the verdicts word them ("第3-9碼").
#pragma once

#include "engine/facts.h"
#include "engine/verdict.h"

#include <cstring>
#include <string>
#include <string_view>

namespace quenlor {

// True when every byte at positions `first` to `last` lies in `lo` to `hi` (ASCII, inclusive).
// Bytes of double-byte characters and lower-case letters fail a test for "A" to "Z".
constexpr bool CharsInRange(std::string_view number, std::size_t first, std::size_t last, char lo,
                            char hi) {
  for (std::size_t p = first; p <= last; ++p) {
    const char c = number[p - 1];
    if (c < lo || c > hi) return false;
  }
  return true;
}

constexpr bool DigitsAt(std::string_view number, std::size_t first, std::size_t last) {
  return CharsInRange(number, first, last, '0', '9');
}

// The value of the digit at `position`; the caller has checked that it is a digit.
constexpr int DigitAt(std::string_view number, std::size_t position) {
  return number[position - 1] - '0';
}

// The decimal number written by the digits at `first` to `last`; the caller has checked them.
constexpr int DecimalAt(std::string_view number, std::size_t first, std::size_t last) {
  int value = 0;
  for (std::size_t p = first; p <= last; ++p) value = value * 10 + DigitAt(number, p);
  return value;
}

// Copies `text` to `out` and returns the end of the copy. The verdict writers build every sentence
// from these copies of constant pieces, straight into the caller's memory.
inline char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

inline char* Put(char* out, char c) {
  *out = c;
  return out + 1;
}

// Writes the decimal digits of `value` (0 or more), without leading zeros.
inline char* PutDecimal(char* out, int value) {
  char digits[10];
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  return Put(out,
             std::string_view(first, static_cast<std::size_t>(digits + sizeof digits - first)));
}

// Writes "「", the number, "」": the opening of every success sentence.
inline char* PutQuotedNumber(char* out, std::string_view number) {
  return Put(Put(Put(out, "「"), number), "」");
}

// Writes the fault phrase of a wrong check character, 最後一碼檢查碼應該是(9)，, and records the
// expected character in the facts. The builders give it only when everything else passed.
inline char* PutWrongCheckFault(char* out, char expected, VerdictFacts& facts) {
  facts.expected_check = expected;
  return Put(Put(Put(out, "最後一碼檢查碼應該是("), expected), ")，");
}

// The verdict that `write` gives for a number of a supported length, as a text: the string
// wrapper of a builder that writes into a buffer.
template <typename Write>
std::string VerdictText(Write write) {
  char buffer[kMaxNumberVerdictSize];
  VerdictFacts facts;
  const char* end = write(buffer, facts);
  return std::string(static_cast<const char*>(buffer), end);
}

}  // namespace quenlor
