// libFuzzer target: arbitrary bytes through VerdictForInput, through each verdict builder at its
// own length, through compacting, and as the seed of each generator. Every verdict must have one of
// the shapes the program can show; anything else aborts the run with the input that caused it.
//
//   make fuzz        about a minute, as part of `make test`
//   make fuzz-long   an hour, or FUZZ_SECONDS=... for any other time

#include "engine/birth_date.h"
#include "engine/compact.h"
#include "engine/encoding.h"
#include "engine/judgement.h"
#include "engine/kinds.h"
#include "engine/kinds/china.h"
#include "engine/kinds/china15.h"
#include "engine/kinds/hong_kong.h"
#include "engine/kinds/korea.h"
#include "engine/kinds/taiwan.h"
#include "engine/make.h"
#include "engine/random.h"
#include "engine/verdict.h"
#include "engine/wording.h"
#include "tests/test_support.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor {
namespace {

using BuilderFunction = std::string (*)(std::string_view);

// The Traditional verdict builder of one length, and how its sentences of faults end.
struct Builder {
  std::size_t length;
  BuilderFunction verify;
  std::string_view closing;
};

constexpr std::array<Builder, 6> kBuilders{{
    {8, VerifyHongKong, "才是正確的香港身分證字號。"},
    {9, VerifyHongKong, "才是正確的香港身分證字號。"},
    {10, VerifyTaiwan, "才是正確的台灣身分證字號。"},
    {13, VerifyKorea, "才是正確的韓國身分證字號。"},
    {15, VerifyChina15, "才是正確的中國舊身分證字號。"},
    {18, VerifyChina18, "才是正確的中國身分證字號。"},
}};

constexpr std::string_view kOpen = "「";
constexpr std::string_view kClose = "」";
constexpr std::string_view kFaultEnd = "，";

const Builder* BuilderOfLength(std::size_t length) {
  for (const Builder& kind : kBuilders) {
    if (kind.length == length) return &kind;
  }
  return nullptr;
}

[[noreturn]] void Fail(const char* what, std::string_view input, std::string_view verdict) {
  std::fprintf(stderr, "\n%s\n  input:   ", what);
  for (const char c : input) std::fprintf(stderr, "%02X ", static_cast<unsigned char>(c));
  std::fprintf(stderr, "\n  verdict: %.*s\n", static_cast<int>(verdict.size()), verdict.data());
  std::abort();
}

// Well-formed UTF-8, decoded independently of the engine's own ValidUtf8: every sequence has the
// length its first byte announces, continuation bytes 10xxxxxx, the shortest form for its code
// point, and a code point that is neither a surrogate nor above U+10FFFF.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > text.size()) return false;
    std::uint32_t code = length == 1 ? lead : lead & (0x7FU >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3FU);
    }
    constexpr std::array<std::uint32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// No character that a text view would break the line at.
bool IsOneLine(std::string_view text) {
  return text.find_first_of("\n\v\f\r") == std::string_view::npos &&
         text.find("\xC2\x85") == std::string_view::npos &&      // U+0085 next line
         text.find("\xE2\x80\xA8") == std::string_view::npos &&  // U+2028 line separator
         text.find("\xE2\x80\xA9") == std::string_view::npos;    // U+2029 paragraph separator
}

// Checks what every verdict of `kind` must be for the CP950 bytes `number`: a success sentence
// that opens with the number itself in corner brackets, or fault phrases and the kind's closing.
void CheckBuilderVerdict(const Builder& kind, std::string_view number, std::string_view verdict) {
  if (!IsUtf8(verdict)) Fail("verdict is not valid UTF-8", number, verdict);
  if (!IsOneLine(verdict)) Fail("verdict has a line break", number, verdict);
  if (verdict.starts_with(kOpen)) {
    // Only ASCII letters and digits pass the character tests, so the number is shown as it is.
    const std::string head = std::string(kOpen) + std::string(number) + std::string(kClose);
    if (!verdict.starts_with(head)) Fail("success sentence lacks the number", number, verdict);
    if (!verdict.ends_with("。")) Fail("success sentence does not end in 。", number, verdict);
    return;
  }
  if (!verdict.ends_with(kind.closing)) Fail("verdict lacks its closing phrase", number, verdict);
  const std::string_view faults = verdict.substr(0, verdict.size() - kind.closing.size());
  if (faults.empty() || !faults.ends_with(kFaultEnd)) {
    Fail("closing phrase without fault phrases", number, verdict);
  }
}

void CheckVerdictForInput(std::string_view utf8) {
  const std::optional<std::string> first = VerdictForInput(utf8);
  if (utf8.empty() != !first.has_value()) Fail("result present exactly when empty", utf8, "");
  if (!first) return;
  const std::string& verdict = *first;

  const std::string number = ToCodePage950(utf8);
  if (const Builder* kind = BuilderOfLength(number.size())) {
    // A valid number is echoed as judged, in its code-page-950 form: ASCII, without the tag
    // characters that form drops.
    CheckBuilderVerdict(*kind, number, verdict);
    if (verdict != kind->verify(number)) Fail("not the verdict of its builder", utf8, verdict);
  } else {
    if (!verdict.starts_with("您輸入的「") ||
        !verdict.ends_with("」是錯誤或程式不支援的的身分證字號！請重新輸入....")) {
      Fail("unsupported length without the unsupported sentence", utf8, verdict);
    }
    if (!IsUtf8(verdict)) Fail("verdict is not valid UTF-8", utf8, verdict);
    if (!IsOneLine(verdict)) Fail("verdict has a line break", utf8, verdict);
  }

  if (VerdictForInput(utf8) != first) Fail("same input, another verdict", utf8, verdict);
}

// The writer itself in every language, in a buffer of exactly its bound, so that writing past the
// bound is a heap overflow: the same text as its string wrapper and as the wording of the
// judgement alone, a judgement that agrees with the text, and the bound kept.
void CheckWriter(std::string_view utf8, Rules rules) {
  const std::size_t room = MaxVerdictSize(utf8.size());
  const std::unique_ptr<char[]> buffer(new char[room]);
  const std::unique_ptr<char[]> worded(new char[room]);
  const Judging judging{TodayDate(), rules};
  const Judgement judgement = Judge(utf8, judging);
  for (const Language language : kLanguages) {
    const WrittenVerdict written = WriteVerdict(utf8, judging, buffer.get(), language);
    const std::string_view verdict(buffer.get(),
                                   static_cast<std::size_t>(written.end - buffer.get()));
    if (verdict != VerdictForInput(utf8, judging, language).value_or("")) {
      Fail("writer and wrapper differ", utf8, verdict);
    }
    const char* end = WriteWording(utf8, judgement, language, worded.get());
    if (verdict != std::string_view(worded.get(), static_cast<std::size_t>(end - worded.get()))) {
      Fail("wording of the judgement is not the writer's", utf8, verdict);
    }
    if (!IsUtf8(verdict)) Fail("verdict is not valid UTF-8", utf8, verdict);
    if (!IsOneLine(verdict)) Fail("verdict has a line break", utf8, verdict);
    if (std::any_of(verdict.begin(), verdict.end(), [](char c) {
          const auto byte = static_cast<unsigned char>(c);
          return byte < 0x20 || byte == 0x7F;
        })) {
      Fail("verdict holds a control character", utf8, verdict);
    }
    if (utf8.empty() != verdict.empty()) Fail("a verdict exactly when not empty", utf8, verdict);
    if (language == Language::kTraditionalChinese &&
        judgement.valid != (!verdict.empty() && testing::VerdictIsValid(verdict))) {
      Fail("validity is not the verdict's", utf8, verdict);
    }
  }
  const std::string_view verdict(buffer.get(), 0);
  const Judgement& facts = judgement;
  if (facts.rules != rules) Fail("facts of other rules", utf8, verdict);
  // A number is valid exactly when it has no fault; every fault lies inside the number.
  if (!utf8.empty() && facts.valid == (facts.fault_count != 0)) {
    Fail("valid with faults, or invalid without", utf8, verdict);
  }
  for (const Fault& fault : facts.faults()) {
    if (fault.code == FaultCode::kLength) {
      if (facts.kind || fault.from != 0) Fail("length fault of a kind", utf8, verdict);
      continue;
    }
    // Positions count characters of the text as given.
    if (fault.from < 1 || fault.from > fault.to || fault.to > facts.character_length()) {
      Fail("fault outside the number", utf8, verdict);
    }
    if ((fault.code == FaultCode::kCheck) != (fault.expected != 0)) {
      Fail("check fault without its character or position", utf8, verdict);
    }
  }
  // The check character is the number's last position as its judge counted them: by the classic
  // rules the last byte of code page 950, which a tag character after it does not move.
  for (const Fault& fault : facts.faults_in_bytes()) {
    if (fault.code == FaultCode::kCheck && fault.to != facts.length) {
      Fail("check fault without its character or position", utf8, verdict);
    }
  }
  // A kind that claims numbers of a length it shares may take them instead, on the rules it is
  // judged by. The classic rules take the length of the code-page-950 form, today's the number of
  // characters (a byte that starts no UTF-8 sequence one of its own).
  std::size_t characters = 0;
  for (std::size_t at = 0; at < utf8.size(); ++characters) {
    at += std::max<std::size_t>(Utf8SequenceLength(utf8.substr(at)), 1);
  }
  const std::size_t length = rules == Rules::kClassic ? CodePage950Length(utf8) : characters;
  const bool claimed =
      facts.kind && KindOf(*facts.kind).claims != nullptr &&
      (KindOf(*facts.kind).lengths[0] == length || KindOf(*facts.kind).lengths[1] == length) &&
      (rules == Rules::kCurrent || !KindOf(*facts.kind).current_rules_only);
  if (facts.kind != KindForLength(length) && !claimed) {
    Fail("kind of another length", utf8, verdict);
  }
  if (facts.kind && facts.length != length) Fail("length not the number's", utf8, verdict);
  if (rules == Rules::kClassic &&
      (facts.check_digit || facts.foreigner || facts.permit || !AreaText(facts).empty())) {
    Fail("facts that only today's rules give", utf8, verdict);
  }
  if (!facts.valid && (facts.gender || facts.birth_date || !BirthplaceText(facts).empty() ||
                       !AreaText(facts).empty() || facts.upgraded || facts.category)) {
    Fail("facts of a number that is not valid", utf8, verdict);
  }
}

// Each builder gets exactly its length in a buffer of that size, so that a read past the end is
// a heap overflow: the input's first bytes, padded with "0".
void CheckBuilders(std::string_view data) {
  for (const Builder& kind : kBuilders) {
    const std::unique_ptr<char[]> buffer(new char[kind.length]);
    std::memset(buffer.get(), '0', kind.length);
    std::memcpy(buffer.get(), data.data(), std::min(data.size(), kind.length));
    const std::string_view number(buffer.get(), kind.length);
    const std::string verdict = kind.verify(number);
    CheckBuilderVerdict(kind, number, verdict);
    if (kind.verify(number) != verdict) Fail("same number, another verdict", number, verdict);
  }
}

// The input seeds the random source and picks a day; every kind is made through the registry by
// both rules, and each number made must pass its own check on that day by those rules, or the
// request be refused. The default generators of the window are checked on the fixed day.
void CheckGenerators(std::string_view data) {
  std::uint32_t seed = 2166136261U;  // FNV-1a
  for (const char c : data) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619U;
  SeedRandom(seed);
  const auto check = [](const std::string& number, const Judging& judging) {
    const Judgement judgement = Judge(number, judging);
    if (!judgement.valid) {
      Fail("generated number fails its check", number,
           VerdictForInput(number, judging).value_or(""));
    }
  };
  const Judging fixed{TodayDate()};
  for (std::string (*make)() : {MakeTaiwan, MakeHongKong, MakeChina, MakeKorea}) {
    check(make(), fixed);
  }
  // Days of the years 1 to 9999, from the seed.
  const int day_number = static_cast<int>(seed % 3652059U);
  int year = 1 + day_number / 366;
  const int month = 1 + static_cast<int>((seed >> 8) % 12U);
  const int day = 1 + static_cast<int>((seed >> 16) % 28U);
  year = std::min(year, 9999);
  for (const Rules rules : {Rules::kClassic, Rules::kCurrent}) {
    const Judging judging{TodayOf(year * 10000 + month * 100 + day), rules};
    for (const KindInfo& kind : Kinds()) {
      for (const ResidentForm form : {ResidentForm::k2021, ResidentForm::kLegacy}) {
        MakeRequest request;
        if (kind.has_form) request.form = form;
        const Made made = Make(kind.kind, judging, request);
        if (!made.refusal) check(made.number, judging);
        if (!kind.has_form) break;
      }
    }
  }
}

}  // namespace
}  // namespace quenlor

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Verdicts carry remarks that depend on today; a fixed day makes every finding reproducible.
  quenlor::FixTodayDate(20240315);
  return 0;
}

namespace quenlor {
namespace {

// Compacting, into a buffer of exactly the text's size: it never lengthens a text, changes
// nothing the second time, keeps well-formed UTF-8 well-formed and leaves other bytes whole.
void CheckCompact(std::string_view bytes) {
  const auto out = std::make_unique<char[]>(bytes.size() + 1);
  const char* end = WriteCompactNumber(bytes, out.get());
  if (end < out.get() || end > out.get() + bytes.size()) Fail("compacting lengthened", bytes, "");
  const std::string compact(out.get(), static_cast<std::size_t>(end - out.get()));
  if (compact != CompactNumber(bytes))
    Fail("CompactNumber differs from its writer", bytes, compact);
  if (CompactNumber(compact) != compact) Fail("compacting twice changes more", bytes, compact);
  const bool utf8 = IsUtf8(bytes);
  if (utf8 && !IsUtf8(compact)) Fail("compacting broke UTF-8", bytes, compact);
  if (!utf8 && compact != bytes) Fail("a text that is not UTF-8 was changed", bytes, compact);
}

}  // namespace
}  // namespace quenlor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  quenlor::CheckVerdictForInput(bytes);
  quenlor::CheckWriter(bytes, quenlor::Rules::kClassic);
  quenlor::CheckWriter(bytes, quenlor::Rules::kCurrent);
  quenlor::CheckBuilders(bytes);
  quenlor::CheckCompact(bytes);
  quenlor::CheckGenerators(bytes);
  return 0;
}
