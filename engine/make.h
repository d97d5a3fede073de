// Virtual numbers: random numbers of each kind that pass their own verdicts.
#pragma once

#include "engine/facts.h"

#include <string>

namespace quenlor {

// A random Taiwan number (10 characters).
std::string MakeTaiwan();

// A random Hong Kong number: one letter (8 characters) or two (9), about equally often.
std::string MakeHongKong();

// A random 18-character mainland number, born 6 to 85 years before today's year.
std::string MakeChina();

// A random Korea number (13 digits).
std::string MakeKorea();

// A random Taiwan resident certificate number of the 2021 form (8 or 9 as its second character)
// or of the older form (A to D), which today's rules accept.
std::string MakeTaiwanResident(ResidentForm form);

// A random Korea number by today's rules: born 6 to 85 years before today's year, a citizen's or
// a foreign resident's, its seventh digit giving the century, with a check digit. Today's year
// must lie in 1806 to 2105, where every such year has a seventh digit (MakesKoreaByCurrentRules).
std::string MakeKoreaByCurrentRules();

// True when MakeKoreaByCurrentRules can make numbers in `year`.
constexpr bool MakesKoreaByCurrentRules(int year) {
  return year >= 1806 && year <= 2105;
}

}  // namespace quenlor
