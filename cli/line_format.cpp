#include "cli/line_format.h"

#include "engine/json.h"

#include <algorithm>
#include <memory>

namespace quenlor::cli {
namespace {

class VerdictLineWriter {
 public:
  VerdictLineWriter(const LineSettings& settings, char* scratch)
      : settings_(settings), scratch_(scratch) {}

  std::size_t MaxSize(std::size_t size) const { return MaxLineSize(size, settings_); }

  char* Write(std::string_view line, char* out, bool& valid) const {
    return WriteLine(line, settings_, scratch_, out, valid);
  }

 private:
  const LineSettings& settings_;
  char* scratch_;
};

}  // namespace

std::size_t MaxLineSize(std::size_t size, const LineSettings& settings) {
  if (settings.format == Format::kJson) return MaxJsonLineSize(size);
  return (settings.visible_input ? MaxEchoSize(size) : size) + MaxVerdictSize(size) + 2;
}

std::size_t ScratchSize(std::size_t size, const LineSettings& settings) {
  return settings.format == Format::kJson ? MaxVerdictSize(size) : 0;
}

char* WriteLine(std::string_view line, const LineSettings& settings, char* scratch, char* out,
                bool& valid) {
  if (settings.format == Format::kJson) {
    const WrittenVerdict verdict = WriteVerdict(line, settings.judging, scratch);
    if (!line.empty()) valid &= verdict.facts.valid;
    return WriteJsonLine(line, std::string_view(scratch, verdict.end - scratch), verdict.facts,
                         out);
  }
  out = settings.visible_input ? WriteEcho(line, out) : std::copy(line.begin(), line.end(), out);
  *out++ = '\t';
  if (!line.empty()) {
    const WrittenVerdict verdict = WriteVerdict(line, settings.judging, out);
    valid &= verdict.facts.valid;
    out = verdict.end;
  }
  *out++ = '\n';
  return out;
}

LinesWritten VerdictLines::WriteLines(std::string_view text, char* out, std::size_t capacity,
                                      char* scratch) const {
  return WriteEachLine(text, settings_.trim, out, capacity, VerdictLineWriter(settings_, scratch));
}

UnsupportedLineParts UnsupportedParts(const LineSettings& settings) {
  // A text that is no number, whose two copies are easy to find in its line.
  constexpr std::string_view kMarker = "~~~~~";
  const auto out = std::make_unique<char[]>(MaxLineSize(kMarker.size(), settings));
  const auto scratch = std::make_unique<char[]>(ScratchSize(kMarker.size(), settings) + 1);
  bool valid = true;
  const char* end = WriteLine(kMarker, settings, scratch.get(), out.get(), valid);
  const std::string_view line(out.get(), end - out.get());
  const std::size_t first = line.find(kMarker);
  const std::size_t second = line.find(kMarker, first + kMarker.size());
  return {std::string(line.substr(0, first)),
          std::string(line.substr(first + kMarker.size(), second - first - kMarker.size())),
          std::string(line.substr(second + kMarker.size()))};
}

}  // namespace quenlor::cli
