// libFuzzer target for the command line's own code: arbitrary bytes read as `quenlor-cli check`
// reads them, in chunks and long lines far smaller than the program's so that every path is taken
// with short inputs, from a source that gives them in pieces of fuzzed sizes, with pauses, seekable
// or not. The output must be byte for byte the lines written one at a time: one output line per
// input line, in order, whatever the chunking, the threads and the pieces; and with --json every
// line must be JSON that a strict parser reads back, its "input" the line's text and, with
// --compact, its "number" the text that was judged. Standard input stays closed throughout, and no
// file the reader opens (a long line's spool) may take its number.
//
//   make fuzz        runs it for a while after verdict_fuzz, as part of `make test`

#include "cli/check_pipeline.h"
#include "cli/line_format.h"
#include "cli/output.h"
#include "cli/source.h"
#include "engine/compact.h"
#include "engine/encoding.h"
#include "engine/json.h"
#include "engine/verdict.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace quenlor::cli {
namespace {

// Standard input is closed before the first input (LLVMFuzzerInitialize), so the next file that
// is opened takes its number unless it is kept above the standard descriptors. Checked whenever
// the reader asks for more or writes, while a long line's spool file may be open.
void KeepStandardInputClosed() {
  if (::fcntl(STDIN_FILENO, F_GETFD) == -1) return;
  std::fprintf(stderr, "\na file of the reader's own took descriptor 0, standard input's\n");
  std::abort();
}

// Bytes in memory, given in pieces whose sizes come from `pattern`; a pause after a piece where
// the pattern says so.
class PieceSource final : public Source {
 public:
  PieceSource(std::string_view data, std::string_view pattern, bool seekable)
      : data_(data), pattern_(pattern), seekable_(seekable) {}

  std::size_t Read(char* out, std::size_t size) override {
    KeepStandardInputClosed();
    std::size_t piece = size;
    if (!pattern_.empty()) {
      piece = 1 + static_cast<unsigned char>(pattern_[turn_++ % pattern_.size()]) % 64;
    }
    const std::size_t got = std::min({size, piece, data_.size() - at_});
    std::memcpy(out, data_.data() + at_, got);
    at_ += got;
    return got;
  }
  int error() const override { return 0; }
  bool WaitForInput(int /*milliseconds*/) override {
    return pattern_.empty() ||
           (static_cast<unsigned char>(pattern_[turn_ % pattern_.size()]) & 0x80) == 0;
  }
  bool seekable() const override { return seekable_; }
  std::uint64_t position() const override { return at_; }
  std::size_t ReadAt(char* out, std::size_t size, std::uint64_t offset) override {
    if (offset >= data_.size()) return 0;
    const std::size_t got = std::min<std::size_t>(size, data_.size() - offset);
    std::memcpy(out, data_.data() + offset, got);
    return got;
  }

 private:
  std::string_view data_;
  std::string_view pattern_;
  bool seekable_;
  std::size_t at_ = 0;
  std::size_t turn_ = 0;
};

class StringSink final : public Sink {
 public:
  void Write(std::string_view data) override {
    KeepStandardInputClosed();
    text.append(data);
  }
  std::string text;
};

[[noreturn]] void Fail(const char* what, std::string_view data, std::string_view got,
                       std::string_view expected) {
  std::fprintf(stderr, "\n%s\n  input (%zu bytes):", what, data.size());
  for (std::size_t i = 0; i < std::min<std::size_t>(data.size(), 200); ++i) {
    std::fprintf(stderr, " %02X", static_cast<unsigned char>(data[i]));
  }
  std::size_t differ = 0;
  while (differ < got.size() && differ < expected.size() && got[differ] == expected[differ])
    ++differ;
  std::fprintf(stderr, "\n  output differs at byte %zu of %zu (expected %zu)\n", differ, got.size(),
               expected.size());
  std::abort();
}

// A strict JSON reader (RFC 8259) of one value, which also gives the text of the member "input"
// of a top-level object.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // True when the whole text is one JSON value, blanks around it allowed.
  bool ReadDocument() {
    Blanks();
    if (!Value(true)) return false;
    Blanks();
    return at_ == text_.size();
  }

  const std::string& input() const { return input_; }
  const std::optional<std::string>& number() const { return number_; }

 private:
  bool Value(bool top) {
    if (at_ == text_.size()) return false;
    switch (text_[at_]) {
      case '{':
        return Object(top);
      case '[':
        return Array();
      case '"':
        return String(nullptr);
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      default:
        return Number();
    }
  }

  bool Object(bool top) {
    ++at_;
    Blanks();
    if (Take('}')) return true;
    for (;;) {
      std::string name;
      Blanks();
      if (at_ == text_.size() || text_[at_] != '"' || !String(&name)) return false;
      Blanks();
      if (!Take(':')) return false;
      Blanks();
      if (top && (name == "input" || name == "number")) {
        std::string* text = name == "input" ? &input_ : &number_.emplace();
        if (at_ == text_.size() || text_[at_] != '"' || !String(text)) return false;
      } else if (!Value(false)) {
        return false;
      }
      Blanks();
      if (Take('}')) return true;
      if (!Take(',')) return false;
    }
  }

  bool Array() {
    ++at_;
    Blanks();
    if (Take(']')) return true;
    for (;;) {
      Blanks();
      if (!Value(false)) return false;
      Blanks();
      if (Take(']')) return true;
      if (!Take(',')) return false;
    }
  }

  // A string; its text, escapes decoded, to `out` when given. The raw bytes must be UTF-8.
  bool String(std::string* out) {
    ++at_;
    for (;;) {
      if (at_ == text_.size()) return false;
      const auto byte = static_cast<unsigned char>(text_[at_]);
      if (byte == '"') {
        ++at_;
        return true;
      }
      if (byte < 0x20) return false;
      if (byte == '\\') {
        if (++at_ == text_.size()) return false;
        char32_t code = 0;
        switch (text_[at_++]) {
          case '"':
            code = '"';
            break;
          case '\\':
            code = '\\';
            break;
          case '/':
            code = '/';
            break;
          case 'b':
            code = '\b';
            break;
          case 'f':
            code = '\f';
            break;
          case 'n':
            code = '\n';
            break;
          case 'r':
            code = '\r';
            break;
          case 't':
            code = '\t';
            break;
          case 'u': {
            if (!Hex4(code)) return false;
            if (code >= 0xD800 && code <= 0xDBFF) {
              char32_t low = 0;
              if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                return false;
              }
              code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
              return false;
            }
            break;
          }
          default:
            return false;
        }
        if (out != nullptr) AppendUtf8(*out, code);
        continue;
      }
      const std::size_t length = Utf8Length(at_);
      if (length == 0) return false;
      if (out != nullptr) out->append(text_.substr(at_, length));
      at_ += length;
    }
  }

  bool Number() {
    const std::size_t start = at_;
    Take('-');
    if (Take('0')) {
    } else if (!Digits()) {
      return false;
    }
    if (Take('.') && !Digits()) return false;
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    return at_ != start;
  }

  bool Digits() {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ != start;
  }

  bool Hex4(char32_t& code) {
    if (text_.size() - at_ < 4) return false;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      code = code * 16 + static_cast<char32_t>(digit);
    }
    return true;
  }

  // The length of the well-formed UTF-8 sequence at `at`, 0 for none.
  std::size_t Utf8Length(std::size_t at) const {
    const auto lead = static_cast<unsigned char>(text_[at]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || text_.size() - at < length) return 0;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const auto byte = static_cast<unsigned char>(text_[at + i]);
      if ((byte >> 6) != 0x2) return 0;
      code = (code << 6) | (byte & 0x3F);
    }
    constexpr char32_t kLowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLowest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
  }

  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool Take(char c) {
    if (at_ == text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  void Blanks() {
    while (at_ < text_.size() &&
           std::string_view(" \t\n\r").find(text_[at_]) != std::string_view::npos)
      ++at_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string input_;
  std::optional<std::string> number_;
};

// `line` (line ending removed) as checked: trimmed of ASCII spaces and TABs when asked.
std::string_view AsChecked(std::string_view line, bool trim) {
  if (!trim) return line;
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return line.substr(line.size());
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// What is judged of a line as checked: with compacting, a line of up to kLongestCompacted bytes
// compacted, a longer one as it stands.
std::string Judged(std::string_view line, const LineSettings& settings) {
  if (!settings.compact || line.size() > kLongestCompacted) return std::string(line);
  return CompactNumber(line);
}

std::string JsonText(std::string_view text) {
  const auto out = std::make_unique<char[]>(MaxJsonTextSize(text.size()) + 1);
  return std::string(out.get(),
                     static_cast<std::size_t>(WriteJsonText(text, out.get()) - out.get()));
}

// The output for `data` written a line at a time, without chunks or pieces: TAB lines from
// VerdictForInput, JSON lines from WriteVerdict and WriteJsonLine on the whole line, with
// "number" put after "input" when compacting, and for an empty line (or one that compacts to
// nothing) a line whose kind and validity are null.
std::string Expected(std::string_view data, const LineSettings& settings, std::size_t& lines) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (data.starts_with(kByteOrderMark)) data.remove_prefix(kByteOrderMark.size());
  std::string out;
  lines = 0;
  while (!data.empty()) {
    const std::size_t end = data.find('\n');
    std::string_view line = data.substr(0, end);
    data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    line = AsChecked(line, settings.trim);
    const std::string judged = Judged(line, settings);
    ++lines;
    if (settings.format == Format::kJson) {
      const std::string input = "{\"input\":\"" + JsonText(line) + "\"";
      const std::string number = settings.compact ? ",\"number\":\"" + JsonText(judged) + "\"" : "";
      const auto verdict = std::make_unique<char[]>(MaxVerdictSize(judged.size()));
      const WrittenVerdict written =
          WriteVerdict(judged, settings.judging, verdict.get(), settings.language);
      const auto json = std::make_unique<char[]>(MaxJsonLineSize(judged.size()));
      const char* json_end =
          WriteJsonLine(judged, std::string_view(verdict.get(), written.end - verdict.get()),
                        written.judgement, json.get(), settings.language);
      std::string_view object(json.get(), static_cast<std::size_t>(json_end - json.get()));
      // WriteJsonLine's object of the judged text, with the line as given before it.
      const std::string judged_input = "{\"input\":\"" + JsonText(judged) + "\"";
      if (!object.starts_with(judged_input)) std::abort();
      object.remove_prefix(judged_input.size());
      out += input + number;
      out += object;
      continue;
    }
    if (settings.visible_input) {
      const auto echoed = std::make_unique<char[]>(MaxEchoSize(line.size()) + 1);
      out.append(echoed.get(),
                 static_cast<std::size_t>(WriteEcho(line, echoed.get()) - echoed.get()));
    } else {
      out += line;
    }
    out += '\t';
    out += VerdictForInput(judged, settings.judging, settings.language).value_or("");
    out += '\n';
  }
  return out;
}

}  // namespace
}  // namespace quenlor::cli

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  ::close(STDIN_FILENO);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace quenlor;
  using namespace quenlor::cli;
  // Four bytes of settings, eight of read pattern, then the input.
  if (size < 12) return 0;
  const std::uint8_t flags = bytes[0];
  const std::string_view pattern(reinterpret_cast<const char*>(bytes) + 4, flags & 0x20 ? 8 : 0);
  const std::string_view data(reinterpret_cast<const char*>(bytes) + 12, size - 12);

  LineSettings settings;
  settings.format = flags & 0x01 ? Format::kJson : Format::kTab;
  settings.trim = (flags & 0x02) != 0;
  settings.visible_input = (flags & 0x04) != 0;
  settings.compact = (flags & 0x80) != 0;
  settings.judging =
      Judging{Today{20250601, 2025, 25}, flags & 0x40 ? Rules::kCurrent : Rules::kClassic};
  // The language from the last bits of the chunk size's byte, which the size hardly needs.
  settings.language = kLanguages[(bytes[1] >> 6) % kLanguages.size()];
  ChunkSizes sizes;
  sizes.chunk = 1 + bytes[1] % 128;
  sizes.long_line = 1 + bytes[2] % 160;
  sizes.output = bytes[3];  // raised to what one line may take: several tasks for most chunks
  const unsigned jobs = flags & 0x10 ? 3 : 1;

  StringSink sink;
  const VerdictLines format(settings);
  PieceSource source(data, pattern, (flags & 0x08) != 0);
  {
    Checker checker(settings, format, jobs, sink, sizes);
    if (checker.Check(source) != 0) std::abort();
    checker.Finish();
  }

  std::size_t lines = 0;
  const std::string expected = Expected(data, settings, lines);
  if (sink.text != expected)
    Fail("output differs from the lines written one at a time", data, sink.text, expected);
  if (static_cast<std::size_t>(std::count(sink.text.begin(), sink.text.end(), '\n')) != lines) {
    Fail("not one output line for each input line", data, sink.text, expected);
  }
  if (settings.format == Format::kJson) {
    std::string_view rest = sink.text;
    std::string_view input = data.starts_with("\xEF\xBB\xBF") ? data.substr(3) : data;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      JsonReader reader(rest.substr(0, end));
      if (!reader.ReadDocument()) Fail("a JSON line that is not JSON", data, sink.text, expected);
      std::string_view line = input.substr(0, input.find('\n'));
      const bool ended = line.size() < input.size();
      input.remove_prefix(ended ? line.size() + 1 : line.size());
      if (ended && line.ends_with('\r')) line.remove_suffix(1);
      if (reader.input() != ValidUtf8(AsChecked(line, settings.trim))) {
        Fail("\"input\" is not the line", data, sink.text, expected);
      }
      if (settings.compact != reader.number().has_value() ||
          (settings.compact &&
           *reader.number() != ValidUtf8(Judged(AsChecked(line, settings.trim), settings)))) {
        Fail("\"number\" is not what was judged", data, sink.text, expected);
      }
      rest.remove_prefix(end + 1);
    }
  }
  return 0;
}
