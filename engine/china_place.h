// The birthplace wording of mainland numbers, from the province and county tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quenlor {

// 「河北省石家莊市長安區」 for the six-digit region code 130102 (0 to 999999): the province's
// name, then the name of the county row with that code if there is one, in corner brackets;
// 「未知出生地」 for a province the table lacks. Each text is built once, the first time any is
// asked for, and lives as long as the program.
std::string_view ChinaBirthPlace(int region_code);

// The same as a text, for province 13 and rest code 0102.
std::string ChinaBirthPlaceText(std::int16_t province, std::int16_t rest);

}  // namespace quenlor
