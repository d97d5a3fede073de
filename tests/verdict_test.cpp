#include "engine/verdict.h"

#include "engine/kinds/china.h"
#include "tables/china_tables.h"
#include "test_support.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace quenlor {
namespace {

using testing::Case;

std::string Unsupported(const std::string& number) {
  return "您輸入的「" + number + "」是錯誤或程式不支援的的身分證字號！請重新輸入....";
}

TEST(VerdictForInput, EmptyTextHasNoResult) {
  EXPECT_EQ(VerdictForInput(""), std::nullopt);
}

TEST(VerdictForInput, ChoosesBuilderByLengthAlone) {
  const testing::ScopedToday today(20240315);
  // Digits only, so that each builder's first fault shows which builder ran.
  const Case cases[] = {
      {"12345678", "第一碼應該是英文字母，才是正確的香港身分證字號。"},
      {"123456789", "第1-2碼應該是英文字母，才是正確的香港身分證字號。"},
      {"1234567890", "第一碼應該是英文字母，才是正確的台灣身分證字號。"},
      {"ABCDEFGHIJKLM", "第1-12碼應該是數字(0)~(9)，才是正確的韓國身分證字號。"},
      {"ABCDEFGHIJKLMNO", "應該全部輸入數字(0)~(9)，才是正確的中國舊身分證字號。"},
      {"ABCDEFGHIJKLMNOPQR", "第1-17碼應該是數字(0)~(9)，才是正確的中國身分證字號。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(VerdictForInput(c.input), c.expected);
  }
  for (std::size_t length : {1, 2, 3, 4, 5, 6, 7, 11, 12, 14, 16, 17, 19, 20, 1000}) {
    const std::string number(length, '1');
    SCOPED_TRACE(length);
    EXPECT_EQ(VerdictForInput(number), Unsupported(number));
  }
}

TEST(VerdictForInput, ShapeOfVerdicts) {
  const Case cases[] = {
      {"ABC", "您輸入的「ABC」是錯誤或程式不支援的的身分證字號！請重新輸入...."},
      {"A123456789", "「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。"},
      {"A123456780", "最後一碼檢查碼應該是(9)，才是正確的台灣身分證字號。"},
      {"1A2B345678",
       "第一碼應該是英文字母，第二碼應該是男性(1)或女性(2)，第3-9碼應該是數字(0)~(9)，"
       "才是正確的台灣身分證字號。"},
      // Blanks are part of the number: nothing is trimmed.
      {" 123456789", "第一碼應該是英文字母，才是正確的台灣身分證字號。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(VerdictForInput(c.input), c.expected);
    EXPECT_EQ(VerdictForInput(c.input), c.expected) << "second call";
  }
}

// Lengths count the bytes of the code-page-950 form: a Chinese character is two of them.
TEST(VerdictForInput, CountsNonAsciiInCodePage950) {
  EXPECT_EQ(VerdictForInput("中12345678"),
            "第一碼應該是英文字母，第二碼應該是男性(1)或女性(2)，才是正確的台灣身分證字號。");
  EXPECT_EQ(VerdictForInput("中文"), Unsupported("中文"));
  // 11 UTF-8 bytes but 8 in CP950: the one-letter Hong Kong builder, where the second byte of 中
  // stands at position 2 and fails the digit test too.
  EXPECT_EQ(VerdictForInput("中123456"),
            "第一碼應該是英文字母，第2-7碼應該是數字(0)~(9)，才是正確的香港身分證字號。");
  // A character that CP950 lacks counts as one byte.
  EXPECT_EQ(VerdictForInput("😀123456789"), "第一碼應該是英文字母，才是正確的台灣身分證字號。");
}

TEST(VerdictForInput, InvalidUtf8ShownAsReplacementCharacter) {
  EXPECT_EQ(VerdictForInput("\xFF"
                            "AB"),
            Unsupported("\xEF\xBF\xBD"
                        "AB"));
  // Each stray byte counts as one: ten of them go to the Taiwan builder.
  EXPECT_EQ(VerdictForInput("\x80"
                            "123456789"),
            "第一碼應該是英文字母，才是正確的台灣身分證字號。");
}

// A pasted line break would split the one-line verdict; it is shown as U+FFFD instead.
TEST(VerdictForInput, LineBreaksShownAsReplacementCharacter) {
  EXPECT_EQ(VerdictForInput("A\r\nB"), Unsupported("A\xEF\xBF\xBD\xEF\xBF\xBD"
                                                   "B"));
  EXPECT_EQ(VerdictForInput("\xE2\x80\xA8"), Unsupported("\xEF\xBF\xBD"));
}

// A TAB or an escape sequence in the echo would reach a TAB-separated file or a terminal as it is.
TEST(VerdictForInput, ControlCharactersShownAsReplacementCharacter) {
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"A\tB",
       "A\xEF\xBF\xBD"
       "B"},
      {"\x1B[31m", "\xEF\xBF\xBD[31m"},
      {"\x7F", "\xEF\xBF\xBD"},
      // C1 controls, U+0080 to U+009F; U+00A0 is the first character kept.
      {"\xC2\x80\xC2\x9F\xC2\xA0", "\xEF\xBF\xBD\xEF\xBF\xBD\xC2\xA0"},
      // Printable ASCII and Chinese stay as typed.
      {" ~中", " ~中"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(VerdictForInput(c.input), Unsupported(c.expected));
  }
  EXPECT_EQ(VerdictForInput(std::string("\0", 1)), Unsupported(r));
}

// A long run of line breaks is echoed in one pass: a million CRs take no longer than reading them.
TEST(VerdictForInput, LongTextEchoedWhole) {
  const std::string crs(1000000, '\r');
  std::string expected;
  for (std::size_t i = 0; i < crs.size(); ++i) expected += "\xEF\xBF\xBD";
  EXPECT_EQ(VerdictForInput(crs), Unsupported(expected));
}

// Echoing a text in pieces cut at Utf8CompletePrefix gives what echoing it whole gives.
// A typed number of 8 to 24 bytes is echoed three words at a time when it is printable ASCII:
// every byte value at every position of every such length gives what the byte-by-byte echo of a
// longer text gives for the same bytes.
TEST(WriteEcho, WordsAsByteByByteForEveryByteAtEveryPosition) {
  const std::string tail(32, 'A');
  std::string echoed(MaxEchoSize(24 + tail.size()), '\0');
  const auto echo = [&](const std::string& text) {
    return std::string(echoed.data(), WriteEcho(text, echoed.data()));
  };
  for (std::size_t size = 8; size <= 24; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (int value = 0; value < 256; ++value) {
        std::string text(size, '7');
        text[at] = static_cast<char>(value);
        // Past 24 bytes only the byte-by-byte echo runs; "A" neither continues a UTF-8 sequence
        // nor is changed, so the tail comes back as it went.
        const std::string slow = echo(text + tail);
        ASSERT_EQ(echo(text), slow.substr(0, slow.size() - tail.size()))
            << size << " " << at << " " << value;
      }
    }
  }
}

TEST(WriteEcho, PiecesCutAtCompletePrefixEchoAsWhole) {
  const std::string text = "A中😀\xE4\xB8\xC2\x85\xF0\x9F\x98\xE2\x80\xA8Z\xFF\x80台";
  std::string whole(MaxEchoSize(text.size()), '\0');
  whole.resize(static_cast<std::size_t>(WriteEcho(text, whole.data()) - whole.data()));
  for (std::size_t piece = 1; piece <= 5; ++piece) {
    SCOPED_TRACE(piece);
    std::string echoed;
    std::string carried;
    for (std::size_t at = 0; at < text.size(); at += piece) {
      carried += text.substr(at, piece);
      const bool last = at + piece >= text.size();
      const std::size_t cut = last ? carried.size() : Utf8CompletePrefix(carried);
      std::string out(MaxEchoSize(cut), '\0');
      echoed.append(out.data(), WriteEcho(std::string_view(carried).substr(0, cut), out.data()));
      carried.erase(0, cut);
    }
    EXPECT_EQ(echoed, whole);
  }
}

TEST(Utf8CompletePrefix, LeavesOutOnlySequencesStillOpen) {
  struct Row {
    const char* text;
    std::size_t prefix;
  };
  const Row rows[] = {
      {"", 0},
      {"AB", 2},
      {"A\xE4", 1},
      {"A\xE4\xB8", 1},
      {"A\xE4\xB8\xAD", 4},
      {"A\xF0\x9F\x98", 1},
      {"A\xF0\x9F\x98\x80", 5},
      // Not the start of any character, so nothing more can mend them: kept.
      {"A\xE0\x80", 3},
      {"A\xED\xA0", 3},
      {"A\xF4\x90", 3},
      {"A\xC0", 2},
      {"A\x80\x80\x80", 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(Utf8CompletePrefix(r.text), r.prefix);
  }
}

// The writer stays within its bound for the longest sentences there are: every county of the table
// in both mainland success sentences with a two-digit month and day and the longest remark, and
// input of any length.
TEST(WriteVerdict, StaysWithinItsBound) {
  const Judging judging{Today{20241231, 2024, 24}};
  std::string buffer(MaxVerdictSize(1000), '\0');
  std::size_t longest = 0;
  for (const ChinaCounty& county : ChinaCountyTable) {
    char code[16];
    std::snprintf(code, sizeof code, "%02d%04d", county.province, county.rest);
    std::string old_number = std::string(code) + "081231001";
    std::string number = std::string(code) + "19081231001";
    number += CalcChinaCheck(number);
    for (const std::string& n : {old_number, number}) {
      for (const Language language : kLanguages) {
        const WrittenVerdict written = WriteVerdict(n, judging, buffer.data(), language);
        ASSERT_TRUE(written.judgement.valid) << n;
        longest = std::max(longest, static_cast<std::size_t>(written.end - buffer.data()));
      }
    }
  }
  EXPECT_LE(longest + 64, kMaxNumberVerdictSize);
  // Every character of the junk is echoed as the three bytes of U+FFFD.
  const std::string junk(1000, '\t');
  for (const Language language : kLanguages) {
    const WrittenVerdict written = WriteVerdict(junk, judging, buffer.data(), language);
    EXPECT_LE(static_cast<std::size_t>(written.end - buffer.data()), MaxVerdictSize(1000));
    EXPECT_GE(static_cast<std::size_t>(written.end - buffer.data()), MaxEchoSize(1000));
  }
}

}  // namespace
}  // namespace quenlor
