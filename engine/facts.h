// What a typed number says of itself, as separate fields, for front ends that show more than the
// verdict sentence (the command line's JSON output, for one).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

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

// True for a success sentence, false for a fault verdict or the unsupported-number sentence.
bool VerdictIsValid(std::string_view verdict);

// The fields of one number. Gender, birth date, birthplace and upgrade are given only for a valid
// number, and only where its kind carries them; they are what its success sentence words.
struct NumberFacts {
  std::optional<NumberKind> kind;         // nullopt for an unsupported length or the empty text
  bool valid = false;                     // the verdict is a success sentence
  std::string verdict;                    // VerdictForInput's sentence; empty for the empty text
  std::optional<Gender> gender;           // Taiwan, Korea and both mainland kinds
  std::optional<BirthDate> birth_date;    // Korea (century placed against today) and mainland
  std::optional<std::string> birthplace;  // the words inside the corner brackets: 台北市
  std::optional<std::string> upgraded;    // the 18-character form of a valid old mainland number
  std::optional<char> expected_check;     // set when the check character is the only fault
};

// The verdict of `utf8`, as VerdictForInput gives it, with the fields it words. Judged against
// TodayDate(), like the verdict; never fails, whatever the bytes.
NumberFacts DescribeNumber(std::string_view utf8);

}  // namespace quenlor
