// The names of what a number can say of its holder, and what a number is judged against.
#pragma once

#include "engine/birth_date.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

// The rules a number is judged by: the classic ones, which the window and the command line use by
// default, or today's, which also accept forms issued since (resident certificates, Korean numbers
// of the 2000s, mainland residence permits).
enum class Rules : std::uint8_t { kClassic, kCurrent };

// "classic" or "current".
constexpr std::string_view RulesName(Rules rules) {
  return rules == Rules::kCurrent ? "current" : "classic";
}

enum class NumberKind : std::uint8_t;

// What a verdict is judged against: today's date (read once for a batch of numbers) and the rules.
struct Judging {
  Today today;
  Rules rules = Rules::kClassic;
  // The kind a text is checked as, whatever its length; none chooses the kind by the length.
  std::optional<NumberKind> kind = std::nullopt;
};

// The kinds of number, one per verdict builder (both Hong Kong forms are one kind). Taiwan's
// resident certificate numbers and the mainland's permanent residence cards are judged by today's
// rules only.
enum class NumberKind : std::uint8_t {
  kTaiwan,
  kTaiwanResident,
  kHongKong,
  kKorea,
  kChina,
  kChina15,
  kChinaPermanent
};

enum class Gender : std::uint8_t { kMale, kFemale };

// "male" or "female".
constexpr std::string_view GenderName(Gender gender) {
  return gender == Gender::kMale ? "male" : "female";
}

// A birth date with its full year. Month and day are kept small, so that the facts of a verdict,
// made anew for every number, stay small enough to be cleared with a few stores.
struct BirthDate {
  constexpr BirthDate(int year_value, int month_value, int day_value)
      : year(year_value),
        month(static_cast<std::int16_t>(month_value)),
        day(static_cast<std::int16_t>(day_value)) {}

  int year;
  std::int16_t month;
  std::int16_t day;
};

// The two forms of a Taiwan resident certificate number: the one issued since 2 January 2021,
// whose second character is a digit, and the older one, whose second character is a letter.
enum class ResidentForm : std::uint8_t { k2021, kLegacy };

// "2021" or "legacy".
constexpr std::string_view ResidentFormName(ResidentForm form) {
  return form == ResidentForm::k2021 ? "2021" : "legacy";
}

// The holder's category that the third digit of a resident certificate number of the 2021 form
// gives.
enum class ResidentCategory : std::uint8_t {
  kForeignOrStateless,        // 0 to 6
  kNationalWithoutHousehold,  // 7
  kHongKongOrMacao,           // 8
  kMainland,                  // 9
};

// "foreign-or-stateless", "national-without-household", "hong-kong-or-macao" or "mainland".
constexpr std::string_view ResidentCategoryName(ResidentCategory category) {
  switch (category) {
    case ResidentCategory::kForeignOrStateless:
      return "foreign-or-stateless";
    case ResidentCategory::kNationalWithoutHousehold:
      return "national-without-household";
    case ResidentCategory::kHongKongOrMacao:
      return "hong-kong-or-macao";
    case ResidentCategory::kMainland:
      return "mainland";
  }
  return {};
}

// What the last digit of a Korean number is, by today's rules: its check digit, or a digit that is
// none, which numbers issued since October 2020 may have.
enum class CheckDigit : std::uint8_t { kValid, kAbsentOrWrong };

// "valid" or "absent-or-wrong".
constexpr std::string_view CheckDigitName(CheckDigit check_digit) {
  return check_digit == CheckDigit::kValid ? "valid" : "absent-or-wrong";
}

}  // namespace quenlor
