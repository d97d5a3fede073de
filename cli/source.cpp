#include "cli/source.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlor::cli {
namespace {

// A pipe this large lets its writer run ahead by a whole chunk, so that a read gets one at once.
// Linux lets any user grow a pipe to 1 MiB (/proc/sys/fs/pipe-max-size); a failure only leaves
// the pipe as it was.
constexpr int kPipeSize = 1 << 20;

}  // namespace

FileSource::FileSource(int fd) : fd_(fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return;
  if (S_ISREG(status.st_mode) || S_ISBLK(status.st_mode)) {
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    if (start >= 0) {
      seekable_ = true;
      position_ = static_cast<std::uint64_t>(start);
      ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
  } else if (S_ISFIFO(status.st_mode)) {
    if (::fcntl(fd, F_GETPIPE_SZ) < kPipeSize) ::fcntl(fd, F_SETPIPE_SZ, kPipeSize);
  }
}

std::size_t FileSource::Read(char* out, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd_, out, size);
    if (got >= 0) {
      position_ += static_cast<std::uint64_t>(got);
      return static_cast<std::size_t>(got);
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {  // a descriptor left non-blocking by whoever opened it
      pollfd poller{fd_, POLLIN, 0};
      ::poll(&poller, 1, -1);
      continue;
    }
    error_ = errno;
    return 0;
  }
}

bool FileSource::WaitForInput(int milliseconds) {
  pollfd poller{fd_, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&poller, 1, milliseconds);
    if (ready >= 0) return ready != 0;
    if (errno != EINTR) return true;  // let the read itself say what is wrong
  }
}

std::size_t FileSource::ReadAt(char* out, std::size_t size, std::uint64_t offset) {
  for (;;) {
    const ssize_t got = ::pread(fd_, out, size, static_cast<off_t>(offset));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    error_ = errno;
    return 0;
  }
}

}  // namespace quenlor::cli
