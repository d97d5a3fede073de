#include "engine/china_place.h"

#include "tables/china_tables.h"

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
