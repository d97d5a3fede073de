// The engine's entry points for JavaScript, compiled to WebAssembly.
//
// JavaScript writes the texts to check into the input area, joined by one "\n" and with the
// length of each in UTF-16 code units beside them, and calls quenlor_check once for all of them.
// Each text is judged by WriteVerdict and written as the command line's JSON object by
// WriteJsonLine, so the package's fields are the command line's, whatever fields that writer
// gains; only the input and the verdict, the two long texts, are put in their places directly
// rather than escaped into JSON and read back. The object is read into a tape that JavaScript
// turns into plain objects without JSON.parse: for every result its number of fields, then four
// integers a field (the key's number, the value's type, where the value starts and ends in the
// UTF-16 text area). Keys get numbers in the order they are first met; JavaScript asks for the
// names of new ones.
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
  kNumber = 4,  // a JSON number, its text between start and end
  kJson = 5,    // any other JSON value (an object, an array), its text between start and end
};

// A result that the tape cannot hold field by field: its whole JSON text, as one field of this
// key number, for JSON.parse.
constexpr std::int32_t kWholeObject = -1;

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
  std::vector<char> json;
  std::vector<std::string> keys;
  std::vector<std::u16string> key_names;
  std::vector<std::int32_t> last_keys;  // the key numbers of the last result, field by field
};

Areas& areas() {
  static Areas instance;
  return instance;
}

Today TodayFromDateNumber(std::int32_t date_number) {
  const int year = date_number / 10000;
  return {date_number, year, year % 100};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the flat JSON object of one result onto the tape. The JSON writer writes well-formed
// UTF-8 only, so strings are turned into UTF-16 as they are read, without checks of their own.
// A JSON text of n bytes has at most n code units in its strings and at most n / 4 fields (the
// shortest, "":0 and a comma, takes five bytes), so room is reserved once for a result.
class TapeWriter {
 public:
  explicit TapeWriter(Areas& areas) : areas_(areas) { NoteLongKeys(); }

  // `json` as WriteJsonLine wrote it with the input and the verdict left empty; `input` and
  // `verdict` are put in their places.
  void Write(std::string_view json, std::string_view input, std::string_view verdict) {
    input_ = input;
    verdict_ = verdict;
    // Each byte of UTF-8 is at most one code unit; an input byte that is not UTF-8 is one U+FFFD.
    text_start_ = areas_.text.Reserve(json.size() + input.size() + verdict.size() + 1);
    text_base_ = areas_.text.data();
    tape_start_ = areas_.tape.Reserve(json.size() + 8);
    text_ = text_start_;
    tape_ = tape_start_;
    if (!WriteFields(json)) {
      // Not the flat object the reader expects: hand the whole text to JSON.parse.
      text_ = text_start_;
      tape_ = tape_start_;
      *tape_++ = 1;
      Field(kWholeObject, ValueType::kJson, json);
    }
    areas_.text.EndAt(text_);
    areas_.tape.EndAt(tape_);
  }

 private:
  bool WriteFields(std::string_view json) {
    const char* p = json.data();
    const char* const end = p + json.size();
    if (p == end || *p++ != '{') return false;
    std::int32_t* const count = tape_++;
    std::int32_t fields = 0;
    if (p != end && *p == '}') {
      *count = 0;
      return p + 1 == end;
    }
    while (true) {
      if (p == end || *p != '"') return false;
      const char* const key_end = static_cast<const char*>(std::memchr(p + 1, '"', end - p - 1));
      if (key_end == nullptr) return false;
      const std::string_view key(p + 1, static_cast<std::size_t>(key_end - p - 1));
      if (key.find('\\') != std::string_view::npos) return false;
      p = key_end + 1;
      if (p == end || *p++ != ':') return false;
      const std::int32_t key_number = KeyNumber(key, fields);
      const std::string_view rest(p, static_cast<std::size_t>(end - p));
      if (p == end) return false;
      if (*p == '"') {
        if (p + 1 != end && p[1] == '"' &&
            (key_number == input_key_ || key_number == verdict_key_)) {
          if (key_number == input_key_) {
            Long(key_number, input_, Checked::kYes);
          } else {
            Long(key_number, verdict_, Checked::kNo);
          }
          p += 2;
        } else {
          p = String(key_number, p + 1, end);
          if (p == nullptr) return false;
        }
      } else if (rest.starts_with("true")) {
        Field(key_number, ValueType::kTrue, {});
        p += 4;
      } else if (rest.starts_with("false")) {
        Field(key_number, ValueType::kFalse, {});
        p += 5;
      } else if (rest.starts_with("null")) {
        Field(key_number, ValueType::kNull, {});
        p += 4;
      } else if (*p == '-' || (*p >= '0' && *p <= '9')) {
        const std::size_t length = rest.find_first_not_of("+-.0123456789eE");
        if (length == std::string_view::npos) return false;
        Field(key_number, ValueType::kNumber, rest.substr(0, length));
        p += length;
      } else {
        return false;  // an object or an array: the whole result goes to JSON.parse
      }
      ++fields;
      if (p != end && *p == ',') {
        ++p;
        continue;
      }
      if (p == end || *p != '}' || p + 1 != end) return false;
      *count = fields;
      return true;
    }
  }

  // The string value whose first character is at `p`, up to its closing quote; returns where
  // the value ends, after that quote, or nullptr when it does not end.
  const char* String(std::int32_t key_number, const char* p, const char* end) {
    const char16_t* const start = text_;
    while (p != end) {
      const auto lead = static_cast<unsigned char>(*p);
      if (lead == '"') break;
      if (lead == '\\') {
        if (!Escape(p, end)) return nullptr;
        continue;
      }
      if (lead < 0x80) {
        *text_++ = lead;
        ++p;
        continue;
      }
      const std::ptrdiff_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (end - p < length) return nullptr;
      char32_t code_point = lead & (0x7F >> length);
      for (std::ptrdiff_t k = 1; k < length; ++k) {
        code_point = code_point << 6 | (static_cast<unsigned char>(p[k]) & 0x3F);
      }
      p += length;
      Put(code_point);
    }
    if (p == end) return nullptr;
    Entry(key_number, ValueType::kString, start);
    return p + 1;
  }

  // The input or the verdict, in UTF-16, as JSON would hold it: any byte that is not part of
  // well-formed UTF-8 as U+FFFD. The verdict is always well formed and is not checked.
  enum class Checked { kNo, kYes };

  void Long(std::int32_t key_number, std::string_view utf8, Checked checked) {
    const char16_t* const start = text_;
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    while (p != end) {
      const auto lead = static_cast<unsigned char>(*p);
      if (lead < 0x80) {
        *text_++ = lead;
        ++p;
        continue;
      }
      const std::size_t length =
          checked == Checked::kNo
              ? (lead >= 0xF0   ? 4
                 : lead >= 0xE0 ? 3
                                : 2)
              : quenlor::Utf8SequenceLength({p, static_cast<std::size_t>(end - p)});
      if (length == 0) {
        *text_++ = u'\uFFFD';
        ++p;
        continue;
      }
      if (length == 3) {
        *text_++ = static_cast<char16_t>((lead & 0x0F) << 12 |
                                         (static_cast<unsigned char>(p[1]) & 0x3F) << 6 |
                                         (static_cast<unsigned char>(p[2]) & 0x3F));
      } else if (length == 2) {
        *text_++ =
            static_cast<char16_t>((lead & 0x1F) << 6 | (static_cast<unsigned char>(p[1]) & 0x3F));
      } else {
        Put((lead & 0x07) << 18 | (static_cast<unsigned char>(p[1]) & 0x3F) << 12 |
            (static_cast<unsigned char>(p[2]) & 0x3F) << 6 |
            (static_cast<unsigned char>(p[3]) & 0x3F));
      }
      p += length;
    }
    Entry(key_number, ValueType::kString, start);
  }

  // One escape at `p`, which it passes.
  bool Escape(const char*& p, const char* end) {
    if (end - p < 2) return false;
    const char escape = p[1];
    p += 2;
    switch (escape) {
      case '"':
      case '\\':
      case '/':
        *text_++ = static_cast<char16_t>(escape);
        return true;
      case 'b':
        *text_++ = u'\b';
        return true;
      case 'f':
        *text_++ = u'\f';
        return true;
      case 'n':
        *text_++ = u'\n';
        return true;
      case 'r':
        *text_++ = u'\r';
        return true;
      case 't':
        *text_++ = u'\t';
        return true;
      case 'u': {
        if (end - p < 4) return false;
        int unit = 0;
        for (int k = 0; k < 4; ++k) {
          const int digit = HexDigit(p[k]);
          if (digit < 0) return false;
          unit = unit * 16 + digit;
        }
        *text_++ = static_cast<char16_t>(unit);
        p += 4;
        return true;
      }
      default:
        return false;
    }
  }

  // A field whose value, if any, is `value`, ASCII or well-formed UTF-8 without escapes.
  void Field(std::int32_t key_number, ValueType type, std::string_view value) {
    const char16_t* const start = text_;
    for (std::size_t i = 0; i < value.size();) {
      const auto lead = static_cast<unsigned char>(value[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
      for (std::size_t k = 1; k < length && i + k < value.size(); ++k) {
        code_point = code_point << 6 | (static_cast<unsigned char>(value[i + k]) & 0x3F);
      }
      i += length;
      Put(code_point);
    }
    Entry(key_number, type, start);
  }

  // One code point in UTF-16: one code unit, or a surrogate pair beyond the BMP.
  void Put(char32_t code_point) {
    if (code_point >= 0x10000) {
      code_point -= 0x10000;
      *text_++ = static_cast<char16_t>(0xD800 + (code_point >> 10));
      *text_++ = static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
    } else {
      *text_++ = static_cast<char16_t>(code_point);
    }
  }

  // The field's four integers: its key, its type, and where its value starts and ends in the
  // text area.
  void Entry(std::int32_t key_number, ValueType type, const char16_t* start) {
    *tape_++ = key_number;
    *tape_++ = static_cast<std::int32_t>(type);
    *tape_++ = static_cast<std::int32_t>(start - text_base_);
    *tape_++ = static_cast<std::int32_t>(text_ - text_base_);
  }

  // The numbers of the keys "input" and "verdict", once they have numbers.
  void NoteLongKeys() {
    for (std::size_t i = 0; i < areas_.keys.size(); ++i) {
      if (areas_.keys[i] == "input") input_key_ = static_cast<std::int32_t>(i);
      if (areas_.keys[i] == "verdict") verdict_key_ = static_cast<std::int32_t>(i);
    }
  }

  // The number of `key`, given one if it is new. Results have their fields in one order, so the
  // key at the same place as last time is tried first.
  std::int32_t KeyNumber(std::string_view key, std::int32_t place) {
    std::vector<std::string>& keys = areas_.keys;
    std::vector<std::int32_t>& last = areas_.last_keys;
    const auto at = static_cast<std::size_t>(place);
    if (at < last.size() && keys[static_cast<std::size_t>(last[at])] == key) return last[at];
    auto found = std::find(keys.begin(), keys.end(), key);
    if (found == keys.end()) {
      keys.emplace_back(key);
      std::u16string name;
      for (const char c : key) name += static_cast<char16_t>(static_cast<unsigned char>(c));
      areas_.key_names.push_back(std::move(name));
      found = keys.end() - 1;
      NoteLongKeys();
    }
    const auto number = static_cast<std::int32_t>(found - keys.begin());
    if (at >= last.size()) last.resize(at + 1);
    last[at] = number;
    return number;
  }

  Areas& areas_;
  std::string_view input_;
  std::string_view verdict_;
  std::int32_t input_key_ = kWholeObject - 1;
  std::int32_t verdict_key_ = kWholeObject - 1;
  const char16_t* text_base_ = nullptr;
  char16_t* text_start_ = nullptr;
  char16_t* text_ = nullptr;
  std::int32_t* tape_start_ = nullptr;
  std::int32_t* tape_ = nullptr;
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
[[gnu::noinline]] void CheckOne(std::string_view text, const Judging& judging, TapeWriter& tape) {
  Areas& a = areas();
  a.verdict.resize(std::max(a.verdict.size(), quenlor::MaxVerdictSize(text.size())));
  a.json.resize(std::max(a.json.size(), quenlor::MaxJsonLineSize(0)));
  const quenlor::WrittenVerdict written = quenlor::WriteVerdict(text, judging, a.verdict.data());
  const std::string_view verdict(a.verdict.data(),
                                 static_cast<std::size_t>(written.end - a.verdict.data()));
  // The input and the verdict, the two long texts, are left out of the JSON and put in place
  // on the tape: written into JSON and read back they would cost most of the time of a number.
  const char* end = quenlor::WriteJsonLine({}, {}, written.facts, a.json.data());
  std::string_view json(a.json.data(), static_cast<std::size_t>(end - a.json.data()));
  while (!json.empty() && json.back() == '\n') json.remove_suffix(1);
  tape.Write(json, text, verdict);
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
  TapeWriter tape(a);
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < count && i < a.lengths.size(); ++i) {
    const std::string_view rest = input.substr(std::min(at, input.size()));
    const std::size_t bytes = ascii ? std::min<std::size_t>(a.lengths[i], rest.size())
                                    : Utf8SizeOfUnits(rest, a.lengths[i]);
    CheckOne(rest.substr(0, bytes), judging, tape);
    at += bytes + 1;  // and the "\n" between two texts
  }
  return static_cast<std::uint32_t>(a.tape.size());
}

// Reads the JSON object in the input area's first `size` bytes onto the tape, as quenlor_check
// reads the writer's objects: for the tests of the reader, with objects the writer does not
// write yet. Returns the tape's size.
std::uint32_t quenlor_read_json(std::uint32_t size) {
  Areas& a = areas();
  a.tape.clear();
  a.text.clear();
  TapeWriter(a).Write(std::string_view(a.input.data(), std::min<std::size_t>(size, a.input.size())),
                      {}, {});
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

std::uint32_t quenlor_key_count() {
  return static_cast<std::uint32_t>(areas().key_names.size());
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

// Makes `count` numbers of `kind` (0 Taiwan, 1 Hong Kong, 2 mainland, 3 Korea, as the window's
// type list orders them) as if on the day `today`, one after the other from the random source,
// and writes them to the numbers area, each followed by "\n". Returns the area's size.
std::uint32_t quenlor_make(std::int32_t kind, std::uint32_t count, std::int32_t today) {
  using Generator = std::string (*)();
  constexpr Generator kGenerators[] = {quenlor::MakeTaiwan, quenlor::MakeHongKong,
                                       quenlor::MakeChina, quenlor::MakeKorea};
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
