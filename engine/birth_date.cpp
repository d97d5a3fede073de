#include "engine/birth_date.h"

#include "engine/number_text.h"

#include <atomic>
#include <charconv>
#include <ctime>
#include <string_view>

namespace quenlor {
namespace {

// The oldest person on record lived into a 117th year counted from the year of birth.
constexpr int kRecordAge = 116;

std::atomic<int> fixed_date_number{0};

// The plain decimal text of a number, without leading zeros, kept on the stack.
class Decimal {
 public:
  explicit Decimal(int value)
      : size_(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr - digits_) {}
  std::string_view view() const { return {digits_, size_}; }

 private:
  char digits_[12];
  std::size_t size_;
};

Today FromDateNumber(int date_number) {
  const int year = date_number / 10000;
  return {date_number, year, year % 100};
}

}  // namespace

Today TodayDate() {
  if (const int fixed = fixed_date_number.load(std::memory_order_relaxed); fixed != 0) {
    return FromDateNumber(fixed);
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FromDateNumber((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

void FixTodayDate(int date_number) {
  fixed_date_number.store(date_number, std::memory_order_relaxed);
}

int WidenYear(int year, const Today& today) {
  if (year < 0 || year > 99) return year;
  return year > today.two_digit_year ? 1900 + year : 2000 + year;
}

std::string BirthDateText(int year, int month, int day) {
  const Today today = TodayDate();
  year = WidenYear(year, today);

  if (month < 1 || month > 12) return {};
  std::array<std::int16_t, 12> lengths = MonthLengths;
  if (month == 2 && IsLeapYear(year)) lengths[1] = 29;
  if (day < 1 || day > lengths[month - 1]) return {};

  std::string_view remark;
  if (year * 10000 + month * 100 + day > today.date_number) {
    remark = "(尚未出生)";
  } else if (today.year - year + 1 > kRecordAge) {
    remark = "(破世界紀錄的人瑞)";
  }
  const Decimal year_text(year);
  const Decimal month_text(month);
  const Decimal day_text(day);
  return Join({"「西元 ", year_text.view(), " 年 ", month_text.view(), " 月 ", day_text.view(),
               " 日」", remark});
}

}  // namespace quenlor
