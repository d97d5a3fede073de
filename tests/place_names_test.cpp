#include "tables/place_names.h"

#include "engine/facts.h"
#include "tables/china_tables.h"
#include "tables/taiwan_area_table.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace quenlor {
namespace {

using testing::DayOf;

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool IsPrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// The English names are plain ASCII words that start with a capital, with no double blank.
void ExpectEnglishName(std::string_view english) {
  EXPECT_TRUE(IsPrintableAscii(english)) << english;
  ASSERT_FALSE(english.empty());
  EXPECT_TRUE(english.front() >= 'A' && english.front() <= 'Z') << english;
  EXPECT_EQ(english.find("  "), std::string_view::npos) << english;
  EXPECT_NE(english.back(), ' ') << english;
}

TEST(ChinaProvinceNamesTable, RowForRowBesideTheProvinceTable) {
  ASSERT_EQ(ChinaProvinceNamesTable.size(), ChinaProvinceTable.size());
  for (std::size_t i = 0; i < ChinaProvinceNamesTable.size(); ++i) {
    const ChinaProvinceNames& names = ChinaProvinceNamesTable[i];
    const ChinaProvince& province = ChinaProvinceTable[i];
    SCOPED_TRACE(province.name);
    EXPECT_EQ(names.code, province.code);
    ExpectEnglishName(names.english);
    // The same kind of division in both scripts, and no kind in English.
    struct Suffix {
      std::string_view traditional, simplified;
    };
    for (const Suffix& s : {Suffix{"市", "市"}, Suffix{"省", "省"}, Suffix{"自治區", "自治区"}}) {
      EXPECT_EQ(EndsWith(province.name, s.traditional), EndsWith(names.simplified, s.simplified));
    }
    for (std::string_view kind : {"Province", "Municipality", "Region", "City"}) {
      EXPECT_EQ(names.english.find(kind), std::string_view::npos) << names.english;
    }
  }
}

TEST(ChinaProvinceNamesTable, TellingRows) {
  struct Row {
    int code;
    const char* simplified;
    const char* english;
  };
  const Row rows[] = {
      {11, "北京市", "Beijing"},
      {14, "山西省", "Shanxi"},
      {15, "内蒙古自治区", "Inner Mongolia"},
      {23, "黑龙江省", "Heilongjiang"},
      {44, "广东省", "Guangdong"},
      {45, "广西壮族自治区", "Guangxi"},
      {54, "西藏自治区", "Tibet"},
      {61, "陕西省", "Shaanxi"},
      {65, "新疆维吾尔自治区", "Xinjiang"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    const ChinaProvinceNames* found = nullptr;
    for (const ChinaProvinceNames& names : ChinaProvinceNamesTable) {
      if (names.code == row.code) found = &names;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->simplified, row.simplified);
    EXPECT_EQ(found->english, row.english);
  }
}

TEST(TaiwanAreaNamesTable, RowForRowBesideTheAreaTable) {
  ASSERT_EQ(TaiwanAreaNamesTable.size(), TaiwanAreaTable.size());
  for (std::size_t i = 0; i < TaiwanAreaNamesTable.size(); ++i) {
    const TaiwanAreaNames& names = TaiwanAreaNamesTable[i];
    const TaiwanArea& area = TaiwanAreaTable[i];
    SCOPED_TRACE(area.name);
    EXPECT_EQ(names.letter, area.letter);
    EXPECT_EQ(FindTaiwanAreaNames(area.letter), &names);
    ExpectEnglishName(names.english);
    // Three characters of three UTF-8 bytes, a city or a county in all three names alike.
    EXPECT_EQ(names.simplified.size(), 9u);
    EXPECT_EQ(EndsWith(area.name, "市"), EndsWith(names.simplified, "市"));
    EXPECT_EQ(EndsWith(area.name, "市"), EndsWith(names.english, " City"));
    EXPECT_EQ(EndsWith(area.name, "縣"), EndsWith(names.simplified, "县"));
    EXPECT_EQ(EndsWith(area.name, "縣"), EndsWith(names.english, " County"));
    // 台 is written alike in both scripts.
    EXPECT_EQ(area.name.substr(0, 3) == "台", names.simplified.substr(0, 3) == "台");
  }
  EXPECT_EQ(FindTaiwanAreaNames('a'), nullptr);
  EXPECT_EQ(FindTaiwanAreaNames('@'), nullptr);
}

TEST(TaiwanAreaNamesTable, TellingRows) {
  struct Row {
    char letter;
    const char* simplified;
    const char* english;
  };
  const Row rows[] = {
      {'A', "台北市", "Taipei City"},    {'C', "基隆市", "Keelung City"},
      {'G', "宜兰县", "Yilan County"},   {'H', "桃园县", "Taoyuan County"},
      {'I', "嘉义市", "Chiayi City"},    {'P', "云林县", "Yunlin County"},
      {'U', "花莲县", "Hualien County"}, {'W', "金门县", "Kinmen County"},
      {'Y', "阳明山", "Yangmingshan"},   {'Z', "连江县", "Lienchiang County"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.letter);
    const TaiwanAreaNames* names = FindTaiwanAreaNames(row.letter);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->simplified, row.simplified);
    EXPECT_EQ(names->english, row.english);
  }
}

// The Traditional names are the engine's own: a valid permit number's birthplace fact.
TEST(PermitHolderNamesTable, TraditionalNamesAreTheVerdictsOwn) {
  const std::string numbers[] = {"810000199001010019", "820000198506150022", "830000200002291237"};
  ASSERT_EQ(PermitHolderNamesTable.size(), std::size(numbers));
  for (std::size_t i = 0; i < PermitHolderNamesTable.size(); ++i) {
    const PermitHolderNames& names = PermitHolderNamesTable[i];
    SCOPED_TRACE(names.region_code);
    EXPECT_EQ(std::stoi(numbers[i].substr(0, 6)), names.region_code);
    const Judgement facts = Judge(numbers[i], Judging{DayOf(20251222), Rules::kCurrent});
    ASSERT_TRUE(facts.permit);
    EXPECT_EQ(BirthplaceText(facts), names.traditional);
    ExpectEnglishName(names.english);
    EXPECT_TRUE(EndsWith(names.english, " resident")) << names.english;
    EXPECT_TRUE(EndsWith(names.simplified, "居民")) << names.simplified;
  }
  EXPECT_EQ(PermitHolderNamesTable[1].simplified, "澳门居民");
  EXPECT_EQ(PermitHolderNamesTable[2].simplified, "台湾居民");
}

// Row i is the category ResidentCategory(i), as the verdict of a number of that category words it.
TEST(ResidentCategoryNamesTable, InTheOrderOfTheCategories) {
  struct Row {
    const char* number;
    ResidentCategory category;
  };
  const Row rows[] = {
      {"A800000014", ResidentCategory::kForeignOrStateless},
      {"D971234565", ResidentCategory::kNationalWithoutHousehold},
      {"E886543212", ResidentCategory::kHongKongOrMacao},
      {"F990000018", ResidentCategory::kMainland},
  };
  ASSERT_EQ(ResidentCategoryNamesTable.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].number);
    const ResidentCategoryNames& names = ResidentCategoryNamesTable[i];
    const Judging judging{DayOf(20251222), Rules::kCurrent};
    const Judgement facts = Judge(rows[i].number, judging);
    const std::string verdict = VerdictForInput(rows[i].number, judging).value_or("");
    ASSERT_EQ(facts.category, rows[i].category);
    EXPECT_EQ(static_cast<std::size_t>(rows[i].category), i);
    EXPECT_NE(verdict.find("「" + std::string(names.traditional) + "」"), std::string::npos)
        << verdict;
    EXPECT_FALSE(names.simplified.empty());
    // The name follows "a" inside a sentence: it begins with a consonant.
    EXPECT_TRUE(IsPrintableAscii(names.english)) << names.english;
    ASSERT_FALSE(names.english.empty());
    EXPECT_EQ(std::string_view("aeiouAEIOU").find(names.english.front()), std::string_view::npos)
        << names.english;
  }
  EXPECT_EQ(ResidentCategoryNamesTable[0].simplified, "外国人或无国籍人士");
  EXPECT_EQ(ResidentCategoryNamesTable[1].simplified, "无户籍国民");
  EXPECT_EQ(ResidentCategoryNamesTable[2].simplified, "香港或澳门居民");
  // The mainland's own word for its people, not Taiwan's legal term 大陸地區人民.
  EXPECT_EQ(ResidentCategoryNamesTable[3].simplified, "大陆居民");
}

}  // namespace
}  // namespace quenlor
