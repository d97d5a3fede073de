// The code-page-950 codes of the Basic Multilingual Plane, as the engine converts with them.
#pragma once

#include <cstdint>
#include <span>

namespace quenlor {

// Writes the code of every code point of the Basic Multilingual Plane into `codes`, indexed by
// code point: 0 where code page 950 lacks the character, a code below 0x100 for one byte (U+0080
// alone), else the lead byte in the high half and the trail byte in the low. Called once, on the
// first conversion. The native build unpacks the generated CodePage950Table; the WebAssembly
// build asks its host, which derives the same codes from the platform's own Big5 decoder.
void LoadCodePage950Codes(std::span<std::uint16_t, 0x10000> codes);

}  // namespace quenlor
