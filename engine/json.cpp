#include "engine/json.h"

#include "engine/number_text.h"
#include "engine/utf8.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quenlor {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

std::uint64_t Load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The high bit of a byte of `word` below 0x80 is set in the result when that byte is `byte`;
// bytes above a match may be flagged as well, which only sends the word the slow way.
constexpr std::uint64_t BytesEqual(std::uint64_t word, unsigned char byte) {
  const std::uint64_t x = word ^ (kOnes * byte);
  return (x - kOnes) & ~x & kHighBits;
}

// Nonzero when a byte of `word` needs a second look: a C0 control character, DEL, the quote, the
// backslash or a byte that is not ASCII. Bytes above one that needs it may be flagged as well,
// which only sends the word the slow way. Subtracting 0x20 from each byte sets the high bit of a
// control character's byte; adding one sets DEL's, and carries nothing into the next byte while
// every byte is ASCII; what is not ASCII has its own high bit.
constexpr std::uint64_t NeedsSecondLook(std::uint64_t word) {
  const std::uint64_t quote = word ^ (kOnes * '"');
  const std::uint64_t backslash = word ^ (kOnes * '\\');
  return ((word - kOnes * 0x20) | word | (word + kOnes) | ((quote - kOnes) & ~quote) |
          ((backslash - kOnes) & ~backslash)) &
         kHighBits;
}

// \u00XX for a character below U+0100.
char* PutUnicodeEscape(char* out, unsigned char code) {
  out = Put(out, "\\u00");
  out = Put(out, kHexDigits[code >> 4]);
  return Put(out, kHexDigits[code & 0xF]);
}

// True when `in` begins with a C1 control character, U+0080 to U+009F (C2 80 to C2 9F): valid
// JSON as it stands, but a terminal that shows the line obeys it (U+009B opens a control
// sequence), so it is escaped like the C0 controls.
bool StartsWithC1Control(const char* in, const char* end) {
  return static_cast<unsigned char>(in[0]) == 0xC2 && end - in >= 2 &&
         static_cast<unsigned char>(in[1]) >= 0x80 && static_cast<unsigned char>(in[1]) <= 0x9F;
}

// The escape of one byte that cannot stand for itself in a JSON string.
char* PutEscape(char* out, unsigned char byte) {
  switch (byte) {
    case '"':
      return Put(out, "\\\"");
    case '\\':
      return Put(out, "\\\\");
    case '\n':
      return Put(out, "\\n");
    case '\r':
      return Put(out, "\\r");
    case '\t':
      return Put(out, "\\t");
    default:
      // JSON text cannot hold a byte that is not UTF-8.
      if (byte >= 0x80) return Put(out, "\xEF\xBF\xBD");
      return PutUnicodeEscape(out, byte);
  }
}

// The JSON string contents of the unsupported-number sentence: well-formed UTF-8 without control
// characters, in which only a typed quote or backslash needs an escape. Eight bytes at a time.
char* PutEchoText(std::string_view text, char* out) {
  std::size_t i = 0;
  std::size_t run = 0;  // start of the bytes not yet copied
  for (; i + 8 <= text.size(); i += 8) {
    const std::uint64_t word = Load8(text.data() + i);
    if ((BytesEqual(word, '"') | BytesEqual(word, '\\')) == 0) continue;
    for (std::size_t k = i; k < i + 8; ++k) {
      if (text[k] != '"' && text[k] != '\\') continue;
      out = PutEscape(Put(out, text.substr(run, k - run)), static_cast<unsigned char>(text[k]));
      run = k + 1;
    }
  }
  for (; i < text.size(); ++i) {
    if (text[i] != '"' && text[i] != '\\') continue;
    out = PutEscape(Put(out, text.substr(run, i - run)), static_cast<unsigned char>(text[i]));
    run = i + 1;
  }
  return Put(out, text.substr(run));
}

}  // namespace

char* WriteJsonText(std::string_view text, char* out) {
  // An empty view may have no data at all.
  if (text.empty()) return out;
  // Eight bytes at a time while none needs a second look, as typed numbers never do.
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    const std::uint64_t word = Load8(text.data() + i);
    if (NeedsSecondLook(word) != 0) break;
    std::memcpy(out, text.data() + i, 8);
    out += 8;
  }
  if (const std::size_t rest = text.size() - i; rest < 8) {
    // The last bytes, read as a word padded with blanks, which need no escape.
    char padded[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    PutShort(padded, text.data() + i, rest);
    const std::uint64_t word = Load8(padded);
    if (NeedsSecondLook(word) == 0) return PutShort(out, padded, rest);
  }
  const char* in = text.data() + i;
  const char* const end = text.data() + text.size();
  while (in != end) {
    // A run of bytes that stand for themselves, copied at once: printable ASCII other than the
    // quote and the backslash, and well-formed UTF-8 sequences other than the C1 controls.
    const char* run = in;
    while (in != end) {
      const auto byte = static_cast<unsigned char>(*in);
      if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
        ++in;
      } else if (const std::size_t length =
                     byte >= 0x80 && !StartsWithC1Control(in, end)
                         ? Utf8SequenceLength({in, static_cast<std::size_t>(end - in)})
                         : 0;
                 length != 0) {
        in += length;
      } else {
        break;
      }
    }
    out = Put(out, std::string_view(run, static_cast<std::size_t>(in - run)));
    if (in == end) break;
    if (StartsWithC1Control(in, end)) {
      out = PutUnicodeEscape(out, static_cast<unsigned char>(in[1]));
      in += 2;
      continue;
    }
    out = PutEscape(out, static_cast<unsigned char>(*in++));
  }
  return out;
}

namespace {

// Each field's key as it opens the field in a JSON object: ,"name": (the first without the
// comma), padded for copies of fixed size.
using KeyText = PaddedText<24>;

constexpr std::array<std::string_view, kFieldCount> kFieldNames = {
    "input",    "kind",           "valid",       "rules",     "lang",   "verdict",
    "gender",   "birth_date",     "birthplace",  "area",      "form",   "category",
    "upgraded", "expected_check", "check_digit", "foreigner", "permit", "faults"};

constexpr std::array<KeyText, kFieldCount> kKeyTexts = [] {
  std::array<KeyText, kFieldCount> keys{};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    char text[24] = {};
    std::size_t size = 0;
    if (i != 0) text[size++] = ',';
    text[size++] = '"';
    for (const char c : kFieldNames[i]) text[size++] = c;
    text[size++] = '"';
    text[size++] = ':';
    keys[i] = KeyText(std::string_view(text, size));
  }
  return keys;
}();

}  // namespace

std::string_view FieldName(Field field) {
  return kFieldNames[static_cast<std::size_t>(field)];
}

namespace {

// Writes the fields as one JSON object.
class JsonWriter {
 public:
  explicit JsonWriter(char* out) : out_(Put(out, '{')) {}

  void Text(Field field, std::string_view text, TextSource source) {
    Key(field);
    out_ = Put(out_, '"');
    if (source == TextSource::kTyped) {
      out_ = WriteJsonText(text, out_);
    } else if (source == TextSource::kEcho) {
      out_ = PutEchoText(text, out_);
    } else if (text.size() < 8) {
      // Names of kinds, genders and rules, check characters.
      out_ = PutShort(out_, text.data(), text.size());
    } else {
      out_ = Put(out_, text);
    }
    out_ = Put(out_, '"');
  }
  void Bool(Field field, bool value) { out_ = Put(Key(field), value ? "true" : "false"); }
  void Null(Field field) { out_ = Put(Key(field), "null"); }
  void Faults(Field field, std::span<const Fault> faults) {
    out_ = Put(Key(field), '[');
    for (std::size_t i = 0; i < faults.size(); ++i) {
      const Fault& fault = faults[i];
      out_ = Put(out_, i == 0 ? "{\"code\":\"" : ",{\"code\":\"");
      out_ = Put(out_, FaultCodeName(fault.code));
      out_ = Put(out_, '"');
      if (fault.code != FaultCode::kLength) {
        out_ = PutSmallDecimal(Put(out_, ",\"from\":"), fault.from);
        out_ = PutSmallDecimal(Put(out_, ",\"to\":"), fault.to);
      }
      if (fault.code == FaultCode::kCheck) {
        out_ = Put(Put(Put(out_, ",\"expected\":\""), fault.expected), '"');
      }
      out_ = Put(out_, '}');
    }
    out_ = Put(out_, ']');
  }

  char* End() { return Put(out_, "}\n"); }
  const char* Here() const { return out_; }

 private:
  char* Key(Field field) {
    out_ = Put(out_, kKeyTexts[static_cast<std::size_t>(field)]);
    return out_;
  }

  char* out_;
};

}  // namespace

char* WriteJsonLine(std::string_view input, std::string_view verdict, const Judgement& facts,
                    char* out, Language language) {
  JsonWriter writer(out);
  VisitFields(input, verdict, facts, language, writer);
  return writer.End();
}

JsonLineParts UnsupportedJsonLineParts(Rules rules, Language language) {
  // The line of an empty input and an empty verdict, cut where each would stand.
  Judgement judgement;
  judgement.rules = rules;
  judgement.AddFault(FaultCode::kLength, 0, 0);
  char line[MaxJsonLineSize(0)];
  struct Cutter : JsonWriter {
    using JsonWriter::JsonWriter;
    void Text(Field field, std::string_view text, TextSource source) {
      JsonWriter::Text(field, text, source);
      if (field == Field::kInput || field == Field::kVerdict) cuts.push_back(Here() - 1);
    }
    std::vector<const char*> cuts;
  } cutter(line);
  VisitFields(std::string_view(""), std::string_view(""), judgement, language, cutter);
  const char* end = cutter.End();
  return {std::string(static_cast<const char*>(line), cutter.cuts[0]),
          std::string(cutter.cuts[0], cutter.cuts[1]), std::string(cutter.cuts[1], end)};
}

}  // namespace quenlor
