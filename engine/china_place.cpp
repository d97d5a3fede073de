#include "engine/china_place.h"

#include "engine/number_text.h"
#include "tables/china_tables.h"

#include <algorithm>

namespace quenlor {
namespace {

// The six-digit region code as one number, the order in which the county table is sorted.
constexpr int RegionCode(int province, int rest) {
  return province * 10000 + rest;
}

}  // namespace

std::string ChinaBirthPlaceText(std::int16_t province, std::int16_t rest) {
  const auto known = std::find_if(ChinaProvinceTable.begin(), ChinaProvinceTable.end(),
                                  [&](const ChinaProvince& row) { return row.code == province; });
  if (known == ChinaProvinceTable.end()) return "「未知出生地」";

  // The county table is sorted by code with no code twice, so the row found here is the only
  // row with this code.
  const int code = RegionCode(province, rest);
  const auto county = std::lower_bound(ChinaCountyTable.begin(), ChinaCountyTable.end(), code,
                                       [](const ChinaCounty& row, int wanted) {
                                         return RegionCode(row.province, row.rest) < wanted;
                                       });
  const bool found =
      county != ChinaCountyTable.end() && county->province == province && county->rest == rest;
  return Join({"「", known->name, found ? county->name : std::string_view(), "」"});
}

}  // namespace quenlor
