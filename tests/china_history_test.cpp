#include "engine/china_history.h"

#include "engine/json.h"
#include "engine/judgement.h"
#include "test_support.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace quenlor {
namespace {

struct RegionCase {
  int code;
  int birth_year;
  const char* traditional;
  const char* simplified;
  const char* english;
  const char* korean;
  RegionStatus status;
  int from;
  int until;
  std::vector<std::int32_t> successors;
};

// Each place against the yearly lists, read by hand; judged in 2026. English names every division
// in Hanyu Pinyin with its kind translated, those the 1999 county table lacks as well; Korean
// names the province in Hangul and the rest in Simplified Chinese.
TEST(ChinaRegionPlace, NamesTheCodeAsItStoodInTheHoldersYears) {
  const RegionCase cases[] = {
      {110115,
       1990,
       "北京市大興區",
       "北京市大兴区",
       "Daxing District, Beijing",
       "베이징시 大兴区",
       RegionStatus::kInUse,
       2001,
       0,
       {}},
      {110103,
       1980,
       "北京市崇文區（2010 年併入東城區）",
       "北京市崇文区（2010年并入东城区）",
       "Chongwen District, Beijing (merged into Dongcheng District in 2010)",
       "베이징시 崇文区(2010년 东城区에 편입)",
       RegionStatus::kRetired,
       1981,
       2010,
       {110101}},
      {110224,
       1990,
       "北京市大興縣（2001 年改為大興區）",
       "北京市大兴县（2001年改为大兴区）",
       "Daxing County, Beijing (became Daxing District in 2001)",
       "베이징시 大兴县(2001년 개편, 지금의 大兴区)",
       RegionStatus::kRetired,
       1981,
       2001,
       {110115}},
      // Moved to another prefecture under its own name: the English, which names no county's
      // prefecture, names the new one.
      {442423,
       1984,
       "廣東省梅縣地區豐順縣（1988 年改為梅州市豐順縣）",
       "广东省梅县地区丰顺县（1988年改为梅州市丰顺县）",
       "Fengshun County, Guangdong (became Fengshun County, Meizhou in 1988)",
       "광둥성 梅县地区丰顺县(1988년 개편, 지금의 梅州市丰顺县)",
       RegionStatus::kRetired,
       1981,
       1988,
       {441423}},
      // Renamed under its own code.
      {120110,
       1985,
       "天津市東郊區（1992 年改名為東麗區）",
       "天津市东郊区（1992年改名为东丽区）",
       "Dongjiao District, Tianjin (renamed Dongli District in 1992)",
       "톈진시 东郊区(1992년 개칭, 지금의 东丽区)",
       RegionStatus::kRetired,
       1981,
       1992,
       {120110}},
      // Divided between two districts, one of them in another year.
      {130124,
       1988,
       "河北省石家莊市欒城縣（2014 年分屬裕華區、欒城區）",
       "河北省石家庄市栾城县（2014年分属裕华区、栾城区）",
       "Luancheng County, Hebei (divided among Yuhua District and Luancheng District in 2014)",
       "허베이성 石家庄市栾城县(2014년 裕华区, 栾城区에 분할 편입)",
       RegionStatus::kRetired,
       1986,
       2014,
       {130108, 130111}},
      // Given to two places: the one in use when the years begin, else the first of them.
      {511402,
       1996,
       "四川省涪陵市枳城區（1997 年改為重慶市涪陵區）",
       "四川省涪陵市枳城区（1997年改为重庆市涪陵区）",
       "Zhicheng District, Fuling, Sichuan (became Fuling District, Chongqing in 1997)",
       "쓰촨성 涪陵市枳城区(1997년 개편, 지금의 충칭시 涪陵区)",
       RegionStatus::kRetired,
       1995,
       1997,
       {500102}},
      {511402,
       2001,
       "四川省眉山市東坡區",
       "四川省眉山市东坡区",
       "Dongpo District, Meishan, Sichuan",
       "쓰촨성 眉山市东坡区",
       RegionStatus::kInUse,
       2000,
       0,
       {}},
      {511402,
       1960,
       "四川省涪陵市枳城區（1997 年改為重慶市涪陵區）",
       "四川省涪陵市枳城区（1997年改为重庆市涪陵区）",
       "Zhicheng District, Fuling, Sichuan (became Fuling District, Chongqing in 1997)",
       "쓰촨성 涪陵市枳城区(1997년 개편, 지금의 충칭시 涪陵区)",
       RegionStatus::kRetired,
       1995,
       1997,
       {500102}},
      // A prefecture and a province.
      {130100,
       1990,
       "河北省石家莊市",
       "河北省石家庄市",
       "Shijiazhuang, Hebei",
       "허베이성 石家庄市",
       RegionStatus::kInUse,
       1981,
       0,
       {}},
      {440000, 1990, "廣東省", "广东省", "Guangdong", "광둥성", RegionStatus::kInUse, 1981, 0, {}},
      // No year's list has the code: its prefecture's or its province's name, and a note.
      {119999,
       1990,
       "北京市（縣級代碼不在任何一年的行政區劃代碼表中）",
       "北京市（县级代码不在任何一年的行政区划代码表中）",
       "Beijing (its county code is in no year's list)",
       "베이징시(현급 코드가 어느 해의 행정구역 코드표에도 없음)",
       RegionStatus::kUnlisted,
       0,
       0,
       {}},
      {130199,
       1990,
       "河北省石家莊市（縣級代碼不在任何一年的行政區劃代碼表中）",
       "河北省石家庄市（县级代码不在任何一年的行政区划代码表中）",
       "Shijiazhuang, Hebei (its county code is in no year's list)",
       "허베이성 石家庄市(현급 코드가 어느 해의 행정구역 코드표에도 없음)",
       RegionStatus::kUnlisted,
       0,
       0,
       {}},
  };
  for (const RegionCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.birth_year));
    const std::uint16_t place = ChinaRegionPlace(c.code, c.birth_year, 2026);
    ASSERT_NE(place, 0);
    EXPECT_EQ(ChinaRegionName(place, PlaceNames::kTraditional), c.traditional);
    EXPECT_EQ(ChinaRegionName(place, PlaceNames::kSimplified), c.simplified);
    EXPECT_EQ(ChinaRegionName(place, PlaceNames::kEnglish), c.english);
    EXPECT_EQ(ChinaRegionName(place, PlaceNames::kKorean), c.korean);
    const RegionFacts facts = ChinaRegionFacts(place);
    EXPECT_EQ(facts.status, c.status);
    EXPECT_EQ(facts.from, c.from);
    EXPECT_EQ(facts.until, c.until);
    EXPECT_EQ(std::vector<std::int32_t>(facts.successors.begin(), facts.successors.end()),
              c.successors);
  }
}

TEST(ChinaRegionPlace, NoneForAProvinceThatNoListHas) {
  for (const int code : {990101, 0, 100101, 300000, 720000, 830000, 999999, -1, 1000000}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(ChinaRegionPlace(code, 1990, 2026), 0);
  }
  for (const int province : {11, 46, 50, 65, 71, 81, 82})
    EXPECT_TRUE(ChinaProvinceListed(province));
  for (const int province : {0, 10, 16, 47, 66, 70, 83, 91, 99, -1, 100}) {
    EXPECT_FALSE(ChinaProvinceListed(province));
  }
}

// Every record of the lists, looked up in a year it was in use (not before the first cards):
// the unpacked table gives back its years and its name.
TEST(ChinaRegionPlace, EveryRecordOfTheListsInAYearOfItsUse) {
  std::ifstream in(QUENLOR_AREACODES_CSV);
  ASSERT_TRUE(in) << QUENLOR_AREACODES_CSV;
  std::string line;
  std::getline(in, line);  // the header
  int checked = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    if (fields.size() < 8) fields.resize(8);
    const int code = std::stoi(fields[0]);
    const int from = std::stoi(fields[6]);
    const int until = fields[7].empty() ? 0 : std::stoi(fields[7]);
    const int year = std::max(from, kFirstCardYear);
    if (until != 0 && until <= year) continue;
    SCOPED_TRACE(line);
    const std::uint16_t place = ChinaRegionPlace(code, year, year);
    const RegionFacts facts = ChinaRegionFacts(place);
    EXPECT_EQ(facts.status, until == 0 ? RegionStatus::kInUse : RegionStatus::kRetired);
    EXPECT_EQ(facts.from, from);
    EXPECT_EQ(facts.until, until);
    std::string name(ChinaRegionName(place, PlaceNames::kSimplified));
    name = name.substr(0, name.find("（"));
    EXPECT_TRUE(name.ends_with(fields[3])) << name;
    // English writes no Chinese character, for the place and what became of it: nothing past
    // the two-byte letters of Latin (Ü of Ürümqi).
    const std::string_view english = ChinaRegionName(place, PlaceNames::kEnglish);
    EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0xE0;
    })) << english;
    // A record in use has no successor; a retired one may have none, when the lists link its
    // area to no code.
    if (until == 0) {
      EXPECT_TRUE(facts.successors.empty());
    }
    for (const std::int32_t successor : facts.successors) {
      EXPECT_EQ(ChinaRegionFacts(ChinaRegionPlace(successor, 2024, 2026)).status,
                RegionStatus::kInUse)
          << successor;
    }
    ++checked;
  }
  EXPECT_GT(checked, 6000);
}

// Records that the 1999 county table does not name, against their English checked by hand.
TEST(ChinaRegionPlace, EnglishOfRecordsSinceTheCountyTable) {
  std::ifstream in(QUENLOR_REGION_ENGLISH_CHECKED);
  ASSERT_TRUE(in) << QUENLOR_REGION_ENGLISH_CHECKED;
  std::size_t rows = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream row(line);
    std::string code;
    std::string year;
    std::string english;
    ASSERT_TRUE(std::getline(row, code, '\t') && std::getline(row, year, '\t') &&
                std::getline(row, english))
        << line;
    SCOPED_TRACE(line);
    const std::uint16_t place = ChinaRegionPlace(std::stoi(code), std::stoi(year), 2026);
    EXPECT_EQ(ChinaRegionName(place, PlaceNames::kEnglish), english);
    ++rows;
  }
  EXPECT_GT(rows, 0U);
}

TEST(ChinaRegionPlace, EveryNameFitsItsBound) {
  for (int code = 0; code <= 999999; code += 1) {
    const std::uint16_t place = ChinaRegionPlace(code, 1984, 2026);
    if (place == 0) continue;
    for (const PlaceNames names :
         {PlaceNames::kTraditional, PlaceNames::kSimplified, PlaceNames::kEnglish}) {
      ASSERT_LE(ChinaRegionName(place, names).size(), kMaxRegionNameSize) << code;
    }
  }
}

// The mainland's numbers by today's rules: the birthplace of the holder's years, the region as
// data in the JSON line, and the fault of a province that no list has; the classic rules keep
// the 1999 table's words.
TEST(JudgeChina, BirthplaceOfTheHoldersYearsByTodaysRules) {
  const Judging current{testing::DayOf(20260615), Rules::kCurrent};
  const Judging classic{testing::DayOf(20260615), Rules::kClassic};
  EXPECT_EQ(testing::CurrentVerdict("110103198001010013", 20260615),
            "「110103198001010013」是一位於「西元 1980 年 1 月 1 日」出生在「北京市崇文區（2010 "
            "年併入東城區）」的中國「男性」身分證字號。");
  EXPECT_EQ(testing::ClassicVerdict("110103198001010013", 20260615),
            "「110103198001010013」是一位於「西元 1980 年 1 月 1 日」出生在「北京市崇文區」的中國"
            "「男性」身分證字號。");
  EXPECT_EQ(testing::CurrentVerdict("200101199001010019", 20260615),
            "第1-2碼應該是省級行政區的代碼，才是正確的中國身分證字號。");
  // A first digit 9 is a foreigner's permanent residence card today, whose province is 2 and 3.
  EXPECT_EQ(testing::CurrentVerdict("990101199001010019", 20260615),
            "第2-3碼應該是省級行政區的代碼，第4-6碼應該是國籍的數字代碼，才是正確的中國外國人永久居"
            "留身分證號碼。");
  EXPECT_EQ(testing::ClassicVerdict("990101199001010019", 20260615),
            "「990101199001010019」是一位於「西元 1990 年 1 月 1 日」出生在「未知出生地」的中國"
            "「男性」身分證字號。");
  // The old 15-digit form: its province is judged alike, its birthplace of the 1900s.
  EXPECT_EQ(testing::CurrentVerdict("990101900101001", 20260615),
            "第1-2碼應該是省級行政區的代碼，才是正確的中國舊身分證字號。");
  const Judgement old = Judge("110224900101001", current);
  ASSERT_TRUE(old.valid);
  EXPECT_EQ(BirthplaceText(old), "北京市大興縣（2001 年改為大興區）");
  EXPECT_EQ(BirthplaceText(Judge("110224900101001", classic)), "北京市大興縣");

  const Judgement judgement = Judge("110103198001010013", current);
  char line[MaxJsonLineSize(18)];
  char scratch[MaxVerdictSize(18)];
  const std::string json(
      line, WriteJsonLine("110103198001010013", judgement, Language::kEnglish, scratch, line));
  EXPECT_NE(json.find(",\"birthplace\":\"北京市崇文區（2010 年併入東城區）\",\"region\":{\"code\":"
                      "\"110103\",\"status\":\"retired\",\"from\":1981,\"until\":2010,"
                      "\"successors\":[\"110101\"]},\"faults\":[]}"),
            std::string::npos)
      << json;
  const Judgement faulty = Judge("200101199001010019", current);
  const std::string fault_json(
      line, WriteJsonLine("200101199001010019", faulty, Language::kEnglish, scratch, line));
  EXPECT_NE(fault_json.find("\"faults\":[{\"code\":\"region\",\"from\":1,\"to\":2}]"),
            std::string::npos)
      << fault_json;
  // A residence permit keeps its own sentence and has no region.
  const Judgement permit = Judge("810000199001010019", current);
  EXPECT_TRUE(permit.permit);
  EXPECT_EQ(permit.region_place, 0);
}

}  // namespace
}  // namespace quenlor
