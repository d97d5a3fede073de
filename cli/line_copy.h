// Keeping the bytes of a line too long for memory, to read them once more after its end: the
// verdict of a text that is no number echoes all of it, after the input column has been written.
#pragma once

#include "cli/source.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quenlor::cli {

// A failure that ends the whole run: the message says what ran out.
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A seekable source gave fewer bytes on the second reading than on the first: it changed or
// failed while being read. `error` is the errno value of a failed read, else 0.
struct SourceChanged {
  int error;
};

class LineCopy {
 public:
  virtual ~LineCopy() = default;

  // Adds the next bytes; `position` is where they stand in their source, for a seekable one.
  virtual void Add(std::string_view bytes, std::uint64_t position) = 0;

  // Hands every byte added since the last Clear to `piece` in order, with its position.
  virtual void ReadBack(const std::function<void(std::string_view, std::uint64_t)>& piece) = 0;

  virtual void Clear() = 0;
  virtual bool empty() const = 0;
};

// The bytes stay in a seekable source and are read from it again.
class SourceRangeCopy final : public LineCopy {
 public:
  explicit SourceRangeCopy(Source& source) : source_(source) {}

  void Add(std::string_view bytes, std::uint64_t position) override;
  void ReadBack(const std::function<void(std::string_view, std::uint64_t)>& piece) override;
  void Clear() override { begin_ = end_ = 0; }
  bool empty() const override { return begin_ == end_; }

 private:
  Source& source_;
  std::uint64_t begin_ = 0;
  std::uint64_t end_ = 0;
  std::unique_ptr<char[]> buffer_;
};

// The bytes go to an unlinked file in $TMPDIR (or /tmp), made when first needed, in which a run
// of one repeated byte is kept as its length alone: endless NUL bytes from /dev/zero take no
// disk. A failure to make or write the file is a FatalError.
class SpoolCopy final : public LineCopy {
 public:
  SpoolCopy() = default;
  ~SpoolCopy() override;
  SpoolCopy(const SpoolCopy&) = delete;
  SpoolCopy& operator=(const SpoolCopy&) = delete;

  void Add(std::string_view bytes, std::uint64_t position) override;
  void ReadBack(const std::function<void(std::string_view, std::uint64_t)>& piece) override;
  void Clear() override;
  bool empty() const override { return empty_; }

 private:
  void AddRun(char byte, std::uint64_t length);
  void AddLiteral(std::string_view bytes);
  void WriteRun();
  void WriteLiteral();
  void WriteRecord(std::uint64_t header, std::string_view body);
  void Fail(const char* what, int error) const;

  int fd_ = -1;
  std::uint64_t file_size_ = 0;
  std::string literal_;  // bytes not yet written
  char run_byte_ = 0;
  std::uint64_t run_length_ = 0;  // a run not yet written
  bool empty_ = true;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace quenlor::cli
