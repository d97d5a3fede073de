// The Check command's entry into the engine: the verdict sentence for a typed number, judged
// (engine/judgement.h) and worded (engine/wording.h) straight into the caller's memory.
#pragma once

#include "engine/birth_date.h"
#include "engine/judgement.h"
#include "engine/wording.h"

#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

// Where a written verdict ends, and the judgement it words.
struct WrittenVerdict {
  char* end;
  Judgement judgement;
};

// Judges a number as the user typed it (UTF-8) and writes its verdict in `language` at `out`,
// which must have room for MaxVerdictSize(utf8.size()) bytes; returns where it ends with the
// judgement. Bytes of the room past that end may have been overwritten. The kind is chosen by the
// length of the number's code-page-950 form alone (engine/kinds.h); any other length gets the
// unsupported-number sentence and the empty text nothing at all (end == out). Never fails,
// whatever the bytes; allocates nothing.
WrittenVerdict WriteVerdict(std::string_view utf8, const Judging& judging, char* out,
                            Language language = Language::kTraditionalChinese);

// The verdict as a text, judged against TodayDate() by the classic rules (or as `judging` says)
// and worded in Traditional Chinese (or `language`); no result for the empty text.
std::optional<std::string> VerdictForInput(std::string_view utf8);
std::optional<std::string> VerdictForInput(std::string_view utf8, const Judging& judging,
                                           Language language = Language::kTraditionalChinese);

}  // namespace quenlor
