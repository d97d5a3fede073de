// One JSON object a number, the form in which the command line and the npm package hand out a
// verdict with its facts. Written by hand into the caller's memory: a JSON library's document
// took three quarters of the time of a run.
#pragma once

#include "engine/judgement.h"
#include "engine/kinds.h"
#include "engine/wording.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quenlor {

// The most bytes WriteJsonText writes for `size` bytes: a control character becomes \u00XX.
constexpr std::size_t MaxJsonTextSize(std::size_t size) {
  return 6 * size;
}

// The most bytes WriteJsonLine writes for an input of `input_size` bytes.
constexpr std::size_t MaxJsonLineSize(std::size_t input_size) {
  return MaxJsonTextSize(input_size) + MaxVerdictSize(input_size) + 768 + 2 * kMaxRegionNameSize;
}

// Writes the contents of a JSON string (no quotes) holding `text`: the quote, the backslash and
// control characters (C0, DEL and C1) escaped, everything else as UTF-8, bytes that are not UTF-8
// as U+FFFD. Text cut into pieces at Utf8CompletePrefix gives the same bytes piece by piece as
// whole.
char* WriteJsonText(std::string_view text, char* out);

// The fields of a number's object, in the order they come: the command line's JSON keys and the
// npm package's property names.
enum class Field : std::uint8_t {
  kInput,
  kKind,
  kValid,
  kRules,
  kLang,
  kVerdict,
  kGender,
  kBirthDate,
  kBirthplace,
  kRegion,
  kNationality,
  kCountry,
  kProvince,
  kArea,
  kForm,
  kCategory,
  kUpgraded,
  kExpectedCheck,
  kCheckDigit,
  kForeigner,
  kPermit,
  kFaults,
};

// "input", "kind", ... "faults"; nothing for a value that is no field.
constexpr std::string_view FieldName(Field field) {
  switch (field) {
    case Field::kInput:
      return "input";
    case Field::kKind:
      return "kind";
    case Field::kValid:
      return "valid";
    case Field::kRules:
      return "rules";
    case Field::kLang:
      return "lang";
    case Field::kVerdict:
      return "verdict";
    case Field::kGender:
      return "gender";
    case Field::kBirthDate:
      return "birth_date";
    case Field::kBirthplace:
      return "birthplace";
    case Field::kRegion:
      return "region";
    case Field::kNationality:
      return "nationality";
    case Field::kCountry:
      return "country";
    case Field::kProvince:
      return "province";
    case Field::kArea:
      return "area";
    case Field::kForm:
      return "form";
    case Field::kCategory:
      return "category";
    case Field::kUpgraded:
      return "upgraded";
    case Field::kExpectedCheck:
      return "expected_check";
    case Field::kCheckDigit:
      return "check_digit";
    case Field::kForeigner:
      return "foreigner";
    case Field::kPermit:
      return "permit";
    case Field::kFaults:
      return "faults";
  }
  return {};
}

// How many fields there are, counted by their names: FieldName names every enumerator (the
// compiler checks its switch) and nothing past the last.
inline constexpr std::size_t kFieldCount = [] {
  std::size_t count = 0;
  while (!FieldName(static_cast<Field>(count)).empty()) ++count;
  return count;
}();

// What a text field may hold, which tells a writer how much it must look at it.
enum class TextSource : std::uint8_t {
  kTyped,  // the input as typed: any bytes
  kEcho,   // the unsupported-number sentence: well-formed UTF-8 without control characters, but
           // with any quote or backslash that was typed
  kOwn,    // the engine's own words and numbers that passed their tests: ASCII letters and digits
           // and Chinese, never a quote, a backslash or a control character
};

// The fields between "input" and "verdict": "kind" (null for an unsupported length), "valid" (null
// for the empty text), "rules" and "lang". They depend on nothing but the judgement's kind,
// validity and rules, whether a judgement without a kind has a fault, and the language, so that a
// writer may keep what it wrote for each of these (JSON lines do).
template <typename Visitor>
void VisitHeadFields(const Judgement& facts, Language language, Visitor& visit) {
  if (facts.kind) {
    visit.Text(Field::kKind, NumberKindName(*facts.kind), TextSource::kOwn);
  } else {
    visit.Null(Field::kKind);
  }
  // The empty text is no number: neither valid nor invalid.
  if (!facts.kind && facts.fault_count == 0) {
    visit.Null(Field::kValid);
  } else {
    visit.Bool(Field::kValid, facts.valid);
  }
  visit.Text(Field::kRules, RulesName(facts.rules), TextSource::kOwn);
  visit.Text(Field::kLang, LanguageTag(language), TextSource::kOwn);
}

// The fields after "verdict": "gender" to "check_digit" only where the judgement has them,
// "foreigner" and "permit" only when true, and "faults" always, empty for a valid number. A
// judgement that is not valid has no gender, birth date, birthplace, area, category or upgraded
// number (the fuzzer holds the judges to it), so those are looked for in valid ones alone; it can
// have a resident certificate's form and the expected check character.
template <typename Visitor>
void VisitFactFields(const Judgement& facts, Visitor& visit) {
  if (facts.valid) {
    if (facts.gender) visit.Text(Field::kGender, GenderName(*facts.gender), TextSource::kOwn);
    if (facts.birth_date) {
      // A visitor with Date(field, date) writes the ISO date itself.
      if constexpr (requires { visit.Date(Field::kBirthDate, *facts.birth_date); }) {
        visit.Date(Field::kBirthDate, *facts.birth_date);
      } else {
        char date[16];
        const char* end = WriteIsoDate(facts.birth_date->year, facts.birth_date->month,
                                       facts.birth_date->day, date);
        visit.Text(Field::kBirthDate, {date, static_cast<std::size_t>(end - date)},
                   TextSource::kOwn);
      }
    }
    if (const std::string_view birthplace = BirthplaceText(facts); !birthplace.empty()) {
      visit.Text(Field::kBirthplace, birthplace, TextSource::kOwn);
    }
    // By today's rules, the mainland region code as the lists of the years have it.
    if (facts.region_place != 0) {
      visit.Region(Field::kRegion, facts.region_code, facts.region_place);
    }
    // A permanent residence card: its nationality code, the country it names and the card's
    // province, in the Traditional words of the tables as the birthplace.
    if (facts.kind == NumberKind::kChinaPermanent) {
      visit.Text(Field::kNationality, PermanentNationalityCode(facts), TextSource::kOwn);
      visit.Text(Field::kCountry, CountryNameIn(*PermanentCountry(facts), PlaceNames::kTraditional),
                 TextSource::kOwn);
      visit.Text(Field::kProvince,
                 ProvinceNameIn(PermanentProvinceRow(facts), PlaceNames::kTraditional),
                 TextSource::kOwn);
    }
    if (const std::string_view area = AreaText(facts); !area.empty()) {
      visit.Text(Field::kArea, area, TextSource::kOwn);
    }
  }
  if (facts.resident_form) {
    visit.Text(Field::kForm, ResidentFormName(*facts.resident_form), TextSource::kOwn);
  }
  if (facts.valid) {
    if (facts.category) {
      visit.Text(Field::kCategory, ResidentCategoryName(*facts.category), TextSource::kOwn);
    }
    if (facts.upgraded) {
      visit.Text(Field::kUpgraded, {facts.upgraded->data(), facts.upgraded->size()},
                 TextSource::kOwn);
    }
  }
  if (facts.expected_check) {
    visit.Text(Field::kExpectedCheck, {&*facts.expected_check, 1}, TextSource::kOwn);
  }
  if (facts.check_digit) {
    visit.Text(Field::kCheckDigit, CheckDigitName(*facts.check_digit), TextSource::kOwn);
  }
  if (facts.foreigner) visit.Bool(Field::kForeigner, true);
  if (facts.permit) visit.Bool(Field::kPermit, true);
  visit.Faults(Field::kFaults, facts.faults());
}

// What the verdict's text may hold (TextSource): only a verdict that echoes what was typed can
// hold a quote or a backslash.
constexpr TextSource VerdictSource(const Judgement& facts, Language language) {
  return EchoesTypedText(facts, language) ? TextSource::kEcho : TextSource::kOwn;
}

// Calls `visit` for each field that the judgement of `input` has, in the order of Field:
// visit.Text(field, text, source), visit.Bool(field, value), visit.Null(field),
// visit.Region(field, region_code, place) (ChinaRegionFacts) or visit.Faults(field, faults);
// "input", the head fields (VisitHeadFields), "verdict", then the facts and faults
// (VisitFactFields). `verdict` and `facts` are what WriteVerdict gave, the verdict worded in
// `language`; a writer may pass a verdict of its own type instead, which its Text takes. A visitor
// with HeadFields(facts, language) is given the head fields at once.
template <typename Verdict, typename Visitor>
void VisitFields(std::string_view input, const Verdict& verdict, const Judgement& facts,
                 Language language, Visitor& visit) {
  visit.Text(Field::kInput, input, TextSource::kTyped);
  if constexpr (requires { visit.HeadFields(facts, language); }) {
    visit.HeadFields(facts, language);
  } else {
    VisitHeadFields(facts, language, visit);
  }
  visit.Text(Field::kVerdict, verdict, VerdictSource(facts, language));
  VisitFactFields(facts, visit);
}

// Writes one JSON object and a line feed at `out`, which must have room for
// MaxJsonLineSize(input.size()) bytes, with the fields of VisitFields in their order.
char* WriteJsonLine(std::string_view input, std::string_view verdict, const Judgement& facts,
                    char* out, Language language = Language::kTraditionalChinese);

// The same for the judgement of `input`, whose verdict in `language` is worded straight into the
// line; `scratch` has room for MaxVerdictSize(input.size()) bytes, for a verdict that echoes what
// was typed and is escaped from there.
char* WriteJsonLine(std::string_view input, const Judgement& facts, Language language,
                    char* scratch, char* out);

// The JSON line of a text of no supported length, around the two places where what was typed
// goes: before_input + the input's JSON text + after_input + the verdict's JSON text +
// after_verdict, for lines too long to be written at once.
struct JsonLineParts {
  std::string before_input;
  std::string after_input;
  std::string after_verdict;
};
JsonLineParts UnsupportedJsonLineParts(Rules rules, Language language);

}  // namespace quenlor
