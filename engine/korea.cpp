#include "engine/korea.h"

namespace quenlor {

char CalcKoreaCheck(std::string_view) {
  return '0';
}
std::string VerifyKorea(std::string_view) {
  return {};
}

}  // namespace quenlor
