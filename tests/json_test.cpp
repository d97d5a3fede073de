#include "engine/json.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace quenlor {
namespace {

std::string JsonLine(std::string_view input, Rules rules = Rules::kClassic,
                     Language language = Language::kTraditionalChinese) {
  const Judging judging{Today{20250601, 2025, 25}, rules};
  std::string verdict(MaxVerdictSize(input.size()), '\0');
  const WrittenVerdict written = WriteVerdict(input, judging, verdict.data(), language);
  verdict.resize(static_cast<std::size_t>(written.end - verdict.data()));
  std::string line(MaxJsonLineSize(input.size()), '\0');
  line.resize(static_cast<std::size_t>(
      WriteJsonLine(input, verdict, written.judgement, line.data(), language) - line.data()));
  return line;
}

// The line with the verdict worded straight into it and its head fields copied whole, as the
// command line writes it, is the line of the verdict worded apart and every field visited.
TEST(WriteJsonLine, WordedInPlaceAsWordedApart) {
  const std::string inputs[] = {
      "", "A123456789", "A123456780", "a123456789", "A1XXXXXXX9", "E886543212", "BB12345678",
      "EB12345670", "A12345673", "AB9876543", "8001011234561", "0501018000008", "8001011234560",
      "130121491001124", "13012149100112X", "110101198001010010", "11010119800101001X",
      "820000198506150022", "110101180001010019", "abc", "A\"2345678\\", "\xFF\xFE",
      "Ａ１２３４５６７８９", "台北市", std::string(300, 'x'),
      // Valid, its tag character dropped from the code-page-950 form, but kept in "input".
      std::string("A1234\xF3\xA0\x80\x81") + "56789"};
  for (const Rules rules : {Rules::kClassic, Rules::kCurrent}) {
    const Judging judging{Today{20250601, 2025, 25}, rules};
    for (const Language language : kLanguages) {
      for (const std::string_view input : inputs) {
        SCOPED_TRACE(::testing::Message()
                     << input << " " << LanguageTag(language) << " " << RulesName(rules));
        Judgement judgement;
        Judge(input, judging, judgement);
        std::string verdict(MaxVerdictSize(input.size()), '\0');
        verdict.resize(static_cast<std::size_t>(
            WriteWording(input, judgement, language, verdict.data()) - verdict.data()));
        std::string apart(MaxJsonLineSize(input.size()), '\0');
        apart.resize(static_cast<std::size_t>(
            WriteJsonLine(input, verdict, judgement, apart.data(), language) - apart.data()));
        std::string scratch(MaxVerdictSize(input.size()), '\0');
        std::string in_place(MaxJsonLineSize(input.size()), '\0');
        in_place.resize(static_cast<std::size_t>(
            WriteJsonLine(input, judgement, language, scratch.data(), in_place.data()) -
            in_place.data()));
        EXPECT_EQ(in_place, apart);
      }
    }
  }
}

// The JSON writer looks for a quote or a backslash only in what was typed: no verdict of typed
// text without one holds one, but for the English unsupported-number sentence's quotation marks.
TEST(WriteJsonLine, OwnWordsHoldNoQuoteOrBackslash) {
  std::mt19937 random(20250601);
  const std::string_view characters = "0123456789ABCDXZabz-é";
  for (int i = 0; i < 4000; ++i) {
    std::string input;
    const std::size_t size = 7 + random() % 13;
    for (std::size_t k = 0; k < size; ++k) input += characters[random() % characters.size()];
    for (const Rules rules : {Rules::kClassic, Rules::kCurrent}) {
      const Judging judging{Today{20250601, 2025, 25}, rules};
      for (const Language language : kLanguages) {
        Judgement judgement;
        Judge(input, judging, judgement);
        if (language == Language::kEnglish && !judgement.kind) continue;
        std::string verdict(MaxVerdictSize(input.size()), '\0');
        verdict.resize(static_cast<std::size_t>(
            WriteWording(input, judgement, language, verdict.data()) - verdict.data()));
        EXPECT_EQ(verdict.find_first_of("\"\\"), std::string::npos) << verdict;
      }
    }
  }
}

TEST(WriteJsonLine, FieldsInTheirOrder) {
  const testing::Case cases[] = {
      {"A123456789",
       R"({"input":"A123456789","kind":"tw","valid":true,"rules":"classic","lang":"zh-Hant","verdict":"「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。","gender":"male","birthplace":"台北市","faults":[]})"
       "\n"},
      {"130121491001124",
       R"({"input":"130121491001124","kind":"cn15","valid":true,"rules":"classic","lang":"zh-Hant","verdict":"「130121491001124」是一位於「西元 1949 年 10 月 1 日」出生在「河北省井陘縣」的中國「女性」舊身分證字號，目前應升碼為「130121194910011249」。","gender":"female","birth_date":"1949-10-01","birthplace":"河北省井陘縣","upgraded":"130121194910011249","faults":[]})"
       "\n"},
      {"AB123456A",
       R"({"input":"AB123456A","kind":"hk","valid":false,"rules":"classic","lang":"zh-Hant","verdict":"最後一碼檢查碼應該是(9)，才是正確的香港身分證字號。","expected_check":"9","faults":[{"code":"check","from":9,"to":9,"expected":"9"}]})"
       "\n"},
      {"",
       R"({"input":"","kind":null,"valid":null,"rules":"classic","lang":"zh-Hant","verdict":"","faults":[]})"
       "\n"},
      // Quotes, backslashes and control characters escaped; a byte that is not UTF-8 as U+FFFD.
      {"\"\\\t\x01\xFF",
       R"({"input":"\"\\\t\u0001�","kind":null,"valid":false,"rules":"classic","lang":"zh-Hant","verdict":"您輸入的「\"\\���」是錯誤或程式不支援的的身分證字號！請重新輸入....","faults":[{"code":"length"}]})"
       "\n"},
  };
  for (const testing::Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(JsonLine(c.input), c.expected);
  }
}

TEST(WriteJsonLine, FieldsOfTodaysRules) {
  const testing::Case cases[] = {
      {"E886543212",
       R"({"input":"E886543212","kind":"tw-resident","valid":true,"rules":"current","lang":"zh-Hant","verdict":"「E886543212」是居留地在「高雄市」的「男性」「香港或澳門居民」台灣外來人口統一證號。","gender":"male","area":"高雄市","form":"2021","category":"hong-kong-or-macao","faults":[]})"
       "\n"},
      {"BB12345678",
       R"({"input":"BB12345678","kind":"tw-resident","valid":true,"rules":"current","lang":"zh-Hant","verdict":"「BB12345678」是居留地在「台中市」的「女性」台灣舊式外來人口統一證號。","gender":"female","area":"台中市","form":"legacy","faults":[]})"
       "\n"},
      {"9001015000000",
       R"({"input":"9001015000000","kind":"kr","valid":true,"rules":"current","lang":"zh-Hant","verdict":"「9001015000000」是一位於「西元 1990 年 1 月 1 日」出生的韓國「男性」外國人登錄號碼(最後一碼不是檢查碼(7)，只有 2020 年 10 月起核發的號碼可以如此)。","gender":"male","birth_date":"1990-01-01","expected_check":"7","check_digit":"absent-or-wrong","foreigner":true,"faults":[]})"
       "\n"},
      // A resident certificate that is not valid keeps its form, and nothing of its holder.
      {"E886543210",
       R"({"input":"E886543210","kind":"tw-resident","valid":false,"rules":"current","lang":"zh-Hant","verdict":"最後一碼檢查碼應該是(2)，才是正確的台灣外來人口統一證號。","form":"2021","expected_check":"2","faults":[{"code":"check","from":10,"to":10,"expected":"2"}]})"
       "\n"},
      {"810000199001010019",
       R"({"input":"810000199001010019","kind":"cn","valid":true,"rules":"current","lang":"zh-Hant","verdict":"「810000199001010019」是一位於「西元 1990 年 1 月 1 日」出生的「香港居民」的中國「男性」港澳台居民居住證號碼。","gender":"male","birth_date":"1990-01-01","birthplace":"香港居民","permit":true,"faults":[]})"
       "\n"},
  };
  for (const testing::Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(JsonLine(c.input, Rules::kCurrent), c.expected);
  }
}

TEST(WriteJsonLine, FaultsWithTheirPositions) {
  const testing::Case cases[] = {
      {"1A2B345678",
       R"("faults":[{"code":"letter","from":1,"to":1},{"code":"gender","from":2,"to":2},{"code":"digits","from":3,"to":9}])"},
      {"8013011234560", R"("faults":[{"code":"birth-date","from":1,"to":6}])"},
      {"8001013234560", R"("faults":[{"code":"gender","from":7,"to":7}])"},
      {"11010180010100A", R"("faults":[{"code":"digits","from":1,"to":15}])"},
      {"110101198001010019", R"("faults":[{"code":"check","from":18,"to":18,"expected":"0"}])"},
  };
  for (const testing::Case& c : cases) {
    SCOPED_TRACE(c.input);
    const std::string line = JsonLine(c.input);
    EXPECT_NE(line.find(std::string(",") + c.expected + "}\n"), std::string::npos) << line;
  }
}

TEST(UnsupportedJsonLineParts, AroundWhatWasTyped) {
  for (const Language language : kLanguages) {
    const JsonLineParts parts = UnsupportedJsonLineParts(Rules::kClassic, language);
    const UnsupportedPieces sentence = UnsupportedSentencePieces(language);
    const std::string typed = "ABC";
    const auto json = [](std::string_view text) {
      std::string out(MaxJsonTextSize(text.size()), '\0');
      out.resize(static_cast<std::size_t>(WriteJsonText(text, out.data()) - out.data()));
      return out;
    };
    std::string expected = parts.before_input;
    expected.append(typed).append(parts.after_input).append(json(sentence.opening));
    expected.append(typed).append(json(sentence.end)).append(parts.after_verdict);
    EXPECT_EQ(expected, JsonLine(typed, Rules::kClassic, language));
  }
}

// An English verdict of faults opens with the number as typed, quotes and backslashes included.
TEST(WriteJsonLine, EnglishFaultsEscapeTheTypedNumber) {
  const std::string line = JsonLine("A\"2345678\\", Rules::kClassic, Language::kEnglish);
  EXPECT_NE(line.find(R"("verdict":"“A\"2345678\\” is not a valid Taiwan identity card number: )"),
            std::string::npos)
      << line;
}

std::string JsonText(std::string_view text) {
  std::string out(MaxJsonTextSize(text.size()), '\0');
  out.resize(static_cast<std::size_t>(WriteJsonText(text, out.data()) - out.data()));
  return out;
}

TEST(WriteJsonText, EscapesWhatJsonNeedsEscaped) {
  const testing::Case cases[] = {
      {"a\"b\\c\nd\re\tf\x1Fg", "a\\\"b\\\\c\\nd\\re\\tf\\u001fg"},
      // DEL and the C1 controls U+0080 to U+009F, which a terminal would obey (U+009B opens a
      // control sequence), escaped; U+00A0 and everything above it kept.
      {"\x7F\xC2\x80\xC2\x9B\xC2\x9F\xC2\xA0\xC3\xA9中",
       "\\u007f\\u0080\\u009b\\u009f\xC2\xA0\xC3\xA9中"},
      // Not UTF-8: a lone C2, and C2 before a byte that cannot follow it.
      {"\xC2", "\xEF\xBF\xBD"},
      {"\xC2"
       "A\xC0",
       "\xEF\xBF\xBD"
       "A\xEF\xBF\xBD"},
      // The same escapes in the word-at-a-time part of a longer text and in its last bytes.
      {"A1234567\x7F"
       "1234567",
       "A1234567\\u007f1234567"},
      {"A12345678\x7F", "A12345678\\u007f"},
      {"A123456789\xC2\x9B[31m", "A123456789\\u009b[31m"},
      {"A123456789", "A123456789"},
  };
  for (const testing::Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(JsonText(c.input), c.expected);
  }
}

// JSON's escapes of one ASCII byte, or the byte itself.
std::string EscapedByte(char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      break;
  }
  if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
    const char hex[] = "0123456789abcdef";
    return std::string("\\u00") + hex[(c >> 4) & 0xF] + hex[c & 0xF];
  }
  return std::string(1, c);
}

// A number-like text of 1 to 30 bytes with one byte at each position in turn, among them every
// byte next to the ones a number is made of, the bytes that JSON escapes and a character that is
// not ASCII: escaped as byte-by-byte escaping would, by the copy of whole words or the slow way.
TEST(WriteJsonText, EveryPositionOfNumbersOfEveryLength) {
  for (std::size_t size = 1; size <= 30; ++size) {
    for (const char odd : {'"', '#', '[', '\\', ']', 'a', '~', '\x7F', '\x1F', '\n', ' ', '\0'}) {
      for (std::size_t at = 0; at < size; ++at) {
        std::string text(size, 'A');
        for (std::size_t i = 0; i < size; i += 2) text[i] = '7';
        std::string expected;
        for (std::size_t i = 0; i < size; ++i) expected += EscapedByte(i == at ? odd : text[i]);
        text[at] = odd;
        SCOPED_TRACE(::testing::Message()
                     << "size " << size << " byte " << static_cast<int>(odd) << " at " << at);
        EXPECT_EQ(JsonText(text), expected);
        // The same with a character that is not ASCII in place of the byte.
        std::string wide = text;
        wide.replace(at, 1, "é");
        EXPECT_EQ(JsonText(wide),
                  JsonText(text.substr(0, at)) + "é" + JsonText(text.substr(at + 1)));
      }
    }
  }
}

}  // namespace
}  // namespace quenlor
