#include "cli/line_copy.h"

#include "cli/quote.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace quenlor::cli {
namespace {

// Bytes read back at a time.
constexpr std::size_t kPieceSize = 1 << 16;

// Runs of one byte are looked for in blocks of this size: a block of one byte repeated begins
// or extends a run, anything else is kept as it is.
constexpr std::size_t kBlock = 64;

// Bytes that are kept as they are go to the file in records of about this size.
constexpr std::size_t kLiteralSize = 1 << 18;

// Each record opens with a header of 8 bytes: its length times 2, plus 1 for a run, which is
// followed by its one byte instead of the bytes themselves.
constexpr std::size_t kHeaderSize = 8;

// Compares the block with itself shifted by one byte: if each byte equals its neighbour and the
// first is `byte`, all are. For size 4, bytes 0 to 2 are compared with bytes 1 to 3.
bool AllEqual(const char* p, std::size_t size, char byte) {
  return size != 0 && *p == byte && std::memcmp(p, p + 1, size - 1) == 0;
}

// The end of the run of `byte` that begins at `p`.
const char* RunEnd(const char* p, const char* end, char byte) {
  while (static_cast<std::size_t>(end - p) >= kBlock && AllEqual(p, kBlock, byte)) p += kBlock;
  while (p != end && *p == byte) ++p;
  return p;
}

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// Moves `fd` above standard input, output and error. Were one of those closed when the program
// started, the file would have taken its number, and what the program writes there would land in
// the spool instead of failing.
void KeepAboveStandardDescriptors(int& fd) {
  if (fd > STDERR_FILENO) return;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  ::close(fd);
  fd = moved;
  errno = error;
}

}  // namespace

// Only the first position and the last end are kept, so the pieces must follow each other without
// a gap; a gap would be read back as part of the line.
void SourceRangeCopy::Add(std::string_view bytes, std::uint64_t position) {
  if (bytes.empty()) return;
  if (begin_ == end_) begin_ = position;
  end_ = position + bytes.size();
}

void SourceRangeCopy::ReadBack(const std::function<void(std::string_view, std::uint64_t)>& piece) {
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kPieceSize);
  for (std::uint64_t at = begin_; at < end_;) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kPieceSize, end_ - at));
    const std::size_t got = source_.ReadAt(buffer_.get(), want, at);
    // A short read is fine, as the loop goes on from where it ended. Nothing at all before `end_`
    // means the bytes seen earlier can no longer be had.
    if (got == 0) throw SourceChanged{source_.error()};
    piece(std::string_view(buffer_.get(), got), at);
    at += got;
  }
}

SpoolCopy::~SpoolCopy() {
  if (fd_ >= 0) ::close(fd_);
}

void SpoolCopy::Add(std::string_view bytes, std::uint64_t /*position*/) {
  if (bytes.empty()) return;
  empty_ = false;
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  // A run that the last bytes ended with goes on.
  if (run_length_ != 0) {
    // If the new bytes do not continue the run, this is `p` itself and AddRun ignores the zero
    // length. The run stays pending until something else follows it.
    const char* run_end = RunEnd(p, end, run_byte_);
    AddRun(run_byte_, run_end - p);
    p = run_end;
  }
  const char* literal = p;
  while (static_cast<std::size_t>(end - p) >= kBlock) {
    // Blocks are counted from `p`, not from where a run starts. With "ab" and then 200 times x,
    // the first 64 bytes are mixed and stay literal, and the run begins at byte 64 with the
    // remaining 138.
    if (!AllEqual(p, kBlock, *p)) {
      p += kBlock;
      continue;
    }
    const char* run_end = RunEnd(p + kBlock, end, *p);
    // The literal bytes stand before the run, so they have to be added first.
    AddLiteral(std::string_view(literal, p - literal));
    AddRun(*p, run_end - p);
    p = literal = run_end;
  }
  AddLiteral(std::string_view(literal, end - literal));
}

void SpoolCopy::AddRun(char byte, std::uint64_t length) {
  if (length == 0) return;
  if (!literal_.empty()) WriteLiteral();
  // A run of the same byte is lengthened instead, so one that spans many calls to Add becomes a
  // single record.
  if (run_length_ != 0 && run_byte_ != byte) WriteRun();
  run_byte_ = byte;
  run_length_ += length;
}

void SpoolCopy::AddLiteral(std::string_view bytes) {
  if (bytes.empty()) return;
  if (run_length_ != 0) WriteRun();
  while (!bytes.empty()) {
    if (literal_.capacity() < kLiteralSize) literal_.reserve(kLiteralSize);
    const std::size_t take = std::min(bytes.size(), kLiteralSize - literal_.size());
    literal_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    // A full buffer is written at once, so there is room at the start of each pass and `take` is
    // never 0.
    if (literal_.size() == kLiteralSize) WriteLiteral();
  }
}

void SpoolCopy::WriteRun() {
  // A run of 100 bytes has header 201 and takes 9 bytes in the file; a literal of 100 has header
  // 200 and takes 108.
  WriteRecord(run_length_ * 2 + 1, std::string_view(&run_byte_, 1));
  run_length_ = 0;
}

void SpoolCopy::WriteLiteral() {
  WriteRecord(literal_.size() * 2, literal_);
  literal_.clear();
}

// Never returns: callers go on as if the failed step had succeeded.
void SpoolCopy::Fail(const char* what, int error) const {
  throw FatalError(std::string("cannot ") + what + " a long line in " +
                   QuoteName(TemporaryFolder()) + ": " + std::strerror(error));
}

void SpoolCopy::WriteRecord(std::uint64_t header, std::string_view body) {
  if (fd_ < 0) {
    const std::string folder = TemporaryFolder();
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
      // A file system without unnamed files: a named one, removed at once.
      std::string name = folder + "/quenlor-cli-XXXXXX";
      fd_ = ::mkostemp(name.data(), O_CLOEXEC);
      if (fd_ >= 0) ::unlink(name.c_str());
    }
    if (fd_ >= 0) KeepAboveStandardDescriptors(fd_);
    if (fd_ < 0) Fail("keep", errno);
  }
  unsigned char head[kHeaderSize];
  for (std::size_t i = 0; i < kHeaderSize; ++i)
    head[i] = static_cast<unsigned char>(header >> (8 * i));
  iovec parts[2] = {{head, kHeaderSize}, {const_cast<char*>(body.data()), body.size()}};
  std::size_t left = kHeaderSize + body.size();
  while (left != 0) {
    const ssize_t written = ::pwritev(fd_, parts, 2, static_cast<off_t>(file_size_));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail("keep", written < 0 ? errno : ENOSPC);
    auto done = static_cast<std::size_t>(written);
    file_size_ += done;
    left -= done;
    for (iovec& part : parts) {
      const std::size_t used = std::min(done, part.iov_len);
      part.iov_base = static_cast<char*>(part.iov_base) + used;
      part.iov_len -= used;
      done -= used;
    }
  }
}

void SpoolCopy::ReadBack(const std::function<void(std::string_view, std::uint64_t)>& piece) {
  if (empty_) return;
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kLiteralSize + kPieceSize);
  char* const run_block = buffer_.get() + kLiteralSize;
  const auto hand_run = [&](char byte, std::uint64_t length) {
    // Filled once, as every piece of the run is the same: a run of 150000 is handed over as 65536,
    // 65536 and 18928 bytes.
    std::memset(run_block, byte,
                static_cast<std::size_t>(std::min<std::uint64_t>(length, kPieceSize)));
    for (; length != 0;) {
      const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(length, kPieceSize));
      piece(std::string_view(run_block, size), 0);
      length -= size;
    }
  };

  // The records in the file, read through the buffer.
  std::uint64_t file_at = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
  // Moves the unread bytes to the front and reads until at least `wanted` are there. It may read
  // on into later records, so `wanted` must not exceed what is left of the file, or the end of the
  // file counts as an error.
  const auto fill = [&](std::size_t wanted) {
    std::memmove(buffer_.get(), buffer_.get() + begin, end - begin);
    end -= begin;
    begin = 0;
    while (end < wanted) {
      const ssize_t got =
          ::pread(fd_, buffer_.get() + end, kLiteralSize - end, static_cast<off_t>(file_at));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) Fail("read back", got < 0 ? errno : EIO);
      end += static_cast<std::size_t>(got);
      file_at += static_cast<std::uint64_t>(got);
    }
  };
  std::uint64_t left = file_size_;
  while (left != 0) {
    // No record is shorter than a header and one byte, so a run's byte is in the buffer together
    // with its header.
    if (end - begin < kHeaderSize + 1)
      fill(static_cast<std::size_t>(std::min<std::uint64_t>(kHeaderSize + 1, left)));
    std::uint64_t header = 0;
    for (std::size_t i = 0; i < kHeaderSize; ++i) {
      header |= std::uint64_t{static_cast<unsigned char>(buffer_[begin + i])} << (8 * i);
    }
    begin += kHeaderSize;
    left -= kHeaderSize;
    std::uint64_t length = header / 2;
    if (header % 2 == 1) {
      const char byte = buffer_[begin++];
      --left;
      hand_run(byte, length);
      continue;
    }
    while (length != 0) {
      if (begin == end) fill(1);
      const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(length, end - begin));
      piece(std::string_view(buffer_.get() + begin, size), 0);
      begin += size;
      length -= size;
      left -= size;
    }
  }
  // What is not yet in the file.
  if (!literal_.empty()) piece(literal_, 0);
  if (run_length_ != 0) hand_run(run_byte_, run_length_);
}

// The file stays open for the next line, but is cut to nothing so that it gives back its disk
// space.
void SpoolCopy::Clear() {
  if (fd_ >= 0 && file_size_ != 0 && ::ftruncate(fd_, 0) != 0) Fail("keep", errno);
  file_size_ = 0;
  literal_.clear();
  run_length_ = 0;
  empty_ = true;
}

}  // namespace quenlor::cli
