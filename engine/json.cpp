#include "engine/json.h"

#include "engine/number_text.h"
#include "engine/utf8.h"

#include <cstdint>
#include <cstring>

namespace quenlor {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Writes `value` with at least `width` digits, zeros in front.
char* PutPadded(char* out, int value, int width) {
  char digits[12];
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + value % 10);
    value /= 10;
    --width;
  } while (value > 0 || width > 0);
  return Put(out,
             std::string_view(first, static_cast<std::size_t>(digits + sizeof digits - first)));
}

char* PutIsoDate(char* out, const BirthDate& date) {
  out = Put(PutPadded(out, date.year, 4), '-');
  return PutPadded(Put(PutPadded(out, date.month, 2), '-'), date.day, 2);
}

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

// Nonzero when a byte of ASCII `word` is a control character, the quote or the backslash.
constexpr std::uint64_t NeedsEscape(std::uint64_t word) {
  const std::uint64_t control = (word - kOnes * 0x20) & ~word & kHighBits;
  return control | BytesEqual(word, '"') | BytesEqual(word, '\\');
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
      out = Put(out, "\\u00");
      out = Put(out, kHexDigits[byte >> 4]);
      return Put(out, kHexDigits[byte & 0xF]);
  }
}

// ,"name":"text" for a text of the engine's own: the names of kinds, genders, forms and
// categories, table names and numbers that passed their tests, none of which holds a quote, a
// backslash or a control character.
char* PutField(char* out, std::string_view name, std::string_view text) {
  out = Put(Put(Put(out, ",\""), name), "\":\"");
  return Put(Put(out, text), '"');
}

}  // namespace

char* WriteJsonText(std::string_view text, char* out) {
  // Eight bytes at a time while none needs a second look, as typed numbers never do.
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    const std::uint64_t word = Load8(text.data() + i);
    if ((word & kHighBits) != 0 || (NeedsEscape(word) != 0)) break;
    std::memcpy(out, text.data() + i, 8);
    out += 8;
  }
  if (const std::size_t rest = text.size() - i; rest < 8) {
    // The last bytes, read as a word padded with blanks, which need no escape.
    std::uint64_t word = kOnes * ' ';
    std::memcpy(&word, text.data() + i, rest);
    if ((word & kHighBits) == 0 && NeedsEscape(word) == 0) {
      std::memcpy(out, text.data() + i, rest);
      return out + rest;
    }
  }
  const char* in = text.data() + i;
  const char* const end = text.data() + text.size();
  while (in != end) {
    // A run of bytes that stand for themselves, copied at once: printable ASCII other than the
    // quote and the backslash, and well-formed UTF-8 sequences.
    const char* run = in;
    while (in != end) {
      const auto byte = static_cast<unsigned char>(*in);
      if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
        ++in;
      } else if (const std::size_t length =
                     byte >= 0x80 ? Utf8SequenceLength({in, static_cast<std::size_t>(end - in)})
                                  : 0;
                 length != 0) {
        in += length;
      } else {
        break;
      }
    }
    out = Put(out, std::string_view(run, static_cast<std::size_t>(in - run)));
    if (in == end) break;
    out = PutEscape(out, static_cast<unsigned char>(*in++));
  }
  return out;
}

char* WriteJsonLine(std::string_view input, std::string_view verdict, const VerdictFacts& facts,
                    char* out) {
  // The fields come in a fixed order.
  out = Put(WriteJsonText(input, Put(out, "{\"input\":\"")), "\",\"kind\":");
  if (facts.kind) {
    out = Put(Put(Put(out, '"'), NumberKindName(*facts.kind)), '"');
  } else {
    out = Put(out, "null");
  }
  out = Put(out, facts.valid ? ",\"valid\":true" : ",\"valid\":false");
  out = PutField(out, "rules", RulesName(facts.rules));
  // Only the unsupported-number sentence echoes what was typed, shown fit for one line by
  // WriteEcho but with any quote or backslash still in it. Every other verdict is made of the
  // engine's own words and of the number itself once it passed its tests.
  if (facts.kind) {
    out = PutField(out, "verdict", verdict);
  } else {
    out = Put(WriteJsonText(verdict, Put(out, ",\"verdict\":\"")), '"');
  }
  if (facts.gender) out = PutField(out, "gender", GenderName(*facts.gender));
  if (facts.birth_date)
    out = Put(PutIsoDate(Put(out, ",\"birth_date\":\""), *facts.birth_date), '"');
  if (!facts.birthplace.empty()) out = PutField(out, "birthplace", facts.birthplace);
  if (!facts.area.empty()) out = PutField(out, "area", facts.area);
  if (facts.resident_form) out = PutField(out, "form", ResidentFormName(*facts.resident_form));
  if (facts.category) out = PutField(out, "category", ResidentCategoryName(*facts.category));
  if (facts.upgraded) {
    out = PutField(out, "upgraded", {facts.upgraded->data(), facts.upgraded->size()});
  }
  if (facts.expected_check) {
    out = PutField(out, "expected_check", {&*facts.expected_check, 1});
  }
  if (facts.check_digit) out = PutField(out, "check_digit", CheckDigitName(*facts.check_digit));
  if (facts.foreigner) out = Put(out, ",\"foreigner\":true");
  if (facts.permit) out = Put(out, ",\"permit\":true");
  return Put(out, "}\n");
}

}  // namespace quenlor
