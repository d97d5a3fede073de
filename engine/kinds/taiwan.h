// Taiwan identity-card numbers (身分證字號).
//
// Ten characters: an area letter (where the first card was issued), a gender digit (1 male,
// 2 female), seven serial digits and a check digit. The letter counts as its two-digit area code
// (A is 10, ... Z is 33); the code's two digits and digits 2 to 9 are weighted 1, 9, 8, 7, 6, 5,
// 4, 3, 2, 1 and the check digit brings the sum to a multiple of ten.
//
// Example: A12345678 sums to 1×1 + 0×9 + 1×8 + 2×7 + ... + 8×1 = 121, so A123456789.
//
// https://zh.wikipedia.org/wiki/中華民國國民身分證
// https://en.wikipedia.org/wiki/National_identification_card_(Taiwan)
#pragma once

#include "engine/judgement.h"
#include "engine/kind_info.h"
#include "engine/make_draws.h"
#include "engine/number_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quenlor {

// The check digit of a Taiwan number, from positions 1 to 9; a 10th character is not read.
// Position 1 must be a letter of TaiwanAreaTable and positions 2 to 9 digits: not checked here.
char CalcTaiwanCheck(std::string_view number);

// The weights of the check sum, the rule's one table: the tens and the units of the area letter's
// code, then positions 2 to 9. Every Taiwan number of ten characters shares them.
inline constexpr std::array<int, 10> kTaiwanWeights = {1, 9, 8, 7, 6, 5, 4, 3, 2, 1};

// Where positions 3 to 9, the serial digits, stand in kTaiwanWeights.
inline constexpr std::size_t kTaiwanSerialWeights = 3;

// The weights of a word read from position 3: the serial digits, and the tenth byte counting
// nothing.
inline constexpr std::array<int, 8> kTaiwanSerialWordWeights =
    LaneWeights(kTaiwanWeights, kTaiwanSerialWeights);

// The check sum's share of an area code: its tens and its units by their weights.
constexpr int TaiwanAreaSum(int area_code) {
  return kTaiwanWeights[0] * (area_code / 10) + kTaiwanWeights[1] * (area_code % 10);
}

// The weighted sum of the serial digits at positions 3 to 9 (weights 7 to 1) of a number of at
// least ten bytes whose bytes there are digits, read as one word: its tenth byte, whatever it is,
// counts nothing.
inline int TaiwanSerialSum(const char* number) {
  // A tenth byte below "0" borrows only out of the top of the word.
  const std::uint64_t values = (LoadWord(number + 2) - kZeroDigits) & 0x00FFFFFFFFFFFFFFu;
  return WeightedSum(values, kTaiwanSerialWordWeights);
}

// The check digit of the weighted sum that every Taiwan number of ten characters shares: the
// tens and units of `area_code` (weights 1 and 9), `second` as the value of position 2 (weight
// 8) and the digits at positions 3 to 9 (weights 7 to 1), brought to a multiple of ten. The
// digits must be digits (not checked).
inline char TaiwanCheckDigit(int area_code, int second, std::string_view number) {
  static constexpr std::array<int, 7> kSerialWeights =
      WeightsFrom<kTaiwanSerialWeights, 7>(kTaiwanWeights);
  const int serial = number.size() >= 10 ? TaiwanSerialSum(number.data())
                                         : WeightedDigitSum(number, 3, kSerialWeights);
  const int sum = TaiwanAreaSum(area_code) + kTaiwanWeights[2] * second + serial;
  // The sum is below 1000, so 1000 - sum is positive, with the same last digit as -sum.
  return static_cast<char>('0' + (1000 - sum) % 10);
}

// Judges the faults that every ten-character Taiwan number is tested for: its area letter, its
// gender digit when `test_gender` (a resident certificate's second character has chosen its form
// already), its serial digits, and only when all of those are sound its check digit as `check`
// computes it.
template <typename Check>
void JudgeTaiwanFaults(std::string_view number, bool test_gender, const Check& check,
                       Judgement& judgement) {
  if (!CharsInRange(number, 1, 1, 'A', 'Z')) judgement.AddFault(FaultCode::kLetter, 1, 1);
  if (test_gender && !CharsInRange(number, 2, 2, '1', '2')) {
    judgement.AddFault(FaultCode::kGender, 2, 2);
  }
  if (!DigitsAt(number, 3, 9)) judgement.AddFault(FaultCode::kDigits, 3, 9);
  // The check digit is judged only once everything it is computed from is well-formed.
  if (judgement.fault_count == 0) {
    const char expected = check(number);
    if (number[9] != expected) judgement.AddCheckFault(10, expected);
  }
}

// Judges a Taiwan number of exactly 10 bytes: where and for whom it was issued, or every fault of
// its letter, gender digit and serial digits, or else its wrong check digit.
void JudgeTaiwan(std::string_view number, const Judging& judging, Judgement& judgement);

// Its verdict as a text, by the classic rules.
std::string VerifyTaiwan(std::string_view number);

// A new Taiwan number as `request` asks: its area letter and gender, or any.
std::string MakeTaiwanNumber(const Judging& judging, const MakeRequest& request);

inline constexpr std::array<std::string_view, 1> kTaiwanSentences = {"valid"};

inline constexpr KindInfo kTaiwanKind = {
    .kind = NumberKind::kTaiwan,
    .name = "tw",
    .summary = "Taiwan identity cards",
    .example = "A123456789",
    .lengths = {10, 0},
    .current_rules_only = false,
    .claims = nullptr,
    .claim_reads_today = nullptr,
    .judge = JudgeTaiwan,
    .sentences = kTaiwanSentences,
    .sentence = nullptr,
    .check_may_be_letter = false,
    .makes = true,
    .make = MakeTaiwanNumber,
    .has_gender = true,
    .has_birth_date = false,
    .has_place = true,
    .place_summary = "an area letter",
    .has_form = false,
    .has_nationality = false,
    .birth_years = nullptr,
    .draws_default_years = nullptr,
    .check_make = RefuseUnlessAreaLetter,
};

}  // namespace quenlor
