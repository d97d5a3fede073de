// Conversions between the UTF-8 text a user types and the code-page-950 (Big5) form in which an
// identity-card number's length and positions are counted.
#pragma once

#include "text/utf8.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quenlor {

// The code-page-950 bytes of `utf8`, as glibc's iconv converts each character. ASCII stays as it
// is; a character that CP950 lacks becomes the one byte "?"; the tag characters (U+E0000 to
// U+E007F), which glibc drops, become nothing; a byte that is not part of valid UTF-8 is kept as
// a byte of its own. Never fails, whatever the input. The same table serves every platform.
std::string ToCodePage950(std::string_view utf8);

// The most bytes WriteCodePage950 writes for `utf8_size` bytes: no character's code-page-950 form
// is longer than its UTF-8 form.
constexpr std::size_t MaxCodePage950Size(std::size_t utf8_size) {
  return utf8_size;
}

// Writes ToCodePage950(utf8) at `out`, which must have room for MaxCodePage950Size(utf8.size())
// bytes, and returns where it ends. Allocates nothing.
char* WriteCodePage950(std::string_view utf8, char* out);

// The length of ToCodePage950(utf8), without building it.
std::size_t CodePage950Length(std::string_view utf8);

// `text` with every byte that is not part of valid UTF-8 replaced by U+FFFD, so that it can be
// shown. Valid UTF-8 is returned unchanged.
std::string ValidUtf8(std::string_view text);

}  // namespace quenlor
