// The engine's entry points for JavaScript, compiled to WebAssembly.
//
// JavaScript writes the texts to check into the input area, joined by one "\n" and with the
// length of each in UTF-16 code units beside them, and calls quenlor_check once for all of them.
// Each text is judged by WriteVerdict and written as the command line's JSON object by
// WriteJsonLine, so the package's fields are the command line's, whatever fields that writer
// gains. The object is then read back into a tape that JavaScript turns into plain objects
// without JSON.parse: for every result its number of fields, then four integers a field (the
// key's number, the value's type, where the value starts and ends in the UTF-16 text area).
// Keys get numbers in the order they are first met; JavaScript asks for the names of new ones.
//
// Every area belongs to this module and stays valid until the next call.
#include "engine/birth_date.h"
#include "engine/encoding.h"
#include "engine/facts.h"
#include "engine/json.h"
#include "engine/make.h"
#include "engine/random.h"
#include "engine/verdict.h"

#include <algorithm>
#include <cstdint>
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

struct Areas {
  std::vector<char> input;
  std::vector<std::uint32_t> lengths;
  std::vector<char16_t> text;
  std::vector<std::int32_t> tape;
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

// Appends the UTF-16 form of the UTF-8 `text`, which is well formed (the JSON writer writes
// nothing else).
void AppendUtf16(std::string_view text, std::vector<char16_t>& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (i + length > text.size()) break;
    char32_t code_point = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      code_point = code_point << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    if (code_point >= 0x10000) {
      code_point -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code_point >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code_point & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code_point));
    }
    i += length;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the flat JSON object of one result onto the tape.
class TapeWriter {
 public:
  TapeWriter(Areas& areas) : areas_(areas) {}

  void Write(std::string_view json) {
    const std::size_t tape_start = areas_.tape.size();
    const std::size_t text_start = areas_.text.size();
    if (!WriteFields(json)) {
      // Not the flat object the reader expects: hand the whole text to JSON.parse.
      areas_.tape.resize(tape_start);
      areas_.text.resize(text_start);
      areas_.tape.push_back(1);
      Field(kWholeObject, ValueType::kJson, json);
    }
  }

 private:
  bool WriteFields(std::string_view json) {
    std::size_t at = 0;
    const auto peek = [&] { return at < json.size() ? json[at] : '\0'; };
    if (peek() != '{') return false;
    ++at;
    const std::size_t count_at = areas_.tape.size();
    areas_.tape.push_back(0);
    std::int32_t fields = 0;
    if (peek() == '}') return at + 1 == json.size();
    while (true) {
      if (peek() != '"') return false;
      const std::size_t key_end = json.find('"', at + 1);
      if (key_end == std::string_view::npos) return false;
      const std::string_view key = json.substr(at + 1, key_end - at - 1);
      if (key.find('\\') != std::string_view::npos) return false;
      at = key_end + 1;
      if (peek() != ':') return false;
      ++at;
      const std::int32_t key_number = KeyNumber(key, fields);
      const char first = peek();
      if (first == '"') {
        if (!String(json, at, key_number)) return false;
      } else if (json.substr(at, 4) == "true") {
        Field(key_number, ValueType::kTrue, {});
        at += 4;
      } else if (json.substr(at, 5) == "false") {
        Field(key_number, ValueType::kFalse, {});
        at += 5;
      } else if (json.substr(at, 4) == "null") {
        Field(key_number, ValueType::kNull, {});
        at += 4;
      } else if (first == '-' || (first >= '0' && first <= '9')) {
        const std::size_t end = json.find_first_not_of("+-.0123456789eE", at);
        if (end == std::string_view::npos) return false;
        Field(key_number, ValueType::kNumber, json.substr(at, end - at));
        at = end;
      } else {
        return false;  // an object or an array: the whole result goes to JSON.parse
      }
      ++fields;
      if (peek() == ',') {
        ++at;
        continue;
      }
      if (peek() != '}' || at + 1 != json.size()) return false;
      areas_.tape[count_at] = fields;
      return true;
    }
  }

  // A string value starting at the quote at `at`; leaves `at` after its closing quote.
  bool String(std::string_view json, std::size_t& at, std::int32_t key_number) {
    const auto start = static_cast<std::int32_t>(areas_.text.size());
    std::size_t run = ++at;
    while (at < json.size() && json[at] != '"') {
      if (json[at] != '\\') {
        ++at;
        continue;
      }
      AppendUtf16(json.substr(run, at - run), areas_.text);
      if (at + 1 >= json.size()) return false;
      const char escape = json[at + 1];
      at += 2;
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          areas_.text.push_back(static_cast<char16_t>(escape));
          break;
        case 'b':
          areas_.text.push_back(u'\b');
          break;
        case 'f':
          areas_.text.push_back(u'\f');
          break;
        case 'n':
          areas_.text.push_back(u'\n');
          break;
        case 'r':
          areas_.text.push_back(u'\r');
          break;
        case 't':
          areas_.text.push_back(u'\t');
          break;
        case 'u': {
          if (at + 4 > json.size()) return false;
          int unit = 0;
          for (std::size_t k = 0; k < 4; ++k) {
            const int digit = HexDigit(json[at + k]);
            if (digit < 0) return false;
            unit = unit * 16 + digit;
          }
          areas_.text.push_back(static_cast<char16_t>(unit));
          at += 4;
          break;
        }
        default:
          return false;
      }
      run = at;
    }
    if (at >= json.size()) return false;
    AppendUtf16(json.substr(run, at - run), areas_.text);
    ++at;
    areas_.tape.insert(areas_.tape.end(),
                       {key_number, static_cast<std::int32_t>(ValueType::kString), start,
                        static_cast<std::int32_t>(areas_.text.size())});
    return true;
  }

  // A field whose value, if any, is the ASCII or UTF-8 text `value`.
  void Field(std::int32_t key_number, ValueType type, std::string_view value) {
    const auto start = static_cast<std::int32_t>(areas_.text.size());
    AppendUtf16(value, areas_.text);
    areas_.tape.insert(areas_.tape.end(), {key_number, static_cast<std::int32_t>(type), start,
                                           static_cast<std::int32_t>(areas_.text.size())});
  }

  // The number of `key`, given one if it is new. Results have their fields in one order, so the
  // key at the same place as last time is tried first.
  std::int32_t KeyNumber(std::string_view key, std::int32_t place) {
    std::vector<std::string>& keys = areas_.keys;
    std::vector<std::int32_t>& last = areas_.last_keys;
    if (place < static_cast<std::int32_t>(last.size()) &&
        keys[static_cast<std::size_t>(last[place])] == key) {
      return last[place];
    }
    auto found = std::find(keys.begin(), keys.end(), key);
    if (found == keys.end()) {
      keys.emplace_back(key);
      std::u16string name;
      for (const char c : key) name += static_cast<char16_t>(static_cast<unsigned char>(c));
      areas_.key_names.push_back(std::move(name));
      found = keys.end() - 1;
    }
    const auto number = static_cast<std::int32_t>(found - keys.begin());
    if (place >= static_cast<std::int32_t>(last.size())) last.resize(place + 1);
    last[place] = number;
    return number;
  }

  Areas& areas_;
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
// (yyyymmdd) and writes their results to the tape and the text area. Returns the tape's size.
// With `ascii` set every text is ASCII, so that its length in bytes is its length in units.
std::uint32_t quenlor_check(std::uint32_t count, std::uint32_t size, std::int32_t today,
                            std::int32_t ascii) {
  Areas& a = areas();
  a.tape.clear();
  a.text.clear();
  const std::string_view input(a.input.data(), std::min<std::size_t>(size, a.input.size()));
  const Judging judging{TodayFromDateNumber(today)};
  TapeWriter tape(a);
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < count && i < a.lengths.size(); ++i) {
    const std::string_view rest = input.substr(std::min(at, input.size()));
    const std::size_t bytes = ascii ? std::min<std::size_t>(a.lengths[i], rest.size())
                                    : Utf8SizeOfUnits(rest, a.lengths[i]);
    const std::string_view text = rest.substr(0, bytes);
    at += bytes + 1;  // and the "\n" between two texts
    a.verdict.resize(std::max(a.verdict.size(), quenlor::MaxVerdictSize(text.size())));
    a.json.resize(std::max(a.json.size(), quenlor::MaxJsonLineSize(text.size())));
    const quenlor::WrittenVerdict written = quenlor::WriteVerdict(text, judging, a.verdict.data());
    const std::string_view verdict(a.verdict.data(),
                                   static_cast<std::size_t>(written.end - a.verdict.data()));
    const char* end = quenlor::WriteJsonLine(text, verdict, written.facts, a.json.data());
    std::string_view json(a.json.data(), static_cast<std::size_t>(end - a.json.data()));
    while (!json.empty() && json.back() == '\n') json.remove_suffix(1);
    tape.Write(json);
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
