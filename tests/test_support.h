// Shared fixtures of the engine tests.
#pragma once

#include "engine/birth_date.h"
#include "engine/verdict.h"

#include <string>
#include <string_view>

namespace quenlor::testing {

// Fixes today's date for the life of the object, so that verdicts never depend on the clock.
class ScopedToday {
 public:
  explicit ScopedToday(int date_number) { FixTodayDate(date_number); }
  ~ScopedToday() { FixTodayDate(0); }
  ScopedToday(const ScopedToday&) = delete;
  ScopedToday& operator=(const ScopedToday&) = delete;
};

// Today as the writer takes it, for the day `date_number` (yyyymmdd).
inline Today DayOf(int date_number) {
  return {date_number, date_number / 10000, date_number / 10000 % 100};
}

// The verdict of `number` judged by today's rules on the day `date_number`.
inline std::string CurrentVerdict(std::string_view number, int date_number) {
  return VerdictForInput(number, Judging{DayOf(date_number), Rules::kCurrent}).value_or("");
}

// The verdict of `number` judged by the classic rules on the day `date_number`.
inline std::string ClassicVerdict(std::string_view number, int date_number) {
  return VerdictForInput(number, Judging{DayOf(date_number), Rules::kClassic}).value_or("");
}

// A verdict case: the input and the exact UTF-8 sentence it must give.
struct Case {
  const char* input;
  const char* expected;
};

}  // namespace quenlor::testing
