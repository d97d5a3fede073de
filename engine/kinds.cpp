#include "engine/kinds.h"

#include "engine/encoding.h"
#include "engine/number_text.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace quenlor {
namespace {

constexpr bool TakesLength(const KindInfo& kind, std::size_t length) {
  return length != 0 && (kind.lengths[0] == length || kind.lengths[1] == length);
}

// Judges a number of `Length` bytes by the registry: a kind that claims numbers of this length by
// their characters first, then the kind that takes every number of it. Unrolled when compiled, so
// that each judge is a direct call.
template <std::size_t Length>
bool JudgeByLength(std::string_view number, const Judging& judging, Judgement& judgement) {
  bool judged = false;
  const auto try_kind = [&]<std::size_t I>(bool claiming) {
    constexpr KindInfo kind = kKindRegistry[I];
    if constexpr (TakesLength(kind, Length)) {
      if (judged || (kind.claims != nullptr) != claiming) return;
      if (kind.current_rules_only && judging.rules != Rules::kCurrent) return;
      // A plain test, which the optimiser folds: a sanitizer build cannot compare a function's
      // address with null while compiling.
      if (kind.claims != nullptr && !kind.claims(number, judging)) return;
      kind.judge(number, judging, judgement);
      judged = true;
    }
  };
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (try_kind.template operator()<I>(true), ...);
    (try_kind.template operator()<I>(false), ...);
  }
  (std::make_index_sequence<kKindRegistry.size()>());
  return judged;
}

// Copies the number into the judgement and judges it. The judge reads the number where it was,
// not the copy, which a load of a word spanning the copy's stores would have to wait for.
template <std::size_t Length>
bool JudgeNumber(std::string_view number, const Judging& judging, Judgement& judgement) {
  if constexpr (Length == 0) {
    return false;
  } else {
    std::memcpy(judgement.number.data(), number.data(), Length);
    judgement.length = static_cast<std::uint8_t>(Length);
    return JudgeByLength<Length>({number.data(), Length}, judging, judgement);
  }
}

// True when the `Length` bytes of `text` are all ASCII, read as words, the last one overlapping
// the one before (or byte by byte below eight).
template <std::size_t Length>
bool IsAsciiFixed(std::string_view text) {
  std::uint64_t any = 0;
  if constexpr (Length >= 8) {
    for (std::size_t at = 0; at + 8 < Length; at += 8) any |= LoadWord(text.data() + at);
    any |= LoadWord(text.data() + Length - 8);
  } else {
    for (std::size_t at = 0; at < Length; ++at) any |= static_cast<unsigned char>(text[at]);
  }
  return (any & 0x8080808080808080u) == 0;
}

// Judges an ASCII text of `Length` bytes, its own code-page-950 form; false for a text that is not
// ASCII or a length that no kind takes.
template <std::size_t Length>
bool JudgeIfAscii(std::string_view utf8, const Judging& judging, Judgement& judgement) {
  if constexpr (Length == 0) {
    return false;
  } else {
    return IsAsciiFixed<Length>(utf8) && JudgeNumber<Length>(utf8, judging, judgement);
  }
}

using LengthJudge = bool (*)(std::string_view, const Judging&, Judgement&);

// For each length up to the longest number, its judge of converted texts.
template <std::size_t Length>
struct NumberJudgeOf {
  static bool Run(std::string_view t, const Judging& g, Judgement& j) {
    return JudgeNumber<Length>(t, g, j);
  }
};

constexpr auto kNumberJudges = []<std::size_t... L>(std::index_sequence<L...>) {
  return std::array<LengthJudge, kLongestNumber + 1>{&NumberJudgeOf<L>::Run...};
}
(std::make_index_sequence<kLongestNumber + 1>());

// Every length that some kind takes, each once, in increasing order.
constexpr auto kLengths = [] {
  std::array<bool, kLongestNumber + 1> taken{};
  for (const KindInfo& kind : kKindRegistry) {
    for (const std::uint8_t length : kind.lengths) taken[length] = length != 0;
  }
  std::array<std::size_t, kLongestNumber + 1> lengths{};
  std::size_t count = 0;
  for (std::size_t length = 1; length < taken.size(); ++length) {
    if (taken[length]) lengths[count++] = length;
  }
  return std::pair{lengths, count};
}();

// An ASCII text of a length that some kind takes, judged in place: one test of the length for each
// such length, each followed by its judge, written out when compiled.
bool JudgeAscii(std::string_view utf8, const Judging& judging, Judgement& judgement) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    bool judged = false;
    (void)((utf8.size() == kLengths.first[I] &&
            (judged = JudgeIfAscii<kLengths.first[I]>(utf8, judging, judgement), true)) ||
           ...);
    return judged;
  }
  (std::make_index_sequence<kLengths.second>());
}

// The length of the character at the start of `text`: a well-formed UTF-8 sequence, or a byte
// that starts none, which counts as a character of its own.
std::size_t CharacterLength(std::string_view text) {
  return std::max<std::size_t>(Utf8SequenceLength(text), 1);
}

// What a character that is not ASCII becomes when a text is judged by its characters: a byte that
// is no letter, digit or anything else a judge accepts.
constexpr char kOtherCharacter = '\x80';

// The faults of a number judged by its code-page-950 bytes, moved into characters: each byte's
// position becomes that of the character it lies in (a Chinese character covers two bytes, a tag
// character none), and a fault on the same characters as the one before it is left out, since
// one character cannot be said to be wrong twice over. The bytes' faults are kept beside them.
void CountFaultsInCharacters(std::string_view utf8, Judgement& judgement) {
  std::array<std::uint8_t, kLongestNumber + 1> character_of{};  // by byte position, from 1
  std::size_t byte = 0;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length = CharacterLength(utf8.substr(at));
    ++characters;
    for (std::size_t b = CodePage950Length(utf8.substr(at, length)); b > 0; --b) {
      if (byte < kLongestNumber) character_of[++byte] = static_cast<std::uint8_t>(characters);
    }
    at += length;
  }
  judgement.positions_in_bytes = true;
  // Not bounded by the number's bytes: a tag character takes none, so a number of kLongestNumber
  // bytes can have more characters (at most the 4 × kLongestNumber bytes of its text).
  static_assert(4 * kLongestNumber <= UINT8_MAX);
  judgement.character_count = static_cast<std::uint8_t>(characters);
  judgement.byte_faults = judgement.fault_list;
  judgement.byte_fault_count = judgement.fault_count;
  std::uint8_t kept = 0;
  for (std::size_t i = 0; i < judgement.byte_fault_count; ++i) {
    Fault fault = judgement.byte_faults[i];
    fault.from = character_of[fault.from];
    fault.to = character_of[fault.to];
    if (kept > 0 && judgement.fault_list[kept - 1].from == fault.from &&
        judgement.fault_list[kept - 1].to == fault.to) {
      continue;
    }
    judgement.fault_list[kept++] = fault;
  }
  judgement.fault_count = kept;
}

// A text that is not ASCII. By today's rules it is judged by its characters, each one position
// (a tag character too), as every other library counts them; by the classic rules by its
// code-page-950 form, as the program always has, converted on the stack (the text is at most
// 4 × kLongestNumber bytes long, and no longer in code page 950; tag characters count as nothing
// there), its faults then counted in characters too.
[[gnu::noinline]] bool JudgeConverted(std::string_view utf8, const Judging& judging,
                                      Judgement& judgement) {
  if (judging.rules == Rules::kCurrent) {
    char characters[kLongestNumber];
    std::size_t count = 0;
    for (std::size_t at = 0; at < utf8.size(); ++count) {
      if (count == kLongestNumber) return false;
      const std::size_t length = CharacterLength(utf8.substr(at));
      characters[count] =
          length == 1 && static_cast<unsigned char>(utf8[at]) < 0x80 ? utf8[at] : kOtherCharacter;
      at += length;
    }
    return kNumberJudges[count]({characters, count}, judging, judgement);
  }
  char converted[MaxCodePage950Size(4 * kLongestNumber)];
  const auto size = static_cast<std::size_t>(WriteCodePage950(utf8, converted) - converted);
  if (size > kLongestNumber || !kNumberJudges[size]({converted, size}, judging, judgement)) {
    return false;
  }
  CountFaultsInCharacters(utf8, judgement);
  return true;
}

}  // namespace

std::span<const KindInfo> Kinds() {
  return kKindRegistry;
}

const KindInfo* FindKind(std::string_view name) {
  for (const KindInfo& kind : kKindRegistry) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

std::optional<NumberKind> KindForLength(std::size_t length) {
  for (const KindInfo& kind : kKindRegistry) {
    if (TakesLength(kind, length) && kind.claims == nullptr) return kind.kind;
  }
  return std::nullopt;
}

namespace {

// Judges a text as the kind Judging::kind names, whatever its length: read as JudgeMade reads it
// (ASCII as it is; otherwise by today's rules one position a character, by the classic ones its
// code-page-950 form), then by the kind's judge when the kind has its length, claimed or not;
// else the one fault kLength, with the text's length.
[[gnu::noinline]] void JudgeAsKind(std::string_view utf8, const Judging& judging,
                                   Judgement& judgement) {
  const KindInfo& kind = KindOf(*judging.kind);
  if (utf8.empty()) return;
  char text[MaxCodePage950Size(4 * kLongestNumber)];
  std::size_t size = 0;
  const bool ascii = IsAscii(utf8);
  if (ascii) {
    size = utf8.size();
    if (size <= kLongestNumber) std::memcpy(text, utf8.data(), size);
  } else if (judging.rules == Rules::kCurrent) {
    for (std::size_t at = 0; at < utf8.size(); ++size) {
      const std::size_t length = CharacterLength(utf8.substr(at));
      if (size < kLongestNumber) {
        text[size] =
            length == 1 && static_cast<unsigned char>(utf8[at]) < 0x80 ? utf8[at] : kOtherCharacter;
      }
      at += length;
    }
  } else if (utf8.size() <= 4 * kLongestNumber) {
    size = static_cast<std::size_t>(WriteCodePage950(utf8, text) - text);
  } else {
    size = CodePage950Length(utf8);
  }
  if (TakesLength(kind, size)) {
    std::memcpy(judgement.number.data(), text, size);
    judgement.length = static_cast<std::uint8_t>(size);
    kind.judge({text, size}, judging, judgement);
    if (!ascii && judging.rules == Rules::kClassic) CountFaultsInCharacters(utf8, judgement);
    return;
  }
  judgement.kind = kind.kind;
  judgement.typed_length = static_cast<std::uint32_t>(
      std::min<std::size_t>(size, std::numeric_limits<std::uint32_t>::max()));
  judgement.AddFault(FaultCode::kLength, 0, 0);
}

// Judges into `judgement`, which is as a Judgement is made.
void JudgeMade(std::string_view utf8, const Judging& judging, Judgement& judgement) {
  judgement.rules = judging.rules;
  if (judging.kind) [[unlikely]] {
    JudgeAsKind(utf8, judging, judgement);
    return;
  }
  // The common case first: an ASCII text of a supported length, tested with loads of fixed size.
  if (JudgeAscii(utf8, judging, judgement)) return;
  // Anything else: no text, a text that is not ASCII (judged by its code-page-950 form), or an
  // unsupported length. A UTF-8 character of up to four bytes becomes at least one byte of code
  // page 950, so a longer text can have no supported length and need not be converted.
  if (utf8.empty()) return;
  if (utf8.size() <= 4 * kLongestNumber && !IsAscii(utf8) &&
      JudgeConverted(utf8, judging, judgement)) {
    return;
  }
  judgement = Judgement{};
  judgement.rules = judging.rules;
  judgement.AddFault(FaultCode::kLength, 0, 0);
}

}  // namespace

Judgement Judge(std::string_view utf8, const Judging& judging) {
  // Made in the caller's own object, so that nothing is made or copied twice.
  Judgement judgement;
  JudgeMade(utf8, judging, judgement);
  return judgement;
}

void Judge(std::string_view utf8, const Judging& judging, Judgement& judgement) {
  // Whatever the judgement held is cleared as a Judgement is made: its facts and faults reset,
  // its arrays left, which are read only as far as `length` and `fault_count` say.
  std::destroy_at(&judgement);
  std::construct_at(&judgement);
  JudgeMade(utf8, judging, judgement);
}

}  // namespace quenlor
