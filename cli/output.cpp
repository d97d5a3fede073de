#include "cli/output.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlor::cli {
namespace {

// What has gone to standard output: all of it, and the part that ends with its last line feed.
std::uint64_t out_written = 0;
std::uint64_t out_whole_lines = 0;

void NoteWritten(std::string_view written) {
  out_written += written.size();
  if (const void* feed = ::memrchr(written.data(), '\n', written.size())) {
    const auto after = static_cast<std::size_t>(written.data() + written.size() -
                                                static_cast<const char*>(feed) - 1);
    out_whole_lines = out_written - after;
  }
}

// After a write to standard output failed: the output is promised to end at a line's end, so a
// regular file whose end is what this program wrote is cut back to its last whole line (the bytes
// of a line, or even of a character, that a full disk or the file size limit cut off). Returns
// whether the output now ends at a line's end.
bool CutBackToWholeLine() {
  const std::uint64_t partial = out_written - out_whole_lines;
  if (partial == 0) return true;
  struct stat status {};
  if (::fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  // Where the last write ended; only when that is the file's end are those bytes all ours.
  const off_t at = ::lseek(STDOUT_FILENO, 0, SEEK_CUR);
  if (at < 0 || at != status.st_size || static_cast<std::uint64_t>(at) < partial) return false;
  const off_t end = at - static_cast<off_t>(partial);
  if (::ftruncate(STDOUT_FILENO, end) != 0) return false;
  // Standard error may share the file (2>&1): what it writes next follows the last line.
  ::lseek(STDOUT_FILENO, end, SEEK_SET);
  return true;
}

[[noreturn]] void FailOutput(int error) {
  std::string message = std::string("write error: ") + std::strerror(error);
  if (error == EFBIG) message += " (the file size limit, ulimit -f)";
  if (CutBackToWholeLine()) message += "; the output ends at its last whole line";
  PrintError(message);
  std::_Exit(2);
}

// Waits until `fd` takes more: a descriptor left non-blocking by whoever opened it answers
// EAGAIN when its pipe or terminal is full, which only means that its reader is slower.
void WaitUntilWritable(int fd) {
  pollfd poller{fd, POLLOUT, 0};
  while (::poll(&poller, 1, -1) < 0 && errno == EINTR) {
  }
}

void WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        WaitUntilWritable(fd);
        continue;
      }
      if (fd == STDOUT_FILENO && errno == EPIPE) std::_Exit(kClosedOutputStatus);
      if (fd == STDOUT_FILENO) FailOutput(errno);
      return;  // Standard error itself failed: nothing more can be said.
    }
    const std::string_view done = data.substr(0, static_cast<std::size_t>(written));
    if (fd == STDOUT_FILENO) NoteWritten(done);
    data.remove_prefix(done.size());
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

void ReserveStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number, so this one: those below it are open.
    const int null = ::open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
    if (null >= 0 && null != fd) {
      ::dup3(null, fd, O_CLOEXEC);
      ::close(null);
    }
  }
}

void IgnoreWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace quenlor::cli
