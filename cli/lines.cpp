/*
 * Turns input text into finished output lines at the end of one string. AppendCheckedLines cuts
 * the text at line feeds and hands over each line; AppendCheckedLine grows the string by the most
 * that line can need, has the line written straight into it and cuts off the rest. What the string
 * held before stays in front.
 */
#include "cli/lines.h"

#include "engine/json.h"

#include <algorithm>
#include <cstring>

namespace quenlor::cli {

bool AppendCheckedLine(std::string_view input, Format format, const Judging& judging,
                       std::string& out) {
  // Room for the longest line the input can give, written in place and then cut to its length.
  const std::size_t start = out.size();
  // JSON needs the verdict twice: written first behind the line's room, then copied into it.
  const std::size_t room = format == Format::kJson
                               ? MaxJsonLineSize(input.size()) + MaxVerdictSize(input.size())
                               : input.size() + 1 + MaxVerdictSize(input.size()) + 1;
  out.resize(start + room);
  // Taken after the resize, which may move the string's memory. For the same reason `input` must
  // not be a view into `out`.
  char* const line = out.data() + start;
  char* end = line;
  WrittenVerdict written{};
  if (format == Format::kJson) {
    char* const verdict = line + MaxJsonLineSize(input.size());
    written = WriteVerdict(input, judging, verdict);
    const std::string_view text(verdict, static_cast<std::size_t>(written.end - verdict));
    end = WriteJsonLine(input, text, written.facts, line);
  } else {
    end = std::copy(input.begin(), input.end(), line);
    *end++ = '\t';
    written = WriteVerdict(input, judging, end);
    end = written.end;
    *end++ = '\n';
  }
  out.resize(static_cast<std::size_t>(end - out.data()));
  return written.facts.valid || input.empty();
}

bool AppendCheckedLines(std::string_view text, Format format, const Judging& judging,
                        std::string& out) {
  bool all_valid = true;
  while (!text.empty()) {
    // An LF ends a line and does not start another: "a\n" is one line, while "a\n\nb" is three,
    // the middle one empty.
    const void* found = std::memchr(text.data(), '\n', text.size());
    std::string_view line = text;
    if (found != nullptr) {
      const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
      line = text.substr(0, end);
      text.remove_prefix(end + 1);
      if (line.ends_with('\r')) line.remove_suffix(1);
    } else {
      text = {};
    }
    // The call stands on the right of &=, which does not short-circuit, so lines after an invalid
    // one are still written.
    all_valid &= AppendCheckedLine(line, format, judging, out);
  }
  return all_valid;
}

}  // namespace quenlor::cli
