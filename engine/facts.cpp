/*
 * Maps facts about a number to fixed English words, each from its argument alone; the views point
 * to string literals, so they stay valid for the whole program.
 */
#include "engine/facts.h"

namespace quenlor {

std::string_view RulesName(Rules rules) {
  return rules == Rules::kCurrent ? "current" : "classic";
}

std::string_view GenderName(Gender gender) {
  return gender == Gender::kMale ? "male" : "female";
}

std::string_view ResidentFormName(ResidentForm form) {
  return form == ResidentForm::k2021 ? "2021" : "legacy";
}

std::string_view ResidentCategoryName(ResidentCategory category) {
  // With no default label, a compiler can warn about an enumerator left out here.
  switch (category) {
    case ResidentCategory::kForeignOrStateless:
      return "foreign-or-stateless";
    case ResidentCategory::kNationalWithoutHousehold:
      return "national-without-household";
    case ResidentCategory::kHongKongOrMacao:
      return "hong-kong-or-macao";
    case ResidentCategory::kMainland:
      return "mainland";
  }
  // Reached only by a value outside the four, such as a cast 4; the view is empty.
  return {};
}

std::string_view CheckDigitName(CheckDigit check_digit) {
  // A third enumerator would fall into the second word unless tested here.
  return check_digit == CheckDigit::kValid ? "valid" : "absent-or-wrong";
}

}  // namespace quenlor
