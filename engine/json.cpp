#include "engine/json.h"

#include "engine/number_text.h"
#include "engine/utf8.h"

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

// ,"name":"text"
char* PutField(char* out, std::string_view name, std::string_view text) {
  out = Put(Put(Put(out, ",\""), name), "\":\"");
  return Put(WriteJsonText(text, out), '"');
}

}  // namespace

char* WriteJsonText(std::string_view text, char* out) {
  const char* in = text.data();
  const char* const end = in + text.size();
  while (in != end) {
    const auto byte = static_cast<unsigned char>(*in);
    if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
      *out++ = *in++;
      continue;
    }
    if (byte >= 0x80) {
      const std::size_t length = Utf8SequenceLength({in, static_cast<std::size_t>(end - in)});
      if (length == 0) {
        // JSON text cannot hold a byte that is not UTF-8.
        out = Put(out, "\xEF\xBF\xBD");
        ++in;
      } else {
        out = Put(out, {in, length});
        in += length;
      }
      continue;
    }
    ++in;
    switch (byte) {
      case '"':
        out = Put(out, "\\\"");
        break;
      case '\\':
        out = Put(out, "\\\\");
        break;
      case '\n':
        out = Put(out, "\\n");
        break;
      case '\r':
        out = Put(out, "\\r");
        break;
      case '\t':
        out = Put(out, "\\t");
        break;
      default:
        out = Put(out, "\\u00");
        out = Put(out, kHexDigits[byte >> 4]);
        out = Put(out, kHexDigits[byte & 0xF]);
    }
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
  out = PutField(out, "verdict", verdict);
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
