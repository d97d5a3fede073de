// The table of expected Simplified Chinese and English verdicts, tests/wording_cases.tsv, held to
// the facts the engine finds: each sentence was written by hand, and this checks that it says what
// the judgement says (validity, gender, birth date, place, check character, upgrade, category,
// permit holders) and that every case stands in both languages.
#include "engine/encoding.h"
#include "engine/facts.h"
#include "engine/judgement.h"
#include "engine/verdict.h"
#include "tables/china_tables.h"
#include "tables/place_names.h"
#include "tables/taiwan_area_table.h"

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace quenlor {
namespace {

struct WordingCase {
  int line;
  std::string lang;
  std::string rules;
  std::string today;
  std::string input;
  std::string expected;
};

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
    fields.push_back(line.substr(start, tab - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

std::vector<WordingCase> ReadCases() {
  std::ifstream in(QUENLOR_WORDING_CASES);
  EXPECT_TRUE(in) << "cannot read " << QUENLOR_WORDING_CASES;
  std::vector<WordingCase> cases;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = SplitTabs(line);
    if (f.size() != 5) {
      ADD_FAILURE() << "line " << number << ": " << f.size() << " fields";
      continue;
    }
    cases.push_back({number, f[0], f[1], f[2], f[3], f[4]});
  }
  return cases;
}

// Today as the engine takes it, from YYYY-MM-DD; nothing for a malformed day.
std::optional<Today> ParseDay(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::string digits = text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const int date_number = std::stoi(digits);
  return Today{date_number, date_number / 10000, date_number / 10000 % 100};
}

// The judgement of a case with its Traditional Chinese verdict, whose remarks tell what the
// sentences must remark on.
struct JudgedCase : Judgement {
  std::string verdict;
};

JudgedCase DescribeNumber(const std::string& input, const Judging& judging) {
  JudgedCase judged{Judge(input, judging), VerdictForInput(input, judging).value_or("")};
  return judged;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

std::string EnglishDate(const BirthDate& date) {
  return std::to_string(date.day) + " " + std::string(kMonths[date.month - 1]) + " " +
         std::to_string(date.year);
}

std::string KoreanDate(const BirthDate& date) {
  return "생년월일은 " + std::to_string(date.year) + "년 " + std::to_string(date.month) + "월 " +
         std::to_string(date.day) + "일";
}

std::string SimplifiedDate(const BirthDate& date) {
  return "出生日期为" + std::to_string(date.year) + "年" + std::to_string(date.month) + "月" +
         std::to_string(date.day) + "日";
}

// The names a valid mainland number's birthplace is worded with: the province and the county
// row, when the tables hold them.
struct MainlandPlace {
  const ChinaProvinceNames* province = nullptr;
  const ChinaCounty* county = nullptr;
};

MainlandPlace FindMainlandPlace(std::string_view number) {
  const int province = std::stoi(std::string(number.substr(0, 2)));
  const int rest = std::stoi(std::string(number.substr(2, 4)));
  MainlandPlace place;
  for (const ChinaProvinceNames& names : ChinaProvinceNamesTable) {
    if (names.code == province) place.province = &names;
  }
  for (const ChinaCounty& row : ChinaCountyTable) {
    if (row.province == province && row.rest == rest) place.county = &row;
  }
  return place;
}

// What a Korean sentence must say of its judgement. No particle follows a slot whose last sound
// varies: the number takes 은(는), and the facts stand after the fixed words that name them.
void ExpectKoreanFactsSaid(const WordingCase& c, const JudgedCase& facts) {
  const std::string_view s = c.expected;
  const std::string number = "“" + c.input + "”은(는) ";
  if (!facts.kind) {
    EXPECT_TRUE(StartsWith(s, number + "지원하는 종류의 신분증 번호가 아닙니다(")) << s;
    return;
  }
  EXPECT_TRUE(StartsWith(s, number + "유효한 ")) << s;
  EXPECT_EQ(Contains(s, "번호가 아닙니다: "), !facts.valid) << s;
  EXPECT_FALSE(Contains(s, "「") || Contains(s, "」")) << s;
  if (facts.gender) {
    const std::string gender = *facts.gender == Gender::kMale ? "남성" : "여성";
    EXPECT_TRUE(Contains(s, "성별은 " + gender) || Contains(s, "소지자는 " + gender)) << s;
  }
  if (facts.birth_date) {
    EXPECT_TRUE(Contains(s, KoreanDate(*facts.birth_date))) << s;
  }
  const bool unborn = Contains(facts.verdict, "(尚未出生)");
  EXPECT_EQ(unborn, Contains(s, "(아직 오지 않은 날짜)")) << s;
  if (facts.birth_date && !unborn) {
    const int age = AgeOn(*facts.birth_date, *ParseDay(c.today));
    EXPECT_EQ(age >= 115, Contains(s, "일(만 " + std::to_string(age) + "세")) << s;
    EXPECT_EQ(age > 122, Contains(s, "세, 기록상 가장 오래 산 사람보다 많은 나이)")) << s;
  }
  if (facts.expected_check) {
    const std::string check(1, *facts.expected_check);
    EXPECT_TRUE(facts.valid ? Contains(s, "마지막 자리는 검사 숫자(" + check + ")가 아니지만")
                            : Contains(s, "는 " + check + "이어야 합니다."))
        << s;
  }
  if (facts.upgraded) {
    const std::string upgraded(facts.upgraded->data(), facts.upgraded->size());
    EXPECT_TRUE(Contains(s, "18자리 번호는 “" + upgraded + "”입니다.")) << s;
  }
  if (facts.category) {
    const ResidentCategoryNames& names =
        ResidentCategoryNamesTable[static_cast<std::size_t>(*facts.category)];
    EXPECT_TRUE(Contains(s, "신분은 " + std::string(names.korean) + ", ")) << s;
  }
  EXPECT_EQ(facts.foreigner, Contains(s, "외국인등록번호")) << s;
  if (facts.valid &&
      (*facts.kind == NumberKind::kTaiwan || *facts.kind == NumberKind::kTaiwanResident)) {
    const TaiwanAreaNames* area = FindTaiwanAreaNames(c.input[0]);
    ASSERT_NE(area, nullptr);
    std::string korean(area->korean);
    if (facts.rules == Rules::kCurrent) {
      const TaiwanAreaToday& today =
          TaiwanAreaTodayTable[static_cast<std::size_t>(c.input[0] - 'A')];
      korean = facts.resident_form == ResidentForm::k2021 ? today.korean : today.then_korean;
    }
    EXPECT_TRUE(Contains(s, "지는 " + korean + "입니다.")) << s;
  }
  if (facts.permit) {
    const int region = std::stoi(c.input.substr(0, 6));
    for (const PermitHolderNames& holders : PermitHolderNamesTable) {
      if (holders.region_code != region) continue;
      EXPECT_TRUE(Contains(s, "성 " + std::string(holders.korean) + ", 생년월일은 ")) << s;
    }
  } else if (facts.valid &&
             (*facts.kind == NumberKind::kChina || *facts.kind == NumberKind::kChina15)) {
    // The province in Hangul, the county in the mainland's characters, a heading left out.
    const MainlandPlace place = FindMainlandPlace(c.input);
    std::string words = "출생지는 알 수 없습니다.";
    if (place.province) {
      const std::string_view county =
          place.county ? place.county->simplified.substr(0, place.county->simplified.find('('))
                       : std::string_view();
      words = "출생지는 " + std::string(place.province->korean) +
              (county.empty() ? "" : " " + std::string(county));
    }
    EXPECT_TRUE(Contains(s, words)) << s << "\nlacks " << words;
  }
}

// What every sentence must say of its judgement, in each language.
void ExpectFactsSaid(const WordingCase& c, const JudgedCase& facts) {
  if (c.lang == "ko") {
    ExpectKoreanFactsSaid(c, facts);
    return;
  }
  const bool en = c.lang == "en";
  const std::string_view s = c.expected;
  if (!facts.kind) {
    // The text is quoted, and not said to be what was typed: with compacting it is not.
    EXPECT_TRUE(en ? StartsWith(s, "“" + c.input + "” is not an identity card number")
                   : StartsWith(s, "“" + c.input + "”不是本程序支持的身份证号码"))
        << s;
    return;
  }
  if (facts.valid) {
    EXPECT_TRUE(en ? StartsWith(s, "“" + c.input + "” is a valid ")
                   : StartsWith(s, "“" + c.input + "”是有效的"))
        << s;
  } else {
    EXPECT_TRUE(en ? StartsWith(s, "“" + c.input + "” is not a valid ")
                   : StartsWith(s, "“" + c.input + "”不是有效的"))
        << s;
  }
  // Only the number stands in quotation marks, and no corner bracket of Traditional text.
  EXPECT_FALSE(Contains(s, "「") || Contains(s, "」")) << s;
  if (facts.gender) {
    const bool male = *facts.gender == Gender::kMale;
    if (en) {
      EXPECT_TRUE(Contains(s, male ? " a male " : " a female ")) << s;
    } else {
      EXPECT_TRUE(Contains(s, male ? "男性" : "女性")) << s;
    }
    // Words that fit a holder of any age.
    EXPECT_FALSE(Contains(s, " man ") || Contains(s, " woman ")) << s;
  }
  if (facts.birth_date) {
    EXPECT_TRUE(
        Contains(s, en ? EnglishDate(*facts.birth_date) : SimplifiedDate(*facts.birth_date)))
        << s;
  }
  const bool unborn = Contains(facts.verdict, "(尚未出生)");
  EXPECT_EQ(unborn, Contains(s, en ? " (a date still to come)" : "（尚未到来）")) << s;
  if (facts.birth_date && !unborn) {
    // From 115 on the holder's age, and past 122 that no one on record was as old.
    const std::optional<Today> today = ParseDay(c.today);
    const int age = AgeOn(*facts.birth_date, *today);
    const std::string years = std::to_string(age);
    const std::string aged = en ? " (aged " + years : "（" + years + "岁";
    EXPECT_EQ(age >= 115, Contains(s, aged)) << s;
    EXPECT_EQ(age > 122,
              Contains(s, en ? ", older than anyone on record)" : "，超过有记录以来最长寿的人）"))
        << s;
  }
  if (facts.expected_check) {
    const std::string check(1, *facts.expected_check);
    if (facts.valid) {
      // A Korean number without a check digit, by today's rules.
      EXPECT_TRUE(Contains(s, en ? "; its last digit is not the check digit, " + check + ","
                                 : "最后一位不是校验码（校验码应为" + check + "）"))
          << s;
    } else {
      EXPECT_TRUE(en ? Contains(s, " should be " + check + ".")
                     : Contains(s, "位校验码应为" + check + "。"))
          << s;
    }
  }
  if (facts.upgraded) {
    EXPECT_TRUE(Contains(s, std::string(facts.upgraded->data(), facts.upgraded->size()))) << s;
  }
  if (facts.category) {
    const ResidentCategoryNames& names =
        ResidentCategoryNamesTable[static_cast<std::size_t>(*facts.category)];
    EXPECT_TRUE(Contains(s, en ? ", a " + std::string(names.english) + ","
                               : "身份为" + std::string(names.simplified) + "，"))
        << s;
  }
  if (facts.foreigner) {
    EXPECT_TRUE(Contains(s, en ? "foreign resident registration number" : "外国人登录号码")) << s;
  }
  if (facts.valid &&
      (*facts.kind == NumberKind::kTaiwan || *facts.kind == NumberKind::kTaiwanResident)) {
    const TaiwanAreaNames* area = FindTaiwanAreaNames(c.input[0]);
    ASSERT_NE(area, nullptr);
    std::string english(area->english);
    std::string simplified(area->simplified);
    // Today's rules name the area as it is today on the 2021 form, as it was and is on the others.
    if (facts.rules == Rules::kCurrent) {
      const TaiwanAreaToday& today =
          TaiwanAreaTodayTable[static_cast<std::size_t>(c.input[0] - 'A')];
      const bool form_2021 = facts.resident_form == ResidentForm::k2021;
      english = form_2021 ? today.english : today.then_english;
      simplified = form_2021 ? today.simplified : today.then_simplified;
    }
    EXPECT_TRUE(Contains(s, en ? " " + english + "." : "为" + simplified + "。")) << s;
  }
  if (facts.permit) {
    const int region = std::stoi(c.input.substr(0, 6));
    for (const PermitHolderNames& holders : PermitHolderNamesTable) {
      if (holders.region_code != region) continue;
      EXPECT_TRUE(Contains(s, en ? " " + std::string(holders.english) + " born on "
                                 : "性" + std::string(holders.simplified) + "，"))
          << s;
    }
  } else if (facts.valid &&
             (*facts.kind == NumberKind::kChina || *facts.kind == NumberKind::kChina15)) {
    const MainlandPlace place = FindMainlandPlace(c.input);
    std::string words;
    if (!place.province) {
      words = en ? " whose birthplace is unknown" : "出生地不详";
    } else if (en) {
      // The county's own division first, the province last.
      words = " whose birthplace is " + (place.county && !place.county->english.empty()
                                             ? std::string(place.county->english) + ", "
                                             : std::string());
      EXPECT_TRUE(Contains(s, std::string(place.province->english))) << s;
    } else {
      // A heading of the lists in brackets names no place and is left out.
      const std::string_view county =
          place.county ? place.county->simplified.substr(0, place.county->simplified.find('('))
                       : std::string_view();
      words = "出生地为" + std::string(place.province->simplified) + std::string(county);
    }
    EXPECT_TRUE(Contains(s, words)) << s << "\nlacks " << words;
  }
}

// Every case is worded in every language but the program's own, whose sentences other tests hold.
TEST(WordingCases, WellFormedAndInEveryAddedLanguage) {
  const std::vector<WordingCase> cases = ReadCases();
  ASSERT_FALSE(cases.empty());
  std::map<std::tuple<std::string, std::string, std::string>, std::map<std::string, int>> seen;
  for (const WordingCase& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + ": " + c.input);
    const std::optional<Language> language = LanguageOfTag(c.lang);
    EXPECT_TRUE(language.has_value() && *language != kLanguages[0]) << c.lang;
    EXPECT_TRUE(c.rules == "classic" || c.rules == "current") << c.rules;
    EXPECT_TRUE(ParseDay(c.today).has_value()) << c.today;
    EXPECT_FALSE(c.input.empty());
    // One line of valid UTF-8 without control characters, ending as a sentence ends.
    EXPECT_EQ(ValidUtf8(c.expected), c.expected);
    for (const char ch : c.expected) EXPECT_GE(static_cast<unsigned char>(ch), 0x20);
    EXPECT_TRUE(c.lang != "zh-Hans" ? c.expected.back() == '.'
                                    : StartsWith(c.expected.substr(c.expected.size() - 3), "。"))
        << c.expected;
    if (c.lang == "zh-Hans") {
      // Full-width punctuation around the Chinese text.
      for (const std::string_view ascii : {",", ";", ":", "!", "?"}) {
        EXPECT_FALSE(Contains(c.expected, ascii)) << c.expected;
      }
    }
    ++seen[{c.rules, c.today, c.input}][c.lang];
  }
  for (const auto& [key, langs] : seen) {
    SCOPED_TRACE(std::get<2>(key));
    EXPECT_EQ(langs.size(), kLanguages.size() - 1) << "not in every added language";
    for (const auto& [lang, count] : langs) EXPECT_EQ(count, 1) << lang << " twice";
  }
}

// The engine words each case exactly as written, in the case's language, on its day by its rules.
TEST(WordingCases, TheEngineWordsEachCaseAsWritten) {
  for (const WordingCase& c : ReadCases()) {
    SCOPED_TRACE("line " + std::to_string(c.line) + ": " + c.lang + " " + c.input);
    const std::optional<Today> today = ParseDay(c.today);
    ASSERT_TRUE(today.has_value());
    const Rules rules = c.rules == "current" ? Rules::kCurrent : Rules::kClassic;
    const std::optional<Language> language = LanguageOfTag(c.lang);
    ASSERT_TRUE(language.has_value());
    EXPECT_EQ(VerdictForInput(c.input, Judging{*today, rules}, *language).value_or(""), c.expected);
  }
}

TEST(WordingCases, SayTheFactsOfTheJudgement) {
  for (const WordingCase& c : ReadCases()) {
    SCOPED_TRACE("line " + std::to_string(c.line) + ": " + c.lang + " " + c.input);
    const std::optional<Today> today = ParseDay(c.today);
    ASSERT_TRUE(today.has_value());
    const Rules rules = c.rules == "current" ? Rules::kCurrent : Rules::kClassic;
    ExpectFactsSaid(c, DescribeNumber(c.input, Judging{*today, rules}));
  }
}

}  // namespace
}  // namespace quenlor

namespace quenlor {
namespace {

// Tags as browsers and systems send them, by BCP 47 lookup and in any case.
TEST(LanguageOfTag, ReadsTagsAsBrowsersNameLanguages) {
  const struct {
    std::string_view tag;
    std::optional<Language> language;
  } cases[] = {
      {"zh-Hant", Language::kTraditionalChinese},
      {"zh-Hans", Language::kSimplifiedChinese},
      {"en", Language::kEnglish},
      {"en-US", Language::kEnglish},
      {"EN-gb", Language::kEnglish},
      {"zh-TW", Language::kTraditionalChinese},
      {"zh-hk", Language::kTraditionalChinese},
      {"zh-MO", Language::kTraditionalChinese},
      {"zh-Hant-HK", Language::kTraditionalChinese},
      {"zh-Hant-CN", Language::kTraditionalChinese},  // the script decides before the region
      {"zh-Hans-TW", Language::kSimplifiedChinese},
      {"zh-CN", Language::kSimplifiedChinese},
      {"zh-SG", Language::kSimplifiedChinese},
      {"zh", Language::kSimplifiedChinese},
      {"ZH", Language::kSimplifiedChinese},
      {"ko", Language::kKorean},
      {"ko-KR", Language::kKorean},
      {"ko-Kore-KR", Language::kKorean},
      {"KO-kr", Language::kKorean},
      {"kok", std::nullopt},
      {"zh-yue-HK", Language::kTraditionalChinese},
      {"zh-Hant-TW-u-ca-roc", Language::kTraditionalChinese},
      {"fr", std::nullopt},
      {"fr-TW", std::nullopt},
      {"zhx", std::nullopt},
      {"e", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"zh-", std::nullopt},
      {"zh--TW", std::nullopt},
      {"zh_TW", std::nullopt},
      {"en US", std::nullopt},
      {"zh-Hant\n", std::nullopt},
      {std::string_view("zh\0TW", 5), std::nullopt},
      {"zh-Hant-TW-aaaaaaaa-bbbbbbbb-cccccc", Language::kTraditionalChinese},  // 35 bytes
      {"zh-Hant-TW-aaaaaaaa-bbbbbbbb-ccccccc", std::nullopt},                  // 36
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageOfTag(c.tag), c.language) << c.tag;
  }
  // Every tag the engine writes reads back as its language.
  for (const Language language : kLanguages) {
    EXPECT_EQ(LanguageOfTag(LanguageTag(language)), language);
  }
}

}  // namespace
}  // namespace quenlor
