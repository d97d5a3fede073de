#include "engine/facts.h"

#include "engine/verdict.h"

#include <cstdio>

namespace quenlor {

std::string_view RulesName(Rules rules) {
  return rules == Rules::kCurrent ? "current" : "classic";
}

std::string_view NumberKindName(NumberKind kind) {
  switch (kind) {
    case NumberKind::kTaiwan:
      return "tw";
    case NumberKind::kTaiwanResident:
      return "tw-resident";
    case NumberKind::kHongKong:
      return "hk";
    case NumberKind::kKorea:
      return "kr";
    case NumberKind::kChina:
      return "cn";
    case NumberKind::kChina15:
      return "cn15";
  }
  return {};
}

std::optional<NumberKind> KindForLength(std::size_t length) {
  switch (length) {
    case 8:
    case 9:
      return NumberKind::kHongKong;
    case 10:
      return NumberKind::kTaiwan;
    case 13:
      return NumberKind::kKorea;
    case 15:
      return NumberKind::kChina15;
    case 18:
      return NumberKind::kChina;
    default:
      return std::nullopt;
  }
}

std::string_view GenderName(Gender gender) {
  return gender == Gender::kMale ? "male" : "female";
}

std::string_view ResidentFormName(ResidentForm form) {
  return form == ResidentForm::k2021 ? "2021" : "legacy";
}

std::string_view ResidentCategoryName(ResidentCategory category) {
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
  return {};
}

std::string_view CheckDigitName(CheckDigit check_digit) {
  return check_digit == CheckDigit::kValid ? "valid" : "absent-or-wrong";
}

std::string IsoDateText(const BirthDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

bool VerdictIsValid(std::string_view verdict) {
  return verdict.starts_with("「");
}

NumberFacts DescribeNumber(std::string_view utf8) {
  return DescribeNumber(utf8, Judging{TodayDate()});
}

NumberFacts DescribeNumber(std::string_view utf8, const Judging& judging) {
  NumberFacts facts;
  std::string verdict(MaxVerdictSize(utf8.size()), '\0');
  const WrittenVerdict written = WriteVerdict(utf8, judging, verdict.data());
  verdict.resize(static_cast<std::size_t>(written.end - verdict.data()));
  const VerdictFacts& found = written.facts;
  facts.kind = found.kind;
  facts.valid = found.valid;
  facts.rules = found.rules;
  facts.verdict = std::move(verdict);
  facts.gender = found.gender;
  facts.birth_date = found.birth_date;
  if (!found.birthplace.empty()) facts.birthplace = std::string(found.birthplace);
  if (!found.area.empty()) facts.area = std::string(found.area);
  facts.resident_form = found.resident_form;
  facts.category = found.category;
  if (found.upgraded) facts.upgraded = std::string(found.upgraded->begin(), found.upgraded->end());
  facts.expected_check = found.expected_check;
  facts.check_digit = found.check_digit;
  facts.foreigner = found.foreigner;
  facts.permit = found.permit;
  return facts;
}

}  // namespace quenlor
