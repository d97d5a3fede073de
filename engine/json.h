// One JSON object a number, the form in which the command line and the npm package hand out a
// verdict with its facts. Written by hand into the caller's memory: a JSON library's document
// took three quarters of the time of a run.
#pragma once

#include "engine/facts.h"
#include "engine/verdict.h"

#include <cstddef>
#include <string_view>

namespace quenlor {

// The most bytes WriteJsonText writes for `size` bytes: a control character becomes \u00XX.
constexpr std::size_t MaxJsonTextSize(std::size_t size) {
  return 6 * size;
}

// The most bytes WriteJsonLine writes for an input of `input_size` bytes.
constexpr std::size_t MaxJsonLineSize(std::size_t input_size) {
  return MaxJsonTextSize(input_size) + MaxVerdictSize(input_size) + 512;
}

// Writes the contents of a JSON string (no quotes) holding `text`: the quote, the backslash and
// control characters escaped, everything else as UTF-8, bytes that are not UTF-8 as U+FFFD. Text
// cut into pieces at Utf8CompletePrefix gives the same bytes piece by piece as whole.
char* WriteJsonText(std::string_view text, char* out);

// Writes one JSON object and a line feed at `out`, which must have room for
// MaxJsonLineSize(input.size()) bytes: "input", "kind" (or null), "valid", "rules", "verdict",
// then "gender", "birth_date", "birthplace", "area", "form", "category", "upgraded",
// "expected_check", "check_digit", "foreigner" and "permit" where the facts have them, in that
// order ("foreigner" and "permit" only when true). `verdict` and `facts` are what WriteVerdict
// gave for `input`.
char* WriteJsonLine(std::string_view input, std::string_view verdict, const VerdictFacts& facts,
                    char* out);

}  // namespace quenlor
