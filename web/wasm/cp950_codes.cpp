// Code page 950's codes in the WebAssembly build: the package's script derives them from the
// platform's Big5 decoder (or, where it has none, from the compact table it carries) and writes
// them into the engine's memory, so that the module carries no table of its own.
#include "tables/cp950_codes.h"

#include <cstdint>

extern "C" {
// Writes the 0x10000 codes, indexed by code point, at `codes`.
[[clang::import_module("env"), clang::import_name("quenlor_code_page_950")]] void
QuenlorCodePage950(std::uint16_t* codes);
}

namespace quenlor {

void LoadCodePage950Codes(std::span<std::uint16_t, 0x10000> codes) {
  QuenlorCodePage950(codes.data());
}

}  // namespace quenlor
