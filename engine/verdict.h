// The Check command's entry into the engine: the verdict sentence for a typed number, written
// straight into the caller's memory, with the facts found on the way.
#pragma once

#include "engine/birth_date.h"
#include "engine/facts.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

// The unsupported-number sentence is the opening, the echo of the number as typed (WriteEcho) and
// the end. "的的" and the four full stops are the program's wording, kept as users know it.
inline constexpr std::string_view kUnsupportedOpening = "您輸入的「";
inline constexpr std::string_view kUnsupportedEnd =
    "」是錯誤或程式不支援的的身分證字號！請重新輸入....";

// The room the verdict of any number of a supported length needs. The longest such verdict is
// about 300 bytes; the writers may write up to 64 bytes past a verdict's end, within this room.
inline constexpr std::size_t kMaxNumberVerdictSize = 512;

// The most bytes WriteEcho writes for `input_size` bytes: three for each.
constexpr std::size_t MaxEchoSize(std::size_t input_size) {
  return 3 * input_size;
}

// The most bytes WriteVerdict writes for an input of `input_size` bytes.
constexpr std::size_t MaxVerdictSize(std::size_t input_size) {
  return std::max(kMaxNumberVerdictSize,
                  kUnsupportedOpening.size() + MaxEchoSize(input_size) + kUnsupportedEnd.size());
}

// Where a written verdict ends, and what it found.
struct WrittenVerdict {
  char* end;
  VerdictFacts facts;
};

// Writes the verdict for a number as the user typed it (UTF-8) at `out`, which must have room for
// MaxVerdictSize(utf8.size()) bytes, and returns where it ends with the facts it words. Bytes of
// the room past that end may have been overwritten. The builder is chosen by the length of the
// number's code-page-950 form alone: 8 and 9 Hong Kong, 10 Taiwan, 13 Korea, 15 old mainland, 18
// mainland; any other length gets the unsupported-number sentence and the empty text nothing at all
// (end == out). The text is always valid UTF-8 on one line, without TAB or any other control
// character. Never fails, whatever the bytes; allocates nothing.
WrittenVerdict WriteVerdict(std::string_view utf8, const Judging& judging, char* out);

// Writes `utf8` fit to stand inside a one-line sentence: bytes that are not UTF-8 and every control
// character (C0, DEL and C1, line breaks and TAB among them) and U+2028 and U+2029 become U+FFFD;
// everything else is kept as typed. At most MaxEchoSize(utf8.size()) bytes; one pass.
char* WriteEcho(std::string_view utf8, char* out);

// The length of `text` without a last UTF-8 sequence that further bytes could still complete (at
// most three bytes are left out). A long text echoed piece by piece, each piece cut here and the
// bytes left out carried to the next, gives the same bytes as the text echoed whole.
std::size_t Utf8CompletePrefix(std::string_view text);

// The verdict as a text, judged against TodayDate() by the classic rules; no result for the empty
// text.
std::optional<std::string> VerdictForInput(std::string_view utf8);
std::optional<std::string> VerdictForInput(std::string_view utf8, const Judging& judging);

// 您輸入的「...」是錯誤或程式不支援的的身分證字號！請重新輸入.... with the number as typed.
std::string UnsupportedNumberText(std::string_view utf8);

}  // namespace quenlor
