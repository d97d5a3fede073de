// Reading an identity-card number by position, and the pieces every verdict shares.
// Positions are counted from 1, as the verdicts word them ("第3-9碼").
#pragma once

#include <initializer_list>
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

// The pieces joined into one text, allocated once: verdicts are built by the million in batch
// runs, and growing a string piece by piece reallocates it several times.
std::string Join(std::initializer_list<std::string_view> pieces);

// The fault phrase of a wrong check character: 最後一碼檢查碼應該是(9)，
std::string WrongCheckFault(char expected);

// The verdict of a number that failed: its fault phrases followed by the kind's closing phrase.
std::string FaultVerdict(std::string_view faults, std::string_view closing);

}  // namespace quenlor
