// Conversions between the UTF-8 text a user types and the code-page-950 (Big5) form in which an
// identity-card number's length and positions are counted.
#pragma once

#include "engine/utf8.h"

#include <string>
#include <string_view>

namespace quenlor {

// The code-page-950 bytes of `utf8`. ASCII stays as it is; a character that CP950 lacks becomes
// the one byte "?"; a byte that is not part of valid UTF-8 is kept as a byte of its own.
// Never fails, whatever the input.
std::string ToCodePage950(std::string_view utf8);

// The length of ToCodePage950(utf8), without building it.
std::size_t CodePage950Length(std::string_view utf8);

// `text` with every byte that is not part of valid UTF-8 replaced by U+FFFD, so that it can be
// shown. Valid UTF-8 is returned unchanged.
std::string ValidUtf8(std::string_view text);

}  // namespace quenlor
