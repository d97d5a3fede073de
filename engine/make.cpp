#include "engine/make.h"

#include "engine/birth_date.h"
#include "engine/china.h"
#include "engine/hong_kong.h"
#include "engine/korea.h"
#include "engine/random.h"
#include "engine/taiwan.h"
#include "engine/taiwan_resident.h"
#include "tables/china_tables.h"
#include "tables/taiwan_area_table.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace quenlor {
namespace {

// A random letter "A" to "Z".
char RandomLetter() {
  return static_cast<char>('A' + RandomBelow(26));
}

// Month and day of a random date in `year`, drawn in that order; February has 29 days when
// IsLeapYear holds for `year` as given.
struct MonthDay {
  int month;
  int day;
};

MonthDay RandomMonthDay(int year) {
  std::array<std::int16_t, 12> lengths = MonthLengths;
  const int month = RandomBelow(12) + 1;
  if (month == 2 && IsLeapYear(year)) lengths[1] = 29;
  const int day = RandomBelow(lengths[month - 1]) + 1;
  return {month, day};
}

// `value` padded with zeros to `width` digits; draws nothing.
std::string Padded(int value, int width) {
  return RandomDigits(value, value, width);
}

}  // namespace

std::string MakeTaiwan() {
  std::string number(
      1, TaiwanAreaTable[RandomBelow(static_cast<std::int32_t>(TaiwanAreaTable.size()))].letter);
  number += RandomDigits(10000000, 29999999, 8);
  number += CalcTaiwanCheck(number);
  return number;
}

std::string MakeHongKong() {
  std::string number(1, RandomLetter());
  number += RandomDigits(0, 999999, 6);
  if (RandomBelow(2) == 0) number.insert(0, 1, RandomLetter());
  // The check rule is chosen by the length of the whole number, so a placeholder stands in the
  // check position while it is computed.
  const char check = CalcHongKongCheck(number + 'B');
  number += check;
  return number;
}

std::string MakeChina() {
  const int year = TodayDate().year - kMakeChinaYoungest -
                   RandomBelow(kMakeChinaOldest - kMakeChinaYoungest + 1);
  const MonthDay date = RandomMonthDay(year);
  const ChinaCounty& county =
      ChinaCountyTable[RandomBelow(static_cast<std::int32_t>(ChinaCountyTable.size()))];
  std::string number = Padded(county.province, 2) + Padded(county.rest, 4) + Padded(year, 4) +
                       Padded(date.month, 2) + Padded(date.day, 2) + RandomDigits(0, 999, 3);
  number += CalcChinaCheck(number);
  return number;
}

std::string MakeTaiwanResident(ResidentForm form) {
  std::string number(
      1, TaiwanAreaTable[RandomBelow(static_cast<std::int32_t>(TaiwanAreaTable.size()))].letter);
  if (form == ResidentForm::k2021) {
    // Gender 8 or 9, a category 0 to 9, six serial digits.
    number += RandomDigits(80000000, 99999999, 8);
  } else {
    // A or C for men, B or D for women, then seven digits.
    number += static_cast<char>('A' + RandomBelow(4));
    number += RandomDigits(0, 9999999, 7);
  }
  number += CalcTaiwanResidentCheck(number);
  return number;
}

std::string MakeKoreaByCurrentRules() {
  const int year = TodayDate().year - 6 - RandomBelow(80);
  const MonthDay date = RandomMonthDay(year);
  // The seventh digits of each century: a man's and a woman's, a citizen's and a foreigner's.
  constexpr std::string_view k1800s = "90";
  constexpr std::string_view k1900s = "1256";
  constexpr std::string_view k2000s = "3478";
  const std::string_view digits = year < 1900 ? k1800s : year < 2000 ? k1900s : k2000s;
  std::string number = Padded(year % 100, 2) + Padded(date.month, 2) + Padded(date.day, 2);
  number += digits[static_cast<std::size_t>(RandomBelow(static_cast<std::int32_t>(digits.size())))];
  number += RandomDigits(0, 99999, 5);
  number += CalcKoreaCheck(number);
  return number;
}

std::string MakeKorea() {
  const int year = RandomBelow(100);
  // The leap rule is applied to the two-digit year itself: a multiple of 4 is a leap year as
  // 19yy and as 20yy alike (00 reads as 2000), so the verdict accepts 29 February exactly then.
  const MonthDay date = RandomMonthDay(year);
  std::string number = Padded(year, 2) + Padded(date.month, 2) + Padded(date.day, 2) +
                       RandomDigits(100000, 299999, 6);
  number += CalcKoreaCheck(number);
  return number;
}

}  // namespace quenlor
