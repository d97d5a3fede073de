#include "engine/hong_kong.h"

namespace quenlor {

char CalcHongKongCheck(std::string_view) {
  return '0';
}
std::string VerifyHongKong8(std::string_view) {
  return {};
}
std::string VerifyHongKong9(std::string_view) {
  return {};
}

}  // namespace quenlor
