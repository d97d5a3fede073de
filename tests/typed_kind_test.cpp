#include "engine/json.h"
#include "engine/judgement.h"
#include "engine/kinds.h"
#include "engine/verdict.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace quenlor {
namespace {

// A text checked as one kind is judged as that kind whatever its length: a length the kind has
// goes to its judge even when another kind would claim it, any other gets the one length fault,
// which says the lengths the text has and the kind needs.
TEST(JudgeAsKind, JudgedAsTheKindAskedFor) {
  struct KindCase {
    const char* input;
    NumberKind kind;
    Rules rules;
    const char* traditional;
    const char* english;
    const char* korean;
    const char* faults;  // as the JSON line has them
  };
  const KindCase cases[] = {
      // The length Hong Kong would take, checked as Taiwan.
      {"A12345678", NumberKind::kTaiwan, Rules::kClassic,
       "應該是10碼，而不是9碼，才是正確的台灣身分證字號。",
       "“A12345678” is not a valid Taiwan identity card number: it should have 10 characters, not "
       "9.",
       "“A12345678”은(는) 유효한 대만 신분증 번호가 아닙니다: 9자리가 아니라 10자리여야 합니다.",
       "[{\"code\":\"length\",\"has\":9,\"needs\":[10]}]"},
      // A resident certificate's number, checked as an identity card: no certificate is claimed.
      {"A800000014", NumberKind::kTaiwan, Rules::kCurrent,
       "第二碼應該是男性(1)或女性(2)，才是正確的台灣身分證字號。",
       "“A800000014” is not a valid Taiwan identity card number: character 2 (8) should be 1 "
       "(male) or 2 (female).",
       "“A800000014”은(는) 유효한 대만 신분증 번호가 아닙니다: 2번째 자리(8)는 1(남성) 또는 "
       "2(여성)이어야 합니다.",
       "[{\"code\":\"gender\",\"from\":2,\"to\":2}]"},
      // A kind of two lengths names both.
      {"A12", NumberKind::kHongKong, Rules::kClassic,
       "應該是8或9碼，而不是3碼，才是正確的香港身分證字號。",
       "“A12” is not a valid Hong Kong identity card number: it should have 8 or 9 characters, "
       "not 3.",
       "“A12”은(는) 유효한 홍콩 신분증 번호가 아닙니다: 3자리가 아니라 8 또는 9자리여야 합니다.",
       "[{\"code\":\"length\",\"has\":3,\"needs\":[8,9]}]"},
      // A valid number of the kind asked for is valid as ever.
      {"A123456789", NumberKind::kTaiwan, Rules::kClassic,
       "「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。",
       "“A123456789” is a valid Taiwan identity card number of a male holder whose birthplace is "
       "Taipei City.",
       "“A123456789”은(는) 유효한 대만 신분증 번호입니다. 성별은 남성, 출생지는 타이베이시입니다.",
       "[]"},
      // By the classic rules a Chinese character is two bytes of the number, as ever; by today's
      // one character.
      {"中12345678", NumberKind::kTaiwan, Rules::kClassic, nullptr, nullptr, nullptr, nullptr},
      {"中12345678", NumberKind::kTaiwan, Rules::kCurrent, nullptr, nullptr, nullptr,
       "[{\"code\":\"length\",\"has\":9,\"needs\":[10]}]"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.input);
    const Judging judging{testing::DayOf(20260615), c.rules, c.kind};
    const Judgement judgement = Judge(c.input, judging);
    ASSERT_EQ(judgement.kind, c.kind);
    if (c.traditional != nullptr) {
      EXPECT_EQ(VerdictForInput(c.input, judging).value_or(""), c.traditional);
    }
    if (c.english != nullptr) {
      EXPECT_EQ(VerdictForInput(c.input, judging, Language::kEnglish).value_or(""), c.english);
    }
    if (c.korean != nullptr) {
      EXPECT_EQ(VerdictForInput(c.input, judging, Language::kKorean).value_or(""), c.korean);
    }
    if (c.faults != nullptr) {
      char line[MaxJsonLineSize(64)];
      char scratch[MaxVerdictSize(64)];
      const std::string json(line,
                             WriteJsonLine(c.input, judgement, Language::kEnglish, scratch, line));
      EXPECT_NE(json.find(std::string("\"faults\":") + c.faults + "}"), std::string::npos) << json;
    }
  }
  // Classic: 中 is two bytes, so the text has the ten a Taiwan number has, and its first position
  // is no letter.
  const Judgement classic =
      Judge("中12345678", Judging{testing::DayOf(20260615), Rules::kClassic, NumberKind::kTaiwan});
  ASSERT_FALSE(classic.faults().empty());
  EXPECT_EQ(classic.faults()[0].code, FaultCode::kLetter);
}

// The empty text is no number whatever the kind; a long text is told its whole length.
TEST(JudgeAsKind, EmptyAndLongTexts) {
  const Judging judging{testing::DayOf(20260615), Rules::kCurrent, NumberKind::kChina};
  const Judgement empty = Judge("", judging);
  EXPECT_FALSE(empty.kind);
  EXPECT_TRUE(empty.faults().empty());
  const std::string long_text(100000, '1');
  const Judgement judgement = Judge(long_text, judging);
  EXPECT_EQ(judgement.kind, NumberKind::kChina);
  EXPECT_EQ(judgement.typed_length, 100000U);
  EXPECT_NE(VerdictForInput(long_text, judging, Language::kEnglish)
                .value_or("")
                .find("it should have 18 characters, not 100000."),
            std::string::npos);
}

}  // namespace
}  // namespace quenlor
