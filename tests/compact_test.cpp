#include "engine/compact.h"

#include "engine/verdict.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace quenlor {
namespace {

TEST(CompactNumber, WrittenFormsAndTheNumberEachGives) {
  const testing::Case cases[] = {
      // As printed and written: brackets around a Hong Kong check digit, blanks, hyphens after
      // a birth date, lower case, full-width characters from Chinese input methods.
      {"A123456(3)", "A1234563"},
      {"AB987654(3)", "AB9876543"},
      {"A123456（3）", "A1234563"},
      {"Ａ１２３４５６（３）", "A1234563"},
      {"A123 456 789", "A123456789"},
      {" \tA123456789\t ", "A123456789"},
      {"110101-19900307-7777", "110101199003077777"},
      {"110101 1990 0307 777x", "11010119900307777X"},
      {"781030-5668081", "7810305668081"},
      {"a123456789", "A123456789"},
      {"Ａ１２３４５６７８９", "A123456789"},
      {"ａ１２３４５６７８９", "A123456789"},
      {"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ０１２３４５６７８９",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
      {"A12/345/6789", "A123456789"},
      {"A12／345／6789", "A123456789"},
      // What follows eight bytes kept as they are, and the last bytes after them.
      {"A1234567 89", "A123456789"},
      {"12345678a", "12345678A"},
      {"AB123456(7)", "AB1234567"},
      {"1234567890123456-7", "12345678901234567"},
      {"12345678901234567:", "12345678901234567:"},
      // Every blank and every dash.
      {"A\u00A01\u20072\u202F3\u30004", "A1234"},
      {"A-1\u20102\u20113\u20124\u20135\u20146\u22127\uFF0D8", "A12345678"},
      // Blanks and dashes inside the brackets are removed first.
      {"A123456( 3 )", "A1234563"},
      {"A123456 (3) ", "A1234563"},
      // Forms that must stay unsupported: letters inside digits, two bracketed groups, brackets
      // not around the last character, brackets that do not match, an empty pair.
      {"A12B456789", "A12B456789"},
      {"A123(45)6", "A123(45)6"},
      {"A123456(3)(4)", "A123456(3)(4)"},
      {"A12(3)456(7)", "A12(3)456(7)"},
      {"A123456(3)4", "A123456(3)4"},
      {"A123456(34)", "A123456(34)"},
      {"A123456(3）", "A123456(3）"},
      {"A123456()", "A123456()"},
      {"(()", "(()"},
      {"(3)", "3"},
      // Nothing else changes: other punctuation, other full-width signs, Chinese, controls.
      {"A123.456_789", "A123.456_789"},
      {"A123456789！", "A123456789！"},
      {"台北市A1234", "台北市A1234"},
      {"A1234\x01"
       "56789",
       "A1234\x01"
       "56789"},
      {"\u00A1\u2015\u2213\uFF0E", "\u00A1\u2015\u2213\uFF0E"},
      {"", ""},
      {" - / ", ""},
      // Not UTF-8: kept whole, so that removing a blank cannot join two stray bytes into U+3000.
      {"\xE3 \x80\x80", "\xE3 \x80\x80"},
      {"a 1\xFF", "a 1\xFF"},
  };
  for (const testing::Case& c : cases) {
    SCOPED_TRACE(c.input);
    const std::string compact = CompactNumber(c.input);
    EXPECT_EQ(compact, c.expected);
    EXPECT_EQ(CompactNumber(compact), compact);
  }
}

TEST(CompactNumber, TheVerdictIsTheCompactNumbers) {
  const Judging judging{Today{20250601, 2025, 25}, Rules::kClassic};
  EXPECT_EQ(VerdictForInput(CompactNumber("ａ１２３４ ５６７８９"), judging),
            "「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。");
  EXPECT_EQ(VerdictForInput(CompactNumber("A123456(3)"), judging),
            "「A1234563」是香港身分證字號。");
}

TEST(WriteCompactNumber, WritesNoMoreThanItIsGiven) {
  // Into a buffer of exactly the text's size, with nothing written past it.
  for (const std::string text : {"A123456789", "Ａ１２３４５６７８９", "A123456(3)", "\xC2"}) {
    SCOPED_TRACE(text);
    std::string out(text.size() + 1, '#');
    const char* end = WriteCompactNumber(text, out.data());
    EXPECT_LE(end - out.data(), static_cast<std::ptrdiff_t>(text.size()));
    EXPECT_EQ(out.back(), '#');
  }
}

}  // namespace
}  // namespace quenlor
