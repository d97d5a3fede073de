// Virtual numbers: random numbers of each kind that pass their own verdicts, made to order. Each
// kind's generator is in its module (engine/kinds/); what a request may ask of a kind, and on
// which days, is read from the registry.
#pragma once

#include "engine/facts.h"
#include "engine/kinds.h"
#include "engine/make_request.h"

#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

// A random Taiwan number (10 characters).
std::string MakeTaiwan();

// A random Hong Kong number: one letter (8 characters) or two (9), about equally often.
std::string MakeHongKong();

// A random 18-character mainland number, born kMakeYoungest to kMakeOldest years before today's
// year.
std::string MakeChina();

// A random Korea number (13 digits), by the classic rules.
std::string MakeKorea();

// Reads the value of one option as the command line and the package give it: form "2021" or
// "legacy"; gender "male" or "female"; born a day "1990-03-07" or a year "1990", or a range
// "FROM..TO" of days or years; place the digits or letter as given; category a category name
// (ResidentCategoryName). Sets the field of `request`, or says why the value is wrong.
std::optional<MakeRefusal> SetMakeOption(MakeRequest& request, MakeOption option,
                                         std::string_view value);

// Whether numbers of `kind` can be made against `judging` (its day and rules) as `request` asks:
// nullopt when they can, else the refusal. Every front end asks this before making any number.
std::optional<MakeRefusal> CheckMake(NumberKind kind, const Judging& judging,
                                     const MakeRequest& request);

// One new number of `kind` as `request` asks, which passes its own check against `judging`. The
// request must have passed CheckMake. Draws from the program's random source (engine/random.h).
// Nothing for a kind that is not made.
std::string MakeNumber(NumberKind kind, const Judging& judging, const MakeRequest& request);

// A made number or the reason none can be made.
struct Made {
  std::string number;  // empty when refused
  std::optional<MakeRefusal> refusal;
};

// CheckMake, then MakeNumber.
Made Make(NumberKind kind, const Judging& judging, const MakeRequest& request = {});

}  // namespace quenlor
