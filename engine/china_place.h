// The birthplace wording of mainland numbers, from the province and county tables.
#pragma once

#include <cstdint>
#include <string>

namespace quenlor {

// 「河北省石家莊市長安區」 for province 13 and rest code 0102: the province's name, then the name
// of the county row with that code if there is one, in corner brackets; 「未知出生地」 for a
// province the table lacks.
std::string ChinaBirthPlaceText(std::int16_t province, std::int16_t rest);

}  // namespace quenlor
