// Old mainland China resident identity-card numbers (中國舊身分證字號), 15 digits, issued until
// 1999 and replaced by the 18-character number of engine/kinds/china.h.
//
// Positions 1-6 are the GB/T 2260 region code of the birthplace, 7-12 the birth date as yymmdd
// with the year in the 1900s, 13-15 a sequence number whose last digit is odd for men and even
// for women. There is no check character. The number is upgraded by writing "19" before the
// year and appending the MOD 11-2 check character of the 17 digits (CalcChinaCheck).
//
// Example: 110101800101001 was issued to a man born on 1 January 1980 in 北京市東城區; it
// becomes 11010119800101001 plus its check character 0, that is 110101198001010010.
//
// https://zh.wikipedia.org/wiki/中华人民共和国公民身份号码
// https://en.wikipedia.org/wiki/Resident_Identity_Card
#pragma once

#include "engine/judgement.h"
#include "engine/kind_info.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace quenlor {

// The 18-character number that replaces a 15-digit one: "19" put before the two-digit year and
// the check character appended. The old number must be 15 digits (not checked).
std::string UpgradeChina15(std::string_view number);

// The same 18 characters, without allocating.
std::array<char, 18> UpgradedChina15(std::string_view number);

// Writes the 18 characters of UpgradedChina15 of the 15 digits at `number` at `out` as two words
// and two bytes (positions 1 to 8, 9 to 16, 17 and 18), the stores a reader of the upgraded
// number copies it with (PutUpgraded).
void WriteUpgradedChina15(const char* number, char* out);

// Copies the 18 characters that WriteUpgradedChina15 wrote, with the same moves.
inline char* PutUpgraded(char* out, const char* upgraded) {
  std::memcpy(out, upgraded, 8);
  std::memcpy(out + 8, upgraded + 8, 8);
  std::memcpy(out + 16, upgraded + 16, 2);
  return out + 18;
}

// Judges a 15-byte old mainland number: its holder and its upgraded form, or the first fault found
// among its digits and its birth date.
void JudgeChina15(std::string_view number, const Judging& judging, Judgement& judgement);

// The same verdict as a text, judged against TodayDate() by the classic rules.
std::string VerifyChina15(std::string_view number);

inline constexpr std::array<std::string_view, 1> kChina15Sentences = {"valid"};

// Old numbers are no longer issued: none are made.
inline constexpr KindInfo kChina15Kind = {
    .kind = NumberKind::kChina15,
    .name = "cn15",
    .summary = "old mainland China identity cards of 15 digits",
    .example = "130121491001124",
    .lengths = {15, 0},
    .current_rules_only = false,
    .claims = nullptr,
    .claim_reads_today = nullptr,
    .judge = JudgeChina15,
    .sentences = kChina15Sentences,
    .sentence = nullptr,
    .check_may_be_letter = false,
    .makes = false,
    .make = nullptr,
    .has_gender = false,
    .has_birth_date = false,
    .has_place = false,
    .place_summary = {},
    .has_form = false,
    .has_nationality = false,
    .birth_years = nullptr,
    .draws_default_years = nullptr,
    .check_make = nullptr,
};

}  // namespace quenlor
