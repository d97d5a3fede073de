// The mainland's region codes as they stood over the years, for today's rules: a number is given
// when its holder is first registered, so its first six digits name the county of some year from
// the birth year on (not before 1984, when the first cards were issued) up to today. The records
// come from the yearly lists of county-level and higher codes, 1981 to 2024
// (tables/china_history_table.h).
#pragma once

#include "engine/china_place.h"
#include "tables/china_history_table.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quenlor {

// The first year in which mainland identity cards were issued.
inline constexpr int kFirstCardYear = 1984;

// Whether the region code of a number stands for a place in use today, for one since retired or
// renamed, or for none of any year's list under a province that the lists have.
enum class RegionStatus : std::uint8_t { kInUse, kRetired, kUnlisted };

// "in-use", "retired" or "unlisted".
constexpr std::string_view RegionStatusName(RegionStatus status) {
  switch (status) {
    case RegionStatus::kInUse:
      return "in-use";
    case RegionStatus::kRetired:
      return "retired";
    case RegionStatus::kUnlisted:
      return "unlisted";
  }
  return {};
}

// A county-level record of the lists (its code does not end in 00): the years it was in use,
// from `from` up to but not including `until`, 0 while in use.
struct ChinaCountyRecord {
  std::int32_t code;
  std::int16_t from;
  std::int16_t until;
};

// Every county-level record, in order of code and then of first year.
std::span<const ChinaCountyRecord> ChinaCountyRecords();

// The most successors a region has.
inline constexpr std::size_t kMaxRegionSuccessors = 16;

// The most bytes a region's name takes in any of its forms, successors included.
inline constexpr std::size_t kMaxRegionNameSize = 448;

// The place that the six-digit region code (0 to 999999) of a holder born in `birth_year` names on
// `today_year`, as a number from 1 up: of the code's records, the one in use in the first year of
// those from the birth year (not before 1984) to today, else the first in use in any of them, else
// the last before them; for a code that no year's list has, its prefecture's or its province's
// unlisted place. 0 when no list of any year has the code's province.
std::uint16_t ChinaRegionPlace(int region_code, int birth_year, int today_year);

// Whether some year's list has codes of the province, the first two digits of a region code (0 to
// 99).
inline bool ChinaProvinceListed(int province) {
  return province >= 0 && province < 100 &&
         ChinaHistoryPacked.provinces[static_cast<std::size_t>(province)];
}

// Starts reading what ChinaRegionPlace reads for the code, so that a judge can go on with the
// number's other digits meanwhile.
void PrefetchChinaRegionPlace(int region_code);

// What a place (ChinaRegionPlace, not 0) says of its code.
struct RegionFacts {
  RegionStatus status;
  std::int16_t from;   // the first year the record was in use; 0 for an unlisted code
  std::int16_t until;  // the year it was retired or renamed; 0 while in use, or unlisted
  // The codes in use today that the area of a retired record belongs to, in ascending order; its
  // own code when it was only renamed; none for a record in use or an unlisted code.
  std::span<const std::int32_t> successors;
};

RegionFacts ChinaRegionFacts(std::uint16_t place);

// The name of a place in one form: the record's name after its province's and prefecture's, and
// for a retired record what became of it. Traditional: 北京市崇文區（2010 年併入東城區）;
// Simplified: 北京市崇文区（2010年并入东城区）; English: Chongwen District, Beijing (merged into
// Dongcheng District in 2010). An unlisted code's place names its prefecture or province and says
// that its county code is in no list. Made once for all the places of a province, the first time
// one of them is asked for.
std::string_view ChinaRegionName(std::uint16_t place, PlaceNames names);

// ChinaRegionName as writers take it, followed in memory by at least kPlaceCopySize bytes more
// (Put(char*, const PlaceText&)).
PlaceText ChinaRegionPlaceText(std::uint16_t place, PlaceNames names);

// The region as a JSON object after its code, made once for each place:
// ,"status":"retired","from":1981,"until":2010,"successors":["110101"]}
std::string_view ChinaRegionJsonTail(std::uint16_t place);

}  // namespace quenlor
