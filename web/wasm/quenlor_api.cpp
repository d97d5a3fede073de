// The engine's entry points for JavaScript, compiled to WebAssembly.
//
// JavaScript writes the texts to check into the input area, one after the other as UTF-8, with
// the length of each in bytes beside them, and calls quenlor_check once for all of them. Each
// text is judged by WriteVerdict, and its fields are those of the command line's JSON object,
// visited in the same order by VisitFields, so the package has whatever fields that list gains.
// They are written to a tape that JavaScript turns into plain objects: for every result its
// number of fields, then four integers a field (the key's number, the value's type, where the
// value starts and ends in the UTF-16 text area). The key numbers are those of quenlor::Field,
// and one more, kNumberKey, for the compacted number; JavaScript asks for their names once, and
// may leave out fields it does not want (the input, which it has already, or the verdict), which
// are then neither written nor, for the verdict, even worded.
// quenlor_valid judges the same input and writes one byte a text: whether it is valid.
// The lists JavaScript offers its callers (the kinds Make makes, the languages) come from here
// too, so that the registry of kinds stays the only one.
//
// Every area belongs to this module and stays valid until the next call.
#include "engine/birth_date.h"
#include "engine/compact.h"
#include "engine/encoding.h"
#include "engine/json.h"
#include "engine/judgement.h"
#include "engine/kinds.h"
#include "engine/make.h"
#include "engine/random.h"
#include "engine/utf8.h"
#include "engine/verdict.h"
#include "engine/wording.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quenlor::Judging;
using quenlor::Language;

// The key of the compacted number, after the keys of quenlor::Field: "number", as the command
// line's --compact writes it.
constexpr std::int32_t kNumberKey = static_cast<std::int32_t>(quenlor::kFieldCount);
constexpr std::size_t kKeyCount = quenlor::kFieldCount + 1;

// The options of a make request, in the order quenlor_make reads their values and quenlor_list(3)
// names them for JavaScript.
constexpr quenlor::MakeOption kRequestOptions[] = {
    quenlor::MakeOption::kForm, quenlor::MakeOption::kGender, quenlor::MakeOption::kBorn,
    quenlor::MakeOption::kPlace, quenlor::MakeOption::kCategory};

// The types of a field's value on the tape.
enum class ValueType : std::int32_t {
  kNull = 0,
  kFalse = 1,
  kTrue = 2,
  kString = 3,  // the text between start and end
  // A text that JavaScript keeps: the same as kString, and JavaScript gives it the next number
  // of its kept texts (0, 1, 2, ... in the order they come on the tapes).
  kKeep = 4,
  kKept = 5,  // the kept text numbered start
  // The faults: four code units of the text area a fault (its code as quenlor::FaultCode numbers
  // it, the first and last positions, the expected check character or 0).
  kFaults = 6,
  // The mainland region by today's rules: code units of its status (quenlor::RegionStatus), its
  // first and last years (0 for none), then the six digits of its code and of each successor.
  kRegion = 7,
};

// The engine's own words come again and again (kinds, rules, genders, the places of the
// tables): each is sent to JavaScript once and named by its number after that, so that it is
// neither written as UTF-16 nor decoded nor allocated again. A text is known by where it lies
// and its size, and its bytes are compared every time, since a text in a buffer (a birth date)
// lies where other ones lay before; such a place is not kept again.
class KeptTexts {
 public:
  static constexpr std::size_t kMaxSize = 48;

  // The number of `text` if it was kept before; else -1, and `keep` says whether it may be
  // kept now under the number that the kept count gives.
  std::int32_t Find(std::string_view text, bool& keep) {
    keep = false;
    if (text.size() > kMaxSize) return -1;
    if (!slots_) slots_ = std::make_unique<Slot[]>(kSlots);  // on first use, not at start-up
    const auto key = reinterpret_cast<std::uintptr_t>(text.data());
    std::size_t slot = (key * 2654435761U ^ text.size()) & (kSlots - 1);
    for (std::size_t probe = 0; probe < kProbes; ++probe, slot = (slot + 1) & (kSlots - 1)) {
      Slot& entry = slots_[slot];
      if (entry.data == nullptr) {
        if (count_ >= kMaxKept) return -1;
        entry.data = text.data();
        entry.size = static_cast<std::uint32_t>(text.size());
        entry.number = count_++;
        std::copy(text.begin(), text.end(), entry.bytes);
        keep = true;
        return -1;
      }
      if (entry.data != text.data() || entry.size != text.size()) continue;
      if (entry.number < 0) return -1;
      if (std::equal(text.begin(), text.end(), entry.bytes)) return entry.number;
      entry.number = -1;  // a buffer: its texts change
      return -1;
    }
    return -1;
  }

 private:
  static constexpr std::size_t kSlots = 1 << 13;
  static constexpr std::size_t kProbes = 8;
  static constexpr std::int32_t kMaxKept = 4096;

  struct Slot {
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::int32_t number = -1;
    char bytes[kMaxSize];
  };

  std::unique_ptr<Slot[]> slots_;
  std::int32_t count_ = 0;
};

// A growable array that does not clear what it gains: the tape and the text area are written
// in full before they are read.
template <typename T>
class Area {
 public:
  T* data() { return data_.get(); }
  std::size_t size() const { return size_; }
  void clear() { size_ = 0; }

  // Room for `count` more elements after the first size(); returns where they start.
  T* Reserve(std::size_t count) {
    if (size_ + count > capacity_) {
      const std::size_t capacity = std::max(2 * capacity_, size_ + count);
      std::unique_ptr<T[]> grown(new T[capacity]);  // left uninitialised
      std::copy(data_.get(), data_.get() + size_, grown.get());
      data_ = std::move(grown);
      capacity_ = capacity;
    }
    return data_.get() + size_;
  }

  // Ends the array at `end`, inside the room reserved last.
  void EndAt(const T* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

 private:
  std::unique_ptr<T[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Where quenlor_check left its results, as JavaScript reads them from memory.
struct Written {
  const std::int32_t* tape;
  const char16_t* text;
  std::uint32_t text_size;
};

struct Areas {
  Written written{};
  std::vector<char> input;
  std::vector<std::uint32_t> lengths;
  std::vector<std::uint8_t> valid;
  Area<char16_t> text;
  Area<std::int32_t> tape;
  std::vector<char> numbers;
  std::vector<char> verdict;
  char compacted[quenlor::kLongestCompacted];
  std::vector<std::u16string> key_names = KeyNames();
  KeptTexts kept;

  static std::vector<std::u16string> KeyNames() {
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < quenlor::kFieldCount; ++i) {
      const std::string_view name = quenlor::FieldName(static_cast<quenlor::Field>(i));
      names.emplace_back(name.begin(), name.end());
    }
    names.emplace_back(u"number");
    return names;
  }
};

Areas& areas() {
  static Areas instance;
  return instance;
}

// Writes the fields of one result onto the tape, their texts in UTF-16. Room is reserved once
// for a result: each byte of UTF-8 is at most one code unit (a byte that is not UTF-8 is one
// U+FFFD), and a result has at most kKeyCount fields.
class TapeWriter {
 public:
  TapeWriter(Areas& areas, std::size_t text_size) : areas_(areas) {
    text_ = areas_.text.Reserve(text_size);
    text_base_ = areas_.text.data();
    count_ = areas_.tape.Reserve(1 + 4 * kKeyCount);
    tape_ = count_ + 1;
  }

  ~TapeWriter() {
    *count_ = fields_;
    areas_.text.EndAt(text_);
    areas_.tape.EndAt(tape_);
  }

  TapeWriter(const TapeWriter&) = delete;
  TapeWriter& operator=(const TapeWriter&) = delete;

  void Text(quenlor::Field field, std::string_view utf8, quenlor::TextSource source) {
    Text(static_cast<std::int32_t>(field), utf8, source);
  }

  void Text(std::int32_t key, std::string_view utf8, quenlor::TextSource source) {
    ValueType type = ValueType::kString;
    if (source == quenlor::TextSource::kOwn) {
      bool keep = false;
      const std::int32_t number = areas_.kept.Find(utf8, keep);
      if (number >= 0) {
        *tape_++ = key;
        *tape_++ = static_cast<std::int32_t>(ValueType::kKept);
        *tape_++ = number;
        *tape_++ = number;
        ++fields_;
        return;
      }
      if (keep) type = ValueType::kKeep;
    }
    const char16_t* const start = text_;
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    // Only typed text can hold bytes that are not UTF-8; the engine's texts are well formed.
    const bool checked = source == quenlor::TextSource::kTyped;
    while (p != end) {
      const auto lead = static_cast<unsigned char>(*p);
      if (lead < 0x80) {
        *text_++ = lead;
        ++p;
        continue;
      }
      const std::size_t length =
          checked        ? quenlor::Utf8SequenceLength({p, static_cast<std::size_t>(end - p)})
          : lead >= 0xF0 ? 4
          : lead >= 0xE0 ? 3
                         : 2;
      if (length == 0) {
        *text_++ = u'\uFFFD';
        ++p;
        continue;
      }
      const char32_t code_point = quenlor::Utf8CodePoint({p, length}, length);
      if (code_point < 0x10000) {
        *text_++ = static_cast<char16_t>(code_point);
      } else {
        // Beyond the Basic Multilingual Plane: a surrogate pair.
        *text_++ = static_cast<char16_t>(0xD800 + ((code_point - 0x10000) >> 10));
        *text_++ = static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
      }
      p += length;
    }
    Entry(key, type, start);
  }

  void Bool(quenlor::Field field, bool value) {
    Entry(static_cast<std::int32_t>(field), value ? ValueType::kTrue : ValueType::kFalse, text_);
  }

  void Null(quenlor::Field field) {
    Entry(static_cast<std::int32_t>(field), ValueType::kNull, text_);
  }

  void Region(quenlor::Field field, int region_code, std::uint16_t place) {
    const quenlor::RegionFacts region = quenlor::ChinaRegionFacts(place);
    const char16_t* const start = text_;
    *text_++ = static_cast<char16_t>(region.status);
    *text_++ = static_cast<char16_t>(region.from);
    *text_++ = static_cast<char16_t>(region.until);
    const auto code = [&](int value) {
      for (int unit = 100000; unit > 0; unit /= 10) {
        *text_++ = static_cast<char16_t>(u'0' + value / unit % 10);
      }
    };
    code(region_code);
    for (const std::int32_t successor : region.successors) code(successor);
    Entry(static_cast<std::int32_t>(field), ValueType::kRegion, start);
  }

  void Faults(quenlor::Field field, std::span<const quenlor::Fault> faults) {
    const char16_t* const start = text_;
    for (const quenlor::Fault& fault : faults) {
      *text_++ = static_cast<char16_t>(fault.code);
      *text_++ = fault.from;
      *text_++ = fault.to;
      *text_++ = static_cast<unsigned char>(fault.expected);
    }
    Entry(static_cast<std::int32_t>(field), ValueType::kFaults, start);
  }

  // Whether `key` goes onto the tape: bit i of `left_out` set leaves out key i.
  void LeaveOut(std::uint32_t left_out) { left_out_ = left_out; }
  bool Wanted(std::int32_t key) const {
    return (left_out_ >> static_cast<unsigned>(key) & 1U) == 0;
  }
  bool Wanted(quenlor::Field field) const { return Wanted(static_cast<std::int32_t>(field)); }

 private:
  // The field's four integers: its key, its type, and where its value starts and ends in the
  // text area.
  void Entry(std::int32_t key, ValueType type, const char16_t* start) {
    *tape_++ = key;
    *tape_++ = static_cast<std::int32_t>(type);
    *tape_++ = static_cast<std::int32_t>(start - text_base_);
    *tape_++ = static_cast<std::int32_t>(text_ - text_base_);
    ++fields_;
  }

  Areas& areas_;
  const char16_t* text_base_ = nullptr;
  char16_t* text_ = nullptr;
  std::int32_t* count_ = nullptr;
  std::int32_t* tape_ = nullptr;
  std::int32_t fields_ = 0;
  std::uint32_t left_out_ = 0;
};

// Hands on to a TapeWriter only the fields it wants.
class WantedFields {
 public:
  explicit WantedFields(TapeWriter& tape) : tape_(tape) {}

  void Text(quenlor::Field field, std::string_view utf8, quenlor::TextSource source) {
    if (tape_.Wanted(field)) tape_.Text(field, utf8, source);
  }
  void Bool(quenlor::Field field, bool value) {
    if (tape_.Wanted(field)) tape_.Bool(field, value);
  }
  void Null(quenlor::Field field) {
    if (tape_.Wanted(field)) tape_.Null(field);
  }
  void Region(quenlor::Field field, int region_code, std::uint16_t place) {
    if (tape_.Wanted(field)) tape_.Region(field, region_code, place);
  }
  void Faults(quenlor::Field field, std::span<const quenlor::Fault> faults) {
    if (tape_.Wanted(field)) tape_.Faults(field, faults);
  }

  TapeWriter& tape() { return tape_; }

 private:
  TapeWriter& tape_;
};

// The room WriteVerdict needs for `text`, which is well-formed UTF-8 (TextEncoder wrote it), in
// any language. A number's verdict needs kMaxNumberVerdictSize; any other text's echoes it, where
// a control character (one byte, or two for C1) becomes U+FFFD, three bytes, and every other
// character stays as it is. Counted only for long texts, so that a text of hundreds of megabytes
// does not ask for three times its size.
std::size_t VerdictRoom(std::string_view text) {
  constexpr std::size_t kCounted = 1 << 16;
  if (text.size() < kCounted) return quenlor::MaxVerdictSize(text.size());
  if (quenlor::KindForLength(quenlor::CodePage950Length(text))) {
    return quenlor::kMaxNumberVerdictSize;
  }
  std::size_t room = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) room += 2;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      room += 1;
    }
  }
  return room + quenlor::kMaxUnsupportedFixedSize + quenlor::kMaxNumberVerdictSize;
}

// How the texts of a call are judged and worded.
struct Settings {
  Judging judging;
  Language language;
  bool compact;
};

// What is judged of `text`: the text itself or, with compacting, its compact form in the areas.
std::string_view Judged(std::string_view text, const Settings& settings) {
  if (!settings.compact || text.size() > quenlor::kLongestCompacted) return text;
  char* const compacted = areas().compacted;
  return {compacted,
          static_cast<std::size_t>(quenlor::WriteCompactNumber(text, compacted) - compacted)};
}

// One text onto the tape. A function of its own, called for each text, so that the browser's
// engine finds it hot and compiles it with its optimising tier early: a loop inside one long call
// would run in the baseline tier until the next call.
[[gnu::noinline]] void CheckOne(std::string_view text, const Settings& settings,
                                std::uint32_t left_out) {
  Areas& a = areas();
  const std::string_view number = Judged(text, settings);
  const bool worded = (left_out >> static_cast<unsigned>(quenlor::Field::kVerdict) & 1U) == 0;
  quenlor::Judgement judgement;
  std::string_view verdict;
  if (worded) {
    const std::size_t room = VerdictRoom(number);
    if (a.verdict.size() < room) a.verdict.resize(room);
    const quenlor::WrittenVerdict written =
        quenlor::WriteVerdict(number, settings.judging, a.verdict.data(), settings.language);
    judgement = written.judgement;
    verdict = {a.verdict.data(), static_cast<std::size_t>(written.end - a.verdict.data())};
  } else {
    quenlor::Judge(number, settings.judging, judgement);
  }
  // The fields' texts besides the input, the number and the verdict are short words, dates and
  // numbers, a birthplace and its region of at most a unit a byte of their names, and the faults
  // four units each.
  const auto wanted_size = [&](std::int32_t key, std::size_t size) {
    return (left_out >> static_cast<unsigned>(key) & 1U) != 0 ? 0 : size;
  };
  TapeWriter tape(a, wanted_size(static_cast<std::int32_t>(quenlor::Field::kInput), text.size()) +
                         (settings.compact ? wanted_size(kNumberKey, number.size()) : 0) +
                         verdict.size() + 256 + quenlor::kMaxRegionNameSize);
  tape.LeaveOut(left_out);
  // The compacted number comes after the input, as in the command line's JSON lines; VisitFields
  // is given the number, and its input field is the text as given.
  struct Fields : WantedFields {
    using WantedFields::WantedFields;
    void Text(quenlor::Field field, std::string_view utf8, quenlor::TextSource source) {
      if (field == quenlor::Field::kInput) {
        WantedFields::Text(field, input, source);
        if (compact && tape().Wanted(kNumberKey)) {
          tape().Text(kNumberKey, utf8, quenlor::TextSource::kTyped);
        }
        return;
      }
      WantedFields::Text(field, utf8, source);
    }
    std::string_view input;
    bool compact = false;
  } fields(tape);
  fields.input = text;
  fields.compact = settings.compact;
  quenlor::VisitFields(number, verdict, judgement, settings.language, fields);
}

// Whether one text is valid; a function of its own for the same reason as CheckOne.
[[gnu::noinline]] bool ValidOne(std::string_view text, const Settings& settings) {
  quenlor::Judgement judgement;
  quenlor::Judge(Judged(text, settings), settings.judging, judgement);
  return judgement.valid;
}

// Calls `judge` with each of the `count` texts of the input area's first `size` bytes, whose
// lengths in bytes are in the lengths area, and its position.
template <typename Judge>
void ForEachText(std::uint32_t count, std::uint32_t size, Judge judge) {
  Areas& a = areas();
  const std::string_view input(a.input.data(), std::min<std::size_t>(size, a.input.size()));
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < std::min<std::size_t>(count, a.lengths.size()); ++i) {
    const std::string_view rest = input.substr(std::min(at, input.size()));
    const std::size_t bytes = std::min<std::size_t>(a.lengths[i], rest.size());
    judge(rest.substr(0, bytes), i);
    at += bytes;
  }
}

Judging JudgingOf(std::int32_t today, std::int32_t current) {
  return {quenlor::TodayOf(today), current ? quenlor::Rules::kCurrent : quenlor::Rules::kClassic};
}

// `language` numbers the languages of quenlor::kLanguages, as quenlor_list(2) names them.
Settings SettingsOf(std::int32_t today, std::int32_t current, std::int32_t language,
                    std::int32_t compact) {
  const std::size_t index = static_cast<std::size_t>(language) < quenlor::kLanguages.size()
                                ? static_cast<std::size_t>(language)
                                : 0;
  return {JudgingOf(today, current), quenlor::kLanguages[index], compact != 0};
}

}  // namespace

extern "C" {

// Room for `size` bytes of input; where JavaScript writes the texts. The area only grows, so
// that JavaScript may keep its address until it asks for more room.
char* quenlor_input(std::uint32_t size) {
  std::vector<char>& input = areas().input;
  if (input.size() < size) input.resize(size);
  return input.data();
}

// Room for `count` lengths; where JavaScript writes each text's length in bytes.
// Only grows, as the input area does.
std::uint32_t* quenlor_lengths(std::uint32_t count) {
  std::vector<std::uint32_t>& lengths = areas().lengths;
  if (lengths.size() < count) lengths.resize(count);
  return lengths.data();
}

// Checks the `count` texts of the input area's first `size` bytes against the day `today`
// (yyyymmdd) by the classic rules (`current` 0) or today's (1), each compacted first if `compact`
// is 1, with verdicts in the language numbered `language` (quenlor_list(2)), and writes their
// results to the tape and the text area, without the keys whose bits `left_out` sets (bit i for
// key i). Returns the tape's size.
std::uint32_t quenlor_check(std::uint32_t count, std::uint32_t size, std::int32_t today,
                            std::int32_t current, std::uint32_t left_out, std::int32_t language,
                            std::int32_t compact) {
  Areas& a = areas();
  a.tape.clear();
  a.text.clear();
  const Settings settings = SettingsOf(today, current, language, compact);
  ForEachText(count, size,
              [&](std::string_view text, std::uint32_t) { CheckOne(text, settings, left_out); });
  a.written = {a.tape.data(), a.text.data(), static_cast<std::uint32_t>(a.text.size())};
  return static_cast<std::uint32_t>(a.tape.size());
}

// Where the last quenlor_check left its tape and its text, and the text's size in code units:
// read by JavaScript after each call, so that one call into the module tells it all three.
const Written* quenlor_written() {
  return &areas().written;
}

// Whether the one text in the input area's first `size` bytes is valid.
std::int32_t quenlor_valid_one(std::uint32_t size, std::int32_t today, std::int32_t current,
                               std::int32_t compact) {
  const std::vector<char>& input = areas().input;
  return ValidOne(std::string_view(input.data(), std::min<std::size_t>(size, input.size())),
                  SettingsOf(today, current, 0, compact))
             ? 1
             : 0;
}

// Judges the texts as quenlor_check does and writes one byte a text to the validity area: 1
// valid, 0 not. Returns where the area starts.
const std::uint8_t* quenlor_valid(std::uint32_t count, std::uint32_t size, std::int32_t today,
                                  std::int32_t current, std::int32_t compact) {
  Areas& a = areas();
  if (a.valid.size() < count) a.valid.resize(std::max<std::size_t>(count, 1));
  const Settings settings = SettingsOf(today, current, 0, compact);
  ForEachText(count, size, [&](std::string_view text, std::uint32_t i) {
    a.valid[i] = ValidOne(text, settings) ? 1 : 0;
  });
  return a.valid.data();
}

const std::int32_t* quenlor_tape() {
  return areas().tape.data();
}

const char16_t* quenlor_text() {
  return areas().text.data();
}

std::uint32_t quenlor_text_size() {
  return static_cast<std::uint32_t>(areas().text.size());
}

// The number of keys, and the name of each in UTF-16: the fields of quenlor::Field, then
// "number".
std::uint32_t quenlor_key_count() {
  return static_cast<std::uint32_t>(kKeyCount);
}

const char16_t* quenlor_key(std::uint32_t number) {
  return areas().key_names.at(number).data();
}

std::uint32_t quenlor_key_size(std::uint32_t number) {
  return static_cast<std::uint32_t>(areas().key_names.at(number).size());
}

// The length of the input area's first `size` bytes as the engine counts a number's length: in
// bytes of its code-page-950 form.
std::uint32_t quenlor_length(std::uint32_t size) {
  const std::vector<char>& input = areas().input;
  return static_cast<std::uint32_t>(quenlor::CodePage950Length(
      std::string_view(input.data(), std::min<std::size_t>(size, input.size()))));
}

// The date number (yyyymmdd) of the ISO 8601 day in the input area's first `size` bytes, as the
// command line reads --today; 0 when it is not a day of the years 1 to 9999.
std::int32_t quenlor_day(std::uint32_t size) {
  const std::vector<char>& input = areas().input;
  return quenlor::ParseIsoDate(
             std::string_view(input.data(), std::min<std::size_t>(size, input.size())))
      .value_or(0);
}

void quenlor_seed(std::uint32_t seed) {
  quenlor::SeedRandom(seed);
}

// One of the engine's lists, as words with a blank between each two, in the numbers area: 0 the
// fault codes in the order of quenlor::FaultCode, 1 the kinds that Make makes, in the order of
// the registry (the numbers quenlor_make takes), 2 the language tags in the order of
// quenlor::kLanguages, 3 the options of a make request in the order quenlor_make reads them.
// Returns the list's size in bytes.
std::uint32_t quenlor_list(std::int32_t list) {
  std::vector<char>& out = areas().numbers;
  out.clear();
  const auto add = [&](std::string_view word) {
    if (!out.empty()) out.push_back(' ');
    out.insert(out.end(), word.begin(), word.end());
  };
  if (list == 0) {
    for (int code = 0; code < static_cast<int>(quenlor::kFaultCodeCount); ++code) {
      add(quenlor::FaultCodeName(static_cast<quenlor::FaultCode>(code)));
    }
  } else if (list == 1) {
    for (const quenlor::KindInfo& kind : quenlor::Kinds()) {
      if (kind.makes) add(kind.name);
    }
  } else if (list == 2) {
    for (const Language language : quenlor::kLanguages) add(quenlor::LanguageTag(language));
  } else if (list == 3) {
    for (const quenlor::MakeOption option : kRequestOptions) add(quenlor::MakeOptionName(option));
  }
  return static_cast<std::uint32_t>(out.size());
}

// Makes `count` numbers of the kind numbered `kind` (quenlor_list(1)) as if on the day `today`
// by the classic rules (`current` 0) or today's (1), one after the other from the random source,
// as the request in the input area's first `size` bytes asks, and writes them to the numbers
// area, each followed by "\n". The request is the value of each option of quenlor_list(3), in
// that order, each followed by "\n", an empty value for an option not given.
// Returns the area's size; or, when no number can be made so, minus the size of the refusal
// written there instead: the option at fault, as quenlor::MakeOptionName names it, then what is
// wrong.
std::int32_t quenlor_make(std::int32_t kind, std::uint32_t count, std::int32_t today,
                          std::int32_t current, std::uint32_t size) {
  Areas& a = areas();
  std::vector<char>& out = a.numbers;
  out.clear();
  const auto refuse = [&](const quenlor::MakeRefusal& refusal, std::string_view value) {
    const std::string_view option = quenlor::MakeOptionName(refusal.option);
    out.insert(out.end(), option.begin(), option.end());
    if (!value.empty()) {
      out.insert(out.end(), {' ', '"'});
      const std::size_t start = out.size();
      out.resize(start + quenlor::MaxEchoSize(value.size()));
      char* const end = quenlor::WriteEcho(value, out.data() + start);
      out.resize(static_cast<std::size_t>(end - out.data()));
      out.push_back('"');
    }
    out.insert(out.end(), {':', ' '});
    out.insert(out.end(), refusal.message.begin(), refusal.message.end());
    return -static_cast<std::int32_t>(out.size());
  };
  const quenlor::KindInfo* info = nullptr;
  std::int32_t index = 0;
  for (const quenlor::KindInfo& entry : quenlor::Kinds()) {
    if (entry.makes && index++ == kind) info = &entry;
  }
  if (info == nullptr) return refuse({quenlor::MakeOption::kKind, "no such kind"}, {});
  const Judging judging = JudgingOf(today, current);
  quenlor::MakeRequest request;
  std::string_view values(a.input.data(), std::min<std::size_t>(size, a.input.size()));
  for (const quenlor::MakeOption option : kRequestOptions) {
    const std::size_t end = std::min(values.find('\n'), values.size());
    const std::string_view value = values.substr(0, end);
    values.remove_prefix(std::min(end + 1, values.size()));
    if (value.empty()) continue;
    if (const std::optional<quenlor::MakeRefusal> refusal =
            quenlor::SetMakeOption(request, option, value)) {
      return refuse(*refusal, value);
    }
  }
  if (const std::optional<quenlor::MakeRefusal> refusal =
          quenlor::CheckMake(info->kind, judging, request)) {
    return refuse(*refusal, {});
  }
  out.reserve(static_cast<std::size_t>(count) * (quenlor::kLongestNumber + 1));
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string number = quenlor::MakeNumber(info->kind, judging, request);
    out.insert(out.end(), number.begin(), number.end());
    out.push_back('\n');
  }
  return static_cast<std::int32_t>(out.size());
}

const char* quenlor_numbers() {
  return areas().numbers.data();
}

}  // extern "C"
