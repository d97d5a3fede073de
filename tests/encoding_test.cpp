#include "engine/encoding.h"

#include "text/utf8.h"

#include <gtest/gtest.h>

namespace quenlor {
namespace {

// Every scalar value written as UTF-8 reads back as itself, one well-formed sequence of the length
// its range takes; surrogates are no scalar values and are left out.
TEST(PutUtf8, EveryScalarValueReadsBackAsItself) {
  for (char32_t code_point = 0; code_point <= 0x10FFFF; ++code_point) {
    if (code_point >= 0xD800 && code_point <= 0xDFFF) continue;
    char bytes[kMaxUtf8Size];
    const auto size = static_cast<std::size_t>(PutUtf8(bytes, code_point) - bytes);
    const std::size_t expected = code_point < 0x80      ? 1
                                 : code_point < 0x800   ? 2
                                 : code_point < 0x10000 ? 3
                                                        : 4;
    ASSERT_EQ(size, expected) << std::hex << static_cast<std::uint32_t>(code_point);
    const std::string_view text(bytes, size);
    ASSERT_EQ(Utf8SequenceLength(text), size) << std::hex << static_cast<std::uint32_t>(code_point);
    ASSERT_EQ(static_cast<std::uint32_t>(Utf8CodePoint(text, size)),
              static_cast<std::uint32_t>(code_point));
  }
}

TEST(ToCodePage950, ConvertsAndCountsAsBig5) {
  struct Row {
    const char* utf8;
    const char* cp950;
  };
  const Row rows[] = {
      {"", ""},
      {"A123456789", "A123456789"},
      {"中文", "\xA4\xA4\xA4\xE5"},
      {"台灣", "\xA5\x78\xC6\x57"},
      {"，", "\xA1\x41"},
      // Not in CP950: one "?" for the whole character
      {"😀", "?"},
      {"Ж", "?"},
      // U+0080 is one byte of its own; a tag character (U+E0041) is dropped, no byte at all
      {"\xC2\x80", "\x80"},
      {"A\xF3\xA0\x81\x81"
       "1",
       "A1"},
      {"台\xF3\xA0\x81\x81😀中", "\xA5\x78?\xA4\xA4"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.utf8);
    EXPECT_EQ(ToCodePage950(r.utf8), r.cp950);
    EXPECT_EQ(CodePage950Length(r.utf8), std::string(r.cp950).size());
  }
}

TEST(ToCodePage950, KeepsBytesThatAreNotUtf8) {
  struct Row {
    std::string input;
    std::string expected;
  };
  const Row rows[] = {
      {"\xFF", "\xFF"},
      {"A\x80"
       "B",
       "A\x80"
       "B"},
      // Truncated sequence: the lead byte alone, then the rest as it stands
      {"\xE4\xB8", "\xE4\xB8"},
      // Overlong "/" and a UTF-16 surrogate are not UTF-8
      {"\xC0\xAF", "\xC0\xAF"},
      {"\xED\xA0\x80", "\xED\xA0\x80"},
      {std::string("A\0B", 3), std::string("A\0B", 3)},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ToCodePage950(r.input), r.expected);
  }
}

TEST(WriteCodePage950, WritesWithinTheBoundAndEndsWhereToCodePage950Ends) {
  const std::string inputs[] = {
      "",
      "A123456789",
      "台北市A1234",
      "\xF3\xA0\x81\x81\xF3\xA0\x81\x82",
      "😀Ж\xFF\xE4\xB8",
      std::string("\xC2\x80\0\xC2\x80", 5),
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    // Guard bytes after the bound must stay untouched.
    std::string buffer(MaxCodePage950Size(input.size()) + 4, '#');
    const char* end = WriteCodePage950(input, buffer.data());
    EXPECT_EQ(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())),
              ToCodePage950(input));
    EXPECT_EQ(buffer.substr(MaxCodePage950Size(input.size())), "####");
  }
}

TEST(ValidUtf8, ReplacesEachStrayByte) {
  EXPECT_EQ(ValidUtf8("中文 ABC"), "中文 ABC");
  EXPECT_EQ(ValidUtf8("\xFF"
                      "A"),
            "\xEF\xBF\xBD"
            "A");
  EXPECT_EQ(ValidUtf8("\xE4\xB8"
                      "A"),
            "\xEF\xBF\xBD\xEF\xBF\xBD"
            "A");
  EXPECT_EQ(ValidUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace quenlor
