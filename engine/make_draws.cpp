#include "engine/make_draws.h"

#include "engine/birth_date.h"
#include "engine/random.h"
#include "tables/taiwan_area_table.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quenlor {
namespace {

// Days since 1 January of the year 0 of the proleptic Gregorian calendar, and back.
int DayNumber(int date_number) {
  int y = date_number / 10000;
  const int m = date_number / 100 % 100;
  const int d = date_number % 100;
  if (m <= 2) --y;
  const int era = y / 400;
  const int year_of_era = y - era * 400;
  const int day_of_year = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era;
}

int DateNumberOfDay(int day_number) {
  const int era = day_number / 146097;
  const int day_of_era = day_number - era * 146097;
  const int year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int mp = (5 * day_of_year + 2) / 153;
  const int d = day_of_year - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  const int y = year_of_era + era * 400 + (m <= 2 ? 1 : 0);
  return y * 10000 + m * 100 + d;
}

std::optional<DayRange> Intersect(const DayRange& a, const DayRange& b) {
  const DayRange both{std::max(a.first, b.first), std::min(a.last, b.last)};
  if (both.first > both.last) return std::nullopt;
  return both;
}

}  // namespace

char RandomLetter() {
  return static_cast<char>('A' + RandomBelow(26));
}

char RandomAreaLetter() {
  return TaiwanAreaTable[RandomBelow(static_cast<std::int32_t>(TaiwanAreaTable.size()))].letter;
}

MonthDay RandomMonthDay(int year) {
  std::array<std::int16_t, 12> lengths = MonthLengths;
  const int month = RandomBelow(12) + 1;
  if (month == 2 && IsLeapYear(year)) lengths[1] = 29;
  const int day = RandomBelow(lengths[month - 1]) + 1;
  return {month, day};
}

std::string Padded(int value, int width) {
  return RandomDigits(value, value, width);
}

int RandomDay(const DayRange& range) {
  const int first = DayNumber(range.first);
  return DateNumberOfDay(first + RandomBelow(DayNumber(range.last) - first + 1));
}

DayRange HoldableDays(const YearRange& years, const Judging& judging) {
  return {years.first * 10000 + 101,
          std::min(years.last * 10000 + 1231, judging.today.date_number)};
}

std::optional<DayRange> BirthDays(const YearRange& years, const Judging& judging,
                                  const MakeRequest& request) {
  const DayRange holdable = HoldableDays(years, judging);
  if (request.born) return Intersect(*request.born, holdable);
  const int year = judging.today.year;
  return Intersect({(year - kMakeOldest) * 10000 + 101, (year - kMakeYoungest) * 10000 + 1231},
                   holdable);
}

int RandomDefaultYear(const YearRange& years, const Judging& judging) {
  const int last = std::min(judging.today.year - kMakeYoungest, years.last);
  const int first = std::max(judging.today.year - kMakeOldest, years.first);
  return last - RandomBelow(last - first + 1);
}

DrawnDay RandomBirthDay(const YearRange& years, const Judging& judging,
                        const MakeRequest& request) {
  if (request.born) {
    const int day = RandomDay(*BirthDays(years, judging, request));
    return {day / 10000, {day / 100 % 100, day % 100}};
  }
  const int year = RandomDefaultYear(years, judging);
  return {year, RandomMonthDay(year)};
}

std::span<const ChinaCounty> CountiesUnder(std::string_view place) {
  // The table is sorted by code, so the rows under a prefix follow each other.
  int prefix = 0;
  for (const char c : place) prefix = prefix * 10 + (c - '0');
  int scale = 1;
  for (std::size_t i = place.size(); i < 6; ++i) scale *= 10;
  const auto code = [](const ChinaCounty& row) { return row.province * 10000 + row.rest; };
  const auto first =
      std::lower_bound(ChinaCountyTable.begin(), ChinaCountyTable.end(), prefix * scale,
                       [&](const ChinaCounty& row, int value) { return code(row) < value; });
  const auto last =
      std::lower_bound(first, ChinaCountyTable.end(), (prefix + 1) * scale,
                       [&](const ChinaCounty& row, int value) { return code(row) < value; });
  return {first, last};
}

std::optional<MakeRefusal> RefuseUnlessAreaLetter(const Judging& /*judging*/,
                                                  const MakeRequest& request) {
  if (request.place && request.place->size() != 1) {
    return MakeRefusal{MakeOption::kPlace, "an area letter A to Z"};
  }
  return std::nullopt;
}

}  // namespace quenlor
