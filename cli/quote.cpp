#include "cli/quote.h"

#include "text/utf8.h"

#include <cstdint>

namespace quenlor::cli {
namespace {

// The length of the well-formed UTF-8 sequence at `text[at]` and its code point; 0 when the
// bytes there are not one (a stray or truncated byte, an overlong form, a surrogate).
std::size_t SequenceAt(std::string_view text, std::size_t at, char32_t& code_point) {
  const std::string_view rest = text.substr(at);
  const std::size_t length = Utf8SequenceLength(rest);
  if (length != 0) code_point = Utf8CodePoint(rest, length);
  return length;
}

// C0 controls, DEL, C1 controls and the two Unicode line and paragraph separators.
bool IsControl(char32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0) || code_point == 0x2028 ||
         code_point == 0x2029;
}

bool IsPlainAscii(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("-_./,:+@%=^").find(c) != std::string_view::npos;
}

// $'\n' and the like for one byte of a control character or of bytes that are not UTF-8.
void AppendEscaped(unsigned char byte, std::string& out) {
  switch (byte) {
    case '\a':
      out += "\\a";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\v':
      out += "\\v";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      out += '\\';
      out += static_cast<char>('0' + (byte >> 6));
      out += static_cast<char>('0' + ((byte >> 3) & 7));
      out += static_cast<char>('0' + (byte & 7));
  }
}

}  // namespace

std::string QuoteName(std::string_view text) {
  bool plain = !text.empty();
  for (std::size_t i = 0; i < text.size() && plain;) {
    char32_t code_point = 0;
    const std::size_t length = SequenceAt(text, i, code_point);
    plain = length != 0 && (length > 1 ? !IsControl(code_point) : IsPlainAscii(text[i]));
    i += length;
  }
  if (plain) return std::string(text);

  std::string out;
  bool quoted = false;   // inside '...'
  bool escaped = false;  // inside $'...'
  const auto open = [&](bool want_quoted, bool want_escaped) {
    if (quoted && !want_quoted) out += '\'', quoted = false;
    if (escaped && !want_escaped) out += '\'', escaped = false;
    if (want_quoted && !quoted) out += '\'', quoted = true;
    if (want_escaped && !escaped) out += "$'", escaped = true;
  };
  for (std::size_t i = 0; i < text.size();) {
    char32_t code_point = 0;
    std::size_t length = SequenceAt(text, i, code_point);
    if (length == 0 || IsControl(code_point)) {
      if (length == 0) length = 1;
      open(false, true);
      for (std::size_t k = 0; k < length; ++k) {
        AppendEscaped(static_cast<unsigned char>(text[i + k]), out);
      }
    } else if (text[i] == '\'') {
      open(false, false);
      out += "\\'";
    } else {
      open(true, false);
      out.append(text.substr(i, length));
    }
    i += length;
  }
  open(false, false);
  return out.empty() ? "''" : out;
}

std::string VisibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t code_point = 0;
    const std::size_t length = SequenceAt(text, i, code_point);
    if (length == 0 || IsControl(code_point)) {
      out += '?';
      i += length == 0 ? 1 : length;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace quenlor::cli
