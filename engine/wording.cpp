#include "engine/wording.h"

#include "engine/birth_date.h"
#include "engine/china_history.h"
#include "engine/china_place.h"
#include "engine/kinds.h"
#include "engine/kinds/china15.h"
#include "engine/kinds/china_permanent.h"
#include "engine/number_text.h"
#include "tables/place_names.h"
#include "tables/taiwan_area_table.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

namespace quenlor {
namespace {

// What a phrase leaves open, filled in from the judgement when it is written.
enum class Slot : std::uint8_t {
  kNone,
  kNumber,        // the number: as typed for a valid one, echoed (WriteEcho) for any other
  kArea,          // Taiwan's area of the area letter
  kPlace,         // the mainland birthplace of the region code
  kPermit,        // the holder of a residence permit: Hong Kong, Macao or Taiwan residents
  kGender,        // the holder's gender
  kDate,          // the birth date with its remark
  kCategory,      // a resident certificate holder's category
  kUpgraded,      // the 18-character form of an old mainland number
  kExpected,      // the check character the number should have
  kPositions,     // the positions of the fault being worded
  kKind,          // the kind of number
  kNoCheck,       // the remark on a number without a check digit, when it has none
  kEcho,          // the text as typed, echoed
  kLastPosition,  // the last position of the fault being worded, as a number
  kFrom,          // the first position of the fault, in a phrase of positions
  kTo,            // the last position of the fault, in a phrase of positions
  kYear,          // the year of a birth date, in the phrase of a date
  kMonth,         // the month of a birth date, in the phrase of a date
  kDay,           // the day of a birth date, in the phrase of a date
  kName,          // the name of a mainland birthplace, in the phrase of a place
  kAge,           // the holder's age in completed years, in a date's remark
  kCharacter,     // the character at fault, as typed, in a fault's phrase that names it
  kHas,           // the length of a text checked as one kind, when the kind has no such length
  kNeeds,         // the lengths of that kind
  kNationality,   // the country of a permanent residence card's holder
  kProvince,      // the province of a permanent residence card
};

// A phrase is a list of segments: a piece of fixed text, then what fills a slot.
struct Segment {
  std::string_view text;
  Slot slot = Slot::kNone;
};

constexpr Slot SlotNamed(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, Slot>, 26> kNames = {{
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
      {"last", Slot::kLastPosition},
      {"from", Slot::kFrom},
      {"to", Slot::kTo},
      {"year", Slot::kYear},
      {"month", Slot::kMonth},
      {"day", Slot::kDay},
      {"name", Slot::kName},
      {"age", Slot::kAge},
      {"char", Slot::kCharacter},
      {"has", Slot::kHas},
      {"needs", Slot::kNeeds},
      {"nationality", Slot::kNationality},
      {"province", Slot::kProvince},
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
  // The N - 1 characters of `text`, a name from the registry.
  consteval explicit PhraseText(std::string_view text) : chars{} {
    for (std::size_t i = 0; i + 1 < N; ++i) chars[i] = text[i];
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

// The phrase of the text `Text`, parsed when compiled.
template <PhraseText Text>
constexpr Phrase PhraseOf() {
  return {kSegments<Text>};
}

// A phrase of a kind, with the name the kind's sentences are looked up by: "valid", "legacy".
struct KindPhrase {
  std::string_view key;
  Phrase phrase;
};

// The most phrases one kind has in a language file.
inline constexpr std::size_t kMaxKindPhrases = 4;

// What a language says of one kind, by the kind's name in the registry.
struct KindWords {
  std::string_view kind;  // KindInfo::name: "tw"
  std::string_view name;  // the kind's name in sentences, the {kind} of the fault sentence
  std::array<KindPhrase, kMaxKindPhrases> phrases;
};

// Everything a language says, as its file in engine/languages/ gives it: its phrases, its names,
// how it writes positions, dates and mainland places, and which column of the place tables names
// its places.
struct Wording {
  Language language;
  // A verdict of faults: the opening, each fault's phrase with the separators between them, and
  // the closing.
  Phrase faults_opening;
  Phrase letter;
  Phrase letters;  // a letter fault over more than one position
  Phrase digits;
  Phrase all_digits;  // digits over the whole number
  Phrase gender;
  Phrase birth_date;
  // A fault on one character that is not what it should be, naming it: a letter, a digit, a
  // full-width digit among ASCII ones, a gender digit. Empty where a language names none (the
  // program's own wording), which then words the fault as above.
  Phrase letter_named;
  Phrase digit_named;
  Phrase full_width_digit;
  Phrase gender_named;
  Phrase check;            // of a check digit: Taiwan, resident certificates, Korea
  Phrase check_character;  // of a check character that may be a letter: Hong Kong, the mainland
  Phrase region;           // by today's rules, a mainland province that no list of codes has
  Phrase nationality;      // a code that is no country's
  Phrase mark;             // a first digit that is not the kind's mark
  Phrase length;  // a text checked as one kind whatever its length: the lengths it has and needs
  std::string_view length_or;       // between a kind's two lengths
  std::string_view separator;       // between two faults of three
  std::string_view last_separator;  // before the last of three faults
  std::string_view pair_separator;  // between the two of two faults
  Phrase faults_closing;
  Phrase unsupported;
  // A fault's positions: one, two side by side, or a range; single positions written as words.
  Phrase position;
  Phrase position_pair;
  Phrase position_range;
  std::span<const std::string_view> position_words;
  // A birth date and its remarks.
  Phrase date;
  Phrase not_yet_born;
  Phrase beyond_record;  // the program's own remark, by the classic rules in its own wording
  Phrase aged;           // a holder of kRemarkedAge or older
  Phrase past_record;    // a holder older than kOldestAge
  // A mainland birthplace that the tables name, and one they lack.
  Phrase place_known;
  Phrase place_unknown;
  // Names, in the order of their enumerations.
  std::array<std::string_view, 2> genders;
  std::array<std::string_view, 12> months;
  // The columns of the place tables.
  PlaceNames areas;
  PlaceNames permits;
  PlaceNames categories;
  PlaceNames places;
  std::span<const KindWords> kinds;
};

#include "engine/language_texts.inc"

static_assert(kWordings.size() == kLanguages.size());
static_assert([] {
  for (std::size_t i = 0; i < kWordings.size(); ++i) {
    if (kWordings[i]->language != kLanguages[i]) return false;
  }
  return true;
}());

constexpr const Wording& WordingOf(Language language) {
  return *kWordings[static_cast<std::size_t>(language)];
}

// The words of `kind` in a language, found by the kind's name. Not a constant expression when the
// language's file lacks the kind: a kind without its phrases in every language does not compile.
constexpr const KindWords& KindWordsOf(const Wording& wording, NumberKind kind) {
  for (const KindWords& words : wording.kinds) {
    if (words.kind == KindOf(kind).name) return words;
  }
  throw "a language file has no [kinds.NAME] table for this kind";
}

// The phrase `key` of `kind` in a language. Not a constant expression when the language's file
// lacks it: a kind without each of its phrases in every language does not compile.
constexpr Phrase KindPhraseOf(const Wording& wording, NumberKind kind, std::string_view key) {
  for (const KindPhrase& phrase : KindWordsOf(wording, kind).phrases) {
    if (phrase.key == key) return phrase.phrase;
  }
  throw "a language file's [kinds.NAME] table lacks a phrase this kind's sentences use";
}

// Whether `kind` has the phrase `key` in a language.
constexpr bool HasKindPhrase(const Wording& wording, NumberKind kind, std::string_view key) {
  for (const KindPhrase& phrase : KindWordsOf(wording, kind).phrases) {
    if (phrase.key == key) return true;
  }
  return false;
}

// Every language names every kind and has each of its sentences. A language file without them
// stops the build here, the language and the kind named in the template's arguments.
template <Language L, NumberKind K>
inline constexpr bool kWordsEveryKind = [] {
  for (const std::string_view sentence : KindOf(K).sentences) {
    (void)KindPhraseOf(WordingOf(L), K, sentence);
  }
  return true;
}();
static_assert([]<std::size_t... I>(std::index_sequence<I...>) {
  return ([]<std::size_t L>() {
    return []<std::size_t... K>(std::index_sequence<K...>) {
      return (kWordsEveryKind<kLanguages[L], kKindRegistry[K].kind> && ...);
    }
    (std::make_index_sequence<kKindRegistry.size()>());
  }.template operator()<I>() &&
          ...);
}(std::make_index_sequence<kLanguages.size()>()));

// The names of a table of names, by the table's column: Taiwan's areas, permit holders, resident
// certificate categories.
constexpr std::array<std::string_view, TaiwanAreaTable.size()> AreaNamesIn(PlaceNames column) {
  std::array<std::string_view, TaiwanAreaTable.size()> names{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    switch (column) {
      case PlaceNames::kTraditional:
        names[i] = TaiwanAreaTable[i].name;
        break;
      case PlaceNames::kSimplified:
        names[i] = TaiwanAreaNamesTable[i].simplified;
        break;
      case PlaceNames::kEnglish:
        names[i] = TaiwanAreaNamesTable[i].english;
        break;
      case PlaceNames::kKorean:
        names[i] = TaiwanAreaNamesTable[i].korean;
        break;
    }
  }
  return names;
}

// Taiwan's areas as today's rules name them: by their names today, or `then` by their names of
// then with today's after them.
constexpr std::array<std::string_view, 26> AreaNamesTodayIn(PlaceNames column, bool then) {
  std::array<std::string_view, 26> names{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const TaiwanAreaToday& area = TaiwanAreaTodayTable[i];
    switch (column) {
      case PlaceNames::kTraditional:
        names[i] = then ? area.then_traditional : area.traditional;
        break;
      case PlaceNames::kSimplified:
        names[i] = then ? area.then_simplified : area.simplified;
        break;
      case PlaceNames::kEnglish:
        names[i] = then ? area.then_english : area.english;
        break;
      case PlaceNames::kKorean:
        names[i] = then ? area.then_korean : area.korean;
        break;
    }
  }
  return names;
}

template <typename Names, std::size_t N>
constexpr auto ColumnIn(const std::array<Names, N>& rows, PlaceNames column) {
  std::array<std::string_view, N> names{};
  for (std::size_t i = 0; i < N; ++i) {
    switch (column) {
      case PlaceNames::kTraditional:
        names[i] = rows[i].traditional;
        break;
      case PlaceNames::kSimplified:
        names[i] = rows[i].simplified;
        break;
      case PlaceNames::kEnglish:
        names[i] = rows[i].english;
        break;
      case PlaceNames::kKorean:
        names[i] = rows[i].korean;
        break;
    }
  }
  return names;
}

// The tables of names a phrase's slots write.
enum class Names : std::uint8_t {
  kKinds,
  kGenders,
  kCategories,
  kPermits,
  kAreas,
  kAreasToday,
  kAreasThenAndToday,
  kPositionWords
};

template <const Wording& W, Names T>
constexpr auto NamesOf() {
  if constexpr (T == Names::kKinds) {
    std::array<std::string_view, kKindRegistry.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) {
      names[i] = KindWordsOf(W, kKindRegistry[i].kind).name;
    }
    return names;
  } else if constexpr (T == Names::kGenders) {
    return W.genders;
  } else if constexpr (T == Names::kCategories) {
    return ColumnIn(ResidentCategoryNamesTable, W.categories);
  } else if constexpr (T == Names::kPermits) {
    return ColumnIn(PermitHolderNamesTable, W.permits);
  } else if constexpr (T == Names::kAreas) {
    return AreaNamesIn(W.areas);
  } else if constexpr (T == Names::kAreasToday) {
    return AreaNamesTodayIn(W.areas, false);
  } else if constexpr (T == Names::kAreasThenAndToday) {
    return AreaNamesTodayIn(W.areas, true);
  } else {
    static_assert(T == Names::kPositionWords);
    // At least one entry, so that a language without words still has a table to compile.
    std::array<std::string_view, std::max<std::size_t>(W.position_words.size(), 1)> names{};
    for (std::size_t i = 0; i < W.position_words.size(); ++i) names[i] = W.position_words[i];
    return names;
  }
}

// Traditional Chinese is the first language, the program's own wording.
static_assert(kLanguages[0] == Language::kTraditionalChinese);

// A year of up to four digits, without leading zeros.
char* PutYear(char* out, int year) {
  if (year >= 1000) return PutTwoDigits(PutTwoDigits(out, year / 100), year % 100);
  return PutDecimal(out, year);
}

// The fixed bytes of every language's unsupported-number sentence fit the bound of wording.h.
static_assert([] {
  for (const Wording* wording : kWordings) {
    if (wording->unsupported.segments.size() != 2 ||
        wording->unsupported.segments[0].text.size() +
                wording->unsupported.segments[1].text.size() >
            kMaxUnsupportedFixedSize) {
      return false;
    }
  }
  return true;
}());

// No phrase, separator or name of any language holds a quote or a backslash, but for quotation
// marks right around the echo of the unsupported-number sentence, so that a JSON writer need look
// for one only in the echo of what was typed (wording.h).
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
  for (const Wording* w : kWordings) {
    for (const Phrase* phrase :
         {&w->faults_opening,  &w->letter,         &w->letters,      &w->digits,
          &w->all_digits,      &w->gender,         &w->birth_date,   &w->check,
          &w->check_character, &w->region,         &w->nationality,  &w->mark,
          &w->length,          &w->faults_closing, &w->position,     &w->position_pair,
          &w->position_range,  &w->date,           &w->not_yet_born, &w->beyond_record,
          &w->place_known,     &w->place_unknown}) {
      if (!plain_phrase(*phrase)) return false;
    }
    std::string_view before_echo = w->unsupported.segments[0].text;
    std::string_view after_echo = w->unsupported.segments[1].text;
    if (before_echo.ends_with('"') && after_echo.starts_with('"')) {
      before_echo.remove_suffix(1);
      after_echo.remove_prefix(1);
    }
    if (!plain(before_echo) || !plain(after_echo)) return false;
    for (const std::string_view text : {w->separator, w->last_separator, w->pair_separator}) {
      if (!plain(text)) return false;
    }
    for (const KindWords& kind : w->kinds) {
      if (!plain(kind.name)) return false;
      for (const KindPhrase& phrase : kind.phrases) {
        if (!plain_phrase(phrase.phrase)) return false;
      }
    }
    for (const std::string_view name : w->genders) {
      if (!plain(name)) return false;
    }
    for (const std::string_view name : w->months) {
      if (!plain(name)) return false;
    }
    for (const std::string_view name : w->position_words) {
      if (!plain(name)) return false;
    }
    for (const auto& names : {ColumnIn(ResidentCategoryNamesTable, w->categories)}) {
      for (const std::string_view name : names) {
        if (!plain(name)) return false;
      }
    }
    for (const std::string_view name : ColumnIn(PermitHolderNamesTable, w->permits)) {
      if (!plain(name)) return false;
    }
    for (const std::string_view name : AreaNamesIn(w->areas)) {
      if (!plain(name)) return false;
    }
    for (const bool then : {false, true}) {
      for (const std::string_view name : AreaNamesTodayIn(w->areas, then)) {
        if (!plain(name)) return false;
      }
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
template <const Wording& W, Names T>
inline constexpr auto kPaddedNames = [] {
  constexpr auto names = NamesOf<W, T>();
  constexpr std::size_t size = PaddedSizeOf(names);
  static_assert(size <= 64, "a name's padding must stay within the room past a verdict's end");
  std::array<PaddedText<size>, names.size()> padded{};
  for (std::size_t i = 0; i < names.size(); ++i) padded[i] = PaddedText<size>(names[i]);
  return padded;
}();

// What a phrase is filled in from: the text as typed, its judgement, the fault being worded, and
// the birthplace's name while the phrase of a place is written.
struct Filling {
  std::string_view utf8;
  const Judgement& judgement;
  const Fault* fault = nullptr;
  PlaceText place{nullptr, 0};
  std::string_view character{};      // the character at fault, in a phrase that names it
  const Wording* wording = nullptr;  // the language, for the writer that reads it as it runs
};

// The character at `position` (from 1) of `utf8`: a well-formed UTF-8 sequence, or a byte that
// starts none; empty past the end.
std::string_view CharacterAt(std::string_view utf8, std::size_t position) {
  for (std::size_t at = 0, count = 1; at < utf8.size(); ++count) {
    const std::size_t length = std::max<std::size_t>(Utf8SequenceLength(utf8.substr(at)), 1);
    if (count == position) return utf8.substr(at, length);
    at += length;
  }
  return {};
}

// Whether a character is what a fault's positions must hold: a capital letter or a digit.
bool IsCapital(std::string_view character) {
  return character.size() == 1 && character[0] >= 'A' && character[0] <= 'Z';
}
bool IsDigit(std::string_view character) {
  return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

// A full-width digit, U+FF10 to U+FF19, which looks like a digit but is none.
bool IsFullWidthDigit(std::string_view character) {
  return character.size() == 3 && character[0] == '\xEF' && character[1] == '\xBC' &&
         static_cast<unsigned char>(character[2]) >= 0x90 &&
         static_cast<unsigned char>(character[2]) <= 0x99;
}

// A phrase a language leaves empty.
constexpr bool IsEmpty(const Phrase& phrase) {
  return phrase.segments.size() == 1 && phrase.segments[0].text.empty();
}

// The text of the segments [first, last) of a date phrase, for one month and day.
struct DatePart {
  std::array<char, 64> chars{};
  std::size_t size = 0;
};

constexpr DatePart DatePartText(std::span<const Segment> segments, std::size_t first,
                                std::size_t last, std::string_view month, int day) {
  DatePart part;
  const auto add = [&](std::string_view text) {
    for (const char c : text) part.chars[part.size++] = c;
  };
  for (std::size_t i = first; i < last; ++i) {
    add(segments[i].text);
    if (i + 1 == last) break;
    if (segments[i].slot == Slot::kMonth) add(month);
    if (segments[i].slot == Slot::kDay) {
      if (day >= 10) part.chars[part.size++] = static_cast<char>('0' + day / 10);
      part.chars[part.size++] = static_cast<char>('0' + day % 10);
    }
  }
  return part;
}

// A language's date phrase as two tables of texts, the one before the year and the one after it,
// each with a text for every month and day: a date is written with two copies of fixed size and
// the year between them.
template <const Wording& W>
struct DateTables {
  static constexpr std::span<const Segment> kSegments = W.date.segments;
  static constexpr std::size_t kYearAt = [] {
    for (std::size_t i = 0; i < kSegments.size(); ++i) {
      if (kSegments[i].slot == Slot::kYear) return i;
    }
    throw "a date phrase without {year}";
  }();
  // The part before the year is segments [0, kYearAt] with the slots between them; the part after
  // it segments [kYearAt + 1, end).
  template <std::size_t First, std::size_t Last>
  static constexpr auto Table() {
    constexpr std::size_t longest = [] {
      std::size_t size = 0;
      for (std::size_t m = 0; m < 12; ++m) {
        for (int day = 1; day <= 31; ++day) {
          size = std::max(size, DatePartText(kSegments, First, Last, W.months[m], day).size);
        }
      }
      return size;
    }();
    using Text = PaddedText<std::max<std::size_t>((longest + 1 + 7) / 8 * 8, 8)>;
    std::array<Text, std::size_t{12} * 31> texts{};
    for (std::size_t m = 0; m < 12; ++m) {
      for (int day = 1; day <= 31; ++day) {
        const DatePart part = DatePartText(kSegments, First, Last, W.months[m], day);
        texts[m * 31 + static_cast<std::size_t>(day - 1)] = Text({part.chars.data(), part.size});
      }
    }
    return texts;
  }
  static constexpr auto kBefore = Table<0, kYearAt + 1>();
  static constexpr auto kAfter = Table<kYearAt + 1, kSegments.size()>();
};

// The sentences of each kind in a language, in the order of the kind's row, and its remark on a
// number without a check digit (no segments where it has none), for the writer that reads its
// language as it runs.
struct KindSentences {
  std::array<std::array<Phrase, kMaxKindPhrases>, kKindRegistry.size()> sentences{};
  std::array<Phrase, kKindRegistry.size()> no_check{};
};

constexpr KindSentences KindSentencesOf(const Wording& wording) {
  KindSentences out;
  for (std::size_t k = 0; k < kKindRegistry.size(); ++k) {
    const KindInfo& kind = kKindRegistry[k];
    for (std::size_t i = 0; i < kind.sentences.size(); ++i) {
      out.sentences[k][i] = KindPhraseOf(wording, kind.kind, kind.sentences[i]);
    }
    if (HasKindPhrase(wording, kind.kind, "no_check")) {
      out.no_check[k] = KindPhraseOf(wording, kind.kind, "no_check");
    }
  }
  return out;
}

inline constexpr auto kKindSentences = []<std::size_t... L>(std::index_sequence<L...>) {
  return std::array<KindSentences, sizeof...(L)>{KindSentencesOf(*kWordings[L])...};
}
(std::make_index_sequence<kWordings.size()>());

// Every table of names of every language, by language and by table, for the same writer.
template <const Wording& W, Names T>
inline constexpr auto kNamesOf = NamesOf<W, T>();

inline constexpr std::size_t kNameTables = static_cast<std::size_t>(Names::kPositionWords) + 1;

template <const Wording& W>
constexpr std::array<std::span<const std::string_view>, kNameTables> NameTablesOf() {
  return [&]<std::size_t... T>(std::index_sequence<T...>) {
    return std::array<std::span<const std::string_view>, kNameTables>{
        std::span<const std::string_view>(kNamesOf<W, static_cast<Names>(T)>)...};
  }
  (std::make_index_sequence<kNameTables>());
}

inline constexpr auto kNameTablesOf = []<std::size_t... L>(std::index_sequence<L...>) {
  return std::array<std::array<std::span<const std::string_view>, kNameTables>, sizeof...(L)>{
      NameTablesOf<*kWordings[L]>()...};
}
(std::make_index_sequence<kWordings.size()>());

// The phrases of the language `*W`, each compiled from its segments, so that each piece is a copy
// of fixed size and each slot a direct call; or, where W is null, of the language the filling
// names, read as it runs: one writer for every language but the program's own, which keeps the
// module that carries all of them small.
template <const Wording* W>
struct WordingWriter {
  static constexpr bool kCompiled = W != nullptr;

  static const Wording& Words(const Filling& f) {
    if constexpr (kCompiled) {
      return *W;
    } else {
      return *f.wording;
    }
  }

  static std::size_t LanguageIndex(const Filling& f) {
    return static_cast<std::size_t>(Words(f).language);
  }

  // A phrase of the language, named by what it is: one of the language's own, or one of a kind's.
  template <Phrase Wording::*M>
  struct Own {
    static constexpr Phrase kPhrase = (*W).*M;
  };
  template <NumberKind K, PhraseText Key>
  struct OfKind {
    static constexpr Phrase kPhrase = KindPhraseOf(*W, K, Key.view());
  };

  // Writes `phrase`, read as it runs: each piece, then what fills its slot.
  static char* WritePhrase(const Filling& f, const Phrase& phrase, char* out) {
    for (const Segment& segment : phrase.segments) {
      out = FillSlot(f, segment.slot, PutPiece(out, segment.text));
    }
    return out;
  }

  // Writes what fills `slot`, found as the writer runs.
  static char* FillSlot(const Filling& f, Slot slot, char* out) {
    switch (slot) {
      case Slot::kNone:
        return out;
      case Slot::kNumber:
        return Fill<Slot::kNumber>(f, out);
      case Slot::kArea:
        return Fill<Slot::kArea>(f, out);
      case Slot::kPlace:
        return Fill<Slot::kPlace>(f, out);
      case Slot::kPermit:
        return Fill<Slot::kPermit>(f, out);
      case Slot::kGender:
        return Fill<Slot::kGender>(f, out);
      case Slot::kDate:
        return Fill<Slot::kDate>(f, out);
      case Slot::kCategory:
        return Fill<Slot::kCategory>(f, out);
      case Slot::kUpgraded:
        return Fill<Slot::kUpgraded>(f, out);
      case Slot::kExpected:
        return Fill<Slot::kExpected>(f, out);
      case Slot::kPositions:
        return Fill<Slot::kPositions>(f, out);
      case Slot::kKind:
        return Fill<Slot::kKind>(f, out);
      case Slot::kNoCheck:
        return Fill<Slot::kNoCheck>(f, out);
      case Slot::kEcho:
        return Fill<Slot::kEcho>(f, out);
      case Slot::kLastPosition:
        return Fill<Slot::kLastPosition>(f, out);
      case Slot::kFrom:
        return Fill<Slot::kFrom>(f, out);
      case Slot::kTo:
        return Fill<Slot::kTo>(f, out);
      case Slot::kName:
        return Fill<Slot::kName>(f, out);
      case Slot::kAge:
        return Fill<Slot::kAge>(f, out);
      case Slot::kCharacter:
        return Fill<Slot::kCharacter>(f, out);
      case Slot::kHas:
        return Fill<Slot::kHas>(f, out);
      case Slot::kNeeds:
        return Fill<Slot::kNeeds>(f, out);
      case Slot::kNationality:
        return Fill<Slot::kNationality>(f, out);
      case Slot::kProvince:
        return Fill<Slot::kProvince>(f, out);
      case Slot::kYear:
      case Slot::kMonth:
      case Slot::kDay:
        // The year, month and day are written with the date's phrase, never as slots.
        return out;
    }
    return out;
  }

  // The name of row `row` of a table of names of the language.
  template <Names T>
  static char* PutName(const Filling& f, char* out, std::size_t row) {
    if constexpr (kCompiled) {
      return Put(out, kPaddedNames<*W, T>[row]);
    } else {
      return PutPiece(out, kNameTablesOf[LanguageIndex(f)][static_cast<std::size_t>(T)][row]);
    }
  }

  // Writes the phrase `Of::kPhrase`.
  template <typename Of>
  static char* Write(const Filling& f, char* out) {
    static constexpr std::span<const Segment> kPhrase = Of::kPhrase.segments;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((out = Fill<kPhrase[I].slot>(f,
                                    PutFixed<kPhrase[I].text.size()>(out, kPhrase[I].text.data()))),
       ...);
    }
    (std::make_index_sequence<kPhrase.size()>());
    return out;
  }

  template <Phrase Wording::*M>
  static char* WriteOwn(const Filling& f, char* out) {
    if constexpr (kCompiled) {
      return Write<Own<M>>(f, out);
    } else {
      return WritePhrase(f, Words(f).*M, out);
    }
  }

  // The compiled language's words for single positions.
  static constexpr std::span<const std::string_view> PositionWordsOf() {
    if constexpr (kCompiled) {
      return W->position_words;
    } else {
      return {};
    }
  }

  // Whether the language names the character at fault (the program's own wording names none).
  static bool NamesCharacters(const Filling& f) {
    if constexpr (kCompiled) {
      return !IsEmpty(W->letter_named);
    } else {
      return !IsEmpty(f.wording->letter_named);
    }
  }

  // The positions of the fault being worded: one, two side by side, or a range.
  static char* WritePositions(const Filling& f, char* out) {
    const std::uint8_t from = f.fault->from;
    const std::uint8_t to = f.fault->to;
    if (from == to) return WriteOwn<&Wording::position>(f, out);
    if (to == from + 1) return WriteOwn<&Wording::position_pair>(f, out);
    return WriteOwn<&Wording::position_range>(f, out);
  }

  // The birth date with its remark.
  static char* WriteDate(const Filling& f, char* out) {
    const BirthDate& date = *f.judgement.birth_date;
    if constexpr (kCompiled) {
      const auto month_day = static_cast<std::size_t>((date.month - 1) * 31 + date.day - 1);
      out = Put(out, DateTables<*W>::kBefore[month_day]);
      out = Put(PutYear(out, date.year), DateTables<*W>::kAfter[month_day]);
    } else {
      // The same texts as the tables of the compiled writers, made for this date alone.
      const std::span<const Segment> segments = Words(f).date.segments;
      std::size_t year_at = 0;
      while (year_at + 1 < segments.size() && segments[year_at].slot != Slot::kYear) ++year_at;
      const std::string_view month = Words(f).months[static_cast<std::size_t>(date.month - 1)];
      const DatePart before = DatePartText(segments, 0, year_at + 1, month, date.day);
      const DatePart after = DatePartText(segments, year_at + 1, segments.size(), month, date.day);
      out = PutPiece(out, {before.chars.data(), before.size});
      out = PutPiece(PutYear(out, date.year), {after.chars.data(), after.size});
    }
    const Judgement& j = f.judgement;
    if (j.remark == BirthRemark::kNotYetBorn) return WriteOwn<&Wording::not_yet_born>(f, out);
    // The program's own remark stays as its users know it by the classic rules; every other
    // wording says the holder's age, and past the record that no one on record was as old.
    if (Words(f).language == kLanguages.front() && j.rules == Rules::kClassic) {
      if (j.remark == BirthRemark::kBeyondRecord) return WriteOwn<&Wording::beyond_record>(f, out);
      return out;
    }
    if (j.age > kOldestAge) return WriteOwn<&Wording::past_record>(f, out);
    if (j.age >= kRemarkedAge) return WriteOwn<&Wording::aged>(f, out);
    return out;
  }

  // The mainland birthplace of the region code, in the language's column of the place tables; by
  // today's rules as the code stood in the years the number was given.
  static char* WritePlace(const Filling& f, char* out) {
    bool known = false;
    Filling place = f;
    if (f.judgement.region_place != 0) {
      place.place = ChinaRegionPlaceText(f.judgement.region_place, Words(f).places);
      return WriteOwn<&Wording::place_known>(place, out);
    }
    place.place = ChinaBirthPlaceSlot(f.judgement.region_code, Words(f).places, known);
    if (!known) return WriteOwn<&Wording::place_unknown>(f, out);
    return WriteOwn<&Wording::place_known>(place, out);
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
      // By today's rules a resident certificate of the 2021 form names the area as it is today,
      // the forms given out before as it was then and is today.
      const auto area = static_cast<std::size_t>(j.area_letter - 'A');
      if (j.rules == Rules::kCurrent) {
        return j.resident_form == ResidentForm::k2021
                   ? PutName<Names::kAreasToday>(f, out, area)
                   : PutName<Names::kAreasThenAndToday>(f, out, area);
      }
      return PutName<Names::kAreas>(f, out, area);
    } else if constexpr (S == Slot::kPlace) {
      return WritePlace(f, out);
    } else if constexpr (S == Slot::kPermit) {
      return PutName<Names::kPermits>(f, out, static_cast<std::size_t>(j.region_code / 10000 - 81));
    } else if constexpr (S == Slot::kGender) {
      return PutName<Names::kGenders>(f, out, static_cast<std::size_t>(*j.gender));
    } else if constexpr (S == Slot::kDate) {
      return WriteDate(f, out);
    } else if constexpr (S == Slot::kCategory) {
      return PutName<Names::kCategories>(f, out, static_cast<std::size_t>(*j.category));
    } else if constexpr (S == Slot::kUpgraded) {
      return PutUpgraded(out, j.upgraded->data());
    } else if constexpr (S == Slot::kExpected) {
      return Put(out, f.fault != nullptr ? f.fault->expected : j.expected_check.value_or('?'));
    } else if constexpr (S == Slot::kPositions) {
      return WritePositions(f, out);
    } else if constexpr (S == Slot::kKind) {
      return PutName<Names::kKinds>(f, out, static_cast<std::size_t>(*j.kind));
    } else if constexpr (S == Slot::kNoCheck) {
      if (j.check_digit != CheckDigit::kAbsentOrWrong) return out;
      return ForKind(*j.kind, out, [&]<std::size_t K>() { return WriteNoCheck<K>(f, out); });
    } else if constexpr (S == Slot::kEcho) {
      return WriteEcho(f.utf8, out);
    } else if constexpr (S == Slot::kLastPosition || S == Slot::kTo) {
      return PutSmallDecimal(out, f.fault->to);
    } else if constexpr (S == Slot::kFrom) {
      // A single position the language writes as a word: 第一碼.
      const std::uint8_t from = f.fault->from;
      if constexpr (!kCompiled || !PositionWordsOf().empty()) {
        if (from == f.fault->to && from >= 1 && from <= Words(f).position_words.size()) {
          return PutName<Names::kPositionWords>(f, out, from - 1U);
        }
      }
      return PutSmallDecimal(out, from);
    } else if constexpr (S == Slot::kName) {
      return Put(out, f.place);
    } else if constexpr (S == Slot::kAge) {
      return PutDecimal(out, j.age);
    } else if constexpr (S == Slot::kCharacter) {
      return WriteEcho(f.character, out);
    } else if constexpr (S == Slot::kHas) {
      const auto [end, error] = std::to_chars(out, out + 10, j.typed_length);
      (void)error;  // ten digits hold any 32-bit length
      return end;
    } else if constexpr (S == Slot::kNationality) {
      return Put(out, CountryNameIn(*PermanentCountry(j), Words(f).places));
    } else if constexpr (S == Slot::kProvince) {
      return Put(out, ProvinceNameIn(PermanentProvinceRow(j), Words(f).places));
    } else if constexpr (S == Slot::kNeeds) {
      const std::array<std::uint8_t, 2>& lengths = KindOf(*j.kind).lengths;
      out = PutSmallDecimal(out, lengths[0]);
      if (lengths[1] != 0) out = PutSmallDecimal(Put(out, Words(f).length_or), lengths[1]);
      return out;
    } else {
      // The year, month and day are written with the date's tables, never as slots.
      static_assert(S == Slot::kYear || S == Slot::kMonth || S == Slot::kDay);
      return out;
    }
  }

  // Writes sentence `I` of kind `K`, as the kind's row names it.
  template <std::size_t K, std::size_t I>
  static char* WriteSentence(const Filling& f, char* out) {
    if constexpr (kCompiled) {
      return Write<OfKind<kKindRegistry[K].kind, PhraseText<kKindRegistry[K].sentences[I].size() +
                                                            1>(kKindRegistry[K].sentences[I])>>(
          f, out);
    } else {
      return WritePhrase(f, kKindSentences[LanguageIndex(f)].sentences[K][I], out);
    }
  }

  // Writes the sentence a valid judgement of kind `K` takes: the one its row's choice names, each
  // a direct call.
  template <std::size_t K>
  static char* WriteKindSuccess(const Filling& f, char* out) {
    constexpr KindInfo kind = kKindRegistry[K];
    if constexpr (kind.sentences.size() == 1) {
      return WriteSentence<K, 0>(f, out);
    } else {
      const std::size_t chosen = kind.sentence(f.judgement);
      return [&]<std::size_t... I>(std::index_sequence<I...>) {
        char* end = out;
        (void)((chosen == I && (end = WriteSentence<K, I>(f, out), true)) || ...);
        return end;
      }
      (std::make_index_sequence<kind.sentences.size()>());
    }
  }

  // Writes kind `K`'s remark on a number without a check digit, where the kind has one.
  template <std::size_t K>
  static char* WriteNoCheck(const Filling& f, char* out) {
    if constexpr (!kCompiled) {
      return WritePhrase(f, kKindSentences[LanguageIndex(f)].no_check[K], out);
    } else if constexpr (HasKindPhrase(*W, kKindRegistry[K].kind, "no_check")) {
      return Write<OfKind<kKindRegistry[K].kind, "no_check">>(f, out);
    } else {
      return out;
    }
  }

  // Calls `write.template operator()<K>()` for the registry's index K of `kind`. The one switch
  // over the kinds, which the compiler holds complete and makes one jump: a new kind is one case.
  // Always inlined: a call of its own costs a valid number's verdict a fifth more.
  template <typename Write>
  [[gnu::always_inline]] static char* ForKind(NumberKind kind, char* out, const Write& write) {
    constexpr auto index = [](NumberKind k) { return static_cast<std::size_t>(k); };
    switch (kind) {
      case NumberKind::kTaiwan:
        return write.template operator()<index(NumberKind::kTaiwan)>();
      case NumberKind::kTaiwanResident:
        return write.template operator()<index(NumberKind::kTaiwanResident)>();
      case NumberKind::kHongKong:
        return write.template operator()<index(NumberKind::kHongKong)>();
      case NumberKind::kKorea:
        return write.template operator()<index(NumberKind::kKorea)>();
      case NumberKind::kChina:
        return write.template operator()<index(NumberKind::kChina)>();
      case NumberKind::kChina15:
        return write.template operator()<index(NumberKind::kChina15)>();
      case NumberKind::kChinaPermanent:
        return write.template operator()<index(NumberKind::kChinaPermanent)>();
    }
    return out;
  }

  // The success sentence of a valid number's kind and form, inlined as ForKind is.
  [[gnu::always_inline]] static char* WriteSuccess(const Filling& f, char* out) {
    return ForKind(*f.judgement.kind, out,
                   [&]<std::size_t K>() { return WriteKindSuccess<K>(f, out); });
  }

  // The one character of a fault's positions that is not what it should be, as a fault on it
  // alone, with the character; none where no character or more than one is wrong.
  static bool NamedFault(std::string_view utf8, const Fault& fault,
                         bool (*wanted)(std::string_view), Fault& named,
                         std::string_view& character) {
    std::size_t wrong = 0;
    for (std::size_t position = fault.from; position <= fault.to; ++position) {
      const std::string_view at = CharacterAt(utf8, position);
      if (wanted(at)) continue;
      if (++wrong > 1 || at.empty()) return false;
      named = {fault.code, static_cast<std::uint8_t>(position), static_cast<std::uint8_t>(position),
               0};
      character = at;
    }
    return wrong == 1;
  }

  // The phrase of one fault; a language that names the character at fault names it, where one
  // character alone is wrong.
  static char* WriteFault(const Filling& verdict, const Fault& fault, std::size_t length,
                          char* out) {
    const std::string_view utf8 = verdict.utf8;
    const Judgement& j = verdict.judgement;
    Filling f{{}, j, &fault};
    f.wording = verdict.wording;
    Fault named{};
    if (NamesCharacters(f)) {
      f.fault = &named;
      switch (fault.code) {
        case FaultCode::kLetter:
          if (NamedFault(utf8, fault, IsCapital, named, f.character)) {
            return WriteOwn<&Wording::letter_named>(f, out);
          }
          break;
        case FaultCode::kDigits:
          if (NamedFault(utf8, fault, IsDigit, named, f.character)) {
            return IsFullWidthDigit(f.character) ? WriteOwn<&Wording::full_width_digit>(f, out)
                                                 : WriteOwn<&Wording::digit_named>(f, out);
          }
          break;
        case FaultCode::kGender:
          named = fault;
          f.character = CharacterAt(utf8, fault.from);
          if (!f.character.empty()) return WriteOwn<&Wording::gender_named>(f, out);
          break;
        default:
          break;
      }
      f.fault = &fault;
    }
    switch (fault.code) {
      case FaultCode::kLetter:
        return fault.from == fault.to ? WriteOwn<&Wording::letter>(f, out)
                                      : WriteOwn<&Wording::letters>(f, out);
      case FaultCode::kDigits:
        return fault.from == 1 && fault.to == length ? WriteOwn<&Wording::all_digits>(f, out)
                                                     : WriteOwn<&Wording::digits>(f, out);
      case FaultCode::kGender:
        return WriteOwn<&Wording::gender>(f, out);
      case FaultCode::kBirthDate:
        return WriteOwn<&Wording::birth_date>(f, out);
      case FaultCode::kCheck:
        return KindOf(*j.kind).check_may_be_letter ? WriteOwn<&Wording::check_character>(f, out)
                                                   : WriteOwn<&Wording::check>(f, out);
      case FaultCode::kRegion:
        return WriteOwn<&Wording::region>(f, out);
      case FaultCode::kNationality:
        return WriteOwn<&Wording::nationality>(f, out);
      case FaultCode::kMark:
        return WriteOwn<&Wording::mark>(f, out);
      case FaultCode::kLength:
        // Only a text checked as one kind has a kind and this fault.
        return WriteOwn<&Wording::length>(f, out);
    }
    return out;
  }

  static char* WriteVerdict(std::string_view utf8, const Judgement& j, char* out,
                            const Wording* wording = W) {
    Filling f{utf8, j};
    f.wording = wording;
    if (!j.kind) return j.fault_count == 0 ? out : WriteOwn<&Wording::unsupported>(f, out);
    if (j.valid) return WriteSuccess(f, out);
    out = WriteOwn<&Wording::faults_opening>(f, out);
    const Wording& w = Words(f);
    // The program's own wording counts bytes of the code-page-950 form by the classic rules, as
    // it always has; every other wording counts characters.
    const bool in_bytes = w.language == kLanguages.front() && j.rules == Rules::kClassic;
    const std::span<const Fault> faults = in_bytes ? j.faults_in_bytes() : j.faults();
    const std::size_t length = in_bytes ? j.length : j.character_length();
    for (std::size_t i = 0; i < faults.size(); ++i) {
      if (i > 0) {
        out = Put(out, faults.size() == 2       ? w.pair_separator
                       : i + 1 == faults.size() ? w.last_separator
                                                : w.separator);
      }
      out = WriteFault(f, faults[i], length, out);
    }
    return WriteOwn<&Wording::faults_closing>(f, out);
  }
};

// The program's own wording, compiled; every other language read as the writer runs.
using OwnWriter = WordingWriter<&WordingOf(Language::kTraditionalChinese)>;
using ReadingWriter = WordingWriter<nullptr>;

// The verdict in a language other than the program's own, as a call of its own: inlined, it
// would make WriteWording set up its frame for every verdict, the program's own ones too.
[[gnu::noinline]] char* WriteReadWording(std::string_view utf8, const Judgement& judgement,
                                         Language language, char* out) {
  return ReadingWriter::WriteVerdict(utf8, judgement, out, &WordingOf(language));
}

}  // namespace

std::string_view LanguageTag(Language language) {
  return kLanguageTags[static_cast<std::size_t>(language)];
}

std::string_view KindNameIn(NumberKind kind, Language language) {
  for (const KindWords& words : WordingOf(language).kinds) {
    if (words.kind == KindOf(kind).name) return words.name;
  }
  return {};
}

std::optional<Language> LanguageOfTag(std::string_view tag) {
  // The subtags in lower case: language, then script (four letters) and region (two letters or
  // three digits) where they stand; extensions and private use after them are ignored.
  constexpr std::size_t kLongestTag = 35;
  if (tag.empty() || tag.size() > kLongestTag) return std::nullopt;
  std::array<char, kLongestTag> lower{};
  for (std::size_t i = 0; i < tag.size(); ++i) {
    const char c = tag[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '-') return std::nullopt;
    lower[i] = letter ? static_cast<char>(c | 0x20) : c;
  }
  const std::string_view text(lower.data(), tag.size());
  std::array<std::string_view, 3> subtags{};
  std::size_t count = 0;
  for (std::size_t at = 0; at <= text.size() && count < subtags.size();) {
    const std::size_t end = std::min(text.find('-', at), text.size());
    if (end == at) return std::nullopt;  // an empty subtag: no tag
    subtags[count++] = text.substr(at, end - at);
    at = end + 1;
  }
  const std::string_view language = subtags[0];
  if (language == "en") return Language::kEnglish;
  if (language == "ko") return Language::kKorean;
  if (language != "zh") return std::nullopt;
  std::string_view script;
  std::string_view region;
  for (std::size_t i = 1; i < count; ++i) {
    if (subtags[i].size() == 4 && script.empty() && region.empty()) {
      script = subtags[i];
    } else if (subtags[i].size() == 2 && region.empty()) {
      region = subtags[i];
    }
  }
  if (script == "hant") return Language::kTraditionalChinese;
  if (script == "hans") return Language::kSimplifiedChinese;
  if (region == "tw" || region == "hk" || region == "mo") return Language::kTraditionalChinese;
  return Language::kSimplifiedChinese;
}

char* WriteWording(std::string_view utf8, const Judgement& judgement, Language language,
                   char* out) {
  // The program's own wording, the common case, compiled.
  if (language == Language::kTraditionalChinese)
    return OwnWriter::WriteVerdict(utf8, judgement, out);
  return WriteReadWording(utf8, judgement, language, out);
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

std::string BirthDateText(int year, int month, int day) {
  const Today today = TodayDate();
  year = WidenYear(year, today);
  if (!DateExists(year, month, day)) return {};
  Judgement judgement;
  judgement.birth_date = BirthDate(year, month, day);
  judgement.remark = BirthRemarkOf(year, month, day, today);
  judgement.age = AgeOn(*judgement.birth_date, today);
  // The date's copies of fixed size may write past its end, within a verdict's room.
  char text[kMaxNumberVerdictSize];
  const char* end = OwnWriter::WriteDate(Filling{{}, judgement}, text);
  return std::string(static_cast<const char*>(text), end);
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
