#include "engine/verdict.h"

#include "engine/china.h"
#include "engine/china15.h"
#include "engine/encoding.h"
#include "engine/hong_kong.h"
#include "engine/korea.h"
#include "engine/number_text.h"
#include "engine/taiwan.h"
#include "engine/utf8.h"

namespace quenlor {
namespace {

// The length of the longest number a builder takes, the 18-character mainland one.
constexpr std::size_t kLongestNumber = 18;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// C1 control characters, U+0080 to U+009F, and the line and paragraph separators U+2028 and
// U+2029, which a text view breaks a line at; `sequence` is one well-formed UTF-8 sequence.
bool IsHiddenCharacter(std::string_view sequence) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
  if (sequence.size() == 2) return byte(0) == 0xC2 && byte(1) < 0xA0;
  return sequence.size() == 3 && byte(0) == 0xE2 && byte(1) == 0x80 &&
         (byte(2) == 0xA8 || byte(2) == 0xA9);
}

// The builder that judges a number of this many code-page-950 bytes, or nullptr.
using Writer = char* (*)(std::string_view, const Judging&, char*, VerdictFacts&);

Writer WriterForLength(std::size_t length) {
  switch (length) {
    case 8:
    case 9:
      return WriteHongKong;
    case 10:
      return WriteTaiwan;
    case 13:
      return WriteKorea;
    case 15:
      return WriteChina15;
    case 18:
      return WriteChina18;
    default:
      return nullptr;
  }
}

}  // namespace

char* WriteEcho(std::string_view utf8, char* out) {
  const char* in = utf8.data();
  const char* const end = in + utf8.size();
  while (in != end) {
    const auto byte = static_cast<unsigned char>(*in);
    if (byte >= 0x20 && byte < 0x7F) {
      *out++ = *in++;
      continue;
    }
    // A C0 control character or DEL, or the first byte of a multi-byte character.
    const std::size_t length =
        byte < 0x80 ? 0 : Utf8SequenceLength({in, static_cast<std::size_t>(end - in)});
    if (length == 0 || IsHiddenCharacter({in, length})) {
      out = Put(out, kReplacement);
      in += length == 0 ? 1 : length;
      continue;
    }
    out = Put(out, {in, length});
    in += length;
  }
  return out;
}

std::size_t Utf8CompletePrefix(std::string_view text) {
  // A sequence is at most four bytes long, so only a lead byte among the last three can start one
  // that is still open.
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const std::size_t at = text.size() - back;
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      return IsUtf8SequenceStart(text.substr(at)) ? at : text.size();
    }
  }
  return text.size();
}

WrittenVerdict WriteVerdict(std::string_view utf8, const Judging& judging, char* out) {
  WrittenVerdict result{out, {}};
  if (utf8.empty()) return result;
  // A UTF-8 character of up to four bytes becomes at least one byte of code page 950, so a longer
  // text can have no supported length and need not be converted.
  if (utf8.size() <= 4 * kLongestNumber) {
    // Numbers are nearly always ASCII, which is its own code-page-950 form: no copy then.
    std::string converted;
    std::string_view number = utf8;
    if (!IsAscii(utf8)) {
      converted = ToCodePage950(utf8);
      number = converted;
    }
    if (const Writer write = WriterForLength(number.size())) {
      result.end = write(number, judging, out, result.facts);
      return result;
    }
  }
  result.end = Put(WriteEcho(utf8, Put(out, kUnsupportedOpening)), kUnsupportedEnd);
  return result;
}

std::optional<std::string> VerdictForInput(std::string_view utf8, const Judging& judging) {
  if (utf8.empty()) return std::nullopt;
  std::string text(MaxVerdictSize(utf8.size()), '\0');
  text.resize(static_cast<std::size_t>(WriteVerdict(utf8, judging, text.data()).end - text.data()));
  return text;
}

std::optional<std::string> VerdictForInput(std::string_view utf8) {
  return VerdictForInput(utf8, Judging{TodayDate()});
}

std::string UnsupportedNumberText(std::string_view utf8) {
  std::string text(kUnsupportedOpening.size() + MaxEchoSize(utf8.size()) + kUnsupportedEnd.size(),
                   '\0');
  char* end = Put(WriteEcho(utf8, Put(text.data(), kUnsupportedOpening)), kUnsupportedEnd);
  text.resize(static_cast<std::size_t>(end - text.data()));
  return text;
}

}  // namespace quenlor
