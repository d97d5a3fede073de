#include "engine/verdict.h"

#include "engine/china.h"
#include "engine/china15.h"
#include "engine/encoding.h"
#include "engine/hong_kong.h"
#include "engine/korea.h"
#include "engine/number_text.h"
#include "engine/taiwan.h"

#include <algorithm>

namespace quenlor {
namespace {

// The length of the longest number a builder takes, the 18-character mainland one.
constexpr std::size_t kLongestNumber = 18;

}  // namespace

std::string Join(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  std::string text(size, '\0');
  char* out = text.data();
  for (const std::string_view piece : pieces) out = std::copy(piece.begin(), piece.end(), out);
  return text;
}

std::string WrongCheckFault(char expected) {
  constexpr std::string_view kOpening = "最後一碼檢查碼應該是(";
  constexpr std::string_view kEnd = ")，";
  std::string fault;
  fault.reserve(kOpening.size() + 1 + kEnd.size());
  fault += kOpening;
  fault += expected;
  fault += kEnd;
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

// `utf8` appended to `out` fit to stand inside a one-line sentence: bytes that are not UTF-8 and
// characters that break a line become U+FFFD. Everything else is kept as typed.
void AppendOneLine(std::string_view utf8, std::string& out) {
  constexpr std::string_view kAsciiLineBreaks = "\n\v\f\r";
  if (IsAscii(utf8) && utf8.find_first_of(kAsciiLineBreaks) == std::string_view::npos) {
    out += utf8;
    return;
  }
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
  out += text;
}

}  // namespace

std::string UnsupportedNumberText(std::string_view utf8) {
  // "的的" and the four full stops are the program's wording, kept as users know it.
  constexpr std::string_view kOpening = "您輸入的「";
  constexpr std::string_view kEnd = "」是錯誤或程式不支援的的身分證字號！請重新輸入....";
  std::string text;
  text.reserve(kOpening.size() + utf8.size() + kEnd.size());
  text += kOpening;
  AppendOneLine(utf8, text);
  text += kEnd;
  return text;
}

std::optional<std::string> VerdictForInput(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  // A UTF-8 character of up to four bytes becomes at least one byte of code page 950, so a
  // longer text can have no supported length and need not be converted.
  if (utf8.size() > 4 * kLongestNumber) return UnsupportedNumberText(utf8);
  // Numbers are nearly always ASCII, which is its own code-page-950 form: no copy then.
  std::string converted;
  std::string_view number = utf8;
  if (!IsAscii(utf8)) {
    converted = ToCodePage950(utf8);
    number = converted;
  }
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
