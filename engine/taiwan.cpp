#include "engine/taiwan.h"

#include "engine/number_text.h"
#include "engine/wording.h"
#include "tables/taiwan_area_table.h"

#include <array>

namespace quenlor {
namespace {

// Weights of the area code's tens and units digits, of position 2, then of positions 3 to 9.
constexpr std::array<int, 2> kCodeWeights = {1, 9};
constexpr int kSecondWeight = 8;
constexpr std::array<int, 7> kWeights = {7, 6, 5, 4, 3, 2, 1};

}  // namespace

char TaiwanCheckDigit(int area_code, int second, std::string_view number) {
  const int sum = kCodeWeights[0] * (area_code / 10) + kCodeWeights[1] * (area_code % 10) +
                  kSecondWeight * second + WeightedDigitSum(number, 3, kWeights);
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

char CalcTaiwanCheck(std::string_view number) {
  return TaiwanCheckDigit(FindTaiwanArea(number[0])->code, DigitAt(number, 2), number);
}

void JudgeTaiwanFaults(std::string_view number, bool test_gender, char (*check)(std::string_view),
                       Judgement& judgement) {
  if (!CharsInRange(number, 1, 1, 'A', 'Z')) judgement.AddFault(FaultCode::kLetter, 1, 1);
  if (test_gender && !CharsInRange(number, 2, 2, '1', '2')) {
    judgement.AddFault(FaultCode::kGender, 2, 2);
  }
  if (!DigitsAt(number, 3, 9)) judgement.AddFault(FaultCode::kDigits, 3, 9);
  // The check digit is judged only once everything it is computed from is well-formed.
  if (judgement.fault_count == 0) {
    const char expected = check(number);
    if (number[9] != expected) judgement.AddCheckFault(10, expected);
  }
}

void JudgeTaiwan(std::string_view number, const Judging& /*judging*/, Judgement& judgement) {
  judgement.kind = NumberKind::kTaiwan;
  JudgeTaiwanFaults(number, true, CalcTaiwanCheck, judgement);
  if (judgement.fault_count != 0) return;
  judgement.valid = true;
  judgement.gender = number[1] == '1' ? Gender::kMale : Gender::kFemale;
  judgement.area_letter = number[0];
}

std::string VerifyTaiwan(std::string_view number) {
  return VerdictText(number, JudgeTaiwan);
}

}  // namespace quenlor
