#include "cli/line_format.h"

#include "engine/json.h"

#include <algorithm>

namespace quenlor::cli {
namespace {

// The line writer of one format, chosen once for a chunk, so that nothing in the walk over its
// lines asks which format it writes.
template <Format kFormat, bool kVisibleInput>
class VerdictLineWriter {
 public:
  VerdictLineWriter(const LineSettings& settings, char* scratch)
      : judging_(settings.judging), language_(settings.language), scratch_(scratch) {}

  static std::size_t MaxSize(std::size_t size) {
    if constexpr (kFormat == Format::kJson) return MaxJsonLineSize(size);
    return (kVisibleInput ? MaxEchoSize(size) : size) + MaxVerdictSize(size) + 2;
  }

  char* Write(std::string_view line, char* out, bool& valid) const {
    if constexpr (kFormat == Format::kJson) {
      const WrittenVerdict verdict = WriteVerdict(line, judging_, scratch_, language_);
      if (!line.empty()) valid &= verdict.judgement.valid;
      return WriteJsonLine(line, std::string_view(scratch_, verdict.end - scratch_),
                           verdict.judgement, out, language_);
    } else {
      out = kVisibleInput ? WriteEcho(line, out) : std::copy(line.begin(), line.end(), out);
      *out++ = '\t';
      if (!line.empty()) {
        const WrittenVerdict verdict = WriteVerdict(line, judging_, out, language_);
        valid &= verdict.judgement.valid;
        out = verdict.end;
      }
      *out++ = '\n';
      return out;
    }
  }

 private:
  const Judging& judging_;
  Language language_;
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
    return JsonWriter(settings, scratch).Write(line, out, valid);
  }
  if (settings.visible_input) return VisibleTabWriter(settings, scratch).Write(line, out, valid);
  return TabWriter(settings, scratch).Write(line, out, valid);
}

LinesWritten VerdictLines::WriteLines(std::string_view text, char* out, std::size_t capacity,
                                      char* scratch) const {
  const bool trim = settings_.trim;
  if (settings_.format == Format::kJson) {
    return WriteEachLine(text, trim, out, capacity, JsonWriter(settings_, scratch));
  }
  if (settings_.visible_input) {
    return WriteEachLine(text, trim, out, capacity, VisibleTabWriter(settings_, scratch));
  }
  return WriteEachLine(text, trim, out, capacity, TabWriter(settings_, scratch));
}

UnsupportedLineParts UnsupportedParts(const LineSettings& settings) {
  const UnsupportedPieces sentence = UnsupportedSentencePieces(settings.language);
  if (settings.format == Format::kJson) {
    // The sentence's own pieces are JSON text too: the English one quotes what was typed.
    const auto json = [](std::string_view text) {
      std::string out(MaxJsonTextSize(text.size()), '\0');
      out.resize(static_cast<std::size_t>(WriteJsonText(text, out.data()) - out.data()));
      return out;
    };
    const JsonLineParts parts = UnsupportedJsonLineParts(settings.judging.rules, settings.language);
    return {parts.before_input, parts.after_input + json(sentence.opening),
            json(sentence.end) + parts.after_verdict};
  }
  return {{}, "\t" + std::string(sentence.opening), std::string(sentence.end) + "\n"};
}

}  // namespace quenlor::cli
