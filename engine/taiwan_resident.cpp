#include "engine/taiwan_resident.h"

#include "engine/number_text.h"
#include "engine/taiwan.h"
#include "tables/taiwan_area_table.h"

#include <array>

namespace quenlor {
namespace {

// The first day of the 2021 form and the last of the older one.
constexpr int kFirstDayOf2021Form = 20210102;
constexpr int kLastDayOfLegacyForm = 20311231;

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

}  // namespace quenlor
