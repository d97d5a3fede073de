#include "cli/line_format.h"

#include "engine/compact.h"
#include "engine/json.h"
#include "engine/number_text.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace quenlor::cli {
namespace {

// How WriteJsonLine opens its object, and the key of "number", which comes right after "input".
constexpr std::string_view kJsonOpening = R"({"input":")";
constexpr std::string_view kNumberKey = R"(","number":")";
static_assert(kNumberKey.size() >= kJsonOpening.size());

// The JSON line of a line that is no number, or that compacts to nothing: the kind and validity
// null, since it is neither valid nor invalid, and an empty verdict.
char* WriteEmptyJsonLine(std::string_view line, bool with_number, const Judging& judging,
                         char* out) {
  out = WriteJsonText(line, Put(out, kJsonOpening));
  if (with_number) out = Put(out, kNumberKey);
  out = Put(out, R"(","kind":null,"valid":null,"rules":")");
  out = Put(out, RulesName(judging.rules));
  return Put(out, R"(","verdict":""})"
                  "\n");
}

// The JSON line of `number`, judged, with the line as given before it as "input": WriteJsonLine's
// object is written so that its opening falls on the last bytes of the "number" key, which are
// then put back, so that nothing is moved.
char* WriteJsonLineWithNumber(std::string_view line, std::string_view number,
                              std::string_view verdict, const VerdictFacts& facts, char* out) {
  out = WriteJsonText(line, Put(out, kJsonOpening));
  out = Put(out, kNumberKey);
  char* const opening = out - kJsonOpening.size();
  char* const end = WriteJsonLine(number, verdict, facts, opening);
  assert(std::string_view(opening, kJsonOpening.size()) == kJsonOpening);
  std::copy(kNumberKey.end() - kJsonOpening.size(), kNumberKey.end(), opening);
  return end;
}

// The line writer of one format, chosen once for a chunk, so that nothing in the walk over its
// lines asks which format it writes.
template <Format kFormat, bool kVisibleInput, bool kCompact>
class VerdictLineWriter {
 public:
  VerdictLineWriter(const Judging& judging, char* scratch) : judging_(judging), scratch_(scratch) {}

  static std::size_t MaxSize(std::size_t size) {
    if constexpr (kFormat == Format::kJson) {
      // The number is never longer than the line.
      return MaxJsonLineSize(size) + (kCompact ? MaxJsonTextSize(size) + kNumberKey.size() : 0);
    }
    return (kVisibleInput ? MaxEchoSize(size) : size) + MaxVerdictSize(size) + 2;
  }

  // Scratch bytes for a line of `size` bytes: the compacted number first, then the verdict for
  // JSON.
  static std::size_t ScratchSize(std::size_t size) {
    return (kFormat == Format::kJson ? MaxVerdictSize(size) : 0) +
           (kCompact ? kLongestCompacted : 0);
  }

  char* Write(std::string_view line, char* out, bool& valid) const {
    const std::string_view number = Judged(line);
    if constexpr (kFormat == Format::kJson) {
      if (number.empty()) return WriteEmptyJsonLine(line, kCompact, judging_, out);
      char* const verdict_at = scratch_ + (kCompact ? kLongestCompacted : 0);
      const WrittenVerdict verdict = WriteVerdict(number, judging_, verdict_at);
      valid &= verdict.facts.valid;
      const std::string_view text(verdict_at, verdict.end - verdict_at);
      if constexpr (kCompact) {
        return WriteJsonLineWithNumber(line, number, text, verdict.facts, out);
      }
      return WriteJsonLine(line, text, verdict.facts, out);
    } else {
      out = kVisibleInput ? WriteEcho(line, out) : std::copy(line.begin(), line.end(), out);
      *out++ = '\t';
      if (!number.empty()) {
        const WrittenVerdict verdict = WriteVerdict(number, judging_, out);
        valid &= verdict.facts.valid;
        out = verdict.end;
      }
      *out++ = '\n';
      return out;
    }
  }

 private:
  // What is judged of `line`: the line itself, or compacted into the start of the scratch memory.
  std::string_view Judged(std::string_view line) const {
    if constexpr (kCompact) {
      if (line.size() <= kLongestCompacted) {
        return {scratch_, static_cast<std::size_t>(WriteCompactNumber(line, scratch_) - scratch_)};
      }
    }
    return line;
  }

  const Judging& judging_;
  char* scratch_;
};

// Calls `use` with the line writer that `settings` ask for (a type, constructed by the callee).
template <typename Use>
auto WithWriter(const LineSettings& settings, const Use& use) {
  const auto pick = [&]<bool kCompact>() {
    if (settings.format == Format::kJson) {
      return use(VerdictLineWriter<Format::kJson, false, kCompact>(settings.judging, nullptr));
    }
    if (settings.visible_input) {
      return use(VerdictLineWriter<Format::kTab, true, kCompact>(settings.judging, nullptr));
    }
    return use(VerdictLineWriter<Format::kTab, false, kCompact>(settings.judging, nullptr));
  };
  return settings.compact ? pick.template operator()<true>() : pick.template operator()<false>();
}

}  // namespace

std::size_t MaxLineSize(std::size_t size, const LineSettings& settings) {
  return WithWriter(settings, [size](const auto& writer) { return writer.MaxSize(size); });
}

std::size_t ScratchSize(std::size_t size, const LineSettings& settings) {
  return WithWriter(settings, [size](const auto& writer) { return writer.ScratchSize(size); });
}

char* WriteLine(std::string_view line, const LineSettings& settings, char* scratch, char* out,
                bool& valid) {
  return WithWriter(settings, [&]<typename Writer>(const Writer&) {
    return Writer(settings.judging, scratch).Write(line, out, valid);
  });
}

LinesWritten VerdictLines::WriteLines(std::string_view text, char* out, std::size_t capacity,
                                      char* scratch) const {
  return WithWriter(settings_, [&]<typename Writer>(const Writer&) {
    return WriteEachLine(text, settings_.trim, out, capacity, Writer(settings_.judging, scratch));
  });
}

UnsupportedLineParts UnsupportedParts(const LineSettings& settings) {
  // A text that is no number, whose copies are easy to find in its line, and that compacting
  // leaves as it is.
  constexpr std::string_view kMarker = "~~~~~";
  const auto out = std::make_unique<char[]>(MaxLineSize(kMarker.size(), settings));
  const auto scratch = std::make_unique<char[]>(ScratchSize(kMarker.size(), settings) + 1);
  bool valid = true;
  const char* end = WriteLine(kMarker, settings, scratch.get(), out.get(), valid);
  std::string_view line(out.get(), end - out.get());
  UnsupportedLineParts parts;
  // The text up to the next copy of the marker, which is taken off with it.
  const auto take = [&line, kMarker]() {
    const std::size_t at = line.find(kMarker);
    std::string part(line.substr(0, at));
    line.remove_prefix(at + kMarker.size());
    return part;
  };
  parts.before = take();
  if (settings.compact && settings.format == Format::kJson) parts.before_number = take();
  parts.between = take();
  parts.after = std::string(line);
  return parts;
}

}  // namespace quenlor::cli
