// Shared fixtures of the engine tests.
#pragma once

#include "engine/birth_date.h"
#include "engine/kinds.h"
#include "engine/make.h"
#include "engine/verdict.h"

#include <optional>
#include <string>
#include <string_view>

namespace quenlor::testing {

// Fixes today's date for the life of the object, so that verdicts never depend on the clock.
class ScopedToday {
 public:
  explicit ScopedToday(int date_number) { FixTodayDate(date_number); }
  ~ScopedToday() { FixTodayDate(0); }
  ScopedToday(const ScopedToday&) = delete;
  ScopedToday& operator=(const ScopedToday&) = delete;
};

// Today as the judges take it, for the day `date_number` (yyyymmdd).
inline Today DayOf(int date_number) {
  return TodayOf(date_number);
}

// A random Taiwan resident certificate number of the 2021 form (8 or 9 as its second character)
// or of the older form (A to D), made as Make makes it by today's rules against TodayDate().
inline std::string MakeTaiwanResident(ResidentForm form) {
  MakeRequest request;
  request.form = form;
  return MakeNumber(NumberKind::kTaiwanResident, Judging{TodayDate(), Rules::kCurrent}, request);
}

// A random Korea number by today's rules against TodayDate(): born kMakeYoungest to kMakeOldest
// years before today's year, a citizen's or a foreign resident's, its seventh digit giving the
// century, with a check digit.
inline std::string MakeKoreaByCurrentRules() {
  return MakeNumber(NumberKind::kKorea, Judging{TodayDate(), Rules::kCurrent}, {});
}

// True for a success sentence, false for a fault verdict or the unsupported-number sentence: every
// success sentence, and nothing else, opens with "「".
inline bool VerdictIsValid(std::string_view verdict) {
  return verdict.starts_with("「");
}

// 您輸入的「...」是錯誤或程式不支援的的身分證字號！請重新輸入.... with the text as typed.
inline std::string UnsupportedNumberText(std::string_view utf8) {
  const UnsupportedPieces pieces = UnsupportedSentencePieces(Language::kTraditionalChinese);
  std::string echo(MaxEchoSize(utf8.size()), '\0');
  echo.resize(static_cast<std::size_t>(WriteEcho(utf8, echo.data()) - echo.data()));
  return std::string(pieces.opening) + echo + std::string(pieces.end);
}

// The fields of one number, owning their texts: the judgement with its verdict beside it.
struct NumberFacts {
  std::optional<NumberKind> kind;
  bool valid = false;
  std::string verdict;  // VerdictForInput's sentence; empty for the empty text
  std::optional<Gender> gender;
  std::optional<BirthDate> birth_date;
  std::optional<std::string> birthplace;
  std::optional<std::string> upgraded;
  std::optional<char> expected_check;
};

// The verdict of `utf8` with the facts it words, judged against TodayDate() by the classic rules.
inline NumberFacts DescribeNumber(std::string_view utf8) {
  std::string verdict(MaxVerdictSize(utf8.size()), '\0');
  const WrittenVerdict written = WriteVerdict(utf8, Judging{TodayDate()}, verdict.data());
  verdict.resize(static_cast<std::size_t>(written.end - verdict.data()));
  const Judgement& found = written.judgement;
  NumberFacts facts;
  facts.kind = found.kind;
  facts.valid = found.valid;
  facts.verdict = std::move(verdict);
  facts.gender = found.gender;
  facts.birth_date = found.birth_date;
  if (const std::string_view place = BirthplaceText(found); !place.empty()) {
    facts.birthplace = std::string(place);
  }
  if (found.upgraded) facts.upgraded = std::string(found.upgraded->begin(), found.upgraded->end());
  facts.expected_check = found.expected_check;
  return facts;
}

// The verdict of `number` judged by today's rules on the day `date_number`.
inline std::string CurrentVerdict(std::string_view number, int date_number) {
  return VerdictForInput(number, Judging{DayOf(date_number), Rules::kCurrent}).value_or("");
}

// The verdict of `number` judged by the classic rules on the day `date_number`.
inline std::string ClassicVerdict(std::string_view number, int date_number) {
  return VerdictForInput(number, Judging{DayOf(date_number), Rules::kClassic}).value_or("");
}

// A verdict case: the input and the exact UTF-8 sentence it must give.
struct Case {
  const char* input;
  const char* expected;
};

}  // namespace quenlor::testing
