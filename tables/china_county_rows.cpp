// The county table's rows, unpacked once from the stored form of china_county_table.cpp.
#include "tables/china_tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace quenlor {
namespace {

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

// The codes from their steps. The generator wrote whole varints.
std::vector<std::int32_t> UnpackCodes(std::span<const std::uint8_t> steps) {
  std::vector<std::int32_t> codes;
  std::int32_t code = 0;
  std::uint32_t step = 0;
  int shift = 0;
  for (const std::uint8_t byte : steps) {
    step |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
    shift += 7;
    if ((byte & 0x80) == 0) {
      code += static_cast<std::int32_t>(step);
      codes.push_back(code);
      step = 0;
      shift = 0;
    }
  }
  return codes;
}

class Unpacked {
 public:
  std::string simplified;
  std::vector<std::int32_t> codes;
  std::vector<ChinaCounty> rows;
  // Each character's syllable, as the rows' English names read it.
  std::unordered_map<char32_t, std::string_view> readings;

  Unpacked() : codes(UnpackCodes(ChinaCountyPacked.code_steps)) {
    const ChinaCountyData& data = ChinaCountyPacked;
    // The Simplified names first, all in one text, which the rows then view.
    std::vector<std::string_view> names;
    std::vector<std::size_t> simplified_ends;
    names.reserve(codes.size());
    simplified_ends.reserve(codes.size());
    simplified.reserve(data.names.size());
    const SimplifiedChars chars;
    for (std::size_t at = 0; at < data.names.size();) {
      const std::size_t end = data.names.find('\0', at);
      names.push_back(data.names.substr(at, end - at));
      chars.Append(simplified, names.back());
      simplified_ends.push_back(simplified.size());
      at = end + 1;
    }
    rows.reserve(codes.size());
    std::size_t simplified_start = 0;
    for (std::size_t i = 0; i < codes.size() && i < names.size(); ++i) {
      const std::int32_t code = codes[i];
      rows.push_back({static_cast<std::int16_t>(code / 10000),
                      static_cast<std::int16_t>(code % 10000),
                      names[i],
                      std::string_view(simplified)
                          .substr(simplified_start, simplified_ends[i] - simplified_start),
                      {}});
      simplified_start = simplified_ends[i];
    }
    ReadEnglish();
  }

 private:
  std::string english_;

  // Each row's English, as ChinaEnglishData says it is stored.
  void ReadEnglish() {
    const ChinaEnglishData& data = ChinaEnglishPacked;
    const std::vector<std::string_view> syllables = Split(data.syllables);
    const std::vector<std::string_view> tails = Split(data.tails);
    const std::vector<std::string_view> exceptions = Split(data.exceptions);
    std::size_t next_reading = 0;
    std::vector<std::size_t> ends;
    ends.reserve(rows.size());
    const ChinaCounty* prefecture = nullptr;
    for (const ChinaCounty& row : rows) {
      const std::int32_t code = row.province * 10000 + row.rest;
      std::string_view own = row.simplified;
      if (row.rest % 100 == 0) {
        prefecture = &row;
      } else if (prefecture != nullptr && prefecture->province == row.province &&
                 prefecture->rest / 100 == row.rest / 100 &&
                 own.starts_with(prefecture->simplified)) {
        own.remove_prefix(prefecture->simplified.size());
      }
      own = own.substr(0, own.find('('));
      const auto exception =
          std::lower_bound(data.exception_codes.begin(), data.exception_codes.end(), code);
      if (exception != data.exception_codes.end() && *exception == code) {
        english_ += exceptions[static_cast<std::size_t>(exception - data.exception_codes.begin())];
      } else if (!own.empty()) {
        std::string_view ending;
        std::string_view tail;
        for (std::size_t t = 0; t + 1 < tails.size(); t += 2) {
          if (tails[t].size() < own.size() && own.ends_with(tails[t]) &&
              tails[t].size() > ending.size()) {
            ending = tails[t];
            tail = tails[t + 1];
          }
        }
        if (ending == "市" && row.rest % 100 == 0) tail = {};
        const std::string_view stem = own.substr(0, own.size() - ending.size());
        const std::size_t start = english_.size();
        for (std::size_t at = 0; at < stem.size();) {
          const std::size_t length = Utf8SequenceLength(stem.substr(at));
          const char32_t character = Utf8CodePoint(stem.substr(at), length);
          at += length;
          auto [found, added] = readings.try_emplace(character);
          if (added && next_reading < data.readings.size()) {
            const std::size_t syllable = data.readings[next_reading++];
            if (syllable < syllables.size()) found->second = syllables[syllable];
          }
          const std::string_view syllable = found->second;
          if (english_.size() > start && !syllable.empty() &&
              (syllable[0] == 'a' || syllable[0] == 'e' || syllable[0] == 'o')) {
            english_ += '\'';
          }
          english_ += syllable;
        }
        if (english_.size() > start) {
          english_[start] = static_cast<char>(english_[start] - 'a' + 'A');
        }
        english_ += tail;
      }
      ends.push_back(english_.size());
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      rows[i].english = std::string_view(english_).substr(start, ends[i] - start);
      start = ends[i];
    }
  }

  // The texts of `packed`, each followed by a zero byte.
  static std::vector<std::string_view> Split(std::string_view packed) {
    std::vector<std::string_view> texts;
    for (std::size_t at = 0; at < packed.size();) {
      const std::size_t end = std::min(packed.find('\0', at), packed.size());
      texts.push_back(packed.substr(at, end - at));
      at = end + 1;
    }
    return texts;
  }
};

const Unpacked& TheUnpacked() {
  static const Unpacked unpacked;
  return unpacked;
}

}  // namespace

std::span<const ChinaCounty> ChinaCountyRows::Rows() {
  return TheUnpacked().rows;
}

std::span<const std::int32_t> ChinaCountyCodes() {
  return TheUnpacked().codes;
}

std::string_view ChinaSyllableOf(char32_t character) {
  const std::unordered_map<char32_t, std::string_view>& readings = TheUnpacked().readings;
  const auto found = readings.find(character);
  return found == readings.end() ? std::string_view() : found->second;
}

}  // namespace quenlor
