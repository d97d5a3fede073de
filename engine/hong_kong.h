// Hong Kong identity-card numbers (香港身分證字號).
#pragma once

#include <string>
#include <string_view>

namespace quenlor {

// The check character ("0" to "9" or "A") of a whole Hong Kong number, check position included:
// exactly 8 bytes is the one-letter form, any other length the two-letter form. The character at
// the check position is not read, so a caller without one puts a placeholder there.
char CalcHongKongCheck(std::string_view number);

// The verdict for an 8-byte Hong Kong number (one letter).
std::string VerifyHongKong8(std::string_view number);

// The verdict for a 9-byte Hong Kong number (two letters).
std::string VerifyHongKong9(std::string_view number);

}  // namespace quenlor
