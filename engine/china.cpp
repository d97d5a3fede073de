#include "engine/china.h"

#include "engine/birth_date.h"
#include "engine/number_text.h"
#include "engine/wording.h"

#include <array>

namespace quenlor {
namespace {

// 2^(18 - p) mod 11 for positions p = 1 to 17.
constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};

// The check character by the weighted sum modulo 11: (12 - r) mod 11, with 10 written X.
constexpr std::string_view kCheckByRemainder = "10X98765432";

}  // namespace

char ChinaCheckOfSum(int sum) {
  return kCheckByRemainder[static_cast<std::size_t>(sum % 11)];
}

char CalcChinaCheck(std::string_view number) {
  return ChinaCheckOfSum(number.size() >= 17 ? ChinaCheckSum(number.data())
                                             : WeightedDigitSum(number, 1, kWeights));
}

void JudgeChina18(std::string_view number, const Judging& judging, Judgement& judgement) {
  judgement.kind = NumberKind::kChina;
  // The tests stop at the first fault, so the judgement names at most one.
  if (!DigitsAt(number, 1, 17)) {
    judgement.AddFault(FaultCode::kDigits, 1, 17);
    return;
  }

  // Positions 7 to 14, yyyymmdd, two digits at a time. A year below 100 is refused as read: it
  // would pass for a two-digit year.
  const std::uint64_t pairs = DigitPairs(LoadWord(number.data() + 6) - kZeroDigits);
  const BirthDate date{PairAt(pairs, 0) * 100 + PairAt(pairs, 1), PairAt(pairs, 2),
                       PairAt(pairs, 3)};
  if (judging.rules == Rules::kCurrent) PrefetchChinaRegionPlace(ChinaRegionCode(number.data()));
  // A residence permit's code has no province of the lists: 83 is Taiwan's residents'.
  if (!ChinaProvinceAccepted(number, judging) &&
      !IsResidencePermitRegion(ChinaRegionCode(number.data()))) {
    judgement.AddFault(FaultCode::kRegion, 1, 2);
    return;
  }

  if (date.year < 100 || !DateExists(date.year, date.month, date.day)) {
    judgement.AddFault(FaultCode::kBirthDate, 7, 14);
    return;
  }

  if (const char check = CalcChinaCheck(number); number[17] != check) {
    judgement.AddCheckFault(18, check);
    return;
  }

  SetChinaHolder(number, date, DigitAt(number, 17), judging, judgement);
  judgement.permit =
      judging.rules == Rules::kCurrent && IsResidencePermitRegion(judgement.region_code);
  if (judgement.permit) judgement.region_place = 0;
}

std::string VerifyChina18(std::string_view number) {
  return VerdictText(number, JudgeChina18);
}

}  // namespace quenlor
