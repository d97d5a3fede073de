#include "engine/verdict.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace quenlor {
namespace {

using testing::Case;

std::string Unsupported(const std::string& number) {
  return "您輸入的「" + number + "」是錯誤或程式不支援的的身分證字號！請重新輸入....";
}

TEST(VerdictForInput, EmptyTextHasNoResult) {
  EXPECT_EQ(VerdictForInput(""), std::nullopt);
}

TEST(VerdictForInput, ChoosesBuilderByLengthAlone) {
  const testing::ScopedToday today(20240315);
  // Digits only, so that each builder's first fault shows which builder ran.
  const Case cases[] = {
      {"12345678", "第一碼應該是英文字母，才是正確的香港身分證字號。"},
      {"123456789", "第1-2碼應該是英文字母，才是正確的香港身分證字號。"},
      {"1234567890", "第一碼應該是英文字母，才是正確的台灣身分證字號。"},
      {"ABCDEFGHIJKLM", "第1-12碼應該是數字(0)~(9)，才是正確的韓國身分證字號。"},
      {"ABCDEFGHIJKLMNO", "應該全部輸入數字(0)~(9)，才是正確的中國舊身分證字號。"},
      {"ABCDEFGHIJKLMNOPQR", "第1-17碼應該是數字(0)~(9)，才是正確的中國身分證字號。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(VerdictForInput(c.input), c.expected);
  }
  for (std::size_t length : {1, 2, 3, 4, 5, 6, 7, 11, 12, 14, 16, 17, 19, 20, 1000}) {
    const std::string number(length, '1');
    SCOPED_TRACE(length);
    EXPECT_EQ(VerdictForInput(number), Unsupported(number));
  }
}

TEST(VerdictForInput, ShapeOfVerdicts) {
  const Case cases[] = {
      {"ABC", "您輸入的「ABC」是錯誤或程式不支援的的身分證字號！請重新輸入...."},
      {"A123456789", "「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。"},
      {"A123456780", "最後一碼檢查碼應該是(9)，才是正確的台灣身分證字號。"},
      {"1A2B345678",
       "第一碼應該是英文字母，第二碼應該是男性(1)或女性(2)，第3-9碼應該是數字(0)~(9)，"
       "才是正確的台灣身分證字號。"},
      // Blanks are part of the number: nothing is trimmed.
      {" 123456789", "第一碼應該是英文字母，才是正確的台灣身分證字號。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(VerdictForInput(c.input), c.expected);
    EXPECT_EQ(VerdictForInput(c.input), c.expected) << "second call";
  }
}

// Lengths count the bytes of the code-page-950 form: a Chinese character is two of them.
TEST(VerdictForInput, CountsNonAsciiInCodePage950) {
  EXPECT_EQ(VerdictForInput("中12345678"),
            "第一碼應該是英文字母，第二碼應該是男性(1)或女性(2)，才是正確的台灣身分證字號。");
  EXPECT_EQ(VerdictForInput("中文"), Unsupported("中文"));
  // 11 UTF-8 bytes but 8 in CP950: the one-letter Hong Kong builder, where the second byte of 中
  // stands at position 2 and fails the digit test too.
  EXPECT_EQ(VerdictForInput("中123456"),
            "第一碼應該是英文字母，第2-7碼應該是數字(0)~(9)，才是正確的香港身分證字號。");
  // A character that CP950 lacks counts as one byte.
  EXPECT_EQ(VerdictForInput("😀123456789"), "第一碼應該是英文字母，才是正確的台灣身分證字號。");
}

TEST(VerdictForInput, InvalidUtf8ShownAsReplacementCharacter) {
  EXPECT_EQ(VerdictForInput("\xFF"
                            "AB"),
            Unsupported("\xEF\xBF\xBD"
                        "AB"));
  // Each stray byte counts as one: ten of them go to the Taiwan builder.
  EXPECT_EQ(VerdictForInput("\x80"
                            "123456789"),
            "第一碼應該是英文字母，才是正確的台灣身分證字號。");
}

// A pasted line break would split the one-line verdict; it is shown as U+FFFD instead.
TEST(VerdictForInput, LineBreaksShownAsReplacementCharacter) {
  EXPECT_EQ(VerdictForInput("A\r\nB"), Unsupported("A\xEF\xBF\xBD\xEF\xBF\xBD"
                                                   "B"));
  EXPECT_EQ(VerdictForInput("\xE2\x80\xA8"), Unsupported("\xEF\xBF\xBD"));
}

}  // namespace
}  // namespace quenlor
