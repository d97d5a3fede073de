// Mainland China foreigners' permanent residence ID card numbers of the 2023 form (外國人永久居留
// 身分證, 外国人永久居留身份证), issued from 1 December 2023 and judged by today's rules only.
//
// The National Immigration Administration's rules of the card's machine-readable data, 新版外国人
// 永久居留身份证机读信息规则（2023版）, give the number the shape of the citizen number of GB
// 11643-1999: 18 characters, 17 digits and a check character, the three letters of the country in
// the older 15-character form becoming digits. The first digit is 9, the mark of a foreigner
// (citizens' numbers begin with 1 to 8); then come the province code, the nationality code, the
// birth date, a sequence number and the check character:
//
//   position  1     2-3        4-6          7-14       15-17     18
//             9     province   nationality  yyyymmdd   sequence  check
//
// The province is the two digits of the province level of GB/T 2260, as a mainland number starts
// with them (11 北京市 … 65 新疆); the nationality the three-digit numeric code of GB/T 2659, which
// is ISO 3166-1's (840 the United States); the birth date as GB 11643 writes it. The check
// character is ISO 7064 MOD 11-2 computed exactly as a citizen number's (engine/kinds/china.h), 10
// written X. The holder's gender is that of GB 11643, which the rule follows: the sequence's last
// digit, position 17, is odd for men and even for women. The older 15-character form (three
// letters of the country and twelve digits) is not judged: its rule is not published.
//
// Example: 9 11 840 19900101 001 sums to 9×7 + 1×9 + 1×10 + 8×5 + 4×8 + 0×4 + 1×2 + 9×1 + 9×6 +
// 0×3 + 0×7 + 1×9 + 0×10 + 1×5 + 0×8 + 0×4 + 1×2 = 235, 235 mod 11 = 4, so the check character is
// (12 - 4) mod 11 = 8: 911840199001010018, a man of the United States, card of 北京市.
//
// 新版外国人永久居留身份证机读信息规则（2023版）, National Immigration Administration, as
// reproduced on
//   https://www.eastcoms.com/ (product support, 2023-10-20)
// https://zh.wikipedia.org/wiki/中华人民共和国外国人永久居留身份证
// GB 11643-1999 公民身份号码; GB/T 2260 行政区划代码; GB/T 2659 世界各国和地区名称代码 (ISO 3166-1)
#pragma once

#include "engine/judgement.h"
#include "engine/kind_info.h"
#include "engine/make_draws.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

struct Country;  // tables/country_table.h

// The first day on which cards of the 2023 form were issued.
inline constexpr int kFirstDayOfPermanentCard = 20231201;

// True when an 18-character number is judged as a permanent residence card's: by today's rules,
// from the first day of the 2023 form, when its first character is 9. Inline, as every mainland
// number by today's rules asks.
inline bool IsChinaPermanentNumber(std::string_view number, const Judging& judging) {
  return judging.rules == Rules::kCurrent && number[0] == '9' &&
         judging.today.date_number >= kFirstDayOfPermanentCard;
}

// Judges a permanent residence card number of exactly 18 bytes: its holder's gender, birth date,
// nationality and province, or the faults of its digits or its mark (alone), of its province,
// nationality and birth date (together), or else its wrong check character.
void JudgeChinaPermanent(std::string_view number, const Judging& judging, Judgement& judgement);

// The country of a valid judgement's nationality code, positions 4 to 6, or nullptr.
const Country* PermanentCountry(const Judgement& judgement);

// The three-digit nationality code of a valid judgement, positions 4 to 6, as it stands.
std::string_view PermanentNationalityCode(const Judgement& judgement);

// The row of ChinaProvinceTable of a valid judgement's province, positions 2 and 3.
std::size_t PermanentProvinceRow(const Judgement& judgement);

// The name of a country (a row of CountryTable) and of a province (a row of ChinaProvinceTable)
// in one column of the place tables.
std::string_view CountryNameIn(const Country& country, PlaceNames names);
std::string_view ProvinceNameIn(std::size_t row, PlaceNames names);

// The country of a numeric code (4 for Afghanistan) or of an alpha-3 code in capitals ("AFG"), or
// nullptr.
const Country* FindCountry(int code);
const Country* FindCountryOfAlpha3(std::string_view alpha3);

// A new permanent residence card number as `request` asks: its holder's gender, birth date,
// nationality and province (--place, two digits), or any; by default born kMakeYoungest to
// kMakeOldest years before today's year.
std::string MakeChinaPermanentNumber(const Judging& judging, const MakeRequest& request);

// Refuses a day before the first card was issued and a place that is not a province's two digits.
std::optional<MakeRefusal> CheckChinaPermanentMake(const Judging& judging,
                                                   const MakeRequest& request);

// Four-digit years from 100, as a citizen number's; never after today (HoldableDays).
constexpr YearRange ChinaPermanentBirthYears(const Judging& /*judging*/) {
  return {100, 9999};
}

constexpr bool ChinaPermanentDrawsDefaultYears(const Judging& /*judging*/) {
  return true;
}

inline constexpr std::array<std::string_view, 1> kChinaPermanentSentences = {"valid"};

inline constexpr KindInfo kChinaPermanentKind = {
    .kind = NumberKind::kChinaPermanent,
    .name = "cn-permanent",
    .summary = "mainland China foreigners' permanent residence ID cards of the 2023 form",
    .example = "911840199001010018",
    .lengths = {18, 0},
    .current_rules_only = true,
    .claims = IsChinaPermanentNumber,
    .claim_reads_today = nullptr,
    .judge = JudgeChinaPermanent,
    .sentences = kChinaPermanentSentences,
    .sentence = nullptr,
    .check_may_be_letter = true,
    .makes = true,
    .make = MakeChinaPermanentNumber,
    .has_gender = true,
    .has_birth_date = true,
    .has_place = true,
    .place_summary = "a province's two digits",
    .has_form = false,
    .has_nationality = true,
    .birth_years = ChinaPermanentBirthYears,
    .draws_default_years = ChinaPermanentDrawsDefaultYears,
    .check_make = CheckChinaPermanentMake,
};

}  // namespace quenlor
