#include "cli/line_format.h"

#include "engine/json.h"

#include <algorithm>
#include <memory>

namespace quenlor::cli {
namespace {

// The line writer of one format, chosen once for a chunk, so that nothing in the walk over its
// lines asks which format it writes.
template <Format kFormat, bool kVisibleInput>
class VerdictLineWriter {
 public:
  VerdictLineWriter(const Judging& judging, char* scratch) : judging_(judging), scratch_(scratch) {}

  static std::size_t MaxSize(std::size_t size) {
    if constexpr (kFormat == Format::kJson) return MaxJsonLineSize(size);
    return (kVisibleInput ? MaxEchoSize(size) : size) + MaxVerdictSize(size) + 2;
  }

  char* Write(std::string_view line, char* out, bool& valid) const {
    if constexpr (kFormat == Format::kJson) {
      const WrittenVerdict verdict = WriteVerdict(line, judging_, scratch_);
      if (!line.empty()) valid &= verdict.facts.valid;
      return WriteJsonLine(line, std::string_view(scratch_, verdict.end - scratch_), verdict.facts,
                           out);
    } else {
      out = kVisibleInput ? WriteEcho(line, out) : std::copy(line.begin(), line.end(), out);
      *out++ = '\t';
      if (!line.empty()) {
        const WrittenVerdict verdict = WriteVerdict(line, judging_, out);
        valid &= verdict.facts.valid;
        out = verdict.end;
      }
      *out++ = '\n';
      return out;
    }
  }

 private:
  const Judging& judging_;
  char* scratch_;
};

using TabWriter = VerdictLineWriter<Format::kTab, false>;
using VisibleTabWriter = VerdictLineWriter<Format::kTab, true>;
using JsonWriter = VerdictLineWriter<Format::kJson, false>;

}  // namespace

std::size_t MaxLineSize(std::size_t size, const LineSettings& settings) {
  if (settings.format == Format::kJson) return JsonWriter::MaxSize(size);
  return settings.visible_input ? VisibleTabWriter::MaxSize(size) : TabWriter::MaxSize(size);
}

std::size_t ScratchSize(std::size_t size, const LineSettings& settings) {
  return settings.format == Format::kJson ? MaxVerdictSize(size) : 0;
}

char* WriteLine(std::string_view line, const LineSettings& settings, char* scratch, char* out,
                bool& valid) {
  if (settings.format == Format::kJson) {
    return JsonWriter(settings.judging, scratch).Write(line, out, valid);
  }
  if (settings.visible_input)
    return VisibleTabWriter(settings.judging, scratch).Write(line, out, valid);
  return TabWriter(settings.judging, scratch).Write(line, out, valid);
}

LinesWritten VerdictLines::WriteLines(std::string_view text, char* out, std::size_t capacity,
                                      char* scratch) const {
  const bool trim = settings_.trim;
  if (settings_.format == Format::kJson) {
    return WriteEachLine(text, trim, out, capacity, JsonWriter(settings_.judging, scratch));
  }
  if (settings_.visible_input) {
    return WriteEachLine(text, trim, out, capacity, VisibleTabWriter(settings_.judging, scratch));
  }
  return WriteEachLine(text, trim, out, capacity, TabWriter(settings_.judging, scratch));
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
