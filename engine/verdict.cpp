#include "engine/verdict.h"

#include "engine/china.h"
#include "engine/china15.h"
#include "engine/encoding.h"
#include "engine/hong_kong.h"
#include "engine/korea.h"
#include "engine/number_text.h"
#include "engine/taiwan.h"

namespace quenlor {

std::string WrongCheckFault(char expected) {
  std::string fault = "最後一碼檢查碼應該是(";
  fault += expected;
  fault += ")，";
  return fault;
}

std::string FaultVerdict(std::string_view faults, std::string_view closing) {
  std::string verdict;
  verdict.reserve(faults.size() + closing.size());
  verdict += faults;
  verdict += closing;
  return verdict;
}

namespace {

// `utf8` made fit to stand inside a one-line sentence: bytes that are not UTF-8 and characters
// that break a line become U+FFFD. Everything else is kept as typed.
std::string OneLineText(std::string_view utf8) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  constexpr std::string_view kLineBreaks[] = {"\n",       "\v",           "\f",          "\r",
                                              "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};
  std::string text = ValidUtf8(utf8);
  for (const std::string_view line_break : kLineBreaks) {
    for (std::size_t at = text.find(line_break); at != std::string::npos;
         at = text.find(line_break, at + kReplacement.size())) {
      text.replace(at, line_break.size(), kReplacement);
    }
  }
  return text;
}

}  // namespace

std::string UnsupportedNumberText(std::string_view utf8) {
  // "的的" and the four full stops are the program's wording, kept as users know it.
  return "您輸入的「" + OneLineText(utf8) + "」是錯誤或程式不支援的的身分證字號！請重新輸入....";
}

std::optional<std::string> VerdictForInput(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  const std::string number = ToCodePage950(utf8);
  switch (number.size()) {
    case 8:
      return VerifyHongKong8(number);
    case 9:
      return VerifyHongKong9(number);
    case 10:
      return VerifyTaiwan(number);
    case 13:
      return VerifyKorea(number);
    case 15:
      return VerifyChina15(number);
    case 18:
      return VerifyChina18(number);
    default:
      return UnsupportedNumberText(utf8);
  }
}

}  // namespace quenlor
