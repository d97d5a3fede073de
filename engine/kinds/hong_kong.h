// Hong Kong identity-card numbers (香港身分證字號, 香港身份證號碼).
//
// Eight or nine characters: one or two capital letters, six digits and a check character, which
// is a digit or the letter A, as in A123456(3) or AB987654(3). The check character is the last
// character of the card's printed number, shown there in parentheses and typed here without them.
// A letter is worth its position in the alphabet plus 9 (A is 10, ... Z is 35), a digit its face
// value, and the missing first letter of the one-letter form 58. The eight values are weighted
// 9, 8, 7, 6, 5, 4, 3, 2; for the remainder r of their sum divided by 11, r = 0 gives 0, r = 1
// gives A and any other r the digit 11 - r.
//
// Example: A123456 sums to 58×9 + 10×8 + 1×7 + 2×6 + 3×5 + 4×4 + 5×3 + 6×2 = 679, and
// 679 mod 11 = 8, so A1234563.
//
// https://zh.wikipedia.org/wiki/香港身份證
// https://en.wikipedia.org/wiki/Hong_Kong_identity_card
#pragma once

#include "engine/judgement.h"
#include "engine/kind_info.h"

#include <array>
#include <string>
#include <string_view>

namespace quenlor {

// The check character ("0" to "9" or "A") of a whole Hong Kong number, check position included:
// exactly 8 bytes is the one-letter form, any other length the two-letter form. The character at
// the check position is not read, so a caller without one puts a placeholder there. The letters
// and digits are not checked; a position missing from a too-short text counts as 0.
char CalcHongKongCheck(std::string_view number);

// Judges a Hong Kong number of exactly 8 bytes (one letter) or 9 (two letters): the faults of its
// letters and digits, or else its wrong check character.
void JudgeHongKong(std::string_view number, const Judging& judging, Judgement& judgement);

// The verdict for a Hong Kong number of exactly 8 bytes (one letter) or 9 (two), as a text.
std::string VerifyHongKong(std::string_view number);

// A new Hong Kong number: one letter (8 characters) or two (9), about equally often.
std::string MakeHongKongNumber(const Judging& judging, const MakeRequest& request);

inline constexpr std::array<std::string_view, 1> kHongKongSentences = {"valid"};

inline constexpr KindInfo kHongKongKind = {
    .kind = NumberKind::kHongKong,
    .name = "hk",
    .summary = "Hong Kong identity cards",
    .example = "A1234563",
    .lengths = {8, 9},
    .current_rules_only = false,
    .claims = nullptr,
    .claim_reads_today = nullptr,
    .judge = JudgeHongKong,
    .sentences = kHongKongSentences,
    .sentence = nullptr,
    .check_may_be_letter = true,
    .makes = true,
    .make = MakeHongKongNumber,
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
