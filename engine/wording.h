// The verdict sentence: one wording of a judgement, in one of the languages. Each language is one
// file of phrases and names (engine/languages/), compiled into constant tables when the program
// is built; the writer that fills them in (engine/wording.cpp) is shared.
#pragma once

#include "engine/judgement.h"
#include "engine/language_list.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor {

// The languages (Language, kLanguages) are generated from their files in engine/languages/, one
// file a language. Traditional Chinese is the program's own wording and the default everywhere.

// The language's tag: "zh-Hant", "zh-Hans", "en", "ko".
std::string_view LanguageTag(Language language);

// The name of a kind of number in a language, as its sentence of faults says it: "Taiwan identity
// card number", 台灣身分證字號.
std::string_view KindNameIn(NumberKind kind, Language language);

// The language of a BCP 47 tag as browsers and systems name languages, by lookup: letters in any
// case, subtags after the ones that decide ignored. zh-Hant, zh-TW, zh-HK, zh-MO and zh-Hant-*
// are Traditional Chinese; zh-Hans, zh-CN, zh-SG, zh-Hans-* and zh alone Simplified (a script
// subtag decides before a region); en and en-* English; ko and ko-* Korean. Nullopt for a tag of no
// wording, or for anything that is no tag (empty, other characters than letters, digits and
// hyphens, an empty subtag, over 35 bytes as no language tag needs).
std::optional<Language> LanguageOfTag(std::string_view tag);

// The room the verdict of any number of a supported length needs in every language; the writers
// may write up to 64 bytes past a verdict's end, within this room.
inline constexpr std::size_t kMaxNumberVerdictSize = 1024;

// The most bytes WriteEcho writes for `input_size` bytes: three for each.
constexpr std::size_t MaxEchoSize(std::size_t input_size) {
  return 3 * input_size;
}

// The fixed bytes around the echo of the unsupported-number sentence, in the longest language.
inline constexpr std::size_t kMaxUnsupportedFixedSize = 192;

// The most bytes a verdict of an input of `input_size` bytes takes, in any language.
constexpr std::size_t MaxVerdictSize(std::size_t input_size) {
  return std::max(kMaxNumberVerdictSize, kMaxUnsupportedFixedSize + MaxEchoSize(input_size));
}

// Writes the verdict that `judgement` words for the number typed as `utf8` (the text it judged)
// at `out`, which must have room for MaxVerdictSize(utf8.size()) bytes, and returns its end. The
// empty text's judgement has no verdict: nothing is written. The sentence is one line of valid
// UTF-8 without TAB or any other control character.
char* WriteWording(std::string_view utf8, const Judgement& judgement, Language language, char* out);

// True when the verdict of `judgement` in `language` holds what was typed, echoed (WriteEcho), and
// so any quote or backslash typed: the unsupported-number sentence, and a verdict of faults in a
// language whose sentence of faults names the number (English opens with it). Every other verdict
// is the engine's own words and a number that passed its tests. The engine's own words hold no
// quote and no backslash, but for quotation marks around the echo of the unsupported-number
// sentence: in any other verdict, only the echo of what was typed can hold one.
constexpr bool EchoesTypedText(const Judgement& judgement, Language language) {
  return !judgement.kind ||
         (!judgement.valid && kFaultsEchoNumber[static_cast<std::size_t>(language)]);
}

// The two fixed pieces of the unsupported-number sentence, before and after the echo of what was
// typed (WriteEcho): the sentence of a text written piece by piece is opening + echo + end.
struct UnsupportedPieces {
  std::string_view opening;
  std::string_view end;
};
UnsupportedPieces UnsupportedSentencePieces(Language language);

// Writes `utf8` fit to stand inside a one-line sentence: bytes that are not UTF-8 and every control
// character (C0, DEL and C1, line breaks and TAB among them) and U+2028 and U+2029 become U+FFFD;
// everything else is kept as typed. At most MaxEchoSize(utf8.size()) bytes; one pass.
char* WriteEcho(std::string_view utf8, char* out);

// The length of `text` without a last UTF-8 sequence that further bytes could still complete (at
// most three bytes are left out). A long text echoed piece by piece, each piece cut here and the
// bytes left out carried to the next, gives the same bytes as the text echoed whole.
std::size_t Utf8CompletePrefix(std::string_view text);

// The verdict of a number of one kind's length, judged by `judge` against TodayDate() by the
// classic rules and worded in Traditional Chinese: the text of the Verify functions.
std::string VerdictText(std::string_view number,
                        void (*judge)(std::string_view, const Judging&, Judgement&));

// 「西元 1985 年 1 月 1 日」 for (85, 1, 1), as the Traditional verdicts word a birth date, with
// "(尚未出生)" after a date later than today or "(破世界紀錄的人瑞)" when the holder would be in a
// 117th year or older. The empty text when the date does not exist. A two-digit year is widened
// first (WidenYear).
std::string BirthDateText(int year, int month, int day);

}  // namespace quenlor
