// The floor under `quenlor-cli check`'s throughput: the same reading, chunking, threads and ordered
// writing (the same code, cli/check_pipeline), but for each line only the line, a TAB and a fixed
// sentence of a given length, or for JSON a fixed line of a given length. What the command line
// takes beyond this is the checking itself. bench/cli/run.sh gives the lengths, measured from
// quenlor-cli's own output on the same file.
//
//   check_floor --tab BYTES [--jobs N] FILE...
//   check_floor --json BYTES [--jobs N] FILE...

#include "cli/check_pipeline.h"
#include "cli/line_format.h"
#include "cli/output.h"
#include "cli/source.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace quenlor::cli {
namespace {

class FixedLineWriter {
 public:
  FixedLineWriter(Format format, std::string_view text) : format_(format), text_(text) {}

  std::size_t MaxSize(std::size_t size) const { return size + text_.size() + 2; }

  char* Write(std::string_view line, char* out, bool& /*valid*/) const {
    if (format_ == Format::kTab) {
      if (!line.empty()) std::memcpy(out, line.data(), line.size());
      out += line.size();
      *out++ = '\t';
      std::memcpy(out, text_.data(), text_.size());
      out += text_.size();
      *out++ = '\n';
      return out;
    }
    std::memcpy(out, text_.data(), text_.size());  // ends with its line feed
    return out + text_.size();
  }

 private:
  Format format_;
  std::string_view text_;
};

class FixedLines final : public LineFormat {
 public:
  FixedLines(Format format, std::string_view text) : writer_(format, text) {}

  LinesWritten WriteLines(std::string_view text, char* out, std::size_t capacity,
                          char* /*scratch*/) const override {
    return WriteEachLine(text, false, out, capacity, writer_);
  }
  std::size_t MaxSize(std::size_t size) const override { return writer_.MaxSize(size); }
  std::size_t ScratchBytes(std::size_t /*size*/) const override { return 0; }

 private:
  FixedLineWriter writer_;
};

bool ParseCount(const char* text, std::size_t& value) {
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, value);
  return *text != '\0' && stop == end && error == std::errc();
}

int Run(int argc, char** argv) {
  Format format = Format::kTab;
  std::size_t length = 0;
  std::size_t jobs = 1;
  int first_file = 1;
  for (; first_file + 1 < argc; first_file += 2) {
    const std::string_view option = argv[first_file];
    std::size_t* value = option == "--jobs" ? &jobs : &length;
    if (option == "--json") format = Format::kJson;
    if ((option != "--tab" && option != "--json" && option != "--jobs") ||
        !ParseCount(argv[first_file + 1], *value)) {
      break;
    }
  }
  if (length == 0 || jobs == 0 || first_file >= argc) {
    std::fprintf(stderr, "usage: check_floor --tab|--json BYTES [--jobs N] FILE...\n");
    return 2;
  }
  // A sentence of three-byte characters (as Chinese text is), cut to the length; a JSON line of
  // ASCII ending with its line feed.
  std::string text;
  while (text.size() < length) text += format == Format::kTab ? "證" : "x";
  text.resize(length);
  if (format == Format::kJson) text.back() = '\n';

  LineSettings settings;
  settings.format = format;
  const FixedLines lines(format, text);
  StandardOutput output;
  Checker checker(settings, lines, static_cast<unsigned>(jobs), output);
  for (int i = first_file; i < argc; ++i) {
    const int fd = ::open(argv[i], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::perror(argv[i]);
      return 2;
    }
    FileSource source(fd);
    if (checker.Check(source) != 0) return 2;
    ::close(fd);
  }
  checker.Finish();
  return 0;
}

}  // namespace
}  // namespace quenlor::cli

int main(int argc, char** argv) {
  quenlor::cli::IgnoreWriteSignals();
  return quenlor::cli::Run(argc, argv);
}
