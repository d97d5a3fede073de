// Stand-in for the engine's verdict writer until it is on the main branch: the same declarations,
// built on VerdictForInput and DescribeNumber. Removed when the engine's own arrives.
#include "engine/encoding.h"
#include "engine/facts.h"
#include "engine/json.h"
#include "engine/verdict.h"

#include <algorithm>
#include <cstring>

namespace quenlor {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Decodes the UTF-8 sequence at `at`, which must be less than text.size(), and returns its length
// in bytes, or 0 if it is malformed or cut off by the end of the text. `cp` is set only on
// success, so the caller has to look at the length as well.
std::size_t SequenceLength(std::string_view text, std::size_t at, char32_t& cp) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t lowest = 0;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  if ((lead >> 5) == 0x6) {
    length = 2, value = lead & 0x1Fu, lowest = 0x80;
  } else if ((lead >> 4) == 0xE) {
    length = 3, value = lead & 0x0Fu, lowest = 0x800;
  } else if ((lead >> 3) == 0x1E) {
    length = 4, value = lead & 0x07u, lowest = 0x10000;
  } else {
    // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot begin a sequence.
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if ((byte >> 6) != 0x2) return 0;
    value = (value << 6) | (byte & 0x3Fu);
  }
  // Only the shortest form counts: C0 80 decodes to 0, below the 0x80 that two bytes must reach,
  // and is refused. So are surrogates and values past the end of Unicode.
  if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  cp = value;
  return length;
}

char* Put(std::string_view text, char* out) {
  return std::copy(text.begin(), text.end(), out);
}

}  // namespace

char* WriteEcho(std::string_view utf8, char* out) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t length = SequenceLength(utf8, i, cp);
    if (length == 0 || cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) {
      out = Put(kReplacement, out);
      // Malformed input is passed one byte at a time: E2 80 followed by A gives two replacements
      // and then A. A well-formed character that may not be shown gives one replacement, whatever
      // its length.
      i += length == 0 ? 1 : length;
    } else {
      out = Put(utf8.substr(i, length), out);
      i += length;
    }
  }
  return out;
}

// Gives the length of `text` without a sequence that its end cuts off. Looking back three bytes is
// enough, as an unfinished sequence of four has at most three. For A, E2, 82 the result is 1: E2
// stands two bytes from the end but announces three.
std::size_t Utf8CompletePrefix(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte >> 6) == 0x2) continue;  // continuation byte
    const std::size_t length = (byte >> 5) == 0x6    ? 2
                               : (byte >> 4) == 0xE  ? 3
                               : (byte >> 3) == 0x1E ? 4
                                                     : 1;
    return length > back ? text.size() - back : text.size();
  }
  // With no lead byte among the bytes looked at, the end is either complete or malformed, and
  // waiting for more bytes would not help.
  return text.size();
}

char* WriteJsonText(std::string_view text, char* out) {
  // Declared outside the block because `text` still views it in the loop below.
  std::string valid;
  if (!IsAscii(text)) {
    valid = ValidUtf8(text);
    text = valid;
  }
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != '"' && byte != '\\') {
      *out++ = c;
      continue;
    }
    switch (byte) {
      case '"':
        out = Put("\\\"", out);
        break;
      case '\\':
        out = Put("\\\\", out);
        break;
      case '\n':
        out = Put("\\n", out);
        break;
      case '\r':
        out = Put("\\r", out);
        break;
      case '\t':
        out = Put("\\t", out);
        break;
      default:
        out = Put("\\u00", out);
        *out++ = kHex[byte >> 4];
        *out++ = kHex[byte & 0xF];
    }
  }
  return out;
}

WrittenVerdict WriteVerdict(std::string_view utf8, const Judging& /*judging*/, char* out) {
  if (utf8.empty()) return {out, {}};
  // Longer input is not passed to DescribeNumber: it is echoed in the unsupported sentence, with
  // default facts.
  if (utf8.size() > 72) {
    out = Put(kUnsupportedOpening, out);
    out = WriteEcho(utf8, out);
    out = Put(kUnsupportedEnd, out);
    return {out, {}};
  }
  // Kept per thread, so that anything the returned facts may refer to in it outlives this call.
  // The thread's next call to get this far replaces it.
  thread_local NumberFacts facts;
  facts = DescribeNumber(utf8);
  VerdictFacts written;
  written.kind = facts.kind;
  written.valid = facts.valid;
  written.gender = facts.gender;
  written.birth_date = facts.birth_date;
  if (facts.birthplace) written.birthplace = *facts.birthplace;
  if (facts.upgraded) {
    std::array<char, 18> upgraded{};
    std::copy_n(facts.upgraded->begin(), 18, upgraded.begin());
    written.upgraded = upgraded;
  }
  written.expected_check = facts.expected_check;
  if (!facts.kind) {
    out = Put(kUnsupportedOpening, out);
    out = WriteEcho(utf8, out);
    out = Put(kUnsupportedEnd, out);
    return {out, written};
  }
  return {Put(facts.verdict, out), written};
}

// `verdict` is read after the first fields are written, so it must not lie in the part of the
// output that this line fills.
char* WriteJsonLine(std::string_view input, std::string_view verdict, const VerdictFacts& facts,
                    char* out) {
  // Names go out unescaped, so they must be plain text; values are escaped. The leading comma
  // means that a field can never come first in the object.
  const auto field = [&](std::string_view name, std::string_view value) {
    out = Put(",\"", out);
    out = Put(name, out);
    out = Put("\":\"", out);
    out = WriteJsonText(value, out);
    *out++ = '"';
  };
  out = Put("{\"input\":\"", out);
  out = WriteJsonText(input, out);
  out = Put("\",\"kind\":", out);
  if (facts.kind) {
    *out++ = '"';
    out = Put(NumberKindName(*facts.kind), out);
    *out++ = '"';
  } else {
    out = Put("null", out);
  }
  out = Put(facts.valid ? ",\"valid\":true" : ",\"valid\":false", out);
  field("verdict", verdict);
  if (facts.gender) field("gender", GenderName(*facts.gender));
  if (facts.birth_date) field("birth_date", IsoDateText(*facts.birth_date));
  if (!facts.birthplace.empty()) field("birthplace", facts.birthplace);
  if (facts.upgraded) field("upgraded", std::string_view(facts.upgraded->data(), 18));
  if (facts.expected_check) field("expected_check", std::string_view(&*facts.expected_check, 1));
  return Put("}\n", out);
}

}  // namespace quenlor
