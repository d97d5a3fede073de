#include "cli/lines.h"

#include "engine/encoding.h"
#include "engine/verdict.h"

#include <cstring>

namespace quenlor::cli {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

enum class Utf8 { kChecked, kUnchecked };

// Appends `text` as a JSON string, quotes included. Only the quote, the backslash and control
// characters need escapes; everything else, Chinese included, is written as UTF-8. Unchecked text
// has its bytes that are not UTF-8 replaced; the engine's own texts are always UTF-8.
void AppendJsonString(std::string_view text, std::string& out, Utf8 utf8 = Utf8::kChecked) {
  std::string valid;
  if (utf8 == Utf8::kUnchecked && !IsAscii(text)) {
    valid = ValidUtf8(text);
    text = valid;
  }
  out += '"';
  std::size_t plain = 0;  // start of the run of bytes not yet written
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0xF];
    }
  }
  out.append(text.data() + plain, text.size() - plain);
  out += '"';
}

void AppendJsonField(std::string_view name, std::string_view value, std::string& out) {
  out += ",\"";
  out += name;
  out += "\":";
  AppendJsonString(value, out);
}

}  // namespace

void AppendJsonLine(std::string_view input, const NumberFacts& facts, std::string& out) {
  // Written by hand rather than through a JSON library's document: building and serialising a
  // document took three quarters of the time of a --json run. The fields come in a fixed order.
  out += "{\"input\":";
  AppendJsonString(input, out, Utf8::kUnchecked);
  out += ",\"kind\":";
  if (facts.kind) {
    AppendJsonString(NumberKindName(*facts.kind), out);
  } else {
    out += "null";
  }
  out += facts.valid ? ",\"valid\":true" : ",\"valid\":false";
  AppendJsonField("verdict", facts.verdict, out);
  if (facts.gender) AppendJsonField("gender", GenderName(*facts.gender), out);
  if (facts.birth_date) AppendJsonField("birth_date", IsoDateText(*facts.birth_date), out);
  if (facts.birthplace) AppendJsonField("birthplace", *facts.birthplace, out);
  if (facts.upgraded) AppendJsonField("upgraded", *facts.upgraded, out);
  if (facts.expected_check) {
    AppendJsonField("expected_check", std::string_view(&*facts.expected_check, 1), out);
  }
  out += "}\n";
}

bool AppendCheckedLine(std::string_view input, Format format, std::string& out) {
  if (format == Format::kJson) {
    const NumberFacts facts = DescribeNumber(input);
    AppendJsonLine(input, facts, out);
    return facts.valid || input.empty();
  }
  out += input;
  out += '\t';
  bool valid = true;
  if (const std::optional<std::string> verdict = VerdictForInput(input)) {
    out += *verdict;
    valid = VerdictIsValid(*verdict);
  }
  out += '\n';
  return valid;
}

bool AppendCheckedLines(std::string_view text, Format format, std::string& out) {
  bool all_valid = true;
  while (!text.empty()) {
    const void* found = std::memchr(text.data(), '\n', text.size());
    std::string_view line = text;
    if (found != nullptr) {
      const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
      line = text.substr(0, end);
      text.remove_prefix(end + 1);
      if (line.ends_with('\r')) line.remove_suffix(1);
    } else {
      text = {};
    }
    all_valid &= AppendCheckedLine(line, format, out);
  }
  return all_valid;
}

}  // namespace quenlor::cli
