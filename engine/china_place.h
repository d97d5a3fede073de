// The birthplace wording of mainland numbers, from the province and county tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quenlor {

// A birthplace name, followed in memory by at least kPlaceCopySize - size bytes more, so that
// writers copy kPlaceCopySize bytes from it; the longest name is 57 bytes.
struct PlaceText {
  const char* data;
  std::size_t size;
  std::string_view view() const { return {data, size}; }
};

inline constexpr std::size_t kPlaceCopySize = 64;

// The birthplace name of the six-digit region code 130102 (0 to 999999), as ChinaBirthPlaceName
// gives it, for writers.
PlaceText ChinaBirthPlaceSlot(int region_code);

// The three forms of a birthplace's name: the Traditional verdict's, 河北省石家莊市長安區; the
// Simplified one's, 河北省石家庄市长安区; and the English one's, 石家庄市长安区, Hebei (counties
// keep their Simplified names after the province's English one), or Hebei for a province alone;
// the Korean one's, 허베이성 石家庄市长安区 (the province in Hangul, the county in the mainland's
// own characters, which Korean has no settled Hangul forms for).
enum class PlaceNames : std::uint8_t { kTraditional, kSimplified, kEnglish, kKorean };

// The name of the region code's birthplace in one form; `known` becomes false for a province the
// table lacks, whose name is the unknown place's (未知出生地 in Traditional, empty otherwise).
PlaceText ChinaBirthPlaceSlot(int region_code, PlaceNames names, bool& known);

// Writes a place's name with one copy of kPlaceCopySize bytes, or of its size when it is longer
// (the mainland's names by today's rules, which may say what became of a place).
inline char* Put(char* out, const PlaceText& place) {
  if (place.size <= kPlaceCopySize) [[likely]] {
    std::memcpy(out, place.data, kPlaceCopySize);
  } else {
    std::memcpy(out, place.data, place.size);
  }
  return out + place.size;
}

// Writes the Traditional name of the region code's birthplace with a copy of kPlaceCopySize
// bytes, which the room of a verdict allows.
char* PutChinaBirthPlace(int region_code, char* out);

// 河北省石家莊市長安區 for the six-digit region code 130102 (0 to 999999): the province's name,
// then the name of the county row with that code if there is one; 未知出生地 for a province the
// table lacks. Each name is built once, the first time any is asked for, and lives as long as the
// program.
std::string_view ChinaBirthPlaceName(int region_code);

// The birthplace as a verdict words it, in corner brackets, for province 13 and rest code 0102:
// 「河北省石家莊市長安區」.
std::string ChinaBirthPlaceText(std::int16_t province, std::int16_t rest);

}  // namespace quenlor
