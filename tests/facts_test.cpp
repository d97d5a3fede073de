#include "engine/kinds.h"
#include "engine/verdict.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace quenlor {
namespace {

using testing::DescribeNumber;
using testing::NumberFacts;
using testing::UnsupportedNumberText;
using testing::VerdictIsValid;

// One line for all the fields, so that a table row shows every field a number gets and a failure
// shows which one is wrong.
std::string Summary(const NumberFacts& facts) {
  std::string s = facts.kind ? std::string(NumberKindName(*facts.kind)) : "none";
  s += facts.valid ? " valid" : " invalid";
  if (facts.gender) s += " " + std::string(GenderName(*facts.gender));
  if (facts.birth_date)
    s += " born " + IsoDateText(facts.birth_date->year * 10000 + facts.birth_date->month * 100 +
                                facts.birth_date->day);
  if (facts.birthplace) s += " in " + *facts.birthplace;
  if (facts.upgraded) s += " upgraded " + *facts.upgraded;
  if (facts.expected_check) s += std::string(" check ") + *facts.expected_check;
  return s;
}

TEST(DescribeNumber, FieldsOfEachKind) {
  const testing::ScopedToday today(20250601);
  const testing::Case cases[] = {
      // Taiwan
      {"A123456789", "tw valid male in 台北市"},
      {"B223456782", "tw valid female in 台中市"},
      {"A123456780", "tw invalid check 9"},
      {"A12345678X", "tw invalid check 9"},
      {"1A2B345678", "tw invalid"},
      // Hong Kong: no gender, birth date or birthplace
      {"A1234563", "hk valid"},
      {"AB9876543", "hk valid"},
      {"A000002a", "hk invalid check A"},
      {"AB123456A", "hk invalid check 9"},
      {"AB345678", "hk invalid"},
      // Korea
      {"8001011234560", "kr valid male born 1980-01-01"},
      {"9602292123459", "kr valid female born 1996-02-29"},
      {"0002291000006", "kr valid male born 2000-02-29"},
      {"8001011234561", "kr invalid check 0"},
      // A bad date hides the check character
      {"8013011234560", "kr invalid"},
      // Mainland
      {"110101198001010010", "cn valid male born 1980-01-01 in 北京市東城區"},
      {"11010119800101007X", "cn valid male born 1980-01-01 in 北京市東城區"},
      {"130102194910011231", "cn valid male born 1949-10-01 in 河北省石家莊市長安區"},
      {"710000198001010010", "cn valid male born 1980-01-01 in 未知出生地"},
      {"110101180001010015", "cn valid male born 1800-01-01 in 北京市東城區"},
      {"11010119800101007x", "cn invalid check X"},
      {"110101198002300019", "cn invalid"},
      // Old mainland: no check character, but an upgrade
      {"110101800101001",
       "cn15 valid male born 1980-01-01 in 北京市東城區 upgraded 110101198001010010"},
      {"130121491001124",
       "cn15 valid female born 1949-10-01 in 河北省井陘縣 upgraded 130121194910011249"},
      {"11010180010100A", "cn15 invalid"},
      // No kind
      {"", "none invalid"},
      {"ABC", "none invalid"},
      {"A1234567890", "none invalid"},
      // Lengths count code-page-950 bytes: two Chinese characters and six digits make 10
      {"中文123456", "tw invalid"},
  };
  for (const testing::Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Summary(DescribeNumber(c.input)), c.expected);
  }
}

TEST(DescribeNumber, VerdictIsTheCheckCommands) {
  const testing::ScopedToday today(20250601);
  using std::string_view_literals::operator""sv;
  // Bytes that are not UTF-8 and a NUL byte included.
  for (std::string_view input : {"A123456789"sv, "A123456780"sv, "AB9876543"sv, "8001011234561"sv,
                                 "110101800101001"sv, "ABC"sv, "\xff\xfe"sv, "A\0B"sv}) {
    SCOPED_TRACE(input);
    const NumberFacts facts = DescribeNumber(input);
    EXPECT_EQ(facts.verdict, VerdictForInput(input).value_or("<none>"));
    EXPECT_EQ(facts.valid, VerdictIsValid(facts.verdict));
  }
  EXPECT_EQ(DescribeNumber("").verdict, "");
}

TEST(DescribeNumber, KindFollowsTheBuilderChoice) {
  // A kind exactly for the lengths that do not get the unsupported-number sentence.
  for (std::size_t length = 1; length <= 40; ++length) {
    const std::string number(length, '1');
    SCOPED_TRACE(length);
    const bool unsupported = VerdictForInput(number) == UnsupportedNumberText(number);
    EXPECT_EQ(DescribeNumber(number).kind.has_value(), !unsupported);
    EXPECT_EQ(KindForLength(length).has_value(), !unsupported);
  }
}

TEST(DescribeNumber, KoreaCenturyDependsOnToday) {
  // 25 is this year's two-digit year in 2025, so 2025; in 2024 it is still in the 1900s.
  {
    const testing::ScopedToday today(20250601);
    EXPECT_EQ(Summary(DescribeNumber("2501011000005")), "kr valid male born 2025-01-01");
  }
  {
    const testing::ScopedToday today(20240601);
    EXPECT_EQ(Summary(DescribeNumber("2501011000005")), "kr valid male born 1925-01-01");
  }
}

TEST(IsoDate, PadsToFourDigitYearsAndReadsBack) {
  EXPECT_EQ(IsoDateText(19800101), "1980-01-01");
  EXPECT_EQ(IsoDateText(1001231), "0100-12-31");
  EXPECT_EQ(IsoDateText(99990209), "9999-02-09");
  EXPECT_EQ(ParseIsoDate("2024-02-29"), 20240229);
  EXPECT_EQ(ParseIsoDate("0001-01-01"), 10101);
  for (const char* wrong : {"2023-02-29", "0000-01-01", "2024-13-01", "2024-1-01", "2024-01-01x",
                            "2024/01/01", "+024-01-01", ""}) {
    EXPECT_FALSE(ParseIsoDate(wrong).has_value()) << wrong;
  }
}

}  // namespace
}  // namespace quenlor
