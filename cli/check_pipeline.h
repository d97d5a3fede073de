// Reading lines in chunks, checking the chunks on worker threads and writing their output in
// input order, with reused buffers.
#pragma once

#include "cli/line_format.h"
#include "cli/long_line.h"
#include "cli/output.h"
#include "cli/source.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quenlor::cli {

// Check's result for a seekable source that gave fewer bytes when a long line was read again.
inline constexpr int kChangedWhileRead = -1;

struct ChunkSizes {
  // Input is cut into chunks of whole lines of about this size (some 18,000 numbers); each is
  // checked as one task and its output written with one write. Large enough that a task outweighs
  // handing it over; small enough that all threads get work from a file of a few megabytes.
  std::size_t chunk = 1 << 18;
  // A line of this many bytes without a line feed is written as it streams past (LongLine).
  std::size_t long_line = 1 << 18;
  // The output of one task at most; a chunk whose lines write more is finished by further tasks,
  // each once the writer has come to it, which holds up every chunk behind it. The JSON of a
  // chunk of mixed numbers takes some 5 MB by the classic rules and 6 MB by today's (more than
  // 20 bytes a byte of input), so 8 MiB leaves all but chunks of unusual lines to one task; only
  // the pages written are touched. Raised to what the longest whole line in a chunk can take.
  std::size_t output = 1 << 23;
  // A pipe or terminal that has given less than a chunk and nothing more has paused: what has
  // come is answered at once. After a read of fewer than small_read bytes (a person typing, a
  // program that asks for one number at a time) that is when nothing more is waiting; after a
  // larger one (a writer between two writes of a stream) when nothing follows within
  // pause_milliseconds.
  std::size_t small_read = 1 << 12;
  int pause_milliseconds = 5;
};

// Memory mapped for a buffer, unmapped with it; in pages of 2 MiB where it is that large, which
// spares the page faults of filling it the first time.
class MappedBuffer {
 public:
  MappedBuffer() = default;
  explicit MappedBuffer(std::size_t size);  // throws std::bad_alloc
  ~MappedBuffer();
  MappedBuffer(MappedBuffer&& other) noexcept;
  MappedBuffer& operator=(MappedBuffer&& other) noexcept;

  char* get() const { return data_; }

 private:
  void* mapping_ = nullptr;
  std::size_t mapped_ = 0;
  char* data_ = nullptr;
};

// A chunk of input lines with the buffers it is read into and written from; reused.
struct Chunk {
  MappedBuffer input;
  MappedBuffer output;
  std::string_view lines;  // the whole lines of `input` not yet checked
  LinesWritten result;
  bool done = false;  // guarded by the pool's mutex
  std::exception_ptr failure;
};

// Threads that check chunks, each with scratch memory of its own.
class ChunkPool {
 public:
  // Throws std::system_error when the threads cannot be started.
  ChunkPool(unsigned threads, const LineFormat& format, std::size_t output_size,
            std::size_t scratch_size);
  ~ChunkPool();
  ChunkPool(const ChunkPool&) = delete;
  ChunkPool& operator=(const ChunkPool&) = delete;

  // Queues `chunk`; `first` puts it before every queued chunk.
  void Submit(Chunk& chunk, bool first);
  bool Done(const Chunk& chunk);
  void Wait(const Chunk& chunk);

 private:
  void Work();
  void Stop();

  const LineFormat& format_;
  std::size_t output_size_;
  std::size_t scratch_size_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::deque<Chunk*> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Checks the lines of sources in turn and writes one output line for each to `sink`, in input
// order, whatever the number of jobs.
class Checker {
 public:
  // `format` writes the lines of chunks; `settings` are those it was made with, for long lines.
  // Throws std::system_error when the threads cannot be started.
  Checker(const LineSettings& settings, const LineFormat& format, unsigned jobs, Sink& sink,
          const ChunkSizes& sizes = {});

  // Reads `source` to its end and hands its lines on; a UTF-8 byte-order mark at its start is
  // skipped. Returns 0, or the errno value of a read that failed, or kChangedWhileRead; the lines
  // read before a failure are still checked.
  int Check(Source& source);

  // Writes the output of every line handed on so far.
  void Finish();

  // After a failure that ends the run: ends a line written in part.
  void Abandon();

  bool all_valid() const { return all_valid_; }

 private:
  // The chunk being filled: input[0, filled) read, input[0, lines_end) whole lines; `position`
  // is where input[0] stands in a seekable source.
  struct Reading {
    Chunk* chunk;
    std::size_t filled = 0;
    std::size_t lines_end = 0;
    std::uint64_t position = 0;
  };

  Chunk& TakeChunk();
  void HandOn(Reading& reading);
  void Submit(Chunk& chunk);
  void WriteOldest();
  void WriteDone();
  void Recycle(Chunk& chunk) { free_.push_back(&chunk); }
  bool CheckLongLine(Source& source, Reading& reading);
  int PauseWait(std::size_t got) const {
    return got < sizes_.small_read ? 0 : sizes_.pause_milliseconds;
  }

  const LineFormat& format_;
  Sink& sink_;
  ChunkSizes sizes_;
  std::size_t max_chunks_;
  std::vector<std::unique_ptr<Chunk>> chunks_;  // before pool_, which uses them until it stops
  std::vector<Chunk*> free_;
  std::deque<Chunk*> in_flight_;
  std::unique_ptr<ChunkPool> pool_;
  std::unique_ptr<char[]> scratch_;  // for checking on the calling thread
  LongLine long_line_;
  bool all_valid_ = true;
};

}  // namespace quenlor::cli
