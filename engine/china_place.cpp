#include "engine/china_place.h"

namespace quenlor {

std::string ChinaBirthPlaceText(std::int16_t, std::int16_t) {
  return {};
}

}  // namespace quenlor
