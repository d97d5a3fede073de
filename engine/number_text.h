// Reading an identity-card number by position, and writing the pieces every verdict shares.
// Positions are counted from 1, as the verdicts word them ("第3-9碼").
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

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

// The high bit of each byte of `word` that is not an ASCII digit: a digit's low nibble after the
// exclusive or is below 10, and adding 0x76 to it keeps it below 0x80. A byte that carries into
// the next has its own high bit set already, so a carry can only add to a fault, never hide one.
constexpr std::uint64_t NonDigitBits(std::uint64_t word) {
  const std::uint64_t t = word ^ 0x3030303030303030u;
  return ((t + 0x7676767676767676u) | t) & 0x8080808080808080u;
}

// A word as a machine of byte order `Order` holds eight bytes of memory, turned into the word with
// the first byte lowest: nothing to do on a little-endian machine, the bytes reversed on a
// big-endian one. Its own inverse, so that it also turns a word back into memory order.
template <std::endian Order>
constexpr std::uint64_t FirstByteLowest(std::uint64_t word) {
  if constexpr (Order == std::endian::big) {
    return __builtin_bswap64(word);
  } else {
    return word;
  }
}

// Eight bytes from `p` as one word, the first byte lowest, whatever the machine's byte order: the
// judges read a number a word at a time.
inline std::uint64_t LoadWord(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return FirstByteLowest<std::endian::native>(word);
}

// Stores a word as LoadWord reads one: its lowest byte first.
inline void StoreWord(char* p, std::uint64_t word) {
  word = FirstByteLowest<std::endian::native>(word);
  std::memcpy(p, &word, sizeof word);
}

// "0" in every byte: a word of eight digits less this is their eight values.
inline constexpr std::uint64_t kZeroDigits = 0x3030303030303030u;

// True when every byte at positions `first` to `last` is an ASCII digit; eight bytes at a time,
// the last eight overlapping the ones before, and a range of fewer than eight bytes read as one
// word when the text goes on far enough.
constexpr bool DigitsAt(std::string_view number, std::size_t first, std::size_t last) {
  if (std::is_constant_evaluated()) return CharsInRange(number, first, last, '0', '9');
  const char* p = number.data() + first - 1;
  const std::size_t count = last - first + 1;
  if (count >= 8) {
    std::uint64_t faults = 0;
    for (std::size_t at = 0; at + 8 < count; at += 8) faults |= NonDigitBits(LoadWord(p + at));
    return (faults | NonDigitBits(LoadWord(p + count - 8))) == 0;
  }
  // The bytes of the word outside the range read as "0".
  if (number.size() >= 8) {
    const std::size_t start = std::min(first - 1, number.size() - 8);
    const std::uint64_t range = ((std::uint64_t{1} << (8 * count)) - 1)
                                << (8 * (first - 1 - start));
    return NonDigitBits((LoadWord(number.data() + start) & range) | (kZeroDigits & ~range)) == 0;
  }
  std::uint64_t word = kZeroDigits;
  std::memcpy(&word, p, count);
  return NonDigitBits(word) == 0;
}

// True when every byte of `word` is an ASCII digit.
constexpr bool AllDigits(std::uint64_t word) {
  return NonDigitBits(word) == 0;
}

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The two-digit numbers of a word of eight digit values, its byte 2k (counted from the lowest)
// becoming 10 × value 2k + value 2k + 1: a date or a code read two digits at a time. The odd bytes
// hold nothing of use.
constexpr std::uint64_t DigitPairs(std::uint64_t values) {
  return values * 10 + (values >> 8);
}

// The `k`th two-digit number (0 to 3) of DigitPairs.
constexpr int PairAt(std::uint64_t pairs, int k) {
  return static_cast<int>(pairs >> (16 * k) & 0xFF);
}

// The sum of the eight byte values of `values` (the lowest byte first, each at most 35), each
// times its weight (at most 255): the even and the odd bytes are spread over four lanes of 16 bits
// each, and one multiplication by the weights in reverse order sums a lane set into its top lane.
// No lane can carry into the next: four values times their weights stay below 2^16.
constexpr int WeightedSum(std::uint64_t values, const std::array<int, 8>& weights) {
  const auto lanes = [](int a, int b, int c, int d) {
    return static_cast<std::uint64_t>(a) << 48 | static_cast<std::uint64_t>(b) << 32 |
           static_cast<std::uint64_t>(c) << 16 | static_cast<std::uint64_t>(d);
  };
  constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFu;
  const std::uint64_t even = values & kLanes;
  const std::uint64_t odd = values >> 8 & kLanes;
  const std::uint64_t even_sum = even * lanes(weights[0], weights[2], weights[4], weights[6]);
  const std::uint64_t odd_sum = odd * lanes(weights[1], weights[3], weights[5], weights[7]);
  return static_cast<int>((even_sum >> 48) + (odd_sum >> 48));
}

// The weights that WeightedSum gives the eight bytes of a word read from the position of index
// `start` of a check rule's table of weights (0 for its first position): the weights of indices
// `first` to `last` - 1, and 0 for a byte before or after them. The fast forms of a check sum are
// taken from the rule's one table so.
template <std::size_t N>
constexpr std::array<int, 8> LaneWeights(const std::array<int, N>& weights, std::size_t start,
                                         std::size_t first = 0, std::size_t last = N) {
  std::array<int, 8> lanes{};
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    const std::size_t at = start + i;
    if (at >= first && at < last && at < N) lanes[i] = weights[at];
  }
  return lanes;
}

// The `Count` weights of a rule's table from index `First`, for WeightedDigitSum.
template <std::size_t First, std::size_t Count, std::size_t N>
constexpr std::array<int, Count> WeightsFrom(const std::array<int, N>& weights) {
  static_assert(First + Count <= N);
  std::array<int, Count> slice{};
  for (std::size_t i = 0; i < Count; ++i) slice[i] = weights[First + i];
  return slice;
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

// The weighted sum of the N digits at `digits`, written out term by term: with the weights known
// to the compiler each term is one or two instructions, where a loop costs several a digit.
template <std::size_t N, std::size_t... I>
constexpr int WeightedDigitSumOf(const char* digits, const std::array<int, N>& weights,
                                 std::index_sequence<I...> /*positions*/) {
  return ((weights[I] * (digits[I] - '0')) + ...);
}

// The sum of the digits at positions `first` to first + N - 1, each times its weight: the check
// sums of every kind. A position past the end of the text counts 0, so that a misused call never
// reads past it; the bytes are taken as digits without a test.
template <std::size_t N>
constexpr int WeightedDigitSum(std::string_view number, std::size_t first,
                               const std::array<int, N>& weights) {
  if (number.size() + 1 >= first + N) {
    return WeightedDigitSumOf(number.data() + first - 1, weights, std::make_index_sequence<N>());
  }
  int sum = 0;
  for (std::size_t i = 0; first + i <= number.size(); ++i) {
    sum += weights[i] * DigitAt(number, first + i);
  }
  return sum;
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

// A text of fewer than N bytes kept in N with its size in the last byte, so that a writer copies
// it with a fixed number of moves: all N bytes, then it moves on by the size. What lies past the
// end of the text in the caller's room is overwritten, which the room allows
// (kMaxNumberVerdictSize).
template <std::size_t N>
struct PaddedText {
  static_assert(N >= 2 && N <= 256);
  char bytes[N] = {};

  constexpr PaddedText() = default;
  constexpr explicit PaddedText(std::string_view text) {
    for (std::size_t i = 0; i < text.size() && i < N - 1; ++i) bytes[i] = text[i];
    bytes[N - 1] = static_cast<char>(text.size() < N ? text.size() : N - 1);
  }
  constexpr std::size_t size() const { return static_cast<unsigned char>(bytes[N - 1]); }
  constexpr std::string_view view() const { return {bytes, size()}; }
};

template <std::size_t N>
char* Put(char* out, const PaddedText<N>& text) {
  std::memcpy(out, text.bytes, N);
  return out + text.size();
}

// Copies `piece` with loads and stores of fixed size, which may overlap, and reads nothing outside
// it: cheaper than a call of memcpy for the few bytes of a piece, a name or a short field.
inline char* PutPiece(char* out, std::string_view piece) {
  const char* in = piece.data();
  const std::size_t n = piece.size();
  const auto copy = [&]<std::size_t Size>(std::size_t at) { std::memcpy(out + at, in + at, Size); };
  if (n >= 16) {
    std::size_t at = 0;
    for (; at + 16 < n; at += 16) copy.operator()<16>(at);
    copy.operator()<16>(n - 16);
  } else if (n >= 8) {
    copy.operator()<8>(0);
    copy.operator()<8>(n - 8);
  } else if (n >= 4) {
    copy.operator()<4>(0);
    copy.operator()<4>(n - 4);
  } else if (n > 0) {
    out[0] = in[0];
    out[n / 2] = in[n / 2];
    out[n - 1] = in[n - 1];
  }
  return out + n;
}

// Copies the first `size` bytes (up to N) of `text`, which has N, with the moves a copy of exactly
// that many bytes makes: a load that spans two of the stores that just wrote `text` would have to
// wait for them, one that matches a store takes its bytes from it.
template <std::size_t N>
[[gnu::always_inline]] inline char* PutStoredBytes(char* out, const char* text, std::size_t size) {
  bool copied = false;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (void)((size == I + 1 && (std::memcpy(out, text, I + 1), copied = true)) || ...);
  }
  (std::make_index_sequence<N>());
  if (!copied && size != 0) std::memcpy(out, text, size);
  return out + size;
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

// "00" to "99", for writing numbers two digits at a time.
inline constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes `value`, 0 to 99, as two digits.
inline char* PutTwoDigits(char* out, int value) {
  std::memcpy(out, &kDigitPairs[static_cast<std::size_t>(value) * 2], 2);
  return out + 2;
}

// Copies the first `size` bytes of `text`, fewer than eight, with copies of fixed size: a call
// of memcpy would cost more than these few bytes.
inline char* PutShort(char* out, const char* text, std::size_t size) {
  switch (size) {
    case 7:
      std::memcpy(out, text, 4);
      std::memcpy(out + 4, text + 4, 3);
      break;
    case 6:
      std::memcpy(out, text, 4);
      std::memcpy(out + 4, text + 4, 2);
      break;
    case 5:
      std::memcpy(out, text, 4);
      out[4] = text[4];
      break;
    case 4:
      std::memcpy(out, text, 4);
      break;
    case 3:
      std::memcpy(out, text, 2);
      out[2] = text[2];
      break;
    case 2:
      std::memcpy(out, text, 2);
      break;
    case 1:
      out[0] = text[0];
      break;
    default:
      break;
  }
  return out + size;
}

// Writes the decimal digits of `value`, 0 to 99, without a leading zero.
inline char* PutSmallDecimal(char* out, int value) {
  if (value < 10) return Put(out, static_cast<char>('0' + value));
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out + 2;
}

// Writes "「", the number of `Length` bytes, "」": the opening of every success sentence. The
// length is fixed for each writer, so that the copy is a few moves rather than a call.
template <std::size_t Length>
char* PutQuotedNumber(char* out, std::string_view number) {
  out = Put(out, "「");
  std::memcpy(out, number.data(), Length);
  return Put(out + Length, "」");
}

}  // namespace quenlor
