#include "engine/kinds/china15.h"

#include "engine/kinds/china.h"
#include "tables/china_tables.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace quenlor {
namespace {

using testing::Case;

TEST(VerifyChina15, Verdicts) {
  const testing::ScopedToday today(20240315);
  const Case cases[] = {
      {"110101800101001",
       "「110101800101001」是一位於「西元 1980 年 1 月 1 日」出生在「北京市東城區」的中國"
       "「男性」舊身分證字號，目前應升碼為「110101198001010010」。"},
      {"130121491001124",
       "「130121491001124」是一位於「西元 1949 年 10 月 1 日」出生在「河北省井陘縣」的中國"
       "「女性」舊身分證字號，目前應升碼為「130121194910011249」。"},
      // In 2024 the years 1900 to 1908 are beyond the record, 1909 is not.
      {"110101050101002",
       "「110101050101002」是一位於「西元 1905 年 1 月 1 日」(破世界紀錄的人瑞)出生在"
       "「北京市東城區」的中國「女性」舊身分證字號，目前應升碼為「110101190501010029」。"},
      {"110101080101002",
       "「110101080101002」是一位於「西元 1908 年 1 月 1 日」(破世界紀錄的人瑞)出生在"
       "「北京市東城區」的中國「女性」舊身分證字號，目前應升碼為「110101190801010020」。"},
      {"110101090101002",
       "「110101090101002」是一位於「西元 1909 年 1 月 1 日」出生在"
       "「北京市東城區」的中國「女性」舊身分證字號，目前應升碼為「110101190901010028」。"},
      // Two-digit years are always of the 1900s, never widened into the 2000s.
      {"440301001231002",
       "「440301001231002」是一位於「西元 1900 年 12 月 31 日」(破世界紀錄的人瑞)出生在"
       "「廣東省深圳市(市轄區)」的中國「女性」舊身分證字號，目前應升碼為「440301190012310028」。"},
      // Any region code passes; an unknown province only changes the birthplace.
      {"710000800101001",
       "「710000800101001」是一位於「西元 1980 年 1 月 1 日」出生在「未知出生地」的中國"
       "「男性」舊身分證字號，目前應升碼為「710000198001010010」。"},
      // Faults
      {"110101000229001", "第7-12碼的出生日期應該是正確的日期格式，才是正確的中國舊身分證字號。"},
      {"110101800230001", "第7-12碼的出生日期應該是正確的日期格式，才是正確的中國舊身分證字號。"},
      {"110101801301001", "第7-12碼的出生日期應該是正確的日期格式，才是正確的中國舊身分證字號。"},
      {"110101800100001", "第7-12碼的出生日期應該是正確的日期格式，才是正確的中國舊身分證字號。"},
      {"11010180010100A", "應該全部輸入數字(0)~(9)，才是正確的中國舊身分證字號。"},
      {"A10101801301001", "應該全部輸入數字(0)~(9)，才是正確的中國舊身分證字號。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(VerifyChina15(c.input), c.expected);
  }
}

TEST(VerifyChina15, NoNotYetBornRemarkFromTheYear2000On) {
  const testing::ScopedToday today(20000101);
  EXPECT_EQ(VerifyChina15("110101991231001"),
            "「110101991231001」是一位於「西元 1999 年 12 月 31 日」出生在「北京市東城區」的中國"
            "「男性」舊身分證字號，目前應升碼為「110101199912310019」。");
}

// A single 9 at each of the fifteen positions: the upgraded number's check character is that of
// its own seventeen digits, the old positions 7 to 15 having moved two places on past "19".
TEST(UpgradeChina15, CheckOfEachPosition) {
  for (std::size_t p = 0; p < 15; ++p) {
    std::string number(15, '0');
    number[p] = '9';
    SCOPED_TRACE(number);
    const std::string long_form = number.substr(0, 6) + "19" + number.substr(6);
    EXPECT_EQ(UpgradeChina15(number), long_form + CalcChinaCheck(long_form));
  }
}

// Every old number that passes has an upgraded form that passes the 18-character check with
// the same date, birthplace and gender words.
TEST(UpgradeChina15, UpgradedNumbersPassWithTheSameWords) {
  const testing::ScopedToday today(20240315);
  std::mt19937 random(20240315);
  // `count` digits of a random value below `below`, zero-padded.
  const auto digits = [&](std::size_t count, int below) {
    const std::string text =
        std::to_string(std::uniform_int_distribution<int>(0, below - 1)(random));
    return std::string(count - text.size(), '0') + text;
  };
  int passed = 0;
  for (int i = 0; i < 5000; ++i) {
    // Mostly codes of the table, some of no row or no province; dates that may not exist.
    std::string number;
    if (i % 4 != 0) {
      const ChinaCounty& row = ChinaCountyTable[random() % ChinaCountyTable.size()];
      number = std::to_string(row.province * 10000 + row.rest);
    } else {
      number = digits(6, 1000000);
    }
    number += digits(2, 100) + digits(2, 14) + digits(2, 32) + digits(3, 1000);
    SCOPED_TRACE(number);

    const std::string old_verdict = VerifyChina15(number);
    const std::string opening = "「" + number + "」是一位於";
    if (old_verdict.rfind(opening, 0) != 0) continue;
    ++passed;

    const std::string upgraded = UpgradeChina15(number);
    ASSERT_EQ(upgraded.size(), 18u);
    const std::string tail = "舊身分證字號，目前應升碼為「" + upgraded + "」。";
    ASSERT_GT(old_verdict.size(), opening.size() + tail.size());
    ASSERT_EQ(old_verdict.substr(old_verdict.size() - tail.size()), tail);
    const std::string words =
        old_verdict.substr(opening.size(), old_verdict.size() - opening.size() - tail.size());
    std::string expected = "「";
    expected.append(upgraded).append("」是一位於").append(words).append("身分證字號。");
    EXPECT_EQ(VerifyChina18(upgraded), expected);
  }
  EXPECT_GT(passed, 3000);
}

}  // namespace
}  // namespace quenlor
