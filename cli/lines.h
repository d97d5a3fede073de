// The output line for one input line, in either output format.
#pragma once

#include "engine/verdict.h"

#include <string>
#include <string_view>

namespace quenlor::cli {

enum class Format { kTab, kJson };

// Appends the line for `input` to `out`: the input, a TAB and its verdict; or its JSON object.
// Returns false for a number that is not valid. An empty input is no number: it gets an empty
// verdict and counts as neither valid nor invalid, so it returns true.
bool AppendCheckedLine(std::string_view input, Format format, const Judging& judging,
                       std::string& out);

// Appends the output for every line of `text` and returns false if any of them is not valid.
// Lines end at LF; a CR before the LF goes with it. A last line without LF counts as a line.
bool AppendCheckedLines(std::string_view text, Format format, const Judging& judging,
                        std::string& out);

}  // namespace quenlor::cli
