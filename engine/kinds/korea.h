// Korea resident registration numbers (韓國身分證字號, 주민등록번호).
//
// Thirteen digits, often written 800101-1234560: the holder's birth date as yymmdd (positions 1
// to 6; BirthDateText places the two-digit year in its century), a gender digit (1 male,
// 2 female), five further digits and a check digit. Positions 1 to 12 are weighted 2, 3, 4, 5, 6,
// 7, 8, 9, 2, 3, 4, 5; for the remainder r of the sum divided by 11, the check digit is
// (11 - r) mod 10, so that r = 0 and r = 10 both give 1.
//
// Example: 800101123456 sums to 8×2 + 0×3 + 0×4 + 1×5 + 0×6 + 1×7 + 1×8 + 2×9 + 3×2 + 4×3 + 5×4
// + 6×5 = 122, and 122 mod 11 = 1, so 8001011234560.
//
// https://ko.wikipedia.org/wiki/주민등록번호
// https://en.wikipedia.org/wiki/Resident_registration_number
#pragma once

#include "engine/judgement.h"
#include "engine/kind_info.h"

#include <array>
#include <string>
#include <string_view>

namespace quenlor {

// The check digit of a Korea number from positions 1 to 12, which must be digits (not checked);
// further characters are not read, and a position missing from a too-short text counts as 0.
char CalcKoreaCheck(std::string_view number);

// Judges a Korea number of exactly 13 bytes: its holder's birth date and gender, or the faults of
// its digits (alone), of its date and gender digit (together), or else its wrong check digit,
// which is judged only when everything before it is sound. By the classic rules the two-digit year
// is placed in its century against the judging day; by today's the seventh digit gives it, and on
// judging days from 2020-10-01, when numbers began to be issued without one, a last digit that is
// not the check digit stands (CheckDigit::kAbsentOrWrong).
void JudgeKorea(std::string_view number, const Judging& judging, Judgement& judgement);

// The same verdict as a text, judged against TodayDate() by the classic rules.
std::string VerifyKorea(std::string_view number);

// A new Korea number as `request` asks: its birth date and gender, or any. By the classic rules
// of a two-digit year and a gender digit 1 or 2; by today's of every century since 1800 and of
// foreign residents.
std::string MakeKoreaNumber(const Judging& judging, const MakeRequest& request);

// The years a Korea number can carry: by today's rules those of the seventh digit's centuries, by
// the classic ones the hundred years a two-digit year is placed in against today.
constexpr YearRange KoreaBirthYears(const Judging& judging) {
  if (judging.rules == Rules::kCurrent) return {1800, 2099};
  return {1900 + judging.today.two_digit_year + 1, 2000 + judging.today.two_digit_year};
}

// Today's rules draw a default holder's year; the classic generator draws any two-digit year,
// which every day can place.
constexpr bool KoreaDrawsDefaultYears(const Judging& judging) {
  return judging.rules == Rules::kCurrent;
}

// A citizen's sentence first, then a foreign resident's.
inline constexpr std::array<std::string_view, 2> kKoreaSentences = {"valid", "foreigner"};

inline std::size_t KoreaSentence(const Judgement& judgement) {
  return judgement.foreigner ? 1 : 0;
}

inline constexpr KindInfo kKoreaKind = {
    .kind = NumberKind::kKorea,
    .name = "kr",
    .summary = "Korean resident registration numbers",
    .example = "8001011234560",
    .lengths = {13, 0},
    .current_rules_only = false,
    .claims = nullptr,
    .claim_reads_today = nullptr,
    .judge = JudgeKorea,
    .sentences = kKoreaSentences,
    .sentence = KoreaSentence,
    .check_may_be_letter = false,
    .makes = true,
    .make = MakeKoreaNumber,
    .has_gender = true,
    .has_birth_date = true,
    .has_place = false,
    .place_summary = {},
    .has_form = false,
    .has_nationality = false,
    .birth_years = KoreaBirthYears,
    .draws_default_years = KoreaDrawsDefaultYears,
    .check_make = nullptr,
};

}  // namespace quenlor
