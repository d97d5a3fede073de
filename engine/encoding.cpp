#include "engine/encoding.h"

#include "tables/cp950_codes.h"
#include "tables/cp950_table.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace quenlor {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The code-page-950 codes of the Basic Multilingual Plane, loaded once, on first use (see
// LoadCodePage950Codes): one load a character.
class CodePage950Codes {
 public:
  static const CodePage950Codes& Get() {
    static const CodePage950Codes codes;
    return codes;
  }

  std::uint16_t operator[](char32_t code_point) const { return codes_[code_point]; }

 private:
  CodePage950Codes() { LoadCodePage950Codes(codes_); }

  std::array<std::uint16_t, 0x10000> codes_{};
};

// Tag characters and the like: glibc converts them to nothing, and they count as nothing.
bool DroppedInCodePage950(char32_t code_point) {
  return std::any_of(CodePage950Dropped.begin(), CodePage950Dropped.end(),
                     [&](const CodePointRange& range) {
                       return code_point >= range.first && code_point <= range.last;
                     });
}

// The code-page-950 form of one character or stray byte: `size` bytes (0, 1 or 2) of `bytes`, the
// lead byte in the high half.
struct CodePage950Form {
  std::uint16_t bytes;
  std::uint8_t size;
};

// Calls `visit` with the code-page-950 form of each character of `utf8`, in order: ASCII and
// each stray byte that is not part of valid UTF-8 as the byte itself, a character that code page
// 950 lacks as "?", a dropped character as no byte.
template <typename Visit>
void ForEachCodePage950Form(std::string_view utf8, Visit visit) {
  const CodePage950Codes& codes = CodePage950Codes::Get();
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::string_view rest = utf8.substr(i);
    const std::size_t length = lead < 0x80 ? 1 : Utf8SequenceLength(rest);
    if (length <= 1) {
      visit(CodePage950Form{lead, 1});
      ++i;
      continue;
    }
    const char32_t code_point = Utf8CodePoint(rest, length);
    i += length;
    if (code_point <= 0xFFFF) {
      const std::uint16_t code = codes[code_point];
      if (code >= 0x100) {
        visit(CodePage950Form{code, 2});
      } else {
        visit(CodePage950Form{code != 0 ? code : std::uint16_t{'?'}, 1});
      }
    } else if (!DroppedInCodePage950(code_point)) {
      visit(CodePage950Form{'?', 1});
    }
  }
}

}  // namespace

char* WriteCodePage950(std::string_view utf8, char* out) {
  ForEachCodePage950Form(utf8, [&](CodePage950Form form) {
    if (form.size == 2) *out++ = static_cast<char>(form.bytes >> 8);
    if (form.size != 0) *out++ = static_cast<char>(form.bytes & 0xFF);
  });
  return out;
}

std::string ToCodePage950(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out(MaxCodePage950Size(utf8.size()), '\0');
  out.resize(static_cast<std::size_t>(WriteCodePage950(utf8, out.data()) - out.data()));
  return out;
}

std::size_t CodePage950Length(std::string_view utf8) {
  if (IsAscii(utf8)) return utf8.size();
  std::size_t length = 0;
  ForEachCodePage950Form(utf8, [&](CodePage950Form form) { length += form.size; });
  return length;
}

std::string ValidUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  // Well-formed runs are copied whole; only a stray byte breaks one.
  std::size_t run = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    if (length == 0) {
      out.append(text.data() + run, i - run);
      out += kReplacementCharacter;
      run = ++i;
    } else {
      i += length;
    }
  }
  out.append(text.data() + run, text.size() - run);
  return out;
}

}  // namespace quenlor
