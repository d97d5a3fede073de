#include "engine/kinds/taiwan.h"

#include "tables/taiwan_area_table.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace quenlor {
namespace {

using testing::Case;

TEST(VerifyTaiwan, Verdicts) {
  const Case cases[] = {
      // Valid
      {"A123456789", "「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。"},
      {"B223456782", "「B223456782」是出生地在「台中市」的「女性」台灣身分證字號。"},
      {"Z123456780", "「Z123456780」是出生地在「連江縣」的「男性」台灣身分證字號。"},
      {"I100000003", "「I100000003」是出生地在「嘉義市」的「男性」台灣身分證字號。"},
      // Wrong check digit, alone
      {"A123456780", "最後一碼檢查碼應該是(9)，才是正確的台灣身分證字號。"},
      {"A12345678X", "最後一碼檢查碼應該是(9)，才是正確的台灣身分證字號。"},
      // Bad letter, gender or serial digits; the check digit is then not judged
      {"A023456789", "第二碼應該是男性(1)或女性(2)，才是正確的台灣身分證字號。"},
      {"AB12345678", "第二碼應該是男性(1)或女性(2)，才是正確的台灣身分證字號。"},
      {"A1234567B9", "第3-9碼應該是數字(0)~(9)，才是正確的台灣身分證字號。"},
      {"a123456789", "第一碼應該是英文字母，才是正確的台灣身分證字號。"},
      {"1234567890", "第一碼應該是英文字母，才是正確的台灣身分證字號。"},
      {"1A2B345678",
       "第一碼應該是英文字母，第二碼應該是男性(1)或女性(2)，第3-9碼應該是數字(0)~(9)，"
       "才是正確的台灣身分證字號。"},
      // A serial fault is worded once, however many digits are wrong
      {"A1XXXXXXX9", "第3-9碼應該是數字(0)~(9)，才是正確的台灣身分證字號。"},
      // Bytes above 0x7F fail every test
      {"\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4",
       "第一碼應該是英文字母，第二碼應該是男性(1)或女性(2)，第3-9碼應該是數字(0)~(9)，"
       "才是正確的台灣身分證字號。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(VerifyTaiwan(c.input), c.expected);
  }
}

// A single 9 at each of positions 3 to 9 counts 9 times that position's weight, 7 to 1, on top of
// A (10: 1 × 1 + 0 × 9) and a gender digit 1 (8), whether a tenth character follows or not.
TEST(CalcTaiwanCheck, EachSerialPositionItsWeight) {
  for (std::size_t p = 3; p <= 9; ++p) {
    std::string number = "A10000000";
    number[p - 1] = '9';
    SCOPED_TRACE(number);
    const int sum = 1 + 8 + 9 * static_cast<int>(10 - p);
    const char expected = static_cast<char>('0' + (10 - sum % 10) % 10);
    EXPECT_EQ(CalcTaiwanCheck(number), expected);
    EXPECT_EQ(CalcTaiwanCheck(number + "\xFF"), expected);
  }
}

TEST(CalcTaiwanCheck, IgnoresTenthCharacter) {
  EXPECT_EQ(CalcTaiwanCheck("A12345678"), '9');
  EXPECT_EQ(CalcTaiwanCheck("A123456789"), '9');
  EXPECT_EQ(CalcTaiwanCheck("A12345678Q"), '9');
}

TEST(TaiwanAreaTable, CodesAreDistinctAndLettersAlphabetical) {
  bool seen[36] = {};
  for (std::size_t i = 0; i < TaiwanAreaTable.size(); ++i) {
    EXPECT_EQ(TaiwanAreaTable[i].letter, static_cast<char>('A' + i));
    ASSERT_GE(TaiwanAreaTable[i].code, 10);
    ASSERT_LE(TaiwanAreaTable[i].code, 35);
    EXPECT_FALSE(seen[TaiwanAreaTable[i].code]) << TaiwanAreaTable[i].letter;
    seen[TaiwanAreaTable[i].code] = true;
  }
}

}  // namespace
}  // namespace quenlor
