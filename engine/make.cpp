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

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace quenlor {
namespace {

// The first day of the 2021 form of resident certificates and the last of the older one.
constexpr int kFirstDayOf2021Form = 20210102;
constexpr int kLastDayOfLegacyForm = 20311231;

// A random letter "A" to "Z".
char RandomLetter() {
  return static_cast<char>('A' + RandomBelow(26));
}

// A random row of Taiwan's area table.
char RandomAreaLetter() {
  return TaiwanAreaTable[RandomBelow(static_cast<std::int32_t>(TaiwanAreaTable.size()))].letter;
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

// A random day of `range`, every day as likely.
int RandomDay(const DayRange& range) {
  const int first = DayNumber(range.first);
  return DateNumberOfDay(first + RandomBelow(DayNumber(range.last) - first + 1));
}

std::optional<DayRange> Intersect(const DayRange& a, const DayRange& b) {
  const DayRange both{std::max(a.first, b.first), std::min(a.last, b.last)};
  if (both.first > both.last) return std::nullopt;
  return both;
}

// The birth years a kind's numbers can carry against `judging`, before today's day is taken into
// account: the mainland's four-digit years from 100 (a lower year would read as a two-digit
// one), Korea's centuries of the seventh digit by today's rules, and by the classic rules the
// hundred years that a two-digit year is placed in against today.
struct YearRange {
  int first;
  int last;
};

YearRange HoldableYears(NumberKind kind, const Judging& judging) {
  if (kind == NumberKind::kChina) return {100, 9999};
  if (judging.rules == Rules::kCurrent) return {1800, 2099};
  return {1900 + judging.today.two_digit_year + 1, 2000 + judging.today.two_digit_year};
}

// The birth days a made number may carry: those asked for, or by default the years kMakeYoungest
// to kMakeOldest before today's, within what the kind can hold and never after today.
std::optional<DayRange> BirthDays(NumberKind kind, const Judging& judging,
                                  const MakeRequest& request) {
  const YearRange years = HoldableYears(kind, judging);
  const DayRange holdable{years.first * 10000 + 101,
                          std::min(years.last * 10000 + 1231, judging.today.date_number)};
  if (request.born) return Intersect(*request.born, holdable);
  const int year = judging.today.year;
  return Intersect({(year - kMakeOldest) * 10000 + 101, (year - kMakeYoungest) * 10000 + 1231},
                   holdable);
}

// The default birth years of a kind that carries four-digit years, within what it can hold; the
// draw is the same as ever where nothing is cut off.
int RandomDefaultYear(NumberKind kind, const Judging& judging) {
  const YearRange years = HoldableYears(kind, judging);
  const int last = std::min(judging.today.year - kMakeYoungest, years.last);
  const int first = std::max(judging.today.year - kMakeOldest, years.first);
  return last - RandomBelow(last - first + 1);
}

// The rows of the county table under a place code of 2, 4 or 6 digits: the table is sorted by
// code, so they follow each other.
std::span<const ChinaCounty> CountiesUnder(std::string_view place) {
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

// Whether a row of the county table is a county-level division: not the row of a province or a
// prefecture (its code ends in 00, and so do the groupings (縣) and (市) of a municipality's
// counties), nor the row that groups a city's districts, (市轄區).
bool IsCounty(const ChinaCounty& row) {
  return row.rest % 100 != 0 && !row.name.ends_with("(市轄區)");
}

// Whether a place of 2, 4 or 6 digits names a row a made number can carry: the row of six digits
// as asked, or, under a province's or prefecture's digits, at least one county.
bool HasCountyUnder(std::string_view place) {
  const std::span<const ChinaCounty> rows = CountiesUnder(place);
  return place.size() == 6 ? !rows.empty() : std::any_of(rows.begin(), rows.end(), IsCounty);
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

MakeRefusal Refuse(MakeOption option, std::string message) {
  return {option, std::move(message)};
}

// A year "1990" or a day "1990-03-07" as the first or the last day it stands for.
std::optional<int> BornEnd(std::string_view text, bool last) {
  if (text.size() == 4 && AllDigits(text)) {
    const int year =
        (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    if (year < 1) return std::nullopt;
    return year * 10000 + (last ? 1231 : 101);
  }
  return ParseIsoDate(text);
}

std::string_view KindName(NumberKind kind) {
  return NumberKindName(kind);
}

// The default generators, each drawing as it always has, so that a seed gives the numbers it
// always gave.

std::string MakeTaiwanOn(const MakeRequest& request) {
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

// The category digits of a resident certificate of the 2021 form.
char CategoryDigit(ResidentCategory category) {
  switch (category) {
    case ResidentCategory::kForeignOrStateless:
      return static_cast<char>('0' + RandomBelow(7));
    case ResidentCategory::kNationalWithoutHousehold:
      return '7';
    case ResidentCategory::kHongKongOrMacao:
      return '8';
    case ResidentCategory::kMainland:
      return '9';
  }
  return '0';
}

std::string MakeTaiwanResidentOn(const MakeRequest& request) {
  std::string number(1, request.place ? (*request.place)[0] : RandomAreaLetter());
  const ResidentForm form = request.form.value_or(ResidentForm::k2021);
  if (form == ResidentForm::k2021) {
    if (!request.gender && !request.category) {
      // Gender 8 or 9, a category 0 to 9, six serial digits.
      number += RandomDigits(80000000, 99999999, 8);
    } else {
      number += request.gender ? (request.gender == Gender::kMale ? '8' : '9')
                               : static_cast<char>('8' + RandomBelow(2));
      number += request.category ? CategoryDigit(*request.category)
                                 : static_cast<char>('0' + RandomBelow(10));
      number += RandomDigits(0, 999999, 6);
    }
  } else {
    // A or C for men, B or D for women, then seven digits.
    if (!request.gender) {
      number += static_cast<char>('A' + RandomBelow(4));
    } else {
      number +=
          static_cast<char>((request.gender == Gender::kMale ? 'A' : 'B') + 2 * RandomBelow(2));
    }
    number += RandomDigits(0, 9999999, 7);
  }
  number += CalcTaiwanResidentCheck(number);
  return number;
}

std::string MakeHongKongOn() {
  std::string number(1, RandomLetter());
  number += RandomDigits(0, 999999, 6);
  if (RandomBelow(2) == 0) number.insert(0, 1, RandomLetter());
  // The check rule is chosen by the length of the whole number, so a placeholder stands in the
  // check position while it is computed.
  const char check = CalcHongKongCheck(number + 'B');
  number += check;
  return number;
}

std::string MakeChinaOn(const Judging& judging, const MakeRequest& request) {
  int year = 0;
  MonthDay date{};
  if (request.born) {
    const int day = RandomDay(*BirthDays(NumberKind::kChina, judging, request));
    year = day / 10000;
    date = {day / 100 % 100, day % 100};
  } else {
    year = RandomDefaultYear(NumberKind::kChina, judging);
    date = RandomMonthDay(year);
  }
  const std::span<const ChinaCounty> counties =
      request.place ? CountiesUnder(*request.place)
                    : std::span<const ChinaCounty>(ChinaCountyTable);
  const auto draw = [&]() -> const ChinaCounty& {
    return counties[static_cast<std::size_t>(
        RandomBelow(static_cast<std::int32_t>(counties.size())))];
  };
  // Without a place, any row of the table, as the generator always drew; under a province's or a
  // prefecture's digits a county, drawn again until one is (CheckMake saw that one is there).
  const ChinaCounty* county = &draw();
  if (request.place && request.place->size() < 6) {
    while (!IsCounty(*county)) county = &draw();
  }
  std::string number = Padded(county->province, 2) + Padded(county->rest, 4) + Padded(year, 4) +
                       Padded(date.month, 2) + Padded(date.day, 2);
  if (!request.gender) {
    number += RandomDigits(0, 999, 3);
  } else {
    // The sequence number's last digit is odd for men and even for women.
    number += Padded(RandomBelow(500) * 2 + (request.gender == Gender::kMale ? 1 : 0), 3);
  }
  number += CalcChinaCheck(number);
  return number;
}

std::string MakeKoreaOn(const Judging& judging, const MakeRequest& request) {
  if (!request.born && !request.gender) {
    const int year = RandomBelow(100);
    // The leap rule is applied to the two-digit year itself: a multiple of 4 is a leap year as
    // 19yy and as 20yy alike (00 reads as 2000), so the verdict accepts 29 February exactly then.
    const MonthDay date = RandomMonthDay(year);
    std::string number = Padded(year, 2) + Padded(date.month, 2) + Padded(date.day, 2) +
                         RandomDigits(100000, 299999, 6);
    number += CalcKoreaCheck(number);
    return number;
  }
  std::string number;
  if (request.born) {
    const int day = RandomDay(*BirthDays(NumberKind::kKorea, judging, request));
    number = Padded(day / 10000 % 100, 2) + Padded(day / 100 % 100, 2) + Padded(day % 100, 2);
  } else {
    const int year = RandomBelow(100);
    const MonthDay date = RandomMonthDay(year);
    number = Padded(year, 2) + Padded(date.month, 2) + Padded(date.day, 2);
  }
  const Gender gender =
      request.gender ? *request.gender : (RandomBelow(2) == 0 ? Gender::kMale : Gender::kFemale);
  number += gender == Gender::kMale ? '1' : '2';
  number += RandomDigits(0, 99999, 5);
  number += CalcKoreaCheck(number);
  return number;
}

std::string MakeKoreaByCurrentRulesOn(const Judging& judging, const MakeRequest& request) {
  int year = 0;
  MonthDay date{};
  if (request.born) {
    const int day = RandomDay(*BirthDays(NumberKind::kKorea, judging, request));
    year = day / 10000;
    date = {day / 100 % 100, day % 100};
  } else {
    year = RandomDefaultYear(NumberKind::kKorea, judging);
    date = RandomMonthDay(year);
  }
  // The seventh digits of each century: a man's and a woman's, a citizen's and a foreigner's.
  constexpr std::array<std::string_view, 3> kDigits = {"90", "1256", "3478"};
  constexpr std::array<std::string_view, 3> kMen = {"9", "15", "37"};
  constexpr std::array<std::string_view, 3> kWomen = {"0", "26", "48"};
  const auto century = static_cast<std::size_t>(year / 100 - 18);
  const std::string_view digits = !request.gender                   ? kDigits[century]
                                  : request.gender == Gender::kMale ? kMen[century]
                                                                    : kWomen[century];
  std::string number = Padded(year % 100, 2) + Padded(date.month, 2) + Padded(date.day, 2);
  number += digits[static_cast<std::size_t>(RandomBelow(static_cast<std::int32_t>(digits.size())))];
  number += RandomDigits(0, 99999, 5);
  number += CalcKoreaCheck(number);
  return number;
}

}  // namespace

std::string MakeTaiwan() {
  return MakeTaiwanOn({});
}

std::string MakeHongKong() {
  return MakeHongKongOn();
}

std::string MakeChina() {
  return MakeChinaOn(Judging{TodayDate()}, {});
}

std::string MakeKorea() {
  return MakeKoreaOn(Judging{TodayDate()}, {});
}

std::string_view MakeOptionName(MakeOption option) {
  constexpr std::array<std::string_view, 8> kNames = {"kind",   "today", "rules", "form",
                                                      "gender", "born",  "place", "category"};
  return kNames[static_cast<std::size_t>(option)];
}

std::optional<MakeRefusal> SetMakeOption(MakeRequest& request, MakeOption option,
                                         std::string_view value) {
  switch (option) {
    case MakeOption::kForm:
      if (value == "2021" || value == "legacy") {
        request.form = value == "legacy" ? ResidentForm::kLegacy : ResidentForm::k2021;
        return std::nullopt;
      }
      return Refuse(option, "2021 or legacy");
    case MakeOption::kGender:
      if (value == "male" || value == "female") {
        request.gender = value == "male" ? Gender::kMale : Gender::kFemale;
        return std::nullopt;
      }
      return Refuse(option, "male or female");
    case MakeOption::kBorn: {
      const std::size_t dots = value.find("..");
      const std::string_view from = value.substr(0, dots);
      const std::string_view to = dots == std::string_view::npos ? value : value.substr(dots + 2);
      const std::optional<int> first = BornEnd(from, false);
      const std::optional<int> last = BornEnd(to, true);
      if (!first || !last) {
        // A day written as a day but not on the calendar (1990-02-30) is named as such.
        for (const std::string_view end : {from, to}) {
          const bool day_shaped = end.size() == 10 && end[4] == '-' && end[7] == '-' &&
                                  AllDigits(end.substr(0, 4)) && AllDigits(end.substr(5, 2)) &&
                                  AllDigits(end.substr(8, 2));
          if (day_shaped && !ParseIsoDate(end)) {
            return Refuse(option, "a day of the calendar, which " + std::string(end) + " is not");
          }
        }
        return Refuse(option, "a day YYYY-MM-DD or a year YYYY, or a range FROM..TO of them");
      }
      if (*first > *last) return Refuse(option, "a range whose first day is not after its last");
      request.born = DayRange{*first, *last};
      return std::nullopt;
    }
    case MakeOption::kPlace:
      if ((value.size() == 1 && value[0] >= 'A' && value[0] <= 'Z') ||
          ((value.size() == 2 || value.size() == 4 || value.size() == 6) && AllDigits(value))) {
        request.place = std::string(value);
        return std::nullopt;
      }
      return Refuse(option,
                    "an area letter A to Z (tw, tw-resident), or a mainland county's six-digit "
                    "code or a province's two or a prefecture's four digits (cn)");
    case MakeOption::kCategory:
      for (const ResidentCategory category :
           {ResidentCategory::kForeignOrStateless, ResidentCategory::kNationalWithoutHousehold,
            ResidentCategory::kHongKongOrMacao, ResidentCategory::kMainland}) {
        if (ResidentCategoryName(category) == value) {
          request.category = category;
          return std::nullopt;
        }
      }
      return Refuse(option,
                    "foreign-or-stateless, national-without-household, hong-kong-or-macao or "
                    "mainland");
    case MakeOption::kKind:
    case MakeOption::kToday:
    case MakeOption::kRules:
      break;
  }
  return Refuse(option, "not an option of a request");
}

std::optional<MakeRefusal> CheckMake(NumberKind kind, const Judging& judging,
                                     const MakeRequest& request) {
  const KindInfo& info = KindOf(kind);
  const std::string name(KindName(kind));
  if (!info.makes) {
    return Refuse(
        MakeOption::kKind,
        "numbers of kind " + name + " are not made (make cn for the mainland's 18 characters)");
  }
  if (judging.today.year < 1 || judging.today.year > 9999) {
    return Refuse(MakeOption::kToday, "a day of the years 1 to 9999");
  }
  if (info.current_rules_only && judging.rules != Rules::kCurrent) {
    return Refuse(MakeOption::kRules,
                  "numbers of kind " + name + " are made by today's rules (current)");
  }
  if (request.form && !info.has_form) {
    return Refuse(MakeOption::kForm, "for kind tw-resident only");
  }
  if (request.gender && !info.has_gender) {
    return Refuse(MakeOption::kGender, "numbers of kind " + name + " carry no gender");
  }
  if (request.born && !info.has_birth_date) {
    return Refuse(MakeOption::kBorn, "numbers of kind " + name + " carry no birth date");
  }
  if (request.category && !info.has_form) {
    return Refuse(MakeOption::kCategory, "for kind tw-resident only");
  }
  if (request.place && !info.has_place) {
    return Refuse(MakeOption::kPlace, "numbers of kind " + name + " carry no place");
  }
  if (kind == NumberKind::kTaiwanResident) {
    const ResidentForm form = request.form.value_or(ResidentForm::k2021);
    if (form == ResidentForm::k2021 && judging.today.date_number < kFirstDayOf2021Form) {
      return Refuse(MakeOption::kToday,
                    "a day from 2021-01-02 on, when the 2021 form was first issued");
    }
    if (form == ResidentForm::kLegacy && judging.today.date_number > kLastDayOfLegacyForm) {
      return Refuse(MakeOption::kToday,
                    "a day up to 2031-12-31, the last on which the legacy form is valid");
    }
    if (form == ResidentForm::kLegacy && request.category) {
      return Refuse(MakeOption::kCategory, "for the 2021 form only, the default form");
    }
  }
  if (request.place) {
    const bool letter = request.place->size() == 1;
    const bool taiwan = kind == NumberKind::kTaiwan || kind == NumberKind::kTaiwanResident;
    if (letter != taiwan) {
      return Refuse(MakeOption::kPlace, taiwan ? "an area letter A to Z"
                                               : "a county's six digits, or a province's two or a "
                                                 "prefecture's four");
    }
    if (!letter && !HasCountyUnder(*request.place)) {
      return Refuse(MakeOption::kPlace,
                    "a code of the county table; it has none under " + *request.place);
    }
  }
  // Birth dates: those asked for must all be days the kind can carry, none after today; by
  // default, the mainland's and today's Korean numbers need some of the years they are drawn from.
  // The classic Korean generator draws any two-digit year, which every day can place.
  const bool default_years = kind == NumberKind::kChina ||
                             (kind == NumberKind::kKorea && judging.rules == Rules::kCurrent);
  if (request.born || default_years) {
    const YearRange years = HoldableYears(kind, judging);
    const DayRange holdable{years.first * 10000 + 101,
                            std::min(years.last * 10000 + 1231, judging.today.date_number)};
    const std::string days = holdable.first > holdable.last
                                 ? std::string("none")
                                 : IsoDateText(holdable.first) + ".." + IsoDateText(holdable.last);
    if (request.born &&
        (request.born->first < holdable.first || request.born->last > holdable.last)) {
      return Refuse(MakeOption::kBorn, "days that numbers of kind " + name +
                                           " can carry by these rules up to today: " + days);
    }
    if (!request.born && !BirthDays(kind, judging, request)) {
      // The default holders are born kMakeYoungest to kMakeOldest years before today.
      const int first = years.first + kMakeYoungest;
      const int last = std::min(years.last + kMakeOldest, 9999);
      return Refuse(MakeOption::kToday,
                    "numbers of kind " + name + " are made on days from " +
                        IsoDateText(first * 10000 + 101) + " to " +
                        IsoDateText(last * 10000 + 1231) +
                        " by these rules: their holders are born " + std::to_string(kMakeYoungest) +
                        " to " + std::to_string(kMakeOldest) + " years before, in the years " +
                        std::to_string(years.first) + " to " + std::to_string(years.last) +
                        " that the numbers can carry");
    }
  }
  return std::nullopt;
}

std::string MakeNumber(NumberKind kind, const Judging& judging, const MakeRequest& request) {
  switch (kind) {
    case NumberKind::kTaiwan:
      return MakeTaiwanOn(request);
    case NumberKind::kTaiwanResident:
      return MakeTaiwanResidentOn(request);
    case NumberKind::kHongKong:
      return MakeHongKongOn();
    case NumberKind::kKorea:
      return judging.rules == Rules::kCurrent ? MakeKoreaByCurrentRulesOn(judging, request)
                                              : MakeKoreaOn(judging, request);
    case NumberKind::kChina:
      return MakeChinaOn(judging, request);
    case NumberKind::kChina15:
      break;
  }
  return {};
}

Made Make(NumberKind kind, const Judging& judging, const MakeRequest& request) {
  if (std::optional<MakeRefusal> refusal = CheckMake(kind, judging, request)) {
    return {{}, std::move(refusal)};
  }
  return {MakeNumber(kind, judging, request), std::nullopt};
}

}  // namespace quenlor
