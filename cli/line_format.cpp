#include "cli/line_format.h"

#include "engine/compact.h"
#include "engine/json.h"
#include "engine/number_text.h"

#include <algorithm>
#include <cassert>

namespace quenlor::cli {
namespace {

// How WriteJsonLine opens its object, and the key of "number", which comes right after "input".
constexpr std::string_view kJsonOpening = R"({"input":")";
constexpr std::string_view kNumberKey = R"(","number":")";
static_assert(kNumberKey.size() >= kJsonOpening.size());

// The JSON line of `number`, judged, with the line as given before it as "input": WriteJsonLine's
// object is written so that its opening falls on the last bytes of the "number" key, which are
// then put back, so that nothing is moved.
char* WriteJsonLineWithNumber(std::string_view line, std::string_view number,
                              const Judgement& facts, Language language, char* scratch, char* out) {
  out = WriteJsonText(line, Put(out, kJsonOpening));
  out = Put(out, kNumberKey);
  char* const opening = out - kJsonOpening.size();
  char* const end = WriteJsonLine(number, facts, language, scratch, opening);
  assert(std::string_view(opening, kJsonOpening.size()) == kJsonOpening);
  std::copy(kNumberKey.end() - kJsonOpening.size(), kNumberKey.end(), opening);
  return end;
}

// The line writer of one format, chosen once for a chunk, so that nothing in the walk over its
// lines asks which format it writes.
template <Format kFormat, bool kVisibleInput, bool kCompact>
class VerdictLineWriter {
 public:
  VerdictLineWriter(const LineSettings& settings, char* scratch)
      : judging_(settings.judging), language_(settings.language), scratch_(scratch) {}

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
      char* const verdict_at = scratch_ + (kCompact ? kLongestCompacted : 0);
      const Judgement judgement = Judge(number, judging_);
      // An empty text is no number: it counts as neither valid nor invalid.
      if (!number.empty()) valid &= judgement.valid;
      if constexpr (kCompact) {
        return WriteJsonLineWithNumber(line, number, judgement, language_, verdict_at, out);
      }
      return WriteJsonLine(line, judgement, language_, verdict_at, out);
    } else {
      out = kVisibleInput ? WriteEcho(line, out) : std::copy(line.begin(), line.end(), out);
      *out++ = '\t';
      if (!number.empty()) {
        const Judgement judgement = Judge(number, judging_);
        valid &= judgement.valid;
        out = WriteWording(number, judgement, language_, out);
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
  Language language_;
  char* scratch_;
};

// Calls `use` with the line writer that `settings` ask for (a type, constructed by the callee).
template <typename Use>
auto WithWriter(const LineSettings& settings, const Use& use) {
  const auto pick = [&]<bool kCompact>() {
    if (settings.format == Format::kJson) {
      return use(VerdictLineWriter<Format::kJson, false, kCompact>(settings, nullptr));
    }
    if (settings.visible_input) {
      return use(VerdictLineWriter<Format::kTab, true, kCompact>(settings, nullptr));
    }
    return use(VerdictLineWriter<Format::kTab, false, kCompact>(settings, nullptr));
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
    return Writer(settings, scratch).Write(line, out, valid);
  });
}

LinesWritten VerdictLines::WriteLines(std::string_view text, char* out, std::size_t capacity,
                                      char* scratch) const {
  return WithWriter(settings_, [&]<typename Writer>(const Writer&) {
    return WriteEachLine(text, settings_.trim, out, capacity, Writer(settings_, scratch));
  });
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
    UnsupportedLineParts line{parts.before_input, std::nullopt,
                              parts.after_input + json(sentence.opening),
                              json(sentence.end) + parts.after_verdict};
    // With compacting, a line too long to compact is its own number.
    if (settings.compact) line.before_number = std::string(kNumberKey);
    return line;
  }
  return {{}, std::nullopt, "\t" + std::string(sentence.opening), std::string(sentence.end) + "\n"};
}

}  // namespace quenlor::cli
