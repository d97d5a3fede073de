#include "engine/china_place.h"

#include "tables/china_tables.h"

#include <algorithm>
#include <tuple>

namespace quenlor {

std::string ChinaBirthPlaceText(std::int16_t province, std::int16_t rest) {
  const auto known = std::find_if(ChinaProvinceTable.begin(), ChinaProvinceTable.end(),
                                  [&](const ChinaProvince& row) { return row.code == province; });
  if (known == ChinaProvinceTable.end()) return "「未知出生地」";

  std::string text = "「";
  text += known->name;
  // The county table is sorted by code with no code twice, so the row found here is the only
  // row with this code.
  const auto by_code = [](const ChinaCounty& row, std::tuple<std::int16_t, std::int16_t> code) {
    return std::tie(row.province, row.rest) < code;
  };
  const auto county = std::lower_bound(ChinaCountyTable.begin(), ChinaCountyTable.end(),
                                       std::tuple(province, rest), by_code);
  if (county != ChinaCountyTable.end() && county->province == province && county->rest == rest) {
    text += county->name;
  }
  text += "」";
  return text;
}

}  // namespace quenlor
