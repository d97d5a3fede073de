#include "engine/kinds/korea.h"

#include "engine/verdict.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace quenlor {
namespace {

using testing::Case;

// Today is 1 June 2025: two-digit years 00 to 25 are 2000 to 2025, 26 to 99 are 1926 to 1999.
TEST(VerifyKorea, Verdicts) {
  const testing::ScopedToday today(20250601);
  const Case cases[] = {
      // Valid
      {"8001011234560",
       "「8001011234560」是一位於「西元 1980 年 1 月 1 日」出生的韓國「男性」身分證字號。"},
      {"9602292123459",
       "「9602292123459」是一位於「西元 1996 年 2 月 29 日」出生的韓國「女性」身分證字號。"},
      {"0002291000006",
       "「0002291000006」是一位於「西元 2000 年 2 月 29 日」出生的韓國「男性」身分證字號。"},
      {"2402292000004",
       "「2402292000004」是一位於「西元 2024 年 2 月 29 日」出生的韓國「女性」身分證字號。"},
      {"2601011000002",
       "「2601011000002」是一位於「西元 1926 年 1 月 1 日」出生的韓國「男性」身分證字號。"},
      // Born today, and later this year: a remark of the date is no fault
      {"2506011234564",
       "「2506011234564」是一位於「西元 2025 年 6 月 1 日」出生的韓國「男性」身分證字號。"},
      {"2512312123456",
       "「2512312123456」是一位於「西元 2025 年 12 月 31 日」(尚未出生)出生的韓國「女性」"
       "身分證字號。"},
      // Wrong check digit, alone; the last byte is compared, not tested as a digit
      {"8001011234561", "最後一碼檢查碼應該是(0)，才是正確的韓國身分證字號。"},
      {"800101123456X", "最後一碼檢查碼應該是(0)，才是正確的韓國身分證字號。"},
      {"800101123456\xA4", "最後一碼檢查碼應該是(0)，才是正確的韓國身分證字號。"},
      // A non-digit among positions 1 to 12 is the only fault told
      {"80010112345A0", "第1-12碼應該是數字(0)~(9)，才是正確的韓國身分證字號。"},
      {"A013013234560", "第1-12碼應該是數字(0)~(9)，才是正確的韓國身分證字號。"},
      {"800101 234560", "第1-12碼應該是數字(0)~(9)，才是正確的韓國身分證字號。"},
      {"\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4",
       "第1-12碼應該是數字(0)~(9)，才是正確的韓國身分證字號。"},
      // A bad date keeps the check digit from being judged, although 0 is wrong here too
      {"8013011234560", "第1-6碼的出生日期應該是正確的日期格式，才是正確的韓國身分證字號。"},
      {"0102291000006", "第1-6碼的出生日期應該是正確的日期格式，才是正確的韓國身分證字號。"},
      {"2502291000009", "第1-6碼的出生日期應該是正確的日期格式，才是正確的韓國身分證字號。"},
      {"8000011234560", "第1-6碼的出生日期應該是正確的日期格式，才是正確的韓國身分證字號。"},
      {"8001321234560", "第1-6碼的出生日期應該是正確的日期格式，才是正確的韓國身分證字號。"},
      // ... but not the gender digit: both faults can stand together
      {"8013013234560",
       "第1-6碼的出生日期應該是正確的日期格式，第7碼應該是男性(1)或女性(2)，"
       "才是正確的韓國身分證字號。"},
      {"8001013234560", "第7碼應該是男性(1)或女性(2)，才是正確的韓國身分證字號。"},
      {"8001010234560", "第7碼應該是男性(1)或女性(2)，才是正確的韓國身分證字號。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(VerifyKorea(c.input), c.expected);
  }
}

// By today's rules the seventh digit gives the century, whatever today is, and numbers issued
// since October 2020 need not end in their check digit.
TEST(WriteKorea, VerdictsByCurrentRules) {
  const Case cases[] = {
      // The century and gender of each seventh digit; 5 to 8 are foreign residents
      {"0001013000008",
       "「0001013000008」是一位於「西元 2000 年 1 月 1 日」出生的韓國「男性」身分證字號。"},
      {"0001014000001",
       "「0001014000001」是一位於「西元 2000 年 1 月 1 日」出生的韓國「女性」身分證字號。"},
      {"8001011234560",
       "「8001011234560」是一位於「西元 1980 年 1 月 1 日」出生的韓國「男性」身分證字號。"},
      {"9602292123459",
       "「9602292123459」是一位於「西元 1996 年 2 月 29 日」出生的韓國「女性」身分證字號。"},
      {"9001015000007",
       "「9001015000007」是一位於「西元 1990 年 1 月 1 日」出生的韓國「男性」外國人登錄號碼。"},
      {"9001016000000",
       "「9001016000000」是一位於「西元 1990 年 1 月 1 日」出生的韓國「女性」外國人登錄號碼。"},
      {"0501017000005",
       "「0501017000005」是一位於「西元 2005 年 1 月 1 日」出生的韓國「男性」外國人登錄號碼。"},
      {"0501018000008",
       "「0501018000008」是一位於「西元 2005 年 1 月 1 日」出生的韓國「女性」外國人登錄號碼。"},
      // By today's rules the remark says the holder's age, and that no one on record was older.
      {"9901019000003",
       "「9901019000003」是一位於「西元 1899 年 1 月 1 日」(127歲，超過有紀錄以來最長壽的人)"
       "出生的韓國「男性」身分證字號。"},
      {"9901010000009",
       "「9901010000009」是一位於「西元 1899 年 1 月 1 日」(127歲，超過有紀錄以來最長壽的人)"
       "出生的韓國「女性」身分證字號。"},
      // The century of the seventh digit, not today's window: 2026 is later than today, 1900 no
      // leap year
      {"2612314000006",
       "「2612314000006」是一位於「西元 2026 年 12 月 31 日」(尚未出生)出生的韓國「女性」"
       "身分證字號。"},
      {"0002293000001",
       "「0002293000001」是一位於「西元 2000 年 2 月 29 日」出生的韓國「男性」身分證字號。"},
      {"0002291000006", "第1-6碼的出生日期應該是正確的日期格式，才是正確的韓國身分證字號。"},
      // A last digit that is no check digit: possible since October 2020, so no fault
      {"8001011234561",
       "「8001011234561」是一位於「西元 1980 年 1 月 1 日」出生的韓國「男性」身分證字號"
       "(最後一碼不是檢查碼(0)，只有 2020 年 10 月起核發的號碼可以如此)。"},
      // ... but a last character that is no digit is a fault as ever
      {"800101123456X", "最後一碼檢查碼應該是(0)，才是正確的韓國身分證字號。"},
      {"80010112345A0", "第1-12碼應該是數字(0)~(9)，才是正確的韓國身分證字號。"},
      {"8013011234560", "第1-6碼的出生日期應該是正確的日期格式，才是正確的韓國身分證字號。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(testing::CurrentVerdict(c.input, 20261222), c.expected);
  }
}

// The classic rules judge the same numbers as they always have: only 1 and 2 at position 7, the
// century from today's window, and the check digit required.
TEST(WriteKorea, ClassicRulesUnchanged) {
  const testing::ScopedToday today(20261222);
  for (const char* number : {"0001013000008", "9001015000007", "9901019000003", "2612314000006",
                             "0002291000006", "8001011234561", "8001011234560"}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(testing::ClassicVerdict(number, 20261222), VerifyKorea(number));
  }
  EXPECT_EQ(VerifyKorea("0001013000008"),
            "第7碼應該是男性(1)或女性(2)，才是正確的韓國身分證字號。");
  EXPECT_EQ(VerifyKorea("8001011234561"), "最後一碼檢查碼應該是(0)，才是正確的韓國身分證字號。");
  EXPECT_EQ(VerifyKorea("0002291000006"),
            "「0002291000006」是一位於「西元 2000 年 2 月 29 日」出生的韓國「男性」身分證字號。");
}

// A number without its check digit stands on the days from 2020-10-01, when such numbers were
// first issued; on a day before, its last digit is the check digit's fault.
TEST(WriteKorea, WithoutCheckDigitOnlyFromOctober2020) {
  const char* const without =
      "「8001011234561」是一位於「西元 1980 年 1 月 1 日」出生的韓國「男性」"
      "身分證字號(最後一碼不是檢查碼(0)，只有 2020 年 10 月起核發的號碼可以如此)。";
  const char* const fault = "最後一碼檢查碼應該是(0)，才是正確的韓國身分證字號。";
  const struct {
    int today;
    const char* expected;
  } cases[] = {{20200601, fault},   {20200930, fault},   {19991231, fault},
               {20201001, without}, {20201002, without}, {20261222, without}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.today);
    EXPECT_EQ(testing::CurrentVerdict("8001011234561", c.today), c.expected);
    const Judgement judgement =
        Judge("8001011234561", Judging{testing::DayOf(c.today), Rules::kCurrent});
    EXPECT_EQ(judgement.valid, c.expected == without);
    EXPECT_EQ(judgement.check_digit == CheckDigit::kAbsentOrWrong, c.expected == without);
  }
  // A number with its check digit stands on every day.
  EXPECT_EQ(testing::CurrentVerdict("8001011234560", 20200930),
            "「8001011234560」是一位於「西元 1980 年 1 月 1 日」出生的韓國「男性」身分證字號。");
}

TEST(WriteKorea, FactsByCurrentRules) {
  const Judging judging{testing::DayOf(20261222), Rules::kCurrent};
  char buffer[kMaxNumberVerdictSize];
  WrittenVerdict written = WriteVerdict("8001011234561", judging, buffer);
  EXPECT_TRUE(written.judgement.valid);
  EXPECT_EQ(written.judgement.check_digit, CheckDigit::kAbsentOrWrong);
  EXPECT_EQ(written.judgement.expected_check, '0');
  EXPECT_FALSE(written.judgement.foreigner);
  written = WriteVerdict("0501018000008", judging, buffer);
  EXPECT_EQ(written.judgement.check_digit, CheckDigit::kValid);
  EXPECT_FALSE(written.judgement.expected_check.has_value());
  EXPECT_TRUE(written.judgement.foreigner);
  EXPECT_EQ(written.judgement.birth_date->year, 2005);
  EXPECT_EQ(written.judgement.gender, Gender::kFemale);
}

// Every remainder r of the weighted sum modulo 11; r = 0 and r = 10 both give 1.
TEST(CalcKoreaCheck, EveryRemainder) {
  struct {
    const char* number;
    int r;
    char check;
  } const cases[] = {
      {"000000000000", 0, '1'}, {"000000000009", 1, '0'},  {"000000000007", 2, '9'},
      {"000000000005", 3, '8'}, {"000000000003", 4, '7'},  {"000000000001", 5, '6'},
      {"000000000070", 6, '5'}, {"000000000008", 7, '4'},  {"000000000006", 8, '3'},
      {"000000000004", 9, '2'}, {"000000000002", 10, '1'}, {"999999999999", 5, '6'},
      {"800101123456", 1, '0'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    SCOPED_TRACE(c.r);
    EXPECT_EQ(CalcKoreaCheck(c.number), c.check);
  }
}

// A single 9 at each of positions 1 to 12 counts 9 times that position's weight, 2 to 9 then 2
// to 5.
TEST(CalcKoreaCheck, EachPositionItsWeight) {
  const int weights[12] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};
  for (std::size_t p = 0; p < 12; ++p) {
    std::string digits(12, '0');
    digits[p] = '9';
    SCOPED_TRACE(digits);
    EXPECT_EQ(CalcKoreaCheck(digits), static_cast<char>('0' + (11 - 9 * weights[p] % 11) % 10));
    EXPECT_EQ(CalcKoreaCheck(digits + "X"), CalcKoreaCheck(digits));
  }
}

// Only positions 1 to 12 count: a 13th character, whatever it is, is not read.
TEST(CalcKoreaCheck, IgnoresThirteenthCharacter) {
  EXPECT_EQ(CalcKoreaCheck("8001011234560"), '0');
  EXPECT_EQ(CalcKoreaCheck("8001011234569"), '0');
  EXPECT_EQ(CalcKoreaCheck("800101123456X"), '0');
}

}  // namespace
}  // namespace quenlor
