// Shared fixtures of the engine tests.
#pragma once

#include "engine/birth_date.h"

namespace quenlor::testing {

// Fixes today's date for the life of the object, so that verdicts never depend on the clock.
class ScopedToday {
 public:
  explicit ScopedToday(int date_number) { FixTodayDate(date_number); }
  ~ScopedToday() { FixTodayDate(0); }
  ScopedToday(const ScopedToday&) = delete;
  ScopedToday& operator=(const ScopedToday&) = delete;
};

// A verdict case: the input and the exact UTF-8 sentence it must give.
struct Case {
  const char* input;
  const char* expected;
};

}  // namespace quenlor::testing
