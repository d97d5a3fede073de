// The engine's entry points for JavaScript, compiled to WebAssembly.
//
// JavaScript writes the texts to check into the input area, joined by one "\n" and with the
// length of each in UTF-16 code units beside them, and calls quenlor_check once for all of them.
// Each text is judged by WriteVerdict, and its fields are those of the command line's JSON object,
// visited in the same order by VisitFields, so the package has whatever fields that list gains.
// They are written to a tape that JavaScript turns into plain objects: for every result its
// number of fields, then four integers a field (the key's number, the value's type, where the
// value starts and ends in the UTF-16 text area). The key numbers are those of quenlor::Field;
// JavaScript asks for their names once.
//
// Every area belongs to this module and stays valid until the next call.
#include "engine/birth_date.h"
#include "engine/encoding.h"
#include "engine/facts.h"
#include "engine/json.h"
#include "engine/make.h"
#include "engine/random.h"
#include "engine/utf8.h"
#include "engine/verdict.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quenlor::Judging;
using quenlor::Today;

// The types of a field's value on the tape.
enum class ValueType : std::int32_t {
  kNull = 0,
  kFalse = 1,
  kTrue = 2,
  kString = 3,  // the text between start and end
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

struct Areas {
  std::vector<char> input;
  std::vector<std::uint32_t> lengths;
  Area<char16_t> text;
  Area<std::int32_t> tape;
  std::vector<char> numbers;
  std::vector<char> verdict;
  std::vector<std::u16string> key_names = KeyNames();

  static std::vector<std::u16string> KeyNames() {
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < quenlor::kFieldCount; ++i) {
      const std::string_view name = quenlor::FieldName(static_cast<quenlor::Field>(i));
      names.emplace_back(name.begin(), name.end());
    }
    return names;
  }
};

Areas& areas() {
  static Areas instance;
  return instance;
}

Today TodayFromDateNumber(std::int32_t date_number) {
  const int year = date_number / 10000;
  return {date_number, year, year % 100};
}

// Writes the fields of one result onto the tape, their texts in UTF-16. Room is reserved once
// for a result: each byte of UTF-8 is at most one code unit (a byte that is not UTF-8 is one
// U+FFFD), and a result has at most kFieldCount fields.
class TapeWriter {
 public:
  TapeWriter(Areas& areas, std::size_t text_size) : areas_(areas) {
    text_ = areas_.text.Reserve(text_size);
    text_base_ = areas_.text.data();
    count_ = areas_.tape.Reserve(1 + 4 * quenlor::kFieldCount);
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
      const auto byte = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(p[i]) & 0x3F);
      };
      if (length == 3) {
        *text_++ = static_cast<char16_t>((lead & 0x0F) << 12 | byte(1) << 6 | byte(2));
      } else if (length == 2) {
        *text_++ = static_cast<char16_t>((lead & 0x1F) << 6 | byte(1));
      } else {
        // Beyond the Basic Multilingual Plane: a surrogate pair.
        const char32_t code_point =
            ((lead & 0x07) << 18 | byte(1) << 12 | byte(2) << 6 | byte(3)) - 0x10000;
        *text_++ = static_cast<char16_t>(0xD800 + (code_point >> 10));
        *text_++ = static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
      }
      p += length;
    }
    Entry(field, ValueType::kString, start);
  }

  void Bool(quenlor::Field field, bool value) {
    Entry(field, value ? ValueType::kTrue : ValueType::kFalse, text_);
  }

  void Null(quenlor::Field field) { Entry(field, ValueType::kNull, text_); }

 private:
  // The field's four integers: its key, its type, and where its value starts and ends in the
  // text area.
  void Entry(quenlor::Field field, ValueType type, const char16_t* start) {
    *tape_++ = static_cast<std::int32_t>(field);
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
};

// The UTF-8 size of the first `units` UTF-16 code units of `text`, as TextEncoder wrote them: a
// four-byte sequence holds two units, any other one.
std::size_t Utf8SizeOfUnits(std::string_view text, std::uint32_t units) {
  std::size_t at = 0;
  while (units > 0 && at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    units -= std::min<std::uint32_t>(units, length == 4 ? 2 : 1);
    at += length;
  }
  return std::min(at, text.size());
}

// One text onto the tape. A function of its own, called for each text, so that the browser's
// engine finds it hot and compiles it with its optimising tier early: a loop inside one long call
// would run in the baseline tier until the next call.
[[gnu::noinline]] void CheckOne(std::string_view text, const Judging& judging) {
  Areas& a = areas();
  a.verdict.resize(std::max(a.verdict.size(), quenlor::MaxVerdictSize(text.size())));
  const quenlor::WrittenVerdict written = quenlor::WriteVerdict(text, judging, a.verdict.data());
  const std::string_view verdict(a.verdict.data(),
                                 static_cast<std::size_t>(written.end - a.verdict.data()));
  // The fields' texts besides the input and the verdict are short words, dates and numbers.
  TapeWriter tape(a, text.size() + verdict.size() + 256);
  if (text.empty()) {
    // No number, neither valid nor invalid: its validity is null, as in the command line's JSON.
    tape.Text(quenlor::Field::kInput, text, quenlor::TextSource::kTyped);
    tape.Null(quenlor::Field::kKind);
    tape.Null(quenlor::Field::kValid);
    tape.Text(quenlor::Field::kRules, quenlor::RulesName(judging.rules), quenlor::TextSource::kOwn);
    tape.Text(quenlor::Field::kVerdict, verdict, quenlor::TextSource::kOwn);
    return;
  }
  quenlor::VisitFields(text, verdict, written.facts, tape);
}

}  // namespace

extern "C" {

// Room for `size` bytes of input; where JavaScript writes the joined texts.
char* quenlor_input(std::uint32_t size) {
  areas().input.resize(size);
  return areas().input.data();
}

// Room for `count` lengths; where JavaScript writes each text's length in UTF-16 code units.
std::uint32_t* quenlor_lengths(std::uint32_t count) {
  areas().lengths.resize(count);
  return areas().lengths.data();
}

// Checks the `count` texts of the input area's first `size` bytes against the day `today`
// (yyyymmdd) by the classic rules (`current` 0) or today's (1), and writes their results to the
// tape and the text area. Returns the tape's size. With `ascii` set every text is ASCII, so that
// its length in bytes is its length in units.
std::uint32_t quenlor_check(std::uint32_t count, std::uint32_t size, std::int32_t today,
                            std::int32_t ascii, std::int32_t current) {
  Areas& a = areas();
  a.tape.clear();
  a.text.clear();
  const std::string_view input(a.input.data(), std::min<std::size_t>(size, a.input.size()));
  const Judging judging{TodayFromDateNumber(today),
                        current ? quenlor::Rules::kCurrent : quenlor::Rules::kClassic};
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < count && i < a.lengths.size(); ++i) {
    const std::string_view rest = input.substr(std::min(at, input.size()));
    const std::size_t bytes = ascii ? std::min<std::size_t>(a.lengths[i], rest.size())
                                    : Utf8SizeOfUnits(rest, a.lengths[i]);
    CheckOne(rest.substr(0, bytes), judging);
    at += bytes + 1;  // and the "\n" between two texts
  }
  return static_cast<std::uint32_t>(a.tape.size());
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

// The number of keys, and the name of each in UTF-16: the fields of quenlor::Field.
std::uint32_t quenlor_key_count() {
  return static_cast<std::uint32_t>(quenlor::kFieldCount);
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

void quenlor_seed(std::uint32_t seed) {
  quenlor::SeedRandom(seed);
}

// Makes `count` numbers of `kind` as if on the day `today`, one after the other from the random
// source, and writes them to the numbers area, each followed by "\n". Returns the area's size.
// The kinds: 0 Taiwan, 1 Hong Kong, 2 mainland, 3 Korea (as the window's type list orders them),
// then by today's rules 4 Taiwan resident certificates of the 2021 form, 5 of the older form and
// 6 Korea.
std::uint32_t quenlor_make(std::int32_t kind, std::uint32_t count, std::int32_t today) {
  using Generator = std::string (*)();
  constexpr Generator kGenerators[] = {
      quenlor::MakeTaiwan,
      quenlor::MakeHongKong,
      quenlor::MakeChina,
      quenlor::MakeKorea,
      [] { return quenlor::MakeTaiwanResident(quenlor::ResidentForm::k2021); },
      [] { return quenlor::MakeTaiwanResident(quenlor::ResidentForm::kLegacy); },
      quenlor::MakeKoreaByCurrentRules,
  };
  std::vector<char>& out = areas().numbers;
  out.clear();
  if (kind < 0 || kind >= static_cast<std::int32_t>(std::size(kGenerators))) return 0;
  quenlor::FixTodayDate(today);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string number = kGenerators[kind]();
    out.insert(out.end(), number.begin(), number.end());
    out.push_back('\n');
  }
  quenlor::FixTodayDate(0);
  return static_cast<std::uint32_t>(out.size());
}

const char* quenlor_numbers() {
  return areas().numbers.data();
}

}  // extern "C"
