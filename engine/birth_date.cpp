#include "engine/birth_date.h"

#include "engine/number_text.h"

#include <atomic>
#include <ctime>
#include <string_view>

namespace quenlor {
namespace {

// The oldest person on record lived into a 117th year counted from the year of birth.
constexpr int kRecordAge = 116;

std::atomic<int> fixed_date_number{0};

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

char* WriteBirthDate(int year, int month, int day, const Today& today, char* out) {
  out = PutDecimal(Put(out, "「西元 "), year);
  out = PutDecimal(Put(out, " 年 "), month);
  out = Put(PutDecimal(Put(out, " 月 "), day), " 日」");
  if (year * 10000 + month * 100 + day > today.date_number) return Put(out, "(尚未出生)");
  if (today.year - year + 1 > kRecordAge) return Put(out, "(破世界紀錄的人瑞)");
  return out;
}

std::string BirthDateText(int year, int month, int day) {
  const Today today = TodayDate();
  year = WidenYear(year, today);
  if (!DateExists(year, month, day)) return {};
  char text[kMaxBirthDateSize];
  return std::string(text, WriteBirthDate(year, month, day, today, text));
}

}  // namespace quenlor
