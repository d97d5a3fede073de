#include "engine/random.h"

namespace quenlor {

void SeedRandom(std::uint32_t) {}
void UseRandomSource(RandomSource*) {}
std::int32_t RandomBelow(std::int32_t) {
  return 0;
}
std::string RandomDigits(std::int32_t lo, std::int32_t, std::int32_t) {
  return std::to_string(lo);
}

}  // namespace quenlor
