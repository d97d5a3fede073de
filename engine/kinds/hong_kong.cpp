#include "engine/kinds/hong_kong.h"

#include "engine/make_draws.h"
#include "engine/number_text.h"
#include "engine/random.h"
#include "engine/wording.h"

#include <array>
#include <utility>

namespace quenlor {
namespace {

// Weights of the two letter places (the first one empty in the one-letter form), then of the six
// digits.
constexpr std::array<int, 8> kWeights = {9, 8, 7, 6, 5, 4, 3, 2};
// The same for the word of the seven values after the first letter place and the byte after
// them, which counts nothing.
constexpr std::array<int, 8> kWordWeights = LaneWeights(kWeights, 1);

// What the empty first letter place of a one-letter number is worth.
constexpr int kNoLetter = 58;

// The value of the letter or digit at `position`: A is 10, ... Z is 35; 0 to 9 their face value.
// A position beyond the end of the text counts as 0, so that a misused call never reads past it.
constexpr int CharValue(char c) {
  // Letters lie 7 past the digits' end ("9" is 57, "A" 65), computed without a branch.
  return c - '0' - 7 * static_cast<int>(c >= 'A');
}

int ValueAt(std::string_view number, std::size_t position) {
  if (position > number.size()) return 0;
  return CharValue(number[position - 1]);
}

}  // namespace

char CalcHongKongCheck(std::string_view number) {
  // The one-letter form has an empty first letter place; the other seven values follow it.
  const bool one_letter = number.size() == 8;
  const std::size_t first = one_letter ? 1 : 2;
  int sum = kWeights[0] * (one_letter ? kNoLetter : ValueAt(number, 1));
  if (number.size() >= 8) {
    // Every place is there: the seven values and the byte after them read as one word, each byte
    // less "0" and 7 more for a letter, which lies 7 past the digits' end; the byte after them
    // counts nothing, and whatever it is it carries or borrows only out of the top of the word.
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    const std::uint64_t word = LoadWord(number.data() + first - 1);
    const std::uint64_t letters = (word + kOnes * (0x80 - 'A')) >> 7 & kOnes;
    const std::uint64_t values = (word - kZeroDigits - 7 * letters) & 0x00FFFFFFFFFFFFFFu;
    sum += WeightedSum(values, kWordWeights);
  } else {
    for (std::size_t i = 1; i < kWeights.size(); ++i) {
      sum += kWeights[i] * ValueAt(number, first + i - 1);
    }
  }
  // Kept in 0 to 10 even for bytes below "0", which a caller should not pass.
  const int r = (sum % 11 + 11) % 11;
  if (r == 0) return '0';
  if (r == 1) return 'A';
  return static_cast<char>('0' + 11 - r);
}

void JudgeHongKong(std::string_view number, const Judging& /*judging*/, Judgement& judgement) {
  judgement.kind = NumberKind::kHongKong;
  if (number.size() == 8) {
    if (!CharsInRange(number, 1, 1, 'A', 'Z')) judgement.AddFault(FaultCode::kLetter, 1, 1);
    if (!DigitsAt(number, 2, 7)) judgement.AddFault(FaultCode::kDigits, 2, 7);
  } else {
    if (!CharsInRange(number, 1, 2, 'A', 'Z')) judgement.AddFault(FaultCode::kLetter, 1, 2);
    if (!DigitsAt(number, 3, 8)) judgement.AddFault(FaultCode::kDigits, 3, 8);
  }
  // The check character is judged only once everything it is computed from is well-formed.
  if (judgement.fault_count == 0) {
    const char check = CalcHongKongCheck(number);
    if (number.back() != check) {
      judgement.AddCheckFault(static_cast<std::uint8_t>(number.size()), check);
    }
  }
  judgement.valid = judgement.fault_count == 0;
}

// Both forms are told apart by their length, so one judge serves both.
std::string VerifyHongKong(std::string_view number) {
  return VerdictText(number, JudgeHongKong);
}

std::string MakeHongKongNumber(const Judging& /*judging*/, const MakeRequest& /*request*/) {
  std::string number(1, RandomLetter());
  number += RandomDigits(0, 999999, 6);
  if (RandomBelow(2) == 0) number.insert(0, 1, RandomLetter());
  // The check rule is chosen by the length of the whole number, so a placeholder stands in the
  // check position while it is computed.
  const char check = CalcHongKongCheck(number + 'B');
  number += check;
  return number;
}

}  // namespace quenlor
