// The area letters of Taiwan identity-card numbers and the places they stand for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quenlor {

// One area letter: the letter, its two-digit number in the check sum, and the place name.
struct TaiwanArea {
  char letter;
  std::uint16_t code;
  std::string_view name;
};

// All 26 letters in alphabetical order. The codes do not follow the alphabet: I, O, W, X, Y and Z
// were added after the first 20 letters had their numbers.
inline constexpr std::array<TaiwanArea, 26> TaiwanAreaTable{{
    {'A', 10, "台北市"}, {'B', 11, "台中市"}, {'C', 12, "基隆市"}, {'D', 13, "台南市"},
    {'E', 14, "高雄市"}, {'F', 15, "台北縣"}, {'G', 16, "宜蘭縣"}, {'H', 17, "桃園縣"},
    {'I', 34, "嘉義市"}, {'J', 18, "新竹縣"}, {'K', 19, "苗栗縣"}, {'L', 20, "台中縣"},
    {'M', 21, "南投縣"}, {'N', 22, "彰化縣"}, {'O', 35, "新竹市"}, {'P', 23, "雲林縣"},
    {'Q', 24, "嘉義縣"}, {'R', 25, "台南縣"}, {'S', 26, "高雄縣"}, {'T', 27, "屏東縣"},
    {'U', 28, "花蓮縣"}, {'V', 29, "台東縣"}, {'W', 32, "金門縣"}, {'X', 30, "澎湖縣"},
    {'Y', 31, "陽明山"}, {'Z', 33, "連江縣"},
}};

// The row of `letter`, or nullptr for a byte that is not an upper-case ASCII letter. The rows are
// in alphabetical order, so the letter is its own index.
constexpr const TaiwanArea* FindTaiwanArea(char letter) {
  if (letter < 'A' || letter > 'Z') return nullptr;
  return &TaiwanAreaTable[static_cast<std::size_t>(letter - 'A')];
}

static_assert([] {
  for (std::size_t i = 0; i < TaiwanAreaTable.size(); ++i) {
    if (TaiwanAreaTable[i].letter != static_cast<char>('A' + i)) return false;
  }
  return true;
}());

}  // namespace quenlor
