#include "engine/json.h"
#include "engine/kinds.h"
#include "engine/verdict.h"
#include "engine/wording.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace quenlor {
namespace {

constexpr Today kToday = TodayOf(20250601);

// `number` with one character changed so that it is no longer valid but still of `kind`: each
// position from the last, each replacement in turn, the first that does it.
std::string Spoilt(const std::string& number, const Judging& judging, NumberKind kind) {
  for (std::size_t at = number.size(); at-- > 0;) {
    for (const char c : {'0', '1', 'A', 'Z', '9'}) {
      std::string spoilt = number;
      spoilt[at] = c;
      const Judgement judgement = Judge(spoilt, judging);
      if (!judgement.valid && judgement.kind == kind) return spoilt;
    }
  }
  ADD_FAILURE() << number << " cannot be spoilt";
  return number;
}

std::string Sentence(std::string_view number, const Judgement& judgement, Language language) {
  std::string sentence(MaxVerdictSize(number.size()), '\0');
  sentence.resize(static_cast<std::size_t>(
      WriteWording(number, judgement, language, sentence.data()) - sentence.data()));
  return sentence;
}

std::string Line(std::string_view number, const Judgement& judgement, Language language) {
  std::string scratch(MaxVerdictSize(number.size()), '\0');
  std::string line(MaxJsonLineSize(number.size()), '\0');
  line.resize(static_cast<std::size_t>(
      WriteJsonLine(number, judgement, language, scratch.data(), line.data()) - line.data()));
  return line;
}

// Every kind of the registry, by both rule sets, in every language, its example and a spoilt
// copy: the judgement is of the kind, the sentence of faults names it in the language, the JSON
// line names it, and the sentence is the same as the one the JSON line carries.
TEST(Registry, EveryKindRuleSetLanguageAndValidity) {
  for (const KindInfo& kind : Kinds()) {
    for (const Rules rules : {Rules::kClassic, Rules::kCurrent}) {
      const Judging judging{kToday, rules};
      const std::string valid(kind.example);
      SCOPED_TRACE(std::string(kind.name) + " " + std::string(RulesName(rules)));
      if (kind.current_rules_only && rules == Rules::kClassic) {
        // The classic rules know no such kind: its numbers are another kind's of their length.
        const Judgement judgement = Judge(valid, judging);
        EXPECT_NE(judgement.kind, kind.kind);
        EXPECT_EQ(judgement.kind, KindForLength(valid.size()));
        continue;
      }
      const std::string spoilt = Spoilt(valid, judging, kind.kind);
      for (const Language language : kLanguages) {
        SCOPED_TRACE(LanguageTag(language));
        for (const std::string& number : {valid, spoilt}) {
          SCOPED_TRACE(number);
          const Judgement judgement = Judge(number, judging);
          ASSERT_EQ(judgement.kind, kind.kind);
          EXPECT_EQ(judgement.valid, number == valid);
          const std::string sentence = Sentence(number, judgement, language);
          EXPECT_FALSE(sentence.empty());
          if (!judgement.valid) {
            EXPECT_NE(sentence.find(KindNameIn(kind.kind, language)), std::string::npos)
                << sentence;
          }
          const std::string line = Line(number, judgement, language);
          EXPECT_NE(line.find("\"kind\":\"" + std::string(kind.name) + "\""), std::string::npos)
              << line;
          EXPECT_EQ(VerdictForInput(number, judging, language), sentence);
        }
      }
    }
  }
}

// Each length that some kind takes is chosen by exactly one kind that takes every number of it;
// a kind that shares a length claims its numbers by their characters.
TEST(Registry, EachLengthHasOneKindThatTakesEveryNumber) {
  for (const KindInfo& kind : Kinds()) {
    for (const std::uint8_t length : kind.lengths) {
      if (length == 0) continue;
      const std::optional<NumberKind> chosen = KindForLength(length);
      ASSERT_TRUE(chosen.has_value()) << kind.name;
      if (kind.claims == nullptr) {
        EXPECT_EQ(*chosen, kind.kind) << kind.name;
      } else {
        EXPECT_NE(*chosen, kind.kind) << kind.name;
        EXPECT_EQ(KindOf(*chosen).claims, nullptr) << kind.name;
      }
    }
  }
}

// A claim whose kind says it does not read the day for a number gives the same answer for it on
// every day: the numbers of the kind's lengths with each character of its example changed in turn
// to each digit and letter, on the days around the forms' first and last days and far from them.
TEST(Registry, ClaimsThatDoNotReadTheDayAreTheSameOnEveryDay) {
  const int days[] = {10101, 19991231, 20210101, 20210102, 20250601, 20311231, 20320101, 99991231};
  for (const KindInfo& kind : Kinds()) {
    if (kind.claims == nullptr || kind.claim_reads_today == nullptr) continue;
    const std::string example(kind.example);
    int unread = 0;
    for (std::size_t at = 0; at < example.size(); ++at) {
      for (const char c : std::string_view("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        std::string number = example;
        number[at] = c;
        if (kind.claim_reads_today(number)) continue;
        ++unread;
        for (const Rules rules : {Rules::kClassic, Rules::kCurrent}) {
          const bool first = kind.claims(number, Judging{TodayOf(days[0]), rules});
          for (const int day : days) {
            EXPECT_EQ(kind.claims(number, Judging{TodayOf(day), rules}), first)
                << kind.name << " " << number << " " << day;
          }
        }
      }
    }
    EXPECT_GT(unread, 0) << kind.name;  // the test saw numbers whose claim does not read the day
  }
}

// Every language names every kind, each with a name of its own.
TEST(Registry, EveryLanguageNamesEveryKindApart) {
  for (const Language language : kLanguages) {
    for (const KindInfo& a : Kinds()) {
      EXPECT_FALSE(KindNameIn(a.kind, language).empty()) << a.name;
      for (const KindInfo& b : Kinds()) {
        if (a.kind != b.kind) {
          EXPECT_NE(KindNameIn(a.kind, language), KindNameIn(b.kind, language))
              << LanguageTag(language) << " " << a.name << " " << b.name;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quenlor
