// UTF-8: read strictly, one well-formed sequence at a time, and written. A leaf that the tables,
// the engine and the front ends all use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quenlor {

// True when every byte is below 0x80. ASCII text is its own code-page-950 form.
inline bool IsAscii(std::string_view text) {
  // Eight bytes at a time: any byte from 0x80 up sets one of the high bits.
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    any |= word;
  }
  for (; i < text.size(); ++i) any |= static_cast<unsigned char>(text[i]);
  return (any & kHighBits) == 0;
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when the text is empty
// or its first byte does not start one. Rejects overlong forms, surrogates, code points above
// U+10FFFF and sequences cut short by the end of the text.
constexpr std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// The code point of the well-formed sequence of `length` bytes (as Utf8SequenceLength gave it) at
// the start of `text`.
constexpr char32_t Utf8CodePoint(std::string_view text, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (length == 1) return byte(0);
  char32_t code_point = byte(0) & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) code_point = code_point << 6 | (byte(i) & 0x3F);
  return code_point;
}

// True when `text` is the start of a well-formed sequence that more bytes would complete: a lead
// byte and the continuation bytes that can follow it, fewer than it needs.
constexpr bool IsUtf8SequenceStart(std::string_view text) {
  if (text.empty() || text.size() > 3) return false;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return false;
  }
  if (text.size() >= length) return false;
  // Any lead byte can be completed; after it, the bytes given must fit, and a continuation byte of
  // 0x80 fits in every place after the second.
  if (text.size() == 1) return true;
  char padded[4] = {text[0], text[1], text.size() > 2 ? text[2] : '\x80', '\x80'};
  return Utf8SequenceLength({padded, length}) == length;
}

// The most bytes the UTF-8 form of one code point takes.
inline constexpr std::size_t kMaxUtf8Size = 4;

// Writes the UTF-8 form of `code_point` (a scalar value: up to U+10FFFF, no surrogate) at `out`
// and returns its end.
constexpr char* PutUtf8(char* out, char32_t code_point) {
  if (code_point < 0x80) {
    *out++ = static_cast<char>(code_point);
    return out;
  }
  // The lead byte's marks for two, three and four bytes, then six bits a byte.
  constexpr unsigned char kLeads[] = {0xC0, 0xE0, 0xF0};
  const int more = code_point < 0x800 ? 1 : code_point < 0x10000 ? 2 : 3;
  *out++ = static_cast<char>(kLeads[more - 1] | code_point >> (6 * more));
  for (int i = more - 1; i >= 0; --i) {
    *out++ = static_cast<char>(0x80 | (code_point >> (6 * i) & 0x3F));
  }
  return out;
}

// Appends the UTF-8 form of `code_point` to `out`.
inline void AppendUtf8(std::string& out, char32_t code_point) {
  char bytes[kMaxUtf8Size];
  out.append(bytes, PutUtf8(bytes, code_point));
}

}  // namespace quenlor
