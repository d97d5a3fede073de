#include "engine/verdict.h"

namespace quenlor {

WrittenVerdict WriteVerdict(std::string_view utf8, const Judging& judging, char* out,
                            Language language) {
  WrittenVerdict result{out, Judge(utf8, judging)};
  result.end = WriteWording(utf8, result.judgement, language, out);
  return result;
}

std::optional<std::string> VerdictForInput(std::string_view utf8, const Judging& judging,
                                           Language language) {
  if (utf8.empty()) return std::nullopt;
  // Sized for the longest possible verdict, because the writer is given no limit and may touch
  // bytes past the end it returns.
  std::string text(MaxVerdictSize(utf8.size()), '\0');
  text.resize(static_cast<std::size_t>(WriteVerdict(utf8, judging, text.data(), language).end -
                                       text.data()));
  return text;
}

std::optional<std::string> VerdictForInput(std::string_view utf8) {
  return VerdictForInput(utf8, Judging{TodayDate()});
}

}  // namespace quenlor
