#include "engine/china15.h"

namespace quenlor {

std::string UpgradeChina15(std::string_view) {
  return {};
}
std::string VerifyChina15(std::string_view) {
  return {};
}

}  // namespace quenlor
