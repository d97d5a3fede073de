// Virtual numbers: random numbers of each kind that pass their own verdicts.
#pragma once

#include "engine/facts.h"

#include <string>

namespace quenlor {

// A random Taiwan number (10 characters).
std::string MakeTaiwan();

// A random Hong Kong number: one letter (8 characters) or two (9), about equally often.
std::string MakeHongKong();

// How many years before today's year MakeChina's holders are born: from 6 to 85.
inline constexpr int kMakeChinaYoungest = 6;
inline constexpr int kMakeChinaOldest = 85;

// The earliest today (yyyymmdd) for which every number of MakeChina passes its own verdict: the
// mainland verdict refuses birth years below 100, and MakeChina's oldest holder is born
// kMakeChinaOldest years before today's year. 1850101 is 1 January 185.
inline constexpr int kMakeChinaEarliestToday = (100 + kMakeChinaOldest) * 10000 + 101;

// A random 18-character mainland number, born kMakeChinaYoungest to kMakeChinaOldest years
// before today's year.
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
