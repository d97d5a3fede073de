// The county table's rows, unpacked once from the stored form of china_county_table.cpp.
#include "engine/utf8.h"
#include "tables/china_tables.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quenlor {
namespace {

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
    return;
  }
  // The lead byte's marks for two, three and four bytes, then six bits a byte.
  constexpr unsigned char kLeads[] = {0xC0, 0xE0, 0xF0};
  const int more = code_point < 0x800 ? 1 : code_point < 0x10000 ? 2 : 3;
  out += static_cast<char>(kLeads[more - 1] | code_point >> (6 * more));
  for (int i = more - 1; i >= 0; --i) {
    out += static_cast<char>(0x80 | (code_point >> (6 * i) & 0x3F));
  }
}

// The replaced characters as a lookup by code point, from the lowest to the highest that
// ChinaCountyPacked lists (about 20,000 entries, kept only while the rows are unpacked): a search
// for each character of the names would take most of the unpacking's time.
class SimplifiedChars {
 public:
  SimplifiedChars() {
    const std::span<const ChinaSimplifiedChar> chars = ChinaCountyPacked.simplified_chars;
    if (chars.empty()) return;
    first_ = chars.front().traditional;
    simplified_.resize(chars.back().traditional - first_ + 1);
    for (const ChinaSimplifiedChar& c : chars) simplified_[c.traditional - first_] = c.simplified;
  }

  // The Simplified form of a Traditional name: each listed character replaced, every other one
  // kept.
  void Append(std::string& out, std::string_view name) const {
    for (std::size_t at = 0; at < name.size();) {
      // The generator wrote well-formed UTF-8.
      const std::size_t length = Utf8SequenceLength(name.substr(at));
      const char32_t code_point = Utf8CodePoint(name.substr(at), length);
      const char32_t simplified =
          code_point - first_ < simplified_.size() ? simplified_[code_point - first_] : 0;
      if (simplified != 0) {
        AppendUtf8(out, simplified);
      } else {
        out.append(name.substr(at, length));
      }
      at += length;
    }
  }

 private:
  char32_t first_ = 0;
  std::vector<char32_t> simplified_;  // 0 where the character is kept
};

struct Unpacked {
  std::string simplified;
  std::vector<ChinaCounty> rows;

  Unpacked() {
    const ChinaCountyData& data = ChinaCountyPacked;
    // The Simplified names first, all in one text, which the rows then view.
    std::vector<std::string_view> names;
    std::vector<std::size_t> simplified_ends;
    names.reserve(data.codes.size());
    simplified_ends.reserve(data.codes.size());
    simplified.reserve(data.names.size());
    const SimplifiedChars chars;
    for (std::size_t at = 0; at < data.names.size();) {
      const std::size_t end = data.names.find('\0', at);
      names.push_back(data.names.substr(at, end - at));
      chars.Append(simplified, names.back());
      simplified_ends.push_back(simplified.size());
      at = end + 1;
    }
    rows.reserve(data.codes.size());
    std::size_t simplified_start = 0;
    std::size_t english_start = 0;
    const std::string_view english = ChinaCountyEnglishPacked;
    for (std::size_t i = 0; i < data.codes.size(); ++i) {
      const std::int32_t code = data.codes[i];
      // Both generators write one name a row; a shorter English list leaves the rest empty.
      const std::size_t english_end = std::min(english.find('\0', english_start), english.size());
      rows.push_back({static_cast<std::int16_t>(code / 10000),
                      static_cast<std::int16_t>(code % 10000), names[i],
                      std::string_view(simplified)
                          .substr(simplified_start, simplified_ends[i] - simplified_start),
                      english.substr(std::min(english_start, english.size()),
                                     english_end - std::min(english_start, english.size()))});
      simplified_start = simplified_ends[i];
      english_start = english_end + 1;
    }
  }
};

}  // namespace

std::span<const ChinaCounty> ChinaCountyRows::Rows() {
  static const Unpacked unpacked;
  return unpacked.rows;
}

}  // namespace quenlor
