#include "engine/kinds/hong_kong.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace quenlor {
namespace {

using testing::Case;

TEST(VerifyHongKong, OneLetterVerdicts) {
  const Case cases[] = {
      // Valid, with check characters from each end of the rule
      {"A1234563", "「A1234563」是香港身分證字號。"},
      {"A000002A", "「A000002A」是香港身分證字號。"},
      {"A0000070", "「A0000070」是香港身分證字號。"},
      {"Z0000001", "「Z0000001」是香港身分證字號。"},
      // Wrong check character, alone; the last byte is compared exactly
      {"A1234560", "最後一碼檢查碼應該是(3)，才是正確的香港身分證字號。"},
      {"A000002a", "最後一碼檢查碼應該是(A)，才是正確的香港身分證字號。"},
      {"A0000020", "最後一碼檢查碼應該是(A)，才是正確的香港身分證字號。"},
      {"A000007A", "最後一碼檢查碼應該是(0)，才是正確的香港身分證字號。"},
      // Bad letter or digits: both are told, and the check character is not judged
      {"12345678", "第一碼應該是英文字母，才是正確的香港身分證字號。"},
      {"a1234563", "第一碼應該是英文字母，才是正確的香港身分證字號。"},
      {"AB345678", "第2-7碼應該是數字(0)~(9)，才是正確的香港身分證字號。"},
      {"A12345B3", "第2-7碼應該是數字(0)~(9)，才是正確的香港身分證字號。"},
      {"1XXXXXX3", "第一碼應該是英文字母，第2-7碼應該是數字(0)~(9)，才是正確的香港身分證字號。"},
      {"\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4",
       "第一碼應該是英文字母，第2-7碼應該是數字(0)~(9)，才是正確的香港身分證字號。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(VerifyHongKong(c.input), c.expected);
  }
}

TEST(VerifyHongKong, TwoLetterVerdicts) {
  const Case cases[] = {
      // Valid
      {"AB9876543", "「AB9876543」是香港身分證字號。"},
      {"AB000005A", "「AB000005A」是香港身分證字號。"},
      {"AB0000130", "「AB0000130」是香港身分證字號。"},
      // Wrong check character, alone
      {"AB123456A", "最後一碼檢查碼應該是(9)，才是正確的香港身分證字號。"},
      {"AB000005a", "最後一碼檢查碼應該是(A)，才是正確的香港身分證字號。"},
      // Bad letters or digits; one phrase for the two letters, whichever fails
      {"1B2345678", "第1-2碼應該是英文字母，才是正確的香港身分證字號。"},
      {"A12345678", "第1-2碼應該是英文字母，才是正確的香港身分證字號。"},
      {"123456789", "第1-2碼應該是英文字母，才是正確的香港身分證字號。"},
      {"ab1234567", "第1-2碼應該是英文字母，才是正確的香港身分證字號。"},
      {"AB12345X7", "第3-8碼應該是數字(0)~(9)，才是正確的香港身分證字號。"},
      {"A1B23456X", "第1-2碼應該是英文字母，第3-8碼應該是數字(0)~(9)，才是正確的香港身分證字號。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(VerifyHongKong(c.input), c.expected);
  }
}

// Every remainder r of the weighted sum modulo 11, in both forms; the check position holds a
// placeholder, which is never read.
TEST(CalcHongKongCheck, EveryRemainder) {
  struct {
    const char* number;
    int r;
    char check;
  } const cases[] = {
      // One letter: the empty letter place counts 58
      {"A000007?", 0, '0'},
      {"A000002?", 1, 'A'},
      {"A000008?", 2, '9'},
      {"A000003?", 3, '8'},
      {"A000009?", 4, '7'},
      {"A000004?", 5, '6'},
      {"A000013?", 6, '5'},
      {"A000005?", 7, '4'},
      {"A000000?", 8, '3'},
      {"A000006?", 9, '2'},
      {"A000001?", 10, '1'},
      // Two letters
      {"AB000013?", 0, '0'},
      {"AB000005?", 1, 'A'},
      {"AB000000?", 2, '9'},
      {"AB000006?", 3, '8'},
      {"AB000001?", 4, '7'},
      {"AB000007?", 5, '6'},
      {"AB000002?", 6, '5'},
      {"AB000008?", 7, '4'},
      {"AB000003?", 8, '3'},
      {"AB000009?", 9, '2'},
      {"AB000004?", 10, '1'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    SCOPED_TRACE(c.r);
    EXPECT_EQ(CalcHongKongCheck(c.number), c.check);
  }
}

// A Z (35) at each letter place and a 9 at each digit place count 35 or 9 times the place's
// weight, 9 to 2, in both forms; the check position's byte, even one above 0x7F, is not read.
TEST(CalcHongKongCheck, EachPlaceItsWeight) {
  const auto check = [](int sum) {
    const int r = sum % 11;
    return r == 0 ? '0' : r == 1 ? 'A' : static_cast<char>('0' + 11 - r);
  };
  for (std::size_t p = 2; p <= 7; ++p) {
    std::string number = "A000000\xFF";
    number[p - 1] = '9';
    SCOPED_TRACE(number);
    EXPECT_EQ(CalcHongKongCheck(number), check(9 * 58 + 10 * 8 + 9 * static_cast<int>(9 - p)));
  }
  for (std::size_t p = 1; p <= 8; ++p) {
    std::string number = "AA000000\xFF";
    number[p - 1] = p <= 2 ? 'Z' : '9';
    SCOPED_TRACE(number);
    const int others = (p == 1 ? 0 : 10 * 9) + (p == 2 ? 0 : 10 * 8);
    EXPECT_EQ(CalcHongKongCheck(number),
              check(others + (p <= 2 ? 35 : 9) * static_cast<int>(10 - p)));
  }
}

// The form is chosen by the length alone, and the check position is never read.
TEST(CalcHongKongCheck, FormByLengthPlaceholderIgnored) {
  EXPECT_EQ(CalcHongKongCheck("A123456B"), '3');
  EXPECT_EQ(CalcHongKongCheck("A1234560"), '3');
  EXPECT_EQ(CalcHongKongCheck("A1234563"), '3');
  EXPECT_EQ(CalcHongKongCheck("AB987654Z"), '3');
  EXPECT_EQ(CalcHongKongCheck("AB9876540"), '3');
  // A text shorter than its form is read no further than its end.
  EXPECT_EQ(CalcHongKongCheck("A123456"), CalcHongKongCheck("A1234560?"));
}

}  // namespace
}  // namespace quenlor
