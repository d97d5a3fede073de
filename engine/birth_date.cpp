#include "engine/birth_date.h"

#include "engine/number_text.h"

#include <array>
#include <atomic>
#include <cstring>
#include <ctime>
#include <string_view>

namespace quenlor {
namespace {

std::atomic<int> fixed_date_number{0};

}  // namespace

std::optional<int> ParseIsoDate(std::string_view text) {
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
  return TodayOf((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

void FixTodayDate(int date_number) {
  fixed_date_number.store(date_number, std::memory_order_relaxed);
}

int WidenYear(int year, const Today& today) {
  if (year < 0 || year > 99) return year;
  return year > today.two_digit_year ? 1900 + year : 2000 + year;
}

namespace {

// " 年 1 月 1 日」" to " 年 12 月 31 日」": what follows the year, one text for each month and day,
// so that a date is written with three fixed-size copies.
using MonthDayText = PaddedText<24>;

constexpr std::size_t kMonthDays = std::size_t{12} * 31;

constexpr std::array<MonthDayText, kMonthDays> kMonthDayTexts = [] {
  std::array<MonthDayText, kMonthDays> texts{};
  const auto append = [](char* at, std::string_view piece) {
    for (const char c : piece) *at++ = c;
    return at;
  };
  const auto number = [](char* at, int value) {
    if (value >= 10) *at++ = static_cast<char>('0' + value / 10);
    *at++ = static_cast<char>('0' + value % 10);
    return at;
  };
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 31; ++day) {
      char text[24] = {};
      char* end = append(number(append(text, " 年 "), month), " 月 ");
      end = append(number(end, day), " 日」");
      texts[static_cast<std::size_t>((month - 1) * 31 + day - 1)] =
          MonthDayText(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
  }
  return texts;
}();

// No remark, or the two that a birth date can carry.
constexpr std::array<PaddedText<32>, 3> kRemarks = {
    PaddedText<32>(""), PaddedText<32>("(尚未出生)"), PaddedText<32>("(破世界紀錄的人瑞)")};

}  // namespace

char* WriteBirthDate(int year, int month, int day, const Today& today, char* out) {
  return WriteBirthDate(year, month, day, BirthRemarkOf(year, month, day, today), out);
}

char* WriteBirthDate(int year, int month, int day, BirthRemark remark, char* out) {
  out = Put(out, "「西元 ");
  if (year >= 1000) {
    // Four digits, as nearly every year is: two pairs.
    out = PutTwoDigits(PutTwoDigits(out, year / 100), year % 100);
  } else {
    out = PutDecimal(out, year);
  }
  out = Put(out, kMonthDayTexts[static_cast<std::size_t>((month - 1) * 31 + day - 1)]);
  return Put(out, kRemarks[static_cast<std::size_t>(remark)]);
}

std::string BirthDateText(int year, int month, int day) {
  const Today today = TodayDate();
  year = WidenYear(year, today);
  if (!DateExists(year, month, day)) return {};
  char text[kMaxBirthDateSize];
  return std::string(text, WriteBirthDate(year, month, day, today, text));
}

}  // namespace quenlor
