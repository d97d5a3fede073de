// What the engine finds when it judges a typed number: plain data, no text. The verdict sentence
// is one wording of it (engine/wording.h); the command line's JSON lines and the npm package's
// objects are others.
#pragma once

#include "engine/china_history.h"
#include "engine/china_place.h"
#include "engine/facts.h"
#include "tables/place_names.h"
#include "tables/taiwan_area_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quenlor {

// What is wrong with a number, one code for each kind of fault a verdict can name. The codes are
// the same in every wording and are what programs test for.
enum class FaultCode : std::uint8_t {
  kLength,       // no kind of number has this length; no positions
  kLetter,       // the positions must be letters "A" to "Z"
  kDigits,       // the positions must be digits "0" to "9"
  kGender,       // the position must be a gender digit
  kBirthDate,    // the positions must be a birth date that exists
  kCheck,        // the last position must be the check character `expected`
  kRegion,       // the positions must be a province's code that some year's list of codes has
  kNationality,  // the positions must be a country's numeric code
  kMark,         // the position must be the mark of the kind: 9 for a foreigner's card
};

// "length", "letter", "digits", "gender", "birth-date", "check", "region", "nationality" or
// "mark"; nothing for a value that is no fault code.
constexpr std::string_view FaultCodeName(FaultCode code) {
  switch (code) {
    case FaultCode::kLength:
      return "length";
    case FaultCode::kLetter:
      return "letter";
    case FaultCode::kDigits:
      return "digits";
    case FaultCode::kGender:
      return "gender";
    case FaultCode::kBirthDate:
      return "birth-date";
    case FaultCode::kCheck:
      return "check";
    case FaultCode::kRegion:
      return "region";
    case FaultCode::kNationality:
      return "nationality";
    case FaultCode::kMark:
      return "mark";
  }
  return {};
}

// Every fault code, in the order of the enumeration, counted by their names: FaultCodeName names
// every enumerator (the compiler checks its switch) and nothing past the last.
inline constexpr auto kFaultCodes = [] {
  constexpr std::size_t count = [] {
    std::size_t n = 0;
    while (!FaultCodeName(static_cast<FaultCode>(n)).empty()) ++n;
    return n;
  }();
  std::array<FaultCode, count> codes{};
  for (std::size_t i = 0; i < count; ++i) codes[i] = static_cast<FaultCode>(i);
  return codes;
}();

// One fault and the positions it covers, counted from 1 in characters of the text as given, as
// readers and every other library count them: from 3 to 9 is "characters 3 to 9". (The program's
// own wording by the classic rules counts bytes of the code-page-950 form, a Chinese character
// two; Judgement::byte_faults keeps those positions where they differ.)
// Without default values, so that a judgement's list of faults is not cleared when it is made;
// `Fault{code, from, to}` still sets `expected` to 0.
struct Fault {
  FaultCode code;
  std::uint8_t from;  // 0 for kLength
  std::uint8_t to;
  char expected;  // kCheck: the check character the number should have; 0 otherwise
};

// The most faults one number can have: a Taiwan number's letter, gender digit and serial digits.
inline constexpr std::size_t kMaxFaults = 3;

inline BirthRemark BirthRemarkOf(const BirthDate& date, const Today& today) {
  return BirthRemarkOf(date.year, date.month, date.day, today);
}

// The holder's age in completed years on `today`, 0 before the birth date; at most 9998, as
// birth dates and days lie in the years 1 to 9999.
constexpr std::uint16_t AgeOn(const BirthDate& date, const Today& today) {
  const int born = date.year * 10000 + date.month * 100 + date.day;
  return static_cast<std::uint16_t>(today.date_number > born ? (today.date_number - born) / 10000
                                                             : 0);
}

// The judgement of one typed number. The facts (gender, area, form, category, check digit,
// foreigner, permit, region code, birth date, upgraded number) are set only for a valid number and
// only where its kind carries them; the faults only for an invalid one. Nothing points into the
// typed text, so a judgement can be kept and worded later.
struct Judgement {
  // Made anew for every number, so the arrays, read only as far as `length` and `fault_count`
  // say, are left as they are: clearing them took a sixth of a verdict's time. The fields that
  // are set when a judgement is made come first and leave no gaps, so that they are set with a
  // few wide stores.
  Judgement() {}  // NOLINT(modernize-use-equals-default): "= default" would clear them

  std::optional<NumberKind> kind;  // nullopt for an unsupported length or the empty text
  bool valid = false;
  Rules rules = Rules::kClassic;  // the rules the number was judged by
  std::optional<Gender> gender;   // Taiwan, resident certificates, Korea, mainland
  char area_letter = 0;           // Taiwan's birthplace, a resident certificate's area: "A"
  BirthRemark remark = BirthRemark::kNone;  // as the program's own wording has always put it
  std::uint16_t age = 0;  // in completed years on the judging day, where there is a birth date
  std::optional<ResidentForm> resident_form;  // resident certificates
  std::optional<ResidentCategory> category;   // resident certificates of the 2021 form
  // Set when the check character is the only fault, and for a valid Korean number by today's
  // rules whose last digit is no check digit (check_digit says so).
  std::optional<char> expected_check;
  std::optional<CheckDigit> check_digit;  // Korea, by today's rules
  bool foreigner = false;                 // Korea by today's rules: a foreign resident's number
  bool permit = false;  // mainland: a residence permit of a Hong Kong, Macao or Taiwan resident
  std::uint8_t length = 0;
  std::uint8_t fault_count = 0;
  std::int32_t region_code = -1;  // mainland: positions 1 to 6, the birthplace
  // Mainland by today's rules: the place the region code names in the years the number was given
  // (ChinaRegionPlace); 0 for the classic rules and for a residence permit.
  std::uint16_t region_place = 0;
  // A text checked as one kind (Judging::kind) of a length the kind has not: its length, in
  // characters by today's rules and in code-page-950 bytes by the classic ones, beside the one
  // fault kLength.
  std::uint32_t typed_length = 0;
  std::optional<BirthDate> birth_date;           // Korea (century placed), mainland
  std::optional<std::array<char, 18>> upgraded;  // the 18-character form of a valid old number
  // The number judged, in code-page-950 bytes, when it has a kind: a valid number's own text.
  std::array<char, 18> number;
  std::array<Fault, kMaxFaults> fault_list;
  // Set when the number was judged by the bytes of its code-page-950 form and the text holds a
  // character that is not one byte there (the classic rules count bytes): the faults as judged,
  // in bytes, as the program's own wording names them, and the text's length in characters. The
  // faults of fault_list are these in characters, a fault on the characters of the one before it
  // left out. Read only when positions_in_bytes is set.
  bool positions_in_bytes = false;
  std::uint8_t byte_fault_count;
  std::uint8_t character_count;
  std::array<Fault, kMaxFaults> byte_faults;

  std::span<const Fault> faults() const { return {fault_list.data(), fault_count}; }
  // The faults as the program's own wording by the classic rules names them, in bytes.
  std::span<const Fault> faults_in_bytes() const {
    return positions_in_bytes ? std::span<const Fault>(byte_faults.data(), byte_fault_count)
                              : faults();
  }
  // The number's length in the positions of fault_list: characters.
  std::size_t character_length() const { return positions_in_bytes ? character_count : length; }
  std::string_view number_text() const { return {number.data(), length}; }

  void AddFault(FaultCode code, std::uint8_t from, std::uint8_t to) {
    fault_list[fault_count++] = {code, from, to, 0};
  }

  // The check character is wrong and `expected`; the judges add this fault last.
  void AddCheckFault(std::uint8_t position, char expected) {
    fault_list[fault_count++] = {FaultCode::kCheck, position, position, expected};
    expected_check = expected;
  }
};

// Judges a number as the user typed it (UTF-8) against `judging`. The kind is chosen by the
// length of the number's code-page-950 form (the registry of kinds, engine/kinds.h); a text of no
// supported length gets the one fault kLength, the empty text no kind and no fault. Never fails,
// whatever the bytes; allocates nothing.
Judgement Judge(std::string_view utf8, const Judging& judging);

// The same into `judgement`, whatever it held before: for callers that keep a judgement of their
// own and judge one number after another into it.
void Judge(std::string_view utf8, const Judging& judging, Judgement& judgement);

// The mainland birthplace or Taiwan area a valid number's judgement names, in the words of its
// Traditional Chinese verdict (the tables its wording takes them from), without corner brackets:
// 台北市, 河北省石家莊市長安區, 香港居民. Empty when the number names none. Inline, as every JSON
// line asks.
// A Taiwan area as the judgement's rules and form name it: by the classic rules as the letters were
// given out; by today's on a resident certificate of the 2021 form by its name today, on the older
// forms by the name then with today's after it.
inline std::string_view TaiwanAreaText(const Judgement& judgement) {
  const auto area = static_cast<std::size_t>(judgement.area_letter - 'A');
  if (judgement.rules != Rules::kCurrent) return TaiwanAreaTable[area].name;
  return judgement.resident_form == ResidentForm::k2021
             ? TaiwanAreaTodayTable[area].traditional
             : TaiwanAreaTodayTable[area].then_traditional;
}

inline std::string_view BirthplaceText(const Judgement& judgement) {
  if (!judgement.valid) return {};
  switch (*judgement.kind) {
    case NumberKind::kTaiwan:
      return TaiwanAreaText(judgement);
    case NumberKind::kChina:
      if (judgement.permit) {
        return PermitHolderNamesTable[static_cast<std::size_t>(judgement.region_code / 10000 - 81)]
            .traditional;
      }
      [[fallthrough]];
    case NumberKind::kChina15:
      if (judgement.region_place != 0) {
        return ChinaRegionName(judgement.region_place, PlaceNames::kTraditional);
      }
      return ChinaBirthPlaceName(judgement.region_code);
    case NumberKind::kTaiwanResident:
    case NumberKind::kHongKong:
    case NumberKind::kKorea:
    case NumberKind::kChinaPermanent:
      break;
  }
  return {};
}

inline std::string_view AreaText(const Judgement& judgement) {
  if (!judgement.valid || judgement.kind != NumberKind::kTaiwanResident) return {};
  return TaiwanAreaText(judgement);
}

}  // namespace quenlor
