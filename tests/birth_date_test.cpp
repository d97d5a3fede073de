/*
 * Checks the text written for a birth date, the leap-year rule and the parts that today's date is
 * split into. The reading of a two-digit year and the remarks for the unborn and the record-old
 * depend on today, so each table of dates goes through ExpectTexts, which pins today before it
 * judges its rows and lets go when it returns. The last test reads a pinned day first and then the
 * real clock, so there the order of the two halves matters.
 */
#include "engine/birth_date.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace quenlor {
namespace {

// An empty expected text marks a date that must be turned down, such as 30 February 1980. The year
// is stored as a user would give it, so 85 stays 85 here and becomes 1985 only in the function
// under test.
struct DateCase {
  int year;
  int month;
  int day;
  const char* expected;
};

// Shows the year before widening and without padding, so a failing {85, 1, 1} is reported as
// 85-1-1.
std::string Trace(const DateCase& c) {
  return std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day);
}

void ExpectTexts(int today, const std::initializer_list<DateCase>& cases) {
  // BirthDateText takes no date of today, so the pin has to outlive the loop. Being local, it also
  // ends before the next call pins another day.
  const testing::ScopedToday fixed(today);
  for (const DateCase& c : cases) {
    SCOPED_TRACE(Trace(c));
    EXPECT_EQ(BirthDateText(c.year, c.month, c.day), c.expected);
  }
}

TEST(BirthDateText, OnFifteenthMarch2024) {
  // The record remark goes by years alone: 2024 - 1909 = 115 goes without it, 2024 - 1908 = 116
  // gets it. Not yet born is judged to the day, so the 15th passes and the 16th is remarked.
  ExpectTexts(20240315, {
                            // Two-digit years: 0 to 24 are the 2000s, 25 to 99 the 1900s
                            {85, 1, 1, "「西元 1985 年 1 月 1 日」"},
                            {5, 3, 1, "「西元 2005 年 3 月 1 日」"},
                            {25, 1, 1, "「西元 1925 年 1 月 1 日」"},
                            {99, 12, 31, "「西元 1999 年 12 月 31 日」"},
                            {0, 1, 1, "「西元 2000 年 1 月 1 日」"},
                            // Born today, or later
                            {24, 3, 15, "「西元 2024 年 3 月 15 日」"},
                            {24, 3, 16, "「西元 2024 年 3 月 16 日」(尚未出生)"},
                            {24, 4, 1, "「西元 2024 年 4 月 1 日」(尚未出生)"},
                            {2024, 3, 16, "「西元 2024 年 3 月 16 日」(尚未出生)"},
                            {9999, 12, 31, "「西元 9999 年 12 月 31 日」(尚未出生)"},
                            // Leap years, after widening
                            {0, 2, 29, "「西元 2000 年 2 月 29 日」"},
                            {2024, 2, 29, "「西元 2024 年 2 月 29 日」"},
                            {2000, 2, 29, "「西元 2000 年 2 月 29 日」"},
                            {96, 2, 29, "「西元 1996 年 2 月 29 日」"},
                            {1900, 2, 29, ""},
                            {2100, 2, 29, ""},
                            {2023, 2, 29, ""},
                            {1, 2, 29, ""},
                            {1980, 2, 30, ""},
                            // Days and months that do not exist
                            {1980, 4, 31, ""},
                            {1980, 0, 1, ""},
                            {1980, 13, 1, ""},
                            {1980, 99, 1, ""},
                            {1980, 1, 0, ""},
                            {1980, 1, 32, ""},
                            {1980, 12, 31, "「西元 1980 年 12 月 31 日」"},
                            // Older than anyone on record: years only, the year of birth counts
                            {1908, 1, 1, "「西元 1908 年 1 月 1 日」(破世界紀錄的人瑞)"},
                            {1908, 12, 31, "「西元 1908 年 12 月 31 日」(破世界紀錄的人瑞)"},
                            {1909, 12, 31, "「西元 1909 年 12 月 31 日」"},
                            {1909, 1, 1, "「西元 1909 年 1 月 1 日」"},
                            // Years from 100 up are never widened
                            {100, 1, 1, "「西元 100 年 1 月 1 日」(破世界紀錄的人瑞)"},
                        });
}

// The two-digit window turns over with today's year, on its first day.
TEST(BirthDateText, WindowMovesWithTodaysYear) {
  // On the last day of 2024 the year 25 still means 1925, although 2025 is one day away.
  ExpectTexts(20241231, {
                            {24, 12, 31, "「西元 2024 年 12 月 31 日」"},
                            {24, 1, 1, "「西元 2024 年 1 月 1 日」"},
                            {25, 1, 1, "「西元 1925 年 1 月 1 日」"},
                            {25, 12, 31, "「西元 1925 年 12 月 31 日」"},
                        });
  // One day later 25 means 2025, so 2 January is already in the future. 1909 now reaches 2025 -
  // 1909 = 116 years and gains the record remark, while 1910 stays at 115.
  ExpectTexts(20250101, {
                            {25, 1, 1, "「西元 2025 年 1 月 1 日」"},
                            {25, 1, 2, "「西元 2025 年 1 月 2 日」(尚未出生)"},
                            {25, 12, 31, "「西元 2025 年 12 月 31 日」(尚未出生)"},
                            {24, 12, 31, "「西元 2024 年 12 月 31 日」"},
                            {26, 1, 1, "「西元 1926 年 1 月 1 日」"},
                            // The record age moves on with the year, too
                            {1909, 1, 1, "「西元 1909 年 1 月 1 日」(破世界紀錄的人瑞)"},
                            {1910, 12, 31, "「西元 1910 年 12 月 31 日」"},
                        });
  // Here today's two-digit year is 0, the narrowest window: 0 alone is of the 2000s, and 1 already
  // goes back to 1901.
  ExpectTexts(20000101, {
                            {0, 1, 1, "「西元 2000 年 1 月 1 日」"},
                            {1, 1, 1, "「西元 1901 年 1 月 1 日」"},
                            {99, 12, 31, "「西元 1999 年 12 月 31 日」"},
                        });
}

// Years count as written here, with no widening: 0 is leap because 400 divides it, and 96 means
// the year 96. 1900 and 2100 fail since 100 divides them but 400 does not.
TEST(IsLeapYear, GregorianRule) {
  struct {
    int year;
    bool leap;
  } const cases[] = {
      {2024, true}, {2023, false}, {2000, true}, {1900, false}, {2100, false},
      {1600, true}, {0, true},     {4, true},    {96, true},    {1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(IsLeapYear(c.year), c.leap);
  }
}

TEST(TodayDate, FixedDateGivesItsThreeIntegers) {
  {
    // The inner braces end this pin before TodayDate is called again below.
    const testing::ScopedToday fixed(20050101);
    const Today today = TodayDate();
    EXPECT_EQ(today.date_number, 20050101);
    EXPECT_EQ(today.year, 2005);
    EXPECT_EQ(today.two_digit_year, 5);
  }
  // Back on the clock: the three integers still describe one real date.
  const Today today = TodayDate();
  EXPECT_EQ(today.year, today.date_number / 10000);
  EXPECT_EQ(today.two_digit_year, today.year % 100);
  // For 20050101, dividing by 100 leaves 200501, whose last two digits are month 1.
  const int month = today.date_number / 100 % 100;
  const int day = today.date_number % 100;
  EXPECT_GE(month, 1);
  EXPECT_LE(month, 12);
  EXPECT_GE(day, 1);
  EXPECT_LE(day, 31);
  // Shows that the pin is gone; this would fail on a machine whose clock really says 1 January
  // 2005.
  EXPECT_NE(today.date_number, 20050101);
}

}  // namespace
}  // namespace quenlor
