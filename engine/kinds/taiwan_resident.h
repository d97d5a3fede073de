// Taiwan resident certificate numbers (外來人口統一證號, Taiwan Area Resident Certificate
// numbers), judged by today's rules only.
//
// Ten characters, issued to foreign nationals, stateless people, nationals without household
// registration and residents of Hong Kong, Macao and the mainland. Since 2 January 2021 they have
// the shape of an identity-card number: an area letter, a gender digit (8 male, 9 female), a digit
// for the holder's category (0 to 6 foreign nationals and stateless people, 7 nationals without
// household registration, 8 residents of Hong Kong or Macao, 9 residents of the mainland), six
// serial digits and a check digit computed exactly as an identity card's (engine/kinds/taiwan.h).
// The older form, valid until the end of 2031, has a second letter instead of the gender digit, A
// or C for men and B or D for women; in the weighted sum that letter counts by the units digit of
// its own area code alone (A 10 counts 0, B 11 counts 1, C 12 counts 2, D 13 counts 3).
//
// Examples: A800000014 is the number of a man in the first category, issued in 台北市: 1×1 + 0×9
// + 8×8 + 0×7 + ... + 1×2 = 67, so the check digit is 3... see the tests for worked numbers.
//
// https://www.immigration.gov.tw/5385/7445/250253/
// https://zh.wikipedia.org/wiki/中華民國統一證號
#pragma once

#include "engine/judgement.h"
#include "engine/kind_info.h"
#include "engine/make_draws.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

// True when a ten-character number is judged as a resident certificate number: by today's rules,
// when its second character is 8 or 9 and the judging day is 2 January 2021 or later, or is A, B,
// C or D and the day is 31 December 2031 or earlier. Any other ten characters are judged as an
// identity-card number.
bool IsTaiwanResidentNumber(std::string_view number, const Judging& judging);

// Whether IsTaiwanResidentNumber reads the day for this number: for the forms' second characters,
// which are taken only on the days they were or are given out.
bool TaiwanResidentClaimReadsToday(std::string_view number);

// The check digit of a resident certificate number of either form, from positions 1 to 9, which
// must be an area letter, a gender digit or letter, and digits (not checked).
char CalcTaiwanResidentCheck(std::string_view number);

// Judges a resident certificate number of exactly 10 bytes: its area, gender and (for the 2021
// form) category, or the faults of its letter and digits, or else its wrong check digit.
void JudgeTaiwanResident(std::string_view number, const Judging& judging, Judgement& judgement);

// The judge of any ten characters: JudgeTaiwanResident when IsTaiwanResidentNumber says so,
// JudgeTaiwan otherwise.
void JudgeTenCharacters(std::string_view number, const Judging& judging, Judgement& judgement);

// The first day of the 2021 form of resident certificates and the last of the older one.
inline constexpr int kFirstDayOf2021Form = 20210102;
inline constexpr int kLastDayOfLegacyForm = 20311231;

// A new resident certificate number as `request` asks: its form, area letter, gender and (for the
// 2021 form) category, or any.
std::string MakeTaiwanResidentNumber(const Judging& judging, const MakeRequest& request);

// Refuses a form that is not issued or no longer valid on the judging day, a category asked of
// the older form, and a place that is not an area letter.
std::optional<MakeRefusal> CheckTaiwanResidentMake(const Judging& judging,
                                                   const MakeRequest& request);

// The 2021 form's sentence first, then the older form's.
inline constexpr std::array<std::string_view, 2> kTaiwanResidentSentences = {"valid", "legacy"};

inline std::size_t TaiwanResidentSentence(const Judgement& judgement) {
  return judgement.resident_form == ResidentForm::kLegacy ? 1 : 0;
}

inline constexpr KindInfo kTaiwanResidentKind = {
    .kind = NumberKind::kTaiwanResident,
    .name = "tw-resident",
    .summary = "Taiwan resident certificates",
    .example = "A800000014",
    .lengths = {10, 0},
    .current_rules_only = true,
    .claims = IsTaiwanResidentNumber,
    .claim_reads_today = TaiwanResidentClaimReadsToday,
    .judge = JudgeTaiwanResident,
    .sentences = kTaiwanResidentSentences,
    .sentence = TaiwanResidentSentence,
    .check_may_be_letter = false,
    .makes = true,
    .make = MakeTaiwanResidentNumber,
    .has_gender = true,
    .has_birth_date = false,
    .has_place = true,
    .place_summary = "an area letter",
    .has_form = true,
    .has_nationality = false,
    .birth_years = nullptr,
    .draws_default_years = nullptr,
    .check_make = CheckTaiwanResidentMake,
};

}  // namespace quenlor
