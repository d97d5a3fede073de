#include "tables/china_tables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iconv.h>
#include <optional>
#include <string>
#include <tuple>

namespace quenlor {
namespace {

// The length of `utf8` in the Big5 code page `code_page`, or nothing when it lacks a character.
std::optional<std::size_t> Big5Length(std::string_view utf8, const char* code_page) {
  const iconv_t cd = iconv_open(code_page, "UTF-8");
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open reports failure as (iconv_t)-1.
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv knows no " << code_page;
    return std::nullopt;
  }
  char buffer[128];
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* out = buffer;
  std::size_t out_left = sizeof buffer;
  const bool converted = iconv(cd, &in, &in_left, &out, &out_left) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!converted) return std::nullopt;
  return static_cast<std::size_t>(out - buffer);
}

TEST(ChinaProvinceTable, AscendingAndWithinSeventeenBytes) {
  for (std::size_t i = 0; i < ChinaProvinceTable.size(); ++i) {
    const ChinaProvince& p = ChinaProvinceTable[i];
    SCOPED_TRACE(p.code);
    if (i > 0) {
      EXPECT_LT(ChinaProvinceTable[i - 1].code, p.code);
    }
    EXPECT_GE(p.code, 11);
    EXPECT_LE(p.code, 65);
    const std::optional<std::size_t> length = Big5Length(p.name, "CP950");
    ASSERT_TRUE(length.has_value()) << p.name;
    EXPECT_LE(*length, 17u) << p.name;
  }
}

// The stored form that the rows are unpacked from: a name for each code, and the replaced
// characters in the ascending order that the unpacking searches.
TEST(ChinaCountyPacked, OneNameForEachCodeAndCharactersInOrder) {
  const ChinaCountyData& data = ChinaCountyPacked;
  ASSERT_FALSE(data.names.empty());
  EXPECT_EQ(data.names.back(), '\0');
  EXPECT_EQ(static_cast<std::size_t>(std::count(data.names.begin(), data.names.end(), '\0')),
            ChinaCountyCodes().size());
  EXPECT_EQ(ChinaCountyTable.size(), ChinaCountyCodes().size());
  // The codes unpacked from their steps: ascending, and each its row's.
  const std::span<const std::int32_t> codes = ChinaCountyCodes();
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), 110100);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(codes[i], ChinaCountyTable[i].province * 10000 + ChinaCountyTable[i].rest) << i;
    if (i > 0) {
      EXPECT_LT(codes[i - 1], codes[i]) << i;
    }
  }
  for (std::size_t i = 1; i < data.simplified_chars.size(); ++i) {
    EXPECT_LT(data.simplified_chars[i - 1].traditional, data.simplified_chars[i].traditional);
  }
}

TEST(ChinaCountyTable, SortedUniqueAndUnderKnownProvinces) {
  ASSERT_FALSE(ChinaCountyTable.empty());
  for (std::size_t i = 0; i < ChinaCountyTable.size(); ++i) {
    const ChinaCounty& row = ChinaCountyTable[i];
    SCOPED_TRACE(row.province * 10000 + row.rest);
    if (i > 0) {
      const ChinaCounty& before = ChinaCountyTable[i - 1];
      EXPECT_LT(std::tie(before.province, before.rest), std::tie(row.province, row.rest));
    }
    bool known = false;
    for (const ChinaProvince& p : ChinaProvinceTable) known = known || p.code == row.province;
    EXPECT_TRUE(known);
    // No province-level row (xx0000).
    EXPECT_GE(row.rest, 1);
    EXPECT_LE(row.rest, 9999);
    EXPECT_FALSE(row.name.empty());
  }
}

// Names are held in 32-byte Big5 fields: at most 31 bytes in code page 950, or in Big5-HKSCS for
// the few characters of minority place names that code page 950 lacks.
TEST(ChinaCountyTable, NamesFitBig5Fields) {
  for (const ChinaCounty& row : ChinaCountyTable) {
    SCOPED_TRACE(row.province * 10000 + row.rest);
    std::optional<std::size_t> length = Big5Length(row.name, "CP950");
    if (!length) length = Big5Length(row.name, "BIG5-HKSCS");
    ASSERT_TRUE(length.has_value()) << row.name;
    EXPECT_LE(*length, 31u) << row.name;
  }
}

TEST(ChinaCountyTable, HoldsTheTellingRows) {
  struct Row {
    int code;
    const char* name;
  };
  const Row rows[] = {
      {110100, "(市轄區)"},
      {110101, "東城區"},
      {110200, "(縣)"},
      {130100, "石家莊市"},
      {130101, "石家莊市(市轄區)"},
      {130102, "石家莊市長安區"},
      {130121, "井陘縣"},
      {130181, "辛集市"},
      {142300, "呂梁地區"},
      {142301, "孝義市"},
      {152200, "興安盟"},
      {222400, "延邊朝鮮族自治州"},
      {231200, "綏化市"},
      {232300, "綏化地區"},
      {232301, "綏化市(縣級)"},
      {429000, "省直轄行政單位"},
      {429004, "仙桃市"},
      {429021, "神農架林區"},
      {460001, "通什市"},
      {460037, "西沙群島"},
      {460038, "南沙群島"},
      {460039, "中沙群島的島礁及其海域"},
      {460100, "海口市"},
      {500300, "(市)"},
      {659000, "省直轄行政單位"},
      {659001, "石河子市"},
      {110228, "密雲縣"},
      // Conversions that a character-by-character conversion gets wrong
      {362424, "新干縣"},
      {330104, "杭州市江干區"},
      {410926, "范縣"},
      {430304, "湘潭市岳塘區"},
      {513921, "安岳縣"},
      {430412, "衡陽市南嶽區"},
      {430104, "長沙市嶽麓區"},
      {370600, "煙台市"},
      {230900, "七台河市"},
  };
  for (const Row& expected : rows) {
    SCOPED_TRACE(expected.code);
    const auto province = static_cast<std::int16_t>(expected.code / 10000);
    const auto rest = static_cast<std::int16_t>(expected.code % 10000);
    bool found = false;
    for (const ChinaCounty& row : ChinaCountyTable) {
      if (row.province == province && row.rest == rest) {
        EXPECT_EQ(row.name, expected.name);
        found = true;
      }
    }
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(ChinaCountyTable.front().province * 10000 + ChinaCountyTable.front().rest, 110100);
  EXPECT_EQ(ChinaCountyTable.back().province * 10000 + ChinaCountyTable.back().rest, 659001);
}

// The Simplified names are the GB/T 2260 lists' own, with the headings in Simplified characters.
TEST(ChinaCountyTable, HoldsSimplifiedNames) {
  struct Row {
    int code;
    const char* simplified;
  };
  const Row rows[] = {
      {110100, "(市辖区)"},
      {110101, "东城区"},
      {110200, "(县)"},
      {130101, "石家庄市(市辖区)"},
      {130102, "石家庄市长安区"},
      {232301, "绥化市(县级)"},
      {429000, "省直辖行政单位"},
      {460039, "中沙群岛的岛礁及其海域"},
      {500300, "(市)"},
      // Where the Traditional names are corrected by hand, the Simplified ones are the lists'.
      {362424, "新干县"},
      {430104, "长沙市岳麓区"},
      {370600, "烟台市"},
  };
  for (const Row& expected : rows) {
    SCOPED_TRACE(expected.code);
    const auto province = static_cast<std::int16_t>(expected.code / 10000);
    const auto rest = static_cast<std::int16_t>(expected.code % 10000);
    const auto row = std::find_if(
        ChinaCountyTable.begin(), ChinaCountyTable.end(),
        [&](const ChinaCounty& c) { return c.province == province && c.rest == rest; });
    ASSERT_NE(row, ChinaCountyTable.end());
    EXPECT_EQ(row->simplified, expected.simplified);
  }
  for (const ChinaCounty& row : ChinaCountyTable) {
    EXPECT_FALSE(row.simplified.empty()) << row.province * 10000 + row.rest;
  }
}

// 台 throughout, never 臺, as in every other text of the program.
TEST(ChinaCountyTable, WritesTaiNotItsOldForm) {
  for (const ChinaCounty& row : ChinaCountyTable) {
    EXPECT_EQ(row.name.find("臺"), std::string_view::npos) << row.name;
  }
}

}  // namespace
}  // namespace quenlor
