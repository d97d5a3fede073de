// The Check command's entry into the engine: the verdict sentence for a typed number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

// The verdict for a number as the user typed it (UTF-8). The builder is chosen by the length of
// the number's code-page-950 form alone: 8 and 9 Hong Kong, 10 Taiwan, 13 Korea, 15 old mainland,
// 18 mainland. Any other length gets UnsupportedNumberText; the empty text gets no result.
// The result is always valid UTF-8 on one line.
std::optional<std::string> VerdictForInput(std::string_view utf8);

// 您輸入的「...」是錯誤或程式不支援的的身分證字號！請重新輸入.... with the number as typed.
std::string UnsupportedNumberText(std::string_view utf8);

}  // namespace quenlor
