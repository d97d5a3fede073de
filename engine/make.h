// Virtual numbers: random numbers of each kind that pass their own verdicts.
#pragma once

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

}  // namespace quenlor
