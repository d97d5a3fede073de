#include "tables/cp950_codes.h"

#include "tables/cp950_table.h"

namespace quenlor {

void LoadCodePage950Codes(std::span<std::uint16_t, 0x10000> codes) {
  const auto byte = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)); };
  for (const CodePage950Row& row : CodePage950Table) {
    for (std::size_t i = 0; i + 2 <= row.codes.size(); i += 2) {
      codes[row.first + i / 2] =
          static_cast<std::uint16_t>(byte(row.codes[i]) << 8 | byte(row.codes[i + 1]));
    }
  }
}

}  // namespace quenlor
