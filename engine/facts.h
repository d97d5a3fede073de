// What a typed number says of itself, as separate fields, for front ends that show more than the
// verdict sentence (the command line's JSON output, the npm package's objects).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

// The rules a number is judged by: the classic ones, which the window and the command line use by
// default, or today's, which also accept forms issued since (resident certificates, Korean numbers
// of the 2000s, mainland residence permits).
enum class Rules { kClassic, kCurrent };

// "classic" or "current".
std::string_view RulesName(Rules rules);

// The kinds of number, one per verdict builder (both Hong Kong forms are one kind).
enum class NumberKind { kTaiwan, kHongKong, kKorea, kChina, kChina15 };

// "tw", "hk", "kr", "cn" or "cn15".
std::string_view NumberKindName(NumberKind kind);

// The kind whose builder judges a number of `length` code-page-950 bytes, as VerdictForInput
// chooses it; nullopt for a length that no builder takes (0 included).
std::optional<NumberKind> KindForLength(std::size_t length);

enum class Gender { kMale, kFemale };

// "male" or "female".
std::string_view GenderName(Gender gender);

// A birth date with its full year.
struct BirthDate {
  int year;
  int month;
  int day;
};

// ISO 8601 calendar date, "1980-01-01"; the year always has at least four digits.
std::string IsoDateText(const BirthDate& date);

// What the verdict writer found while it wrote one verdict, without a copy of anything: the
// birthplace points into the program's constant tables. Gender, birth date, birthplace and upgrade
// are set only for a valid number, and only where its kind carries them; they are what its success
// sentence words.
struct VerdictFacts {
  std::optional<NumberKind> kind;       // nullopt for an unsupported length or the empty text
  bool valid = false;                   // the verdict is a success sentence
  std::optional<Gender> gender;         // Taiwan, Korea and both mainland kinds
  std::optional<BirthDate> birth_date;  // Korea (century placed against today), mainland
  std::string_view birthplace;          // the words inside its corner brackets: 台北市
  std::optional<std::array<char, 18>> upgraded;  // the 18-character form of a valid old number
  std::optional<char> expected_check;            // set when the check character is the only fault
};

// True for a success sentence, false for a fault verdict or the unsupported-number sentence: every
// success sentence, and nothing else, opens with "「". Front ends read VerdictFacts::valid instead;
// this states the shape for tests.
bool VerdictIsValid(std::string_view verdict);

// The fields of one number, owning their texts: VerdictFacts with the verdict beside it.
struct NumberFacts {
  std::optional<NumberKind> kind;
  bool valid = false;
  std::string verdict;  // VerdictForInput's sentence; empty for the empty text
  std::optional<Gender> gender;
  std::optional<BirthDate> birth_date;
  std::optional<std::string> birthplace;
  std::optional<std::string> upgraded;
  std::optional<char> expected_check;
};

// The verdict of `utf8`, as VerdictForInput gives it, with the fields it words. Judged against
// TodayDate(), like the verdict; never fails, whatever the bytes.
NumberFacts DescribeNumber(std::string_view utf8);

}  // namespace quenlor
