// Mainland China resident identity-card numbers (中國身分證字號, 居民身份证号码), 18 characters.
//
// Positions 1-6 are the GB/T 2260 region code of the holder's birthplace (two digits of province,
// two of prefecture, two of county), 7-14 the birth date as yyyymmdd, 15-17 a sequence number
// whose last digit is odd for men and even for women, and 18 the check character of ISO 7064
// MOD 11-2: position p (1 to 17) is weighted 2^(18 - p) mod 11, and the check character brings
// the weighted sum, with itself counted as 1, to 1 modulo 11; a check value of 10 is written X.
//
// Example: 11010119800101001 sums to 1×7 + 1×9 + 0×10 + 1×5 + 0×8 + 1×4 + 1×2 + 9×1 + 8×6 +
// 0×3 + 0×7 + 1×9 + 0×10 + 1×5 + 0×8 + 0×4 + 1×2 = 100, 100 mod 11 = 1, so the check
// character is (12 - 1) mod 11 = 0: 110101198001010010.
//
// https://zh.wikipedia.org/wiki/中华人民共和国公民身份号码
// https://en.wikipedia.org/wiki/Resident_Identity_Card
// https://www.iso.org/standard/31531.html (ISO/IEC 7064)
#pragma once

#include "engine/china_history.h"
#include "engine/judgement.h"
#include "engine/kind_info.h"
#include "engine/number_text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

// The ISO 7064 MOD 11-2 check character ("0" to "9" or "X") of positions 1 to 17, which must be
// digits (not checked); an 18th character is not read.
char CalcChinaCheck(std::string_view number);

// The check character of a weighted sum of positions 1 to 17 (ChinaCheckSum).
char ChinaCheckOfSum(int sum);

// The region codes of the residence permits issued to residents of Hong Kong (810000), Macao
// (820000) and Taiwan (830000), which today's rules know (港澳台居民居住證).
constexpr bool IsResidencePermitRegion(int region_code) {
  return region_code == 810000 || region_code == 820000 || region_code == 830000;
}

// Judges an 18-byte mainland number: birth date, birthplace and gender, or the first fault found
// among its digits, its birth date and its check character.
void JudgeChina18(std::string_view number, const Judging& judging, Judgement& judgement);

// The same verdict as a text, judged against TodayDate() by the classic rules.
std::string VerifyChina18(std::string_view number);

// The weights of positions 1 to 17, 2^(18 - p) mod 11: the rule's one table, from which every
// form of the check sum is taken.
inline constexpr std::array<int, 17> kChinaWeights = [] {
  std::array<int, 17> weights{};
  for (std::size_t i = 0; i < weights.size(); ++i) {
    int power = 1;
    for (std::size_t k = 0; k < weights.size() - i; ++k) power = power * 2 % 11;
    weights[i] = power;
  }
  return weights;
}();
static_assert(kChinaWeights[0] == 7 && kChinaWeights[16] == 2);

// The weighted sum of positions 1 to 17 of a number of at least 17 bytes whose bytes there are
// digits, read as two words and a byte.
inline int ChinaCheckSum(const char* number) {
  static constexpr std::array<int, 8> kFirst = LaneWeights(kChinaWeights, 0);
  static constexpr std::array<int, 8> kSecond = LaneWeights(kChinaWeights, 8);
  const std::uint64_t first = LoadWord(number) - kZeroDigits;
  const std::uint64_t second = LoadWord(number + 8) - kZeroDigits;
  return WeightedSum(first, kFirst) + WeightedSum(second, kSecond) +
         kChinaWeights[16] * (number[16] - '0');
}

// The weights of the 15 digits of an old number as the positions of its 18-character form: its
// positions 1 to 6 are the long form's 1 to 6, its 7 to 15 the long form's 9 to 17.
inline constexpr std::array<int, 15> kChinaShortFormWeights = [] {
  std::array<int, 15> weights{};
  for (std::size_t i = 0; i < weights.size(); ++i) weights[i] = kChinaWeights[i < 6 ? i : i + 2];
  return weights;
}();

// ChinaCheckSum of the 18-character form of a 15-digit number (positions 1 to 6, "19", then
// positions 7 to 15), read from the 15 digits themselves as two words: the first six digits and
// the next two weighted as positions 1 to 6, 9 and 10 of the long form, the 8th digit again
// counting nothing, positions 9 to 15 as 11 to 17, and "19" at 7 and 8 adding 2 × 1 + 1 × 9.
inline int ChinaCheckSumOfShortForm(const char* number) {
  static constexpr std::array<int, 8> kFirst = LaneWeights(kChinaShortFormWeights, 0);
  static constexpr std::array<int, 8> kSecond = LaneWeights(kChinaShortFormWeights, 7, 8);
  const std::uint64_t first = LoadWord(number) - kZeroDigits;
  const std::uint64_t second = LoadWord(number + 7) - kZeroDigits;
  return WeightedSum(first, kFirst) + WeightedSum(second, kSecond) + kChinaWeights[6] * 1 +
         kChinaWeights[7] * 9;
}

// The region code of the six digits at the start of `number`, which has at least eight bytes.
inline int ChinaRegionCode(const char* number) {
  const std::uint64_t pairs = DigitPairs(LoadWord(number) - kZeroDigits);
  return PairAt(pairs, 0) * 10000 + PairAt(pairs, 1) * 100 + PairAt(pairs, 2);
}

// Marks a mainland number valid with what both mainland kinds say of their holder: the birth date
// with its remark, the region code at positions 1 to 6 and the gender of the digit `gender_digit`
// (odd for men).
inline void SetChinaHolder(std::string_view number, const BirthDate& date, int gender_digit,
                           const Judging& judging, Judgement& judgement) {
  judgement.valid = true;
  judgement.gender = gender_digit % 2 == 1 ? Gender::kMale : Gender::kFemale;
  judgement.birth_date = date;
  judgement.remark = BirthRemarkOf(date, judging.today);
  judgement.age = AgeOn(date, judging.today);
  judgement.region_code = ChinaRegionCode(number.data());
  if (judging.rules == Rules::kCurrent) {
    judgement.region_place = ChinaRegionPlace(judgement.region_code, date.year, judging.today.year);
  }
}

// By today's rules, whether the province of a mainland number, positions 1 and 2, is one that
// some year's list of codes has; the classic rules take any.
inline bool ChinaProvinceAccepted(std::string_view number, const Judging& judging) {
  return judging.rules != Rules::kCurrent ||
         ChinaProvinceListed(DigitAt(number, 1) * 10 + DigitAt(number, 2));
}

// A new 18-character mainland number as `request` asks: its birth date, county (or a random one
// under a province or prefecture) and gender, or any; by default born kMakeYoungest to
// kMakeOldest years before today's year. By the classic rules the county is a row of the 1999
// county table; by today's, a county-level record of the yearly lists in use in some year from
// the birth year (not before 1984) to today, each such record as likely.
std::string MakeChinaNumber(const Judging& judging, const MakeRequest& request);

// Refuses a place that is not a county, prefecture or province code of the county table (by the
// classic rules), or under which no county-level code of the yearly lists was in use in some year
// of the holder's (by today's rules).
std::optional<MakeRefusal> CheckChinaMake(const Judging& judging, const MakeRequest& request);

// Four-digit years from 100: a lower year would read as a two-digit one.
constexpr YearRange ChinaBirthYears(const Judging& /*judging*/) {
  return {100, 9999};
}

constexpr bool ChinaDrawsDefaultYears(const Judging& /*judging*/) {
  return true;
}

// An identity card's sentence first, then a residence permit's.
inline constexpr std::array<std::string_view, 2> kChinaSentences = {"valid", "permit"};

inline std::size_t ChinaSentence(const Judgement& judgement) {
  return judgement.permit ? 1 : 0;
}

inline constexpr KindInfo kChinaKind = {
    .kind = NumberKind::kChina,
    .name = "cn",
    .summary = "mainland China identity cards of 18 characters",
    .example = "110101198001010010",
    .lengths = {18, 0},
    .current_rules_only = false,
    .claims = nullptr,
    .claim_reads_today = nullptr,
    .judge = JudgeChina18,
    .sentences = kChinaSentences,
    .sentence = ChinaSentence,
    .check_may_be_letter = true,
    .makes = true,
    .make = MakeChinaNumber,
    .has_gender = true,
    .has_birth_date = true,
    .has_place = true,
    .place_summary =
        "a county's six-digit code, or a province's two or a prefecture's four digits for a random "
        "county under it",
    .has_form = false,
    .has_nationality = false,
    .birth_years = ChinaBirthYears,
    .draws_default_years = ChinaDrawsDefaultYears,
    .check_make = CheckChinaMake,
};

}  // namespace quenlor
