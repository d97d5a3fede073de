// Virtual numbers: random numbers of each kind that pass their own verdicts, made to order.
#pragma once

#include "engine/facts.h"
#include "engine/kinds.h"

#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

// A random Taiwan number (10 characters).
std::string MakeTaiwan();

// A random Hong Kong number: one letter (8 characters) or two (9), about equally often.
std::string MakeHongKong();

// How many years before today's year made holders are born by default: from 6 to 85.
inline constexpr int kMakeYoungest = 6;
inline constexpr int kMakeOldest = 85;

// A random 18-character mainland number, born kMakeYoungest to kMakeOldest years before today's
// year.
std::string MakeChina();

// A random Korea number (13 digits), by the classic rules.
std::string MakeKorea();

// Days as date numbers (yyyymmdd), both ends included.
struct DayRange {
  int first;
  int last;
};

// What a made number is asked to carry. Every field is optional; a number made without any is
// what the kind's generator makes by default.
struct MakeRequest {
  std::optional<ResidentForm> form;  // resident certificates: 2021 (the default) or legacy
  std::optional<Gender> gender;
  std::optional<DayRange> born;  // the birth date lies in this range
  // Mainland: a county's six-digit code, or a province's two digits or a prefecture's four, for a
  // random county of the table under it. Taiwan: an area letter.
  std::optional<std::string> place;
  std::optional<ResidentCategory> category;  // resident certificates of the 2021 form
};

// The options of a request, as the command line (--gender) and the package (gender) name them.
enum class MakeOption : std::uint8_t {
  kKind,
  kToday,
  kRules,
  kForm,
  kGender,
  kBorn,
  kPlace,
  kCategory
};

// "kind", "today", "rules", "form", "gender", "born", "place" or "category".
std::string_view MakeOptionName(MakeOption option);

// Why a number cannot be made: the option at fault and what it allows, "numbers of kind hk carry
// no gender".
struct MakeRefusal {
  MakeOption option;
  std::string message;
};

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
std::string MakeNumber(NumberKind kind, const Judging& judging, const MakeRequest& request);

// A made number or the reason none can be made.
struct Made {
  std::string number;  // empty when refused
  std::optional<MakeRefusal> refusal;
};

// CheckMake, then MakeNumber.
Made Make(NumberKind kind, const Judging& judging, const MakeRequest& request = {});

}  // namespace quenlor
