// The output line written for each input line: the input, a TAB and its verdict, or a JSON object;
// and the walk over the lines of a chunk that writes them into one buffer.
#pragma once

#include "engine/compact.h"
#include "engine/verdict.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor::cli {

enum class Format { kTab, kJson };

struct LineSettings {
  Format format = Format::kTab;
  bool trim = false;           // ASCII spaces and TABs around a line are removed before checking
  bool visible_input = false;  // the TAB output's input column shows control characters as U+FFFD
  bool compact = false;        // each line is compacted (CompactNumber) before it is judged
  Judging judging;             // today's date, read once for the run
  Language language = Language::kTraditionalChinese;  // of the verdicts
};

// `line` without the ASCII spaces and TABs at its ends. A line of blanks gives the empty text at
// its end, not a null view, which no writer needs to tell apart.
constexpr std::string_view TrimBlanks(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return line.substr(line.size());
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// The most bytes WriteLine writes for an input line of `size` bytes.
std::size_t MaxLineSize(std::size_t size, const LineSettings& settings);

// The bytes of scratch memory WriteLine needs for a line of up to `size` bytes.
std::size_t ScratchSize(std::size_t size, const LineSettings& settings);

// Writes the output line for `line` (its line ending removed, trimmed if asked) at `out`, which
// has room for MaxLineSize(line.size()); `scratch` has ScratchSize(line.size()) bytes. Returns
// where it ends; `valid` becomes false for a number that is not valid. An empty line (or, with
// compacting, one that compacts to nothing) is no number: its verdict is empty, in JSON its kind
// and validity are null, and it leaves `valid` as it was. With compacting, the TAB output's first
// column and JSON "input" are the line as given, JSON "number" what was judged.
char* WriteLine(std::string_view line, const LineSettings& settings, char* scratch, char* out,
                bool& valid);

// What a walk over the lines of a text wrote.
struct LinesWritten {
  std::size_t consumed = 0;  // bytes of the text whose lines were written
  std::size_t written = 0;   // bytes of output
  bool all_valid = true;
};

// Writes the output of each line of `text` at `out` until the text ends or the next line might
// not fit in `capacity`. Lines end at LF; a CR before the LF goes with it; a last line without LF
// counts as a line. `writer` gives MaxSize(line size) and Write(line, out, valid) -> end.
template <typename LineWriter>
LinesWritten WriteEachLine(std::string_view text, bool trim, char* out, std::size_t capacity,
                           const LineWriter& writer) {
  LinesWritten result;
  char* const start = out;
  const char* next = text.data();
  const char* const end = text.data() + text.size();
  while (next != end) {
    const auto* found = static_cast<const char*>(std::memchr(next, '\n', end - next));
    std::string_view line(next, (found != nullptr ? found : end) - next);
    if (found != nullptr && line.ends_with('\r')) line.remove_suffix(1);
    if (trim) line = TrimBlanks(line);
    if (capacity - (out - start) < writer.MaxSize(line.size())) break;
    out = writer.Write(line, out, result.all_valid);
    next = found != nullptr ? found + 1 : end;
  }
  result.consumed = next - text.data();
  result.written = out - start;
  return result;
}

// How the lines of a chunk are written, for the threads that check chunks.
class LineFormat {
 public:
  virtual ~LineFormat() = default;

  // WriteEachLine over `text` with this format's line writer.
  virtual LinesWritten WriteLines(std::string_view text, char* out, std::size_t capacity,
                                  char* scratch) const = 0;

  // The most bytes the output of a line of `size` bytes takes.
  virtual std::size_t MaxSize(std::size_t size) const = 0;

  // The scratch memory a thread needs for lines of up to `size` bytes.
  virtual std::size_t ScratchBytes(std::size_t size) const = 0;
};

// The verdict lines of `quenlor-cli check`.
class VerdictLines final : public LineFormat {
 public:
  explicit VerdictLines(const LineSettings& settings) : settings_(settings) {}

  LinesWritten WriteLines(std::string_view text, char* out, std::size_t capacity,
                          char* scratch) const override;
  std::size_t MaxSize(std::size_t size) const override { return MaxLineSize(size, settings_); }
  std::size_t ScratchBytes(std::size_t size) const override { return ScratchSize(size, settings_); }

 private:
  LineSettings settings_;
};

// The fixed parts of the output line of a text that cannot be a number, around the copies of it:
// `before` + the text as the input column or "input" + `between` + the text's echo in the
// sentence + `after`; with compacting in JSON, "number" comes in between: `before` + the text +
// `before_number` + the text again + `between` + ... , so that a line written in pieces is the
// line WriteLine writes.
struct UnsupportedLineParts {
  std::string before;
  std::optional<std::string> before_number;
  std::string between;
  std::string after;
};
UnsupportedLineParts UnsupportedParts(const LineSettings& settings);

}  // namespace quenlor::cli
