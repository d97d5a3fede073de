#include "engine/china.h"

#include "engine/birth_date.h"
#include "engine/china_place.h"
#include "engine/number_text.h"

#include <array>

namespace quenlor {
namespace {

// 2^(18 - p) mod 11 for positions p = 1 to 17.
constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};

// The check character by the weighted sum modulo 11: (12 - r) mod 11, with 10 written X.
constexpr std::string_view kCheckByRemainder = "10X98765432";

constexpr std::string_view kClosing = "才是正確的中國身分證字號。";

}  // namespace

char CalcChinaCheck(std::string_view number) {
  int sum = 0;
  for (std::size_t p = 1; p <= kWeights.size(); ++p) sum += kWeights[p - 1] * DigitAt(number, p);
  return kCheckByRemainder[sum % 11];
}

std::string VerifyChina18(std::string_view number) {
  // The tests stop at the first fault, so the verdict names at most one.
  if (!DigitsAt(number, 1, 17)) return FaultVerdict("第1-17碼應該是數字(0)~(9)，", kClosing);

  // A year below 100 is refused as read: BirthDateText would take it for a two-digit year.
  const int year = DecimalAt(number, 7, 10);
  const std::string date =
      BirthDateText(year, DecimalAt(number, 11, 12), DecimalAt(number, 13, 14));
  if (date.empty() || year < 100) {
    return FaultVerdict("第7-14碼的出生日期應該是正確的日期格式，", kClosing);
  }

  const char check = CalcChinaCheck(number);
  if (number[17] != check) return FaultVerdict(WrongCheckFault(check), kClosing);

  std::string verdict = "「";
  verdict += number;
  verdict += "」是一位於";
  verdict += date;
  verdict += "出生在";
  verdict += ChinaBirthPlaceText(static_cast<std::int16_t>(DecimalAt(number, 1, 2)),
                                 static_cast<std::int16_t>(DecimalAt(number, 3, 6)));
  verdict += "的中國";
  verdict += DigitAt(number, 17) % 2 == 1 ? "「男性」" : "「女性」";
  verdict += "身分證字號。";
  return verdict;
}

}  // namespace quenlor
