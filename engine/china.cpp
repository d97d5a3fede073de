#include "engine/china.h"

namespace quenlor {

char CalcChinaCheck(std::string_view) {
  return '0';
}
std::string VerifyChina18(std::string_view) {
  return {};
}

}  // namespace quenlor
