#include "engine/china_place.h"

#include "tables/china_tables.h"
#include "tables/place_names.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace quenlor {
namespace {

constexpr std::string_view kUnknownPlace = "未知出生地";

// Every birthplace name, built once in each of its four forms: the names of the county rows, of
// each province alone and of the unknown place (place 0). Each name lies in a record of its own of
// one cache line, the name from its start and its size in the last byte, so that a writer copies
// the whole line and no name is split over two. A county's place is found by its six-digit code in
// an open-addressing table of 8,192 slots of four bytes each (32 KB, so that it stays in the
// cache), each slot holding the code and the place, so that a lookup reads one slot, nearly always
// the first, and then the place's line; a code without a row falls back to its province's place,
// and a province without one to the unknown place.
class PlaceTexts {
 public:
  PlaceTexts() {
    const std::size_t places = 1 + ChinaProvinceTable.size() + ChinaCountyTable.size();
    for (std::vector<Record>& records : records_) records.reserve(places);
    Add({kUnknownPlace}, {}, {}, {});
    province_place_.fill(0);
    std::array<const ChinaProvince*, 100> provinces{};
    for (std::size_t p = 0; p < ChinaProvinceTable.size(); ++p) {
      const ChinaProvince& province = ChinaProvinceTable[p];
      const ChinaProvinceNames& names = ChinaProvinceNamesTable[p];
      provinces[static_cast<std::size_t>(province.code)] = &province;
      province_place_[static_cast<std::size_t>(province.code)] =
          Add({province.name}, {names.simplified}, {names.english}, {names.korean});
    }
    for (const ChinaCounty& county : ChinaCountyTable) {
      const ChinaProvince* province = provinces[static_cast<std::size_t>(county.province)];
      // A row under a province the table lacks keeps the unknown place, as its code is worded.
      if (province == nullptr) continue;
      const ChinaProvinceNames& names =
          ChinaProvinceNamesTable[static_cast<std::size_t>(province - ChinaProvinceTable.data())];
      const ChinaCounty* city = CityOf(county);
      const std::string_view own = county.english;
      const std::string_view city_english = city != nullptr ? city->english : std::string_view();
      const std::string_view comma = own.empty() || city_english.empty() ? "" : ", ";
      const std::string_view before_province = own.empty() && city_english.empty() ? "" : ", ";
      const SimplifiedPlace simplified(county.simplified);
      // Korean: the province in Hangul, a space, the county in the mainland's characters.
      const std::string_view space = simplified.name.empty() && simplified.tail.empty() ? "" : " ";
      const std::uint32_t place =
          Add({province->name, county.name}, {names.simplified, simplified.name, simplified.tail},
              {own, comma, city_english, before_province, names.english},
              {names.korean, space, simplified.name, simplified.tail});
      const auto code = static_cast<std::uint32_t>(county.province * 10000 + county.rest);
      std::size_t slot = Slot(code);
      while (slots_[slot] != 0) slot = (slot + 1) % kSlots;
      slots_[slot] = (code + 1) << kPlaceBits | place;
    }
  }

  std::uint32_t Of(int region_code) const {
    const auto wanted = static_cast<std::uint32_t>(region_code + 1) << kPlaceBits;
    for (std::size_t slot = Slot(static_cast<std::uint32_t>(region_code));;
         slot = (slot + 1) % kSlots) {
      const std::uint32_t entry = slots_[slot];
      if ((entry & ~kPlaceMask) == wanted) return entry & kPlaceMask;
      if (entry == 0) break;
    }
    return province_place_[static_cast<std::size_t>(region_code / 10000)];
  }

  PlaceText Text(std::uint32_t place, PlaceNames names) const {
    const Record& record = records_[static_cast<std::size_t>(names)][place];
    return {record.bytes, static_cast<unsigned char>(record.bytes[kPlaceCopySize - 1])};
  }

 private:
  static constexpr std::size_t kSlots = 8192;
  // A slot is the region code plus one (0 for an empty slot) above the place's number; codes go
  // up to 999,999 and places stay below 4,096.
  static constexpr int kPlaceBits = 12;
  static constexpr std::uint32_t kPlaceMask = (1u << kPlaceBits) - 1;

  struct alignas(kPlaceCopySize) Record {
    char bytes[kPlaceCopySize];
  };
  static_assert(sizeof(Record) == kPlaceCopySize);

  // Fibonacci hashing: the codes of neighbouring counties land far apart.
  static std::size_t Slot(std::uint32_t region_code) {
    return (region_code * 2654435769u) >> (32 - 13);
  }

  // The prefecture-level city whose name a row's Traditional name starts with (石家莊市 for
  // 石家莊市長安區 and for its heading 石家莊市(市轄區)), or nullptr: the English names the row's
  // own division and then the city.
  static const ChinaCounty* CityOf(const ChinaCounty& county) {
    if (county.rest % 100 == 0) return nullptr;
    const auto parent_rest = static_cast<std::int16_t>(county.rest / 100 * 100);
    const auto* first = ChinaCountyTable.begin();
    const auto* last = ChinaCountyTable.end();
    const auto* parent =
        std::lower_bound(first, last, county, [&](const ChinaCounty& row, const ChinaCounty&) {
          return row.province < county.province ||
                 (row.province == county.province && row.rest < parent_rest);
        });
    if (parent == last || parent->province != county.province || parent->rest != parent_rest ||
        parent->name.empty() || !county.name.starts_with(parent->name)) {
      return nullptr;
    }
    return parent;
  }

  // A row's Simplified name as the Simplified verdict writes it: a heading of the lists in
  // brackets (市辖区, 县, 市) and the heading 省直辖行政单位 left out, since they name no place,
  // and any other bracketed remark (县级) in the full-width brackets of Chinese text.
  struct SimplifiedPlace {
    std::string_view name;
    std::string tail;

    explicit SimplifiedPlace(std::string_view simplified) : name(simplified) {
      if (simplified == "省直辖行政单位") {
        name = {};
        return;
      }
      const std::size_t open = simplified.find('(');
      if (open == std::string_view::npos || !simplified.ends_with(')')) return;
      name = simplified.substr(0, open);
      const std::string_view remark = simplified.substr(open + 1, simplified.size() - open - 2);
      for (const std::string_view heading : {"市辖区", "县", "市"}) {
        if (remark == heading) return;
      }
      tail = "（" + std::string(remark) + "）";
    }
  };

  // Adds a place in its four forms, each given in pieces, and returns its number.
  std::uint32_t Add(std::initializer_list<std::string_view> traditional,
                    std::initializer_list<std::string_view> simplified,
                    std::initializer_list<std::string_view> english,
                    std::initializer_list<std::string_view> korean) {
    const std::array<std::initializer_list<std::string_view>, 4> forms = {traditional, simplified,
                                                                          english, korean};
    for (std::size_t form = 0; form < forms.size(); ++form) {
      Record record{};
      std::size_t size = 0;
      for (const std::string_view piece : forms[form]) {
        // The longest name is 57 bytes; a longer one is cut rather than let out of its line.
        const std::size_t room = kPlaceCopySize - 1 - size;
        const std::size_t taken = std::min(piece.size(), room);
        std::copy_n(piece.data(), taken, record.bytes + size);
        size += taken;
      }
      record.bytes[kPlaceCopySize - 1] = static_cast<char>(size);
      records_[form].push_back(record);
    }
    const auto place = static_cast<std::uint32_t>(records_[0].size() - 1);
    if (place > kPlaceMask) throw std::length_error("too many places");
    return place;
  }

  std::array<std::vector<Record>, 4> records_;
  std::array<std::uint32_t, 100> province_place_{};
  std::array<std::uint32_t, kSlots> slots_{};
};

inline const PlaceTexts& Places() {
  static const PlaceTexts texts;
  return texts;
}

}  // namespace

PlaceText ChinaBirthPlaceSlot(int region_code) {
  const PlaceTexts& places = Places();
  return places.Text(places.Of(region_code), PlaceNames::kTraditional);
}

char* PutChinaBirthPlace(int region_code, char* out) {
  const PlaceTexts& places = Places();
  return Put(out, places.Text(places.Of(region_code), PlaceNames::kTraditional));
}

PlaceText ChinaBirthPlaceSlot(int region_code, PlaceNames names, bool& known) {
  const PlaceTexts& places = Places();
  const std::uint32_t place = places.Of(region_code);
  known = place != 0;
  return places.Text(place, names);
}

std::string_view ChinaBirthPlaceName(int region_code) {
  const PlaceTexts& places = Places();
  return places.Text(places.Of(region_code), PlaceNames::kTraditional).view();
}

std::string ChinaBirthPlaceText(std::int16_t province, std::int16_t rest) {
  if (province < 0 || province > 99) return "「" + std::string(kUnknownPlace) + "」";
  // No county row has a rest code outside 1 to 9999: the province alone, as for 0.
  if (rest < 0 || rest > 9999) rest = 0;
  return "「" + std::string(ChinaBirthPlaceName(province * 10000 + rest)) + "」";
}

}  // namespace quenlor
