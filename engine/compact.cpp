#include "engine/compact.h"

#include "engine/number_text.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quenlor {
namespace {

constexpr std::string_view kFullWidthOpening = "\xEF\xBC\x88";  // U+FF08 （
constexpr std::string_view kFullWidthClosing = "\xEF\xBC\x89";  // U+FF09 ）

// What becomes of one well-formed character of two or three bytes: removed, written as one ASCII
// byte, or kept as it is.
struct NonAscii {
  enum What { kRemove, kAscii, kKeep } what;
  char ascii = 0;
};

NonAscii CompactNonAscii(const unsigned char* c, std::size_t length) {
  if (length == 2) {
    return c[0] == 0xC2 && c[1] == 0xA0 ? NonAscii{NonAscii::kRemove} : NonAscii{NonAscii::kKeep};
  }
  if (length != 3) return {NonAscii::kKeep};
  if (c[0] == 0xE2 && c[1] == 0x80) {
    // U+2007 figure space, U+2010 to U+2014 hyphens and dashes, U+202F narrow no-break space.
    const bool remove = c[2] == 0x87 || (c[2] >= 0x90 && c[2] <= 0x94) || c[2] == 0xAF;
    return {remove ? NonAscii::kRemove : NonAscii::kKeep};
  }
  if (c[0] == 0xE2 && c[1] == 0x88 && c[2] == 0x92) return {NonAscii::kRemove};  // U+2212
  if (c[0] == 0xE3 && c[1] == 0x80 && c[2] == 0x80) return {NonAscii::kRemove};  // U+3000
  if (c[0] != 0xEF) return {NonAscii::kKeep};
  if (c[1] == 0xBC) {
    if (c[2] == 0x8D || c[2] == 0x8F) return {NonAscii::kRemove};  // U+FF0D －, U+FF0F ／
    if (c[2] >= 0x90 && c[2] <= 0x99)
      return {NonAscii::kAscii, static_cast<char>('0' + c[2] - 0x90)};
    if (c[2] >= 0xA1 && c[2] <= 0xBA)
      return {NonAscii::kAscii, static_cast<char>('A' + c[2] - 0xA1)};
  } else if (c[1] == 0xBD && c[2] >= 0x81 && c[2] <= 0x9A) {
    return {NonAscii::kAscii, static_cast<char>('A' + c[2] - 0x81)};
  }
  return {NonAscii::kKeep};
}

// The start of the last character of the well-formed UTF-8 text [begin, end), which is not empty.
const char* LastCharacter(const char* begin, const char* end) {
  const char* p = end - 1;
  while (p != begin && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) --p;
  return p;
}

// Removes a pair of brackets around the last character of the compacted text [begin, end), when
// they are the text's only brackets; returns the text's new end.
char* DropBracketsAroundLast(char* begin, char* end, std::size_t brackets) {
  if (brackets != 2) return end;
  const std::string_view text(begin, static_cast<std::size_t>(end - begin));
  std::string_view opening;
  std::size_t closing_size = 0;
  if (text.ends_with(')')) {
    opening = "(";
    closing_size = 1;
  } else if (text.ends_with(kFullWidthClosing)) {
    opening = kFullWidthOpening;
    closing_size = kFullWidthClosing.size();
  } else {
    return end;
  }
  char* const closing = end - closing_size;
  if (closing == begin) return end;
  char* const last = const_cast<char*>(LastCharacter(begin, closing));
  const auto before = static_cast<std::size_t>(last - begin);
  // The other bracket is the opening one just before the last character, and that character is
  // no bracket itself.
  if (before < opening.size() || text.substr(before - opening.size(), opening.size()) != opening) {
    return end;
  }
  const auto size = static_cast<std::size_t>(closing - last);
  std::memmove(last - opening.size(), last, size);
  return last - opening.size() + size;
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// True when every byte of `word` is a digit, an upper-case letter or one of : ; < = > ? @, which
// compacting keeps as they are: subtracting 0x30 from each byte sets the high bit of one below
// the range, adding 0x25 that of one above it (0x5B and up), and what is not ASCII has its own.
constexpr bool AllKept(std::uint64_t word) {
  return (((word - kOnes * 0x30) | (word + kOnes * 0x25) | word) & kHighBits) == 0;
}

}  // namespace

char* WriteCompactNumber(std::string_view utf8, char* out) {
  char* const start = out;
  std::size_t brackets = 0;
  // An empty view may have no data at all.
  if (utf8.empty()) return out;
  // What compacting keeps as it is, eight bytes at a time: all of a typed number, so that only
  // what people add to numbers takes the byte-by-byte way.
  std::size_t i = 0;
  for (; i + 8 <= utf8.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, utf8.data() + i, sizeof word);
    if (!AllKept(word)) break;
    std::memcpy(out, &word, sizeof word);
    out += sizeof word;
  }
  if (const std::size_t rest = utf8.size() - i; rest < 8) {
    // The last bytes, read as a word padded with digits.
    char padded[8] = {'0', '0', '0', '0', '0', '0', '0', '0'};
    PutShort(padded, utf8.data() + i, rest);
    std::uint64_t word;
    std::memcpy(&word, padded, sizeof word);
    if (AllKept(word)) return PutShort(out, padded, rest);
  }
  const auto* in = reinterpret_cast<const unsigned char*>(utf8.data()) + i;
  const auto* const end = reinterpret_cast<const unsigned char*>(utf8.data()) + utf8.size();
  while (in != end) {
    const unsigned char byte = *in;
    if (byte < 0x80) {
      ++in;
      if (byte == ' ' || byte == '\t' || byte == '-' || byte == '/') continue;
      if (byte == '(' || byte == ')') ++brackets;
      *out++ = static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte);
      continue;
    }
    const std::size_t length =
        Utf8SequenceLength({reinterpret_cast<const char*>(in), static_cast<std::size_t>(end - in)});
    if (length == 0) return std::copy(utf8.begin(), utf8.end(), start);
    const NonAscii compact = CompactNonAscii(in, length);
    if (compact.what == NonAscii::kAscii) {
      *out++ = compact.ascii;
    } else if (compact.what == NonAscii::kKeep) {
      if (length == 3 && in[0] == 0xEF && in[1] == 0xBC && (in[2] == 0x88 || in[2] == 0x89)) {
        ++brackets;
      }
      out = std::copy(in, in + length, out);
    }
    in += length;
  }
  return DropBracketsAroundLast(start, out, brackets);
}

std::string CompactNumber(std::string_view utf8) {
  std::string compact(utf8.size(), '\0');
  compact.resize(
      static_cast<std::size_t>(WriteCompactNumber(utf8, compact.data()) - compact.data()));
  return compact;
}

}  // namespace quenlor
