#include "engine/make.h"

namespace quenlor {

std::string MakeTaiwan() {
  return "A123456789";
}
std::string MakeHongKong() {
  return "A1234563";
}
std::string MakeChina() {
  return "110101198001010010";
}
std::string MakeKorea() {
  return "8001011234560";
}

}  // namespace quenlor
