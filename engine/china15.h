// Old mainland China identity-card numbers (中國舊身分證字號), 15 digits, and their upgrade.
#pragma once

#include <string>
#include <string_view>

namespace quenlor {

// The 18-character number that replaces a 15-digit one: "19" put before the two-digit year and
// the check character appended. The old number must be 15 digits (not checked).
std::string UpgradeChina15(std::string_view number);

// The verdict for a 15-byte old mainland number, with its upgraded form when it passes.
std::string VerifyChina15(std::string_view number);

}  // namespace quenlor
