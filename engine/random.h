// The random source behind virtual numbers, and zero-padded random digit strings.
//
// One source serves the whole program: a Mersenne Twister (std::mt19937) whose 32-bit outputs
// lose their lowest bit, seeded once from the clock when the window opens. Its state is not
// locked: draw from one thread at a time.
#pragma once

#include <cstdint>
#include <string>

namespace quenlor {

// Where raw draws come from: uniform 31-bit values, 0 to 2^31 - 1, every one of them possible.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual std::uint32_t Draw() = 0;
};

// Resets the program's own source from `seed`; one seed always gives one sequence.
void SeedRandom(std::uint32_t seed);

// Makes `source` the one RandomBelow and RandomDigits draw from, until called again;
// nullptr goes back to the program's own source. For tests that script the draws.
void UseRandomSource(RandomSource* source);

// A value from 0 to n - 1 from one raw draw (its remainder by n), n = 1 included; 0 without
// drawing for n = 0 (and for a negative n, which no caller passes).
std::int32_t RandomBelow(std::int32_t n);

// A value from lo to hi, left-padded with "0" to `width` characters. Draws once, unless lo equals
// hi: then it only formats lo. The width must hold every value of the range (not checked).
std::string RandomDigits(std::int32_t lo, std::int32_t hi, std::int32_t width);

}  // namespace quenlor
