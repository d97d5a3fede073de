#include "engine/facts.h"

#include "engine/birth_date.h"
#include "engine/china.h"
#include "engine/china15.h"
#include "engine/china_place.h"
#include "engine/encoding.h"
#include "engine/hong_kong.h"
#include "engine/korea.h"
#include "engine/number_text.h"
#include "engine/taiwan.h"
#include "engine/verdict.h"
#include "tables/taiwan_area_table.h"

#include <cstdio>

namespace quenlor {
namespace {

// Every success sentence opens with the number in corner brackets; no fault phrase and not the
// unsupported-number sentence does.
constexpr std::string_view kSuccessOpening = "「";
constexpr std::string_view kBracketClose = "」";

// The opening of the wrong-check fault, up to the expected character. The builders give that
// fault only when everything else passed, and then alone, so a verdict that opens with it has
// the check character as its only fault.
const std::string& WrongCheckOpening() {
  static const std::string opening = [] {
    std::string fault = WrongCheckFault('#');
    return fault.substr(0, fault.find('#'));
  }();
  return opening;
}

// The words inside the corner brackets of 「河北省井陘縣」.
std::string InsideBrackets(std::string text) {
  if (text.starts_with(kSuccessOpening) && text.ends_with(kBracketClose) &&
      text.size() >= kSuccessOpening.size() + kBracketClose.size()) {
    text = text.substr(kSuccessOpening.size(),
                       text.size() - kSuccessOpening.size() - kBracketClose.size());
  }
  return text;
}

Gender GenderOfDigit(int digit) {
  return digit % 2 == 1 ? Gender::kMale : Gender::kFemale;
}

std::string MainlandBirthplace(std::string_view number) {
  const auto province = static_cast<std::int16_t>(DecimalAt(number, 1, 2));
  const auto rest = static_cast<std::int16_t>(DecimalAt(number, 3, 6));
  return InsideBrackets(ChinaBirthPlaceText(province, rest));
}

// Fills in what the success sentence of a valid number of `kind` words.
void AddValidFacts(NumberKind kind, std::string_view number, NumberFacts& facts) {
  switch (kind) {
    case NumberKind::kTaiwan:
      facts.gender = number[1] == '1' ? Gender::kMale : Gender::kFemale;
      facts.birthplace = std::string(FindTaiwanArea(number[0])->name);
      break;
    case NumberKind::kHongKong:
      break;
    case NumberKind::kKorea:
      facts.gender = number[6] == '1' ? Gender::kMale : Gender::kFemale;
      facts.birth_date = BirthDate{WidenYear(DecimalAt(number, 1, 2), TodayDate()),
                                   DecimalAt(number, 3, 4), DecimalAt(number, 5, 6)};
      break;
    case NumberKind::kChina:
      facts.gender = GenderOfDigit(DigitAt(number, 17));
      facts.birth_date =
          BirthDate{DecimalAt(number, 7, 10), DecimalAt(number, 11, 12), DecimalAt(number, 13, 14)};
      facts.birthplace = MainlandBirthplace(number);
      break;
    case NumberKind::kChina15:
      facts.gender = GenderOfDigit(DigitAt(number, 15));
      facts.birth_date = BirthDate{1900 + DecimalAt(number, 7, 8), DecimalAt(number, 9, 10),
                                   DecimalAt(number, 11, 12)};
      facts.birthplace = MainlandBirthplace(number);
      facts.upgraded = UpgradeChina15(number);
      break;
  }
}

// The check character the number should end with; only for numbers whose other characters passed.
std::optional<char> ExpectedCheck(NumberKind kind, std::string_view number) {
  switch (kind) {
    case NumberKind::kTaiwan:
      return CalcTaiwanCheck(number);
    case NumberKind::kHongKong:
      return CalcHongKongCheck(number);
    case NumberKind::kKorea:
      return CalcKoreaCheck(number);
    case NumberKind::kChina:
      return CalcChinaCheck(number);
    case NumberKind::kChina15:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::string_view NumberKindName(NumberKind kind) {
  switch (kind) {
    case NumberKind::kTaiwan:
      return "tw";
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

std::string IsoDateText(const BirthDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

bool VerdictIsValid(std::string_view verdict) {
  return verdict.starts_with(kSuccessOpening);
}

NumberFacts DescribeNumber(std::string_view utf8) {
  NumberFacts facts;
  if (utf8.empty()) return facts;
  facts.verdict = VerdictForInput(utf8).value_or(std::string());
  const std::string number = ToCodePage950(utf8);
  facts.kind = KindForLength(number.size());
  if (!facts.kind) return facts;

  facts.valid = VerdictIsValid(facts.verdict);
  if (facts.valid) {
    AddValidFacts(*facts.kind, number, facts);
  } else if (facts.verdict.starts_with(WrongCheckOpening())) {
    facts.expected_check = ExpectedCheck(*facts.kind, number);
  }
  return facts;
}

}  // namespace quenlor
