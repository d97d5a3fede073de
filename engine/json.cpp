#include "engine/json.h"

#include "engine/kinds/china15.h"
#include "engine/number_text.h"
#include "text/utf8.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace quenlor {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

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

// Nonzero when a byte of `word` lies outside "#" to "[" (0x23 to 0x5B), the digits, the capitals
// and the ASCII between and around them, none of which a JSON string escapes. Adding 0x5D sets
// the high bit of a byte from 0x23 up, adding 0x24 that of a byte above 0x5B; a byte that carries
// into the next has its own high bit set, so a carry can only add to the bytes flagged.
constexpr std::uint64_t OutsideNumberBytes(std::uint64_t word) {
  return (word | ~(word + kOnes * 0x5D) | (word + kOnes * 0x24)) & kHighBits;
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
// characters, in which only a typed quote or backslash needs an escape. Eight bytes at a time,
// each word stored as it is read unless it holds one.
char* PutEchoText(std::string_view text, char* out) {
  const char* in = text.data();
  const char* const end = in + text.size();
  const auto put_escaped = [&](char c) {
    if (c == '"' || c == '\\') *out++ = '\\';
    *out++ = c;
  };
  for (; end - in >= 8; in += 8) {
    const std::uint64_t word = LoadWord(in);
    if ((BytesEqual(word, '"') | BytesEqual(word, '\\')) == 0) {
      std::memcpy(out, in, 8);
      out += 8;
      continue;
    }
    for (std::size_t k = 0; k < 8; ++k) put_escaped(in[k]);
  }
  for (; in != end; ++in) put_escaped(*in);
  return out;
}

// True when `text` holds a quote or a backslash; eight bytes at a time, a typed number of 8 to 24
// bytes as three words that may overlap.
bool HoldsQuoteOrBackslash(std::string_view text) {
  const auto marked = [](std::uint64_t word) {
    return BytesEqual(word, '"') | BytesEqual(word, '\\');
  };
  if (text.size() >= 8 && text.size() <= 24) {
    const std::size_t middle = (text.size() - 8) / 2;
    return (marked(LoadWord(text.data())) | marked(LoadWord(text.data() + middle)) |
            marked(LoadWord(text.data() + text.size() - 8))) != 0;
  }
  const char* in = text.data();
  const char* const end = in + text.size();
  std::uint64_t found = 0;
  for (; end - in >= 8; in += 8) {
    const std::uint64_t word = LoadWord(in);
    found |= BytesEqual(word, '"') | BytesEqual(word, '\\');
  }
  for (; in != end; ++in) found |= static_cast<std::uint64_t>(*in == '"' || *in == '\\');
  return found != 0;
}

// WriteJsonText past its fast case.
[[gnu::noinline]] char* WriteJsonTextSlowly(std::string_view text, char* out) {
  // An empty view may have no data at all.
  if (text.empty()) return out;
  // Eight bytes at a time while none needs a second look, as typed numbers never do.
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    const std::uint64_t word = LoadWord(text.data() + i);
    if (NeedsSecondLook(word) != 0) break;
    std::memcpy(out, text.data() + i, 8);
    out += 8;
  }
  if (const std::size_t rest = text.size() - i; rest < 8) {
    // The last bytes, read as a word padded with blanks, which need no escape.
    char padded[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    PutShort(padded, text.data() + i, rest);
    const std::uint64_t word = LoadWord(padded);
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

}  // namespace

char* WriteJsonText(std::string_view text, char* out) {
  const std::size_t size = text.size();
  // A typed number, 8 to 24 bytes of digits, capitals and the ASCII between them, which need no
  // escape, copied as three words that may overlap.
  if (size >= 8 && size <= 24) {
    const std::size_t middle = (size - 8) / 2;
    const std::uint64_t first = LoadWord(text.data());
    const std::uint64_t second = LoadWord(text.data() + middle);
    const std::uint64_t last = LoadWord(text.data() + size - 8);
    if ((OutsideNumberBytes(first) | OutsideNumberBytes(second) | OutsideNumberBytes(last)) == 0) {
      std::memcpy(out, &first, 8);
      std::memcpy(out + middle, &second, 8);
      std::memcpy(out + size - 8, &last, 8);
      return out + size;
    }
  }
  return WriteJsonTextSlowly(text, out);
}

namespace {

// Each field's key as it opens the field in a JSON object: ,"name": (the first without the
// comma), padded for copies of fixed size.
using KeyText = PaddedText<24>;

constexpr std::array<std::string_view, kFieldCount> kFieldNames = [] {
  std::array<std::string_view, kFieldCount> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = FieldName(static_cast<Field>(i));
  return names;
}();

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

namespace {

// Writes the fields as one JSON object.
class JsonWriter {
 public:
  // `facts`, when given, is the judgement whose fields are written: a length fault of a text
  // checked as one kind says the lengths from there.
  explicit JsonWriter(char* out, const Judgement* facts = nullptr)
      : out_(Put(out, '{')), facts_of_(facts) {}

  void Text(Field field, std::string_view text, TextSource source) {
    Key(field);
    out_ = Put(out_, '"');
    if (source == TextSource::kTyped) {
      out_ = WriteJsonText(text, out_);
    } else if (source == TextSource::kEcho) {
      out_ = PutEchoText(text, out_);
    } else {
      // Names of kinds, genders and rules, dates, places and check characters.
      out_ = PutPiece(out_, text);
    }
    out_ = Put(out_, '"');
  }
  void Bool(Field field, bool value) {
    Key(field);
    out_ = value ? Put(out_, "true") : Put(out_, "false");
  }
  void Null(Field field) { out_ = Put(Key(field), "null"); }
  // {"code":"110103","status":"retired","from":1981,"until":2010,"successors":["110101"]}: the
  // years only where the record has them.
  void Region(Field field, int region_code, std::uint16_t place) {
    Key(field);
    out_ = PutRegion(out_, region_code, place);
  }
  void Faults(Field field, std::span<const Fault> faults) {
    Key(field);
    // A valid number has none.
    if (faults.empty()) {
      out_ = Put(out_, "[]");
      return;
    }
    out_ = PutFaults(out_, faults, facts_of_);
  }

  char* End() { return Put(out_, "}\n"); }
  const char* Here() const { return out_; }

 protected:
  char* Key(Field field) {
    out_ = Put(out_, kKeyTexts[static_cast<std::size_t>(field)]);
    return out_;
  }

  char* out_;

 private:
  [[gnu::noinline]] static char* PutFaults(char* out, std::span<const Fault> faults,
                                           const Judgement* facts);
  const Judgement* facts_of_;
  static char* PutRegion(char* out, int region_code, std::uint16_t place);
};

// Six digits of a region code, in quotes.
char* PutQuotedCode(char* out, int code) {
  out = PutTwoDigits(Put(out, '"'), code / 10000);
  out = PutTwoDigits(PutTwoDigits(out, code / 100 % 100), code % 100);
  return Put(out, '"');
}

char* JsonWriter::PutRegion(char* out, int region_code, std::uint16_t place) {
  return PutPiece(PutQuotedCode(Put(out, "{\"code\":"), region_code), ChinaRegionJsonTail(place));
}

// The opening of each fault's object, up to its first position: {"code":"check","from":, or
// {"code":"length" for the fault without positions. Made once, from FaultCodeName.
using FaultOpening = PaddedText<32>;

class FaultOpenings {
 public:
  FaultOpenings() {
    for (std::size_t code = 0; code < openings_.size(); ++code) {
      std::string text = "{\"code\":\"";
      text += FaultCodeName(static_cast<FaultCode>(code));
      text += '"';
      if (static_cast<FaultCode>(code) != FaultCode::kLength) text += ",\"from\":";
      if (text.size() >= sizeof(FaultOpening::bytes)) throw std::length_error("fault opening");
      openings_[code] = FaultOpening(text);
    }
  }

  const FaultOpening& Of(FaultCode code) const { return openings_[static_cast<std::size_t>(code)]; }

 private:
  std::array<FaultOpening, kFaultCodes.size()> openings_;
};

char* JsonWriter::PutFaults(char* out, std::span<const Fault> faults, const Judgement* facts) {
  static const FaultOpenings openings;
  out = Put(out, '[');
  for (std::size_t i = 0; i < faults.size(); ++i) {
    const Fault& fault = faults[i];
    if (i != 0) out = Put(out, ',');
    out = Put(out, openings.Of(fault.code));
    if (fault.code != FaultCode::kLength) {
      out = PutSmallDecimal(out, fault.from);
      out = PutSmallDecimal(Put(out, ",\"to\":"), fault.to);
    }
    if (fault.code == FaultCode::kCheck) {
      out = Put(Put(Put(out, ",\"expected\":\""), fault.expected), '"');
    }
    // A text checked as one kind: its length and the kind's,
    // {"code":"length","has":9,"needs":[10]}.
    if (fault.code == FaultCode::kLength && facts != nullptr && facts->kind) {
      const auto [end, error] = std::to_chars(Put(out, ",\"has\":"), out + 24, facts->typed_length);
      (void)error;  // ten digits hold any 32-bit length
      const std::array<std::uint8_t, 2>& lengths = KindOf(*facts->kind).lengths;
      out = PutSmallDecimal(Put(end, ",\"needs\":["), lengths[0]);
      if (lengths[1] != 0) out = PutSmallDecimal(Put(out, ','), lengths[1]);
      out = Put(out, ']');
    }
    out = Put(out, '}');
  }
  return Put(out, ']');
}

// The head fields (VisitHeadFields) as JsonWriter writes them, for every judgement that they can
// tell apart: by rules, language, kind or none, validity and whether there is a fault. Made once,
// the first time a line is written, and then copied whole into each line.
class JsonHeads {
 public:
  JsonHeads() {
    for (const Rules rules : {Rules::kClassic, Rules::kCurrent}) {
      for (const Language language : kLanguages) {
        for (std::size_t kind = 0; kind < kKindsOrNone; ++kind) {
          for (const bool valid : {false, true}) {
            for (const bool fault : {false, true}) {
              Judgement facts;
              facts.rules = rules;
              if (kind != 0) facts.kind = static_cast<NumberKind>(kind - 1);
              facts.valid = valid;
              if (fault) facts.AddFault(FaultCode::kLength, 0, 0);
              char line[MaxJsonLineSize(0)];
              JsonWriter writer(line);
              const char* const start = writer.Here();
              VisitHeadFields(facts, language, writer);
              const auto size = static_cast<std::size_t>(writer.Here() - start);
              // The room is ample for these few names; a head that outgrew it stops the program
              // at its first JSON line, in every test of one.
              Head& head = heads_[Index(facts, language)];
              if (size >= head.text.size()) throw std::length_error("JSON head");
              std::memcpy(head.text.data(), start, size);
              head.size = static_cast<std::uint8_t>(size);
            }
          }
        }
      }
    }
  }

  // Copies the head of `facts` in `language` whole, which writes past its end.
  char* Put(char* out, const Judgement& facts, Language language) const {
    const Head& head = heads_[Index(facts, language)];
    std::memcpy(out, head.text.data(), head.text.size());
    return out + head.size;
  }

 private:
  // None, or one of the registry's.
  static constexpr std::size_t kKindsOrNone = kKindRegistry.size() + 1;

  // The longest head, of a resident certificate by today's rules, is 83 bytes; the room past a
  // line's end is far larger (MaxJsonLineSize).
  struct Head {
    std::array<char, 96> text;
    std::uint8_t size = 0;
  };

  static std::size_t Index(const Judgement& facts, Language language) {
    const std::size_t kind = facts.kind ? static_cast<std::size_t>(*facts.kind) + 1 : 0;
    return (((static_cast<std::size_t>(facts.rules) * kLanguages.size() +
              static_cast<std::size_t>(language)) *
                 kKindsOrNone +
             kind) *
                2 +
            (facts.valid ? 1 : 0)) *
               2 +
           (facts.fault_count != 0 ? 1 : 0);
  }

  std::array<Head, 2 * kLanguages.size() * kKindsOrNone * 2 * 2> heads_;
};

const JsonHeads& Heads() {
  static const JsonHeads heads;
  return heads;
}

// The JSON text of the fixed pieces of each language's unsupported-number sentence, before and
// after the echo of what was typed. Made once, the first time such a line is written.
struct UnsupportedJsonPieces {
  std::string opening;
  std::string end;
};

const UnsupportedJsonPieces& UnsupportedPiecesOf(Language language) {
  static const std::array<UnsupportedJsonPieces, kLanguages.size()> pieces = [] {
    std::array<UnsupportedJsonPieces, kLanguages.size()> made;
    const auto json = [](std::string_view text) {
      std::string out(MaxJsonTextSize(text.size()), '\0');
      out.resize(static_cast<std::size_t>(WriteJsonText(text, out.data()) - out.data()));
      return out;
    };
    for (const Language language : kLanguages) {
      const UnsupportedPieces sentence = UnsupportedSentencePieces(language);
      made[static_cast<std::size_t>(language)] = {json(sentence.opening), json(sentence.end)};
    }
    return made;
  }();
  return pieces[static_cast<std::size_t>(language)];
}

// A verdict worded when its field comes, straight into the line.
struct UnwordedVerdict {
  std::string_view utf8;
  const Judgement& facts;
  Language language;
  char* scratch;
};

// JsonWriter with the head fields copied whole and the verdict worded in place.
class LineWriter : public JsonWriter {
 public:
  LineWriter(char* out, const Judgement& facts) : JsonWriter(out, &facts), facts_(facts) {}

  // The birth date written straight into the line, not into memory of its own and copied from
  // there with loads that would wait for its stores.
  void Date(Field field, const BirthDate& date) {
    Key(field);
    out_ = Put(WriteIsoDate(date.year, date.month, date.day, Put(out_, '"')), '"');
  }

  void Text(Field field, std::string_view text, TextSource source) {
    // The upgraded number, copied with the moves the judge stored it with.
    if (field == Field::kUpgraded && text.size() == 18) {
      Key(field);
      out_ = Put(PutUpgraded(Put(out_, '"'), text.data()), '"');
      return;
    }
    // A valid number as long as its code-page-950 form is that form itself, ASCII letters and
    // digits, which need no escape: copied whole from the judgement's array.
    if (field == Field::kInput && facts_.valid && text.size() == facts_.length) {
      Key(field);
      out_ = Put(out_, '"');
      std::memcpy(out_, facts_.number.data(), facts_.number.size());
      out_ = Put(out_ + facts_.length, '"');
      return;
    }
    JsonWriter::Text(field, text, source);
  }

  void HeadFields(const Judgement& facts, Language language) {
    out_ = Heads().Put(out_, facts, language);
  }

  void Text(Field field, const UnwordedVerdict& verdict, TextSource source) {
    Key(field);
    out_ = Put(out_, '"');
    if (source != TextSource::kOwn && !verdict.facts.kind) {
      // The unsupported-number sentence, as its pieces' JSON text around the echo of what was
      // typed (nothing for the empty text).
      if (verdict.facts.fault_count != 0) {
        const UnsupportedJsonPieces& pieces = UnsupportedPiecesOf(verdict.language);
        out_ = Put(out_, pieces.opening);
        out_ = PutEscapedEcho(WriteEcho(verdict.utf8, out_), verdict.scratch);
        out_ = Put(out_, pieces.end);
      }
    } else if (source == TextSource::kOwn || !HoldsQuoteOrBackslash(verdict.utf8)) {
      // The engine's own words need no escape, and an English verdict of faults can hold a quote
      // or a backslash only where it echoes what was typed (wording.h): worded into the line when
      // what was typed holds neither.
      out_ = WriteWording(verdict.utf8, verdict.facts, verdict.language, out_);
    } else {
      const char* end =
          WriteWording(verdict.utf8, verdict.facts, verdict.language, verdict.scratch);
      out_ = PutEchoText({verdict.scratch, static_cast<std::size_t>(end - verdict.scratch)}, out_);
    }
    out_ = Put(out_, '"');
  }

 private:
  // What was written from out_ to `end`, escaped in place if it holds a quote or a backslash.
  char* PutEscapedEcho(char* end, char* scratch) {
    const std::string_view written(out_, static_cast<std::size_t>(end - out_));
    if (!HoldsQuoteOrBackslash(written)) return end;
    std::memcpy(scratch, written.data(), written.size());
    return PutEchoText({scratch, written.size()}, out_);
  }

 public:
 private:
  const Judgement& facts_;
};

}  // namespace

char* WriteJsonLine(std::string_view input, std::string_view verdict, const Judgement& facts,
                    char* out, Language language) {
  JsonWriter writer(out, &facts);
  VisitFields(input, verdict, facts, language, writer);
  return writer.End();
}

// Compiled as one function, so that the end of what is written stays in a register rather than
// going through the writer's memory between one field and the next.
[[gnu::flatten]] char* WriteJsonLine(std::string_view input, const Judgement& facts,
                                     Language language, char* scratch, char* out) {
  LineWriter writer(out, facts);
  VisitFields(input, UnwordedVerdict{input, facts, language, scratch}, facts, language, writer);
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
