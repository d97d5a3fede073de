#include "engine/china15.h"

#include "engine/birth_date.h"
#include "engine/china.h"
#include "engine/china_place.h"
#include "engine/number_text.h"

namespace quenlor {
namespace {

constexpr std::string_view kClosing = "才是正確的中國舊身分證字號。";

}  // namespace

std::string UpgradeChina15(std::string_view number) {
  std::string upgraded;
  upgraded.reserve(18);
  upgraded += number.substr(0, 6);
  upgraded += "19";
  upgraded += number.substr(6, 9);
  upgraded += CalcChinaCheck(upgraded);
  return upgraded;
}

std::string VerifyChina15(std::string_view number) {
  // The tests stop at the first fault, so the verdict names at most one.
  if (!DigitsAt(number, 1, 15)) return FaultVerdict("應該全部輸入數字(0)~(9)，", kClosing);

  // The year lies in 1900 to 1999, so BirthDateText takes it as a full year.
  const std::string date = BirthDateText(1900 + DecimalAt(number, 7, 8), DecimalAt(number, 9, 10),
                                         DecimalAt(number, 11, 12));
  if (date.empty()) return FaultVerdict("第7-12碼的出生日期應該是正確的日期格式，", kClosing);

  std::string verdict = "「";
  verdict += number;
  verdict += "」是一位於";
  verdict += date;
  verdict += "出生在";
  verdict += ChinaBirthPlaceText(static_cast<std::int16_t>(DecimalAt(number, 1, 2)),
                                 static_cast<std::int16_t>(DecimalAt(number, 3, 6)));
  verdict += "的中國";
  verdict += DigitAt(number, 15) % 2 == 1 ? "「男性」" : "「女性」";
  verdict += "舊身分證字號，目前應升碼為「";
  verdict += UpgradeChina15(number);
  verdict += "」。";
  return verdict;
}

}  // namespace quenlor
