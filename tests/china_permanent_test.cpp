#include "engine/kinds/china_permanent.h"

#include "engine/json.h"
#include "engine/kinds.h"
#include "engine/make.h"
#include "engine/random.h"
#include "engine/verdict.h"
#include "tables/china_tables.h"
#include "tables/country_table.h"
#include "test_support.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quenlor {
namespace {

using testing::Case;
using testing::ClassicVerdict;
using testing::CurrentVerdict;
using testing::DayOf;

constexpr int kToday = 20260615;

const Judging kCurrent{DayOf(kToday), Rules::kCurrent};

TEST(JudgeChinaPermanent, VerdictsByCurrentRules) {
  const Case cases[] = {
      {"911840199001010018",
       "「911840199001010018」是一位於「西元 1990 年 1 月 1 日」出生、國籍為「美國」、在「北京市」"
       "核發的「男性」中國外國人永久居留身分證號碼。"},
      {"944410198506150028",
       "「944410198506150028」是一位於「西元 1985 年 6 月 15 日」出生、國籍為「南韓」、在「廣東省」"
       "核發的「女性」中國外國人永久居留身分證號碼。"},
      // The lowest and highest codes of either list; a check value of 10 is X.
      {"96500420000101005X",
       "「96500420000101005X」是一位於「西元 2000 年 1 月 1 "
       "日」出生、國籍為「阿富汗」、在「新疆維吾"
       "爾自治區」核發的「男性」中國外國人永久居留身分證號碼。"},
      {"911894198001010020",
       "「911894198001010020」是一位於「西元 1980 年 1 月 1 "
       "日」出生、國籍為「尚比亞」、在「北京市」"
       "核發的「女性」中國外國人永久居留身分證號碼。"},
      // Faults: the check character alone; the province, the nationality and the birth date
      // together; the digits alone.
      {"911840199001010019", "最後一碼檢查碼應該是(8)，才是正確的中國外國人永久居留身分證號碼。"},
      {"990101199001010019",
       "第2-3碼應該是省級行政區的代碼，第4-6碼應該是國籍的數字代碼，才是正確的中國外國人永久居留身"
       "分證號碼。"},
      {"971000199002300010",
       "第2-3碼應該是省級行政區的代碼，第4-6碼應該是國籍的數字代碼，第7-14碼的出生日期應該是正確的"
       "日期格式，才是正確的中國外國人永久居留身分證號碼。"},
      {"911840202606160015",
       "第7-14碼的出生日期應該是正確的日期格式，才是正確的中國外國人永久居留身分證號碼。"},
      {"9118401990010100A8", "第1-17碼應該是數字(0)~(9)，才是正確的中國外國人永久居留身分證號碼。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(CurrentVerdict(c.input, kToday), c.expected);
  }
}

// Each part of the number spoilt alone gives its own fault at its own positions.
TEST(JudgeChinaPermanent, EachSpoiltPartGivesItsFault) {
  struct FaultCase {
    const char* number;
    FaultCode code;
    int from;
    int to;
    char expected;
  };
  const FaultCase cases[] = {
      {"9118401990010100A8", FaultCode::kDigits, 1, 17, 0},
      {"9A1840199001010018", FaultCode::kDigits, 1, 17, 0},
      {"901840199001010018", FaultCode::kRegion, 2, 3, 0},  // no province 01
      {"971840199001010018", FaultCode::kRegion, 2, 3, 0},  // Taiwan's 71 is no province here
      {"981840199001010018", FaultCode::kRegion, 2, 3, 0},  // nor Hong Kong's 81
      {"911000199001010018", FaultCode::kNationality, 4, 6, 0},
      {"911999199001010018", FaultCode::kNationality, 4, 6, 0},
      {"911840199013010018", FaultCode::kBirthDate, 7, 14, 0},
      {"911840199002290018", FaultCode::kBirthDate, 7, 14, 0},  // 1990 is no leap year
      {"911840009901010018", FaultCode::kBirthDate, 7, 14, 0},  // a year below 100
      {"911840202606160018", FaultCode::kBirthDate, 7, 14, 0},  // the day after today
      {"911840199001010019", FaultCode::kCheck, 18, 18, '8'},
      {"91184019900101001x", FaultCode::kCheck, 18, 18, '8'},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.number);
    const Judgement judgement = Judge(c.number, kCurrent);
    EXPECT_EQ(judgement.kind, NumberKind::kChinaPermanent);
    EXPECT_FALSE(judgement.valid);
    ASSERT_EQ(judgement.faults().size(), 1U);
    const Fault& fault = judgement.faults()[0];
    EXPECT_EQ(fault.code, c.code);
    EXPECT_EQ(fault.from, c.from);
    EXPECT_EQ(fault.to, c.to);
    EXPECT_EQ(fault.expected, c.expected);
  }
  // Today itself is a birth date a holder can have.
  EXPECT_TRUE(Judge("911840202606150018", kCurrent).valid);
}

TEST(JudgeChinaPermanent, FactsOfAValidNumber) {
  const Judgement judgement = Judge("944410198506150028", kCurrent);
  ASSERT_TRUE(judgement.valid);
  EXPECT_EQ(judgement.gender, Gender::kFemale);
  ASSERT_TRUE(judgement.birth_date);
  EXPECT_EQ(judgement.birth_date->year, 1985);
  EXPECT_EQ(judgement.birth_date->month, 6);
  EXPECT_EQ(judgement.birth_date->day, 15);
  EXPECT_EQ(PermanentNationalityCode(judgement), "410");
  ASSERT_NE(PermanentCountry(judgement), nullptr);
  EXPECT_EQ(CountryNameIn(*PermanentCountry(judgement), PlaceNames::kEnglish), "South Korea");
  EXPECT_EQ(ProvinceNameIn(PermanentProvinceRow(judgement), PlaceNames::kSimplified), "广东省");
  EXPECT_EQ(BirthplaceText(judgement), "");
  EXPECT_EQ(judgement.region_code, -1);

  char line[MaxJsonLineSize(18)];
  char scratch[MaxVerdictSize(18)];
  for (const Language language : kLanguages) {
    SCOPED_TRACE(LanguageTag(language));
    const std::string json(line,
                           WriteJsonLine("944410198506150028", judgement, language, scratch, line));
    // The facts are the same in every language.
    EXPECT_NE(json.find(",\"gender\":\"female\",\"birth_date\":\"1985-06-15\",\"nationality\":"
                        "\"410\",\"country\":\"南韓\",\"province\":\"廣東省\",\"faults\":[]}"),
              std::string::npos)
        << json;
  }
}

// The kind is today's only, and only from the day the cards were first issued: by the classic
// rules, and before that day, a first digit 9 is a mainland number's, word for word as ever.
TEST(JudgeChinaPermanent, KnownByTodaysRulesFromTheFirstDay) {
  EXPECT_EQ(ClassicVerdict("911840199001010018", kToday),
            "「911840199001010018」是一位於「西元 1990 年 1 月 1 日」出生在「未知出生地」的中國"
            "「男性」身分證字號。");
  EXPECT_EQ(Judge("911840199001010018", Judging{DayOf(20231130), Rules::kCurrent}).kind,
            NumberKind::kChina);
  EXPECT_EQ(CurrentVerdict("911840199001010018", 20231130),
            "第1-2碼應該是省級行政區的代碼，才是正確的中國身分證字號。");
  EXPECT_EQ(Judge("911840199001010018", Judging{DayOf(20231201), Rules::kCurrent}).kind,
            NumberKind::kChinaPermanent);
  // Mainland numbers of the other first digits stay what they were.
  EXPECT_EQ(Judge("110101198001010010", kCurrent).kind, NumberKind::kChina);
  EXPECT_EQ(Judge("810000199001010019", kCurrent).kind, NumberKind::kChina);
}

// Checked as this kind whatever its length or first digit.
TEST(JudgeChinaPermanent, CheckedAsTheKind) {
  Judging judging = kCurrent;
  judging.kind = NumberKind::kChinaPermanent;
  const Judgement mainland = Judge("110101198001010010", judging);
  EXPECT_EQ(mainland.kind, NumberKind::kChinaPermanent);
  ASSERT_EQ(mainland.faults().size(), 1U);
  EXPECT_EQ(mainland.faults()[0].code, FaultCode::kMark);
  EXPECT_EQ(mainland.faults()[0].from, 1);
  EXPECT_EQ(VerdictForInput("110101198001010010", judging, Language::kEnglish),
            "“110101198001010010” is not a valid mainland China foreigner's permanent residence "
            "ID card number: character 1 should be 9, the mark of a foreigner's card.");
  EXPECT_EQ(VerdictForInput("110101198001010010", judging),
            "第一碼應該是(9)，才是正確的中國外國人"
            "永久居留身分證號碼。");
  const Judgement short_text = Judge("91184019900101001", judging);
  ASSERT_EQ(short_text.faults().size(), 1U);
  EXPECT_EQ(short_text.faults()[0].code, FaultCode::kLength);
  EXPECT_EQ(short_text.typed_length, 17U);
  // Checked as a mainland number, a card's number is the mainland's to judge.
  judging.kind = NumberKind::kChina;
  EXPECT_EQ(Judge("911840199001010018", judging).faults()[0].code, FaultCode::kRegion);
}

TEST(CountryTable, CodesAndNames) {
  ASSERT_NE(FindCountry(840), nullptr);
  EXPECT_EQ(FindCountry(840), FindCountryOfAlpha3("USA"));
  EXPECT_EQ(FindCountry(4)->alpha3, (std::array<char, 3>{'A', 'F', 'G'}));
  EXPECT_EQ(FindCountry(0), nullptr);
  EXPECT_EQ(FindCountry(999), nullptr);
  EXPECT_EQ(FindCountryOfAlpha3("usa"), nullptr);
  EXPECT_EQ(FindCountryOfAlpha3("US"), nullptr);
  const Country& taiwan = *FindCountry(158);
  EXPECT_EQ(CountryNameIn(taiwan, PlaceNames::kTraditional), "台灣");
  const Country& korea = *FindCountry(410);
  EXPECT_EQ(CountryNameIn(korea, PlaceNames::kTraditional), "南韓");
  EXPECT_EQ(CountryNameIn(korea, PlaceNames::kSimplified), "韩国");
  EXPECT_EQ(CountryNameIn(korea, PlaceNames::kEnglish), "South Korea");
  EXPECT_EQ(CountryNameIn(korea, PlaceNames::kKorean), "대한민국");
  // Every row has a name in every column, and the codes are the three digits of ISO 3166-1.
  std::set<int> codes;
  for (const Country& country : CountryTable) {
    EXPECT_TRUE(codes.insert(country.code).second) << country.code;
    EXPECT_GT(country.code, 0);
    EXPECT_LT(country.code, 1000);
    for (const PlaceNames column : {PlaceNames::kTraditional, PlaceNames::kSimplified,
                                    PlaceNames::kEnglish, PlaceNames::kKorean}) {
      EXPECT_FALSE(CountryNameIn(country, column).empty()) << country.code;
    }
  }
}

TEST(MakeChinaPermanent, MadeNumbersAreValidWithTheirFacts) {
  SeedRandom(7);
  const std::vector<std::pair<MakeOption, std::string>> requests[] = {
      {},
      {{MakeOption::kGender, "female"}, {MakeOption::kNationality, "840"}},
      {{MakeOption::kGender, "male"}, {MakeOption::kNationality, "kor"}},
      {{MakeOption::kBorn, "2026-06-15"}, {MakeOption::kPlace, "65"}},
      {{MakeOption::kBorn, "1900..1901"}, {MakeOption::kNationality, "004"}},
  };
  for (const auto& options : requests) {
    MakeRequest request;
    for (const auto& [option, value] : options) {
      ASSERT_FALSE(SetMakeOption(request, option, value)) << value;
    }
    for (int i = 0; i < 200; ++i) {
      const Made made = Make(NumberKind::kChinaPermanent, kCurrent, request);
      ASSERT_FALSE(made.refusal) << made.refusal->message;
      SCOPED_TRACE(made.number);
      const Judgement judgement = Judge(made.number, kCurrent);
      ASSERT_TRUE(judgement.valid);
      EXPECT_EQ(judgement.kind, NumberKind::kChinaPermanent);
      EXPECT_EQ(made.number[0], '9');
      if (request.gender) {
        EXPECT_EQ(judgement.gender, request.gender);
      }
      if (request.nationality) {
        EXPECT_EQ(PermanentCountry(judgement)->code, request.nationality);
      } else {
        EXPECT_NE(PermanentNationalityCode(judgement), "156");
      }
      if (request.place) {
        EXPECT_EQ(made.number.substr(1, 2), *request.place);
      }
      if (request.born) {
        const BirthDate& born = *judgement.birth_date;
        const int day = born.year * 10000 + born.month * 100 + born.day;
        EXPECT_GE(day, request.born->first);
        EXPECT_LE(day, request.born->last);
      }
    }
  }
}

TEST(MakeChinaPermanent, RefusesWhatNoCardCarries) {
  struct RefusalCase {
    Judging judging;
    std::vector<std::pair<MakeOption, std::string>> options;
    MakeOption option;
    const char* message;
  };
  const RefusalCase cases[] = {
      {Judging{DayOf(kToday), Rules::kClassic},
       {},
       MakeOption::kRules,
       "numbers of kind cn-permanent are made by today's rules (current)"},
      {Judging{DayOf(20231130), Rules::kCurrent},
       {},
       MakeOption::kToday,
       "a day from 2023-12-01, when cards of kind cn-permanent were first issued"},
      {kCurrent,
       {{MakeOption::kPlace, "71"}},
       MakeOption::kPlace,
       "a province's two digits, 11 to 65"},
      {kCurrent,
       {{MakeOption::kPlace, "1101"}},
       MakeOption::kPlace,
       "a province's two digits, 11 to 65"},
      {kCurrent,
       {{MakeOption::kPlace, "A"}},
       MakeOption::kPlace,
       "a province's two digits, 11 to 65"},
      {kCurrent,
       {{MakeOption::kBorn, "2026-06-16"}},
       MakeOption::kBorn,
       "days that numbers of kind cn-permanent can carry by these rules up to today: "
       "0100-01-01..2026-06-15"},
      {kCurrent, {{MakeOption::kForm, "2021"}}, MakeOption::kForm, "for kind tw-resident only"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.message);
    MakeRequest request;
    for (const auto& [option, value] : c.options)
      ASSERT_FALSE(SetMakeOption(request, option, value));
    const std::optional<MakeRefusal> refusal =
        CheckMake(NumberKind::kChinaPermanent, c.judging, request);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->option, c.option);
    EXPECT_EQ(refusal->message, c.message);
  }
  // The nationality is read as a country's code, and only cards carry one.
  MakeRequest request;
  for (const char* value : {"", "84", "8400", "000", "999", "XXX", "US", "U5A", "８４０"}) {
    SCOPED_TRACE(value);
    const std::optional<MakeRefusal> refusal =
        SetMakeOption(request, MakeOption::kNationality, value);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message,
              "a country's three-digit numeric code or three-letter code of ISO 3166-1, as 840 or "
              "USA");
  }
  ASSERT_FALSE(SetMakeOption(request, MakeOption::kNationality, "Usa"));
  EXPECT_EQ(request.nationality, 840);
  const std::optional<MakeRefusal> refusal = CheckMake(NumberKind::kChina, kCurrent, request);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->option, MakeOption::kNationality);
  EXPECT_EQ(refusal->message, "numbers of kind cn carry no nationality");
}

}  // namespace
}  // namespace quenlor
