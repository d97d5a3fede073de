#include "engine/china_place.h"

#include "tables/china_tables.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace quenlor {
namespace {

constexpr int kRegionCodes = 1000000;

constexpr std::string_view kUnknownPlace = "「未知出生地」";

// Every birthplace text, found by its region code with one load: a text number for each of the
// million codes (the unknown place, a province alone, or a county row) into one block of texts.
// Two megabytes of numbers, which a batch run reads as often as it likes.
class PlaceTexts {
 public:
  PlaceTexts() : text_of_code_(kRegionCodes) {
    Add(kUnknownPlace);
    for (const ChinaProvince& province : ChinaProvinceTable) {
      const auto number = Add(Quoted(province.name, {}));
      const auto first = static_cast<std::ptrdiff_t>(province.code) * 10000;
      std::fill_n(text_of_code_.begin() + first, 10000, number);
    }
    for (const ChinaCounty& county : ChinaCountyTable) {
      const auto province =
          std::find_if(ChinaProvinceTable.begin(), ChinaProvinceTable.end(),
                       [&](const ChinaProvince& row) { return row.code == county.province; });
      // A row under a province the table lacks keeps the unknown place, as its code is worded.
      if (province == ChinaProvinceTable.end()) continue;
      text_of_code_[static_cast<std::size_t>(county.province * 10000 + county.rest)] =
          Add(Quoted(province->name, county.name));
    }
    // The views are made once the block has stopped growing.
    for (const auto& [offset, size] : spans_) views_.emplace_back(block_.data() + offset, size);
  }

  std::string_view Of(int region_code) const {
    return views_[text_of_code_[static_cast<std::size_t>(region_code)]];
  }

 private:
  static std::string Quoted(std::string_view province, std::string_view county) {
    std::string text = "「";
    text += province;
    text += county;
    text += "」";
    return text;
  }

  std::uint16_t Add(std::string_view text) {
    spans_.emplace_back(block_.size(), text.size());
    block_ += text;
    return static_cast<std::uint16_t>(spans_.size() - 1);
  }

  std::vector<std::uint16_t> text_of_code_;
  std::string block_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  std::vector<std::string_view> views_;
};

}  // namespace

std::string_view ChinaBirthPlace(int region_code) {
  static const PlaceTexts texts;
  return texts.Of(region_code);
}

std::string ChinaBirthPlaceText(std::int16_t province, std::int16_t rest) {
  if (province < 0 || province > 99) return std::string(kUnknownPlace);
  // No county row has a rest code outside 1 to 9999: the province alone, as for 0.
  if (rest < 0 || rest > 9999) rest = 0;
  return std::string(ChinaBirthPlace(province * 10000 + rest));
}

}  // namespace quenlor
