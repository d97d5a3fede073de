#include "engine/china_place.h"

#include "tables/china_tables.h"
#include "tables/place_names.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quenlor {
namespace {

constexpr std::string_view kUnknownPlace = "未知出生地";

// Every birthplace name, built once in each of its three forms: the names of the county rows, of
// each province alone and of the unknown place, each form in one block padded so that
// kPlaceCopySize bytes can be copied from the start of any name. A county's place is found by its
// six-digit code in an open-addressing table of 8,192 entries (64 KB, so that it stays in the
// cache), nearly always with the first load; a code without a row falls back to its province's
// place, and a province without one to the unknown place (place 0).
class PlaceTexts {
 public:
  PlaceTexts() : entries_(kSlots), place_of_(kSlots) {
    Add(kUnknownPlace, {}, {});
    province_place_.fill(0);
    for (std::size_t p = 0; p < ChinaProvinceTable.size(); ++p) {
      const ChinaProvinceNames& names = ChinaProvinceNamesTable[p];
      province_place_[static_cast<std::size_t>(ChinaProvinceTable[p].code)] =
          Add(ChinaProvinceTable[p].name, names.simplified, names.english);
    }
    for (const ChinaCounty& county : ChinaCountyTable) {
      const auto province =
          std::find_if(ChinaProvinceTable.begin(), ChinaProvinceTable.end(),
                       [&](const ChinaProvince& row) { return row.code == county.province; });
      // A row under a province the table lacks keeps the unknown place, as its code is worded.
      if (province == ChinaProvinceTable.end()) continue;
      const ChinaProvinceNames& names =
          ChinaProvinceNamesTable[static_cast<std::size_t>(province - ChinaProvinceTable.begin())];
      const int code = county.province * 10000 + county.rest;
      std::size_t slot = Slot(code);
      while (entries_[slot].code != 0) slot = (slot + 1) % kSlots;
      const std::uint32_t place =
          Add(std::string(province->name) + std::string(county.name),
              std::string(names.simplified) + std::string(county.simplified),
              std::string(county.simplified) + ", " + std::string(names.english));
      entries_[slot] = {static_cast<std::uint32_t>(code + 1), texts_[0][place]};
      place_of_[slot] = place;
    }
    for (std::string& block : blocks_) block.append(kPlaceCopySize, '\0');
  }

  std::uint32_t Of(int region_code) const {
    const auto wanted = static_cast<std::uint32_t>(region_code + 1);
    for (std::size_t slot = Slot(region_code);; slot = (slot + 1) % kSlots) {
      const Entry entry = entries_[slot];
      if (entry.code == wanted) return place_of_[slot];
      if (entry.code == 0) break;
    }
    return province_place_[static_cast<std::size_t>(region_code / 10000)];
  }

  // The Traditional name of the region code's place, with one lookup.
  PlaceText TraditionalOf(int region_code) const {
    const auto wanted = static_cast<std::uint32_t>(region_code + 1);
    for (std::size_t slot = Slot(region_code);; slot = (slot + 1) % kSlots) {
      const Entry entry = entries_[slot];
      if (entry.code == wanted)
        return {blocks_[0].data() + (entry.traditional >> 8), entry.traditional & 0xFF};
      if (entry.code == 0) break;
    }
    return Text(province_place_[static_cast<std::size_t>(region_code / 10000)],
                PlaceNames::kTraditional);
  }

  PlaceText Text(std::uint32_t place, PlaceNames names) const {
    const auto form = static_cast<std::size_t>(names);
    const std::uint32_t text = texts_[form][place];
    return {blocks_[form].data() + (text >> 8), text & 0xFF};
  }

 private:
  static constexpr std::size_t kSlots = 8192;

  // A row of the table: the region code plus one (0 for an empty place) and its place's
  // Traditional name, which verdicts ask for most; the place itself is kept apart, in place_of_.
  struct Entry {
    std::uint32_t code;
    std::uint32_t traditional;
  };

  // Fibonacci hashing: the codes of neighbouring counties land far apart.
  static std::size_t Slot(int region_code) {
    return (static_cast<std::uint32_t>(region_code) * 2654435769u) >> (32 - 13);
  }

  // Adds a place in its three forms and returns its number.
  std::uint32_t Add(std::string_view traditional, std::string_view simplified,
                    std::string_view english) {
    const std::array<std::string_view, 3> forms = {traditional, simplified, english};
    for (std::size_t form = 0; form < forms.size(); ++form) {
      const auto offset = static_cast<std::uint32_t>(blocks_[form].size());
      blocks_[form] += forms[form];
      texts_[form].push_back(offset << 8 | static_cast<std::uint32_t>(forms[form].size()));
    }
    return static_cast<std::uint32_t>(texts_[0].size() - 1);
  }

  std::array<std::string, 3> blocks_;
  std::array<std::vector<std::uint32_t>, 3> texts_;  // offset in the block × 256 + size
  std::array<std::uint32_t, 100> province_place_{};
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> place_of_;
};

const PlaceTexts& Places() {
  static const PlaceTexts texts;
  return texts;
}

}  // namespace

PlaceText ChinaBirthPlaceSlot(int region_code) {
  return Places().TraditionalOf(region_code);
}

char* PutChinaBirthPlace(int region_code, char* out) {
  return Put(out, Places().TraditionalOf(region_code));
}

PlaceText ChinaBirthPlaceSlot(int region_code, PlaceNames names, bool& known) {
  const PlaceTexts& places = Places();
  const std::uint32_t place = places.Of(region_code);
  known = place != 0;
  return places.Text(place, names);
}

std::string_view ChinaBirthPlaceName(int region_code) {
  return ChinaBirthPlaceSlot(region_code).view();
}

std::string ChinaBirthPlaceText(std::int16_t province, std::int16_t rest) {
  if (province < 0 || province > 99) return "「" + std::string(kUnknownPlace) + "」";
  // No county row has a rest code outside 1 to 9999: the province alone, as for 0.
  if (rest < 0 || rest > 9999) rest = 0;
  return "「" + std::string(ChinaBirthPlaceName(province * 10000 + rest)) + "」";
}

}  // namespace quenlor
