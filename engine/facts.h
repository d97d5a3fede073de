// What a typed number says of itself, as separate fields, for front ends that show more than the
// verdict sentence (the command line's JSON output, the npm package's objects).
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
std::string_view RulesName(Rules rules);

// What a verdict is judged against: today's date (read once for a batch of numbers) and the rules.
struct Judging {
  Today today;
  Rules rules = Rules::kClassic;
};

// The kinds of number, one per verdict builder (both Hong Kong forms are one kind). Taiwan's
// resident certificate numbers are judged by today's rules only.
enum class NumberKind : std::uint8_t {
  kTaiwan,
  kTaiwanResident,
  kHongKong,
  kKorea,
  kChina,
  kChina15
};

// "tw", "tw-resident", "hk", "kr", "cn" or "cn15".
std::string_view NumberKindName(NumberKind kind);

// The kind whose builder judges a number of `length` code-page-950 bytes, as VerdictForInput
// chooses it; nullopt for a length that no builder takes (0 included).
std::optional<NumberKind> KindForLength(std::size_t length);

enum class Gender : std::uint8_t { kMale, kFemale };

// "male" or "female".
std::string_view GenderName(Gender gender);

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

// ISO 8601 calendar date, "1980-01-01"; the year always has at least four digits.
std::string IsoDateText(const BirthDate& date);

// The two forms of a Taiwan resident certificate number: the one issued since 2 January 2021,
// whose second character is a digit, and the older one, whose second character is a letter.
enum class ResidentForm : std::uint8_t { k2021, kLegacy };

// "2021" or "legacy".
std::string_view ResidentFormName(ResidentForm form);

// The holder's category that the third digit of a resident certificate number of the 2021 form
// gives.
enum class ResidentCategory : std::uint8_t {
  kForeignOrStateless,        // 0 to 6
  kNationalWithoutHousehold,  // 7
  kHongKongOrMacao,           // 8
  kMainland,                  // 9
};

// "foreign-or-stateless", "national-without-household", "hong-kong-or-macao" or "mainland".
std::string_view ResidentCategoryName(ResidentCategory category);

// What the last digit of a Korean number is, by today's rules: its check digit, or a digit that is
// none, which numbers issued since October 2020 may have.
enum class CheckDigit : std::uint8_t { kValid, kAbsentOrWrong };

// "valid" or "absent-or-wrong".
std::string_view CheckDigitName(CheckDigit check_digit);

// What the verdict writer found while it wrote one verdict, without a copy of anything: the
// birthplace points into the program's constant tables. Gender, birth date, birthplace and upgrade
// are set only for a valid number, and only where its kind carries them; they are what its success
// sentence words.
struct VerdictFacts {
  std::string_view birthplace;                   // the words inside its corner brackets: 台北市
  std::string_view area;                         // a resident certificate's area: 台北市
  std::optional<BirthDate> birth_date;           // Korea (century placed against today), mainland
  std::optional<std::array<char, 18>> upgraded;  // the 18-character form of a valid old number
  std::optional<NumberKind> kind;             // nullopt for an unsupported length or the empty text
  bool valid = false;                         // the verdict is a success sentence
  Rules rules = Rules::kClassic;              // the rules the number was judged by
  std::optional<Gender> gender;               // Taiwan, Korea and both mainland kinds
  std::optional<ResidentForm> resident_form;  // resident certificates
  std::optional<ResidentCategory> category;   // resident certificates of the 2021 form
  // Set when the check character does not match and everything else is sound: the only fault, or
  // for a Korean number by today's rules no fault at all (check_digit says so).
  std::optional<char> expected_check;
  std::optional<CheckDigit> check_digit;  // Korea, by today's rules
  bool foreigner = false;                 // Korea by today's rules: a foreign resident's number
  bool permit = false;  // mainland: a residence permit of a Hong Kong, Macao or Taiwan resident
};

// True for a success sentence, false for a fault verdict or the unsupported-number sentence: every
// success sentence, and nothing else, opens with "「". Front ends read VerdictFacts::valid instead;
// this states the shape for tests.
bool VerdictIsValid(std::string_view verdict);

// The fields of one number, owning their texts: VerdictFacts with the verdict beside it.
struct NumberFacts {
  std::optional<NumberKind> kind;
  bool valid = false;
  Rules rules = Rules::kClassic;
  std::string verdict;  // VerdictForInput's sentence; empty for the empty text
  std::optional<Gender> gender;
  std::optional<BirthDate> birth_date;
  std::optional<std::string> birthplace;
  std::optional<std::string> area;
  std::optional<ResidentForm> resident_form;
  std::optional<ResidentCategory> category;
  std::optional<std::string> upgraded;
  std::optional<char> expected_check;
  std::optional<CheckDigit> check_digit;
  bool foreigner = false;
  bool permit = false;
};

// The verdict of `utf8`, as VerdictForInput gives it, with the fields it words. Judged against
// TodayDate() by the classic rules, like the verdict; never fails, whatever the bytes.
NumberFacts DescribeNumber(std::string_view utf8);
NumberFacts DescribeNumber(std::string_view utf8, const Judging& judging);

}  // namespace quenlor
