// Where lines are read from: a file descriptor, or, for tests, bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quenlor::cli {

class Source {
 public:
  virtual ~Source() = default;

  // Reads up to `size` bytes into `out`, waiting until at least one is there. Returns how many;
  // 0 at the end, or when the read failed, which error() then says.
  virtual std::size_t Read(char* out, std::size_t size) = 0;

  // The errno value of the failed read, 0 when none failed.
  virtual int error() const = 0;

  // Waits up to `milliseconds` for more input; true when a read would return at once (more
  // input, or the end). Only asked of sources that are not seekable.
  virtual bool WaitForInput(int milliseconds) = 0;

  // True when bytes already read can be read again with ReadAt (a regular file or a device that
  // seeks): a long line is then read twice rather than kept.
  virtual bool seekable() const = 0;

  // The position of the next byte Read gives, counted as ReadAt counts it.
  virtual std::uint64_t position() const = 0;

  // Reads up to `size` bytes from `offset`; how many, 0 when there are none or the read failed.
  virtual std::size_t ReadAt(char* out, std::size_t size, std::uint64_t offset) = 0;
};

// A source on an open file descriptor, which it does not close.
class FileSource final : public Source {
 public:
  explicit FileSource(int fd);

  std::size_t Read(char* out, std::size_t size) override;
  int error() const override { return error_; }
  bool WaitForInput(int milliseconds) override;
  bool seekable() const override { return seekable_; }
  std::uint64_t position() const override { return position_; }
  std::size_t ReadAt(char* out, std::size_t size, std::uint64_t offset) override;

 private:
  int fd_;
  bool seekable_ = false;
  std::uint64_t position_ = 0;
  int error_ = 0;
};

}  // namespace quenlor::cli
