#include "engine/wording.h"

#include "engine/birth_date.h"
#include "engine/china15.h"
#include "engine/china_history.h"
#include "engine/china_place.h"
#include "engine/number_text.h"
#include "engine/utf8.h"
#include "tables/place_names.h"
#include "tables/taiwan_area_table.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

namespace quenlor {
namespace {

// What a phrase leaves open, filled in from the judgement when it is written.
enum class Slot : std::uint8_t {
  kNone,
  kNumber,     // the number: as typed for a valid one, echoed (WriteEcho) for any other
  kArea,       // Taiwan's area of the area letter
  kPlace,      // the mainland birthplace of the region code
  kPermit,     // the holder of a residence permit: Hong Kong, Macao or Taiwan residents
  kGender,     // the holder's gender
  kDate,       // the birth date with its remark
  kCategory,   // a resident certificate holder's category
  kUpgraded,   // the 18-character form of an old mainland number
  kExpected,   // the check character the number should have
  kPositions,  // the positions of the fault being worded
  kKind,       // the kind of number
  kNoCheck,    // the remark on a Korean number without a check digit, when it has none
  kEcho,       // the text as typed, echoed
  kLast,       // the last position of the fault being worded, as a number
};

// A phrase is a list of segments: a piece of fixed text, then what fills a slot.
struct Segment {
  std::string_view text;
  Slot slot = Slot::kNone;
};

constexpr Slot SlotNamed(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, Slot>, 14> kNames = {{
      {"number", Slot::kNumber},
      {"area", Slot::kArea},
      {"place", Slot::kPlace},
      {"permit", Slot::kPermit},
      {"gender", Slot::kGender},
      {"date", Slot::kDate},
      {"category", Slot::kCategory},
      {"upgraded", Slot::kUpgraded},
      {"expected", Slot::kExpected},
      {"positions", Slot::kPositions},
      {"kind", Slot::kKind},
      {"nocheck", Slot::kNoCheck},
      {"echo", Slot::kEcho},
      {"last", Slot::kLast},
  }};
  for (const auto& [slot_name, slot] : kNames) {
    if (slot_name == name) return slot;
  }
  // Not a constant expression: a phrase with an unknown slot does not compile.
  throw "unknown slot";
}

// A phrase as written in a table: fixed text with slots in braces,
// "「{number}」是香港身分證字號。".
template <std::size_t N>
struct PhraseText {
  char chars[N];
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions): a literal becomes one.
  consteval PhraseText(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

constexpr std::size_t SegmentCount(std::string_view text) {
  std::size_t count = 1;
  for (const char c : text) count += c == '{' ? 1 : 0;
  return count;
}

// The segments of a phrase, parsed when the program is compiled.
template <PhraseText Text>
inline constexpr auto kSegments = [] {
  constexpr std::string_view text = Text.view();
  std::array<Segment, SegmentCount(text)> segments{};
  std::size_t at = 0;
  for (Segment& segment : segments) {
    const std::size_t open = text.find('{', at);
    if (open == std::string_view::npos) {
      segment.text = text.substr(at);
      break;
    }
    const std::size_t close = text.find('}', open);
    segment.text = text.substr(at, open - at);
    segment.slot = SlotNamed(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return segments;
}();

// A phrase: its segments, from which the writer of each language compiles the phrase, so that each
// piece is a copy of fixed size and each slot a direct call.
struct Phrase {
  std::span<const Segment> segments;
};

template <PhraseText Text>
constexpr Phrase P() {
  return {kSegments<Text>};
}

// Everything a language says: its phrases, its names, and how it writes positions, dates and
// mainland places.
struct Wording {
  // Success sentences, one for each kind and form.
  Phrase taiwan;
  Phrase taiwan_resident;
  Phrase taiwan_resident_legacy;
  Phrase hong_kong;
  Phrase korea;
  Phrase korea_foreigner;
  Phrase korea_no_check;  // {nocheck} of a Korean number without a check digit
  Phrase china;
  Phrase china_permit;
  Phrase china15;
  // A verdict of faults: the opening, each fault's phrase with the separators between them, and
  // the closing.
  Phrase faults_opening;
  Phrase letter;
  Phrase letters;  // a letter fault over more than one position
  Phrase digits;
  Phrase all_digits;  // digits over the whole number
  Phrase gender;
  Phrase birth_date;
  Phrase check;                // of a check digit: Taiwan, resident certificates, Korea
  Phrase check_character;      // of a check character that may be a letter: Hong Kong, the mainland
  Phrase region;               // a mainland province that no year's list of codes has
  std::string_view separator;  // between two faults of three
  std::string_view last_separator;  // before the last of three faults
  std::string_view pair_separator;  // between the two of two faults
  Phrase faults_closing;
  Phrase unsupported;
  // Names, in the order of their enumerations.
  std::array<std::string_view, 6> kinds;  // NumberKind
  std::array<std::string_view, 2> genders;
  std::array<std::string_view, 4> categories;
  std::array<std::string_view, 3> permits;  // 810000, 820000, 830000
  std::array<std::string_view, 26> areas;   // Taiwan's area letters A to Z
  char* (*positions)(std::uint8_t from, std::uint8_t to, char* out);
  char* (*date)(const BirthDate& date, BirthRemark remark, char* out);
  // The mainland birthplace of a valid number's judgement.
  char* (*place)(const Judgement& judgement, char* out);
};

// One column of a table of names, in the order of its rows.
template <typename Names, std::size_t N>
constexpr auto Column(const std::array<Names, N>& rows, std::string_view Names::*column) {
  std::array<std::string_view, N> names{};
  for (std::size_t i = 0; i < N; ++i) names[i] = rows[i].*column;
  return names;
}

// Traditional Chinese: the program's own wording, which users know byte for byte.

// 第一碼 and 第二碼 in words, other single positions and ranges in digits: 第7碼, 第3-9碼.
char* TraditionalPositions(std::uint8_t from, std::uint8_t to, char* out) {
  out = Put(out, "第");
  if (from == to && from <= 2) {
    out = Put(out, from == 1 ? "一" : "二");
  } else {
    out = PutSmallDecimal(out, from);
    if (to != from) out = PutSmallDecimal(Put(out, '-'), to);
  }
  return Put(out, "碼");
}

char* TraditionalDate(const BirthDate& date, BirthRemark remark, char* out) {
  return WriteBirthDate(date.year, date.month, date.day, remark, out);
}

constexpr std::array<std::string_view, 26> kTraditionalAreas = [] {
  std::array<std::string_view, 26> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = TaiwanAreaTable[i].name;
  return names;
}();

// The birthplace as the classic rules name it, or, by today's rules, as the code stood in the years
// the number was given.
char* TraditionalPlace(const Judgement& j, char* out) {
  if (j.region_place != 0) {
    return PutChinaRegionName(j.region_place, PlaceNames::kTraditional, out);
  }
  return PutChinaBirthPlace(j.region_code, out);
}

constexpr Wording kTraditional = {
    .taiwan = P<"「{number}」是出生地在「{area}」的「{gender}」台灣身分證字號。">(),
    .taiwan_resident =
        P<"「{number}」是居留地在「{area}」的「{gender}」「{category}」台灣外來人口統一證號。">(),
    .taiwan_resident_legacy =
        P<"「{number}」是居留地在「{area}」的「{gender}」台灣舊式外來人口統一證號。">(),
    .hong_kong = P<"「{number}」是香港身分證字號。">(),
    .korea = P<"「{number}」是一位於{date}出生的韓國「{gender}」身分證字號{nocheck}。">(),
    .korea_foreigner =
        P<"「{number}」是一位於{date}出生的韓國「{gender}」外國人登錄號碼{nocheck}。">(),
    .korea_no_check =
        P<"(最後一碼不是檢查碼({expected})，只有 2020 年 10 月起核發的號碼可以如此)">(),
    .china = P<"「{number}」是一位於{date}出生在「{place}」的中國「{gender}」身分證字號。">(),
    .china_permit =
        P<"「{number}」是一位於{date}出生的「{permit}」的中國「{gender}」港澳台居民居住證號碼。">(),
    .china15 = P<"「{number}」是一位於{date}出生在「{place}」的中國「{gender}」舊身分證字號，"
                 "目前應升碼為「{upgraded}」。">(),
    .faults_opening = P<"">(),
    .letter = P<"{positions}應該是英文字母，">(),
    .letters = P<"{positions}應該是英文字母，">(),
    .digits = P<"{positions}應該是數字(0)~(9)，">(),
    .all_digits = P<"應該全部輸入數字(0)~(9)，">(),
    .gender = P<"{positions}應該是男性(1)或女性(2)，">(),
    .birth_date = P<"{positions}的出生日期應該是正確的日期格式，">(),
    .check = P<"最後一碼檢查碼應該是({expected})，">(),
    .check_character = P<"最後一碼檢查碼應該是({expected})，">(),
    .region = P<"{positions}應該是省級行政區的代碼，">(),
    .separator = "",
    .last_separator = "",
    .pair_separator = "",
    .faults_closing = P<"才是正確的{kind}。">(),
    // "的的" and the four full stops are the program's wording, kept as users know it.
    .unsupported = P<"您輸入的「{echo}」是錯誤或程式不支援的的身分證字號！請重新輸入....">(),
    .kinds = {"台灣身分證字號", "台灣外來人口統一證號", "香港身分證字號", "韓國身分證字號",
              "中國身分證字號", "中國舊身分證字號"},
    .genders = {"男性", "女性"},
    .categories = Column(ResidentCategoryNamesTable, &ResidentCategoryNames::traditional),
    .permits = Column(PermitHolderNamesTable, &PermitHolderNames::traditional),
    .areas = kTraditionalAreas,
    .positions = TraditionalPositions,
    .date = TraditionalDate,
    .place = TraditionalPlace,
};

// Simplified Chinese, as a mainland reader words a verdict: 身份证号码, 第N位, 校验码, and the
// mainland's own place names.

char* SimplifiedPositions(std::uint8_t from, std::uint8_t to, char* out) {
  out = PutSmallDecimal(Put(out, "第"), from);
  if (to != from) out = PutSmallDecimal(Put(out, '-'), to);
  return Put(out, "位");
}

// A year of up to four digits, without leading zeros.
char* PutYear(char* out, int year) {
  if (year >= 1000) return PutTwoDigits(PutTwoDigits(out, year / 100), year % 100);
  return PutDecimal(out, year);
}

char* SimplifiedDate(const BirthDate& date, BirthRemark remark, char* out) {
  out = PutYear(Put(out, "「"), date.year);
  out = PutSmallDecimal(Put(out, "年"), date.month);
  out = Put(PutSmallDecimal(Put(out, "月"), date.day), "日」");
  switch (remark) {
    case BirthRemark::kNotYetBorn:
      return Put(out, "（尚未出生）");
    case BirthRemark::kBeyondRecord:
      return Put(out, "（超过世界最长寿纪录）");
    case BirthRemark::kNone:
      break;
  }
  return out;
}

char* SimplifiedPlace(const Judgement& j, char* out) {
  if (j.region_place != 0) {
    return Put(PutChinaRegionName(j.region_place, PlaceNames::kSimplified, Put(out, "出生地为「")),
               "」");
  }
  bool known = false;
  const PlaceText place = ChinaBirthPlaceSlot(j.region_code, PlaceNames::kSimplified, known);
  if (!known) return Put(out, "出生地不详");
  return Put(Put(Put(out, "出生地为「"), place), "」");
}

constexpr Wording kSimplified = {
    .taiwan = P<"「{number}」是出生地为「{area}」的「{gender}」台湾身份证号码。">(),
    .taiwan_resident =
        P<"「{number}」是居留地为「{area}」的「{gender}」「{category}」台湾外来人口统一证号。">(),
    .taiwan_resident_legacy =
        P<"「{number}」是居留地为「{area}」的「{gender}」台湾旧式外来人口统一证号。">(),
    .hong_kong = P<"「{number}」是香港身份证号码。">(),
    .korea = P<"「{number}」是出生日期为{date}的「{gender}」韩国居民登录号码{nocheck}。">(),
    .korea_foreigner =
        P<"「{number}」是出生日期为{date}的「{gender}」韩国外国人登录号码{nocheck}。">(),
    .korea_no_check =
        P<"，最后一位不是校验码（应为{expected}），只有2020年10月起签发的号码可以如此">(),
    .china = P<"「{number}」是出生日期为{date}、{place}的「{gender}」中国居民身份证号码。">(),
    .china_permit =
        P<"「{number}」是出生日期为{date}的「{permit}」「{gender}」港澳台居民居住证号码。">(),
    .china15 = P<"「{number}」是出生日期为{date}、{place}的「{gender}」中国旧版15位居民身份证号码，"
                 "应升级为18位公民身份号码「{upgraded}」。">(),
    .faults_opening = P<"">(),
    .letter = P<"{positions}应为大写英文字母，">(),
    .letters = P<"{positions}应为大写英文字母，">(),
    .digits = P<"{positions}应为数字，">(),
    .all_digits = P<"{last}位应全部为数字，">(),
    .gender = P<"{positions}应为1（男性）或2（女性），">(),
    .birth_date = P<"{positions}应为有效的出生日期，">(),
    .check = P<"{positions}校验码应为{expected}，">(),
    .check_character = P<"{positions}校验码应为{expected}，">(),
    .region = P<"{positions}应为省级行政区划代码，">(),
    .separator = "",
    .last_separator = "",
    .pair_separator = "",
    .faults_closing = P<"才是正确的{kind}。">(),
    .unsupported =
        P<"您输入的「{echo}」是错误的或本程序不支持的身份证号码（支持台湾10位、香港8或9位、"
          "韩国13位、中国大陆15或18位），请重新输入。">(),
    .kinds = {"台湾身份证号码", "台湾外来人口统一证号", "香港身份证号码", "韩国居民登录号码",
              "中国居民身份证号码", "中国旧版15位居民身份证号码"},
    .genders = {"男性", "女性"},
    .categories = Column(ResidentCategoryNamesTable, &ResidentCategoryNames::simplified),
    .permits = Column(PermitHolderNamesTable, &PermitHolderNames::simplified),
    .areas = Column(TaiwanAreaNamesTable, &TaiwanAreaNames::simplified),
    .positions = SimplifiedPositions,
    .date = SimplifiedDate,
    .place = SimplifiedPlace,
};

// English, as a careful writer puts it: "A123456789 is a valid Taiwan identity card number of a
// man whose birthplace is Taipei City."

// "character 1", "characters 1 and 2", "characters 3 to 9".
char* EnglishPositions(std::uint8_t from, std::uint8_t to, char* out) {
  if (from == to) return PutSmallDecimal(Put(out, "character "), from);
  out = PutSmallDecimal(Put(out, "characters "), from);
  return PutSmallDecimal(Put(out, to == from + 1 ? " and " : " to "), to);
}

constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

constexpr std::array<PaddedText<16>, 12> kPaddedMonths = [] {
  std::array<PaddedText<16>, 12> months{};
  for (std::size_t i = 0; i < months.size(); ++i) months[i] = PaddedText<16>(kMonths[i]);
  return months;
}();

// "1 January 1980", with its remark.
char* EnglishDate(const BirthDate& date, BirthRemark remark, char* out) {
  out = Put(PutSmallDecimal(out, date.day), ' ');
  out = Put(Put(out, kPaddedMonths[static_cast<std::size_t>(date.month - 1)]), ' ');
  out = PutYear(out, date.year);
  switch (remark) {
    case BirthRemark::kNotYetBorn:
      return Put(out, " (not yet born)");
    case BirthRemark::kBeyondRecord:
      return Put(out, " (older than the oldest person on record)");
    case BirthRemark::kNone:
      break;
  }
  return out;
}

char* EnglishPlace(const Judgement& j, char* out) {
  if (j.region_place != 0) return PutChinaRegionName(j.region_place, PlaceNames::kEnglish, out);
  bool known = false;
  const PlaceText place = ChinaBirthPlaceSlot(j.region_code, PlaceNames::kEnglish, known);
  return known ? Put(out, place) : Put(out, "unknown");
}

constexpr Wording kEnglish = {
    .taiwan = P<"{number} is a valid Taiwan identity card number of a {gender} whose birthplace is "
                "{area}.">(),
    .taiwan_resident = P<"{number} is a valid Taiwan resident certificate number of a {gender}, a "
                         "{category}, living in {area}.">(),
    .taiwan_resident_legacy =
        P<"{number} is a valid Taiwan resident certificate number (older form) "
          "of a {gender} living in {area}.">(),
    .hong_kong = P<"{number} is a valid Hong Kong identity card number.">(),
    .korea = P<"{number} is a valid Korean resident registration number of a {gender} born on "
               "{date}{nocheck}.">(),
    .korea_foreigner = P<"{number} is a valid Korean foreign resident registration number of a "
                         "{gender} born on {date}{nocheck}.">(),
    .korea_no_check = P<"; its last digit is not the check digit ({expected}), which only numbers "
                        "issued since October 2020 may lack">(),
    .china = P<"{number} is a valid mainland China identity card number of a {gender} born on "
               "{date} whose birthplace is {place}.">(),
    .china_permit =
        P<"{number} is a valid mainland China residence permit number for {permit}, of a "
          "{gender} born on {date}.">(),
    .china15 =
        P<"{number} is a valid old mainland China identity card number of a {gender} born on "
          "{date} whose birthplace is {place}; its upgraded 18-character number is "
          "{upgraded}.">(),
    .faults_opening = P<"{number} is not a valid {kind}: ">(),
    .letter = P<"{positions} should be a capital letter">(),
    .letters = P<"{positions} should be capital letters">(),
    .digits = P<"{positions} should be digits">(),
    .all_digits = P<"all {last} characters should be digits">(),
    .gender = P<"{positions} should be 1 (man) or 2 (woman)">(),
    .birth_date = P<"{positions} should be a valid birth date">(),
    .check = P<"the check digit should be {expected}">(),
    .check_character = P<"the check character should be {expected}">(),
    .region = P<"{positions} should be the code of a province">(),
    .separator = ", ",
    .last_separator = ", and ",
    .pair_separator = " and ",
    .faults_closing = P<".">(),
    .unsupported = P<"\"{echo}\" is not an identity card number of a supported kind (Taiwan 10 "
                     "characters, Hong Kong 8 or 9, Korea 13, mainland China 15 or 18).">(),
    .kinds = {"Taiwan identity card number", "Taiwan resident certificate number",
              "Hong Kong identity card number", "Korean resident registration number",
              "mainland China identity card number", "old mainland China identity card number"},
    .genders = {"man", "woman"},
    .categories = Column(ResidentCategoryNamesTable, &ResidentCategoryNames::english),
    .permits = Column(PermitHolderNamesTable, &PermitHolderNames::english),
    .areas = Column(TaiwanAreaNamesTable, &TaiwanAreaNames::english),
    .positions = EnglishPositions,
    .date = EnglishDate,
    .place = EnglishPlace,
};

const Wording& WordingOf(Language language) {
  switch (language) {
    case Language::kTraditionalChinese:
      return kTraditional;
    case Language::kSimplifiedChinese:
      return kSimplified;
    case Language::kEnglish:
      return kEnglish;
  }
  return kTraditional;
}

// The fixed bytes of every language's unsupported-number sentence fit the bound of wording.h.
static_assert([] {
  for (const Wording* wording : {&kTraditional, &kSimplified, &kEnglish}) {
    if (wording->unsupported.segments[0].text.size() +
            wording->unsupported.segments[1].text.size() >
        kMaxUnsupportedFixedSize) {
      return false;
    }
  }
  return true;
}());

// No phrase, separator or name of any language holds a quote or a backslash, but for the English
// unsupported-number sentence's quotation marks, so that a JSON writer need look for one only in
// the echo of what was typed (wording.h).
static_assert([] {
  const auto plain = [](std::string_view text) {
    return text.find('"') == std::string_view::npos && text.find('\\') == std::string_view::npos;
  };
  const auto plain_phrase = [&](const Phrase& phrase) {
    for (const Segment& segment : phrase.segments) {
      if (!plain(segment.text)) return false;
    }
    return true;
  };
  for (const Wording* w : {&kTraditional, &kSimplified, &kEnglish}) {
    for (const Phrase* phrase :
         {&w->taiwan,          &w->taiwan_resident, &w->taiwan_resident_legacy,
          &w->hong_kong,       &w->korea,           &w->korea_foreigner,
          &w->korea_no_check,  &w->china,           &w->china_permit,
          &w->china15,         &w->faults_opening,  &w->letter,
          &w->letters,         &w->digits,          &w->all_digits,
          &w->gender,          &w->birth_date,      &w->check,
          &w->check_character, &w->region,          &w->faults_closing}) {
      if (!plain_phrase(*phrase)) return false;
    }
    if (w != &kEnglish && !plain_phrase(w->unsupported)) return false;
    for (const std::string_view text : {w->separator, w->last_separator, w->pair_separator}) {
      if (!plain(text)) return false;
    }
    for (const std::string_view name : w->kinds) {
      if (!plain(name)) return false;
    }
    for (const std::string_view name : w->genders) {
      if (!plain(name)) return false;
    }
    for (const std::string_view name : w->categories) {
      if (!plain(name)) return false;
    }
    for (const std::string_view name : w->permits) {
      if (!plain(name)) return false;
    }
    for (const std::string_view name : w->areas) {
      if (!plain(name)) return false;
    }
  }
  return true;
}());

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// C1 control characters, U+0080 to U+009F, and the line and paragraph separators U+2028 and
// U+2029, which a text view breaks a line at; `sequence` is one well-formed UTF-8 sequence.
bool IsHiddenCharacter(std::string_view sequence) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
  if (sequence.size() == 2) return byte(0) == 0xC2 && byte(1) < 0xA0;
  return sequence.size() == 3 && byte(0) == 0xE2 && byte(1) == 0x80 &&
         (byte(2) == 0xA8 || byte(2) == 0xA9);
}

// Copies the `N` bytes of a piece of a phrase, a number known when the program is compiled.
template <std::size_t N>
char* PutFixed(char* out, const char* text) {
  if constexpr (N > 0) std::memcpy(out, text, N);
  return out + N;
}

// The longest name of a table, plus the byte that holds its size, rounded up to whole words.
template <std::size_t Count>
constexpr std::size_t PaddedSizeOf(const std::array<std::string_view, Count>& names) {
  std::size_t longest = 0;
  for (const std::string_view name : names) longest = std::max(longest, name.size());
  return (longest + 1 + 7) / 8 * 8;
}

// A table of names of a language, each padded to the size of the longest, so that a name is
// written with copies of one fixed size (PaddedText).
template <const Wording& W, auto Wording::*Names>
inline constexpr auto kPaddedNames = [] {
  constexpr const auto& names = W.*Names;
  constexpr std::size_t size = PaddedSizeOf(names);
  static_assert(size <= 64, "a name's padding must stay within the room past a verdict's end");
  std::array<PaddedText<size>, names.size()> padded{};
  for (std::size_t i = 0; i < names.size(); ++i) padded[i] = PaddedText<size>(names[i]);
  return padded;
}();

// The name of row `row` of a table of names of a language.
template <const Wording& W, auto Wording::*Names>
char* PutName(char* out, std::size_t row) {
  return Put(out, kPaddedNames<W, Names>[row]);
}

// What a phrase is filled in from: the text as typed, its judgement, and the fault being worded.
struct Filling {
  std::string_view utf8;
  const Judgement& judgement;
  const Fault* fault = nullptr;
};

// The phrases of the language `W`, each compiled from its segments.
template <const Wording& W>
struct WordingWriter {
  // Writes the phrase `M` of the language.
  template <Phrase Wording::*M>
  static char* Write(const Filling& f, char* out) {
    static constexpr std::span<const Segment> kPhrase = (W.*M).segments;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((out = Fill<kPhrase[I].slot>(f,
                                    PutFixed<kPhrase[I].text.size()>(out, kPhrase[I].text.data()))),
       ...);
    }
    (std::make_index_sequence<kPhrase.size()>());
    return out;
  }

  // Writes what fills `S`.
  template <Slot S>
  static char* Fill(const Filling& f, char* out) {
    const Judgement& j = f.judgement;
    if constexpr (S == Slot::kNone) {
      return out;
    } else if constexpr (S == Slot::kNumber) {
      // A valid number is ASCII, its own code-page-950 form, copied from its array as the judge
      // stored it there; anything else is echoed.
      if (!j.valid) return WriteEcho(f.utf8, out);
      return PutStoredBytes<std::tuple_size_v<decltype(j.number)>>(out, j.number.data(), j.length);
    } else if constexpr (S == Slot::kArea) {
      return PutName<W, &Wording::areas>(out, static_cast<std::size_t>(j.area_letter - 'A'));
    } else if constexpr (S == Slot::kPlace) {
      return W.place(j, out);
    } else if constexpr (S == Slot::kPermit) {
      return PutName<W, &Wording::permits>(out,
                                           static_cast<std::size_t>(j.region_code / 10000 - 81));
    } else if constexpr (S == Slot::kGender) {
      return PutName<W, &Wording::genders>(out, static_cast<std::size_t>(*j.gender));
    } else if constexpr (S == Slot::kDate) {
      return W.date(*j.birth_date, j.remark, out);
    } else if constexpr (S == Slot::kCategory) {
      return PutName<W, &Wording::categories>(out, static_cast<std::size_t>(*j.category));
    } else if constexpr (S == Slot::kUpgraded) {
      return PutUpgraded(out, j.upgraded->data());
    } else if constexpr (S == Slot::kExpected) {
      return Put(out, f.fault != nullptr ? f.fault->expected : j.expected_check.value_or('?'));
    } else if constexpr (S == Slot::kPositions) {
      return W.positions(f.fault->from, f.fault->to, out);
    } else if constexpr (S == Slot::kKind) {
      return PutName<W, &Wording::kinds>(out, static_cast<std::size_t>(*j.kind));
    } else if constexpr (S == Slot::kNoCheck) {
      if (j.check_digit == CheckDigit::kAbsentOrWrong) {
        return Write<&Wording::korea_no_check>(f, out);
      }
      return out;
    } else if constexpr (S == Slot::kEcho) {
      return WriteEcho(f.utf8, out);
    } else {
      static_assert(S == Slot::kLast);
      return PutSmallDecimal(out, f.fault->to);
    }
  }

  // The success sentence of a valid number's kind and form.
  static char* WriteSuccess(const Filling& f, char* out) {
    const Judgement& j = f.judgement;
    switch (*j.kind) {
      case NumberKind::kTaiwan:
        return Write<&Wording::taiwan>(f, out);
      case NumberKind::kTaiwanResident:
        return j.resident_form == ResidentForm::kLegacy
                   ? Write<&Wording::taiwan_resident_legacy>(f, out)
                   : Write<&Wording::taiwan_resident>(f, out);
      case NumberKind::kHongKong:
        return Write<&Wording::hong_kong>(f, out);
      case NumberKind::kKorea:
        return j.foreigner ? Write<&Wording::korea_foreigner>(f, out)
                           : Write<&Wording::korea>(f, out);
      case NumberKind::kChina:
        return j.permit ? Write<&Wording::china_permit>(f, out) : Write<&Wording::china>(f, out);
      case NumberKind::kChina15:
        return Write<&Wording::china15>(f, out);
    }
    return out;
  }

  // The phrase of one fault.
  static char* WriteFault(const Judgement& j, const Fault& fault, char* out) {
    const Filling f{{}, j, &fault};
    switch (fault.code) {
      case FaultCode::kLetter:
        return fault.from == fault.to ? Write<&Wording::letter>(f, out)
                                      : Write<&Wording::letters>(f, out);
      case FaultCode::kDigits:
        return fault.from == 1 && fault.to == j.length ? Write<&Wording::all_digits>(f, out)
                                                       : Write<&Wording::digits>(f, out);
      case FaultCode::kGender:
        return Write<&Wording::gender>(f, out);
      case FaultCode::kBirthDate:
        return Write<&Wording::birth_date>(f, out);
      case FaultCode::kCheck:
        return j.kind == NumberKind::kHongKong || j.kind == NumberKind::kChina
                   ? Write<&Wording::check_character>(f, out)
                   : Write<&Wording::check>(f, out);
      case FaultCode::kRegion:
        return Write<&Wording::region>(f, out);
      case FaultCode::kLength:
        break;
    }
    return out;
  }

  static char* WriteVerdict(std::string_view utf8, const Judgement& j, char* out) {
    const Filling f{utf8, j};
    if (!j.kind) return j.fault_count == 0 ? out : Write<&Wording::unsupported>(f, out);
    if (j.valid) return WriteSuccess(f, out);
    out = Write<&Wording::faults_opening>(f, out);
    const std::span<const Fault> faults = j.faults();
    for (std::size_t i = 0; i < faults.size(); ++i) {
      if (i > 0) {
        out = Put(out, faults.size() == 2       ? W.pair_separator
                       : i + 1 == faults.size() ? W.last_separator
                                                : W.separator);
      }
      out = WriteFault(j, faults[i], out);
    }
    return Write<&Wording::faults_closing>(f, out);
  }
};

}  // namespace

std::string_view LanguageTag(Language language) {
  switch (language) {
    case Language::kTraditionalChinese:
      return "zh-Hant";
    case Language::kSimplifiedChinese:
      return "zh-Hans";
    case Language::kEnglish:
      return "en";
  }
  return {};
}

std::optional<Language> LanguageOfTag(std::string_view tag) {
  for (const Language language : kLanguages) {
    if (LanguageTag(language) == tag) return language;
  }
  return std::nullopt;
}

char* WriteWording(std::string_view utf8, const Judgement& judgement, Language language,
                   char* out) {
  switch (language) {
    case Language::kTraditionalChinese:
      break;
    case Language::kSimplifiedChinese:
      return WordingWriter<kSimplified>::WriteVerdict(utf8, judgement, out);
    case Language::kEnglish:
      return WordingWriter<kEnglish>::WriteVerdict(utf8, judgement, out);
  }
  return WordingWriter<kTraditional>::WriteVerdict(utf8, judgement, out);
}

UnsupportedPieces UnsupportedSentencePieces(Language language) {
  const std::span<const Segment> phrase = WordingOf(language).unsupported.segments;
  return {phrase[0].text, phrase[1].text};
}

char* WriteEcho(std::string_view utf8, char* out) {
  const std::size_t size = utf8.size();
  // A typed number, 8 to 24 bytes of printable ASCII, which is echoed as it is: three words that
  // may overlap. Adding 1 sets the high bit of DEL, adding 0x60 that of a byte from " " up; a byte
  // that carries into the next has its own high bit set already.
  if (size >= 8 && size <= 24) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    const auto unprintable = [](std::uint64_t word) {
      return (word | (word + kOnes) | ~(word + kOnes * 0x60)) & (kOnes * 0x80);
    };
    const std::size_t middle = (size - 8) / 2;
    const std::uint64_t first = LoadWord(utf8.data());
    const std::uint64_t second = LoadWord(utf8.data() + middle);
    const std::uint64_t last = LoadWord(utf8.data() + size - 8);
    if ((unprintable(first) | unprintable(second) | unprintable(last)) == 0) {
      StoreWord(out, first);
      StoreWord(out + middle, second);
      StoreWord(out + size - 8, last);
      return out + size;
    }
  }
  const char* in = utf8.data();
  const char* const end = in + utf8.size();
  while (in != end) {
    const auto byte = static_cast<unsigned char>(*in);
    if (byte >= 0x20 && byte < 0x7F) {
      *out++ = *in++;
      continue;
    }
    // A C0 control character or DEL, or the first byte of a multi-byte character.
    const std::size_t length =
        byte < 0x80 ? 0 : Utf8SequenceLength({in, static_cast<std::size_t>(end - in)});
    if (length == 0 || IsHiddenCharacter({in, length})) {
      out = Put(out, kReplacement);
      in += length == 0 ? 1 : length;
      continue;
    }
    out = Put(out, std::string_view(in, length));
    in += length;
  }
  return out;
}

std::size_t Utf8CompletePrefix(std::string_view text) {
  // A sequence is at most four bytes long, so only a lead byte among the last three can start one
  // that is still open.
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const std::size_t at = text.size() - back;
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      return IsUtf8SequenceStart(text.substr(at)) ? at : text.size();
    }
  }
  return text.size();
}

std::string VerdictText(std::string_view number,
                        void (*judge)(std::string_view, const Judging&, Judgement&)) {
  Judgement judgement;
  judgement.length = static_cast<std::uint8_t>(std::min(number.size(), judgement.number.size()));
  std::memcpy(judgement.number.data(), number.data(), judgement.length);
  judge(number, Judging{TodayDate()}, judgement);
  char buffer[kMaxNumberVerdictSize];
  const char* end = WriteWording(number, judgement, Language::kTraditionalChinese, buffer);
  return std::string(static_cast<const char*>(buffer), end);
}

}  // namespace quenlor
