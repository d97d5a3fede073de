#include "cli/output.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace quenlor::cli {
namespace {

void WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (fd == STDOUT_FILENO && errno == EPIPE) std::_Exit(kClosedOutputStatus);
      if (fd == STDOUT_FILENO) {
        PrintError(std::string("write error: ") + std::strerror(errno));
        std::_Exit(2);
      }
      return;  // Standard error itself failed: nothing more can be said.
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void WriteOut(std::string_view data) {
  WriteAll(STDOUT_FILENO, data);
}

void PrintError(std::string_view message) {
  std::string line = "quenlor-cli: ";
  line += message;
  line += '\n';
  WriteAll(STDERR_FILENO, line);
}

void IgnoreWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace quenlor::cli
