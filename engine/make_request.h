// What a made number is asked to carry, and why a request can be refused: the words that the
// kinds' generators (engine/kinds/) and Make (engine/make.h) share.
#pragma once

#include "engine/facts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

// Days as date numbers (yyyymmdd), both ends included.
struct DayRange {
  int first;
  int last;
};

// Years, both ends included.
struct YearRange {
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
  // The mainland's permanent residence cards: the numeric code of the holder's country.
  std::optional<int> nationality;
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
  kCategory,
  kNationality
};

// "kind", "today", "rules", "form", "gender", "born", "place", "category" or "nationality".
constexpr std::string_view MakeOptionName(MakeOption option) {
  switch (option) {
    case MakeOption::kKind:
      return "kind";
    case MakeOption::kToday:
      return "today";
    case MakeOption::kRules:
      return "rules";
    case MakeOption::kForm:
      return "form";
    case MakeOption::kGender:
      return "gender";
    case MakeOption::kBorn:
      return "born";
    case MakeOption::kPlace:
      return "place";
    case MakeOption::kCategory:
      return "category";
    case MakeOption::kNationality:
      return "nationality";
  }
  return {};
}

// The options of a request itself, what a made number is asked to carry, in the order the front
// ends list and read them.
inline constexpr std::array<MakeOption, 6> kRequestOptions = {
    MakeOption::kForm,  MakeOption::kGender,   MakeOption::kBorn,
    MakeOption::kPlace, MakeOption::kCategory, MakeOption::kNationality};

// Why a number cannot be made: the option at fault and what it allows, "numbers of kind hk carry
// no gender".
struct MakeRefusal {
  MakeOption option;
  std::string message;
};

// How many years before today's year made holders are born by default: from 6 to 85.
inline constexpr int kMakeYoungest = 6;
inline constexpr int kMakeOldest = 85;

}  // namespace quenlor
