#include "engine/verdict.h"

#include "engine/china.h"
#include "engine/china15.h"
#include "engine/encoding.h"
#include "engine/hong_kong.h"
#include "engine/korea.h"
#include "engine/number_text.h"
#include "engine/taiwan.h"
#include "engine/taiwan_resident.h"
#include "engine/utf8.h"

#include <cstdint>
#include <cstring>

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
      return WriteTenCharacters;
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

char* WriteUnsupported(std::string_view utf8, char* out) {
  return Put(WriteEcho(utf8, Put(out, kUnsupportedOpening)), kUnsupportedEnd);
}

// The verdict of a text that is not ASCII, judged by its code-page-950 form, which is converted on
// the stack: the text is at most 4 × kLongestNumber bytes long, and no longer in code page 950.
[[gnu::noinline]] char* WriteConverted(std::string_view utf8, const Judging& judging, char* out,
                                       VerdictFacts& facts) {
  char converted[MaxCodePage950Size(4 * kLongestNumber)];
  const std::string_view number(
      converted, static_cast<std::size_t>(WriteCodePage950(utf8, converted) - converted));
  if (const Writer write = WriterForLength(number.size())) {
    return write(number, judging, out, facts);
  }
  return WriteUnsupported(utf8, out);
}

// True when the `Length` bytes of `text` are all ASCII, read with loads of fixed size.
template <std::size_t Length>
bool IsAsciiFixed(std::string_view text) {
  std::uint64_t words[(Length + 7) / 8] = {};
  std::memcpy(words, text.data(), Length);
  std::uint64_t any = 0;
  for (const std::uint64_t word : words) any |= word;
  return (any & 0x8080808080808080u) == 0;
}

// Writes the verdict with `write` when the `Length` bytes of `utf8` are ASCII, and says whether it
// did.
template <std::size_t Length>
bool WriteIfAscii(Writer write, std::string_view utf8, const Judging& judging,
                  WrittenVerdict& result) {
  if (!IsAsciiFixed<Length>(utf8)) return false;
  result.end = write(utf8, judging, result.end, result.facts);
  return true;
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
  // One result, written in place, whichever way the verdict goes.
  WrittenVerdict result{out, {}};
  result.facts.rules = judging.rules;
  // The common case first: an ASCII text of a supported length, tested with loads of fixed size.
  switch (utf8.size()) {
    case 8:
      if (WriteIfAscii<8>(WriteHongKong, utf8, judging, result)) return result;
      break;
    case 9:
      if (WriteIfAscii<9>(WriteHongKong, utf8, judging, result)) return result;
      break;
    case 10:
      if (WriteIfAscii<10>(WriteTenCharacters, utf8, judging, result)) return result;
      break;
    case 13:
      if (WriteIfAscii<13>(WriteKorea, utf8, judging, result)) return result;
      break;
    case 15:
      if (WriteIfAscii<15>(WriteChina15, utf8, judging, result)) return result;
      break;
    case 18:
      if (WriteIfAscii<18>(WriteChina18, utf8, judging, result)) return result;
      break;
    default:
      break;
  }
  // Anything else: no text, a text that is not ASCII (judged by its code-page-950 form), or an
  // unsupported length. A UTF-8 character of up to four bytes becomes at least one byte of code
  // page 950, so a longer text can have no supported length and need not be converted.
  if (utf8.empty()) {
    result.end = out;
  } else if (utf8.size() <= 4 * kLongestNumber && !IsAscii(utf8)) {
    result.end = WriteConverted(utf8, judging, out, result.facts);
  } else {
    result.end = WriteUnsupported(utf8, out);
  }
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
