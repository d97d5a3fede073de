// Virtual numbers: random numbers of each kind that pass their own verdicts.
#pragma once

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

}  // namespace quenlor
