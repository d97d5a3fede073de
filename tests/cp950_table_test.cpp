// The generated code-page-950 table against glibc's iconv, which it was generated from: every
// code point, alone and all together.
#include "tables/cp950_table.h"

#include "engine/encoding.h"
#include "text/utf8.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor {
namespace {

std::string Utf8(char32_t code_point) {
  std::string out;
  AppendUtf8(out, code_point);
  return out;
}

// glibc's converter from UTF-8 to CP950.
class Iconv {
 public:
  Iconv() : cd_(iconv_open("CP950", "UTF-8")) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open reports failure as (iconv_t)-1.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The CP950 form of `utf8`, or nothing when iconv refuses a character of it.
  std::optional<std::string> Convert(std::string_view utf8) {
    std::string out(2 * utf8.size() + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size();
    char* out_ptr = out.data();
    std::size_t out_left = out.size();
    if (iconv(cd_, &in, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(out_ptr - out.data()));
    return out;
  }

 private:
  iconv_t cd_;
};

bool IsSurrogate(char32_t code_point) {
  return code_point >= 0xD800 && code_point <= 0xDFFF;
}

TEST(CodePage950Table, EveryCodePointAsIconvConvertsIt) {
  Iconv converter;
  ASSERT_TRUE(converter.ok());
  int differences = 0;
  for (char32_t code_point = 0; code_point <= 0x10FFFF; ++code_point) {
    if (IsSurrogate(code_point)) continue;
    const std::string utf8 = Utf8(code_point);
    // What glibc refuses counts as one "?", as it always has.
    const std::string expected = converter.Convert(utf8).value_or("?");
    char written[8];
    const std::string_view by_writer(
        written, static_cast<std::size_t>(WriteCodePage950(utf8, written) - written));
    if (ToCodePage950(utf8) != expected || by_writer != expected ||
        CodePage950Length(utf8) != expected.size()) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(code_point);
      if (++differences == 20) return;
    }
  }
}

TEST(CodePage950Table, AllCharactersInOneTextAsIconvConvertsThem) {
  // Every character iconv converts, in one text and in one call: the conversion of a text is the
  // conversions of its characters side by side.
  Iconv converter;
  ASSERT_TRUE(converter.ok());
  std::string text;
  for (char32_t code_point = 0; code_point <= 0x10FFFF; ++code_point) {
    if (IsSurrogate(code_point)) continue;
    const std::string utf8 = Utf8(code_point);
    if (converter.Convert(utf8)) text += utf8;
  }
  const std::optional<std::string> expected = converter.Convert(text);
  ASSERT_TRUE(expected.has_value());
  EXPECT_EQ(ToCodePage950(text), *expected);
  EXPECT_EQ(CodePage950Length(text), expected->size());
}

TEST(CodePage950Table, RowsAscendWithinTheBasicPlane) {
  char32_t next = 0;
  for (const CodePage950Row& row : CodePage950Table) {
    SCOPED_TRACE(static_cast<std::uint32_t>(row.first));
    EXPECT_GE(row.first, next);
    ASSERT_FALSE(row.codes.empty());
    ASSERT_EQ(row.codes.size() % 2, 0u);
    // A row's first and last code points have codes: gaps stay inside rows.
    EXPECT_NE(row.codes.substr(0, 2), std::string_view("\0\0", 2));
    EXPECT_NE(row.codes.substr(row.codes.size() - 2), std::string_view("\0\0", 2));
    next = row.first + static_cast<char32_t>(row.codes.size() / 2);
    EXPECT_LE(next, 0x10000u);
  }
  for (const CodePointRange& range : CodePage950Dropped) {
    EXPECT_LE(range.first, range.last);
  }
}

}  // namespace
}  // namespace quenlor
