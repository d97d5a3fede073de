#include "engine/kinds/taiwan_resident.h"

#include "engine/kinds/taiwan.h"
#include "engine/number_text.h"
#include "engine/random.h"
#include "tables/taiwan_area_table.h"

#include <array>

namespace quenlor {
namespace {

// The category that the third digit of a number of the 2021 form gives.
constexpr std::array<ResidentCategory, 10> kCategories = {
    ResidentCategory::kForeignOrStateless, ResidentCategory::kForeignOrStateless,
    ResidentCategory::kForeignOrStateless, ResidentCategory::kForeignOrStateless,
    ResidentCategory::kForeignOrStateless, ResidentCategory::kForeignOrStateless,
    ResidentCategory::kForeignOrStateless, ResidentCategory::kNationalWithoutHousehold,
    ResidentCategory::kHongKongOrMacao,    ResidentCategory::kMainland,
};

bool IsLegacyLetter(char c) {
  return c >= 'A' && c <= 'D';
}

}  // namespace

bool IsTaiwanResidentNumber(std::string_view number, const Judging& judging) {
  if (judging.rules != Rules::kCurrent) return false;
  const char second = number[1];
  if (second == '8' || second == '9') return judging.today.date_number >= kFirstDayOf2021Form;
  return IsLegacyLetter(second) && judging.today.date_number <= kLastDayOfLegacyForm;
}

bool TaiwanResidentClaimReadsToday(std::string_view number) {
  const char second = number[1];
  return second == '8' || second == '9' || IsLegacyLetter(second);
}

char CalcTaiwanResidentCheck(std::string_view number) {
  const char second = number[1];
  // The older form's letter counts by the units digit of its own area code.
  const int second_value =
      IsLegacyLetter(second) ? FindTaiwanArea(second)->code % 10 : DigitAt(number, 2);
  return TaiwanCheckDigit(FindTaiwanArea(number[0])->code, second_value, number);
}

void JudgeTaiwanResident(std::string_view number, const Judging& /*judging*/,
                         Judgement& judgement) {
  judgement.kind = NumberKind::kTaiwanResident;
  const bool legacy = IsLegacyLetter(number[1]);
  judgement.resident_form = legacy ? ResidentForm::kLegacy : ResidentForm::k2021;
  // The second character chose this judge, so it is sound; the others are tested as an identity
  // card's are.
  JudgeTaiwanFaults(number, false, CalcTaiwanResidentCheck, judgement);
  if (judgement.fault_count != 0) return;

  // A and C are men, B and D women; 8 men, 9 women.
  const bool male = legacy ? (number[1] == 'A' || number[1] == 'C') : number[1] == '8';
  judgement.valid = true;
  judgement.gender = male ? Gender::kMale : Gender::kFemale;
  judgement.area_letter = number[0];
  if (!legacy) judgement.category = kCategories[static_cast<std::size_t>(DigitAt(number, 3))];
}

void JudgeTenCharacters(std::string_view number, const Judging& judging, Judgement& judgement) {
  if (IsTaiwanResidentNumber(number, judging)) {
    JudgeTaiwanResident(number, judging, judgement);
  } else {
    JudgeTaiwan(number, judging, judgement);
  }
}

namespace {

// The category digits of a resident certificate of the 2021 form.
char CategoryDigit(ResidentCategory category) {
  switch (category) {
    case ResidentCategory::kForeignOrStateless:
      return static_cast<char>('0' + RandomBelow(7));
    case ResidentCategory::kNationalWithoutHousehold:
      return '7';
    case ResidentCategory::kHongKongOrMacao:
      return '8';
    case ResidentCategory::kMainland:
      return '9';
  }
  return '0';
}

}  // namespace

std::string MakeTaiwanResidentNumber(const Judging& /*judging*/, const MakeRequest& request) {
  std::string number(1, request.place ? (*request.place)[0] : RandomAreaLetter());
  const ResidentForm form = request.form.value_or(ResidentForm::k2021);
  if (form == ResidentForm::k2021) {
    if (!request.gender && !request.category) {
      // Gender 8 or 9, a category 0 to 9, six serial digits.
      number += RandomDigits(80000000, 99999999, 8);
    } else {
      number += request.gender ? (request.gender == Gender::kMale ? '8' : '9')
                               : static_cast<char>('8' + RandomBelow(2));
      number += request.category ? CategoryDigit(*request.category)
                                 : static_cast<char>('0' + RandomBelow(10));
      number += RandomDigits(0, 999999, 6);
    }
  } else {
    // A or C for men, B or D for women, then seven digits.
    if (!request.gender) {
      number += static_cast<char>('A' + RandomBelow(4));
    } else {
      number +=
          static_cast<char>((request.gender == Gender::kMale ? 'A' : 'B') + 2 * RandomBelow(2));
    }
    number += RandomDigits(0, 9999999, 7);
  }
  number += CalcTaiwanResidentCheck(number);
  return number;
}

std::optional<MakeRefusal> CheckTaiwanResidentMake(const Judging& judging,
                                                   const MakeRequest& request) {
  const ResidentForm form = request.form.value_or(ResidentForm::k2021);
  if (form == ResidentForm::k2021 && judging.today.date_number < kFirstDayOf2021Form) {
    return MakeRefusal{MakeOption::kToday,
                       "a day from 2021-01-02 on, when the 2021 form was first issued"};
  }
  if (form == ResidentForm::kLegacy && judging.today.date_number > kLastDayOfLegacyForm) {
    return MakeRefusal{MakeOption::kToday,
                       "a day up to 2031-12-31, the last on which the legacy form is valid"};
  }
  if (form == ResidentForm::kLegacy && request.category) {
    return MakeRefusal{MakeOption::kCategory, "for the 2021 form only, the default form"};
  }
  return RefuseUnlessAreaLetter(judging, request);
}

}  // namespace quenlor
