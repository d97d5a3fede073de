#include "engine/birth_date.h"

#include "engine/number_text.h"

#include <array>
#include <atomic>
#include <cstring>
#include <ctime>
#include <string_view>

namespace quenlor {
namespace {

// Zero means no override. Relaxed access suffices because this single integer is the whole shared
// state.
std::atomic<int> fixed_date_number{0};

}  // namespace

std::optional<int> ParseIsoDate(std::string_view text) {
  // Checked first, so the fixed indexes below stay in range.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int fields[3] = {};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t sizes[3] = {4, 2, 2};
  for (std::size_t f = 0; f < 3; ++f) {
    for (std::size_t i = starts[f]; i < starts[f] + sizes[f]; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      fields[f] = fields[f] * 10 + (text[i] - '0');
    }
  }
  const auto [year, month, day] = fields;
  // Year 0 needs its own test, since DateExists would accept it.
  if (year < 1 || !DateExists(year, month, day)) return std::nullopt;
  return year * 10000 + month * 100 + day;
}

std::string IsoDateText(int date_number) {
  char text[16];
  const char* end =
      WriteIsoDate(date_number / 10000, date_number / 100 % 100, date_number % 100, text);
  return std::string(static_cast<const char*>(text), end);
}

Today TodayDate() {
  if (const int fixed = fixed_date_number.load(std::memory_order_relaxed); fixed != 0) {
    return TodayOf(fixed);
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: 124, 2, 15 gives 20240315.
  return TodayOf((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

void FixTodayDate(int date_number) {
  fixed_date_number.store(date_number, std::memory_order_relaxed);
}

}  // namespace quenlor
