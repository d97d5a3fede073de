#include "engine/make.h"

#include "engine/birth_date.h"
#include "engine/kinds/china.h"
#include "engine/kinds/hong_kong.h"
#include "engine/kinds/korea.h"
#include "engine/kinds/taiwan.h"
#include "engine/random.h"
#include "engine/verdict.h"
#include "scripted_draws.h"
#include "tables/china_tables.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quenlor {
namespace {

using testing::MakeKoreaByCurrentRules;
using testing::MakeTaiwanResident;
using testing::ScopedToday;
using testing::ScriptedDraws;

using Maker = std::string (*)();
using Verifier = std::string (*)(std::string_view);

// The raw draw that picks the county row of `province` and `rest`, whatever the table's size.
std::uint32_t CountyRowDraw(int province, int rest) {
  for (std::size_t i = 0; i < ChinaCountyTable.size(); ++i) {
    if (ChinaCountyTable[i].province == province && ChinaCountyTable[i].rest == rest) {
      return static_cast<std::uint32_t>(i);
    }
  }
  ADD_FAILURE() << "no county row " << province << " " << rest;
  return 0;
}

int Field(const std::string& number, std::size_t first, std::size_t last) {
  return std::stoi(number.substr(first - 1, last - first + 1));
}

TEST(MakeNumbers, ScriptedDrawsGiveExactNumbersAndVerdicts) {
  struct MakeCase {
    Maker make;
    std::vector<std::uint32_t> draws;  // in the order they are drawn; all taken, no more
    const char* number;
    Verifier verify;
    const char* verdict;
  };
  const auto rows = static_cast<std::uint32_t>(ChinaCountyTable.size());
  const MakeCase cases[] = {
      // Taiwan: row, then eight digits from 10000000 up
      {MakeTaiwan,
       {26 * 1000 + 10, 20000000 * 3 + 10480517},
       "K204805174",
       VerifyTaiwan,
       "「K204805174」是出生地在「苗栗縣」的「女性」台灣身分證字號。"},
      {MakeTaiwan,
       {25, 19999999},
       "Z299999992",
       VerifyTaiwan,
       "「Z299999992」是出生地在「連江縣」的「女性」台灣身分證字號。"},
      // Hong Kong: letter, digits, whether a front letter comes, and that letter
      {MakeHongKong, {2, 668668, 1}, "C6686689", VerifyHongKong, "「C6686689」是香港身分證字號。"},
      {MakeHongKong,
       {2, 668668, 0, 23},
       "XC6686683",
       VerifyHongKong,
       "「XC6686683」是香港身分證字號。"},
      {MakeHongKong,
       {0, 2, 2 * 7 + 1},
       "A000002A",
       VerifyHongKong,
       "「A000002A」是香港身分證字號。"},
      {MakeHongKong,
       {1, 1000000 * 9 + 5, 2 * 7, 26 * 3},
       "AB000005A",
       VerifyHongKong,
       "「AB000005A」是香港身分證字號。"},
      // Mainland, in 2025: years back from 2019, month, day, county row, sequence
      {MakeChina,
       {39, 1, 28, CountyRowDraw(11, 101), 124},
       "110101198002291248",
       VerifyChina18,
       "「110101198002291248」是一位於「西元 1980 年 2 月 29 日」出生在「北京市東城區」的中國「女"
       "性」身分證字號。"},
      {MakeChina,
       {79, 12 * 5 + 1, 28, CountyRowDraw(46, 1) + rows, 0},
       "460001194002290006",
       VerifyChina18,
       "「460001194002290006」是一位於「西元 1940 年 2 月 29 日」出生在「海南省通什市」的中國「女"
       "性」身分證字號。"},
      // 2019 is no leap year: 28 days, so the draw 28 gives the 1st
      {MakeChina,
       {80 * 2, 1, 28, CountyRowDraw(46, 1), 999},
       "460001201902019994",
       VerifyChina18,
       "「460001201902019994」是一位於「西元 2019 年 2 月 1 日」出生在「海南省通什市」的中國「男"
       "性」身分證字號。"},
      // Korea: two-digit year, month, day, six digits from 100000 up
      {MakeKorea,
       {96, 1, 28, 112345},
       "9602292123459",
       VerifyKorea,
       "「9602292123459」是一位於「西元 1996 年 2 月 29 日」出生的韓國「女性」身分證字號。"},
      {MakeKorea,
       {100, 1, 28, 0},
       "0002291000006",
       VerifyKorea,
       "「0002291000006」是一位於「西元 2000 年 2 月 29 日」出生的韓國「男性」身分證字號。"},
      {MakeKorea,
       {97, 1, 28, 0},
       "9702011000002",
       VerifyKorea,
       "「9702011000002」是一位於「西元 1997 年 2 月 1 日」出生的韓國「男性」身分證字號。"},
      // This year, later than today: still a success, with its remark
      {MakeKorea,
       {25, 11, 30, 0},
       "2512311000001",
       VerifyKorea,
       "「2512311000001」是一位於「西元 2025 年 12 月 31 日」(尚未出生)出生的韓國「男性」身分證字"
       "號。"},
  };
  const ScopedToday today(20250615);
  for (const MakeCase& c : cases) {
    SCOPED_TRACE(c.number);
    std::string number;
    {
      ScriptedDraws draws(c.draws);
      number = c.make();
      EXPECT_EQ(draws.left(), 0u);
    }
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(c.verify(number), c.verdict);
  }
}

// What must hold of a generated number beyond its verdict; empty when all is well.
using Extra = std::string (*)(const std::string& number, const Today& today);

std::string NoExtra(const std::string&, const Today&) {
  return {};
}

// Mainland holders are born 6 to 85 years before this year, so never later than today and never
// old enough for the record-age remark; and their region code is one of the county table's.
std::string ChinaYearAndRegion(const std::string& number, const Today& today) {
  const int year = Field(number, 7, 10);
  if (year < today.year - 85 || year > today.year - 6) return "year out of range";
  const ChinaCounty code{static_cast<std::int16_t>(Field(number, 1, 2)),
                         static_cast<std::int16_t>(Field(number, 3, 6)),
                         {},
                         {},
                         {}};
  const auto by_code = [](const ChinaCounty& a, const ChinaCounty& b) {
    return a.province != b.province ? a.province < b.province : a.rest < b.rest;
  };
  if (!std::binary_search(ChinaCountyTable.begin(), ChinaCountyTable.end(), code, by_code)) {
    return "region code not in the county table";
  }
  return {};
}

// Makes 100,000 numbers from a fixed seed on each of `days` and expects every one to have one of
// `lengths`, to get a success sentence from `verify` and to satisfy `extra`. Reports the number
// of failures and the first few of them.
void ExpectEveryNumberPasses(Maker make, std::initializer_list<std::size_t> lengths,
                             Verifier verify, Extra extra, std::initializer_list<int> days) {
  for (const int day : days) {
    SCOPED_TRACE(day);
    const ScopedToday today(day);
    SeedRandom(static_cast<std::uint32_t>(day));
    int failures = 0;
    std::string examples;
    for (int i = 0; i < 100000; ++i) {
      const std::string number = make();
      std::string fault;
      if (std::find(lengths.begin(), lengths.end(), number.size()) == lengths.end()) {
        fault = "wrong length";
      } else if (const std::string verdict = verify(number); verdict.rfind("「", 0) != 0) {
        fault = "verdict " + verdict;
      } else {
        fault = extra(number, TodayDate());
      }
      if (!fault.empty() && ++failures <= 5)
        examples.append("\n").append(number).append(": ").append(fault);
    }
    EXPECT_EQ(failures, 0) << examples;
  }
}

// Taiwan and Hong Kong numbers carry no date: one day will do. For the others, an ordinary day
// and the two ends of the year, where the Korea century window and the not-yet-born remark turn.
constexpr int kOrdinaryDay = 20250615;

TEST(MakeTaiwan, EveryNumberPassesItsVerdict) {
  ExpectEveryNumberPasses(MakeTaiwan, {10}, VerifyTaiwan, NoExtra, {kOrdinaryDay});
}

TEST(MakeHongKong, EveryNumberPassesItsVerdict) {
  ExpectEveryNumberPasses(MakeHongKong, {8, 9}, VerifyHongKong, NoExtra, {kOrdinaryDay});
}

TEST(MakeChina, EveryNumberPassesItsVerdict) {
  ExpectEveryNumberPasses(MakeChina, {18}, VerifyChina18, ChinaYearAndRegion,
                          {kOrdinaryDay, 20250101, 20251231});
}

TEST(MakeKorea, EveryNumberPassesItsVerdict) {
  ExpectEveryNumberPasses(MakeKorea, {13}, VerifyKorea, NoExtra,
                          {kOrdinaryDay, 20250101, 20251231});
}

// The verdict by today's rules, against TodayDate().
std::string VerifyByCurrentRules(std::string_view number) {
  return VerdictForInput(number, Judging{TodayDate(), Rules::kCurrent}).value_or("");
}

// Korean numbers made by today's rules end in their check digit, and their holders are born 6 to
// 85 years before this year.
std::string KoreaCheckDigitAndYear(const std::string& number, const Today& today) {
  char buffer[kMaxNumberVerdictSize];
  const Judgement facts = WriteVerdict(number, Judging{today, Rules::kCurrent}, buffer).judgement;
  if (facts.check_digit != CheckDigit::kValid) return "no check digit";
  const int year = facts.birth_date->year;
  if (year < today.year - 85 || year > today.year - 6) return "year out of range";
  return {};
}

TEST(MakeTaiwanResident, EveryNumberOfEitherFormPassesItsVerdict) {
  ExpectEveryNumberPasses([] { return MakeTaiwanResident(ResidentForm::k2021); }, {10},
                          VerifyByCurrentRules, NoExtra, {kOrdinaryDay});
  ExpectEveryNumberPasses([] { return MakeTaiwanResident(ResidentForm::kLegacy); }, {10},
                          VerifyByCurrentRules, NoExtra, {kOrdinaryDay});
}

TEST(MakeKoreaByCurrentRules, EveryNumberPassesItsVerdict) {
  // Also where the 1800s and the 2000s come within reach.
  ExpectEveryNumberPasses(MakeKoreaByCurrentRules, {13}, VerifyByCurrentRules,
                          KoreaCheckDigitAndYear, {kOrdinaryDay, 20250101, 20251231, 19500101});
}

TEST(MakeTaiwanResident, SecondCharactersOfEachForm) {
  SeedRandom(5);
  std::map<char, int> seconds;
  std::map<char, int> categories;
  for (int i = 0; i < 20000; ++i) {
    const std::string made = MakeTaiwanResident(ResidentForm::k2021);
    ++seconds[made[1]];
    ++categories[made[2]];
    ++seconds[MakeTaiwanResident(ResidentForm::kLegacy)[1]];
  }
  for (const char c : std::string_view("89ABCD")) {
    SCOPED_TRACE(c);
    EXPECT_GT(seconds[c], 4000);
  }
  EXPECT_EQ(seconds.size(), 6u);
  EXPECT_EQ(categories.size(), 10u);
}

TEST(MakeKoreaByCurrentRules, SeventhDigitsOfTheCenturyOfBirth) {
  const ScopedToday today(20261222);
  SeedRandom(6);
  std::map<char, int> seventh;
  for (int i = 0; i < 20000; ++i) ++seventh[MakeKoreaByCurrentRules()[6]];
  // Born 1941 to 2020: the 1900s' digits and the 2000s', citizens and foreigners alike.
  for (const char c : std::string_view("12345678")) {
    SCOPED_TRACE(c);
    EXPECT_GT(seventh[c], 500);
  }
  EXPECT_EQ(seventh.size(), 8u);
}

constexpr int kCount = 100000;

// Generous bounds: a count within a quarter of its expectation, or within five standard
// deviations where that is wider (for rare events such as 29 February).
void ExpectAbout(int count, double expected, const std::string& what) {
  const double tolerance = std::max(expected * 0.25, 5 * std::sqrt(expected));
  EXPECT_NEAR(count, expected, tolerance) << what;
}

// Within two percent of half of kCount; the standard deviation is about a sixth of a percent.
void ExpectHalf(int count, const char* what) {
  EXPECT_NEAR(count, kCount / 2.0, kCount / 50.0) << what;
}

TEST(MakeTaiwan, LettersAndGendersEvenlySpread) {
  SeedRandom(1);
  std::map<char, int> letters;
  int male = 0;
  for (int i = 0; i < kCount; ++i) {
    const std::string number = MakeTaiwan();
    ++letters[number[0]];
    male += number[1] == '1';
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    ExpectAbout(letters[letter], kCount / 26.0, std::string(1, letter));
  }
  ExpectHalf(male, "male");
}

TEST(MakeHongKong, OneAndTwoLettersAboutEquallyOften) {
  SeedRandom(2);
  std::map<char, int> front;
  std::map<char, int> main;
  int one_letter = 0;
  for (int i = 0; i < kCount; ++i) {
    const std::string number = MakeHongKong();
    if (number.size() == 8) {
      ++one_letter;
      ++main[number[0]];
    } else {
      ++front[number[0]];
      ++main[number[1]];
    }
  }
  ExpectHalf(one_letter, "one letter");
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    ExpectAbout(main[letter], kCount / 26.0, std::string("letter ") + letter);
    ExpectAbout(front[letter], kCount / 52.0, std::string("front letter ") + letter);
  }
}

// What the birth dates of many generated numbers add up to.
struct DateCounts {
  std::map<int, int> months;
  std::map<int, int> years;
  int day31 = 0;
  int leap_days = 0;
  int leap_days_in_wrong_years = 0;
};

// Counts the date of `number`: a year of `year_digits` digits at `year_at`, month and day at
// `month_at`. `leap` tells whether a year, as the number writes it, may have 29 February.
void CountDate(const std::string& number, std::size_t year_at, std::size_t year_digits,
               std::size_t month_at, bool (*leap)(int), DateCounts& counts) {
  const int year = Field(number, year_at, year_at + year_digits - 1);
  const int month = Field(number, month_at, month_at + 1);
  const int day = Field(number, month_at + 2, month_at + 3);
  ++counts.years[year];
  ++counts.months[month];
  counts.day31 += day == 31;
  if (month == 2 && day == 29) {
    ++counts.leap_days;
    counts.leap_days_in_wrong_years += !leap(year);
  }
}

// Each month equally likely, each day of the drawn month equally likely: seven months of 31 days
// give the 31st; a quarter of the years are leap years, each giving 29 February one time in 29.
void ExpectEvenDates(const DateCounts& counts) {
  for (int month = 1; month <= 12; ++month) {
    ExpectAbout(counts.months.at(month), kCount / 12.0, "month " + std::to_string(month));
  }
  ExpectAbout(counts.day31, kCount * 7.0 / (12 * 31), "day 31");
  ExpectAbout(counts.leap_days, kCount / (4.0 * 12 * 29), "29 February");
  EXPECT_EQ(counts.leap_days_in_wrong_years, 0);
}

TEST(MakeChina, DatesRegionsAndGendersEvenlySpread) {
  const ScopedToday today(kOrdinaryDay);
  SeedRandom(3);
  DateCounts dates;
  std::map<int, int> provinces;
  int male = 0;
  for (int i = 0; i < kCount; ++i) {
    const std::string number = MakeChina();
    CountDate(number, 7, 4, 11, IsLeapYear, dates);
    ++provinces[Field(number, 1, 2)];
    male += (number[16] - '0') % 2;
  }
  ExpectEvenDates(dates);
  ASSERT_EQ(dates.years.size(), 80u);
  EXPECT_EQ(dates.years.begin()->first, 1940);
  EXPECT_EQ(dates.years.rbegin()->first, 2019);
  for (const auto& [year, count] : dates.years) {
    ExpectAbout(count, kCount / 80.0, "year " + std::to_string(year));
  }
  ExpectHalf(male, "male");

  // Every county row is equally likely, so a province comes up as often as it has rows.
  std::map<int, int> rows;
  for (const ChinaCounty& county : ChinaCountyTable) ++rows[county.province];
  for (const auto& [province, count] : rows) {
    const double expected = kCount * static_cast<double>(count) / ChinaCountyTable.size();
    ExpectAbout(provinces[province], expected, "province " + std::to_string(province));
  }
  EXPECT_EQ(provinces.size(), rows.size());
}

TEST(MakeKorea, DatesAndGendersEvenlySpread) {
  SeedRandom(4);
  DateCounts dates;
  int male = 0;
  for (int i = 0; i < kCount; ++i) {
    const std::string number = MakeKorea();
    // A two-digit year that is a multiple of 4 is a leap year as 19yy and 20yy, and 00 as 2000.
    CountDate(
        number, 1, 2, 3, [](int year) { return year % 4 == 0; }, dates);
    male += number[6] == '1';
  }
  ExpectEvenDates(dates);
  ASSERT_EQ(dates.years.size(), 100u);
  for (const auto& [year, count] : dates.years) {
    ExpectAbout(count, kCount / 100.0, "year " + std::to_string(year));
  }
  ExpectHalf(male, "male");
}

}  // namespace
}  // namespace quenlor
