// Birth dates carried by mainland and Korea numbers: whether the date exists, and its wording.
#pragma once

#include "engine/number_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

// Today's local date as three integers: 20240315, 2024 and 24 for 15 March 2024.
struct Today {
  int date_number;     // year × 10000 + month × 100 + day
  int year;            // four digits
  int two_digit_year;  // year modulo 100
};

// Days of each month, January first, with February as 28. Callers copy it and set February to
// 29 for a leap year; the table itself is never written.
inline constexpr std::array<std::int16_t, 12> MonthLengths = {31, 28, 31, 30, 31, 30,
                                                              31, 31, 30, 31, 30, 31};

// The Gregorian rule, applied to whatever integer is given (a two-digit year is not widened).
constexpr bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Today as the three integers of the day `date_number` (yyyymmdd).
constexpr Today TodayOf(int date_number) {
  return {date_number, date_number / 10000, date_number / 10000 % 100};
}

// The date number (yyyymmdd) of an ISO 8601 calendar date "2025-03-15" of the years 1 to 9999, or
// nullopt when the text is not one or the day does not exist.
std::optional<int> ParseIsoDate(std::string_view text);

// Writes the ISO 8601 form of a date, "1980-01-01", at `out` and returns its end: ten bytes for
// the years 0 to 9999.
inline char* WriteIsoDate(int year, int month, int day, char* out) {
  out = PutTwoDigits(PutTwoDigits(out, year / 100 % 100), year % 100);
  out = PutTwoDigits(Put(out, '-'), month);
  return PutTwoDigits(Put(out, '-'), day);
}

// The same as a text, for the date number 19800101.
std::string IsoDateText(int date_number);

// Today's date from the local clock, read once for all three integers; or the date fixed with
// FixTodayDate.
Today TodayDate();

// Makes TodayDate report the date `date_number` (yyyymmdd) instead of the clock's, for tests and
// for batch runs judged against a given day; 0 goes back to the clock. Safe to call while other
// threads read the date, though a reader may then see either date.
void FixTodayDate(int date_number);

// A two-digit year (0 to 99) placed in its century: above today's two-digit year it is 19yy,
// otherwise 20yy. Years of 100 and more are returned unchanged.
constexpr int WidenYear(int year, const Today& today) {
  if (year < 0 || year > 99) return year;
  return year > today.two_digit_year ? 1900 + year : 2000 + year;
}

// True when the day exists in the Gregorian calendar, `year` taken as given.
constexpr bool DateExists(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  const int length = month == 2 && IsLeapYear(year) ? 29 : MonthLengths[month - 1];
  return day <= length;
}

// The remark a birth date carries in a verdict.
enum class BirthRemark : std::uint8_t {
  kNone,
  kNotYetBorn,    // a birth date later than the judging day
  kBeyondRecord,  // a holder in a 117th year or older, beyond the oldest person on record
};

// The oldest person on record lived into a 117th year counted from the year of birth, as the
// program's own wording has always counted; she died aged 122.
inline constexpr int kRecordAge = 116;

// The ages a verdict remarks on, in completed years: from kRemarkedAge on the holder's age, and
// past kOldestAge that no one on record has been as old.
inline constexpr int kRemarkedAge = 115;
inline constexpr int kOldestAge = 122;

// The remark of a birth date judged on `today`: not yet born after today, beyond the record when
// the holder would be in a 117th year or older (years alone are compared), else none.
constexpr BirthRemark BirthRemarkOf(int year, int month, int day, const Today& today) {
  if (year * 10000 + month * 100 + day > today.date_number) return BirthRemark::kNotYetBorn;
  if (today.year - year + 1 > kRecordAge) return BirthRemark::kBeyondRecord;
  return BirthRemark::kNone;
}

}  // namespace quenlor
