#include "engine/china_place.h"

#include "tables/china_tables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quenlor {
namespace {

constexpr std::string_view kUnknownPlace = "未知出生地";

// Every birthplace text, built once: the texts of the county rows, of each province alone and of
// the unknown place in one block, padded so that kPlaceCopySize bytes can be copied from the start
// of any of them. A county's text is found by its six-digit code in an open-addressing table of
// 8,192 entries (64 KB, so that it stays in the cache), nearly always with the first load; a code
// without a row falls back to its province's text, and a province without one to the unknown
// place.
class PlaceTexts {
 public:
  PlaceTexts() : entries_(kSlots) {
    const std::uint32_t unknown = Add(kUnknownPlace);
    province_text_.fill(unknown);
    for (const ChinaProvince& province : ChinaProvinceTable) {
      province_text_[static_cast<std::size_t>(province.code)] = Add(province.name);
    }
    for (const ChinaCounty& county : ChinaCountyTable) {
      const auto province =
          std::find_if(ChinaProvinceTable.begin(), ChinaProvinceTable.end(),
                       [&](const ChinaProvince& row) { return row.code == county.province; });
      // A row under a province the table lacks keeps the unknown place, as its code is worded.
      if (province == ChinaProvinceTable.end()) continue;
      const int code = county.province * 10000 + county.rest;
      std::size_t slot = Slot(code);
      while (entries_[slot].code != 0) slot = (slot + 1) % kSlots;
      entries_[slot] = {static_cast<std::uint32_t>(code + 1),
                        Add(Joined(province->name, county.name))};
    }
    block_.append(kPlaceCopySize, '\0');
  }

  PlaceText Of(int region_code) const {
    const auto wanted = static_cast<std::uint32_t>(region_code + 1);
    for (std::size_t slot = Slot(region_code);; slot = (slot + 1) % kSlots) {
      const Entry entry = entries_[slot];
      if (entry.code == wanted) return Text(entry.text);
      if (entry.code == 0) break;
    }
    return Text(province_text_[static_cast<std::size_t>(region_code / 10000)]);
  }

 private:
  static constexpr std::size_t kSlots = 8192;

  // A row of the table: the region code plus one (0 for an empty place) and where its text is.
  struct Entry {
    std::uint32_t code;
    std::uint32_t text;  // offset in the block × 256 + size
  };

  // Fibonacci hashing: the codes of neighbouring counties land far apart.
  static std::size_t Slot(int region_code) {
    return (static_cast<std::uint32_t>(region_code) * 2654435769u) >> (32 - 13);
  }

  static std::string Joined(std::string_view province, std::string_view county) {
    std::string text(province);
    text += county;
    return text;
  }

  std::uint32_t Add(std::string_view text) {
    const auto offset = static_cast<std::uint32_t>(block_.size());
    block_ += text;
    return offset << 8 | static_cast<std::uint32_t>(text.size());
  }

  PlaceText Text(std::uint32_t text) const { return {block_.data() + (text >> 8), text & 0xFF}; }

  std::string block_;
  std::array<std::uint32_t, 100> province_text_{};
  std::vector<Entry> entries_;
};

const PlaceTexts& Places() {
  static const PlaceTexts texts;
  return texts;
}

}  // namespace

PlaceText ChinaBirthPlaceSlot(int region_code) {
  return Places().Of(region_code);
}

std::string_view ChinaBirthPlaceName(int region_code) {
  return Places().Of(region_code).view();
}

std::string ChinaBirthPlaceText(std::int16_t province, std::int16_t rest) {
  if (province < 0 || province > 99) return "「" + std::string(kUnknownPlace) + "」";
  // No county row has a rest code outside 1 to 9999: the province alone, as for 0.
  if (rest < 0 || rest > 9999) rest = 0;
  return "「" + std::string(ChinaBirthPlaceName(province * 10000 + rest)) + "」";
}

}  // namespace quenlor
