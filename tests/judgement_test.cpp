#include "engine/judgement.h"

#include "engine/kinds.h"
#include "engine/verdict.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quenlor {
namespace {

using testing::DayOf;

// "check 10=9", "letter 1-1": a judgement's faults on one line.
std::string FaultsOf(const Judgement& judgement) {
  std::string text;
  for (const Fault& fault : judgement.faults()) {
    if (!text.empty()) text += ' ';
    text += FaultCodeName(fault.code);
    if (fault.code == FaultCode::kLength) continue;
    text += ' ' + std::to_string(fault.from) + '-' + std::to_string(fault.to);
    if (fault.code == FaultCode::kCheck) text += std::string("=") + fault.expected;
  }
  return text;
}

struct FaultCase {
  const char* input;
  Rules rules;
  const char* faults;
  const char* verdict;  // the Traditional sentence that words them
};

// Each fault code at each position it can take, in every kind, with the sentence it words.
TEST(Judge, FaultsOfEachKindAtEachPosition) {
  constexpr Rules kClassic = Rules::kClassic;
  constexpr Rules kCurrent = Rules::kCurrent;
  const FaultCase cases[] = {
      // Taiwan: the letter, the gender digit and the serial digits together, then the check.
      {"1A2B345678", kClassic, "letter 1-1 gender 2-2 digits 3-9",
       "第一碼應該是英文字母，第二碼應該是男性(1)或女性(2)，第3-9碼應該是數字(0)~(9)，"
       "才是正確的台灣身分證字號。"},
      {"a123456789", kClassic, "letter 1-1", "第一碼應該是英文字母，才是正確的台灣身分證字號。"},
      {"A323456789", kClassic, "gender 2-2",
       "第二碼應該是男性(1)或女性(2)，才是正確的台灣身分證字號。"},
      {"A1234567B9", kClassic, "digits 3-9",
       "第3-9碼應該是數字(0)~(9)，才是正確的台灣身分證字號。"},
      {"A12345678X", kClassic, "check 10-10=9",
       "最後一碼檢查碼應該是(9)，才是正確的台灣身分證字號。"},
      // Resident certificates: the second character chose the kind, so no gender fault.
      {"1800000014", kCurrent, "letter 1-1",
       "第一碼應該是英文字母，才是正確的台灣外來人口統一證號。"},
      {"A8000000X4", kCurrent, "digits 3-9",
       "第3-9碼應該是數字(0)~(9)，才是正確的台灣外來人口統一證號。"},
      {"A800000015", kCurrent, "check 10-10=4",
       "最後一碼檢查碼應該是(4)，才是正確的台灣外來人口統一證號。"},
      // Hong Kong, both forms.
      {"1A23456B", kClassic, "letter 1-1 digits 2-7",
       "第一碼應該是英文字母，第2-7碼應該是數字(0)~(9)，才是正確的香港身分證字號。"},
      {"A1234560", kClassic, "check 8-8=3", "最後一碼檢查碼應該是(3)，才是正確的香港身分證字號。"},
      {"A1B23456X", kClassic, "letter 1-2 digits 3-8",
       "第1-2碼應該是英文字母，第3-8碼應該是數字(0)~(9)，才是正確的香港身分證字號。"},
      {"AB123456A", kClassic, "check 9-9=9", "最後一碼檢查碼應該是(9)，才是正確的香港身分證字號。"},
      // Korea: the digits alone; the date and gender digit together; the check.
      {"80010112345A0", kClassic, "digits 1-12",
       "第1-12碼應該是數字(0)~(9)，才是正確的韓國身分證字號。"},
      {"8013013234560", kClassic, "birth-date 1-6 gender 7-7",
       "第1-6碼的出生日期應該是正確的日期格式，第7碼應該是男性(1)或女性(2)，"
       "才是正確的韓國身分證字號。"},
      {"8001011234561", kClassic, "check 13-13=0",
       "最後一碼檢查碼應該是(0)，才是正確的韓國身分證字號。"},
      {"0102291000006", kCurrent, "birth-date 1-6",
       "第1-6碼的出生日期應該是正確的日期格式，才是正確的韓國身分證字號。"},
      {"800101123456X", kCurrent, "check 13-13=0",
       "最後一碼檢查碼應該是(0)，才是正確的韓國身分證字號。"},
      // Mainland: the first fault only.
      {"X10101198001010010", kClassic, "digits 1-17",
       "第1-17碼應該是數字(0)~(9)，才是正確的中國身分證字號。"},
      {"110101198002300019", kClassic, "birth-date 7-14",
       "第7-14碼的出生日期應該是正確的日期格式，才是正確的中國身分證字號。"},
      {"11010119800101007x", kClassic, "check 18-18=X",
       "最後一碼檢查碼應該是(X)，才是正確的中國身分證字號。"},
      {"A10101800101001", kClassic, "digits 1-15",
       "應該全部輸入數字(0)~(9)，才是正確的中國舊身分證字號。"},
      {"110101800230001", kClassic, "birth-date 7-12",
       "第7-12碼的出生日期應該是正確的日期格式，才是正確的中國舊身分證字號。"},
      // The classic rules take lengths in code-page-950 bytes: two Chinese characters and six
      // digits are ten, a Taiwan number. Its faults count characters: the gender digit's byte lies
      // in 中 as the letter's does, and one character is not wrong twice over; the program's own
      // sentence counts bytes as it always has.
      {"中文123456", kClassic, "letter 1-1 digits 2-7",
       "第一碼應該是英文字母，第二碼應該是男性(1)或女性(2)，第3-9碼應該是數字(0)~(9)，"
       "才是正確的台灣身分證字號。"},
      // Today's rules count characters: eight, a Hong Kong number.
      {"中文123456", kCurrent, "letter 1-1 digits 2-7",
       "第一碼應該是英文字母，第2-7碼應該是數字(0)~(9)，才是正確的香港身分證字號。"},
      {"A1234５678", kClassic, "digits 3-8",
       "第3-9碼應該是數字(0)~(9)，才是正確的台灣身分證字號。"},
      {"A1234５678", kCurrent, "letter 1-2 digits 3-8",
       "第1-2碼應該是英文字母，第3-8碼應該是數字(0)~(9)，才是正確的香港身分證字號。"},
      {"ABC", kClassic, "length",
       "您輸入的「ABC」是錯誤或程式不支援的的身分證字號！請重新輸入...."},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.input);
    const Judging judging{DayOf(20250601), c.rules};
    const Judgement judgement = Judge(c.input, judging);
    EXPECT_FALSE(judgement.valid);
    EXPECT_EQ(FaultsOf(judgement), c.faults);
    EXPECT_EQ(VerdictForInput(c.input, judging).value_or(""), c.verdict);
  }
}

TEST(Judge, ValidNumbersHaveNoFaultsAndTheEmptyTextNothing) {
  for (const char* number : {"A123456789", "A1234563", "AB9876543", "8001011234560",
                             "110101198001010010", "110101800101001"}) {
    SCOPED_TRACE(number);
    const Judgement judgement = Judge(number, Judging{DayOf(20250601)});
    EXPECT_TRUE(judgement.valid);
    EXPECT_TRUE(judgement.faults().empty());
    EXPECT_EQ(judgement.number_text(), number);
  }
  // A Korean number without a check digit is valid by today's rules: no fault, but the check
  // digit it would have.
  const Judgement korea = Judge("8001011234561", Judging{DayOf(20250601), Rules::kCurrent});
  EXPECT_TRUE(korea.valid);
  EXPECT_TRUE(korea.faults().empty());
  EXPECT_EQ(korea.expected_check, '0');
  const Judgement empty = Judge("", Judging{DayOf(20250601)});
  EXPECT_FALSE(empty.kind.has_value());
  EXPECT_TRUE(empty.faults().empty());
}

// One judgement reused for one number after another holds each time only what that number gives:
// the judgement into a caller's object answers as the judgement made anew.
TEST(Judge, IntoAUsedJudgementAsIntoANewOne) {
  const Judging judging{DayOf(20250601), Rules::kCurrent};
  // Facts and faults of every kind, then the texts that leave the most unset.
  const char* numbers[] = {"110101198001010010",
                           "8001011234561",
                           "A800000014",
                           "BB12345678",
                           "A1XXXXXXX9",
                           "130121491001124",
                           "820000198506150022",
                           "A1234563",
                           "abc",
                           "",
                           "A123456789",
                           ""};
  Judgement reused = Judge("8101011234561", judging);
  for (const char* number : numbers) {
    SCOPED_TRACE(number);
    Judge(number, judging, reused);
    const Judgement made = Judge(number, judging);
    EXPECT_EQ(reused.kind, made.kind);
    EXPECT_EQ(reused.valid, made.valid);
    EXPECT_EQ(reused.gender, made.gender);
    EXPECT_EQ(reused.birth_date.has_value(), made.birth_date.has_value());
    EXPECT_EQ(reused.region_code, made.region_code);
    EXPECT_EQ(reused.area_letter, made.area_letter);
    EXPECT_EQ(reused.resident_form, made.resident_form);
    EXPECT_EQ(reused.category, made.category);
    EXPECT_EQ(reused.expected_check, made.expected_check);
    EXPECT_EQ(reused.check_digit, made.check_digit);
    EXPECT_EQ(reused.foreigner, made.foreigner);
    EXPECT_EQ(reused.permit, made.permit);
    EXPECT_EQ(reused.upgraded.has_value(), made.upgraded.has_value());
    EXPECT_EQ(reused.remark, made.remark);
    EXPECT_EQ(FaultsOf(reused), FaultsOf(made));
    EXPECT_EQ(reused.number_text(), made.number_text());
  }
}

// Tag characters (U+E0000 to U+E007F) are invisible. The classic rules count them as nothing,
// as code page 950 drops them; today's count each as a character no number has, so the number is
// invalid with a fault at the character, as for any other invisible one.
TEST(Judge, TagCharactersCountOnlyByTodaysRules) {
  struct Case {
    const char* input;
    const char* classic;  // the faults by the classic rules, "" for a valid number
    const char* current;
  };
  const Case cases[] = {
      {"A123\xF3\xA0\x81\x81"
       "456789",
       "", "length"},
      {"\xF3\xA0\x80\x81"
       "A123456789\xF3\xA0\x81\xBF",
       "", "length"},
      {"A123\xF3\xA0\x81\x81"
       "45678",
       "letter 1-2", "digits 3-9"},
      {"11010119800101001\xF3\xA0\x80\xB0", "length", "check 18-18=0"},
      {"110101198001010010\xF3\xA0\x80\xB0", "", "length"},
      // Every other invisible character counts by both: a zero-width space.
      {"A123\xE2\x80\x8B"
       "45678",
       "digits 3-9", "digits 3-9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const Judgement classic = Judge(c.input, Judging{DayOf(20250601), Rules::kClassic});
    EXPECT_EQ(classic.valid, *c.classic == '\0');
    EXPECT_EQ(FaultsOf(classic), c.classic);
    const Judgement current = Judge(c.input, Judging{DayOf(20250601), Rules::kCurrent});
    EXPECT_FALSE(current.valid);
    EXPECT_EQ(FaultsOf(current), c.current);
  }
  // The classic verdict of a number with a tag character names the number without it.
  EXPECT_EQ(VerdictForInput("A123\xF3\xA0\x81\x81"
                            "456789")
                .value_or(""),
            "「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。");
}

// The registry chooses by length: resident certificates claim ten characters only by today's
// rules and on the days their forms are issued; every other length has one kind or none.
TEST(Kinds, ChoiceByLength) {
  for (std::size_t length = 0; length <= 40; ++length) {
    SCOPED_TRACE(length);
    const std::string number(length, '1');
    const Judgement judgement = Judge(number, Judging{DayOf(20250601)});
    EXPECT_EQ(judgement.kind, KindForLength(length));
    if (const std::optional<NumberKind> kind = KindForLength(length)) {
      const auto lengths = KindOf(*kind).lengths;
      EXPECT_TRUE(lengths[0] == length || lengths[1] == length);
    } else {
      EXPECT_EQ(FaultsOf(judgement), length == 0 ? "" : "length");
    }
  }
  const auto kind_on = [](const char* number, int day, Rules rules) {
    return NumberKindName(*Judge(number, Judging{DayOf(day), rules}).kind);
  };
  EXPECT_EQ(kind_on("A800000014", 20250601, Rules::kCurrent), "tw-resident");
  EXPECT_EQ(kind_on("A800000014", 20250601, Rules::kClassic), "tw");
  EXPECT_EQ(kind_on("A800000014", 20210101, Rules::kCurrent), "tw");
  EXPECT_EQ(kind_on("AA00000009", 20311231, Rules::kCurrent), "tw-resident");
  EXPECT_EQ(kind_on("AA00000009", 20320101, Rules::kCurrent), "tw");
  for (const KindInfo& kind : Kinds()) {
    EXPECT_EQ(FindKind(kind.name), &kind);
    EXPECT_EQ(NumberKindName(kind.kind), kind.name);
  }
  EXPECT_EQ(FindKind("xx"), nullptr);
}

}  // namespace
}  // namespace quenlor

namespace quenlor {
namespace {

// The classic rules keep the faults as judged, in code-page-950 bytes, beside those in
// characters; a text of one byte a character has them alike.
TEST(Judge, FaultsInBytesBesideCharacters) {
  const Judgement chinese = Judge("中文123456", Judging{DayOf(20250601), Rules::kClassic});
  ASSERT_TRUE(chinese.positions_in_bytes);
  ASSERT_EQ(chinese.faults_in_bytes().size(), 3U);
  EXPECT_EQ(chinese.faults_in_bytes()[1].code, FaultCode::kGender);
  EXPECT_EQ(chinese.faults_in_bytes()[2].from, 3);
  EXPECT_EQ(chinese.faults_in_bytes()[2].to, 9);
  EXPECT_EQ(chinese.character_length(), 8U);
  EXPECT_EQ(chinese.length, 10);

  const Judgement ascii = Judge("1A12B45678", Judging{DayOf(20250601), Rules::kClassic});
  EXPECT_FALSE(ascii.positions_in_bytes);
  EXPECT_EQ(ascii.faults_in_bytes().data(), ascii.faults().data());
  EXPECT_EQ(ascii.character_length(), 10U);

  // A tag character is no byte of code page 950, so by the classic rules it is dropped and the
  // number is valid, as it always was; today's rules count it as a character, of no kind.
  const std::string tagged = "A123456789\xF3\xA0\x80\x81";
  EXPECT_TRUE(Judge(tagged, Judging{DayOf(20250601), Rules::kClassic}).valid);
  const Judgement current = Judge(tagged, Judging{DayOf(20250601), Rules::kCurrent});
  EXPECT_FALSE(current.kind.has_value());

  // Tag characters take no byte, so a number of 18 bytes can hold more than 18 characters: its
  // last byte's fault lies on its last character, and the length counts them all.
  const std::string tag = "\xF3\xA0\x80\x81";
  const Judgement long_tagged =
      Judge(tag + tag + "110101198001010011", Judging{DayOf(20250601), Rules::kClassic});
  ASSERT_EQ(long_tagged.faults().size(), 1U);
  EXPECT_EQ(long_tagged.faults()[0].code, FaultCode::kCheck);
  EXPECT_EQ(long_tagged.faults()[0].to, 20);
  EXPECT_EQ(long_tagged.character_length(), 20U);
  EXPECT_EQ(long_tagged.faults_in_bytes()[0].to, 18);
}

}  // namespace
}  // namespace quenlor
