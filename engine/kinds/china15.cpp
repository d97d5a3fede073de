#include "engine/kinds/china15.h"

#include "engine/kinds/china.h"
#include "engine/number_text.h"
#include "engine/wording.h"

#include <cstring>

namespace quenlor {

void WriteUpgradedChina15(const char* number, char* out) {
  // Positions 1 to 6 and "19"; 7 to 14; 15 and the check character, summed from the 15 digits
  // rather than read back from what was just stored.
  StoreWord(out, (LoadWord(number) & 0x0000FFFFFFFFFFFFu) | std::uint64_t{'1'} << 48 |
                     std::uint64_t{'9'} << 56);
  StoreWord(out + 8, LoadWord(number + 6));
  const char last[2] = {number[14], ChinaCheckOfSum(ChinaCheckSumOfShortForm(number))};
  std::memcpy(out + 16, last, 2);
}

std::array<char, 18> UpgradedChina15(std::string_view number) {
  std::array<char, 18> upgraded{};
  if (number.size() >= 15) {
    WriteUpgradedChina15(number.data(), upgraded.data());
    return upgraded;
  }
  char* out = Put(Put(upgraded.data(), number.substr(0, 6)), "19");
  out = Put(out, number.substr(6, 9));
  *out = CalcChinaCheck({upgraded.data(), 17});
  return upgraded;
}

std::string UpgradeChina15(std::string_view number) {
  const std::array<char, 18> upgraded = UpgradedChina15(number);
  return std::string(upgraded.begin(), upgraded.end());
}

void JudgeChina15(std::string_view number, const Judging& judging, Judgement& judgement) {
  judgement.kind = NumberKind::kChina15;
  // The tests stop at the first fault, so the judgement names at most one.
  if (!DigitsAt(number, 1, 15)) {
    judgement.AddFault(FaultCode::kDigits, 1, 15);
    return;
  }

  if (!ChinaProvinceAccepted(number, judging)) {
    judgement.AddFault(FaultCode::kRegion, 1, 2);
    return;
  }
  if (judging.rules == Rules::kCurrent) PrefetchChinaRegionPlace(ChinaRegionCode(number.data()));

  // Positions 7 to 12, yymmdd, two digits at a time.
  const std::uint64_t pairs = DigitPairs(LoadWord(number.data() + 6) - kZeroDigits);
  const BirthDate date{1900 + PairAt(pairs, 0), PairAt(pairs, 1), PairAt(pairs, 2)};
  if (!DateExists(date.year, date.month, date.day)) {
    judgement.AddFault(FaultCode::kBirthDate, 7, 12);
    return;
  }

  SetChinaHolder(number, date, DigitAt(number, 15), judging, judgement);
  WriteUpgradedChina15(number.data(), judgement.upgraded.emplace().data());
}

std::string VerifyChina15(std::string_view number) {
  return VerdictText(number, JudgeChina15);
}

}  // namespace quenlor
