#include "cli/check_command.h"

#include "cli/output.h"
#include "cli/worker_pool.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <unistd.h>

namespace quenlor::cli {
namespace {

// Input is cut into chunks of whole lines of about this size (some 18,000 numbers); each is
// checked as one task and its output written with one write. Large enough that a task outweighs
// handing it over; small enough that all threads get work from a file of a few megabytes and
// that the chunks in flight with all cores busy take about 100 MB, not several hundred.
constexpr std::size_t kChunkSize = 1 << 18;
constexpr std::size_t kReadSize = 1 << 18;

struct CheckedChunk {
  std::string output;
  bool all_valid = true;
};

CheckedChunk CheckChunk(std::string_view text, Format format) {
  CheckedChunk chunk;
  // A TAB line is the input and a verdict of 60 to 150 bytes; numbers are 8 to 18 bytes.
  chunk.output.reserve(text.size() * (format == Format::kJson ? 20 : 10) + 256);
  // Today's date is fixed for the whole run before any chunk is read.
  chunk.all_valid = AppendCheckedLines(text, format, Judging{TodayDate()}, chunk.output);
  return chunk;
}

// Checks chunks in input order, on the calling thread or on a pool, and writes their output in
// the same order.
class Checker {
 public:
  Checker(Format format, unsigned jobs) : format_(format) {
    if (jobs > 1) {
      pool_ = std::make_unique<WorkerPool<CheckedChunk>>(jobs);
      // Enough chunks in flight to keep every thread busy while the oldest is being written.
      max_in_flight_ = 2 * static_cast<std::size_t>(jobs) + 2;
    }
  }

  ~Checker() { Drain(); }

  void Submit(std::string text) {
    if (!pool_) {
      Write(CheckChunk(text, format_));
      return;
    }
    in_flight_.push_back(pool_->Submit(
        [text = std::move(text), format = format_] { return CheckChunk(text, format); }));
    // Write what is done without waiting, and wait only when too much is in flight.
    while (!in_flight_.empty() &&
           (in_flight_.size() > max_in_flight_ ||
            in_flight_.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
      WriteOldest();
    }
  }

  // Writes the output of every chunk submitted so far.
  void Drain() {
    while (!in_flight_.empty()) WriteOldest();
  }

  bool all_valid() const { return all_valid_; }

 private:
  void WriteOldest() {
    Write(in_flight_.front().get());
    in_flight_.pop_front();
  }

  void Write(const CheckedChunk& chunk) {
    WriteOut(chunk.output);
    all_valid_ &= chunk.all_valid;
  }

  Format format_;
  std::unique_ptr<WorkerPool<CheckedChunk>> pool_;
  std::size_t max_in_flight_ = 0;
  std::deque<std::future<CheckedChunk>> in_flight_;
  bool all_valid_ = true;
};

// True when a read of `fd` would return at once: more input is waiting, or it is at its end.
bool InputWaiting(int fd) {
  pollfd poller{fd, POLLIN, 0};
  return ::poll(&poller, 1, 0) != 0;
}

// Reads `fd` to its end and hands its lines to `checker` in chunks. Returns false, after naming
// the source on standard error, when a read fails; the lines read before are still checked.
bool CheckSource(int fd, std::string_view name, Checker& checker) {
  std::string pending;
  std::size_t last_newline = std::string::npos;
  bool ok = true;
  for (;;) {
    const std::size_t old_size = pending.size();
    pending.resize(old_size + kReadSize);
    const ssize_t got = ::read(fd, pending.data() + old_size, kReadSize);
    if (got < 0 && errno == EINTR) {
      pending.resize(old_size);
      continue;
    }
    if (got <= 0) {
      const int error = errno;
      pending.resize(old_size);
      if (got < 0) {
        if (!pending.empty()) checker.Submit(std::move(pending));
        pending.clear();
        checker.Drain();
        PrintError(std::string(name) + ": " + std::strerror(error));
        ok = false;
      }
      break;
    }
    const auto size = static_cast<std::size_t>(got);
    pending.resize(old_size + size);
    // Only the bytes just read are searched, so a line of any length is scanned once.
    if (const void* found = ::memrchr(pending.data() + old_size, '\n', size)) {
      last_newline = static_cast<std::size_t>(static_cast<const char*>(found) - pending.data());
    }
    // A short read that leaves nothing waiting means the writer has paused (a person typing, a
    // slow pipe): answer what has come so far instead of waiting for a full chunk.
    const bool paused = size < kReadSize && !InputWaiting(fd);
    if ((pending.size() >= kChunkSize || paused) && last_newline != std::string::npos) {
      std::string rest = pending.substr(last_newline + 1);
      pending.resize(last_newline + 1);
      checker.Submit(std::move(pending));
      pending = std::move(rest);
      last_newline = std::string::npos;
    }
    if (paused) checker.Drain();
  }
  // The last line, when the input does not end with a line feed.
  if (!pending.empty()) checker.Submit(std::move(pending));
  return ok;
}

}  // namespace

int RunCheck(const CheckOptions& options) {
  Checker checker(options.format, options.jobs);
  bool read_failed = false;
  std::vector<std::string> files = options.files;
  if (files.empty()) files.emplace_back("-");
  for (const std::string& file : files) {
    if (file == "-") {
      read_failed |= !CheckSource(STDIN_FILENO, "standard input", checker);
      continue;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      // Earlier files' output first, so that the message stands where the file would have.
      checker.Drain();
      PrintError(file + ": " + std::strerror(error));
      read_failed = true;
      continue;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    read_failed |= !CheckSource(fd, file, checker);
    ::close(fd);
  }
  checker.Drain();
  if (read_failed) return 2;
  return checker.all_valid() ? 0 : 1;
}

}  // namespace quenlor::cli
