#include "engine/random.h"

#include <random>

namespace quenlor {
namespace {

// The program's own source: a Mersenne Twister, keeping the upper 31 of its 32 bits. Over its
// period every 32-bit output occurs, so every 31-bit draw does too, 0 and 2^31 - 1 included.
class MersenneSource final : public RandomSource {
 public:
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  std::uint32_t Draw() override { return static_cast<std::uint32_t>(engine_() >> 1); }

 private:
  std::mt19937 engine_;
};

MersenneSource& OwnSource() {
  static MersenneSource source;
  return source;
}

RandomSource* current_source = nullptr;

RandomSource& Source() {
  return current_source != nullptr ? *current_source : OwnSource();
}

}  // namespace

void SeedRandom(std::uint32_t seed) {
  OwnSource().Seed(seed);
}

void UseRandomSource(RandomSource* source) {
  current_source = source;
}

std::int32_t RandomBelow(std::int32_t n) {
  if (n <= 0) return 0;
  // The plain remainder, nothing rejected: when n does not divide 2^31 the lower remainders come
  // one draw in 2^31 / n more often (for 20,000,000 about 1 %, for the other bounds far less).
  return static_cast<std::int32_t>(Source().Draw() % static_cast<std::uint32_t>(n));
}

std::string RandomDigits(std::int32_t lo, std::int32_t hi, std::int32_t width) {
  std::int32_t value = lo;
  if (lo != hi) value += RandomBelow(hi - lo + 1);
  std::string text = std::to_string(value);
  if (static_cast<std::int32_t>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace quenlor
