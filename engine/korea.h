// Korea resident registration numbers (韓國身分證字號).
#pragma once

#include <string>
#include <string_view>

namespace quenlor {

// The check digit of a Korea number from positions 1 to 12, which must be digits (not checked);
// further characters are not read.
char CalcKoreaCheck(std::string_view number);

// The verdict for a 13-byte Korea number.
std::string VerifyKorea(std::string_view number);

}  // namespace quenlor
