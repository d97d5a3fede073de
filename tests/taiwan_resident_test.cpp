#include "engine/kinds/taiwan_resident.h"

#include "engine/kinds/taiwan.h"
#include "engine/verdict.h"
#include "tables/taiwan_area_table.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace quenlor {
namespace {

using testing::Case;
using testing::ClassicVerdict;
using testing::CurrentVerdict;

constexpr int kToday = 20261222;

TEST(WriteTaiwanResident, VerdictsByCurrentRules) {
  const Case cases[] = {
      // The 2021 form: each category, both genders
      {"A800000014",
       "「A800000014」是居留地在「台北市」的「男性」「外國人或無國籍人士」台灣外來人口統一證號。"},
      {"B912345674",
       "「B912345674」是居留地在「台中市」的「女性」「外國人或無國籍人士」台灣外來人口統一證號。"},
      {"C860000005",
       "「C860000005」是居留地在「基隆市」的「男性」「外國人或無國籍人士」台灣外來人口統一證號。"},
      {"D971234565",
       "「D971234565」是居留地在「台南市」的「女性」「無戶籍國民」台灣外來人口統一證號。"},
      {"E886543212",
       "「E886543212」是居留地在「高雄市」的「男性」「香港或澳門居民」台灣外來人口統一證號。"},
      {"F990000018",
       "「F990000018」是居留地在「新北市」的「女性」「大陸地區人民」台灣外來人口統一證號。"},
      // The older form: A and C men, B and D women
      {"AA00000009", "「AA00000009」是居留地在「台北市」的「男性」台灣舊式外來人口統一證號。"},
      {"BB12345678", "「BB12345678」是居留地在「台中市」的「女性」台灣舊式外來人口統一證號。"},
      {"CC76543215", "「CC76543215」是居留地在「基隆市」的「男性」台灣舊式外來人口統一證號。"},
      {"ZD00000006", "「ZD00000006」是居留地在「連江縣」的「女性」台灣舊式外來人口統一證號。"},
      // Faults, named as an identity card's are, with the certificate's closing
      {"A800000015", "最後一碼檢查碼應該是(4)，才是正確的台灣外來人口統一證號。"},
      {"AA0000000X", "最後一碼檢查碼應該是(9)，才是正確的台灣外來人口統一證號。"},
      {"18000000A4",
       "第一碼應該是英文字母，第3-9碼應該是數字(0)~(9)，才是正確的台灣外來人口統一證號。"},
      {"a800000014", "第一碼應該是英文字母，才是正確的台灣外來人口統一證號。"},
      {"AB12345Z78", "第3-9碼應該是數字(0)~(9)，才是正確的台灣外來人口統一證號。"},
      {"AB1234567Z", "最後一碼檢查碼應該是(7)，才是正確的台灣外來人口統一證號。"},
      // Identity-card numbers are judged as ever
      {"A123456789", "「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。"},
      {"A323456789", "第二碼應該是男性(1)或女性(2)，才是正確的台灣身分證字號。"},
      {"AE12345678", "第二碼應該是男性(1)或女性(2)，才是正確的台灣身分證字號。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(CurrentVerdict(c.input, kToday), c.expected);
  }
}

// By the classic rules none of them is a resident certificate number.
// The areas that have changed since their letters were given out: by today's rules a 2021-form
// certificate names the area as it is today, the older forms and identity cards as it was then and
// is today; the classic rules keep the names of then. The JSON line's field takes the same name.
TEST(TaiwanAreas, NamedAsOnTheNumbersDay) {
  struct AreaCase {
    const char* input;
    const char* current;  // by today's rules, in Traditional Chinese
    const char* classic;  // by the classic rules
    const char* english;  // by today's rules
  };
  const AreaCase cases[] = {
      {"F255479222", "台北縣（今新北市）", "台北縣", "Taipei County (now New Taipei City)"},
      {"Y262919244", "陽明山（今台北市）", "陽明山", "Yangmingshan (now Taipei City)"},
      {"A128294930", "台北市", "台北市", "Taipei City"},
      {"F955479226", "新北市", nullptr, "New Taipei City"},
      {"L962919248", "台中市", nullptr, "Taichung City"},
      {"HC14380691", "桃園縣（今桃園市）", nullptr, "Taoyuan County (now Taoyuan City)"},
      {"SB18805248", "高雄縣（今高雄市）", nullptr, "Kaohsiung County (now Kaohsiung City)"},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.input);
    const Judging current{testing::DayOf(kToday), Rules::kCurrent};
    const Judgement judgement = Judge(c.input, current);
    ASSERT_TRUE(judgement.valid);
    const std::string_view field =
        judgement.kind == NumberKind::kTaiwan ? BirthplaceText(judgement) : AreaText(judgement);
    EXPECT_EQ(field, c.current);
    const std::string verdict = CurrentVerdict(c.input, kToday);
    EXPECT_NE(verdict.find(std::string("「") + c.current + "」"), std::string::npos) << verdict;
    EXPECT_NE(VerdictForInput(c.input, current, Language::kEnglish)->find(c.english),
              std::string::npos);
    if (c.classic != nullptr) {
      const std::string seed = ClassicVerdict(c.input, kToday);
      EXPECT_NE(seed.find(std::string("「") + c.classic + "」"), std::string::npos) << seed;
      EXPECT_EQ(seed.find("今"), std::string::npos) << seed;
    }
  }
}

TEST(WriteTaiwanResident, ClassicRulesKnowNoResidentNumbers) {
  for (const char* number : {"A800000014", "F990000018", "AA00000009", "ZD00000006"}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(ClassicVerdict(number, kToday), VerifyTaiwan(number));
    EXPECT_EQ(ClassicVerdict(number, kToday),
              "第二碼應該是男性(1)或女性(2)，才是正確的台灣身分證字號。");
  }
}

// The 2021 form from its first day, the older form to its last.
TEST(WriteTaiwanResident, EachFormOnlyWhileIssuedOrValid) {
  const std::string new_form = "A800000014";
  const std::string old_form = "AA00000009";
  const std::string card_fault = "第二碼應該是男性(1)或女性(2)，才是正確的台灣身分證字號。";
  EXPECT_EQ(CurrentVerdict(new_form, 20210101), card_fault);
  EXPECT_NE(CurrentVerdict(new_form, 20210102), card_fault);
  EXPECT_NE(CurrentVerdict(old_form, 20311231), card_fault);
  EXPECT_EQ(CurrentVerdict(old_form, 20320101), card_fault);
}

// The older form's letter counts by the units digit of its area code: C is 12, so it adds 2 × 8.
TEST(CalcTaiwanResidentCheck, LegacyLetterCountsByItsUnitsDigit) {
  EXPECT_EQ(CalcTaiwanResidentCheck("AC2345678"), '1');
  // Were C counted as the digit 2 of an identity card, the sum would be the same; as its whole
  // code 12 it would not.
  EXPECT_EQ(CalcTaiwanResidentCheck("AC2345678"), CalcTaiwanCheck("A22345678"));
  for (const char letter : {'A', 'B', 'C', 'D'}) {
    std::string number = "K";
    number += letter;
    number += "3141592";
    std::string as_digit = "K";
    as_digit += static_cast<char>('0' + FindTaiwanArea(letter)->code % 10);
    as_digit += "3141592";
    SCOPED_TRACE(number);
    EXPECT_EQ(CalcTaiwanResidentCheck(number), CalcTaiwanCheck(as_digit));
  }
  // The 2021 form is an identity card's rule with 8 or 9 at position 2.
  EXPECT_EQ(CalcTaiwanResidentCheck("A80000001"), CalcTaiwanCheck("A80000001"));
}

TEST(WriteTaiwanResident, Facts) {
  const Judging judging{testing::DayOf(kToday), Rules::kCurrent};
  char buffer[kMaxNumberVerdictSize];
  WrittenVerdict written = WriteVerdict("E886543212", judging, buffer);
  EXPECT_EQ(written.judgement.kind, NumberKind::kTaiwanResident);
  EXPECT_TRUE(written.judgement.valid);
  EXPECT_EQ(written.judgement.gender, Gender::kMale);
  EXPECT_EQ(AreaText(written.judgement), "高雄市");
  EXPECT_EQ(written.judgement.resident_form, ResidentForm::k2021);
  EXPECT_EQ(written.judgement.category, ResidentCategory::kHongKongOrMacao);
  EXPECT_TRUE(BirthplaceText(written.judgement).empty());

  written = WriteVerdict("BB12345678", judging, buffer);
  EXPECT_EQ(written.judgement.resident_form, ResidentForm::kLegacy);
  EXPECT_EQ(written.judgement.gender, Gender::kFemale);
  EXPECT_FALSE(written.judgement.category.has_value());

  written = WriteVerdict("A800000015", judging, buffer);
  EXPECT_FALSE(written.judgement.valid);
  EXPECT_EQ(written.judgement.expected_check, '4');
  EXPECT_TRUE(AreaText(written.judgement).empty());
}

}  // namespace
}  // namespace quenlor
