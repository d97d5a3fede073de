#include "engine/china_place.h"

#include "tables/china_tables.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace quenlor {
namespace {

TEST(ChinaBirthPlaceText, Wording) {
  struct PlaceCase {
    std::int16_t province;
    std::int16_t rest;
    const char* expected;
  };
  const PlaceCase cases[] = {
      {11, 101, "「北京市東城區」"},
      {11, 100, "「北京市(市轄區)」"},
      {11, 200, "「北京市(縣)」"},
      {13, 100, "「河北省石家莊市」"},
      {13, 101, "「河北省石家莊市(市轄區)」"},
      {13, 102, "「河北省石家莊市長安區」"},
      {13, 121, "「河北省井陘縣」"},
      {14, 2301, "「山西省孝義市」"},
      {23, 2301, "「黑龍江省綏化市(縣級)」"},
      {42, 9000, "「湖北省省直轄行政單位」"},
      {42, 9004, "「湖北省仙桃市」"},
      {50, 300, "「重慶市(市)」"},
      {46, 37, "「海南省西沙群島」"},
      {65, 9001, "「新疆維吾爾自治區石河子市」"},
      // The province is known, no county row has the code.
      {11, 0, "「北京市」"},
      {46, 0, "「海南省」"},
      {65, 9999, "「新疆維吾爾自治區」"},
      {13, 9999, "「河北省」"},
      // Provinces outside the table: the county table is not consulted.
      {71, 0, "「未知出生地」"},
      {81, 0, "「未知出生地」"},
      {99, 0, "「未知出生地」"},
      {0, 0, "「未知出生地」"},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.province * 10000 + c.rest);
    EXPECT_EQ(ChinaBirthPlaceText(c.province, c.rest), c.expected);
  }
}

// The wording from a first-match scan of both tables, kept simple to check the fast lookup.
std::string ScannedPlaceText(std::int16_t province, std::int16_t rest) {
  for (const ChinaProvince& p : ChinaProvinceTable) {
    if (p.code != province) continue;
    std::string text = "「" + std::string(p.name);
    for (const ChinaCounty& c : ChinaCountyTable) {
      if (c.province == province && c.rest == rest) {
        text += c.name;
        break;
      }
    }
    return text + "」";
  }
  return "「未知出生地」";
}

TEST(ChinaBirthPlaceText, SameAsScanningTheTables) {
  // Every row's code and its neighbours, which are mostly codes of no row.
  for (const ChinaCounty& row : ChinaCountyTable) {
    for (int rest = row.rest - 1; rest <= row.rest + 1; ++rest) {
      const auto r = static_cast<std::int16_t>(rest);
      SCOPED_TRACE(row.province * 10000 + rest);
      EXPECT_EQ(ChinaBirthPlaceText(row.province, r), ScannedPlaceText(row.province, r));
    }
  }
  for (const ChinaProvince& p : ChinaProvinceTable) {
    for (const std::int16_t rest : {0, 9999}) {
      EXPECT_EQ(ChinaBirthPlaceText(p.code, rest), ScannedPlaceText(p.code, rest));
    }
  }
}

}  // namespace
}  // namespace quenlor

namespace quenlor {
namespace {

std::string EnglishPlace(int region_code) {
  bool known = false;
  return std::string(ChinaBirthPlaceSlot(region_code, PlaceNames::kEnglish, known).view());
}

std::string SimplifiedPlace(int region_code) {
  bool known = false;
  return std::string(ChinaBirthPlaceSlot(region_code, PlaceNames::kSimplified, known).view());
}

// The English birthplace names a district after its city and every place before its province;
// a heading of the lists is the place it heads.
TEST(ChinaBirthPlaceEnglish, NamesEachDivisionAsEnglishDoes) {
  const struct {
    int code;
    std::string_view english;
  } cases[] = {
      {110101, "Dongcheng District, Beijing"},
      {110100, "Beijing"},              // 北京市(市轄區)
      {110200, "Beijing"},              // 北京市(縣)
      {110000, "Beijing"},              // the province alone
      {440301, "Shenzhen, Guangdong"},  // 深圳市(市轄區), the city's own heading
      {440300, "Shenzhen, Guangdong"},
      {130102, "Chang'an District, Shijiazhuang, Hebei"},
      {130121, "Jingxing County, Hebei"},
      {130181, "Xinji City, Hebei"},
      {211300, "Chaoyang, Liaoning"},
      {500000, "Chongqing"},
      {341500, "Lu'an, Anhui"},
      {130726, "Yu County, Hebei"},
      {372925, "Shan County, Shandong"},
      {130225, "Laoting County, Hebei"},
      {540100, "Lhasa, Tibet"},
      {542301, "Shigatse City, Tibet"},
      {650100, "Ürümqi, Xinjiang"},
      {150100, "Hohhot, Inner Mongolia"},
      {653101, "Kashgar City, Xinjiang"},
      {522427, "Weining Yi, Hui and Miao Autonomous County, Guizhou"},
      {152221, "Horqin Right Front Banner, Inner Mongolia"},
      {152123, "Morin Dawa Daur Autonomous Banner, Inner Mongolia"},
      {429021, "Shennongjia Forestry District, Hubei"},
      {429000, "Hubei"},  // 省直轄行政單位
      {232301, "Suihua City, Heilongjiang"},
      {231201, "Suihua, Heilongjiang"},
      {460037, "Xisha Islands, Hainan"},
      {710000, ""},  // no province of the table: the unknown place
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EnglishPlace(c.code), c.english) << c.code;
  }
}

// Simplified birthplaces leave the lists' headings out and write remarks in full-width brackets.
TEST(ChinaBirthPlaceSimplified, NoHeadingsAsPlaces) {
  EXPECT_EQ(SimplifiedPlace(110100), "北京市");
  EXPECT_EQ(SimplifiedPlace(110200), "北京市");
  EXPECT_EQ(SimplifiedPlace(440301), "广东省深圳市");
  EXPECT_EQ(SimplifiedPlace(440305), "广东省深圳市南山区");
  EXPECT_EQ(SimplifiedPlace(500300), "重庆市");
  EXPECT_EQ(SimplifiedPlace(429000), "湖北省");
  EXPECT_EQ(SimplifiedPlace(232301), "黑龙江省绥化市（县级）");
}

// Every place of the table has an English name of Latin letters: no Chinese character, no
// bracket, no doubled blank or comma.
TEST(ChinaBirthPlaceEnglish, EveryRowInLatinLetters) {
  for (const ChinaCounty& row : ChinaCountyTable) {
    const int code = row.province * 10000 + row.rest;
    const std::string english = EnglishPlace(code);
    SCOPED_TRACE(code);
    EXPECT_FALSE(english.empty());
    for (const unsigned char c : english) {
      // Latin letters with diacritics (Ü, ü) are two bytes from U+0080 to U+024F.
      EXPECT_TRUE(c < 0x80 || (c >= 0x80 && c < 0xCA)) << english;
    }
    EXPECT_EQ(english.find("  "), std::string::npos) << english;
    EXPECT_EQ(english.find(",,"), std::string::npos) << english;
    EXPECT_EQ(english.find(", ,"), std::string::npos) << english;
    EXPECT_EQ(english.find('('), std::string::npos) << english;
    EXPECT_NE(english.front(), ',');
  }
}

// The engine reads every row's English as the generator wrote it, from the packed form.
TEST(ChinaBirthPlaceEnglish, ReadAsGenerated) {
  std::ifstream file(QUENLOR_COUNTY_ENGLISH_LIST);
  ASSERT_TRUE(file) << QUENLOR_COUNTY_ENGLISH_LIST;
  std::string line;
  std::size_t row = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    ASSERT_LT(row, ChinaCountyTable.size());
    const ChinaCounty& county = ChinaCountyTable[row++];
    EXPECT_EQ(std::to_string(county.province * 10000 + county.rest), line.substr(0, tab));
    EXPECT_EQ(county.english, line.substr(tab + 1)) << line;
  }
  EXPECT_EQ(row, ChinaCountyTable.size());
}

// 200 counties drawn at random, their English checked by hand.
TEST(ChinaBirthPlaceEnglish, AgreesWithTheHandCheckedCounties) {
  std::ifstream file(QUENLOR_COUNTY_ENGLISH_CHECKED);
  ASSERT_TRUE(file) << QUENLOR_COUNTY_ENGLISH_CHECKED;
  std::string line;
  int checked = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    ASSERT_NE(second, std::string::npos) << line;
    const int code = std::stoi(line.substr(0, first));
    EXPECT_EQ(std::string(ChinaBirthPlaceName(code)), line.substr(first + 1, second - first - 1));
    EXPECT_EQ(EnglishPlace(code), line.substr(second + 1));
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace quenlor
