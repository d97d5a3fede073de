// Mainland China resident identity-card numbers (中國身分證字號), 18 characters.
#pragma once

#include <string>
#include <string_view>

namespace quenlor {

// The ISO 7064 MOD 11-2 check character ("0" to "9" or "X") of positions 1 to 17, which must be
// digits (not checked); an 18th character is not read.
char CalcChinaCheck(std::string_view number);

// The verdict for an 18-byte mainland number.
std::string VerifyChina18(std::string_view number);

}  // namespace quenlor
