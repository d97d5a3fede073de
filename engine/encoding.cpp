#include "engine/encoding.h"

#include "engine/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace quenlor {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// One iconv descriptor per thread, so that conversions in parallel need no lock.
class Cp950Converter {
 public:
  Cp950Converter() : cd_(iconv_open("CP950", "UTF-8")) {}
  ~Cp950Converter() {
    if (cd_ != kFailed) iconv_close(cd_);
  }
  Cp950Converter(const Cp950Converter&) = delete;
  Cp950Converter& operator=(const Cp950Converter&) = delete;

  // Appends the CP950 form of one well-formed UTF-8 character, or "?" when CP950 lacks it.
  void Append(std::string_view character, std::string& out) {
    char buffer[8];
    char* in = const_cast<char*>(character.data());
    std::size_t in_left = character.size();
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    if (cd_ == kFailed ||
        iconv(cd_, &in, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1)) {
      if (cd_ != kFailed) iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      out += '?';
      return;
    }
    out.append(buffer, out_ptr);
  }

 private:
  // iconv_open's failure value, (iconv_t)-1, is fixed by POSIX.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  static inline const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);
  iconv_t cd_;
};

}  // namespace

std::string ToCodePage950(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  thread_local Cp950Converter converter;
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::size_t length = Utf8SequenceLength(utf8);
    if (length <= 1) {
      // ASCII, or a stray byte that is not UTF-8: one byte of the number either way.
      out += utf8.front();
      utf8.remove_prefix(1);
    } else {
      converter.Append(utf8.substr(0, length), out);
      utf8.remove_prefix(length);
    }
  }
  return out;
}

std::size_t CodePage950Length(std::string_view utf8) {
  if (IsAscii(utf8)) return utf8.size();
  return ToCodePage950(utf8).size();
}

std::string ValidUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  // Well-formed runs are copied whole; only a stray byte breaks one.
  std::size_t run = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    if (length == 0) {
      out.append(text.data() + run, i - run);
      out += kReplacementCharacter;
      run = ++i;
    } else {
      i += length;
    }
  }
  out.append(text.data() + run, text.size() - run);
  return out;
}

}  // namespace quenlor
