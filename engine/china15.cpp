#include "engine/china15.h"

#include "engine/china.h"
#include "engine/number_text.h"

namespace quenlor {
namespace {

constexpr std::string_view kClosing = "才是正確的中國舊身分證字號。";

}  // namespace

std::array<char, 18> UpgradedChina15(std::string_view number) {
  std::array<char, 18> upgraded{};
  char* out = Put(Put(upgraded.data(), number.substr(0, 6)), "19");
  out = Put(out, number.substr(6, 9));
  *out = CalcChinaCheck({upgraded.data(), 17});
  return upgraded;
}

std::string UpgradeChina15(std::string_view number) {
  const std::array<char, 18> upgraded = UpgradedChina15(number);
  return std::string(upgraded.begin(), upgraded.end());
}

char* WriteChina15(std::string_view number, const Judging& judging, char* out,
                   VerdictFacts& facts) {
  facts.kind = NumberKind::kChina15;
  // The tests stop at the first fault, so the verdict names at most one.
  if (!DigitsAt(number, 1, 15)) return Put(Put(out, "應該全部輸入數字(0)~(9)，"), kClosing);

  const BirthDate date{1900 + DecimalAt(number, 7, 8), DecimalAt(number, 9, 10),
                       DecimalAt(number, 11, 12)};
  if (!DateExists(date.year, date.month, date.day)) {
    return Put(Put(out, "第7-12碼的出生日期應該是正確的日期格式，"), kClosing);
  }

  facts.valid = true;
  facts.upgraded = UpgradedChina15(number);
  const std::string_view upgraded(facts.upgraded->data(), facts.upgraded->size());
  out = PutQuotedNumber<15>(out, number);
  out = PutChinaHolder(number, date, DigitAt(number, 15), judging, out, facts);
  return Put(Put(Put(out, "舊身分證字號，目前應升碼為「"), upgraded), "」。");
}

std::string VerifyChina15(std::string_view number) {
  return VerdictText([&](char* out, VerdictFacts& facts) {
    return WriteChina15(number, Judging{TodayDate()}, out, facts);
  });
}

}  // namespace quenlor
