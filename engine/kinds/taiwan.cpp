#include "engine/kinds/taiwan.h"

#include "engine/number_text.h"
#include "engine/random.h"
#include "engine/wording.h"
#include "tables/taiwan_area_table.h"

#include <array>
#include <cstdint>

namespace quenlor {

char CalcTaiwanCheck(std::string_view number) {
  return TaiwanCheckDigit(FindTaiwanArea(number[0])->code, DigitAt(number, 2), number);
}

namespace {

// Each area letter's share of the check sum.
constexpr std::array<int, 26> kAreaSums = [] {
  std::array<int, 26> sums{};
  for (std::size_t i = 0; i < sums.size(); ++i) sums[i] = TaiwanAreaSum(TaiwanAreaTable[i].code);
  return sums;
}();

}  // namespace

void JudgeTaiwan(std::string_view number, const Judging& /*judging*/, Judgement& judgement) {
  judgement.kind = NumberKind::kTaiwan;
  // The common case first: a letter, a gender digit and seven serial digits, of which only the
  // check digit is left to judge; the serial digits and the tenth byte read as one word.
  const char* p = number.data();
  const auto letter = static_cast<unsigned char>(p[0] - 'A');
  const auto second = static_cast<unsigned char>(p[1] - '0');
  const std::uint64_t tenth = 0xFF00000000000000u;
  const std::uint64_t serial = number.size() == 10 ? LoadWord(p + 2) : 0;
  if (number.size() == 10 && letter < 26 && (second == 1 || second == 2) &&
      AllDigits((serial & ~tenth) | (kZeroDigits & tenth))) {
    const int sum = kAreaSums[letter] + kTaiwanWeights[2] * second +
                    WeightedSum((serial - kZeroDigits) & ~tenth, kTaiwanSerialWordWeights);
    const auto expected = static_cast<char>('0' + (1000 - sum) % 10);
    if (p[9] != expected) {
      judgement.AddCheckFault(10, expected);
      return;
    }
  } else {
    JudgeTaiwanFaults(number, true, CalcTaiwanCheck, judgement);
    if (judgement.fault_count != 0) return;
  }
  judgement.valid = true;
  judgement.gender = p[1] == '1' ? Gender::kMale : Gender::kFemale;
  judgement.area_letter = p[0];
}

std::string VerifyTaiwan(std::string_view number) {
  return VerdictText(number, JudgeTaiwan);
}

// Draws as it always has, so that a seed gives the numbers it always gave.
std::string MakeTaiwanNumber(const Judging& /*judging*/, const MakeRequest& request) {
  std::string number(1, request.place ? (*request.place)[0] : RandomAreaLetter());
  if (!request.gender) {
    number += RandomDigits(10000000, 29999999, 8);
  } else {
    number += request.gender == Gender::kMale ? '1' : '2';
    number += RandomDigits(0, 9999999, 7);
  }
  number += CalcTaiwanCheck(number);
  return number;
}

}  // namespace quenlor
