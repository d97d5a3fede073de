// Writing to standard output in large blocks, without iostreams.
#pragma once

#include <string_view>

namespace quenlor::cli {

// The exit status when the reader of standard output has gone away: what a shell reports for a
// program ended by SIGPIPE, which is how grep and cat end in that case.
inline constexpr int kClosedOutputStatus = 141;

// Writes all of `data` to standard output, waiting while a non-blocking descriptor is full. When
// the reader has closed the pipe, ends the program quietly with kClosedOutputStatus; on any other
// write error (a full disk, the file size limit) cuts a regular file back to the end of its last
// whole line, says so on standard error and ends the program with status 2. Safe to call from one
// thread at a time.
void WriteOut(std::string_view data);

// Prints "quenlor-cli: " and `message` as one line on standard error.
void PrintError(std::string_view message);

// Makes a write to a closed pipe fail with EPIPE instead of killing the program, so that WriteOut
// can end it in order; and a write past the file size limit fail with EFBIG, so that it is
// reported like a full disk.
void IgnoreWriteSignals();

// Gives each of standard input, output and error that is closed /dev/null, opened for the other
// direction: no file the program opens later can take its number, and reading or writing it still
// fails with EBADF (Bad file descriptor), as for a closed one. Call first, before any file is open.
void ReserveStandardDescriptors();

// Where checked lines go: standard output, or memory in tests.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Write(std::string_view data) = 0;
};

class StandardOutput final : public Sink {
 public:
  void Write(std::string_view data) override { WriteOut(data); }
};

}  // namespace quenlor::cli
