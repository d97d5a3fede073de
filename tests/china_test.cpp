#include "engine/kinds/china.h"

#include "engine/verdict.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace quenlor {
namespace {

using testing::Case;

TEST(VerifyChina18, Verdicts) {
  // The date remarks need a known today: seen from 2024, the end of 2099 lies ahead and 1800 is
  // 224 years back.
  const testing::ScopedToday today(20240315);
  // The seventeenth digit decides the gender word: 1, 3 and 7 give the male one, 2 the female one.
  // Some faulty rows carry two faults to prove which is told first; X10101198013010010 also has
  // month 13, yet the digits are blamed. Years are not widened, so 0085 is an impossible date and
  // not 1985.
  const Case cases[] = {
      // Valid
      {"110101198001010010",
       "「110101198001010010」是一位於「西元 1980 年 1 月 1 日」出生在「北京市東城區」的中國"
       "「男性」身分證字號。"},
      {"11010119800101007X",
       "「11010119800101007X」是一位於「西元 1980 年 1 月 1 日」出生在「北京市東城區」的中國"
       "「男性」身分證字號。"},
      {"110101198001010029",
       "「110101198001010029」是一位於「西元 1980 年 1 月 1 日」出生在「北京市東城區」的中國"
       "「女性」身分證字號。"},
      {"130102194910011231",
       "「130102194910011231」是一位於「西元 1949 年 10 月 1 日」出生在「河北省石家莊市長安區」"
       "的中國「男性」身分證字號。"},
      {"710000198001010010",
       "「710000198001010010」是一位於「西元 1980 年 1 月 1 日」出生在「未知出生地」的中國"
       "「男性」身分證字號。"},
      {"110000198001010019",
       "「110000198001010019」是一位於「西元 1980 年 1 月 1 日」出生在「北京市」的中國"
       "「男性」身分證字號。"},
      {"110100198001010014",
       "「110100198001010014」是一位於「西元 1980 年 1 月 1 日」出生在「北京市(市轄區)」的中國"
       "「男性」身分證字號。"},
      // The date's remarks
      {"110101209912310015",
       "「110101209912310015」是一位於「西元 2099 年 12 月 31 日」(尚未出生)出生在"
       "「北京市東城區」的中國「男性」身分證字號。"},
      {"110101180001010015",
       "「110101180001010015」是一位於「西元 1800 年 1 月 1 日」(破世界紀錄的人瑞)出生在"
       "「北京市東城區」的中國「男性」身分證字號。"},
      // Year 0100 is the smallest taken as written.
      {"110101010001010013",
       "「110101010001010013」是一位於「西元 100 年 1 月 1 日」(破世界紀錄的人瑞)出生在"
       "「北京市東城區」的中國「男性」身分證字號。"},
      // Wrong check character: compared as a byte
      {"110101198001010015", "最後一碼檢查碼應該是(0)，才是正確的中國身分證字號。"},
      {"11010119800101001A", "最後一碼檢查碼應該是(0)，才是正確的中國身分證字號。"},
      {"11010119800101007x", "最後一碼檢查碼應該是(X)，才是正確的中國身分證字號。"},
      // Not digits at 1-17; the date and the check are then not judged
      {"1101011980010100A0", "第1-17碼應該是數字(0)~(9)，才是正確的中國身分證字號。"},
      {"X10101198013010010", "第1-17碼應該是數字(0)~(9)，才是正確的中國身分證字號。"},
      {"\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4\xA4",
       "第1-17碼應該是數字(0)~(9)，才是正確的中國身分證字號。"},
      // Impossible dates, and years below 100 as written; the check is then not judged
      {"110101198002300019", "第7-14碼的出生日期應該是正確的日期格式，才是正確的中國身分證字號。"},
      {"110101199902290015", "第7-14碼的出生日期應該是正確的日期格式，才是正確的中國身分證字號。"},
      {"110101198013010010", "第7-14碼的出生日期應該是正確的日期格式，才是正確的中國身分證字號。"},
      {"110101198000010010", "第7-14碼的出生日期應該是正確的日期格式，才是正確的中國身分證字號。"},
      {"110101008501010017", "第7-14碼的出生日期應該是正確的日期格式，才是正確的中國身分證字號。"},
      {"110101009912310015", "第7-14碼的出生日期應該是正確的日期格式，才是正確的中國身分證字號。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(VerifyChina18(c.input), c.expected);
  }
}

// By today's rules the region codes 810000, 820000 and 830000 are residence permits of Hong Kong,
// Macao and Taiwan residents; by the classic rules their provinces are unknown.
TEST(WriteChina18, ResidencePermitsByCurrentRules) {
  struct PermitCase {
    const char* input;
    const char* current;
    const char* classic;
  };
  const PermitCase cases[] = {
      {"810000199001010019",
       "「810000199001010019」是一位於「西元 1990 年 1 月 1 日」出生的「香港居民」的中國「男性」"
       "港澳台居民居住證號碼。",
       "「810000199001010019」是一位於「西元 1990 年 1 月 1 日」出生在「未知出生地」的中國"
       "「男性」身分證字號。"},
      {"820000198506150022",
       "「820000198506150022」是一位於「西元 1985 年 6 月 15 日」出生的「澳門居民」的中國"
       "「女性」港澳台居民居住證號碼。",
       "「820000198506150022」是一位於「西元 1985 年 6 月 15 日」出生在「未知出生地」的中國"
       "「女性」身分證字號。"},
      {"830000200002291237",
       "「830000200002291237」是一位於「西元 2000 年 2 月 29 日」出生的「台灣居民」的中國「男性」"
       "港澳台居民居住證號碼。",
       "「830000200002291237」是一位於「西元 2000 年 2 月 29 日」出生在「未知出生地」的中國"
       "「男性」身分證字號。"},
      // Other codes of those provinces are no permits: a county code that no year's list has
      {"810100199001010014",
       "「810100199001010014」是一位於「西元 1990 年 1 月 1 日」出生在「香港特別行政區（縣級代碼"
       "不在任何一年的行政區劃代碼表中）」的中國「男性」身分證字號。",
       "「810100199001010014」是一位於「西元 1990 年 1 月 1 日」出生在「未知出生地」的中國"
       "「男性」身分證字號。"},
      // Faults are told as for any mainland number
      {"810000199001010010", "最後一碼檢查碼應該是(9)，才是正確的中國身分證字號。",
       "最後一碼檢查碼應該是(9)，才是正確的中國身分證字號。"},
  };
  for (const PermitCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(testing::CurrentVerdict(c.input, 20261222), c.current);
    EXPECT_EQ(testing::ClassicVerdict(c.input, 20261222), c.classic);
  }
  const Judging judging{testing::DayOf(20261222), Rules::kCurrent};
  char buffer[kMaxNumberVerdictSize];
  const WrittenVerdict written = WriteVerdict("820000198506150022", judging, buffer);
  EXPECT_TRUE(written.judgement.permit);
  EXPECT_EQ(BirthplaceText(written.judgement), "澳門居民");
  EXPECT_FALSE(WriteVerdict("110101198001010010", judging, buffer).judgement.permit);
}

TEST(CalcChinaCheck, EveryRemainder) {
  struct CheckCase {
    const char* prefix;
    // Used only in the failure message; the test compares the check character alone.
    int remainder;  // of the weighted sum, modulo 11
    char check;
  };
  // The prefix ending in 001 sums to 100, and 100 % 11 = 1 gives '0'. With the other sixteen
  // digits kept, a last digit d makes the sum 98 + 2d, which reaches every remainder except 8.
  // That row therefore changes the sixteenth digit as well: 98 + 4 + 16 = 118, remainder 8. The
  // last row repeats remainder 0 with a different region and date.
  const CheckCase cases[] = {
      {"11010119800101006", 0, '1'}, {"11010119800101001", 1, '0'},  {"11010119800101007", 2, 'X'},
      {"11010119800101002", 3, '9'}, {"11010119800101008", 4, '8'},  {"11010119800101003", 5, '7'},
      {"11010119800101009", 6, '6'}, {"11010119800101004", 7, '5'},  {"11010119800101018", 8, '4'},
      {"11010119800101005", 9, '3'}, {"11010119800101000", 10, '2'}, {"13010219491001123", 0, '1'},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.prefix);
    EXPECT_EQ(CalcChinaCheck(c.prefix), c.check) << "remainder " << c.remainder;
  }
}

// A single 9 at each of positions 1 to 17 counts 9 times that position's weight, 2^(18 - p) mod 11.
TEST(CalcChinaCheck, EachPositionItsWeight) {
  // Written out rather than computed, so the expected values do not share a mistake with the code
  // under test. The first is 2^17 % 11 = 7.
  const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  for (std::size_t p = 0; p < 17; ++p) {
    std::string digits(17, '0');
    digits[p] = '9';
    SCOPED_TRACE(digits);
    // With zeros elsewhere the sum is a single product. For p = 0 it is 9 * 7 = 63, and 63 % 11 =
    // 8 picks '4' from the string. Since 9 and 11 share no factor, a weight with another remainder
    // would pick another character.
    EXPECT_EQ(CalcChinaCheck(digits), "10X98765432"[9 * weights[p] % 11]);
  }
}

// The same seventeen digits must give X whether nothing, a wrong 0 or the right X follows, so a
// caller may pass a whole number without cutting it.
TEST(CalcChinaCheck, IgnoresEighteenthCharacter) {
  EXPECT_EQ(CalcChinaCheck("11010119800101007"), 'X');
  EXPECT_EQ(CalcChinaCheck("110101198001010070"), 'X');
  EXPECT_EQ(CalcChinaCheck("11010119800101007X"), 'X');
}

}  // namespace
}  // namespace quenlor
